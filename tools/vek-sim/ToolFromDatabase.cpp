#include "ToolFromDatabase.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "platform/Paths.h"

namespace veksim {

namespace {

// The sensor formats of a tool's mode, as the program reads them from its format list. The
// program's own parser works on the current tool, so it is borrowed for a moment.
void sensorFormats(const ToolRecord& record, int mode, std::vector<int>& types,
                   std::vector<double>& factors) {
    EquipmentState& eq = equipmentState();
    const ToolRecord savedTool = eq.CurrentToolRec;
    const qint16 savedMode = eq.ToolModeIndex;
    const auto savedTypes = eq.SensorFormatType;
    const auto savedFactors = eq.SensorFormatFactor;
    eq.CurrentToolRec = record;
    eq.ToolModeIndex = qint16(mode);
    getcurrentsensorfactors();
    for (int s = 1; s <= 20; ++s) {
        types.push_back(eq.SensorFormatType(s));
        factors.push_back(eq.SensorFormatFactor(s));
    }
    eq.CurrentToolRec = savedTool;
    eq.ToolModeIndex = savedMode;
    eq.SensorFormatType = savedTypes;
    eq.SensorFormatFactor = savedFactors;
}

}  // namespace

void listFormats(const QString& toolId, int sensors, const QString& list, std::vector<int>& types,
                 std::vector<double>& factors) {
    ToolRecord record;
    record.ToolID = toolId;
    record.SensorCount(1) = qint16(std::clamp(sensors, 0, 20));
    record.ICommand(1) = list;
    sensorFormats(record, 1, types, factors);
}

QString shippedToolDatabase() {
    return platform::joinPath(platform::shippedProgramFiles(), "CorvanTools-Winches.dat");
}

bool toolFromDatabase(const QString& path, const QString& toolId, int mode, ToolSpec& tool,
                      QString& error) {
    if (!QFileInfo::exists(path)) {
        error = "no tools database at " + path;
        return false;
    }
    ToolDatabase db;
    try {
        db = readToolDatabase(path);
    } catch (const std::exception& e) {
        error = "cannot read " + path + ": " + e.what();
        return false;
    }
    auto it = std::find_if(db.tools.begin(), db.tools.end(), [&](const ToolRecord& t) {
        return t.ToolID.trimmed().compare(toolId.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (it == db.tools.end()) {
        error = "no tool " + toolId + " in " + path;
        return false;
    }
    const ToolRecord& record = *it;
    if (mode < 1 || mode > 2 || (mode == 2 && !record.DualMode)) {
        error = "tool " + toolId + " has no mode " + QString::number(mode);
        return false;
    }

    std::vector<int> types;
    std::vector<double> factors;
    sensorFormats(record, mode, types, factors);

    ToolSpec t;
    t.id = record.ToolID.trimmed();
    t.description = record.Description.trimmed();
    // A tool draws well below the maximum the run watches for.
    t.currentMa = record.MaxCurrent > 0 ? record.MaxCurrent * 0.7 : 45.0;
    t.sensors = record.SensorCount(mode);
    if (toolModeOfField(record.ModeName(mode).str().toUpper()) == ToolModeKind::Mux)
        t.firmware = t.id + " 1.02";
    if (record.CaliperArm != 0 || toolKindOf(t.id).fluidSampler) {
        t.motor.kind = record.CaliperArm != 0 ? MotorKind::CaliperArm : MotorKind::Striker;
        // A motor draws little while its part travels and climbs towards the tool's maximum
        // when it stalls, staying clear of the limit a logging run stops the tool at.
        const double most = record.MaxCurrent > 0 ? record.MaxCurrent : 200.0;
        t.motor.runningMa = 0.3 * most;
        t.motor.stallMa = 0.8 * most;
    }
    const int sensors = record.SensorCount(mode);
    const int channels = std::max(0, boxChannelCount(t.id, sensors));
    for (int c = 1; c <= channels; ++c) {
        ChannelSpec ch;
        const int s = std::min(c, 20);
        ch.formatType = c <= sensors ? types[size_t(s - 1)] : 1;
        ch.factor = c <= sensors && factors[size_t(s - 1)] > 0 ? factors[size_t(s - 1)] : 1.0;
        // Readings move about the middle of the sensor's counts scale.
        const double low = c <= sensors ? record.CpsMin(mode, s) : 0.0;
        const double high = c <= sensors ? record.CpsMax(mode, s) : 200.0;
        ch.base = (low + high) / 2;
        ch.swing = std::abs(high - low) / 4;
        fitToFormat(ch);
        ch.wavelength = 4.0 + c;
        t.channels.push_back(ch);
    }
    tool = t;
    return true;
}

}  // namespace veksim
