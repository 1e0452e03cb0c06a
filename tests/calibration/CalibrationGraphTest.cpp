// The calibration graph on a recording surface: its frame, axes and labels, the valid range and
// the fit, the legend of the overlays, and what it does with points it cannot place.

#include <QDir>

#include "../equipment/EquipmentFixtures.h"
#include "calibration/CalibState.h"
#include "calibration/CalibrationGraph.h"
#include "equipment/EquipmentState.h"
#include "platform/Canvas.h"
#include "platform/DrawingRecorder.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

// Drives drawcalibrationgraph on a 500 by 300 canvas whose calls go to a recorder, so the tests
// check coordinates, texts and pens instead of pixels. The points go into the shared CalibState
// and the remaining settings into `in`. After draw() the results are read from the recorder and
// from the margins and marker positions left in CalibState.
class CalibrationGraphTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // The recorder files calls under this surface name, by which the tests know that the final
        // copy went to the picture itself.
        picture.setRecorder(recorder, "picpoly");
        in.points = 2;
        in.sensorName = "SS DENSITY";
        in.units = "g/cc";
        in.polymaxcount = "500";
        in.realminvalue = "0";
        in.realmaxvalue = "100";
        in.minvalidcounts = "100";
        in.maxvalidcounts = "400";
        // Both points lie on a line of 0.2 per count, so the fitted values at the valid limits of
        // 100 and 400 are 20 and 80. The helper also sets in.points again from the list.
        points({{100, 20}, {400, 80}});
        // The tool and serial number match those of the stored calibrations below; an overlay is
        // looked up for this tool.
        eq.CurrentToolRec.ToolID = "K210";
        eq.CurrentToolRec.SerialNumber = "D-77";
    }
    // CalibState counts points from 1 while the vector counts from 0. The first index, 1, is the
    // sensor that draw() passes as its last argument.
    void points(const std::vector<std::pair<double, double>>& countsAndValues) {
        in.points = int(countsAndValues.size());
        for (int i = 1; i <= in.points; ++i) {
            state.CalibCounts(1, i) = countsAndValues[size_t(i - 1)].first;
            state.CalibValues(1, i) = countsAndValues[size_t(i - 1)].second;
        }
    }
    // Clearing first means that the checks see the latest drawing only. CalibState is not cleared,
    // so its margins and markers stay until a drawing sets them.
    void draw() {
        recorder->clear();
        drawcalibrationgraph(picture, 500, 300, in, 1);
    }
    // The texts written, with where their cells start.
    std::vector<DrawCall> texts() const { return recorder->calls("TextOut"); }
    bool wrote(const QString& text) const {
        for (const auto& c : texts())
            if (c.text == text) return true;
        return false;
    }
    // Searches the recorder's own list and not texts(), whose copy would be gone by the time the
    // pointer is used. The pointer must not be kept past the next draw(), which clears the list.
    // Null when the text was not written.
    const DrawCall* textCall(const QString& text) const {
        for (const auto& c : recorder->calls())
            if (c.op == "TextOut" && c.text == text) return &c;
        return nullptr;
    }
    bool linedTo(int x, int y) const {
        for (const auto& c : recorder->calls("LineTo"))
            if (c.args == std::vector<int>{x, y}) return true;
        return false;
    }

    Canvas picture{500, 300};
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
    CalibGraphInputs in;
    CalibState& state = calibState();
    EquipmentState& eq = equipmentState();
};

TEST_F(CalibrationGraphTest, AxesTicksAndLabelsOfA500By300Graph) {
    draw();
    // With margins of 40 and 15 the plot is 500 - 40 - 15 = 445 wide, so each fifth of the count
    // axis takes 89 pixels: 40, 129, 218 and on to 485. Upwards, 260 pixels from 270 to 10 give
    // steps of 52.
    EXPECT_EQ(state.CalGraphLeftMargin, 40);
    EXPECT_EQ(state.CalGraphRightMargin, 15);
    for (const int x : {40, 129, 218, 307, 396, 485}) EXPECT_TRUE(linedTo(x, 272)) << x;  // ticks
    for (const int y : {270, 218, 166, 114, 62, 10}) EXPECT_TRUE(linedTo(38, y)) << y;
    for (const char* label : {" 0", " 100", " 200", " 300", " 400", " 500", "0", "20", "40", "60",
                              "80", "100", "Count rate (cps)", "SS DENSITY (g/cc)"})
        EXPECT_TRUE(wrote(label)) << label;
    // The title reads upwards.
    EXPECT_EQ(textCall("SS DENSITY (g/cc)")->font.lf.lfEscapement, 900);
    // Texts are compared whole: "100" is the label on the value axis, while the count axis writes
    // " 100" with a leading space.
    EXPECT_EQ(textCall("100")->font.lf.lfEscapement, 0);
    // One copy of the whole picture at the end.
    const auto copies = recorder->calls("BitBlt");
    // Stops the test here if there is no copy, since the next lines index the list.
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].surface, "picpoly");
    EXPECT_EQ(copies[0].args, (std::vector<int>{0, 0, 500, 300, 0, 0}));
}

