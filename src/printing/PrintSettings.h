#pragma once
// How each run file was last printed: record 6 of the file (and the whole of a print template)
// read into the print window, and the window's settings written back into it in place.

#include <QString>

#include <optional>

#include "datafiles/LoadedLogStore.h"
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
// cannot be written or is marked read-only (runFileReadOnly), the file then left as it was.
bool saveprinttemplate(const QString& name);

// Why the plotted logs of a stored print record (of a run file or a template) cannot be true: a log
// count no record holds, or, in a record that holds settings, a log naming a channel no run file
// has (beyond `lastChannel`, the last its run file's logs take, when the record is a run file's).
// Nothing when they can. The print window tells it and leaves such a log out; a template is
// refused for it, and for a log the run file it is loaded into does not have.
std::optional<QString> printLogsDamage(const PrintSettingsRecord& r,
                                       int lastChannel = LoadedLogStore::MaxLogs - 1);
// Why a stored print record cannot be true as it stands: its logs as above, or, in a record that
// holds settings, a number a page cannot use (which the window reads as a file never printed holds
// it). Nothing when it can. A write over such a record would drop what it could not read.
std::optional<QString> printRecordDamage(const PrintSettingsRecord& r,
                                         int lastChannel = LoadedLogStore::MaxLogs - 1);
// The last channel a print of the run file at `path` can name: its logs but the depth, as the
// print window offers them (the speed, the sensors, the tool current, voltage and magnetic
// marker); every channel the store holds when its header names no count of channels a run file
// has.
int lastPrintedChannel(const QString& path);
// Before a print record of the file at `path` (at `offset`) is written over: a damaged one keeps
// the whole file's bytes beside it ("<name>.damaged-<date>", core/KeptFiles.h). A file that cannot
// be kept is a fault.
void keepDamagedPrintRecord(const QString& path, qint64 offset);
