#pragma once
// The downhole tool a simulated box plays: what it sends per channel, what current it draws and
// what its firmware answers.

#include <QString>

#include <vector>

#include "ToolMotor.h"

namespace veksim {

// One channel as the tool sends it. The reading follows the depth as a slow wave around `base`.
struct ChannelSpec {
    // How the box packs the reading: 1 counts in the time step (the reading is per second),
    // 2 a period in microseconds x factor (the reading is a frequency in Hz), 3 a 12-bit signed
    // value, 4 nothing, 5 the value itself.
    int formatType = 1;
    double base = 100.0;
    double swing = 40.0;      // how far the reading moves either side of base
    double wavelength = 6.0;  // metres of hole per full wave
    double factor = 1.0;      // type 2
};

// Keeps a channel's readings within what its format can carry: a 12-bit value stays inside
// +-2047; a count or a frequency moves about a rate above 0.
void fitToFormat(ChannelSpec& channel);

struct ToolSpec {
    QString id = "GAMMA";
    QString description = "Natural gamma";
    std::vector<ChannelSpec> channels;  // the channels the box sends for the tool
    // The tool's sensors as the tools database lists them (0: as many as its channels). The box
    // reads a data-format list field by field over these.
    int sensors = 0;
    double currentMa = 45.0;  // drawn while powered
    QString firmware;         // the tool's answer to "y"; empty: it has none
    // The caliper's arm or the fluid sampler's striker; its running current stands in for
    // `currentMa`.
    MotorTraits motor;

    // A natural-gamma tool: one counts-per-second channel.
    static ToolSpec gamma();
    // A tool of n channels, each counting at its own rate.
    static ToolSpec counting(const QString& id, int channels);
};

// Channels the box sends for a tool of this code with this many sensors in the database: the
// program adds channels it derives ("K305" four, "K327" and "K273" one, "K286", "K289" and
// "K293" two) and drops five of a "K284".
int boxChannelCount(const QString& toolId, int sensorCount);

// The word the box sends for a reading of a channel (the time step in 0.0001 s).
quint16 channelWord(const ChannelSpec& channel, double reading, int timeStep);

// The reading of a channel at a depth in metres.
double channelReading(const ChannelSpec& channel, double depthMetres);

// A counting channel against its discriminator threshold (the box's "!a,b", a in 0..254): below
// the knee the sensor also counts electronic noise, the more the lower the threshold; from the
// knee up it counts its pulses alone, a flat plateau. The factor its count rate is multiplied by
// (1 on the plateau).
constexpr int DefaultPlateauKnee = 30;
double discriminatorFactor(int threshold, int knee = DefaultPlateauKnee);

// The bench reading of a channel given a steady count rate: alternately 1 % above (odd scans) and
// 1 % below (even scans) it, so that an even number of scans averages to the rate itself with a
// variation of 1 %.
double benchReading(double rate, int scanNumber);

// A list of readings "a,b,.." (numbers at or above 0). False when it is empty or one is not.
bool parseBenchCounts(const QString& list, std::vector<double>& out);

}  // namespace veksim
