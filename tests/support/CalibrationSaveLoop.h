#pragma once
// The calibration saves the kill test repeats, shared by the test and the program it kills
// (tests/programs/calibration-save-loop.cpp): a history of earlier calibrations of the triple
// detector density tool, and a save of its three sensors as one group. Run on a virtual clock
// from the same moment, save n of the program and of the test write the same bytes.

#include <QDateTime>
#include <QDir>
#include <QStringList>

#include "calibration/CalibPoints.h"
#include "calibration/CalibState.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace testing_support {

inline QDateTime saveLoopStart() {
    return QDateTime(QDate(2025, 6, 2), QTime(9, 30, 0));
}

inline QStringList saveLoopSensors() {
    return {"GAMMA", "SS DENSITY", "LS DENSITY"};
}

// The tool whose calibrations are saved.
inline void useSaveLoopTool() {
    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec.ToolID = "K210";
    eq.CurrentToolRec.SerialNumber = "D-77";
    eq.CurrentToolRec.Description = "Triple detector density";
}

// That tool the current one, and a history file of `records` earlier calibrations of its sensors
// (and of another serial's), the newest of each sensor in force.
inline void prepareSaveLoop(int records) {
    useSaveLoopTool();
    QDir().mkpath(platform::programFolder());
    std::vector<CalibrationRecord> history;
    for (int k = 1; k <= records; ++k) {
        CalibrationRecord r;
        r.ToolID = "K210";
        r.SerialNumber = k % 4 == 0 ? "D-78" : "D-77";
        r.SensorName = saveLoopSensors()[k % 3];
        r.CalSource = "Field";
        r.CalPoints = 2;
        r.FitOrder = 1;
        r.Coefficients(2) = k;
        r.LatestFlag = -1;
        for (auto& earlier : history)
            if (earlier.SerialNumber == r.SerialNumber && earlier.SensorName == r.SensorName)
                earlier.LatestFlag = 0;
        history.push_back(r);
    }
    QByteArray bytes = freshCalibrationHeader().toBytes();
    for (const auto& r : history) bytes += r.toBytes();
    platform::replaceFileAtomically(calibrationFilePath(), bytes);
}

// The fitted group as the workbench hands it to the save.
inline CalibrationWorkbench saveLoopBench() {
    CalibState& state = calibState();
    state.CalibSensorCount = 3;
    for (int s = 1; s <= 3; ++s) {
        for (int p = 1; p <= 3; ++p) {
            state.CalibCounts(s, p) = 1000.0 * p + s;
            state.CalibValues(s, p) = 1.5 + 0.5 * p;
        }
    }
    fitCalibrationGroup(state, 2, 3);
    return calibrationWorkbenchOf(state, 3, 1, "900", "3100", "Ann", "Bench 2", true);
}

}  // namespace testing_support
