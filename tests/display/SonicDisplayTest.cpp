#include "display/SonicDisplay.h"

#include "core/AppState.h"
#include "platform/GdiObjects.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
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

// ---- the live record on the log picture

namespace {

constexpr int PictureWidth = 500;
constexpr int PictureHeight = 600;
constexpr int Samples = 10;

class SonicRecordTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        picture.SetPixel(0, 0, platform::RGB(255, 255, 255));
        runState().SonicSampleCount = Samples;
        displayState().SonicNearGain = 500;
        displayState().SonicFarGain = 500;
        displayState().SonicMaxRowsTraces = 20;
        displayState().SonicMaxRowsColour = 100;
        setupsoniccolours();
        flat(0);
    }
    static void flat(qint32 value) {
        for (int w = 1; w <= 2; ++w)
            for (int i = 1; i <= Samples; ++i) sonicDisplayState().SonicFiltered(w, i) = value;
    }
    SonicPicture view(int frameHeight = 100, bool autoscale = false) {
        return SonicPicture{picture, PictureWidth, PictureHeight, frameHeight, autoscale};
    }
    platform::COLORREF at(int x, int y) const { return picture.GetPixel(x, y); }
    // Something other than white in the left margin around line y: a depth label.
    bool labelAt(int y) const {
        for (int x = 0; x < 37; ++x)
            for (int dy = -6; dy <= 6; ++dy)
                if (at(x, y + dy) != white) return true;
        return false;
    }

    platform::Canvas picture{PictureWidth, PictureHeight};
    const platform::COLORREF white = platform::RGB(255, 255, 255);
    const platform::COLORREF black = platform::RGB(0, 0, 0);
};

}  // namespace

TEST_F(SonicRecordTest, TraceRowsStartAt40AndCarryTheDepthEverySecondRowOfTheRunningTotal) {
    displayState().SonicRowTotal = 6;  // rows of earlier runs count for the labels
    flat(1000);                        // twice the gain: 60 pixels below the baseline
    drawsonicwavelogs(view());
    EXPECT_EQ(displayState().SonicRowCount, 1);
    EXPECT_EQ(displayState().SonicRowTotal, 7);
    // Baseline in light red from 0.08 w to 0.48 w; the trace steps from it to 60 below.
    EXPECT_EQ(at(150, 40), platform::QBColor(12));
    EXPECT_EQ(at(238, 40), platform::QBColor(12));
    EXPECT_EQ(at(40, 70), black);  // the stroke from the baseline's end to sample 1
    EXPECT_EQ(at(150, 100), black);
    EXPECT_EQ(at(150, 101), white);
    EXPECT_EQ(at(330, 40), platform::QBColor(12));  // the far panel from 0.58 w
    EXPECT_EQ(at(330, 100), black);
    EXPECT_FALSE(labelAt(40));  // total 7

    flat(0);
    drawsonicwavelogs(view());
    EXPECT_EQ(at(150, 55), black);   // flat: the trace lies on its baseline
    EXPECT_TRUE(labelAt(55));        // total 8
    EXPECT_EQ(at(150, 100), black);  // the first row stays
}

TEST_F(SonicRecordTest, OnceTheTraceRowsAreFullTheRecordMovesUpARow) {
    for (int k = 1; k <= 20; ++k) drawsonicwavelogs(view());
    EXPECT_EQ(at(150, 325), black);
    picture.SetPixel(5, 300, platform::RGB(0, 0, 255));  // anything else on the picture
    picture.SetPixel(150, 325, white);
    drawsonicwavelogs(view());
    EXPECT_EQ(displayState().SonicRowCount, 20);
    EXPECT_EQ(displayState().SonicRowTotal, 21);
    EXPECT_EQ(at(5, 285), platform::RGB(0, 0, 255));
    EXPECT_EQ(at(5, 300), white);
    EXPECT_EQ(at(150, 310), white);  // the cleared pixel moved up too
    EXPECT_EQ(at(150, 325), black);  // the new row in the last place
    EXPECT_EQ(at(150, 40), black);
}

