/*
 * Checks the steps that turn a stored log into a drawn trace. filterlogdata copies or smooths the
 * store's values into PlotValues; interplogdata places them as PlotX (mm across) and PlotY (depth
 * or time) and resamples them into TraceX and TraceY, whose valid length is PlotPointCount;
 * wraplogdata and applyEdgeRule then change TraceX in place. These steps hand their results on
 * through the shared PrintState, so their order matters. logpolyline and the grid line functions
 * take their input as arguments, and their tests compare the calls a recorder caught.
 */
#include <gtest/gtest.h>

#include <memory>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "printing/LogTrace.h"
#include "state/PrintState.h"
#include "support/TarvikTest.h"

using platform::Canvas;
using platform::DrawingRecorder;

namespace {

// The scans and plot settings live in shared state, not in the fixture: loadScans overwrites them,
// so a test changes a setting after loading and before the step that reads it.
class LogTraceTest : public TarvikTest {
  protected:
    // Scans at the given depths (metres unless the hole header says feet), channel 2 of the store
    // holding `values` as read and twice them as current values; plot log 1 on that channel.
    void loadScans(const std::vector<float>& depths, const std::vector<float>& values) {
        LoadedLogStore& store = loadedLogStore();
        store.ScanCount = qint32(depths.size());
        for (size_t n = 0; n < depths.size(); ++n) {
            const int scan = int(n) + 1;
            // Channel 1 of the store holds the depths. The first index picks the values as read
            // (1) or the current ones (2).
            store.setLogData(1, 1, scan, depths[n]);
            store.setLogData(1, 2, scan, values[n]);
            store.setLogData(2, 2, scan, 2 * values[n]);
            // 5000 steps count as half a second when a time run is placed.
            store.ScanTimeSteps(scan) = 5000;
        }
        PrintState& ps = printState();
        ps.PlotLogCount = 1;
        // A plot log's channel is one less than the store's: 1 here reads store channel 2.
        ps.PlotLogChannel(1) = 1;
        ps.PlotLogCalibrated(1) = false;
        ps.PlotLogFilter(1) = "None";
        ps.PlotLogOffset(1) = "0";
        // A 10 cm track scaled 0 to 100 makes one unit of value 1 mm across, so a value of 40 is
        // expected at 40 mm.
        ps.PlotLogLeft(1) = 0;
        ps.PlotLogRight(1) = 10;
        ps.PlotLogLHS(1) = 0;
        ps.PlotLogRHS(1) = 100;
        ps.PrintVertUnits = PrintUnits::Cms;
        ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 1000;  // 1 m per mm
        ps.PrintRangeStart = 0;
        ps.PrintRangeEnd = 1000;
    }
    // PlotValues must already hold `count` values, as nothing here checks its size.
    std::vector<float> values(int count) const {
        const auto& v = printState().PlotValues;
        return std::vector<float>(v.begin(), v.begin() + count);
    }
    // Cut to PlotPointCount, because entries past it can be left from an earlier trace.
    std::vector<float> traceX() const {
        const auto& ps = printState();
        return std::vector<float>(ps.TraceX.begin(), ps.TraceX.begin() + ps.PlotPointCount);
    }
    std::vector<float> traceY() const {
        const auto& ps = printState();
        return std::vector<float>(ps.TraceY.begin(), ps.TraceY.begin() + ps.PlotPointCount);
    }
};

// Multiplies instead of adding up, so that rounding errors do not build up over thousands of
// depths.
std::vector<float> steps(int count, float from = 1, float by = 1) {
    std::vector<float> v;
    for (int k = 0; k < count; ++k) v.push_back(from + k * by);
    return v;
}

// The recorder is shared with the canvas, so a test can still read the calls after the drawing
// function returns.
struct Recorded {
    std::shared_ptr<DrawingRecorder> recorder = std::make_shared<DrawingRecorder>();
    Canvas canvas{0, 0};
    Recorded() { canvas.setRecorder(recorder, "page"); }
};

}  // namespace

TEST_F(LogTraceTest, NoFilterCopiesTheChosenValuesAndCalibratedTakesTheCurrentOnes) {
    loadScans(steps(4), {5, 6, 7, 8});
    filterlogdata(1);
    EXPECT_EQ(values(4), std::vector<float>({5, 6, 7, 8}));
    printState().PlotLogCalibrated(1) = true;
    printState().PlotLogChannel(1) = -1;  // a counts log's channel is taken as its size
    filterlogdata(1);
    EXPECT_EQ(values(4), std::vector<float>({10, 12, 14, 16}));
}

