#pragma once
// How each run file was last printed: record 6 of the file (and the whole of a print template)
// read into the print window, and the window's settings written back into it in place.

#include <QString>

#include <optional>

#include "datafiles/RunFileRecords.h"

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

// Why a stored print record (of a run file or a template) cannot be true as it stands: a log count
// no record holds, or, in a record that holds settings, a log naming a channel no run file has or
// a number a page cannot use. Nothing when it can. The window reads such a record as it can; a
// write over it would drop what it could not read.
std::optional<QString> printRecordDamage(const PrintSettingsRecord& r);
// Before a print record of the file at `path` (at `offset`) is written over: a damaged one keeps
// the whole file's bytes beside it ("<name>.damaged-<date>", core/KeptFiles.h). A file that cannot
// be kept is a fault.
void keepDamagedPrintRecord(const QString& path, qint64 offset);