TEST_F(CalibrationGraphTest, TheLeftMarginFollowsTheTopOfTheRealAxis) {
    // The longer the top label, the wider the margin: 34 for two digits, 40 for the three of
    // SetUp's "100", then 45 and 49.
    for (const auto& [top, margin] :
         std::vector<std::pair<QString, int>>{{"99", 34}, {"1000", 45}, {"10000", 49}}) {
        in.realmaxvalue = top;
        draw();
        EXPECT_EQ(state.CalGraphLeftMargin, margin) << top.toStdString();
    }
    in.realmaxvalue = "1.1";
    draw();
    // A fifth of 1.1 with the digits of single precision: 1.1 is held as 1.10000002384186 and then
    // divided by 5 in double precision.
    EXPECT_TRUE(wrote("0.220000004768372"));
}

TEST_F(CalibrationGraphTest, PointsAndTheValidRangeMarkers) {
    points({{100, 20}, {250, 50}, {400, 80}});
    draw();
    // The point at 250 cps: x 262.5 drawn at 262 (halves to even), a mark of five strokes.
    const int y = 270 - 130;
    // LineTo leaves out its end pixel, so strokes ending at 265 reach 264, two to the right of the
    // centre 262. The five rows run from 138 to 142 about y 140, the height of the value 50.
    for (int row = y - 2; row <= y + 2; ++row) EXPECT_TRUE(linedTo(265, row)) << row;
    EXPECT_EQ(state.CalGraphMarkerX(1), 129);  // x(100)
    EXPECT_EQ(state.CalGraphMarkerX(2), 396);  // x(400)
    for (const auto& c : recorder->calls("LineTo"))
        if (c.pen.style == PS_DOT) {
            EXPECT_EQ(c.pen.colour, RGB(128, 128, 128));
        }
    // The fitted values at the two ends of the valid range, 0.2 times 100 and 0.2 times 400.
    EXPECT_TRUE(wrote("20.0"));
    EXPECT_TRUE(wrote("80.0"));
}

TEST_F(CalibrationGraphTest, TheLegendShowsOnlyWithAnOverlay) {
    draw();
    EXPECT_FALSE(wrote("Current "));

    QDir().mkpath(platform::programFolder());
    CalibrationRecord factory =
        fixtures::calibration("K210", "D-77", "SS DENSITY", "g/cc", 0.2, -1, "Factory");
    fixtures::writeCalibrations({factory});
    in.showFactory = true;
    draw();
    const DrawCall* row = textCall("Factory   02-Feb-2024");
    ASSERT_TRUE(row);
    // The legend rows are 12 pixels apart, the overlay at 11 and the current calibration below it
    // at 23.
    EXPECT_EQ(row->args, (std::vector<int>{146, 11}));  // x 136 + 10
    const DrawCall* current = textCall("Current ");
    ASSERT_TRUE(current);
    EXPECT_EQ(current->args, (std::vector<int>{146, 23}));

    // The stored record is for SS DENSITY, so the search by sensor name now finds none. The legend
    // still appears, as the factory option is on.
    in.sensorName = "LS DENSITY";  // no factory calibration of this one
    draw();
    EXPECT_TRUE(wrote("Factory - NONE available"));

    // A history row whose save has no record of this sensor: nothing for it, and with the
    // factory option off no legend at all.
    in.showFactory = false;
    in.historyRecord = 1;
    draw();
    EXPECT_FALSE(wrote("Current "));
    in.sensorName = "SS DENSITY";
    draw();
    EXPECT_TRUE(wrote("Previous  02-Feb-2024"));
    EXPECT_TRUE(wrote("Current "));
}

TEST_F(CalibrationGraphTest, AFitThatCannotBeMadeIsDrawnFlatAtNought) {
    points({{200, 50}});  // one point
    draw();
    int zeros = 0;
    // Counts the two valid range labels; a comparison that holds adds 1.
    for (const auto& c : texts()) zeros += c.text == "0.00";
    EXPECT_EQ(zeros, 2);
    const auto curves = recorder->calls("Polyline");
    ASSERT_EQ(curves.size(), 1u);
    // The arguments alternate x and y, so the odd ones are the heights. All are 270, the axis
    // line, where the value 0 lies.
    for (size_t i = 1; i < curves[0].args.size(); i += 2) EXPECT_EQ(curves[0].args[i], 270);
}

