#pragma once
// How each run file was last printed: record 6 of the file (and the whole of a print template)
// read into the print window, and the window's settings written back into it in place.

#include <QString>

// Restores the print window from the printed file's record 6, or sets the defaults when the file
// was never printed (its printer field blank or NULs). False when the file cannot be read.
bool GetPreviousPlotValues();
// Applies the page style and the record's option flags to the window.
void SetCurrentStyle();
// Writes the window's settings over record 6 of the printed file, nothing else of it; keepStamp 0
// stamps today's date, the time and the printer in use, -1 keeps the stamp. False, with a message
// to the operator, when the file cannot be written (a read-only file is printed unsaved).
bool SavePrintSettings(int keepStamp);
// Writes the settings as the print template `name` (the program folder's <name>.tpr, exactly
// one record long). False, with a message, for a name that is no single file name or a file that
// cannot be written.
bool saveprinttemplate(const QString& name);
