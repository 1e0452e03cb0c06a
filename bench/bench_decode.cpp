// Data-scan decoding throughput: frames decoded per second for a 16-channel tool on a Vek4, every
// channel counted per second and calibrated with a cubic. The serial line brings a few hundred
// scans a second, so a decode must cost far less than a millisecond: the aim is a million a second.
//
// Each decode also blinks the main screen's data lamp. The decode figures are taken with a main
// screen that has no lamp; the last benchmark shows the same decode with the lamp of the link's
// stand-in main screen, whose every change of colour is a change of a widget's palette.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

#include <vector>

#include "app/AppState.h"
#include "display/DisplayState.h"
#include "equipment/EquipmentState.h"
#include "link/DecodedScan.h"
#include "link/LinkScreen.h"
#include "link/LinkState.h"
#include "link/ScanDecoder.h"
#include "setup/frmSetup.h"

namespace {

constexpr int Channels = 16;

// The setup window holds the warning distance that depth sampling reads: a screenless application
// and a data root of its own let it load.
void startApplication() {
    static QTemporaryDir root;
    static int argc = 1;
    static char name[] = "bench_decode";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("TARVIK_ROOT", root.path().toLocal8Bit());
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A Vek4 data scan of 16 channels: byte k at element k.
std::vector<qint32> vek4Scan(qint32 depthCount) {
    std::vector<qint32> b(1001, 0);
    auto word = [&b](int k, int w) {
        b[size_t(k)] = (w >> 8) & 0xFF;
        b[size_t(k + 1)] = w & 0xFF;
    };
    const quint32 d = quint32(depthCount) & 0xFFFFFF;
    b[1] = int(d >> 16);
    b[2] = int((d >> 8) & 0xFF);
    b[3] = int(d & 0xFF);
    word(4, 500);  // 0.05 s
    for (int i = 1; i <= Channels; ++i) word(2 * i + 4, 100 + 37 * i);
    const int n = 2 * Channels + 12;
    word(n - 5, 0);
    word(n - 3, 500);
    word(n - 1, 80);
    b[size_t(n - 6)] = 0x91;
    return b;
}

void setUpTool(const char* method) {
    startApplication();
    frmSetup::instance().WarningDistance.setText("3.0");
    linkState().VekModel = "Vek4";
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
    appState().LoggingMethod = method;
    decodedScan().ScansReceived = 3;
    decodedScan().LastRecordedDepth = -9999;
}

void decodeRun(benchmark::State& state, const char* method, bool lamp = false) {
    setUpTool(method);
    static QWidget* withoutLamps = new QWidget;
    setMainScreenWindow(lamp ? nullptr : withoutLamps);
    // A tool moving down a centimetre a scan (count 4 = 1 cm on a Vek4), so that depth sampling
    // records a scan and tests the warning distance on every pass.
    std::vector<std::vector<qint32>> frames;
    for (int k = 0; k < 1024; ++k) frames.push_back(vek4Scan(4000 + 4 * k));
    const int n = 2 * Channels + 12;
    size_t next = 0;
    for (auto _ : state) {
        Vek_GetValues(n, frames[next]);
        benchmark::DoNotOptimize(decodedScan().ScanCalibrated[Channels]);
        if (++next == frames.size()) {
            next = 0;
            decodedScan().LastRecordedDepth = -9999;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DecodeVek4Scan16ChannelsTimeSampled(benchmark::State& s) {
    decodeRun(s, "TIME");
}
void BM_DecodeVek4Scan16ChannelsDepthSampled(benchmark::State& s) {
    decodeRun(s, "DEPTH");
}
void BM_DecodeVek4Scan16ChannelsWithDataLamp(benchmark::State& s) {
    decodeRun(s, "TIME", true);
}

}  // namespace

BENCHMARK(BM_DecodeVek4Scan16ChannelsTimeSampled);
BENCHMARK(BM_DecodeVek4Scan16ChannelsDepthSampled);
BENCHMARK(BM_DecodeVek4Scan16ChannelsWithDataLamp);
