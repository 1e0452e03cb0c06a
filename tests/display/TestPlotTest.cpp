// The sensor test plot on a recording surface: its two tracks' grids and curves, the header and
// its labels, a sensor without calibration, and values past the scale.

#include "display/TestPlot.h"
#include "equipment/EquipmentState.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "state/LiveDisplayTable.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// Draws three readings of one sensor into a recorder and checks the calls: raw counts in the left
// 300 pixels, calibrated values in the right 300, rows running down from the header. SetUp()
// prepares a calibrated sensor, each test changes the inputs or equipment state it is about, and
// draw() then records a fresh plot. The expected positions follow from the scale texts in the
// inputs and the row spacing.
class TestPlotTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        picture.setRecorder(recorder, "pictlog");
        EquipmentState& eq = equipmentState();
        eq.ToolModeIndex = 1;
        eq.CurrentToolRec.SensorUnits(1, 2) = "g/cc";
        eq.CurrentCalibration.FitOrder(1, 2) = 2;
        in.sensor = 2;
        in.sensorName = "DENSITY";
        in.logscale = "4000";
        in.lhs = "1.5";
        in.rhs = "3";
        // The inputs hold plain pointers into the fixture's vectors, so those must not be resized
        // while a plot may still be drawn. Reading 1, the first, is element 0.
        in.uncalibrated = raw.data();
        in.calibrated = calibrated.data();
        in.first = 1;
        in.last = 3;
    }
    void draw() {
        // Without this, calls from an earlier draw in the same test would satisfy or spoil the
        // checks on the next one.
        recorder->clear();
        drawtestlogs(picture, 600, 229, in);
    }
    // Gives the first text drawn that matches exactly, or null if there is none, so it serves for
    // presence checks as well. Do not keep the result across draw(), which clears the recorder.
    const DrawCall* text(const QString& t) const {
        for (const auto& c : recorder->calls())
            if (c.op == "TextOut" && c.text == t) return &c;
        return nullptr;
    }

    Canvas picture{600, 229};
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
    std::vector<float> raw{0, 2000, 9000};
    std::vector<float> calibrated{1.5f, 2.25f, 3.0f};
    TestPlotInputs in;
};

TEST_F(TestPlotTest, GridStepsFollowTheCountsScale) {
    // On a 300-pixel track the full scale lies at 297. The step here is 2000 counts, and half of
    // 297, 148.5, comes out as 148.
    EXPECT_EQ(testGridLines(4000, 300), (std::vector<int>{0, 148, 297}));
    EXPECT_EQ(testGridStep(2000), 400);
    EXPECT_EQ(testGridLines(2000, 300).size(), 6u);  // five divisions
    EXPECT_EQ(testGridStep(24000), 4000);
    EXPECT_EQ(testGridLines(24000, 300).size(), 7u);  // six divisions
    // A scale of 0 gives the same lines as a scale of 1.
    EXPECT_EQ(testGridLines(0, 300), testGridLines(1, 300));
    // Reading 11 is one past the first, 10: rows start at 29 and go down 2 pixels a reading, or 4
    // when zoomed.
    EXPECT_EQ(testRowY(11, 10, false), 31);
    EXPECT_EQ(testRowY(11, 10, true), 33);
    EXPECT_EQ(testScaleLabel(0.5), ".5");
    EXPECT_EQ(testScaleLabel(-0.25), "-.25");
    EXPECT_EQ(testScaleLabel(2.65), "2.65");
    EXPECT_EQ(testScaleLabel(1234567.0), "1234567");
}

