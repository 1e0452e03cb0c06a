/*
 * Checks the arithmetic behind the log view's mouse and scale controls on tables built in each
 * test, without a screen. Two hit functions answer in opposite ways: reviewTrackHit returns the
 * log and writes the column, reviewBoundaryHit returns the column and writes the log. With the
 * depth column first, log n stands in column n + 1. The live scale tests run on the TarvikTest
 * fixture, and the style test among them fills the shared equipmentState() that switchLiveStyle
 * reads.
 */
#include "app/LogViewControls.h"

#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "display/ReviewTracks.h"
#include "equipment/EquipmentState.h"
#include "state/LiveDisplayTable.h"
#include "support/TarvikTest.h"

namespace {
// Depth column first (0..59), then three log tracks of 100 pixels.
ReviewLayout threeTracks() {
    ReviewLayout l;
    l.DepthTrackPos = 1;
    l.DispTrackLeft(1) = 0;
    l.DispTrackWidth(1) = 60;
    for (int p = 2; p <= 4; ++p) {
        l.DispTrackLeft(p) = 60 + (p - 2) * 100;
        l.DispTrackWidth(p) = 100;
    }
    // DispTrackPos is the right end of each column: 60, 160, 260 and 360.
    for (int p = 1; p <= 4; ++p) l.DispTrackPos(p) = l.DispTrackLeft(p) + l.DispTrackWidth(p);
    return l;
}
}  // namespace

TEST(LogViewControls, ARightClickHitsInsideATrackOnly) {
    const ReviewLayout l = threeTracks();
    // The edges themselves miss: 60 and 160 belong to no track, while 61 and 159 hit log 1 in
    // column 2. The depth column at 30 and the space beyond 360 miss too.
    struct Case {
        double x;
        int log, column;
    } cases[] = {{60, 0, 0},  {61, 1, 2},  {159, 1, 2}, {160, 0, 0},
                 {161, 2, 3}, {359, 3, 4}, {30, 0, 0},  {400, 0, 0}};
    for (const Case& c : cases) {
        // Starts at -1 so that a miss is seen to write 0 to the column.
        int column = -1;
        EXPECT_EQ(reviewTrackHit(l, 3, c.x, column), c.log) << c.x;
        EXPECT_EQ(column, c.column) << c.x;
    }
    // Eight logs and a lithology column never reach past the layout's table.
    ReviewLayout full;
    full.LithTrackPos = 10;
    int column = 0;
    EXPECT_EQ(reviewTrackHit(full, 8, 5, column), 0);
    int log = 0;
    EXPECT_EQ(reviewBoundaryHit(full, 9, 0, log), 9);
    EXPECT_EQ(log, 9);
}

TEST(LogViewControls, TheLastOfTwentyLiveLogsCanBeHit) {
    // Depth column first, then twenty log tracks of 30 pixels: the last log is column 21.
    LiveDisplayTable t;
    t.AcqLogCount = 20;
    t.AcqDepthTrack = 1;
    for (int p = 1; p <= 21; ++p) {
        t.AcqTrackLeft(p) = qint16(30 * (p - 1));
        t.AcqTrackWidth(p) = 30;
    }
    int column = 0;
    // Column 21 runs from 600 to 630, so 615 is its middle, and taking off the depth column leaves
    // log 20.
    EXPECT_EQ(liveTrackHit(t, 615, column), 20);
    EXPECT_EQ(column, 21);
}

TEST(LogViewControls, BoundaryHoverTakesTheLastWithinTwoPixels) {
    const ReviewLayout l = threeTracks();
    int log = 0;
    // The end of column 2 is at 160. One pixel away still hits, two pixels away no longer does,
    // and the miss also sets the log back to 0.
    EXPECT_EQ(reviewBoundaryHit(l, 3, 161, log), 2);
    EXPECT_EQ(log, 1);
    EXPECT_EQ(reviewBoundaryHit(l, 3, 162, log), 0);
    EXPECT_EQ(log, 0);
}

TEST(LogViewControls, PerLogWindowPulledInAtTheScreensEdge) {
    // The window opens 5 pixels right of the given position: 105 * 15 = 1575 twips, centred in
    // height at 4260.
    WindowPlace p = logParamsPlace(100, 4000, 3000, 15360, 11520, 15);
    EXPECT_EQ(p.left, 105 * 15);
    EXPECT_EQ(p.top, (11520 - 3000) / 2);
    // Here 905 * 15 + 4000 = 17575 would pass the screen's 15360, so the left is held at 11358.
    p = logParamsPlace(900, 4000, 3000, 15360, 11520, 15);
    EXPECT_EQ(p.left, 15360 - 4000 - 2);
}

TEST(LogViewControls, FiltersColoursAndScaleSteps) {
    // Options 0 to 3 and their widths convert both ways. A width outside the list, such as 5,
    // gives -1.
    const int widths[] = {0, 3, 7, 15};
    for (int o = 0; o < 4; ++o) {
        EXPECT_EQ(filterWidth(o), widths[o]);
        EXPECT_EQ(filterOption(widths[o]), o);
    }
    EXPECT_EQ(filterOption(5), -1);
    // The band of 150 is split into 15 colours of 10 each: 9.9 is still colour 1 and 10 is colour
    // 2. Positions off either end take the nearest colour.
    struct Case {
        double x, band;
        int colour;
    } colours[] = {{0, 150, 1},    {9.9, 150, 1},  {10, 150, 2}, {149, 150, 15},
                   {150, 150, 15}, {400, 150, 15}, {-20, 150, 1}};
    for (const Case& c : colours) EXPECT_EQ(colourPicked(c.x, c.band), c.colour) << c.x;
    // "1:1" is the first of seven entries, "1:1000" the last.
    EXPECT_EQ(scaleStep(0, 7, false), 0);
    EXPECT_EQ(scaleStep(0, 7, true), 1);
    EXPECT_EQ(scaleStep(6, 7, true), 6);
    EXPECT_EQ(scaleStep(6, 7, false), 5);
}

