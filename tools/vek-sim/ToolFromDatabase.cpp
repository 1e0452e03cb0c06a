#include "ToolFromDatabase.h"

#include <QFileInfo>

#include <algorithm>
#include <exception>

#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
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
    if (record.ModeName(mode).trimmed().toUpper() == "MUX") t.firmware = t.id + " 1.02";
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
        if (ch.formatType == 2 && ch.base <= 0) ch.base = 1000;
        if (ch.formatType == 3) ch.base = std::clamp(ch.base, -1500.0, 1500.0);
        ch.wavelength = 4.0 + c;
        t.channels.push_back(ch);
    }
    tool = t;
    return true;
}

}  // namespace veksim
