#pragma once
// The calibration sheet: one printed page documenting one stored calibration of one sensor (the
// tool and sensor, who calibrated it when and where, a graph of its points and fitted curve, the
// polynomial written out and the table of points), and the mark in the calibration file that the
// record was printed. The page is laid out in millimetres on the printer in use.
//
// A sheet is printed whole or not at all: the record is read before anything is drawn, and it is
// marked printed (its two bytes of the flag, written in place) only once the document has gone
// to the printer. A missing file or record, or a printer that refuses the document, prints
// nothing, says so, and leaves the record as it was.

#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

#include "equipment/CalibrationRecords.h"

// The count axis of the sheet's graph: from `start`, `span` wide.
struct SheetCountAxis {
    double start = 0;
    double span = 0;
};
SheetCountAxis sheetCountAxis(double smallest, double largest);

// The value axis: `bottom` to `top`.
struct SheetValueAxis {
    double bottom = 0;
    double top = 0;
};
SheetValueAxis sheetValueAxis(double smallest, double largest);

// A value-axis label: rounded to 3, 1 or no decimals by the top of the axis, then in its shortest
// form (".25", "5", "0.5" never).
QString sheetValueLabel(double value, double top);

// The polynomial as printed: "Y =" and the terms, one line for orders up to 3, else two.
QStringList sheetEquationLines(const CalibrationRecord& record);

// Points listed in a column of the table: 9, or 10 when 19 or 20 points need two columns of 10.
int sheetPointsPerColumn(int points);

// The document name of a sheet.
QString calibrationSheetName(int recordNumber);

// Printed sheets whose records could not be marked as printed (a read-only calibration file, a
// failing disk), and why: a printout of several says so once, after its last sheet.
struct UnmarkedSheets {
    int count = 0;
    QString why;
};

// Prints the sheet of record `recordNumber` (from 1; -1 the last, whose number it then holds)
// with `logo` in the header, then marks the record printed. True when the sheet went to the
// printer. A mark that cannot be saved leaves the sheet printed: it is counted in `unmarked`, or
// with none given, said at once.
bool printselectedcalibration(const QImage& logo, int& recordNumber,
                              UnmarkedSheets* unmarked = nullptr);

// Says that the sheets counted could not be marked as printed (nothing when none).
void reportUnmarkedSheets(const UnmarkedSheets& unmarked);

// Positions (from 1) of the printable records of a tool serial (each compared trimmed) and, when
// `sensor` is not empty, of that sensor (any letter case), in file order: at most `limit`; `more`
// tells whether others matched beyond.
std::vector<int> calibrationRecordsOf(const QString& tool, const QString& serial,
                                      const QString& sensor, int limit, bool& more);