TEST(LogViewControls, DraggedBoundaryKeepsEightyPixelsAndSmallMovesChangeNothing) {
    // The line stays at least 80 pixels right of the track's left edge: 60 + 80 = 140.
    EXPECT_DOUBLE_EQ(boundaryLine(120, 60), 140);
    EXPECT_DOUBLE_EQ(boundaryLine(140, 60), 140);
    EXPECT_DOUBLE_EQ(boundaryLine(141, 60), 141);
    EXPECT_DOUBLE_EQ(boundaryLine(300, 60), 300);

    ReviewDisplayTable t;
    t.Track(1).DispLeftPixel = 0;
    t.Track(1).DispRightPixel = 99;
    t.Track(2).DispLeftPixel = 100;
    // Only 10 pixels from the track's left edge, so nothing is stored and the result is false.
    EXPECT_FALSE(releaseBoundary(t, 1, 60, 70));
    EXPECT_EQ(t.Track(1).DispRightPixel, 99);
    // The new right edge is the track's first pixel plus the distance dragged, 0 + (200 - 60) =
    // 140, and the next track begins one pixel later.
    EXPECT_TRUE(releaseBoundary(t, 1, 60, 200));
    EXPECT_EQ(t.Track(1).DispRightPixel, 140);
    EXPECT_EQ(t.Track(2).DispLeftPixel, 141);
    // The last track has no next one to move.
    EXPECT_TRUE(releaseBoundary(t, 8, 0, 200));
    // Log 0 is no track, so the release is turned down.
    EXPECT_FALSE(releaseBoundary(t, 0, 0, 200));
}

TEST(LogViewControls, SonicAmplitudesStayWithinTheirRange) {
    // Steps of 100 held between 100 and 2000. A label that is no number, or is empty, gives 100 in
    // both directions, and 5000 stepped down comes back to 2000.
    struct Case {
        QString label;
        bool up;
        int value;
    } cases[] = {{"100", false, 100},  {"200", false, 100},   {"2000", true, 2000},
                 {"1900", true, 2000}, {"500", true, 600},    {"abc", false, 100},
                 {"abc", true, 100},   {"5000", false, 2000}, {"", true, 100}};
    for (const Case& c : cases)
        EXPECT_EQ(amplitudeStep(c.label, c.up), c.value) << c.label.toStdString();
}

class LiveScaleTest : public TarvikTest {};

TEST_F(LiveScaleTest, ApplyWithEqualEndsTakesColourAndThicknessOnly) {
    LiveDisplayTable t;
    t.AcqLogLeft(1) = 5;
    t.AcqLogRight(1) = 50;
    t.AcqLogChannel(1) = 2;
    // Equal ends make no scale, so 5 to 50 stays. Colour 22 is held at 15, and 0 further down is
    // raised to 1.
    applyLiveScale(t, 1, 30, 30, false, 3, 22);
    EXPECT_FLOAT_EQ(t.AcqLogLeft(1), 5);
    EXPECT_FLOAT_EQ(t.AcqLogRight(1), 50);
    EXPECT_EQ(t.AcqLineThickness, 3);
    EXPECT_EQ(t.AcqLogColour(1), 15);
    applyLiveScale(t, 1, 0, 0, false, 1, 0);
    EXPECT_EQ(t.AcqLogColour(1), 1);
    // Typed numbers no Integer or Long holds are held in range, not a fault.
    applyLiveScale(t, 1, 0, 0, false, 99999, 1e12);
    EXPECT_EQ(t.AcqLineThickness, 32767);
    EXPECT_EQ(t.AcqLogColour(1), 15);
}

TEST_F(LiveScaleTest, StyleTakesTheScalesOfTheLogsSensor) {
    EquipmentState& eq = equipmentState();
    eq.ToolModeIndex = 1;
    // The CPS and calibrated ranges differ at both ends, so a mix-up of the two would show.
    eq.CurrentToolRec.CpsMin(1, 3) = 10;
    eq.CurrentToolRec.CpsMax(1, 3) = 900;
    eq.CurrentToolRec.CalMin(1, 3) = 0.5f;
    eq.CurrentToolRec.CalMax(1, 3) = 7;
    eq.CurrentToolRec.SensorUnits(1, 3) = "ohm.m";
    LiveDisplayTable t;
    // The first log on the display is the tool's third sensor.
    t.AcqLogChannel(1) = 3;
    // Style 1 is calibrated, 0 is CPS. The sensor is found through the log's channel, 3, and not
    // through its place on the display, 1.
    switchLiveStyle(t, 1, 1);
    EXPECT_TRUE(t.AcqLogShowCalibrated(1));
    EXPECT_FLOAT_EQ(t.AcqLogLeft(1), 0.5f);
    EXPECT_FLOAT_EQ(t.AcqLogRight(1), 7);
    // Calibrated units are filled with blanks to 16 characters, 5 + 11, while "CPS" below stays
    // bare.
    EXPECT_EQ(t.AcqLogUnits(1), "ohm.m" + QString(11, ' '));
    switchLiveStyle(t, 1, 0);
    EXPECT_FALSE(t.AcqLogShowCalibrated(1));
    EXPECT_FLOAT_EQ(t.AcqLogRight(1), 900);
    EXPECT_EQ(t.AcqLogUnits(1), "CPS");
}
