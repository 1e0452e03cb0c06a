#pragma once
// The tool models whose handling differs from a plain tool, in one table: every part of the
// program that treats a model apart (scan decoding, calibration defaults, the run file's tool
// type, the live display's logs, the run panel, the Vek4 command set) looks its traits up here by
// the tool's code, never by a code of its own.

#include <QString>
#include <QStringView>

#include <span>
#include <vector>

struct ToolKind {
    const char* code = "";  // the tool code ("K305"); "" for a plain tool
    // What the run file's hole header names the tool as ("DEVIATION"); "" for none.
    const char* runToolType = "";

    bool deviation = false;     // the deviation tool: its channels are worked out after decoding
    bool elk = false;           // the ELK tool
    bool sonic = false;         // waveforms instead of channels
    bool fluidSampler = false;  // worked from its own window; logs nothing
    bool fluidGauges = false;   // a run offers the fluid gauges beside the logs
    // A finished run goes on to the EAL tool's post-processing (the ELK tool's is `elk`).
    bool ealPostProcessing = false;

    // A data scan's channel counts from this channel on are signed 16-bit (0: none are).
    int signedFromChannel = 0;
    // A single scan's channel counts are signed 16-bit.
    bool signedSingleScan = false;
    // Channels the decoded scan holds beyond (or short of) those the box sends.
    int extraScanChannels = 0;
    // The two synthetic temperature channels (compensated, differential) worked out from the
    // real sensors start at this sensor (0: none); the real sensors are those before it.
    int firstSyntheticTemperature = 0;
    // A decoded channel that always holds one value (channel 0: none).
    int fixedChannel = 0;
    float fixedChannelValue = 0;
    // A decoded range of channels that read 0 (0: none).
    int zeroedFromChannel = 0;
    int zeroedToChannel = 0;
    // Sensors whose format is counts per second whatever the tool's format list says.
    std::vector<int> countSensors;
    // The format list used in place of the tool's own (nullptr: its own).
    const char* fixedFormats = nullptr;

    // Calibrated from the factory's defaults alone (no calibration records); the first
    // `unitGainSensors` sensors with gain 1, the rest 0.0001.
    bool factoryDefaultCalibration = false;
    int unitGainSensors = 0;

    // The live display's logs: the sensors shown from the display column given ({}: the tool's
    // sensors in order from column 2).
    int liveFirstColumn = 2;
    std::vector<int> liveSensors;

    // A tool that outputs calibrated data is not calibrated on the bench: the first line of what
    // the workbench tells, and its box title (nullptr: the tool is calibrated on the bench).
    const char* benchCalibrationRefusal = nullptr;
    const char* benchCalibrationTitle = nullptr;

    // Commands replaced for a Vek4 interface (format list, power commands).
    bool vek4Commands = false;
    // Point size of the mode options of the equipment window.
    int modeOptionPoints = 10;
};

// Every model with a trait of its own.
std::span<const ToolKind> toolKinds();

// The kind of the tool with this code (blanks around it ignored); a plain kind for any other code.
const ToolKind& toolKindOf(QStringView code);
inline const ToolKind& toolKindOf(const QString& code) {
    return toolKindOf(QStringView(code));
}
