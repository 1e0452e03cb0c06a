// The review display against depth on a recording surface: where each curve's points land for
// every plot type, how breaks and the scan range show, and the header's titles and scale ends.

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <vector>

#include "../datafiles/ForeignLasFixture.h"
#include "HeaderTexts.h"
#include "core/AppState.h"
#include "datafiles/LasReader.h"
#include "display/ReviewDepthDisplay.h"
#include "display/ReviewLayout.h"
#include "display/ReviewTestSupport.h"
#include "display/TrackScales.h"
#include "platform/Palette.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

struct Point {
    QString op;
    int x, y;
    bool operator==(const Point&) const = default;
};
void PrintTo(const Point& p, std::ostream* os) {
    *os << p.op.toStdString() << "(" << p.x << ", " << p.y << ")";
}

// The moves and lines drawn with the pen of colour number `colour`.
std::vector<Point> curve(const TestReviewScreen& s, int colour) {
    std::vector<Point> out;
    for (const DrawCall& c : s.recorder->calls()) {
        if (c.surface == "pictlog" || c.pen.colour != QBColor(colour - 1)) continue;
        if (c.op == "MoveToEx" || c.op == "LineTo") out.push_back({c.op, c.args[0], c.args[1]});
    }
    return out;
}

// Texts drawn in one colour, with their positions.
std::vector<Point> texts(const TestReviewScreen& s, COLORREF colour, QStringList* words = nullptr) {
    std::vector<Point> out;
    for (const DrawCall& c : s.recorder->calls()) {
        if (c.op != "TextOut" || c.textColour != colour) continue;
        out.push_back({c.text, c.args[0], c.args[1]});
        if (words) *words << c.text;
    }
    return out;
}

class ReviewDepthCurvesTest : public TarvikTest {
  protected:
    // 101 scans at 100, 101 ... 200 m; one log whose values the case gives (null -1).
    void loadOneLog(const std::vector<float>& values) {
        std::vector<float> depths;
        for (int i = 0; i <= 100; ++i) depths.push_back(100.0f + float(i));
        std::vector<float> v = values;
        v.resize(depths.size(), -1.0f);
        loadSyntheticFile(depths, {{v, {}}});
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.DepthTrackWidth = 60;
        // Column 1: the log, 200 pixels from 0; column 2 the depth, from 200.
        t.Track(1) = trackFor(1, "Gamma", 0, 200, 0, 100, 5);
        appState().ApplySensorOffset = false;
    }
    TestReviewScreen screen{600, 529};
};

// Row of a depth at "1:200" with the window's top at 100 m: 5 pixels a metre below row 29.
int rowOf(double depth) {
    return int(std::lround((depth - 100) * 5 + 29));
}

}  // namespace

