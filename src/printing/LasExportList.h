#pragma once
// The log list of the LAS export windows, apart from any window: which logs of the loaded run file
// are offered (one or two rows per log), their ticks and running-mean filters (kept in the export
// settings, row k as entry k), the row texts the list shows, and the reading of the window's
// entries into the export settings.
//
// Rows, in order: each sensor and the tool current (channel-table entries 2 to ChanCount - 3) with
// its calibrated values when it has a calibration and in counts per second unless the file is a
// deviation file ("_DEVIATION_" in its path, letter case as written); then the speed (entry 1),
// the voltage and the magnetic marker. A time-sampled file has none.

#include <QString>

#include <vector>

#include "platform/ListRows.h"

struct LasExportList {
    // The rows `listlogs` shows: a tick box, then name, units and filter in three columns.
    platform::ListRows rows;
    // Each entry's units column: its channel's units, or "counts/sec" for the counts row of a
    // calibrated sensor ("CPS" for a sensor with no calibration, its only row).
    std::vector<QString> unitsText;
};

LasExportList& lasExportList();

// Fills the export entries and the rows from the loaded file's channel table, with no ticks and
// no filters. The batch's rows leave out the blank before the filter column.
void GetLogList(bool batch = false);
// No entries and no rows: a file the window cannot export offers nothing to tick.
void clearLogList();
// The units an entry of channel-table entry i exports under, as the loaded file's own list gives
// them: a sensor's (or the current's) counts in "CPS", anything else in its channel's units.
QString lasEntryUnits(int i, bool calibrated);
// Rebuilds the rows from the entries' current ticks and filters.
void UpdateLoglist(bool batch = false);
// The text of row k (from 1): name, units and filter ("None", or "3 pt") in columns.
QString lasLogRowText(int k, bool batch = false);

int tickedLogCount();
void setLogTick(int k, bool ticked);
// Ticks or unticks every row.
void tickAllLogs(bool ticked);

// Where the filter column of the list begins, in pixels.
inline constexpr int LasFilterColumn = 350;
// A click on row `row` (from 0) at x pixels with `button` (1 left, 2 right): in the filter
// column a left click raises the row's filter by 2 points (to 21), a right click lowers it by 2
// (to none); elsewhere a left click ticks or unticks the row.
void clickLogRow(int row, int x, int button);

// Reads the window's entries into the export settings: the depth range (each box wholly a depth,
// `readTypedNumber`), the step choice (its list position from 0) and the decimals. Gives the
// reason when they cannot be exported (the box's refusal, naming it), else an empty text.
QString readExportEntries(const QString& start, const QString& end, int stepIndex,
                          const QString& decimals);

// How the window tells the size of a file written: "12,345 bytes".
QString exportedBytesText(qint64 bytes);