TEST_F(CalibrationGraphTest, AValidRangeTheWrongWayRoundIsDrawnRightToLeft) {
    in.minvalidcounts = "400";
    in.maxvalidcounts = "100";
    draw();
    const auto curves = recorder->calls("Polyline");
    ASSERT_EQ(curves.size(), 1u);
    EXPECT_EQ(firstOf(curves[0].args), 396);
    // The last x of the curve is the last argument but one. The limits are not swapped: marker 1
    // stays with the minimum, 400 counts, at 396.
    EXPECT_EQ(curves[0].args[curves[0].args.size() - 2], 129);
    EXPECT_EQ(state.CalGraphMarkerX(1), 396);
    EXPECT_EQ(state.CalGraphMarkerX(2), 129);
}

TEST_F(CalibrationGraphTest, AScaleOfNothingDrawsTheFrameAndAxesOnly) {
    // A count scale that is not a number and a value axis from 5 to 5 each leave no span to divide
    // by.
    for (const auto& [scale, low, high] : std::vector<std::tuple<QString, QString, QString>>{
             {"cps", "0", "100"}, {"500", "5", "5"}}) {
        in.polymaxcount = scale;
        in.realminvalue = low;
        in.realmaxvalue = high;
        // No drawing at this size would give 7, so finding it afterwards shows that the marker was
        // never set.
        state.CalGraphMarkerX(1) = 7;
        draw();
        EXPECT_TRUE(wrote("Count rate (cps)"));
        EXPECT_TRUE(recorder->calls("Polyline").empty());
        EXPECT_EQ(state.CalGraphMarkerX(1), 7);
        EXPECT_EQ(recorder->calls("BitBlt").size(), 1u);
    }
}

TEST_F(CalibrationGraphTest, FarAwayCountsAreDrawnWithinWhatCoordinatesHold) {
    in.maxvalidcounts = "1e12";
    in.polyorderIndex = 1;
    points({{100, 20}, {250, 50}, {400, 70}});
    draw();
    // Unlimited, x would be 40 + 1e12 / 500 * 445, about 890 thousand million. It is held at
    // 32767, the largest signed 16-bit number.
    EXPECT_EQ(state.CalGraphMarkerX(2), 32767);
}

TEST_F(CalibrationGraphTest, NoPointsLeaveThePictureAsItWas) {
    in.points = 0;
    draw();
    // Not even the closing copy is made, so whatever the picture showed before stays.
    EXPECT_TRUE(recorder->calls().empty());
}

TEST_F(CalibrationGraphTest, ABitmapThatCannotBeMadeIsSaidSo) {
    Canvas::setMemoryLimitForTests(100);
    msgbox.expect(vbOK, "Problem creating Bitmap ");
    draw();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(recorder->calls("BitBlt").empty());
}

TEST_F(CalibrationGraphTest, TheDensityPairWithBothOverlaysAsAPicture) {
    // A picture to look at: the short-spacing density of the triple detector tool, its latest
    // factory calibration and an earlier field calibration.
    QDir().mkpath(platform::programFolder());
    CalibrationRecord factory = fixtures::calibration("K210", "D-77", "SS DENSITY", "g/cc", 0, 0);
    factory.FitOrder = 2;
    // The coefficients, constant first, pass through the points stored below: at 1000 counts 3.2 -
    // 0.4 + 0.03 = 2.83, at 3000 2.27 and at 5000 1.95.
    factory.Coefficients(1) = 3.2;
    factory.Coefficients(2) = -0.0004;
    factory.Coefficients(3) = 0.00000003;
    factory.CountMin = 800;
    factory.CountMax = 5200;
    factory.CalPoints = 3;
    factory.PointCounts(1) = 1000, factory.PointValues(1) = 2.83f;
    factory.PointCounts(2) = 3000, factory.PointValues(2) = 2.27f;
    factory.PointCounts(3) = 5000, factory.PointValues(3) = 1.95f;
    CalibrationRecord field = factory;
    field.CalSource = "Field";
    field.CalDate = "11-Nov-2025";
    // Only the constant differs, so the field curve runs 0.1 below the factory one and the two can
    // be told apart.
    field.Coefficients(1) = 3.1;
    field.LatestFlag = -1;
    fixtures::writeCalibrations({factory, field});

    Canvas shown(560, 340);
    in.points = 4;
    points({{1200, 2.71}, {2400, 2.38}, {3600, 2.12}, {4800, 1.96}});
    in.polymaxcount = "5000";
    in.realminvalue = "1.5";
    in.realmaxvalue = "3";
    in.minvalidcounts = "1000";
    in.maxvalidcounts = "5000";
    in.polyorderIndex = 1;
    in.showFactory = true;
    // Records are numbered from 1 in the order written, so 2 is the field calibration.
    in.historyRecord = 2;
    // Called directly because draw() is bound to the recorded 500 by 300 picture.
    drawcalibrationgraph(shown, 560, 340, in, 1);
    EXPECT_TRUE(shown.saveAsPng(artefactFolder() + "/calibration-graph-K210.png"));
}

}  // namespace