TEST_F(LogTraceTest, AFilterOfFivePointsMeansTheUnfilteredValuesAndLeavesTheEnds) {
    const std::vector<float> raw = {1, 4, 2, 8, 5, 7, 3, 9, 6, 0};
    loadScans(steps(10), raw);
    printState().PlotLogFilter(1) = "  5";
    filterlogdata(1);
    const auto v = values(10);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1], 4);
    EXPECT_EQ(v[8], 6);
    EXPECT_EQ(v[9], 0);
    // Position 3 is (1+4+2+8+5)/5 = 4. Position 4 must use the raw 2, giving 26/5 = 5.2; smoothing
    // in place would use the new 4 and give 5.6.
    for (int p = 3; p <= 8; ++p) {
        float sum = 0;
        for (int q = p - 2; q <= p + 2; ++q) sum += raw[size_t(q - 1)];
        EXPECT_FLOAT_EQ(v[size_t(p - 1)], sum / 5) << "position " << p;
    }
    // Seven points on six scans: no position has a whole window.
    loadScans(steps(6), {1, 2, 3, 4, 5, 6});
    // loadScans set the filter back to "None", so it has to be chosen again after loading.
    printState().PlotLogFilter(1) = "  7";
    filterlogdata(1);
    EXPECT_EQ(values(6), std::vector<float>({1, 2, 3, 4, 5, 6}));
}

TEST_F(LogTraceTest, ASpikeUnderAThreePointFilterSpreadsOverThreePositionsOnly) {
    loadScans(steps(9), {0, 0, 0, 0, 10, 0, 0, 0, 0});
    printState().PlotLogFilter(1) = "  3";
    filterlogdata(1);
    const float third = 10.0f / 3.0f;
    EXPECT_EQ(values(9), std::vector<float>({0, 0, 0, third, third, third, 0, 0, 0}));
}

TEST_F(LogTraceTest, DepthsInFeetAreMetresBeforeTheSensorOffsetIsAdded) {
    loadScans({10, 20}, {50, 50});
    runFileRecords().HoleHeaderRec.DepthUnits = "Feet";
    printState().PlotLogOffset(1) = "1.5";
    filterlogdata(1);
    interplogdata(1);
    const auto& ps = printState();
    ASSERT_GE(ps.PlotY.size(), 2u);
    // 10 feet is 3.048 m and 4.548 m with the offset; adding the 1.5 before converting would give
    // about 3.505.
    EXPECT_FLOAT_EQ(ps.PlotY[0], 10 * 0.3048f + 1.5f);
    EXPECT_FLOAT_EQ(ps.PlotY[1], 20 * 0.3048f + 1.5f);
    EXPECT_FLOAT_EQ(ps.PlotX[0], 50.0f);  // half way across a 10 cm track
}

TEST_F(LogTraceTest, ATimeRunPlacesItsScansAtTheRunningSumOfTheirSteps) {
    loadScans(steps(3), {0, 0, 0});
    auto& ps = printState();
    ps.PrintVertUnits = PrintUnits::Seconds;
    ps.PrintVertScale = 10;  // 1 s per mm
    ps.PrintRangeStart = 0;
    ps.PrintRangeEnd = 100;
    filterlogdata(1);
    interplogdata(1);
    // A scan stands at the end of its own step, so the first is at 0.5 s, not at 0. The depths
    // given to loadScans play no part.
    EXPECT_FLOAT_EQ(ps.PlotY[0], 0.5f);
    EXPECT_FLOAT_EQ(ps.PlotY[1], 1.0f);
    EXPECT_FLOAT_EQ(ps.PlotY[2], 1.5f);
}

