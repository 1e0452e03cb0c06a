// The live maths of one scan of a run, as the run does it before each redraw: the scan added to
// the rings with 15 channels, each smoothed over 15 scans; the depth window searched over a full
// ring whose 2000 scans all lie in view (the end walk passes every slot); and the monitor trace of
// 20,000 points searched for a window near its deep end. The figure that counts is `decodes`: the
// time of one scan's maths as a multiple of one 16-channel Vek4 decode measured in the same run.
// The aim is at most 30.
//
// The last benchmark walks the trace from point 1 twice, as a search that does not use the
// trace's increasing depth must, for comparison.

#include <benchmark/benchmark.h>

#include <chrono>

#include "Vek4DecodeBench.h"
#include "display/LiveWindowIndexes.h"
#include "equipment/MonitorTrace.h"
#include "runs/LiveRingUpdates.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

namespace {

constexpr int LiveChannels = 15;
constexpr int TracePoints = 20000;

double decodeSeconds() {
    static const double seconds = [] {
        vek4bench::useOwnDataRoot();
        return vek4bench::secondsPerDecode(200000);
    }();
    return seconds;
}

// Fifteen logs, each on its own channel, smoothed over 15 scans; a trace 0.1 m a point.
void setUpRun() {
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogCount = LiveChannels;
    for (int k = 1; k <= LiveChannels; ++k) {
        t.AcqLogChannel(k) = qint16(k);
        t.AcqLogFilter(k) = 15;
    }
    settings().DepthUnitFactor = 1.0;
    equipmentState().LogDirection = LogDirection::Down;
    MonitorTraceState& m = monitorTraceState();
    m.MonitorCount = TracePoints;
    for (int j = 1; j <= TracePoints; ++j) {
        m.MonitorTrace(1, j) = 0.1f * float(j);
        m.MonitorTrace(2, j) = float(j % 97);
    }
    ringReset();
}

// Scan i at i centimetres, its channels varying from scan to scan.
void addScan(qint64 i) {
    DecodedScan& s = decodedScan();
    linkState().CurrentDepth = 0.01f * float(i);
    s.RunTime = qint32(i * 500);
    s.ScanChannels = LiveChannels;
    for (int c = 1; c <= LiveChannels; ++c) {
        s.ScanRaw(c) = float((i * c) % 1000);
        s.ScanCalibrated(c) = 0.5f * s.ScanRaw(c);
    }
    s.ScanAux = qint32(i % 11);
    ringAddScan();
}

template <class MonitorSearch>
void liveScan(benchmark::State& state, const MonitorSearch& monitorSearch) {
    const double decode = decodeSeconds();
    setUpRun();
    qint64 i = 0;
    for (; i < 2000; ++i) addScan(i);
    // The trace's window: 1990 to 1999 metres.
    const qint32 traceTop = 1990000;
    const qint32 traceBottom = 1999000;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Depths stay where a float keeps whole centimetres: start again now and then.
        if (i >= 1000000) {
            state.PauseTiming();
            ringReset();
            for (i = 0; i < 2000; ++i) addScan(i);
            state.ResumeTiming();
        }
        addScan(i);
        // Every held scan in view: the window from the oldest to just below the newest.
        const qint32 top = qint32(10 * (i - 1999));
        const qint32 bottom = qint32(10 * i + 1);
        qint16 start = 0, end = 0, count = 0;
        GetLogStartEndIndex(top, bottom, start, end, count);
        qint16 first = 0, last = 0;
        monitorSearch(traceTop, traceBottom, first, last);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(last);
        ++i;
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    state.counters["decodes"] = took.count() / double(state.iterations()) / decode;
    state.counters["decode_ns"] = decode * 1e9;
}

void BM_LiveScanMaths(benchmark::State& state) {
    liveScan(state, GetMonitorStartEndIndex);
}

// The trace walked from point 1 for each end of the window.
void walkTrace(qint32 top, qint32 bottom, qint16& first, qint16& last) {
    const MonitorTraceState& m = monitorTraceState();
    auto key = [&m](int j) { return depthKey(m.MonitorTrace(1, j)); };
    int j = 1;
    while (key(j) < top && j < m.MonitorCount) ++j;
    first = qint16(std::max(j - 1, 1));
    j = 1;
    while (key(j) < bottom && j < m.MonitorCount) ++j;
    last = qint16(j);
}

void BM_LiveScanMathsWalkingTheTrace(benchmark::State& state) {
    liveScan(state, walkTrace);
}

void BM_DecodeVek4Scan16Channels(benchmark::State& state) {
    decodeSeconds();
    std::vector<OneBasedBuffer<qint32>> frames;
    for (int k = 0; k < 1024; ++k) frames.push_back(vek4bench::vek4Scan(4000 + 4 * k));
    size_t next = 0;
    for (auto _ : state) {
        Vek_GetValues(vek4bench::ScanLength, frames[next]);
        next = (next + 1) % frames.size();
    }
}

}  // namespace

BENCHMARK(BM_DecodeVek4Scan16Channels);
BENCHMARK(BM_LiveScanMaths);
BENCHMARK(BM_LiveScanMathsWalkingTheTrace);
