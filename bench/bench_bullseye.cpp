// The bullseye on a 1024 x 768 picture. The review: the 80,000-scan run file of the load benchmark
// written as a deviation run ("K305"), its whole path on the plan view and its depth window in the
// cylinder, against one frame of a 60 Hz screen (16.7 ms). The live picture, against the fastest
// line's scan interval (4 ms; the aim is a quarter of it, as for the other live displays), with a
// trace of 5000 points:
// - BM_LiveBullseyeNewPoint: as in a run, one new point per frame (5000 growing to 6000, then
//   5000 again), with every point inside the depth window (argument 3000, metres) and with the
//   run's default 20 m window (argument 20: the new points fall below it);
// - BM_LiveBullseyeAutoDepth: one new point per frame with the 20 m window following it;
// - BM_LiveBullseye: the same 5000 points again (a frame with nothing new);
// - BM_LiveBullseyeRedrawn: the ring size changed before every frame, so everything is drawn
//   again (what a frame cost before the picture was kept between scans).
// A bare frame of the same picture (opened, filled white, copied) is timed beside them.
//
// `of_frame` and `of_scan` are the share of the 16.7 ms frame and of the 4 ms interval one call
// takes.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cmath>

#include <vector>

#include "BenchRunFile.h"
#include "Vek4DecodeBench.h"
#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "display/BullseyeDisplay.h"
#include "display/DisplayFrame.h"
#include "platform/BinaryFile.h"
#include "platform/PictureBox.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr double Frame = 1.0 / 60.0;
constexpr double ScanInterval = 4e-3;

class BenchBullseyeScreen : public BullseyeScreen {
  public:
    platform::PictureBox picture;
    platform::PictureBox& pictlog() override { return picture; }
    QString circleSizeText() override { return "5"; }
    QString startDepthText() override { return "100"; }
    QString endDepthText() override { return "400"; }
    QString directionText() override { return "North"; }
    void hideMoveLog(int) override {}
    void disableScroll() override {}
    void showBullseyeFrame() override {}
    void yield() override {}
};

struct Scene {
    QTemporaryDir dir;
    std::unique_ptr<BenchBullseyeScreen> screen;
    std::vector<float> east, north, depth;
    bool deviation = false;
    Scene() {
        vek4bench::useOwnDataRoot();
        screen = std::make_unique<BenchBullseyeScreen>();
        screen->picture.resize(Width, Height);
        const QString path = bench::makeRunFile(dir.path());
        {
            // The same file as a deviation tool's run.
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            f.write(runfile::ToolRecordOffset, QByteArray("K305    "));
        }
        qint32 a = 0, b = 0;
        Tarvikfileopen(path, 1, a, b);
        loadedLogStore().FileOrigin = LoadedFileOrigin::Tarvik;
        deviation = reviewHoldsDeviationPath() && loadedLogStore().ScanCount == bench::Scans;

        // 6000 points 0.5 m apart, a slow spiral; the first 5000 inside a 0 to 2500 m window.
        for (int k = 0; k < 6000; ++k) {
            depth.push_back(0.5f * float(k));
            east.push_back(0.002f * float(k) * std::cos(0.01f * float(k)));
            north.push_back(0.002f * float(k) * std::sin(0.01f * float(k)));
        }
        LiveDisplayTable& t = liveDisplayTable();
        t.AcqLogCount = 6;
        for (int e = 1; e <= 6; ++e) {
            t.AcqLogName(e) = "Sensor " + QString::number(e);
            t.AcqLogChannel(e) = qint16(6 + e);
        }
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void share(benchmark::State& state, const char* name, double budget) {
    state.counters[name] =
        benchmark::Counter(double(state.iterations()) * budget,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_ReviewBullseye(benchmark::State& state) {
    Scene& s = scene();
    if (!s.deviation) {
        state.SkipWithError("the bench file was not loaded as a deviation run");
        return;
    }
    for (auto _ : state) drawbullseyereviewlogs(*s.screen);
    share(state, "of_frame", Frame);
}
BENCHMARK(BM_ReviewBullseye)->Unit(benchmark::kMillisecond);

void BM_LiveBullseye(benchmark::State& state) {
    Scene& s = scene();
    DisplayState& ds = displayState();
    ds.BullseyeCircleSize = 1.0f;
    ds.BullseyeStartDepth = 0.0f;
    ds.BullseyeEndDepth = float(state.range(0));
    const BullseyeTrace trace{5000, s.east.data(), s.north.data(), s.depth.data()};
    for (auto _ : state) drawbullseyelogs(*s.screen, trace);
    share(state, "of_scan", ScanInterval);
}
BENCHMARK(BM_LiveBullseye)->Arg(2500)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_LiveBullseyeNewPoint(benchmark::State& state) {
    Scene& s = scene();
    DisplayState& ds = displayState();
    ds.BullseyeCircleSize = 1.0f;
    ds.BullseyeStartDepth = 0.0f;
    ds.BullseyeEndDepth = float(state.range(0));
    BullseyeTrace trace{5000, s.east.data(), s.north.data(), s.depth.data()};
    for (auto _ : state) {
        trace.count = trace.count == 6000 ? 5000 : trace.count + 1;
        drawbullseyelogs(*s.screen, trace);
    }
    share(state, "of_scan", ScanInterval);
}
BENCHMARK(BM_LiveBullseyeNewPoint)->Arg(3000)->Arg(20)->Unit(benchmark::kMicrosecond);

void BM_LiveBullseyeAutoDepth(benchmark::State& state) {
    Scene& s = scene();
    DisplayState& ds = displayState();
    ds.BullseyeCircleSize = 1.0f;
    BullseyeTrace trace{5000, s.east.data(), s.north.data(), s.depth.data()};
    for (auto _ : state) {
        trace.count = trace.count == 6000 ? 5000 : trace.count + 1;
        ds.BullseyeEndDepth = s.depth[size_t(trace.count) - 1];
        ds.BullseyeStartDepth = ds.BullseyeEndDepth - 20.0f;
        drawbullseyelogs(*s.screen, trace);
    }
    share(state, "of_scan", ScanInterval);
}
BENCHMARK(BM_LiveBullseyeAutoDepth)->Unit(benchmark::kMicrosecond);

void BM_LiveBullseyeRedrawn(benchmark::State& state) {
    Scene& s = scene();
    DisplayState& ds = displayState();
    ds.BullseyeStartDepth = 0.0f;
    ds.BullseyeEndDepth = float(state.range(0));
    const BullseyeTrace trace{5000, s.east.data(), s.north.data(), s.depth.data()};
    for (auto _ : state) {
        ds.BullseyeCircleSize = ds.BullseyeCircleSize == 1.0f ? 1.01f : 1.0f;
        drawbullseyelogs(*s.screen, trace);
    }
    share(state, "of_scan", ScanInterval);
}
BENCHMARK(BM_LiveBullseyeRedrawn)->Arg(2500)->Arg(20)->Unit(benchmark::kMicrosecond);

// The frame alone: opened over the picture, filled white, copied.
void BM_BareFrame(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) {
        DisplayFrame frame(s.screen->picture, FrameLook{});
        frame.close();
    }
    share(state, "of_scan", ScanInterval);
}
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
