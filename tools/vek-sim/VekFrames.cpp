/*
 * Turns scan values into the byte strings that go on the line, without keeping any state between
 * calls. The frame builders append the depth count and 16-bit words as they stand, so for a "Vek4"
 * or sonic frame the caller first encodes voltage and current with voltageWord and currentWord.
 * Waveform samples are the exception: sonicFrame masks them to 12 bits itself.
 */
#include "VekFrames.h"

#include <algorithm>

#include <cmath>

namespace veksim {

namespace {
void putWord(QByteArray& out, quint16 w) {
    out.append(char((w >> 8) & 0xFF));
    out.append(char(w & 0xFF));
}
}  // namespace

const char* modelName(BoxModel m) {
    return m == BoxModel::Vek2Plus ? "Vek2Plus" : "Vek4";
}

QByteArray depthCountBytes(qint32 count) {
    // The unsigned cast keeps the two's-complement pattern, so -1 goes out as FF FF FF.
    const quint32 c = quint32(count) & 0xFFFFFFu;
    QByteArray out;
    out.append(char((c >> 16) & 0xFF));
    out.append(char((c >> 8) & 0xFF));
    out.append(char(c & 0xFF));
    return out;
}

quint16 twelveBit(int value) {
    // Values outside -2048..2047 wrap: 2048 becomes 0x800, which reads back as -2048.
    return quint16(value & 0xFFF);
}

quint16 voltageWord(double volts) {
    // Rounds to the nearest step: 48.5 V gives 1000.
    return twelveBit(int(std::lround(volts / 0.0485)));
}

quint16 currentWord(double milliamps) {
    return twelveBit(int(std::lround(milliamps / 0.55)));
}

QByteArray dataScanFrame(BoxModel model, const DataScan& scan) {
    QByteArray body = depthCountBytes(scan.depthCount);
    putWord(body, scan.timeStep);
    for (quint16 w : scan.channels) putWord(body, w);
    body.append(char(scan.status & 0xFF));
    if (model == BoxModel::Vek2Plus) {
        body.append(char(scan.current & 0xFF));
    } else {
        putWord(body, scan.aux);
        putWord(body, scan.voltage);
        putWord(body, scan.current);
    }
    // The length is taken before the prefix, so it leaves itself out: four "Vek4" channels give
    // 20.
    return char(body.size() & 0xFF) + body;
}

QByteArray singleScanReply(BoxModel model, const DataScan& scan) {
    if (model == BoxModel::Vek2Plus) return dataScanFrame(model, scan);
    QByteArray out = depthCountBytes(scan.depthCount);
    putWord(out, scan.timeStep);
    putWord(out, scan.voltage);
    putWord(out, scan.current);
    return out;
}

void sonicShotWaveforms(int samples, std::vector<int>& near, std::vector<int>& far) {
    const size_t n = size_t(std::max(samples, 0));
    near.assign(n, 0);
    far.assign(n, 0);
    // Zero until sample `first`, then a decaying sine; with 1000 samples the waves start at 200
    // and 300.
    auto arrival = [](int j, int first, double amplitude) {
        if (j < first) return 0;
        const double k = j - first;
        return int(std::lround(amplitude * std::exp(-k / 120.0) * std::sin(k / 6.0)));
    };
    for (int j = 0; j < int(n); ++j) {
        near[size_t(j)] = arrival(j, samples / 5, 1800.0);
        far[size_t(j)] = arrival(j, samples / 5 + samples / 10, 1100.0);
    }
}

QByteArray sonicFrame(const SonicScan& scan) {
    QByteArray out;
    const size_t samples = scan.near.size();
    out.reserve(int(3 * samples + 24));
    for (size_t j = 0; j < samples; ++j) {
        const quint16 a = twelveBit(scan.near[j]);
        const quint16 b = twelveBit(j < scan.far.size() ? scan.far[j] : 0);
        // Example: a = 0x123 and b = 0x456 pack as 12 34 56.
        out.append(char(a >> 4));
        out.append(char(((a & 0x0F) << 4) | (b >> 8)));
        out.append(char(b & 0xFF));
    }
    out += depthCountBytes(scan.depthCount);
    putWord(out, scan.timeStep);
    putWord(out, scan.voltage);
    putWord(out, scan.current);
    putWord(out, scan.aux);
    putWord(out, scan.spare);
    out.append(char(scan.status & 0xFF));
    // Ten zero bytes fill the 14 bytes of fields up to the fixed 24.
    out.append(QByteArray(10, '\0'));
    return out;
}

}  // namespace veksim
