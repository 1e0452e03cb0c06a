// The main logging run's whole work for one scan, against the fastest line's scan interval: a
// 16-channel Vek4 box at 115200 baud sends a 45-byte scan every 4 ms (450 bits).
//
// The run: a depth run of a 15-sensor tool (the most a run file holds; its scans are 43 bytes)
// going down 1 cm a scan, recording every scan, with the
// live depth display at 1024 x 768 (1:200, 2000 ring scans in the window). One pass of the run's
// loop reads the frame off the port, decodes and calibrates it, checks the depth, shows the tool
// current on its gauges and the depth and speed, adds the scan to the rings and smooths it,
// appends it to the run file, redraws the live display, sets the progress bar and yields.
//
// `BM_AcquireScanLoop` runs the run's own loop over a line on which each scan has just arrived
// whole (argument 1: with the live redraw, 0: without). `of_scan` is the share of the 4 ms
// interval one pass takes: the aim is 1/3 (0.33) with the redraw and 1/20 (0.05) without: a pass
// slower than the interval lets scans pile up on the line, and the run ends with a buffer
// overflow. `BM_AcquireScanStages` times each stage of the same pass on its own, each as a share
// of the interval.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <deque>

#include "LiveBenchScreen.h"
#include "Vek4DecodeBench.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "link/LinkScreen.h"
#include "link/ScanStream.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "runs/RunStatusDisplays.h"
#include "state/DisplayState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/RunWorld.h"

namespace {

constexpr double ScanInterval = 4e-3;
constexpr int Channels = 15;
constexpr int ScanLength = vek4bench::scanLengthOf(Channels);
constexpr int Width = 1024;
constexpr int Height = 768;

// The line on which the next scan has always just arrived whole: each time it is read empty, the
// box's next frame is there, 1 cm deeper than the one before.
struct ScanArrivals {
    std::deque<int> bytes;
    int next = 0;
    // In the run's loop the next scan comes once a pass is over: the look at the end of a pass
    // (whether the picture may be drawn) finds the line quiet, the next pass's look finds the
    // scan.
    bool afterEachPass = false;
    bool quiet = true;
    void lookedAtEmptyLine() {
        if (afterEachPass && (quiet = !quiet)) return;
        arrive();
    }
    void arrive() {
        const OneBasedBuffer<qint32> scan = vek4bench::vek4Scan(8000 + 4 * next++, Channels);
        bytes.push_back(ScanLength);
        for (int k = 1; k <= ScanLength; ++k) bytes.push_back(scan(k));
    }
};

// The data root comes before the pictures.
struct DataRoot {
    DataRoot() { vek4bench::useOwnDataRoot(); }
};

struct Run {
    DataRoot dataRoot;
    QTemporaryDir dir;
    BenchScreen screen{"1:200"};
    testing_support::QuietAcquireScreen acquireScreen;
    platform::PictureBox current, voltage;
    ScanArrivals arrivals;
    ScanStream stream;
    bool redraw = true;

    Run() {
        vek4bench::setUpTool("DEPTH");
        screen.picture.resize(Width, Height);
        current.resize(200, 13);
        voltage.resize(200, 13);
        AppState& app = appState();
        app.ProjectRoot = dir.path() + "/";
        app.Current_project = "Bench";
        QDir(dir.path()).mkdir("Bench");
        settings().DepthUnits = DepthUnits::Metres;
        settings().DepthUnitFactor = 1.0;
        settings().SamplingInterval = 1.0f;
        EquipmentState& eq = equipmentState();
        ToolRecord& t = eq.CurrentToolRec;
        t.ModeName(1) = "PULSE";
        t.FileIdentifier(1) = "BENCH";
        t.ToolLength = 250;
        t.MaxCurrent = 250;
        t.SensorCount(1) = Channels;
        for (int s = 1; s <= Channels; ++s) {
            t.SensorName(1, s) = "Channel " + QString::number(s);
            t.SensorUnits(1, s) = "cps";
            t.SensorOffset(1, s) = float(10 * s);
            t.CpsMax(1, s) = 1000;
        }
        eq.LogDirection = LogDirection::Down;
        settings().Hole.HoleID = "BH-9";
        setupacquirelogparameters(screen.picture, {"900", "", true, false});

        setAcquireScreen(&acquireScreen);
        liveLogHooks().drawacquiredepthlogs = [this] {
            if (redraw) drawacquiredepthlogs(screen);
        };
        linkScreenHooks().showVekCurrent = [this] { Vek_ShowVekCurrent({&current, &voltage}); };
        platform::setSerialBackendFactory([this](int, const QString&) {
            return std::make_unique<testing_support::HandLine>(
                arrivals.bytes, [this] { arrivals.lookedAtEmptyLine(); });
        });
        ComOpen("COM", 1, 115200, 8, 1, 1, 8192, 8192);
        LinkState& link = linkState();
        link.VekPort = 1;
        link.VekLastStatus = link.VekExpectedStatus;
        runState().RecordData = true;
        runState().RunFileName = dir.path() + "/Bench/BH-9_BENCH_01.trv";
        Vek_SetupFileHeader();
        ringReset();
        // The display's window full: 2000 scans already on file and in the rings.
        for (int i = 0; i < 2000; ++i) pass(nullptr);
    }

