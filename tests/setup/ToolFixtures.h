#pragma once
// A single-mode and a dual-mode tool for the tools-and-winches editor's tests, and a way to see
// which bytes of a file an operation changed.

#include <QByteArray>

#include <utility>
#include <vector>

#include "equipment/EquipmentFixtures.h"

namespace fixtures {

// "K120": one mode, a temperature, a conductivity and a differential temperature sensor; the
// first sensor calibrates alone, the second names a channel (so the mode prints no calibration
// line).
inline ToolRecord singleModeTool(const QString& serial = "T-1") {
    ToolRecord t =
        tool("K120", "Temperature - conductivity",
             {{"TEMPERATURE", "Deg C"}, {"CONDUCTIVITY", "uS/cm"}, {"DIFFERENTIAL TEMP.", "Deg C"}},
             serial);
    t.ToolLength = 120;
    t.SensorOffset(1, 1) = 12.5f;
    t.SensorOffset(1, 3) = -3.25f;
    t.CalibGroup(1, 2) = 5;
    t.ThresholdCommand(1) = "20,250";
    t.PowerCommandVek2(1, 1) = "P1+A,A24";
    t.PowerCommandVek2(1, 2) = "P1+A,A40";
    t.PowerCommandVek4(1, 1) = "PA20";
    t.PowerCommandVek4(1, 2) = "PA40";
    t.PowerCommandVek4(1, 3) = "PA60";
    t.PowerCommandVek4(1, 4) = "PA80";
    return t;
}

// "K273": two modes, a caliper arm and a bridle; mode 1 calibrates channels 1, 2 and 3 together;
// mode 2 has a caliper in inches and a temperature sensor that mode 1 lacks.
inline ToolRecord dualModeTool(const QString& serial = "D-1") {
    ToolRecord t = tool("K273", "Caliper - temperature",
                        {{"CALIPER", "mms"}, {"GAMMA", "API"}, {"RESISTIVITY", "ohm-m"}}, serial);
    t.DualMode = -1;
    t.CaliperArm = -1;
    t.BridleFlag = -1;
    t.BridleLength = 150.5f;
    t.ToolLength = 210;
    t.ModeName(2) = "MUX";
    t.FileIdentifier(2) = "K273B";
    t.ICommand(1) = "a1,b1,c1";
    t.ICommand(2) = "d1,e1";
    for (int s = 1; s <= 3; ++s) t.CalibGroup(1, s) = qint16(s);
    t.SensorCount(2) = 2;
    t.SensorName(2, 1) = "TEMPERATURE";
    t.SensorUnits(2, 1) = "Deg F";
    t.SensorOffset(2, 1) = 40;
    t.SensorName(2, 2) = "caliper ";
    t.SensorUnits(2, 2) = "inches";
    t.ThresholdCommand(1) = "15";
    t.ThresholdCommand(2) = "20,20";
    for (int m = 1; m <= 2; ++m) {
        for (int band = 1; band <= 2; ++band) t.PowerCommandVek2(m, band) = "P1+A,A40";
        for (int band = 1; band <= 4; ++band)
            t.PowerCommandVek4(m, band) = m == 1 ? "PA50" : "PA95";
    }
    return t;
}

// The [first, last] ranges of byte offsets at which two files differ.
inline std::vector<std::pair<int, int>> changedRanges(const QByteArray& before,
                                                      const QByteArray& after) {
    std::vector<std::pair<int, int>> ranges;
    const int n = int(qMax(before.size(), after.size()));
    for (int i = 0; i < n; ++i) {
        const bool differs = i >= before.size() || i >= after.size() || before[i] != after[i];
        if (!differs) continue;
        if (!ranges.empty() && ranges.back().second == i - 1)
            ranges.back().second = i;
        else
            ranges.push_back({i, i});
    }
    return ranges;
}

}  // namespace fixtures