TEST_F(ReviewDepthCurvesTest, PlotTypesHoldOrWrapTheCurve) {
    // 50 lies inside; 150 beyond the track; 500 beyond the picture; 104.5 ten pixels past the
    // track's right edge (x 209), after a reading inside.
    struct Case {
        int plotType;
        float leftValue, rightValue;
        std::vector<float> values;
        std::vector<Point> expected;
    };
    const std::vector<Case> cases = {
        {0,
         0,
         100,
         {50, 150, 500},
         {{"MoveToEx", 100, rowOf(100)},
          {"LineTo", 100, rowOf(100)},
          {"LineTo", 199, rowOf(101)},
          {"LineTo", 199, rowOf(102)}}},
        {1,
         0,
         100,
         {50, 150, 500},
         {{"MoveToEx", 100, rowOf(100)},
          {"LineTo", 100, rowOf(100)},
          {"LineTo", 300, rowOf(101)},
          {"LineTo", 600, rowOf(102)}}},
        // Mirrored: higher values to the left.
        {0,
         100,
         0,
         {25, 100, 0},
         {{"MoveToEx", 150, rowOf(100)},
          {"LineTo", 150, rowOf(100)},
          {"LineTo", 0, rowOf(101)},
          {"LineTo", 199, rowOf(102)}}},
        // Wrap: a stroke to the track's left edge at the new row, then the point 10 pixels in;
        // coming back (60, x 120 less the shift, below the left edge) strokes across to the
        // right edge and takes the shift back.
        {2,
         0,
         100,
         {50, 104.5f, 60},
         {{"MoveToEx", 100, rowOf(100)},
          {"LineTo", 100, rowOf(100)},
          {"LineTo", 0, rowOf(101)},
          {"LineTo", 10, rowOf(101)},
          {"LineTo", 199, rowOf(102)},
          {"LineTo", 120, rowOf(102)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plotType);
        loadOneLog(c.values);
        ReviewTrack& t = reviewDisplayTable().Track(1);
        t.DispPlotType = qint16(c.plotType);
        t.DispLeftValue = c.leftValue;
        t.DispRightValue = c.rightValue;
        screen.recorder->clear();
        drawreviewdepthlogs(screen);
        EXPECT_EQ(curve(screen, 5), c.expected);
    }
}

TEST_F(ReviewDepthCurvesTest, NullsBreakTheCurveAndALoneReadingIsADot) {
    loadOneLog({10, -1, 20, -1, 30, 40});
    drawreviewdepthlogs(screen);
    const std::vector<Point> expected = {
        {"MoveToEx", 20, rowOf(100)}, {"LineTo", 20, rowOf(100)},   {"MoveToEx", 40, rowOf(102)},
        {"LineTo", 40, rowOf(102)},   {"MoveToEx", 60, rowOf(104)}, {"LineTo", 60, rowOf(104)},
        {"LineTo", 80, rowOf(105)},
    };
    EXPECT_EQ(curve(screen, 5), expected);
}

TEST_F(ReviewDepthCurvesTest, ScanRangeRunsFromTenUnitsAboveTheWindowToTheFirstPastIt) {
    std::vector<float> values(101, 50.0f);
    loadOneLog(values);
    // Top at 150 m at "1:50": the window reaches 175 m; curves start at 139 m (the scan before
    // the first at or below 140 m) and end at 175 m.
    screen.scale = "1:50";
    screen.value = 2500;
    drawreviewdepthlogs(screen);
    const std::vector<Point> pts = curve(screen, 5);
    ASSERT_EQ(pts.size(), size_t(76 - 40 + 1 + 1));
    EXPECT_EQ(firstOf(pts), (Point{"MoveToEx", 100, (139 - 150) * 20 + 29}));
    EXPECT_EQ(lastOf(pts), (Point{"LineTo", 100, (175 - 150) * 20 + 29}));
}

TEST_F(ReviewDepthCurvesTest, SensorOffsetMovesTheCurveInTheFilesUnit) {
    struct Case {
        QString units;
        bool apply;
        int row;
    };
    // An offset of 0.3048 m: 0.3048 m down on a metre file, 1 ft down on a feet file.
    for (const Case& c : {Case{"M", true, int(std::lround(0.3048 * 5 + 29))},
                          Case{"F", true, 5 + 29}, Case{"F", false, 29}}) {
        SCOPED_TRACE(c.units.toStdString() + (c.apply ? " applied" : " off"));
        loadOneLog({50});
        loadedLogStore().FileUnits = depthUnitsOfLetter(c.units);
        loadedLogStore().ChanOffset(1) = 0.3048f;
        appState().ApplySensorOffset = c.apply;
        screen.recorder->clear();
        drawreviewdepthlogs(screen);
        ASSERT_FALSE(curve(screen, 5).empty());
        EXPECT_EQ(curve(screen, 5).front().y, c.row);
    }
}

// An offset no tool has (1e12 cm, a damaged store) puts the rows far beyond the picture: they are
// held within four picture heights of it, never turned into a pixel row no int holds.
TEST_F(ReviewDepthCurvesTest, RowsFarBeyondThePictureAreHeldNearIt) {
    for (const float offset : {1e10f, -1e10f, 3e38f}) {
        SCOPED_TRACE(offset);
        loadOneLog({50, 60, 70});
        loadedLogStore().ChanOffset(1) = offset;
        appState().ApplySensorOffset = true;
        screen.recorder->clear();
        drawreviewdepthlogs(screen);
        const std::vector<Point> pts = curve(screen, 5);
        ASSERT_FALSE(pts.empty());
        // Four heights of the frame's surface (a tenth taller than the picture, 582) beyond it.
        const int row = offset > 0 ? 582 + 4 * 582 : -4 * 582;
        for (const Point& p : pts) EXPECT_EQ(p.y, row) << p.op.toStdString() << " " << p.x;
    }
}

// A LAS line without a depth (a word that is no number, the null, a number too large to hold)
// places no scan: the curve runs between the depths the file holds, never from a neighbour to a
// depth the file does not hold.
TEST_F(ReviewDepthCurvesTest, ALasLineWithoutADepthDrawsNothing) {
    const QStringList depths{"101", "NaN", "103",  "104", "-999.25",
                             "106", "107", "1E39", "109", "110"};
    QStringList data{"ERR 50 20 30"};
    for (int i = 0; i < 10; ++i) data << QString("%1 %2 20 30").arg(depths[i], i % 2 ? "60" : "40");
    data << "- 50 20 30";
    const QString path = root() + "/depths.las";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write((foreignLas(data).join("\r\n") + "\r\n").toLatin1());
    file.close();
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(path, 1, count));
    // The store as Plot leaves it: the depth range is the first curve's, the gamma in track 1.
    LoadedLogStore& st = loadedLogStore();
    st.FileDepthMin = lasReader().LASCurveMin(1);
    st.FileDepthMax = lasReader().LASCurveMax(1);
    st.FileLoaded = true;
    st.FileOrigin = LoadedFileOrigin::LAS;
    st.FileUnits = DepthUnits::Metres;
    st.ChanCount = 3;
    ReviewDisplayTable& t = reviewDisplayTable();
    t.DisplayLogCount = 1;
    t.DepthTrackWidth = 60;
    t.Track(1) = trackFor(1, "GR", 0, 200, 0, 100, 5);
    appState().ApplySensorOffset = false;
    drawreviewdepthlogs(screen);
    // The window's top at 101 m, the first depth: 5 pixels a metre below row 29.
    const auto row = [](int depth) { return (depth - 101) * 5 + 29; };
    const std::vector<Point> pts = curve(screen, 5);
    EXPECT_EQ(pts.size(), 8u);  // a move and a line to each of the 7 scans
    for (const Point& p : pts) {
        EXPECT_GE(p.y, row(101)) << p.op.toStdString();
        EXPECT_LE(p.y, row(110)) << p.op.toStdString();
    }
}

TEST_F(ReviewDepthCurvesTest, ATrackWithoutWidthDrawsNoCurve) {
    loadOneLog({50, 60});
    reviewDisplayTable().Track(1).DispRightPixel = 0;
    drawreviewdepthlogs(screen);
    EXPECT_TRUE(curve(screen, 5).empty());
    EXPECT_EQ(reviewLayout().DispTrackWidth(1), 0);
}

TEST_F(ReviewDepthCurvesTest, HeaderTitlesUnitsAndScaleEnds) {
    loadOneLog({50});
    ReviewDisplayTable& t = reviewDisplayTable();
    t.DisplayLogCount = 3;
    t.Track(2) = trackFor(1, "DEPTH", 0, 100, 0, 500, 3);
    t.Track(3) = trackFor(1, "A very long resistivity title", 0, 100, -3, -50, 7);
    t.Track(1).DispLeftValue = 5;
    t.Track(1).DispRightValue = 12345;
    drawreviewdepthlogs(screen);

    QStringList ends;
    texts(screen, QBColor(12), &ends);
    EXPECT_EQ(ends, (QStringList{"5.0", "12,345", "-3.0", "-50.0"}));

    // Columns: log 1 (0-200), depth (200-260), "DEPTH" (260-360), the long title (360-460).
    QStringList black;
    const std::vector<Point> blackTexts = texts(screen, QBColor(0), &black);
    EXPECT_TRUE(black.contains("Depth"));
    EXPECT_TRUE(black.contains("Metres"));
    EXPECT_TRUE(black.contains("DEPTH"));
    // The long title, which no type down to the least holds whole right of the swatch, cut to
    // its longest beginning with ".." that stands clear of the track's move buttons (32 pixels
    // over the title row's right end), from 14 pixels in, on the first row, in the least type.
    const std::vector<header_texts::HeaderText> column =
        header_texts::headerTexts(*screen.recorder, 360, 100);
    QString name;
    const QStringList problems =
        header_texts::headingProblems(column, 360, 100, "A very long resistivity title",
                                      {"-3.0", "-50.0"}, kLeastHeaderTextPixels, name);
    EXPECT_TRUE(problems.isEmpty()) << problems.join("; ").toStdString();
    EXPECT_TRUE(name.startsWith("A very") && name.endsWith("..")) << name.toStdString();
    for (const header_texts::HeaderText& t : column)
        if (t.text == name) {
            EXPECT_EQ(t.left, 360 + 14);
            EXPECT_EQ(t.top, 1);
            EXPECT_LE(t.right, 360 + 100 - 32 - 2);
        }
    EXPECT_TRUE(std::any_of(blackTexts.begin(), blackTexts.end(),
                            [&](const Point& p) { return p.op == name; }));
}

TEST_F(ReviewDepthCurvesTest, PublishesTheLayoutAndClearsTheHit) {
    loadOneLog({50});
    reviewLayout().TrackHit = 3;
    loadedLogStore().DisplayLithCount = 75;
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;
    screen.depthChannel = "7";  // beyond the columns: held to the last place that leaves room
    drawreviewdepthlogs(screen);
    const ReviewLayout& l = reviewLayout();
    EXPECT_EQ(l.TrackHit, 0);
    EXPECT_EQ(l.ColumnCount, 3);
    EXPECT_EQ(l.DepthTrackPos, 2);
    EXPECT_EQ(l.LithTrackPos, 3);
    EXPECT_EQ(l.DispTrackLeft(3), 260);
    EXPECT_EQ(l.DispTrackPos(3), 335);
    EXPECT_EQ(screen.moveLeft[0], 200 - 32 - 2);
    EXPECT_TRUE(screen.moveShown[0]);
    EXPECT_FALSE(screen.moveShown[1]);
    EXPECT_EQ(screen.toolsOn, 1);
    EXPECT_FALSE(screen.printOn);
    EXPECT_FALSE(screen.splash);
    EXPECT_EQ(screen.boundaryY2, 529);
}

TEST_F(ReviewDepthCurvesTest, PosnAndLineThicknessDrawOnlyANumberTheirBoxesTake) {
    // A text the setup's boxes refuse at OK draws as the window first shows them: the depth
    // column second, the curve one pixel wide. "99999" drew a pen that blackened the picture.
    const struct {
        const char* posn;
        const char* thickness;
        int depthPlace, pen;
    } cases[] = {
        {"1", "3", 1, 3},         {" 2.5 ", "4", 2, 4},   {"99999", "99999", 2, 1},
        {"1E400", "1E400", 2, 1}, {"3,5", "3,5", 2, 1},   {"0", "-1", 2, 1},
        {"", "", 2, 0},           {"nan", "100", 2, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.posn) + " / " + c.thickness);
        loadOneLog({50});
        screen.depthChannel = c.posn;
        screen.lineThick = c.thickness;
        screen.recorder->clear();
        drawreviewdepthlogs(screen);
        EXPECT_EQ(reviewLayout().DepthTrackPos, c.depthPlace);
        const DrawCall* line = nullptr;
        for (const DrawCall& d : screen.recorder->calls())
            if (d.op == "LineTo" && d.pen.colour == QBColor(4)) line = &d;
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->pen.width, c.pen);
    }
}

