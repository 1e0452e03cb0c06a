// The threshold graph on a recording surface: its axes, grid and labels, the measured steps
// joined in order with their markers, and the full scale it is drawn against.

#include "calibration/ThresholdGraph.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "platform/HeldPixel.h"
#include "runs/BenchState.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

class ThresholdGraphTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        picture.setRecorder(recorder, "pictthresh");
    }
    void step(int j, int threshold, float value) {
        benchState().ThresholdSteps(j) = qint16(threshold);
        benchState().ThresholdValues(j) = value;
    }
    void draw(const QString& scale, int steps) {
        recorder->clear();
        drawthreshholdgraph(picture, 500, 300, scale, steps);
    }
    QStringList texts() const {
        QStringList out;
        for (const auto& c : recorder->calls("TextOut")) out << c.text;
        return out;
    }
    std::vector<DrawCall> markers() const {
        std::vector<DrawCall> out;
        for (const auto& c : recorder->calls("Ellipse"))
            if (c.pen.colour == RGB(255, 0, 255)) out.push_back(c);
        return out;
    }
    bool blackLineTo(int x, int y) const {
        for (const auto& c : recorder->calls("LineTo"))
            if (c.pen.colour == RGB(0, 0, 0) && c.args == std::vector<int>{x, y}) return true;
        return false;
    }

    Canvas picture{500, 300};
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
};

TEST_F(ThresholdGraphTest, AxesGridAndLabelsSpanThePlot) {
    step(1, 5, 500);
    draw("1000", 1);
    // The ticks of the threshold axis, then those of the value axis.
    for (int i = 0; i <= 10; ++i) {
        const int x = int(std::lround(34 + 454 * i / 10.0));
        EXPECT_TRUE(blackLineTo(x, 272)) << x;
        EXPECT_TRUE(blackLineTo(32, 270 - 26 * i)) << i;
    }
    EXPECT_TRUE(blackLineTo(79, 272));
    EXPECT_TRUE(blackLineTo(125, 272));
    EXPECT_TRUE(blackLineTo(488, 272));
    const QStringList t = texts();
    for (const char* label : {" 0", " 10", " 50", " 100", " 500", " 1000", "Threshhold value %"})
        EXPECT_TRUE(t.contains(label)) << label;
    // One step: its markers and no line to another point.
    const std::vector<DrawCall> m = markers();
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].args, (std::vector<int>{40, 137, 46, 143}));  // radius 3 about (43, 140)
    EXPECT_EQ(m[2].args, (std::vector<int>{42, 139, 44, 141}));
    EXPECT_EQ(m[0].brush.colour, RGB(255, 255, 255));
}

TEST_F(ThresholdGraphTest, TheStepsAreJoinedInOrderAgainstTheFullScale) {
    step(1, 5, 4000);
    step(2, 127, 1000);
    step(3, 254, 0);
    draw("10000", 3);
    EXPECT_EQ(markers().size(), 9u);
    EXPECT_TRUE(blackLineTo(43, 166));   // 5 of 254, 4000 of 10000
    EXPECT_TRUE(blackLineTo(261, 244));  // 127 of 254, 1000 of 10000
    EXPECT_TRUE(blackLineTo(488, 270));  // 0 lies on the threshold axis
    EXPECT_TRUE(texts().contains(" 10000"));
    EXPECT_TRUE(texts().contains(" 1000"));
    picture.saveAsPng(artefactFolder() + "/threshold-sweep.png");
    // A full scale that is no positive number: the list's first, 100.
    for (const char* bad : {"", "0", "-5", "wide"}) {
        draw(bad, 3);
        EXPECT_TRUE(texts().contains(" 100")) << bad;
        EXPECT_FALSE(texts().contains(" 1000")) << bad;
    }
}

}  // namespace

// A reading far beyond the full scale (the box counts up to 65535 a time step) is drawn far off
// the graph, not turned into a coordinate no Long holds.
TEST_F(ThresholdGraphTest, AReadingFarBeyondTheScaleIsHeldOffTheGraph) {
    step(1, 10, 50);
    step(2, 20, 6.5e8f);
    draw("1", 2);
    EXPECT_TRUE(blackLineTo(int(std::lround(thresholdX(500, 20))), -int(kFarthestPixel)));
}

// A full scale typed so small that it is no Single (1e-50 is read as 0) makes a reading of 0 no
// number: the graph is drawn, that point at pixel 0 and the next one held far above the graph,
// where the program stopped on an overflow.
TEST_F(ThresholdGraphTest, AFullScaleOfNoSingleDrawsTheGraph) {
    step(1, 10, 0);
    step(2, 20, 50);
    EXPECT_NO_THROW(draw("1e-50", 2));
    EXPECT_TRUE(blackLineTo(int(std::lround(thresholdX(500, 10))), 0));
    EXPECT_TRUE(blackLineTo(int(std::lround(thresholdX(500, 20))), -int(kFarthestPixel)));
}
