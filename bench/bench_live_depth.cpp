// The live display against depth as a run draws it once per scan, measured against the fastest
// line's scan interval: a 16-channel Vek4 box at 115200 baud delivers a scan every 4 ms.
//
// The scene: a 1024 x 768 picture at 1:200, a 15-sensor tool with the magnetic-marker and
// lithology tracks and a monitor trace of 20,000 points (an earlier run at 1 cm), all 2000 ring
// scans in the window (1 cm apart), curves drawn with pens of 1 and 2 pixels. Every call draws
// a whole frame, as the display does; the window stands still, so each frame starts from the
// kept layer of grid and lithology (a moving run draws that layer again when the grid or a
// formation changes row).
//
// `of_scan` is the share of the 4 ms interval one call takes: the aim is 0.25 (1 ms) for the
// redraw, 0.05 (200 us) at best; the rest of a scan's work (decode, ring add with its filter,
// window searches, file append) should stay within 0.05 on its own.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>

#include "LiveBenchScreen.h"
#include "Vek4DecodeBench.h"
#include "core/AppState.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "display/LiveWindowIndexes.h"
#include "equipment/MonitorTrace.h"
#include "platform/PictureBox.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Sensors = 15;
constexpr int TracePoints = 20000;
constexpr double ScanInterval = 4e-3;

// A tool of 15 calibrated-looking sensors 10 cm apart under a 40 cm bridle.
void giveTool() {
    EquipmentState& eq = equipmentState();
    ToolRecord& t = eq.CurrentToolRec;
    t = ToolRecord{};
    t.ToolID = "K120";
    t.ModeName(1) = "PULSE";
    t.FileIdentifier(1) = "GAMMA";
    t.ToolLength = 250;
    t.BridleLength = 40;
    t.OffsetsCorrected = -1;
    t.SensorCount(1) = Sensors;
    for (int s = 1; s <= Sensors; ++s) {
        t.SensorName(1, s) = "Sensor " + QString::number(s);
        t.SensorUnits(1, s) = "cps";
        t.SensorOffset(1, s) = float(10 * s);
        t.CpsMin(1, s) = 0;
        t.CpsMax(1, s) = 1000;
    }
    eq.ToolModeIndex = 1;
    eq.CurrentCalibration = SensorCalibrationTable{};
    eq.LogDirection = LogDirection::Down;
}

// The data root comes before the picture.
struct DataRoot {
    DataRoot() { vek4bench::useOwnDataRoot(); }
};

struct Scene {
    DataRoot dataRoot;
    QTemporaryDir dir;
    BenchScreen screen{"1:200"};

    Scene() {
        screen.picture.resize(Width, Height);
        AppState& app = appState();
        app.ProjectRoot = dir.path() + "/";
        app.Current_project = "Bench";
        QDir(dir.path()).mkdir("Bench");
        settings().LoggingMethod = SamplingMethod::Depth;
        settings().DepthUnits = DepthUnits::Metres;
        giveTool();
        settings().Hole.HoleID = "BH-7";
        const LiveDisplayChoices choices{"300", "12", false, true};
        MonitorTraceState& m = monitorTraceState();
        m.MonitorTrackWidth = Width / 4;
        m.MonitorLeft = 0;
        m.MonitorRight = 1000;
        m.MonitorFile = "BH-7";
        m.MonitorSensorName = "Sensor 1";
        m.MonitorSensorUnits = "cps";
        m.MonitorCount = TracePoints;
        for (int j = 1; j <= TracePoints; ++j) {
            m.MonitorTrace(1, j) = 0.01f * float(j);
            m.MonitorTrace(2, j) = float((j * 7) % 1000);
        }
        setupacquirelogparameters(screen.picture, choices);
        // The hole's formations, as the set-up loads them from its lithology file.
        LoadedLogStore& st = loadedLogStore();
        st.LithCount = 12;
        for (int i = 1; i <= st.LithCount; ++i) {
            st.LithTop(i) = 12.5f * float(i - 1);
            st.LithBottom(i) = 12.5f * float(i);
            st.LithName(i) = "Formation " + QString::number(i);
        }
        liveDisplayTable().AcqLithWidth = 75;
        changeacquirelogparameters("", screen.picture);  // lays the tracks out again
        LiveDisplayTable& t = liveDisplayTable();
        t.AcqBackColour = 1;
        for (int k = 1; k <= Sensors; ++k) t.AcqLogFilter(k) = qint16(k % 4 == 0 ? 15 : 7);

        ringReset();
        for (int i = 0; i < 2000; ++i) addScan(i);
        linkState().CurrentDepth = 120.0f;
    }

