#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QPrinter>

#include <climits>
#include <random>

#include "platform/Canvas.h"
#include "platform/RowRunPath.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The smallest rectangle holding every pixel that is not `background` (left, top, right,
// bottom, all included); an empty QRect when there is none.
QRect inkBounds(const Canvas& c, COLORREF background = kWhite) {
    int l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.GetPixel(x, y) != background) {
                l = std::min(l, x);
                t = std::min(t, y);
                r = std::max(r, x);
                b = std::max(b, y);
            }
    return l == INT_MAX ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
}

int countPixels(const Canvas& c, COLORREF colour) {
    int n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) n += c.GetPixel(x, y) == colour;
    return n;
}

}  // namespace

class CanvasTest : public TarvikTest {};

TEST_F(CanvasTest, LineToPaintsUpToButNotIncludingItsEndPoint) {
    struct Case {
        int x0, y0, x1, y1;
    } cases[] = {
        {2, 5, 12, 5},   // rightwards
        {12, 5, 2, 5},   // leftwards
        {4, 1, 4, 15},   // down
        {4, 15, 4, 1},   // up
        {1, 1, 11, 11},  // diagonal
        {3, 2, 17, 9},   // shallow
        {9, 17, 3, 2},   // steep, upwards to the left
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.x0 << "," << k.y0 << " -> " << k.x1 << "," << k.y1);
        Canvas c(20, 20);
        c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        c.MoveToEx(k.x0, k.y0);
        c.LineTo(k.x1, k.y1);
        EXPECT_EQ(c.GetPixel(k.x0, k.y0), kRed);
        EXPECT_EQ(c.GetPixel(k.x1, k.y1), kWhite);
        EXPECT_EQ(countPixels(c, kRed), std::max(std::abs(k.x1 - k.x0), std::abs(k.y1 - k.y0)));
        EXPECT_EQ(c.currentPosition(), QPoint(k.x1, k.y1));
    }
}

TEST_F(CanvasTest, ALineCoversTheSamePixelsDrawnEitherWay) {
    // Ties between two pixels are settled the same way whichever end the line starts from.
    Canvas ab(30, 30), ba(30, 30);
    ab.MoveToEx(1, 2);
    ab.LineTo(25, 14);  // passes exactly between two rows at every other column
    ab.SetPixel(25, 14, kBlack);
    ba.MoveToEx(25, 14);
    ba.LineTo(1, 2);
    ba.SetPixel(1, 2, kBlack);
    EXPECT_EQ(ab.image(), ba.image());
}

TEST_F(CanvasTest, FillRectPaintsLeftAndTopEdgesButNotRightAndBottom) {
    Canvas c(20, 20);
    c.FillRect(2, 3, 6, 8, CreateSolidBrush(kBlue));
    EXPECT_EQ(inkBounds(c), QRect(QPoint(2, 3), QPoint(5, 7)));
    EXPECT_EQ(countPixels(c, kBlue), 4 * 5);
    // An empty or inside-out rectangle fills nothing; the null brush fills nothing.
    Canvas d(20, 20);
    d.FillRect(5, 5, 5, 9, CreateSolidBrush(kBlue));
    d.FillRect(9, 9, 4, 4, CreateSolidBrush(kBlue));
    d.FillRect(0, 0, 20, 20, NullBrush());
    EXPECT_TRUE(inkBounds(d).isNull());
}

TEST_F(CanvasTest, RectangleOutlinesWithThePenAndFillsWithTheBrushInsideItsBox) {
    Canvas c(20, 20);
    c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    c.SelectObject(CreateSolidBrush(kBlue));
    c.Rectangle(2, 3, 10, 9);
    EXPECT_EQ(inkBounds(c), QRect(QPoint(2, 3), QPoint(9, 8)));
    for (QPoint p :
         {QPoint(2, 3), QPoint(9, 3), QPoint(9, 8), QPoint(2, 8), QPoint(5, 3), QPoint(9, 5)})
        EXPECT_EQ(c.GetPixel(p.x(), p.y()), kRed) << p.x() << "," << p.y();
    EXPECT_EQ(countPixels(c, kBlue), 6 * 4);
    EXPECT_EQ(c.GetPixel(3, 4), kBlue);

    // The null brush leaves the inside as it was.
    Canvas hollow(20, 20);
    hollow.FillRect(0, 0, 20, 20, CreateSolidBrush(kBlack));
    hollow.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    hollow.SelectObject(NullBrush());
    hollow.Rectangle(2, 3, 10, 9);
    EXPECT_EQ(hollow.GetPixel(5, 5), kBlack);
    EXPECT_EQ(hollow.GetPixel(2, 3), kRed);
    EXPECT_EQ(hollow.GetPixel(10, 9), kBlack);
    EXPECT_EQ(countPixels(hollow, kRed), 2 * 8 + 2 * 4);

    // Without a pen the brush stops one short on the right and at the bottom.
    Canvas noPen(20, 20);
    noPen.SelectObject(CreatePen(PS_NULL, 1, kRed));
    noPen.SelectObject(CreateSolidBrush(kBlue));
    noPen.Rectangle(2, 3, 10, 9);
    EXPECT_EQ(inkBounds(noPen), QRect(QPoint(2, 3), QPoint(8, 7)));
}

