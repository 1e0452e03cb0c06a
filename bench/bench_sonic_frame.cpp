// One frame of the sonic tool as the sonic run handles it, measured against the shortest firing
// interval (a shot every 1.0 s): the frame taken off the port, decoded, its two waveforms
// filtered, its depth and time added to the rings, the scan appended to the run file, and one
// colour row and one trace row drawn on a 1024 x 768 log picture.
//
// The frame is the largest the tool sends (1500 samples a waveform, 4524 bytes) and the record on
// the picture is full, so every row scrolls it. `of_interval` is the share of the second one
// frame's work takes: the aim is 0.05 (1/20) or less for the whole path.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <chrono>
#include <deque>
#include <optional>

#include "Vek4DecodeBench.h"
#include "VekFrames.h"
#include "display/SonicDisplay.h"
#include "link/SonicScan.h"
#include "link/SonicStream.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "runs/SonicRun.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/RunWorld.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;
constexpr int Samples = 1500;
constexpr int PanelHeight = 140;
constexpr double FiringInterval = 1.0;
constexpr int Port = 1;

// The data root comes before the picture.
struct DataRoot {
    DataRoot() { vek4bench::useOwnDataRoot(); }
};

struct Scene {
    DataRoot dataRoot;
    QTemporaryDir dir;
    std::deque<int> line;
    QByteArray frame;
    platform::PictureBox picture;
    OneBasedBuffer<qint32> buffer = OneBasedBuffer<qint32>(SonicFrameBufferBytes);
    // The run's stream, one frame ahead: a frame is taken once the next one's marks show it whole.
    std::optional<SonicStream> stream;

    Scene() {
        vek4bench::setUpTool("DEPTH");
        EquipmentState& eq = equipmentState();
        eq.CurrentToolRec.ToolID = "K318";
        eq.CurrentToolRec.FileIdentifier(1) = "SON";
        RunState& run = runState();
        run.SonicSampleCount = Samples;
        run.SonicGain = 3;
        run.SonicFiringRate = 1.0f;
        run.SonicFrameLength = qint16(sonicFrameLength(Samples));
        AppState& app = appState();
        app.ProjectRoot = dir.path() + "/";
        app.Current_project = "Bench";
        settings().DepthUnits = DepthUnits::Metres;
        QDir(dir.path()).mkdir("Bench");

        // The tool's shot as vek-sim plays it, 100 m down.
        veksim::SonicScan shot;
        veksim::sonicShotWaveforms(Samples, shot.near, shot.far);
        shot.depthCount = 40000;
        shot.current = 200;
        shot.voltage = 1200;
        shot.status = 0x91;
        frame = veksim::sonicFrame(shot);

        platform::setSerialBackendFactory([this](int, const QString&) {
            return std::make_unique<testing_support::HandLine>(line);
        });
        ComOpen("COM", Port, 115200, 8, 1, 1, 8192, 8192);
        linkState().VekPort = Port;
        stream.emplace(Samples, run.SonicFiringRate);
        arrive();
        stream->look();

        // The log picture with the sonic panel at its foot and a full record above it.
        picture.resize(Width, Height);
        setupsoniccolours();
        DisplayState& d = displayState();
        d.SonicNearGain = 500;
        d.SonicFarGain = 500;
        d.SonicMaxRowsTraces = (Height - PanelHeight - 3 - 70) / 15;
        d.SonicMaxRowsColour = 5 * d.SonicMaxRowsTraces;
        decodedScan().ScansReceived = 2;  // the first two frames of the run are behind
        ringReset();
    }

    SonicPicture view() { return SonicPicture{picture.hdc(), Width, Height, PanelHeight, false}; }

    void arrive() {
        for (char c : frame) line.push_back(static_cast<unsigned char>(c));
    }

    // The next frame arrives; the run reads it, takes the frame before it off the stream and
    // decodes and filters it.
    void takeAndDecode() {
        arrive();
        stream->look();
        if (stream->take(buffer).outcome != SonicOutcome::Frame) std::abort();
        ++decodedScan().ScansReceived;
        Vek_GetSonicValues(buffer);
        FilterSonicWaveforms();
    }

    // A fresh run file with its sonic header.
    bool newRunFile() {
        runState().RunFileName = dir.path() + "/Bench/BH-7_SON_01.trv";
        QFile::remove(runState().RunFileName);
        return Vek_SetupFileHeader();
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void setRatio(benchmark::State& state, std::chrono::steady_clock::time_point began) {
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    state.counters["of_interval"] =
        took.count() / double(std::max<benchmark::IterationCount>(state.iterations(), 1)) /
        FiringInterval;
}

// The whole path of one frame, both rows drawn.
void BM_SonicFramePath(benchmark::State& state) {
    Scene& s = scene();
    if (!s.newRunFile()) {
        state.SkipWithError("the run file could not be set up");
        return;
    }
    displayState().SonicRowCount = displayState().SonicMaxRowsColour;
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        s.takeAndDecode();
        ringAddDepthAndTime();
        Vek_SaveSonicScan();
        displayState().SonicRowCount = displayState().SonicMaxRowsColour;
        drawsonicdensitylogs(s.view());
        displayState().SonicRowCount = displayState().SonicMaxRowsTraces;
        drawsonicwavelogs(s.view());
    }
    setRatio(state, began);
    runState().RunFileName.clear();
}
BENCHMARK(BM_SonicFramePath)->Unit(benchmark::kMillisecond);

// Its stages on their own.
void BM_SonicPortDecodeFilter(benchmark::State& state) {
    Scene& s = scene();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) s.takeAndDecode();
    setRatio(state, began);
}
BENCHMARK(BM_SonicPortDecodeFilter)->Unit(benchmark::kMicrosecond);

void BM_SonicRingAndAppend(benchmark::State& state) {
    Scene& s = scene();
    if (!s.newRunFile()) {
        state.SkipWithError("the run file could not be set up");
        return;
    }
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ringAddDepthAndTime();
        Vek_SaveSonicScan();
    }
    setRatio(state, began);
    runState().RunFileName.clear();
}
BENCHMARK(BM_SonicRingAndAppend)->Unit(benchmark::kMicrosecond);

// One row on the full record: 0, a colour row; 1, a trace row.
void BM_SonicRow(benchmark::State& state) {
    Scene& s = scene();
    const bool traces = state.range(0) == 1;
    DisplayState& d = displayState();
    const auto began = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.SonicRowCount = traces ? d.SonicMaxRowsTraces : d.SonicMaxRowsColour;
        if (traces)
            drawsonicwavelogs(s.view());
        else
            drawsonicdensitylogs(s.view());
    }
    setRatio(state, began);
}
BENCHMARK(BM_SonicRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
