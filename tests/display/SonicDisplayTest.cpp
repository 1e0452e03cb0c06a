#include "display/SonicDisplay.h"

#include "link/DecodedScan.h"
#include "platform/GdiObjects.h"
#include "runs/RunState.h"
#include "support/TarvikTest.h"

namespace {

void waveform(int w, const std::vector<qint32>& samples) {
    SonicWaveformPair& in = decodedScan().SonicWaveforms;
    for (size_t j = 0; j < samples.size(); ++j) in(w, int(j + 1)) = samples[j];
}

std::vector<qint32> filtered(int w, int from, int to) {
    std::vector<qint32> out;
    for (int j = from; j <= to; ++j) out.push_back(sonicDisplayState().SonicFiltered(w, j));
    return out;
}

}  // namespace

class SonicDisplayTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // Output an earlier scan left behind.
        for (int w = 1; w <= 2; ++w)
            for (int j = 1; j <= SonicWaveformPair::MaxSamples; ++j)
                sonicDisplayState().SonicFiltered(w, j) = -77;
    }
};

TEST_F(SonicDisplayTest, AStepSpreadsBothWaysAndTheWaveformsNeverMix) {
    runState().SonicSampleCount = 3;
    waveform(1, {0, 100, 100});
    waveform(2, {50, 50, 50});
    FilterSonicWaveforms();
    const SonicDisplayState& d = sonicDisplayState();
    EXPECT_EQ(filtered(1, 1, 3), (std::vector<qint32>{17, 19, 20}));
    EXPECT_NEAR(d.SonicPeakNear, 19.72, 0.01);
    EXPECT_EQ(filtered(2, 1, 3), (std::vector<qint32>{0, 0, 0}));
    EXPECT_EQ(d.SonicPeakFar, 0.0f);
    EXPECT_EQ(filtered(1, 4, 5), (std::vector<qint32>{-77, -77}));  // beyond the samples

    // No samples: the output stays, the peaks are 0.
    runState().SonicSampleCount = 0;
    FilterSonicWaveforms();
    EXPECT_EQ(filtered(1, 1, 3), (std::vector<qint32>{17, 19, 20}));
    EXPECT_EQ(d.SonicPeakNear, 0.0f);
}

TEST_F(SonicDisplayTest, ConstantWaveformsGiveZeros) {
    runState().SonicSampleCount = 1500;
    waveform(1, std::vector<qint32>(1500, -2048));
    waveform(2, std::vector<qint32>(1500, 2047));
    FilterSonicWaveforms();
    EXPECT_EQ(filtered(1, 1, 1500), std::vector<qint32>(1500, 0));
    EXPECT_EQ(filtered(2, 1, 1500), std::vector<qint32>(1500, 0));
    EXPECT_EQ(sonicDisplayState().SonicPeakNear, 0.0f);
    EXPECT_EQ(sonicDisplayState().SonicPeakFar, 0.0f);
    EXPECT_EQ(filtered(1, 1501, 1501), std::vector<qint32>{-77});
}

TEST_F(SonicDisplayTest, ANegativeExtremeCountsByItsSizeAndNoSampleLiesPastTheArrays) {
    // Far is near turned over: the same shape below zero.
    std::vector<qint32> near;
    for (int j = 0; j < 2000; ++j) near.push_back(j % 400 < 40 ? 1500 : -300 + j % 7);
    std::vector<qint32> far;
    for (qint32 v : near) far.push_back(-v);
    waveform(1, near);
    waveform(2, far);
    runState().SonicSampleCount = 2500;  // more than a waveform holds
    FilterSonicWaveforms();
    const SonicDisplayState& d = sonicDisplayState();
    int largest = 0;
    for (int j = 1; j <= 2000; ++j) {
        ASSERT_EQ(d.SonicFiltered(2, j), -d.SonicFiltered(1, j)) << j;
        largest = std::max(largest, std::abs(d.SonicFiltered(2, j)));
    }
    EXPECT_GT(largest, 100);
    EXPECT_EQ(d.SonicPeakFar, d.SonicPeakNear);
    EXPECT_NEAR(d.SonicPeakFar, largest, 0.5);
}

TEST_F(SonicDisplayTest, ThePaletteRampsFromBlueToRed) {
    for (int call = 1; call <= 2; ++call) {
        setupsoniccolours();
        const auto& p = sonicDisplayState().SonicPalette;
        EXPECT_EQ(p(1), 16390400);
        EXPECT_EQ(p(10), 16448000);
        EXPECT_EQ(p(20), 64000);
        EXPECT_EQ(p(30), 64250);
        EXPECT_EQ(p(40), 250);
        EXPECT_EQ(p(11), qint32(platform::RGB(0, 250, 225)));
    }
}
