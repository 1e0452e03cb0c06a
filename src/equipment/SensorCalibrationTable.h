#pragma once
// The calibration of every sensor of one tool, per mode (1-2) and sensor (1-20), built from the
// calibration file and the fixed defaults of some tool models. The instance in use is
// `CurrentCalibration` (EquipmentState). Memory only.
//
// A sensor is calibrated when FitOrder(m, s) is above 0; its calibrated value of a count rate x is
// the sum over k = 1 .. FitOrder + 1 of Coefficients(m, s, k) * x^(k - 1).

#include "equipment/ModeArrays.h"
#include "platform/FixedText.h"

struct SensorCalibrationTable {
    FixedText<8> ToolID;
    FixedText<40> Description;
    FixedText<20> SerialNumber;
    PerMode<qint16> SensorCount;
    PerModeSensor<FixedText<20>> SensorName;
    PerModeSensor<FixedText<10>> CalSource;  // "None", "Factory", "Synthetic" or a record's source
    PerModeSensor<FixedText<20>> CalType;
    PerModeSensor<FixedText<20>> CalReference;
    PerModeSensor<FixedText<12>> CalDate;
    PerModeSensor<FixedText<10>> CalTime;
    PerModeSensor<FixedText<20>> CalUser;
    PerModeSensor<FixedText<30>> CalPlace;
    PerModeSensor<qint16> CalPoints;
    PerModeSensorPoint<qint32> PointCounts;  // (m, s, p)
    PerModeSensorPoint<float> PointValues;
    PerModeSensor<FixedText<16>> Units;
    PerModeSensor<qint16> FitOrder;           // 0: not calibrated
    PerModeSensorPoint<double> Coefficients;  // (m, s, k), k = 1 the constant term
    PerModeSensor<qint16> CountMin;
    PerModeSensor<qint16> CountMax;
};
