#pragma once
// The calibration points of the workbench apart from its window: the row a point makes in a
// points grid, the counts typed for a point, what Accept asks of a point before it takes it, the
// fit tab's axes and fit arrays made from the grids (`SetupMinMaxValues`), the orders the points
// allow, and the fits and record values of a save.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "calibration/CalibState.h"
#include "equipment/PolyCalibration.h"
#include "platform/ListRows.h"

// ---- points grid rows

// The row of a point in a sensor's grid: " 2.65 g/cc -->  1200 cps", the real value as its second
// text (" 2.65"), and the count rate x 100 as its key (120000).
platform::ListRow calibPointRow(float realValue, const QString& units, float counts);
// A row's real value and count rate, read back as the fit reads them.
double rowRealValue(const platform::ListRow& row);
double rowCounts(const platform::ListRow& row);

// ---- the point in hand

// The counts typed for a point: field s (separated by "," or ";") is sensor s's count rate, a
// missing or empty field 0. A field that is no count rate a grid keeps, or a field beyond the
// sensors that is not blank, is refused: `badField` names it and `refusal` says why, naming it
// ("the counts", or "count 2 of the counts" for a group).
struct TypedCounts {
    OneBased<float, MaxCalibSensors> counts;
    int badField = 0;  // 0: every field read
    QString refusal;
};
TypedCounts typedCounts(const QString& text, int sensorCount);

// Why Accept cannot take the point in hand, as the message box says it; empty when it can.
// `reading`: a calibration reading has given the point's counts. `rows`: the points the grids
// already hold. `gamma`: the entry is a gamma sensor, calibrated from two readings.
QString acceptRefusal(const QString& realText, const QString& countsText, bool reading,
                      int sensorCount, int rows, bool gamma);

// The result box's text for a sensor of a reading: the one sensor's (`member` 0) or a group
// member's (" Sensor 2  ..."), its average count rate and variation. A reading that took fewer
// readings than were asked for says how many of how many the point holds: "Average 1201
// variation 1.0%   9 of 20 readings".
QString readingResultText(int member, float average, float variation, int taken, int wanted);
// The result box's text after a reading that took none: why Accept stays off.
QString noReadingText();

// ---- the fit tab

// The entries of the order list for a number of points: "Linear", then "2nd" .. "7th" as the
// points allow (an order below the number of points).
QStringList polyOrderEntries(int points);
// The counts-scale list.
QStringList polyMaxCountEntries();

// What the change to the fit tab sets from the points (`SetupMinMaxValues`).
struct CalibAxes {
    QString polymaxcount;  // the counts-scale entry
    QString realmaxvalue;
    QString realminvalue;
    QString minvalidcounts;
    QString maxvalidcounts;
};
// `grids`: the rows of each points grid of the entry (grid 1 first). Fills CalibCounts and
// CalibValues of the state's sensors from them: for a gamma sensor point 1 is (0, 0) and point 2
// the difference of the two readings at the real value, a line through the origin. None when the
// first grid has no rows (nothing changes).
std::optional<CalibAxes> setupMinMaxValues(CalibState& state,
                                           const std::vector<std::vector<platform::ListRow>>& grids,
                                           bool gamma);

// ---- the save

// Fits every sensor of the entry with the order and the first `points` points into
// CalibCoefficients. When a fit fails, the sensor (from 1) and the fit's status; the other
// sensors' coefficients are then not to be saved.
struct GroupFit {
    int failedSensor = 0;
    QString status;
};
GroupFit fitCalibrationGroup(CalibState& state, int order, int points);

// What the calibration file's save takes from the state and the window's controls.
CalibrationWorkbench calibrationWorkbenchOf(const CalibState& state, int points, int polyorderIndex,
                                            const QString& minvalidcounts,
                                            const QString& maxvalidcounts, const QString& username,
                                            const QString& location, bool fieldChosen);