TEST_F(CanvasTest, EllipseFillsItsBoxUpToButNotIncludingRightAndBottom) {
    Canvas c(40, 40);
    c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    c.SelectObject(CreateSolidBrush(kBlue));
    c.Ellipse(5, 8, 31, 26);
    EXPECT_EQ(inkBounds(c), QRect(QPoint(5, 8), QPoint(30, 25)));
    EXPECT_EQ(c.GetPixel(18, 17), kBlue);
    EXPECT_EQ(c.GetPixel(5, 8), kWhite);  // corners of the box stay clear
    EXPECT_EQ(c.GetPixel(30, 25), kWhite);
    EXPECT_EQ(c.GetPixel(5, 16), kRed);  // outline at the left and right extremes
    EXPECT_EQ(c.GetPixel(30, 16), kRed);
    // Every pixel of the fill lies inside the outline: no row has blue outside its red ends.
    for (int y = 8; y <= 25; ++y) {
        int firstRed = -1, lastRed = -1;
        for (int x = 0; x < 40; ++x)
            if (c.GetPixel(x, y) == kRed) {
                if (firstRed < 0) firstRed = x;
                lastRed = x;
            }
        for (int x = 0; x < 40; ++x)
            if (c.GetPixel(x, y) == kBlue) {
                EXPECT_GT(x, firstRed) << "row " << y;
                EXPECT_LT(x, lastRed) << "row " << y;
            }
    }
}

TEST_F(CanvasTest, AFilledEllipseLeavesNoGapBetweenItsOutlineAndItsInside) {
    // Small discs (a bullseye's centre dot, a gauge's hub) and larger ones: along every row, from
    // the first outline pixel to the last, each pixel is the pen's or the brush's.
    for (int w = 3; w <= 40; ++w) {
        for (int h : {w, w + 3}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            Canvas c(w + 4, h + 4);
            c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
            c.SelectObject(CreateSolidBrush(kBlue));
            c.Ellipse(2, 2, 2 + w, 2 + h);
            for (int y = 0; y < c.height(); ++y) {
                int first = -1, last = -1;
                for (int x = 0; x < c.width(); ++x)
                    if (c.GetPixel(x, y) == kRed) {
                        if (first < 0) first = x;
                        last = x;
                    }
                for (int x = first + 1; first >= 0 && x < last; ++x)
                    ASSERT_NE(c.GetPixel(x, y), kWhite) << "x " << x << " y " << y;
            }
        }
    }
}

TEST_F(CanvasTest, ArcRunsInTheChosenDirection) {
    // From the ray pointing right to the ray pointing left: clockwise on the screen passes
    // through the bottom of the circle, anticlockwise through the top.
    struct Case {
        int direction;
        bool bottom;
    } cases[] = {{AD_CLOCKWISE, true}, {AD_COUNTERCLOCKWISE, false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.direction);
        Canvas c(41, 41);
        c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        EXPECT_EQ(c.SetArcDirection(k.direction), AD_COUNTERCLOCKWISE);
        c.Arc(0, 0, 41, 41, 40, 20, 0, 20);
        EXPECT_EQ(c.GetPixel(20, 40), k.bottom ? kRed : kWhite);
        EXPECT_EQ(c.GetPixel(20, 0), k.bottom ? kWhite : kRed);
        const QRect ink = inkBounds(c);
        if (k.bottom)
            EXPECT_GE(ink.top(), 19);
        else
            EXPECT_LE(ink.bottom(), 21);
        EXPECT_EQ(ink.left(), 0);
        EXPECT_EQ(ink.right(), 40);
    }
    // Equal rays draw the whole circle.
    Canvas full(41, 41);
    full.Arc(0, 0, 41, 41, 40, 20, 40, 20);
    EXPECT_EQ(inkBounds(full), QRect(0, 0, 41, 41));
}

TEST_F(CanvasTest, AGaugeRimArcLeavesItsGapAtTheBottom) {
    // The dial's rim: a wide pen, clockwise from the lower-left corner's ray to the lower-right.
    Canvas c(100, 100);
    c.SetArcDirection(AD_CLOCKWISE);
    c.SelectObject(CreatePen(PS_SOLID, 3, kBlack));
    c.Arc(10, 10, 91, 91, 10, 90, 90, 90);
    EXPECT_EQ(c.GetPixel(50, 10), kBlack);  // top
    EXPECT_EQ(c.GetPixel(10, 50), kBlack);  // left
    EXPECT_EQ(c.GetPixel(90, 50), kBlack);  // right
    EXPECT_EQ(c.GetPixel(50, 90), kWhite);  // the gap
    EXPECT_EQ(c.GetPixel(50, 50), kWhite);
}

TEST_F(CanvasTest, PolygonFillsInsideAndOutlinesEveryEdge) {
    Canvas c(30, 30);
    c.SelectObject(CreatePen(PS_SOLID, 1, kBlack));
    c.SelectObject(CreateSolidBrush(kBlue));
    c.Polygon({{5, 25}, {15, 2}, {25, 25}});
    for (QPoint p : {QPoint(5, 25), QPoint(15, 2), QPoint(25, 25), QPoint(15, 25)})
        EXPECT_EQ(c.GetPixel(p.x(), p.y()), kBlack) << p.x() << "," << p.y();
    EXPECT_EQ(c.GetPixel(15, 18), kBlue);
    EXPECT_EQ(inkBounds(c), QRect(QPoint(5, 2), QPoint(25, 25)));

    // A polyline is open and, like LineTo, leaves out its last point.
    Canvas d(30, 30);
    d.Polyline({{2, 2}, {10, 2}, {10, 10}});
    EXPECT_EQ(d.GetPixel(10, 2), kBlack);
    EXPECT_EQ(d.GetPixel(10, 9), kBlack);
    EXPECT_EQ(d.GetPixel(10, 10), kWhite);
    EXPECT_EQ(d.GetPixel(6, 6), kWhite);
}

