#pragma once
// The fastest line a run meets: a multiplexed tool of 15 channels (the most a run file holds),
// each sent as received, made from the shipped ELK tool. At 115200 baud its frames fill the line
// when the box sends one every 4 ms (150 m/min by 1 cm steps).

#include <QString>

#include "ToolFromDatabase.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"

namespace testing_support {

constexpr int FifteenChannels = 15;

inline ToolRecord fifteenChannelTool(const ToolDatabase& shipped) {
    ToolRecord t;
    for (const ToolRecord& r : shipped.tools)
        if (r.ToolID.trimmed() == "K327") t = r;
    t.ToolID = "B15";
    t.Description = "Fifteen channels";
    t.FileIdentifier(1) = "FIFTEEN";
    t.SensorCount(1) = FifteenChannels;
    for (int s = 1; s <= FifteenChannels; ++s) {
        t.SensorName(1, s) = "CHANNEL " + QString::number(s);
        t.SensorUnits(1, s) = "cps";
        t.SensorOffset(1, s) = float(10 * s);
        t.CpsMin(1, s) = 0;
        t.CpsMax(1, s) = 1000;
        t.CalMin(1, s) = 0;
        t.CalMax(1, s) = 1000;
    }
    return t;
}

// Writes a database of that tool alone to `path` (vek-sim plays from it) and makes it the
// current tool, mode 1. False when the shipped database has no ELK tool to make it from.
inline bool useFifteenChannelTool(const QString& path) {
    ToolDatabase db = readToolDatabase(veksim::shippedToolDatabase());
    const ToolRecord tool = fifteenChannelTool(db);
    if (tool.ToolID.trimmed() != "B15") return false;
    db.tools = {tool};
    db.header.ToolCount = 1;
    writeToolDatabase(path, db);
    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec = tool;
    eq.ToolModeIndex = 1;
    getcurrentsensorfactors();
    return true;
}

}  // namespace testing_support