TEST_F(LogTraceTest, TwoPointsOneMillimetreApartGiveFourTracePointsOnTheQuarterGrid) {
    loadScans({2, 3}, {0, 40});
    auto& ps = printState();
    ps.PrintRangeStart = 2;  // the range's ends are inside it
    ps.PrintRangeEnd = 3;
    filterlogdata(1);
    interplogdata(1);
    EXPECT_EQ(ps.PlotPointCount, 4);
    // The two scans lie at 0 and 1 mm of paper. The grid stops before the second one, so there is
    // no point at 1 mm and the count is four, not five.
    EXPECT_EQ(traceY(), std::vector<float>({0, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(traceX(), std::vector<float>({0, 10, 20, 30}));  // the jump interpolated
}

TEST_F(LogTraceTest, NoScanInsideTheRangeLeavesTheTraceAsItWas) {
    loadScans({2, 3}, {0, 40});
    filterlogdata(1);
    interplogdata(1);
    const auto before = traceX();
    printState().PrintRangeStart = 500;
    interplogdata(1);
    // Only the count says that there is no trace: TraceX keeps its old points, so a reader must go
    // by PlotPointCount and not by the vector's size.
    EXPECT_EQ(printState().PlotPointCount, 0);
    EXPECT_EQ(std::vector<float>(printState().TraceX.begin(), printState().TraceX.begin() + 4),
              before);
}

TEST_F(LogTraceTest, ALogWithoutAScaleOrAnOffsetNumberIsLeftOutNotDivided) {
    loadScans({2, 3}, {0, 40});
    printState().PlotLogRHS(1) = 0;  // equal to LHS
    filterlogdata(1);
    interplogdata(1);
    EXPECT_EQ(printState().PlotPointCount, 0);
    // The scale is made good again so that the offset alone can stop the trace. PlotValues is
    // unchanged, so no new filtering is needed.
    printState().PlotLogRHS(1) = 100;
    printState().PlotLogOffset(1) = "x";
    interplogdata(1);
    EXPECT_EQ(printState().PlotPointCount, 0);
}

TEST_F(LogTraceTest, ALongTraceAtALargeScaleIsResampledWhole) {
    // 800 m at 1:20 is 40 m of paper: 160,000 points, beyond any 16-bit count.
    loadScans(steps(8001, 0, 0.1f), std::vector<float>(8001, 50));
    auto& ps = printState();
    ps.PrintVertScale = 20;
    ps.PrintRangeEnd = 800;
    filterlogdata(1);
    interplogdata(1);
    EXPECT_NEAR(ps.PlotPointCount, 160000, 2);
    ps.PlotLogLeft(1) = 0;
    wraplogdata(0, 0, 1, 1, 0);  // every point beyond the edge is held on it
    // The trace runs at 50 mm, beyond the edge at 1, so the last point shows that the edge step
    // also reaches the end of a long trace.
    EXPECT_EQ(ps.TraceX[size_t(ps.PlotPointCount - 1)], 1.0f);
}

TEST_F(LogTraceTest, WrapAndTruncateKeepATraceBetweenItsEdges) {
    struct Case {
        int truncate, wrap;
        std::vector<float> expected;
    };
    // The edges 10 and 60 are 50 apart, so wrapping takes 65 to 15 and 70 to 20, while truncating
    // holds both at 60. Only the value 1 turns a switch on: 2 and 2 leave the trace alone.
    for (const Case& c :
         {Case{0, 1, {20, 55, 15, 20, 58, 30}}, Case{1, 0, {20, 55, 60, 60, 58, 30}},
          Case{0, 0, {20, 55, 65, 70, 58, 30}}, Case{2, 2, {20, 55, 65, 70, 58, 30}}}) {
        auto& ps = printState();
        ps.TraceX = {20, 55, 65, 70, 58, 30};
        ps.PlotPointCount = 6;
        wraplogdata(0, 10, 60, c.truncate, c.wrap);
        EXPECT_EQ(ps.TraceX, c.expected) << "truncate " << c.truncate << " wrap " << c.wrap;
    }
    auto& ps = printState();
    ps.TraceX = {10, 60};
    ps.PlotPointCount = 2;
    wraplogdata(0, 10, 60, 0, 1);
    EXPECT_EQ(ps.TraceX, std::vector<float>({10, 60})) << "points on an edge stay";
}

TEST_F(LogTraceTest, EachEdgeRuleKeepsTheTraceToItsTrackThePageOrItsPanel) {
    // Panel from 30 mm (origin) to 90 mm, the log's track 2 to 4 cm of it (50 to 70 mm), page 200.
    struct Case {
        int code;
        std::vector<float> expected;  // TraceX after the rule, from the origin
    };
    // From the origin the track is 20 to 40, the panel 0 to 60 and the page, less 2 mm at each
    // side, -28 to 168. Code 1 holds points to the track and 2 to the page. Code 3 moves those off
    // the page by the track's 20 mm (170 to 150), and 4 by the page's 196 mm (170 to -26). Other
    // codes, such as 7, hold to the panel.
    for (const Case& c :
         {Case{1, {20, 40, 40, 20}}, Case{2, {-28, 45, 168, -25}}, Case{3, {-20, 45, 150, -25}},
          Case{4, {156, 45, -26, -25}}, Case{0, {0, 45, 60, 0}}, Case{7, {0, 45, 60, 0}}}) {
        auto& ps = printState();
        ps.PlotLogLeft(1) = 2;
        ps.PlotLogRight(1) = 4;
        ps.PlotLogWrap(1) = qint16(c.code);
        // Filled anew for each code, since the rule changes the trace in place.
        ps.TraceX = {-40, 45, 170, -25};
        ps.PlotPointCount = 4;
        applyEdgeRule(1, 30, 10, 200, 30, 90);
        EXPECT_EQ(ps.TraceX, c.expected) << "code " << c.code;
    }
}

TEST_F(LogTraceTest, ASolidTraceIsOneMoveAndALineToEveryPointRoundedHalvesToEven) {
    Recorded r;
    // 2.5 and 3.5 are exact in a float, so they test the rounding of true halves: to 2 and to 4.
    const std::vector<float> xs = {2.5f, 3.5f, 0, 0, 1}, ys = {0, 1, 2, 3, 4};
    logpolyline(r.canvas, 1, 1, 0, 0, xs, ys, 5, Solid);
    EXPECT_EQ(r.recorder->lines(), QStringList({"MoveToEx(2, 0)", "LineTo(2, 0)", "LineTo(4, 1)",
                                                "LineTo(0, 2)", "LineTo(0, 3)", "LineTo(1, 4)"}));
    Recorded other;
    logpolyline(other.canvas, 1, 1, 0, 0, xs, ys, 5, 9);  // an unknown style draws solid
    EXPECT_EQ(other.recorder->lines(), r.recorder->lines());
    // A point far off the page (a calibrated 1e30, neither truncated nor wrapped) is held as far
    // out as the rest of the page's drawing holds it, not turned into a unit no int holds.
    Recorded far;
    // Converting 1e31 to an int is undefined in C++, so the limit has to be applied before the
    // conversion; 1000000000 fits a 32-bit int.
    logpolyline(far.canvas, 10, 10, 0, 0, {1, 1e30f, -1e30f}, {0, 1, 2}, 3, Solid);
    EXPECT_EQ(far.recorder->lines(),
              QStringList({"MoveToEx(10, 0)", "LineTo(10, 0)", "LineTo(1000000000, 10)",
                           "LineTo(-1000000000, 20)"}));
}

TEST_F(LogTraceTest, ADashedTraceOfThreePointsDrawsNothingButItsFirstMove) {
    Recorded r;
    logpolyline(r.canvas, 10, 10, 0, 0, {0, 0, 0}, {0, 5, 10}, 3, LargeDot);
    EXPECT_EQ(r.recorder->lines(), QStringList({"MoveToEx(0, 0)"}));
}

TEST_F(LogTraceTest, ADashedTraceWalksItsPatternAlongTheLineAcrossPoints) {
    Recorded r;
    // Large dots (1 mm on, 1 mm off) down a straight line of 1.5 mm segments, 10 pixels per mm.
    logpolyline(r.canvas, 10, 10, 0, 0, {0, 0, 0, 0, 0, 0}, {0, 1.5f, 3, 4.5f, 6, 7.5f}, 6,
                LargeDot);
    // The pattern carries on over the points at 15, 30, 45 and 60 pixels: the gap from 10 to 20
    // becomes two moves split at 15, and the dash from 40 to 50 two lines split at 45. Nothing is
    // expected after 60, though the last point is at 75.
    EXPECT_EQ(r.recorder->lines(),
              QStringList({"MoveToEx(0, 0)", "LineTo(0, 10)", "MoveToEx(0, 15)", "MoveToEx(0, 20)",
                           "LineTo(0, 30)", "MoveToEx(0, 40)", "LineTo(0, 45)", "LineTo(0, 50)",
                           "MoveToEx(0, 60)"}));
}

TEST_F(LogTraceTest, GridLinesAreSolidAboveRatioOnePointNineElseWholeDashesBeforeTheEnd) {
    Recorded r;
    // Length 0.5 and ratio 0.5 give dashes 0.25 long that start 1 apart, at 0, 1 and 2.
    drawhorizgridline(r.canvas, 100, 100, 0, 1, 3, 0.5f, 0.5f);
    EXPECT_EQ(r.recorder->lines(),
              QStringList({"MoveToEx(0, 100)", "LineTo(25, 100)", "MoveToEx(100, 100)",
                           "LineTo(125, 100)", "MoveToEx(200, 100)", "LineTo(225, 100)"}));
    Recorded shortLine;
    // A third dash would run from 2 to 2.25 and end exactly on the line's end, so it is left out.
    drawhorizgridline(shortLine.canvas, 100, 100, 0, 1, 2.25f, 0.5f, 0.5f);
    EXPECT_EQ(shortLine.recorder->calls("LineTo").size(), 2u);
    Recorded ratio19;
    drawvertgridline(ratio19.canvas, 100, 100, 1, 0, 3, 0.5f, 1.9f);
    EXPECT_EQ(ratio19.recorder->calls("LineTo").size(), 3u) << "1.9 is still dashed";
    Recorded solid;
    drawvertgridline(solid.canvas, 100, 100, 1, 0, 3, 0.5f, 2.0f);
    EXPECT_EQ(solid.recorder->lines(), QStringList({"MoveToEx(100, 0)", "LineTo(100, 300)"}));
    Recorded backwards;
    // A line from 5 back to 1 draws nothing; its ends are not swapped.
    drawhorizgridline(backwards.canvas, 1, 1, 5, 0, 1, 0.5f, 0.5f);
    EXPECT_TRUE(backwards.recorder->lines().isEmpty());
}