TEST_F(CanvasTest, DottedAndDashedPensCountTheirPatternInPixels) {
    struct Case {
        int style;
        std::vector<int> runs;  // on, off, on, ... from the start of the line
    } cases[] = {
        {PS_DOT, {3, 3, 3, 3, 3, 3}},
        {PS_DASH, {18, 6, 18, 6}},
        {PS_DASHDOT, {9, 6, 3, 6, 9}},
        {PS_DASHDOTDOT, {9, 3, 3, 3, 3, 3, 9}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.style);
        Canvas c(100, 3);
        c.SelectObject(CreatePen(k.style, 1, kRed));
        c.MoveToEx(0, 1);
        c.LineTo(99, 1);
        int x = 0;
        for (size_t i = 0; i < k.runs.size(); ++i)
            for (int n = 0; n < k.runs[i]; ++n, ++x)
                EXPECT_EQ(c.GetPixel(x, 1), i % 2 == 0 ? kRed : kWhite) << "x " << x;
    }
    // The pattern counts along the longer axis of a steep line too.
    Canvas steep(10, 40);
    steep.SelectObject(CreatePen(PS_DOT, 1, kRed));
    steep.MoveToEx(2, 0);
    steep.LineTo(5, 30);
    EXPECT_EQ(countPixels(steep, kRed), 15);
}

TEST_F(CanvasTest, WidePensDrawRoundEndedStrokesAsWideAsThePen) {
    Canvas c(40, 40);
    c.SelectObject(CreatePen(PS_SOLID, 5, kRed));
    c.MoveToEx(10, 20);
    c.LineTo(30, 20);
    const QRect ink = inkBounds(c);
    EXPECT_EQ(ink.top(), 18);
    EXPECT_EQ(ink.bottom(), 22);
    // Round ends reach beyond both end points, but not at the corners of a square end.
    EXPECT_EQ(ink.left(), 8);
    EXPECT_EQ(ink.right(), 32);
    EXPECT_EQ(c.GetPixel(8, 18), kWhite);
    EXPECT_EQ(c.GetPixel(32, 22), kWhite);

    // Wide dashes are counted in pen widths (6 on, 2 off), also where the line starts far off
    // the surface: the pattern runs on from the line's own start.
    Canvas dashed(100, 9);
    dashed.SelectObject(CreatePen(PS_DASH, 3, kRed));
    dashed.MoveToEx(-240, 4);  // ten whole periods of 24 pixels before the surface
    dashed.LineTo(99, 4);
    std::vector<int> runs{0};
    COLORREF last = dashed.GetPixel(0, 4);
    for (int x = 0; x < 100; ++x) {
        if (dashed.GetPixel(x, 4) != last) {
            runs.push_back(0);
            last = dashed.GetPixel(x, 4);
        }
        ++runs.back();
    }
    EXPECT_EQ(dashed.GetPixel(0, 4), kRed);
    ASSERT_GE(runs.size(), 6u);
    for (size_t i = 0; i + 1 < runs.size(); ++i)
        EXPECT_EQ(runs[i], i % 2 == 0 ? 18 : 6) << "run " << i;
}

TEST_F(CanvasTest, APolylineToCoversTheSamePixelsAsALineToEachPoint) {
    // Curves of a live display: a point or three per row, some runs along one row, jumps across
    // the track, steps off every edge and far beyond; each pen width draws them both ways.
    std::mt19937 random(36);
    auto next = [&](int n) { return int(random() % unsigned(n)); };
    for (int width : {1, 2, 3, 4, 5, 8}) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", curve " << trial);
            std::vector<QPoint> points;
            int x = next(60), y = next(50) - 5;
            for (int i = 0; i < 120; ++i) {
                const int kind = next(20);
                if (kind == 0)
                    x = next(2) ? -100000 : 100000;
                else if (kind < 4)
                    x = next(70) - 5;
                else
                    x = std::clamp(x + next(9) - 4, -3, 63);
                if (kind == 5)
                    y += next(2) ? 30 : -30;
                else if (next(3) == 0)
                    y += next(3) - 1;
                points.emplace_back(x, y);
            }
            Canvas one(60, 40), each(60, 40);
            for (Canvas* c : {&one, &each}) {
                c->SelectObject(CreatePen(PS_SOLID, width, kRed));
                c->MoveToEx(points.front().x(), points.front().y());
            }
            one.PolylineTo({points.begin() + 1, points.end()});
            for (size_t i = 1; i < points.size(); ++i) each.LineTo(points[i].x(), points[i].y());
            ASSERT_EQ(one.image(), each.image());
            EXPECT_EQ(one.currentPosition(), points.back());
        }
    }
}

