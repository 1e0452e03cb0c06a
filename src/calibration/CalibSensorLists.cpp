/*
 * Builds the workbench's sensor lists from a tool record and a mode, without changing either. With
 * a blank group name every sensor of the mode makes its own entry; otherwise the ungrouped sensors
 * come first and the group follows as the last entry. Names and units are filled in step, so one
 * index serves both lists.
 */
#include "calibration/CalibSensorLists.h"

#include "platform/FixedText.h"
#include "platform/Numbers.h"

namespace {

// The slots of the group that name a member (slots 1 .. sensors of the mode).
std::vector<std::pair<int, int>> groupMembers(const ToolRecord& tool, int mode) {
    std::vector<std::pair<int, int>> members;  // (slot, sensor)
    for (int j = 1; j <= tool.SensorCount(mode); ++j)
        if (tool.CalibGroup(mode, j) != 0) members.emplace_back(j, tool.CalibGroup(mode, j));
    return members;
}

// The name alone decides: filled slots under a blank name make no group.
bool hasGroup(const ToolRecord& tool, int mode) {
    return !tool.CalibGroupName(mode).trimmed().isEmpty();
}

}  // namespace

CalibSensorLists calibSensorLists(const ToolRecord& tool, int mode) {
    CalibSensorLists lists;
    const int sensors = tool.SensorCount(mode);
    if (!hasGroup(tool, mode)) {
        for (int s = 1; s <= sensors; ++s) {
            lists.names << tool.SensorName(mode, s).str();
            lists.units.push_back({tool.SensorUnits(mode, s).str(), " " + CStr(s), 1});
        }
        return lists;
    }
    const auto members = groupMembers(tool, mode);
    for (int s = 1; s <= sensors; ++s) {
        bool grouped = false;
        // A sensor held by some slot is offered through the group, not by itself as well.
        for (int j = 1; j <= sensors; ++j) grouped = grouped || tool.CalibGroup(mode, j) == s;
        if (grouped) continue;
        lists.names << tool.SensorName(mode, s).str();
        lists.units.push_back({tool.SensorUnits(mode, s).str(), " " + CStr(s), 1});
    }
    // The group's name as the list keeps it: trimmed, then blank-padded to its field again.
    lists.names << FixedText<30>(tool.CalibGroupName(mode).trimmed()).str();
    QString channels;
    for (const auto& [slot, sensor] : members) {
        lists.members << tool.SensorName(mode, sensor).str();
        // The separator goes by slot number: slots 1 to 3 holding 3, 4 and 5 give " 3, 4, 5".
        channels += (slot > 1 ? QStringLiteral(", ") : QStringLiteral(" ")) + CStr(sensor);
    }
    // The group takes the units of the sensor in slot 1. The member count becomes the row's key.
    lists.units.push_back(
        {tool.SensorUnits(mode, tool.CalibGroup(mode, 1)).str(), channels, int(members.size())});
    return lists;
}

int calibGroupMemberCount(const ToolRecord& tool, int mode) {
    return int(groupMembers(tool, mode).size());
}

TestSensorNames testSensorNames(const ToolRecord& tool, int mode,
                                const OneBased<qint16, 20>* formatTypes) {
    TestSensorNames out;
    const int sensors = tool.SensorCount(mode);
    QStringList captioned;
    for (int s = 1; s <= sensors; ++s) {
        captioned << tool.SensorName(mode, s).trimmed();
        // The skip comes after the caption has taken the name, so the caption stays complete.
        if (formatTypes && (*formatTypes)(s) == 4) continue;
        out.names << tool.SensorName(mode, s).str();
    }
    out.caption = captioned.join(QStringLiteral(", "));
    return out;
}

bool isGammaEntry(const QString& entry) {
    return entry.trimmed().compare(QLatin1String("Gamma"), Qt::CaseInsensitive) == 0;
}

bool isCaliperEntry(const QString& entry) {
    return entry.trimmed().compare(QLatin1String("Caliper"), Qt::CaseInsensitive) == 0;
}
