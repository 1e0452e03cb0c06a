/*
 * Builds the table of specially handled tool models on first use and looks models up in it by
 * code. Each builder starts from a plain kind and sets only what differs, so an unset trait keeps
 * its header default. Lookups return references into static storage, which callers may hold.
 */
#include "equipment/ToolKinds.h"

#include <array>

namespace {

ToolKind deviationTool() {
    ToolKind k;
    k.code = "K305";
    k.runToolType = "DEVIATION";
    k.deviation = true;
    k.signedFromChannel = 1;
    k.signedSingleScan = true;
    // With unitGainSensors left at 0, every sensor gets the default gain 0.0001.
    k.factoryDefaultCalibration = true;
    k.liveFirstColumn = 1;
    k.liveSensors = {7, 8, 9, 10, 11, 12};
    k.benchCalibrationRefusal = "This is a deviation tool and outputs calibrated data";
    k.benchCalibrationTitle = "Deviation tool";
    return k;
}

ToolKind elkTool() {
    ToolKind k;
    k.code = "K327";
    k.runToolType = "ELK";
    k.elk = true;
    k.signedSingleScan = true;
    k.extraScanChannels = 1;
    k.zeroedFromChannel = 5;
    k.zeroedToChannel = 9;
    k.factoryDefaultCalibration = true;
    k.unitGainSensors = 4;
    k.liveFirstColumn = 1;
    k.liveSensors = {1, 2, 3, 4};
    k.benchCalibrationRefusal = "This is an ELK Permeability tool and outputs calibrated data";
    k.benchCalibrationTitle = "EKL tool";
    return k;
}

ToolKind sonicTool() {
    ToolKind k;
    k.code = "K318";
    k.runToolType = "SONIC";
    k.sonic = true;
    k.benchCalibrationRefusal = "This is a SONIC tool and outputs calibrated data";
    k.benchCalibrationTitle = "Sonic tool";
    return k;
}

ToolKind fluidSampler() {
    ToolKind k;
    k.code = "K135";
    k.fluidSampler = true;
    return k;
}

ToolKind k273() {
    ToolKind k;
    k.code = "K273";
    k.extraScanChannels = 1;
    k.fixedChannel = 7;
    k.fixedChannelValue = 100;
    // One field per sensor: the fifth, a1, makes sensor 5 a plain count, while the others give
    // format type 2 with factor 21.
    k.fixedFormats = "f21,g21,h21,i21,a1,j21";
    k.ealPostProcessing = true;
    k.liveFirstColumn = 2;
    k.liveSensors = {5, 1, 2, 3, 4, 6};
    k.modeOptionPoints = 8;
    return k;
}

ToolKind k284() {
    ToolKind k;
    k.code = "K284";
    k.signedFromChannel = 4;
    k.extraScanChannels = -5;
    // Applied after the format list is read, so these two override whatever it says.
    k.countSensors = {5, 6};
    return k;
}

ToolKind temperatureTool(const char* code, int firstSynthetic, bool fluidGauges) {
    ToolKind k;
    k.code = code;
    k.fluidGauges = fluidGauges;
    // Room for the two synthetic channels: with firstSynthetic 4, sensors 1 to 3 are real, and 4
    // and 5 are worked out from them.
    k.extraScanChannels = 2;
    k.firstSyntheticTemperature = firstSynthetic;
    return k;
}

ToolKind vek4CommandTool(const char* code) {
    ToolKind k;
    k.code = code;
    k.vek4Commands = true;
    return k;
}

const std::array<ToolKind, 13>& table() {
    // The size must follow the list: too small does not compile, too large leaves plain kinds with
    // an empty code at the end.
    static const std::array<ToolKind, 13> kinds = {
        deviationTool(),
        elkTool(),
        sonicTool(),
        fluidSampler(),
        k273(),
        k284(),
        temperatureTool("K286", 4, true),
        temperatureTool("K289", 5, true),
        temperatureTool("K293", 3, false),
        vek4CommandTool("K147"),
        vek4CommandTool("K120"),
        vek4CommandTool("K252"),
        vek4CommandTool("K268"),
    };
    return kinds;
}

}  // namespace

std::span<const ToolKind> toolKinds() {
    return table();
}

const ToolKind& toolKindOf(QStringView code) {
    static const ToolKind plain;
    const QStringView trimmed = code.trimmed();
    for (const ToolKind& k : table())
        if (trimmed == QLatin1StringView(k.code)) return k;
    return plain;
}