TEST_F(CanvasTest, AOnePixelLinePaintsThePixelNearestTheLineAtEachStep) {
    // Step i along the longer axis puts the pixel at offset floor((2 i d + a) / (2 a)) across
    // it (d the shorter axis's change, a the longer's length): lines in every direction, flat
    // and steep, long and short, partly or wholly off the surface.
    std::mt19937 random(3636);
    auto next = [&](int n) { return int(random() % unsigned(n)); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int reach = trial % 3 == 0 ? 400 : 60;
        const int x0 = next(reach) - reach / 4, y0 = next(50) - 5;
        const int x1 = next(reach) - reach / 4,
                  y1 = trial % 4 == 0 ? y0 + next(5) - 2 : next(50) - 5;
        SCOPED_TRACE(testing::Message()
                     << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")");
        Canvas drawn(60, 40);
        drawn.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        drawn.MoveToEx(x0, y0);
        drawn.LineTo(x1, y1);
        Canvas expected(60, 40);
        const qint64 dx = x1 - x0, dy = y1 - y0;
        const bool flat = std::abs(dx) >= std::abs(dy);
        const qint64 a = flat ? std::abs(dx) : std::abs(dy), d = flat ? dy : dx;
        for (qint64 i = 0; i < a; ++i) {
            const qint64 n = 2 * i * d + a;
            const qint64 off = n >= 0 ? n / (2 * a) : -((-n + 2 * a - 1) / (2 * a));
            const qint64 along = (flat ? dx : dy) > 0 ? i : -i;
            const qint64 x = flat ? x0 + along : x0 + off, y = flat ? y0 + off : y0 + along;
            if (x >= 0 && x < 60 && y >= 0 && y < 40) expected.SetPixel(int(x), int(y), kRed);
        }
        ASSERT_EQ(drawn.image(), expected.image());
    }
}

TEST_F(CanvasTest, APathWithoutTheRowsInnerPointsPaintsWhatEveryPointPaints) {
    // Live curves: tens of points on a row, wandering back and forth, ending on the row's
    // leftmost or rightmost pixel or between them, rows above, below and far off the surface,
    // points far beyond the edges; each pen width draws every point, then the merged path.
    std::mt19937 random(2036);
    auto next = [&](int n) { return int(random() % unsigned(n)); };
    for (int width : {1, 2, 3, 5}) {
        for (int trial = 0; trial < 300; ++trial) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", curve " << trial);
            std::vector<QPoint> points;
            int x = next(60), y = next(50) - 5;
            const int runs = 1 + next(12);
            for (int r = 0; r < runs; ++r) {
                const int length = 1 + next(trial % 3 == 0 ? 4 : 30);
                const int reach = 1 + next(12);
                const int centre = x;
                for (int i = 0; i < length; ++i) {
                    const int kind = next(40);
                    if (kind == 0)
                        x = next(2) ? -100000 : 100000;
                    else if (kind < 8)
                        x = centre + next(2 * reach + 1) - reach;
                    else if (kind < 12)
                        x = centre;
                    else
                        x = std::clamp(x + next(5) - 2, -3, 63);
                    points.emplace_back(x, y);
                }
                const int step = next(10);
                y += step == 0 ? (next(2) ? 60 : -60) : step < 5 ? 1 : step < 8 ? -1 : next(7) - 3;
            }
            std::vector<QPoint> rest;
            RowRunPath path(rest, true);
            for (const QPoint& p : points) path.add(p.x(), p.y());
            path.finish();
            ASSERT_EQ(path.start(), points.front());
            ASSERT_LE(rest.size() + 1, points.size());
            Canvas merged(60, 40), each(60, 40);
            for (Canvas* c : {&merged, &each}) c->SelectObject(CreatePen(PS_SOLID, width, kRed));
            merged.MoveToEx(path.start().x(), path.start().y());
            merged.PolylineTo(rest);
            each.MoveToEx(points.front().x(), points.front().y());
            for (size_t i = 1; i < points.size(); ++i) each.LineTo(points[i].x(), points[i].y());
            ASSERT_EQ(merged.image(), each.image());
            EXPECT_EQ(merged.currentPosition(), points.back());
        }
    }
}

