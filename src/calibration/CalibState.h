#pragma once
// The shared state of the calibration workbench: the points of the calibration in hand (the
// reading or typed counts of the point being taken, the points copied from the grids for the fit,
// the fitted coefficients), which entry of the sensor list is being calibrated, and what the
// calibration graph publishes for the marker drag. Reached through `calibState()`; tests start
// each case from fresh state.

#include <QtGlobal>

#include "equipment/ModeArrays.h"
#include "equipment/PolyCalibration.h"
#include "platform/OneBased.h"

// At most 10 sensors calibrated together and 20 points a sensor: the bounds of the arrays below
// and of the calibration record.
constexpr int MaxCalibSensors = 10;
constexpr int MaxCalibPoints = 20;

struct CalibState {
    // Sensors of the chosen calibration entry: 1, or the member count of the group.
    qint16 CalibSensorCount = 0;
    // The point in hand: each sensor's count rate (the averages of the last reading or the typed
    // counts) and the known real value.
    OneBased<float, MaxCalibSensors> CalibAverageCounts;
    float CalibRealValue = 0;
    // The points of every sensor of the entry, (sensor, point), copied from the points grids when
    // the fit tab is chosen; they keep their last contents between calibrations.
    Grid<double, MaxCalibSensors, MaxCalibPoints> CalibCounts;
    Grid<double, MaxCalibSensors, MaxCalibPoints> CalibValues;
    // The points of the sensor being fitted: (1, p) count rate, (2, p) real value.
    CalibrationPoints CalibFitData;
    // The fitted coefficients, (sensor, term), term 1 the constant.
    Grid<double, MaxCalibSensors, 10> CalibCoefficients;
    // The chosen entry is the group (several sensors read together).
    bool CalibMultiChannel = false;

    // The calibration graph as last drawn: pixel x of the MIN (1) and MAX (2) valid-count
    // markers, and its left and right margins.
    OneBased<qint16, 2> CalGraphMarkerX;
    qint16 CalGraphLeftMargin = 0;
    qint16 CalGraphRightMargin = 0;
    // The marker under the pointer or being dragged: 0 none, 1 MIN, 2 MAX.
    qint16 CalGraphDragMarker = 0;
};

CalibState& calibState();
