#pragma once
// A 16-channel tool on a Vek4 box, set up to decode data scans as the logging run does: every
// channel counted per second and calibrated with a cubic. The decode benchmark measures it; other
// benchmarks state their figures as a ratio to one such decode.

#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <vector>

#include "core/AppState.h"
#include "core/Settings.h"
#include "equipment/EquipmentState.h"
#include "link/ScanDecoder.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"

namespace vek4bench {

constexpr int Channels = 16;

// The setup window holds the warning distance that depth sampling reads: the benchmarks' main has
// made the application, and a data root of its own lets it load.
inline void useOwnDataRoot() {
    static QTemporaryDir root;
    static const bool rooted = [] {
        qputenv("TARVIK_ROOT", root.path().toLocal8Bit());
        return true;
    }();
    (void)rooted;
}

// The length byte of a Vek4 scan of that many channels.
constexpr int scanLengthOf(int channels) {
    return 2 * channels + 12;
}

// A Vek4 data scan of 16 channels (or `channels`): byte k at element k.
inline OneBasedBuffer<qint32> vek4Scan(qint32 depthCount, int channels = Channels) {
    OneBasedBuffer<qint32> b(1000);
    auto word = [&b](int k, int w) {
        b(k) = (w >> 8) & 0xFF;
        b(k + 1) = w & 0xFF;
    };
    const quint32 d = quint32(depthCount) & 0xFFFFFF;
    b(1) = int(d >> 16);
    b(2) = int((d >> 8) & 0xFF);
    b(3) = int(d & 0xFF);
    word(4, 500);  // 0.05 s
    for (int i = 1; i <= channels; ++i) word(2 * i + 4, 100 + 37 * i);
    const int n = scanLengthOf(channels);
    word(n - 5, 0);
    word(n - 3, 500);
    word(n - 1, 80);
    b(n - 6) = 0x91;
    return b;
}

inline void setUpTool(const char* method) {
    useOwnDataRoot();
    settings().WarningDistance = 3.0;
    linkState().VekModel = VekBoxModel::Vek4;
    linkState().DepthCountScale = 0.25;
    linkState().VekExpectedStatus = 0x91;
    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec.ToolID = "K999";
    eq.CurrentWinchRec.DepthFactor = 1.0;
    eq.ToolModeIndex = 1;
    for (int i = 1; i <= Channels; ++i) {
        eq.SensorFormatType(i) = 1;
        eq.SensorFormatFactor(i) = 1.0f;
        eq.CurrentCalibration.FitOrder(1, i) = 3;
        const double c[] = {0.5, 1.25, -0.001, 0.000002};
        for (int k = 1; k <= 4; ++k) eq.CurrentCalibration.Coefficients(1, i, k) = c[k - 1];
    }
    displayState().TopDepthLimit = -1;
    displayState().DrillerDepthValue = 900;
    settings().LoggingMethod = samplingMethodOfField(method).value();
    decodedScan().ScansReceived = 3;
    decodedScan().LastRecordedDepth = -9999;
    // A run starts at time 0: left to add up over millions of decodes, the run's time reaches the
    // longest a run file can record, and every later decode would time the event log instead.
    decodedScan().RunTime = 0;
}

// The length byte of such a scan.
constexpr int ScanLength = scanLengthOf(Channels);

// Seconds one decode of a time-sampled run takes, timed over `count` decodes (the best of three
// rounds, so that a busy moment of the machine does not inflate it). The caller's main screen
// decides whether the data lamp blinks.
inline double secondsPerDecode(int count) {
    setUpTool("TIME");
    std::vector<OneBasedBuffer<qint32>> frames;
    for (int k = 0; k < 1024; ++k) frames.push_back(vek4Scan(4000 + 4 * k));
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            Vek_GetValues(ScanLength, frames[size_t(i) % frames.size()]);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / count);
    }
    return best;
}

}  // namespace vek4bench