TEST_F(CanvasTest, ATwoPixelStepToTheNextRowHasTheSameShapeWhereverItStarts) {
    // Every step up or down one row whose ends lie on a surface within the reach (with the
    // pen's margin of 4): each of its rows covers the pixels the step from (0, 0) covers,
    // moved by the start. Steps of one across (the diagonal, whose edges fall exactly on
    // pixel edges) are among them.
    constexpr qint64 reach = Canvas::kStepReach, low = -4, high = reach - 4;
    long long compared = 0;
    for (qint64 dy : {-1, 1}) {
        for (qint64 dx = -(high - low); dx <= high - low; ++dx) {
            qint64 shape[3][2];
            bool any[3];
            for (int i = 0; i < 3; ++i)
                any[i] =
                    Canvas::capsuleRow(0, 0, double(dx), double(dy), 1.0,
                                       std::min<qint64>(0, dy) - 1 + i, shape[i][0], shape[i][1]);
            for (qint64 ax = std::max(low, low - dx); ax <= std::min(high, high - dx); ++ax) {
                const qint64 ay = (ax * 37 + dx * 11 + reach * 4) % (high - low + 1) + low;
                for (int i = 0; i < 3; ++i) {
                    qint64 first = 0, last = 0;
                    const bool covered =
                        Canvas::capsuleRow(double(ax), double(ay), double(ax + dx), double(ay + dy),
                                           1.0, ay + std::min<qint64>(0, dy) - 1 + i, first, last);
                    if (covered != any[i] ||
                        (covered && (first != ax + shape[i][0] || last != ax + shape[i][1])))
                        FAIL() << "step " << dx << "," << dy << " from " << ax << "," << ay
                               << " row " << i;
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 20'000'000);
}

TEST_F(CanvasTest, TwoPixelCurvesPaintWhatTheirSegmentsPaintOneByOne) {
    // Random walks of a two-pixel pen with steps of one row (many of one across), some
    // running off the surface, on surfaces just within and just beyond the reach of the
    // worked-out step shapes: the path as a whole against a segment at a time.
    std::mt19937 random(3607);
    auto next = [&](int n) { return int(random() % unsigned(n)); };
    for (int width : {97, int(Canvas::kStepReach) - 8, int(Canvas::kStepReach) - 7}) {
        for (int trial = 0; trial < 40; ++trial) {
            SCOPED_TRACE(testing::Message() << "width " << width << ", walk " << trial);
            std::vector<QPoint> points;
            int x = next(width), y = next(60);
            points.emplace_back(x, y);
            for (int i = 0; i < 300; ++i) {
                const int kind = next(10);
                x = kind < 3   ? x + next(3) - 1
                    : kind < 8 ? next(width + 12) - 6
                    : kind < 9 ? x + next(41) - 20
                               : (next(2) ? -50 : width + 50);
                y += next(8) == 0 ? next(5) - 2 : (next(2) ? 1 : -1);
                points.emplace_back(x, y);
            }
            Canvas whole(width, 60), each(width, 60);
            for (Canvas* c : {&whole, &each}) c->SelectObject(CreatePen(PS_SOLID, 2, kRed));
            whole.MoveToEx(points.front().x(), points.front().y());
            whole.PolylineTo(std::vector<QPoint>(points.begin() + 1, points.end()));
            each.MoveToEx(points.front().x(), points.front().y());
            for (size_t i = 1; i < points.size(); ++i) each.LineTo(points[i].x(), points[i].y());
            ASSERT_EQ(whole.image(), each.image());
        }
    }
}

TEST_F(CanvasTest, BitBltScrollsWithinOneSurfaceInEitherDirection) {
    // Rows painted in distinct colours; a copy of the surface onto itself moved by 15 rows.
    auto striped = [] {
        auto c = std::make_unique<Canvas>(8, 60);
        for (int y = 0; y < 60; ++y) c->FillRect(0, y, 8, y + 1, CreateSolidBrush(RGB(y, 0, 0)));
        return c;
    };
    auto up = striped();
    up->BitBlt(0, 0, 8, 45, *up, 0, 15);
    for (int y = 0; y < 45; ++y) EXPECT_EQ(up->GetPixel(3, y), RGB(y + 15, 0, 0)) << y;
    for (int y = 45; y < 60; ++y) EXPECT_EQ(up->GetPixel(3, y), RGB(y, 0, 0)) << y;

    auto down = striped();
    down->BitBlt(0, 15, 8, 45, *down, 0, 0);
    for (int y = 15; y < 60; ++y) EXPECT_EQ(down->GetPixel(3, y), RGB(y - 15, 0, 0)) << y;

    // Sideways, overlapping within each row.
    Canvas row(60, 2);
    for (int x = 0; x < 60; ++x) row.SetPixel(x, 0, RGB(0, x, 0));
    row.BitBlt(10, 0, 50, 1, row, 0, 0);
    for (int x = 10; x < 60; ++x) EXPECT_EQ(row.GetPixel(x, 0), RGB(0, x - 10, 0)) << x;
}

TEST_F(CanvasTest, BitBltCopiesOnlyWhatLiesOnBothSurfaces) {
    Canvas source(10, 10);
    source.FillRect(0, 0, 10, 10, CreateSolidBrush(kBlue));
    Canvas target(20, 20);
    // The source rectangle runs 5 pixels past the source's right and bottom edges.
    target.BitBlt(2, 2, 15, 15, source, 0, 0);
    EXPECT_EQ(inkBounds(target), QRect(2, 2, 10, 10));
    // A destination half outside.
    Canvas edge(20, 20);
    edge.BitBlt(-5, 15, 10, 10, source, 0, 0);
    EXPECT_EQ(inkBounds(edge), QRect(QPoint(0, 15), QPoint(4, 19)));
}

TEST_F(CanvasTest, StretchBltScalesAndMirrors) {
    Canvas source(2, 2);
    source.SetPixel(0, 0, kRed);
    source.SetPixel(1, 0, kBlue);
    source.SetPixel(0, 1, kBlack);
    Canvas big(8, 8);
    big.StretchBlt(0, 0, 4, 4, source, 0, 0, 2, 2);
    EXPECT_EQ(big.GetPixel(0, 0), kRed);
    EXPECT_EQ(big.GetPixel(1, 1), kRed);
    EXPECT_EQ(big.GetPixel(2, 0), kBlue);
    EXPECT_EQ(big.GetPixel(3, 1), kBlue);
    EXPECT_EQ(big.GetPixel(1, 3), kBlack);
    EXPECT_EQ(big.GetPixel(3, 3), kWhite);
    EXPECT_EQ(big.GetPixel(4, 0), kWhite);  // nothing beyond the destination

    // Shrinking takes, for each destination pixel, one of the source pixels it covers.
    Canvas ramp(8, 1);
    for (int x = 0; x < 8; ++x) ramp.SetPixel(x, 0, RGB(10 * x, 0, 0));
    Canvas half(5, 1);
    half.StretchBlt(0, 0, 4, 1, ramp, 0, 0, 8, 1);
    for (int x = 0; x < 4; ++x) {
        const int red = GetRValue(half.GetPixel(x, 0));
        EXPECT_TRUE(red == 20 * x || red == 20 * x + 10) << "x " << x << " red " << red;
    }
    EXPECT_EQ(half.GetPixel(4, 0), kWhite);

    // A negative destination width mirrors left to right.
    Canvas mirrored(2, 2);
    mirrored.StretchBlt(2, 0, -2, 2, source, 0, 0, 2, 2);
    EXPECT_EQ(mirrored.GetPixel(0, 0), kBlue);
    EXPECT_EQ(mirrored.GetPixel(1, 0), kRed);
    EXPECT_EQ(mirrored.GetPixel(1, 1), kBlack);
}

TEST_F(CanvasTest, FarOutsideCoordinatesAreClippedNeverFatal) {
    Canvas c(50, 40);
    c.SelectObject(CreateSolidBrush(kBlue));
    const int lo = INT_MIN, hi = INT_MAX;
    for (int width : {1, 3}) {
        for (int style : {PS_SOLID, PS_DOT}) {
            c.SelectObject(CreatePen(style, width, kRed));
            c.MoveToEx(lo, lo);
            c.LineTo(hi, hi);
            c.LineTo(lo, hi);
            c.LineTo(hi, lo);
            c.Rectangle(lo, lo, hi, hi);
            c.Ellipse(lo, lo, hi, hi);
            c.Ellipse(hi - 10, hi - 10, hi, hi);
            c.Arc(lo, lo, hi, hi, hi, 0, lo, 0);
            c.Polygon({{lo, lo}, {hi, 0}, {0, hi}});
            c.Polyline({{lo, 20}, {hi, 20}, {25, lo}});
        }
    }
    c.FillRect(lo, lo, hi, hi, CreateSolidBrush(kRed));
    c.SetPixel(hi, lo, kRed);
    EXPECT_EQ(c.GetPixel(lo, 0), CLR_INVALID);
    c.TextOut(hi, hi, "far away");
    c.TextOut(lo, lo, "far away");
    LOGFONT turned;
    turned.lfHeight = -11;
    turned.lfEscapement = 900;
    c.SelectObject(CreateFontIndirect(turned));
    c.TextOut(lo, hi, "far away");
    Canvas other(10, 10);
    c.BitBlt(lo, lo, hi, hi, other, hi, lo);
    c.StretchBlt(lo, lo, hi, hi, other, 0, 0, 10, 10);
    c.StretchBlt(0, 0, 50, 40, other, lo, lo, hi, hi);
    c.StretchBlt(hi, hi, lo, lo, other, 0, 0, 10, 10);

    // What does reach the surface is exact: the line across the whole range is a full row, the
    // huge diagonal runs through the pixel centres.
    Canvas row(50, 40);
    row.MoveToEx(lo, 7);
    row.LineTo(hi, 7);
    EXPECT_EQ(countPixels(row, kBlack), 50);
    EXPECT_EQ(inkBounds(row), QRect(0, 7, 50, 1));
    Canvas diagonal(50, 40);
    diagonal.MoveToEx(-(1 << 30), -(1 << 30));
    diagonal.LineTo(1 << 30, 1 << 30);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(diagonal.GetPixel(i, i), kBlack) << i;
    EXPECT_EQ(countPixels(diagonal, kBlack), 40);
}

TEST_F(CanvasTest, TextIsPlacedByItsTopLeftCornerOverATransparentBackground) {
    const COLORREF grey = RGB(192, 192, 192);
    Canvas c(120, 60);
    c.FillRect(0, 0, 120, 60, CreateSolidBrush(grey));
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    c.SelectObject(CreateFontIndirect(lf));
    c.SetBkMode(TRANSPARENT);
    c.SetTextColor(kRed);
    c.TextOut(10, 20, "HH");
    const SIZE cell = c.GetTextExtentPoint32("HH");
    const QRect ink = inkBounds(c, grey);
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(10, 20, cell.cx, cell.cy).contains(ink)) << ink.x() << "," << ink.y();
    EXPECT_LE(ink.left(), 12);  // the capital's stem starts at the left edge of the cell
    EXPECT_LE(ink.top(), 22);   // and its top near the cell's top
    // Only text-coloured pixels were added: the background shows between the letters.
    EXPECT_EQ(countPixels(c, kRed) + countPixels(c, grey), 120 * 60);

    // An opaque background fills exactly the text's cell.
    Canvas o(120, 60);
    o.SelectObject(CreateFontIndirect(lf));
    o.SetBkMode(OPAQUE);
    o.SetBkColor(kBlue);
    o.TextOut(10, 20, "HH");
    EXPECT_EQ(inkBounds(o), QRect(10, 20, cell.cx, cell.cy));
}

TEST_F(CanvasTest, TextExtentsComeFromTheInstalledFacesOfTheNamedFonts) {
    // "Arial" is drawn with the face of the same metrics, so widths are the same everywhere;
    // weight 600 takes the bold face.
    Canvas c(10, 10);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = 400;
    lf.lfFaceName = "Arial";
    c.SelectObject(CreateFontIndirect(lf));
    EXPECT_EQ(c.GetTextExtentPoint32("Magnetic North"), (SIZE{74, 12}));
    lf.lfWeight = 600;
    c.SelectObject(CreateFontIndirect(lf));
    EXPECT_EQ(c.GetTextExtentPoint32("Magnetic North"), (SIZE{80, 12}));
    EXPECT_EQ(c.GetTextExtentPoint32("").cx, 0);
    // "Courier New" is fixed-pitch.
    lf.lfFaceName = "Courier New";
    c.SelectObject(CreateFontIndirect(lf));
    EXPECT_EQ(c.GetTextExtentPoint32("iiii").cx, c.GetTextExtentPoint32("WWWW").cx);
    // A positive height asks for the cell height.
    lf.lfFaceName = "Arial";
    lf.lfHeight = 24;
    c.SelectObject(CreateFontIndirect(lf));
    EXPECT_NEAR(c.GetTextExtentPoint32("X").cy, 24, 1);
    EXPECT_EQ(installedFaceFor("Times New Roman"), "Liberation Serif");
}

TEST_F(CanvasTest, EscapementTurnsTextAboutItsReferencePoint) {
    Canvas c(100, 100);
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfFaceName = "Arial";
    lf.lfEscapement = 900;  // a quarter turn anticlockwise: the text reads upwards
    c.SelectObject(CreateFontIndirect(lf));
    c.SetBkMode(TRANSPARENT);
    c.TextOut(50, 80, "Depth");
    const SIZE cell = c.GetTextExtentPoint32("Depth");
    const QRect ink = inkBounds(c);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.left(), 49);
    EXPECT_LE(ink.right(), 50 + cell.cy);
    EXPECT_LE(ink.bottom(), 80);
    EXPECT_GE(ink.top(), 80 - cell.cx - 1);
    EXPECT_GT(ink.height(), ink.width());
}

TEST_F(CanvasTest, SetPixelAndGetPixelStayOnTheSurface) {
    Canvas c(5, 5);
    EXPECT_EQ(c.SetPixel(4, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(c.GetPixel(4, 4), RGB(1, 2, 3));
    EXPECT_EQ(c.SetPixel(5, 0, kRed), CLR_INVALID);
    EXPECT_EQ(c.GetPixel(-1, 0), CLR_INVALID);
    EXPECT_EQ(c.GetPixel(0, 5), CLR_INVALID);
    // A surface of no size is valid and draws nothing.
    Canvas empty(0, 10);
    EXPECT_FALSE(empty.isNull());
    empty.Rectangle(0, 0, 5, 5);
    EXPECT_EQ(empty.GetPixel(0, 0), CLR_INVALID);
}

TEST_F(CanvasTest, SaveDCAndRestoreDCBringBackObjectsAndColours) {
    Canvas c(5, 5);
    const int level = c.SaveDC();
    c.SelectObject(CreatePen(PS_DOT, 3, kRed));
    c.SetTextColor(kBlue);
    c.SetBkMode(TRANSPARENT);
    c.SaveDC();
    c.SelectObject(NullBrush());
    EXPECT_TRUE(c.RestoreDC(-1));
    EXPECT_EQ(c.currentPen(), CreatePen(PS_DOT, 3, kRed));
    EXPECT_FALSE(c.currentBrush().hollow);
    EXPECT_TRUE(c.RestoreDC(level));
    EXPECT_EQ(c.currentPen(), Pen{});
    EXPECT_EQ(c.GetTextColor(), kBlack);
    EXPECT_EQ(c.GetBkMode(), OPAQUE);
    EXPECT_FALSE(c.RestoreDC(1));
}

TEST_F(CanvasTest, RecorderKeepsEachCallWithItsCoordinatesAndTheObjectsInForce) {
    // A picture's surface with a recorder; a frame drawn in a memory surface made compatible
    // with it and copied across, as every display does.
    Canvas picture(200, 100);
    auto log = std::make_shared<DrawingRecorder>();
    picture.setRecorder(log, "pictlog");
    auto frame = Canvas::CreateCompatible(picture, 200, 110);
    ASSERT_TRUE(frame);
    frame->SetBkMode(TRANSPARENT);
    frame->FillRect(0, 0, 200, 100, CreateSolidBrush(QBColor(15)));
    const Pen old = frame->SelectObject(CreatePen(PS_SOLID, 2, QBColor(12)));
    frame->MoveToEx(10, 20);
    frame->LineTo(30, 40);
    frame->SelectObject(old);
    frame->TextOut(5, 6, "Ring size");
    picture.BitBlt(0, 0, 200, 100, *frame, 0, 0, SRCCOPY);

    EXPECT_EQ(log->lines(), (QStringList{
                                "CreateCompatibleBitmap(200, 110, memory1)",
                                "FillRect(0, 0, 200, 100, RGB(255, 255, 255))",
                                "MoveToEx(10, 20)",
                                "LineTo(30, 40)",
                                "TextOut(5, 6, \"Ring size\")",
                                "BitBlt(0, 0, 200, 100, memory1, 0, 0)",
                            }));
    const auto lines = log->calls("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].surface, "memory1");
    EXPECT_EQ(lines[0].pen, CreatePen(PS_SOLID, 2, RGB(255, 0, 0)));
    EXPECT_EQ(firstOf(log->calls("TextOut")).bkMode, TRANSPARENT);
    EXPECT_EQ(log->lines("pictlog").size(), 2);
    // The recording does not stand in for drawing: the picture got the frame's pixels.
    EXPECT_EQ(picture.GetPixel(20, 30), RGB(255, 0, 0));
}

TEST_F(CanvasTest, AFrameTooLargeForMemoryIsRefused) {
    Canvas picture(100, 100);
    auto log = std::make_shared<DrawingRecorder>();
    picture.setRecorder(log, "pictlog");
    Canvas::setMemoryLimitForTests(100 * 100);
    EXPECT_FALSE(Canvas::CreateCompatible(picture, 100, 110));
    EXPECT_TRUE(Canvas::CreateCompatible(picture, 100, 100));
    EXPECT_EQ(log->lines(), (QStringList{"CreateCompatibleBitmap(100, 110)",
                                         "CreateCompatibleBitmap(100, 100, memory1)"}));
}

TEST_F(CanvasTest, ASurfaceSavesItselfAsPng) {
    Canvas c(30, 20);
    c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
    c.Rectangle(2, 2, 28, 18);
    const QString path = QDir(root()).filePath("frame.png");
    ASSERT_TRUE(c.saveAsPng(path));
    QImage back(path);
    ASSERT_EQ(back.size(), QSize(30, 20));
    EXPECT_EQ(back.pixel(2, 2), qRgb(255, 0, 0));
    EXPECT_EQ(back.pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_FALSE(c.saveAsPng(QDir(root()).filePath("no/such/folder/x.png")));
}

TEST_F(CanvasTest, TheSameCallsDrawOnAPaintDeviceSuchAsAPrinterPage) {
    // Any paint device: here an image handed over as a device, so that the result can be seen.
    QImage page(60, 40, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        Canvas c(&page);
        EXPECT_FALSE(c.hasPixels());
        c.FillRect(0, 0, 10, 10, CreateSolidBrush(kBlue));
        c.SelectObject(CreatePen(PS_SOLID, 1, kRed));
        c.MoveToEx(INT_MIN, 30);
        c.LineTo(INT_MAX, 30);
        c.SelectObject(CreatePen(PS_SOLID, 4, kRed));
        c.SelectObject(NullBrush());
        c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        c.TextOut(INT_MAX, 5, "x");
        Canvas logo(4, 4);
        logo.FillRect(0, 0, 4, 4, CreateSolidBrush(kBlack));
        c.StretchBlt(40, 0, 8, 8, logo, 0, 0, 4, 4);
        EXPECT_EQ(c.GetPixel(1, 1), CLR_INVALID);
        c.endPainting();
    }
    EXPECT_EQ(page.pixel(5, 5), qRgb(0, 0, 255));
    EXPECT_EQ(page.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(20, 30), qRgb(255, 0, 0));
    EXPECT_EQ(page.pixel(43, 3), qRgb(0, 0, 0));

    // And a real printer writing a PDF file.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QDir(root()).filePath("page.pdf");
    printer.setOutputFileName(pdf);
    {
        Canvas c(&printer);
        EXPECT_GT(c.width(), 1000);
        c.MoveToEx(100, 100);
        c.LineTo(2000, 100);
        c.TextOut(100, 200, "Tarvik");
        c.endPainting();
    }
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

TEST_F(CanvasTest, FourBitBitmapsKeepThePaletteColours) {
    Canvas c(4, 1);
    c.SetPixel(0, 0, QBColor(12));
    c.SetPixel(1, 0, RGB(250, 10, 5));  // near light red
    c.SetPixel(2, 0, QBColor(1));
    const QImage dib = c.GetDIBits(4);
    ASSERT_EQ(dib.colorCount(), 16);
    EXPECT_EQ(dib.pixel(0, 0), toQRgb(QBColor(12)));
    EXPECT_EQ(dib.pixel(1, 0), toQRgb(QBColor(12)));
    EXPECT_EQ(dib.pixel(2, 0), toQRgb(QBColor(1)));
    Canvas printed(8, 2);
    printed.StretchDIBits(0, 0, 8, 2, 0, 0, 4, 1, dib);
    EXPECT_EQ(printed.GetPixel(2, 1), QBColor(12));
    EXPECT_EQ(printed.GetPixel(5, 0), QBColor(1));
}

// A surface resized keeps its pixels in a block that grows under them; a copy of its picture
// taken before keeps what it showed, and drawing on either leaves the other alone.
TEST(CanvasResize, AGrownSurfaceAndAnEarlierCopyOfItsPictureKeepTheirOwnPixels) {
    Canvas c(50, 40);
    c.FillRect(0, 0, 50, 40, CreateSolidBrush(RGB(10, 20, 30)));
    const QImage before = c.image();
    c.resizeSurface(50, 400, RGB(200, 0, 0));
    c.FillRect(0, 0, 10, 10, CreateSolidBrush(RGB(0, 255, 0)));
    c.resizeSurface(50, 4000, RGB(0, 0, 200));
    ASSERT_EQ(before.size(), QSize(50, 40));
    EXPECT_EQ(before.pixel(5, 5), qRgb(10, 20, 30));
    EXPECT_EQ(before.pixel(49, 39), qRgb(10, 20, 30));
    const QImage& now = c.image();
    ASSERT_EQ(now.size(), QSize(50, 4000));
    EXPECT_EQ(now.pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(now.pixel(49, 39), qRgb(10, 20, 30));
    EXPECT_EQ(now.pixel(0, 40), qRgb(200, 0, 0));
    EXPECT_EQ(now.pixel(49, 399), qRgb(200, 0, 0));
    EXPECT_EQ(now.pixel(0, 400), qRgb(0, 0, 200));
    EXPECT_EQ(now.pixel(49, 3999), qRgb(0, 0, 200));
    // Narrower and shorter, then wider: what still fits is kept, new pixels take the fill.
    const QImage grownCopy = c.image();
    c.resizeSurface(20, 30, RGB(0, 0, 0));
    c.resizeSurface(60, 50, RGB(255, 255, 255));
    EXPECT_EQ(c.image().pixel(5, 5), qRgb(0, 255, 0));
    EXPECT_EQ(c.image().pixel(19, 29), qRgb(10, 20, 30));
    EXPECT_EQ(c.image().pixel(20, 29), qRgb(255, 255, 255));
    EXPECT_EQ(c.image().pixel(5, 30), qRgb(255, 255, 255));
    EXPECT_EQ(grownCopy.pixel(49, 3999), qRgb(0, 0, 200));
}