TEST_F(TestPlotTest, BothTracksShowTheReadingsDownFromTheHeader) {
    draw();
    EXPECT_EQ(liveDisplayTable().AcqTrackLeft(2), 300);
    EXPECT_EQ(liveDisplayTable().AcqTrackWidth(1), 300);
    // Counts 0, 2000 and 9000 of 4000 (the last on the track's edge), then 1.5, 2.25, 3 of 1.5 to
    // 3, rows 2 pixels apart.
    const std::vector<std::pair<int, int>> expected{{0, 29},   {150, 31}, {299, 33},
                                                    {300, 29}, {450, 31}, {599, 33}};
    // Other black lines may end in these rows, so the expected points are looked for among the
    // calls rather than compared with the whole list.
    std::vector<std::pair<int, int>> seen;
    for (const auto& c : recorder->calls("LineTo"))
        if (c.pen.colour == RGB(0, 0, 0) && c.args[1] >= 29 && c.args[1] <= 33)
            seen.emplace_back(c.args[0], c.args[1]);
    for (const auto& p : expected)
        EXPECT_NE(std::find(seen.begin(), seen.end(), p), seen.end()) << p.first << "," << p.second;
    ASSERT_TRUE(text("Calibrated - g/cc"));
    ASSERT_TRUE(text("1.5"));
    EXPECT_EQ(text("1.5")->textColour, RGB(255, 0, 0));
    // The left scale value stands 3 pixels inside the right track, which starts at 300.
    EXPECT_EQ(text("1.5")->args[0], 303);
    EXPECT_TRUE(text("4000"));
    EXPECT_TRUE(text("Uncalibrated - CPS"));
    EXPECT_FALSE(text("NO CALIBRATION AVAILABLE"));
    // Zoomed, the same readings reach twice as far down.
    in.zoomed = true;
    draw();
    bool reached = false;
    // The second reading, 2000 of 4000 counts, keeps its column at 150 but moves from row 31 to 29
    // + 4 = 33.
    for (const auto& c : recorder->calls("LineTo"))
        reached = reached || (c.args == std::vector<int>{150, 33});
    EXPECT_TRUE(reached);
    picture.saveAsPng(artefactFolder() + "/test-plot-DENSITY.png");
}

TEST_F(TestPlotTest, ASensorWithoutCalibrationShowsOnlyItsCounts) {
    equipmentState().CurrentCalibration.FitOrder(1, 2) = 0;
    draw();
    const DrawCall* none = text("NO CALIBRATION AVAILABLE");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->args[1], 49);
    EXPECT_EQ(none->textColour, RGB(255, 0, 0));
    EXPECT_GT(none->args[0], 300);
    EXPECT_TRUE(text("Calibrated - ???"));
    EXPECT_FALSE(text("1.5"));
    EXPECT_FALSE(text("3"));
    // No grid in the right track: every grid line is in the left one (the black separators
    // aside).
    for (const auto& c : recorder->calls("LineTo")) {
        // Lines ending at 229, the picture's height, are the vertical ones that run to its foot.
        if (c.args[1] == 229 && c.pen.colour != RGB(0, 0, 0)) {
            EXPECT_LT(c.args[0], 300) << c.toString().toStdString();
        }
    }
}

TEST_F(TestPlotTest, ANegativeSpanMirrorsTheCalibratedCurve) {
    // The span is now 1.5 - 3 = -1.5. The first reading, 1.5, falls at (1.5 - 3) / -1.5 = 1, the
    // right edge, held at 599; the last, 3, falls at 0, which is pixel 300.
    in.lhs = "3";
    in.rhs = "1.5";
    draw();
    std::vector<std::pair<int, int>> seen;
    for (const auto& c : recorder->calls("LineTo"))
        if (c.pen.colour == RGB(0, 0, 0) && c.args[0] >= 300 && c.args[1] >= 29 && c.args[1] <= 33)
            seen.emplace_back(c.args[0], c.args[1]);
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{599, 29}), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), std::pair{300, 33}), seen.end());
}

TEST_F(TestPlotTest, NoSensorChosenDrawsTheGridAndHeadersAlone) {
    in.sensor = 0;
    in.sensorName = "";
    draw();
    EXPECT_TRUE(text("Uncalibrated - CPS"));
    EXPECT_FALSE(text("NO CALIBRATION AVAILABLE"));
    // A curve would show as black line ends below row 29. Columns 299 and 599, the last of each
    // track, are let through because the separators are black too.
    for (const auto& c : recorder->calls("LineTo"))
        EXPECT_FALSE(c.pen.colour == RGB(0, 0, 0) && c.args[1] > 29 && c.args[1] < 229 &&
                     c.args[0] % 300 != 299)
            << c.toString().toStdString();
}

}  // namespace
