/*
 * Describes a tool's channels and turns their readings into the 16-bit words a box sends. A
 * reading comes from the depth (channelReading) or from a fixed bench rate (benchReading); the
 * caller may multiply a counting channel's by discriminatorFactor before channelWord packs it by
 * format type. The functions keep no state between calls.
 */
#include "ToolSpec.h"

#include <algorithm>
#include <cmath>

#include <QStringList>

#include "VekFrames.h"

namespace veksim {

ToolSpec ToolSpec::gamma() {
    ToolSpec t;
    t.channels.push_back(ChannelSpec{1, 120.0, 60.0, 7.0, 1.0});
    return t;
}

ToolSpec ToolSpec::counting(const QString& id, int channels) {
    ToolSpec t;
    t.id = id;
    t.description = id;
    for (int i = 0; i < channels; ++i)
        t.channels.push_back(ChannelSpec{1, 100.0 + 50.0 * i, 30.0, 5.0 + i, 1.0});
    return t;
}

// The id is matched with its case. The result can fall below 0 ("K305" with 3 sensors gives -1),
// so callers must clamp it.
int boxChannelCount(const QString& toolId, int sensorCount) {
    const QString id = toolId.trimmed();
    if (id == "K305") return sensorCount - 4;
    if (id == "K327" || id == "K273") return sensorCount - 1;
    if (id == "K284") return sensorCount + 5;
    if (id == "K286" || id == "K289" || id == "K293") return sensorCount - 2;
    return sensorCount;
}

void fitToFormat(ChannelSpec& channel) {
    switch (channel.formatType) {
        case 1:
            if (channel.base <= 0) channel.base = 100;
            break;
        case 2:
            if (channel.base <= 0) channel.base = 1000;
            break;
        case 3:
            channel.base = std::clamp(channel.base, -1500.0, 1500.0);
            break;
        default:
            break;
    }
    // Needs the base already clamped above: a base of 1500 leaves a swing of at most 547.
    if (channel.formatType == 3)
        channel.swing = std::min(std::abs(channel.swing), 2047.0 - std::abs(channel.base));
}

double channelReading(const ChannelSpec& channel, double depthMetres) {
    // A wavelength of 0 or less gives a constant reading at base. With base 100, swing 40 and
    // wavelength 6, a depth of 1.5 m reads 140.
    const double wave =
        channel.wavelength > 0 ? std::sin(2 * M_PI * depthMetres / channel.wavelength) : 0.0;
    return channel.base + channel.swing * wave;
}

double discriminatorFactor(int threshold, int knee) {
    if (threshold < 0 || threshold >= knee || knee <= 0) return 1.0;
    // Noise below the knee: up to four times the plateau's rate at a threshold of 0.
    return 1.0 + 3.0 * double(knee - threshold) / double(knee);
}

double benchReading(double rate, int scanNumber) {
    return rate * (scanNumber % 2 != 0 ? 1.01 : 0.99);
}

bool parseBenchCounts(const QString& list, std::vector<double>& out) {
    std::vector<double> counts;
    for (const QString& field : list.split(',')) {
        bool ok = false;
        const double x = field.trimmed().toDouble(&ok);
        // An empty field fails too, as in "5,,7"; `out` is left untouched unless the whole list is
        // good.
        if (!ok || !std::isfinite(x) || x < 0) return false;
        counts.push_back(x);
    }
    if (counts.empty()) return false;
    out = std::move(counts);
    return true;
}

quint16 channelWord(const ChannelSpec& channel, double reading, int timeStep) {
    auto clampWord = [](double v) { return quint16(std::clamp<long>(std::lround(v), 0, 65535)); };
    switch (channel.formatType) {
        case 1:
            // 120 counts per second over a time step of 5000 (0.5 s) gives 60.
            return clampWord(reading * timeStep / 10000.0);
        case 2:
            // A frequency of 0 has no period and is sent as 0.
            return reading > 0 ? clampWord(channel.factor * 1e6 / reading) : 0;
        case 3:
            return twelveBit(int(std::lround(reading)));
        case 5:
            return clampWord(reading);
        default:
            return 0;
    }
}

}  // namespace veksim
