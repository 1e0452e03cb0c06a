// The live display against time and the gauges view, as a run draws them once per scan, measured
// against the fastest line's scan interval: a 16-channel Vek4 box at 115200 baud delivers a scan
// every 4 ms.
//
// The time scene: a 1024 x 768 picture at 1:1000, 15 live logs, all 2000 ring scans in the window
// (0.5 s apart), curves drawn with pens of 1 and 2 pixels. The gauges scene: the same picture, the
// four instruments of a fluid tool. Every call draws and copies a whole frame (the time display
// from its kept grid layer, as the window stands still).
//
// `of_scan` is the share of the 4 ms interval one call takes: the aim is 0.25 (1 ms) or less, as
// for the depth display.

#include <benchmark/benchmark.h>

#include "LiveBenchScreen.h"
#include "Vek4DecodeBench.h"
#include "core/AppState.h"
#include "display/GaugesView.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/EquipmentState.h"
#include "equipment/MonitorTrace.h"
#include "platform/PictureBox.h"
#include "runs/LiveRingUpdates.h"
#include "state/DecodedScan.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Sensors = 15;
constexpr double ScanInterval = 4e-3;

struct Scene {
    Scene() {
        vek4bench::useOwnDataRoot();
        screen = std::make_unique<BenchScreen>("1:1000");
        screen->picture.resize(Width, Height);
        settings().LoggingMethod = SamplingMethod::Time;
        ToolRecord& t = equipmentState().CurrentToolRec;
        t = ToolRecord{};
        t.ToolID = "K286";
        t.ModeName(1) = "PULSE";
        t.SensorCount(1) = Sensors;
        for (int s = 1; s <= Sensors; ++s) {
            t.SensorName(1, s) = "Sensor " + QString::number(s);
            t.SensorUnits(1, s) = "cps";
            t.CpsMax(1, s) = 1000;
        }
        equipmentState().ToolModeIndex = 1;
        monitorTraceState().MonitorTrackWidth = 0;
        setupacquirelogparameters(screen->picture, LiveDisplayChoices{});
        LiveDisplayTable& table = liveDisplayTable();
        table.AcqBackColour = 1;
        for (int k = 1; k <= Sensors; ++k) table.AcqLogFilter(k) = qint16(k % 4 == 0 ? 15 : 7);
        ringReset();
        DecodedScan& d = decodedScan();
        for (int i = 0; i < 2000; ++i) {
            d.RunTime = 5000 * i;
            d.ScanChannels = Sensors;
            for (int c = 1; c <= Sensors; ++c) {
                d.ScanRaw(c) = float((i * c * 13) % 1000);
                d.ScanCalibrated(c) = d.ScanRaw(c);
            }
            ringAddScan();
        }
    }
    std::unique_ptr<BenchScreen> screen;
};

Scene& scene() {
    static Scene s;
    return s;
}

void report(benchmark::State& state) {
    state.counters["of_scan"] =
        benchmark::Counter(double(state.iterations()) * ScanInterval,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LiveTimeRedraw(benchmark::State& state) {
    Scene& s = scene();
    liveDisplayTable().AcqLineThickness = qint16(state.range(0));
    for (auto _ : state) drawacquiretimelogs(*s.screen);
    report(state);
}
BENCHMARK(BM_LiveTimeRedraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_GaugesRedraw(benchmark::State& state) {
    Scene& s = scene();
    for (auto _ : state) drawgaugeslogs(*s.screen);
    report(state);
}
BENCHMARK(BM_GaugesRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace
