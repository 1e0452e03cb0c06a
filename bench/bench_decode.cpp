// Data-scan decoding throughput: frames decoded per second for a 16-channel tool on a Vek4, every
// channel counted per second and calibrated with a cubic. The serial line brings a few hundred
// scans a second, so a decode must cost far less than a millisecond: the aim is a million a second.
//
// Each decode also blinks the main screen's data lamp. The decode figures are taken with a main
// screen that has no lamp; the last benchmark shows the same decode with the lamp of the link's
// stand-in main screen, whose every change of colour is a change of a widget's palette.
#include <benchmark/benchmark.h>

#include <QLabel>

#include "Vek4DecodeBench.h"
#include "link/LinkLamps.h"

namespace {

using namespace vek4bench;

void decodeRun(benchmark::State& state, const char* method, bool lamp = false) {
    setUpTool(method);
    // With the lamp, a label is asked to repaint at each change of the data lamp, as the main
    // screen does.
    static QLabel* dataLamp = new QLabel;
    if (lamp) {
        mainScreenLamps().onChanged = [](Lamp) { dataLamp->update(); };
    } else {
        mainScreenLamps().onChanged = nullptr;
    }
    // A tool moving down a centimetre a scan (count 4 = 1 cm on a Vek4), so that depth sampling
    // records a scan and tests the warning distance on every pass.
    std::vector<OneBasedBuffer<qint32>> frames;
    for (int k = 0; k < 1024; ++k) frames.push_back(vek4Scan(4000 + 4 * k));
    size_t next = 0;
    for (auto _ : state) {
        Vek_GetValues(ScanLength, frames[next]);
        benchmark::DoNotOptimize(decodedScan().ScanCalibrated(Channels));
        if (++next == frames.size()) {
            next = 0;
            decodedScan().LastRecordedDepth = -9999;
            decodedScan().RunTime = 0;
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