TEST_F(ReviewDepthCurvesTest, NothingWithoutAFileOrATrack) {
    for (int which = 0; which < 2; ++which) {
        loadOneLog({50});
        if (which == 0)
            loadedLogStore().FileLoaded = false;
        else
            reviewDisplayTable().DisplayLogCount = 0;
        appState().ConfirmExit = false;
        screen.recorder->clear();
        drawreviewdepthlogs(screen);
        EXPECT_TRUE(screen.recorder->calls().empty());
        EXPECT_FALSE(appState().ConfirmExit);
        EXPECT_EQ(screen.large, -1);
        EXPECT_TRUE(screen.splash);
    }
}

TEST_F(ReviewDepthCurvesTest, ScrollStepsCountFrom5000AndATinyWindowSpanCountsAsOne) {
    loadOneLog({50});
    const int deepest = int(std::lround(loadedLogStore().FileDepthMax));
    struct Case {
        int height;
        const char* scale;
        int span;  // window span in whole depth units, at least 1
    };
    // 529 pixels at "1:200": 100 m; 400 pixels at "1:1": 0.371 m, which counts as 1.
    for (const Case& c : {Case{529, "1:200", 100}, Case{400, "1:1", 1}}) {
        SCOPED_TRACE(c.scale);
        TestReviewScreen s{600, c.height};
        s.scale = c.scale;
        s.max = 15;  // as the time display leaves it
        drawreviewdepthlogs(s);
        const int pages = deepest / c.span + 1;
        EXPECT_EQ(s.max, 5000);
        EXPECT_EQ(s.large, 5000 / pages);
        EXPECT_EQ(s.small, s.large > 10 ? s.large / 5 : 1);
    }
}