TEST_F(SonicRecordTest, ColourRowsMoveUpThreePixelsAndClearTheFoot) {
    displayState().SonicMaxRowsColour = 2;
    drawsonicdensitylogs(view(0));
    drawsonicdensitylogs(view(0));
    picture.SetPixel(5, 300, platform::RGB(0, 0, 255));
    picture.SetPixel(5, PictureHeight - 10, platform::RGB(0, 0, 255));
    drawsonicdensitylogs(view(0));
    EXPECT_EQ(displayState().SonicRowCount, 2);
    EXPECT_EQ(at(5, 297), platform::RGB(0, 0, 255));
    EXPECT_EQ(at(5, PictureHeight - 13), white);      // moved up, then the foot's 15 cleared
    EXPECT_EQ(at(40, 43), platform::RGB(0, 250, 0));  // the new row at 40 + 3
}

TEST_F(SonicRecordTest, ColoursFollowTheGainAndAFlatWaveformIsGreenWithAutoscale) {
    struct Case {
        qint32 value;
        bool autoscale;
        platform::COLORREF colour;
    };
    const Case cases[] = {
        {0, true, platform::RGB(0, 250, 0)},       // peak 0: gain 1, index 20
        {1000, false, platform::RGB(250, 0, 0)},   // twice the gain: index 60, held at 40
        {-500, false, platform::RGB(0, 25, 250)},  // minus the gain: index 0, held at 1
        {250, false, platform::RGB(250, 250, 0)},  // half the gain: index 30
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        displayState().SonicRowCount = 0;
        flat(c.value);
        sonicDisplayState().SonicPeakNear = sonicDisplayState().SonicPeakFar = 0;
        drawsonicdensitylogs(view(100, c.autoscale));
        for (int x : {40, 120, 220, 290, 390})
            for (int y : {40, 41, 42}) EXPECT_EQ(at(x, y), c.colour) << x << "," << y;
        // The first colour row is the three lines from 40.
        EXPECT_EQ(at(120, 39), white);
        EXPECT_EQ(at(120, 43), white);
    }
}

TEST_F(SonicRecordTest, WithAutoscaleAFlatTraceLiesOnItsBaseline) {
    flat(0);
    sonicDisplayState().SonicPeakNear = sonicDisplayState().SonicPeakFar = 0;
    drawsonicwavelogs(view(100, true));
    for (int x : {60, 150, 200, 330, 430}) {  // within the samples of each panel
        SCOPED_TRACE(x);
        EXPECT_EQ(at(x, 40), black);
        EXPECT_EQ(at(x, 39), white);
        EXPECT_EQ(at(x, 41), white);
    }
}

TEST_F(SonicRecordTest, DepthLabelsFollowTheRunningTotalOfEachVariant) {
    struct Case {
        bool traces;
        qint32 total;  // `SonicRowTotal` after the call
        bool label;
    };
    const Case cases[] = {
        {true, 1, false}, {true, 2, true},    {true, 9, false},
        {true, 16, true}, {false, 2, false},  {false, 4, false},
        {false, 8, true}, {false, 12, false}, {false, 16, true},
    };
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    picture.setRecorder(recorder, "pictlog");
    size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QString("%1 %2").arg(c.traces ? "traces" : "colour").arg(c.total).toStdString());
        displayState().SonicRowCount = 0;
        displayState().SonicRowTotal = c.total - 1;
        if (c.traces)
            drawsonicwavelogs(view());
        else
            drawsonicdensitylogs(view());
        const size_t texts = recorder->calls("TextOut").size();
        EXPECT_EQ(texts - before, c.label ? 1u : 0u);
        before = texts;
    }
}

TEST_F(SonicRecordTest, TheDepthLabelIsInTheDisplayUnitRightOfTheMargin) {
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    picture.setRecorder(recorder, "pictlog");
    linkState().CurrentDepth = 100.0f;
    settings().DepthUnitFactor = 3.2808;
    displayState().SonicRowTotal = 7;  // the next is a colour label row
    drawsonicdensitylogs(view());
    const std::vector<platform::DrawCall> texts = recorder->calls("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "328.08");
    EXPECT_LT(texts[0].args[0], 37);
    // One copy in, one copy back: the record lives in the picture.
    EXPECT_EQ(recorder->calls("BitBlt").size(), 2u);
}