    // Scan i at 100 m + i cm.
    static void addScan(int i) {
        DecodedScan& d = decodedScan();
        linkState().CurrentDepth = 100.0f + 0.01f * float(i);
        d.RunTime = 500 * i;
        d.ScanChannels = Sensors;
        for (int c = 1; c <= Sensors; ++c) {
            d.ScanRaw(c) = float((i * c * 13) % 1000);
            d.ScanCalibrated(c) = d.ScanRaw(c);
        }
        d.ScanAux = i % 2200;
        ringAddScan();
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_LiveDepthRedraw(benchmark::State& state) {
    Scene& s = scene();
    liveDisplayTable().AcqLineThickness = qint16(state.range(0));
    for (auto _ : state) drawacquiredepthlogs(s.screen);
    state.counters["of_scan"] =
        benchmark::Counter(double(state.iterations()) * ScanInterval,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveDepthRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The same scene as a moving run draws it: before each frame the next scan, 1 cm deeper, comes
// into the full ring (the oldest leaves it) and the window follows the tool, so every few frames
// the grid or a formation changes row and the layer is drawn again. A frame cannot be the last
// one scrolled: the window moves by a twentieth of a row, and the curves' points change rows all
// down the window.
void BM_LiveDepthFollowing(benchmark::State& state) {
    Scene& s = scene();
    liveDisplayTable().AcqLineThickness = qint16(state.range(0));
    static int next = 2000;
    for (auto _ : state) {
        state.PauseTiming();
        Scene::addScan(next++);
        state.ResumeTiming();
        drawacquiredepthlogs(s.screen);
    }
    state.counters["of_scan"] =
        benchmark::Counter(double(state.iterations()) * ScanInterval,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_LiveDepthFollowing)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The rest of one scan's work: the box's frame decoded, the scan added to the rings and smoothed,
// the window searched in the rings and the monitor trace, the scan appended to the run file.
void BM_LiveScanWithoutTheRedraw(benchmark::State& state) {
    Scene& s = scene();
    // The decoder set up for the 16-channel box, timed once on its own.
    const double decode = vek4bench::secondsPerDecode(20000);
    runState().RunFileName = s.dir.path() + "/Bench/BH-7_GAMMA_01.trv";
    QFile::remove(runState().RunFileName);
    if (!Vek_SetupFileHeader()) {
        state.SkipWithError("the run file could not be set up");
        return;
    }
    std::vector<OneBasedBuffer<qint32>> frames;
    for (int k = 0; k < 1024; ++k) frames.push_back(vek4bench::vek4Scan(4000 + 4 * k));
    size_t next = 0;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        Vek_GetValues(vek4bench::ScanLength, frames[next]);
        next = (next + 1) % frames.size();
        DecodedScan& d = decodedScan();
        d.ScanChannels = Sensors;  // the live display's tool
        ringAddScan();
        qint16 a = 0, b = 0, n = 0;
        const qint32 top = depthKey(linkState().CurrentDepth) - 120000;
        GetLogStartEndIndex(top, top + 147800, a, b, n);
        GetMonitorStartEndIndex(top, top + 147800, a, b);
        Vek_SaveScan();
        benchmark::DoNotOptimize(n);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    state.counters["of_scan"] = took.count() / double(state.iterations()) / ScanInterval;
    state.counters["decode_us"] = decode * 1e6;
    runState().RunFileName.clear();
}
BENCHMARK(BM_LiveScanWithoutTheRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