    // One scan's work, each stage timed into `took` (seconds) when given.
    void pass(double* took) {
        using clock = std::chrono::steady_clock;
        auto t = clock::now();
        auto lap = [&](int stage) {
            const auto now = clock::now();
            if (took) took[stage] += std::chrono::duration<double>(now - t).count();
            t = now;
        };
        DecodedScan& d = decodedScan();
        // The stream takes a scan once the next frame's start is behind it: the first look finds
        // the first frame alone.
        stream.look();
        StreamRead r = stream.take(d.ScanBuffer);
        if (r.outcome != StreamOutcome::Scan) {
            stream.look();
            r = stream.take(d.ScanBuffer);
        }
        lap(0);
        Vek_GetValues(r.count, d.ScanBuffer);
        lap(1);
        showVekCurrentOnMainScreen();
        FrameTime frame;
        frame.timeStep = d.ScanTimeStep;
        frame.readAt = r.arrivedAt;
        showFrameDepthSpeed(frame);
        Vek_ShowLoggingProgress();
        lap(2);
        ringAddScan();
        lap(3);
        Vek_SaveScan();
        lap(4);
        if (took) drawacquiredepthlogs(screen);
        lap(5);
    }
};

Run& run() {
    static Run r;
    return r;
}

constexpr int PassesPerLoop = 200;

void BM_AcquireScanLoop(benchmark::State& state) {
    Run& r = run();
    r.redraw = state.range(0) != 0;
    int passes = 0;
    int passesOfLoop = 0;
    bool tookEach = true;
    // The operator's Stop after a number of scans (the display hook runs once a scan). Stop then
    // takes the last scan, which waited for the next frame's start, and draws it.
    liveLogHooks().drawacquiretimelogs = {};
    const auto draw = liveLogHooks().drawacquiredepthlogs;
    liveLogHooks().drawacquiredepthlogs = [&] {
        draw();
        ++passes;
        if (++passesOfLoop == PassesPerLoop) runState().LoggingActive = false;
    };
    r.arrivals.afterEachPass = true;
    for (auto _ : state) {
        runState().LoggingActive = true;
        passesOfLoop = 0;
        acquireScanLoop();
        tookEach = tookEach && passesOfLoop >= PassesPerLoop;
    }
    r.arrivals.afterEachPass = false;
    liveLogHooks().drawacquiredepthlogs = draw;
    if (decodedScan().OverflowType != 0 || !tookEach)
        state.SkipWithError("the loop did not take one whole scan a pass");
    state.counters["of_scan"] = benchmark::Counter(
        double(passes) * ScanInterval, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AcquireScanLoop)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_AcquireScanStages(benchmark::State& state) {
    Run& r = run();
    double took[6] = {};
    for (auto _ : state) r.pass(took);
    const char* names[6] = {"read", "decode", "status", "rings", "file", "redraw"};
    double all = 0;
    for (int i = 0; i < 6; ++i) {
        const double share = took[i] / double(state.iterations()) / ScanInterval;
        state.counters[names[i]] = share;
        all += share;
    }
    state.counters["all_but_redraw"] = all - state.counters["redraw"];
    state.counters["of_scan"] = all;
}
BENCHMARK(BM_AcquireScanStages)->Unit(benchmark::kMicrosecond);

}  // namespace
