// Where the bullseye's parts fall, and which scans or points its depth window takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "display/BullseyeGeometry.h"
#include "platform/HeldPixel.h"

namespace {

QString at(const BullseyePlace& p) {
    if (!p.placed) return "none";
    return QString("%1,%2").arg(platform::heldPixel(p.x)).arg(platform::heldPixel(p.y));
}

// Depths first, first + step, ... (count of them).
std::vector<float> depths(float first, float step, int count) {
    std::vector<float> d;
    for (int i = 0; i < count; ++i) d.push_back(first + step * float(i));
    return d;
}

}  // namespace

TEST(BullseyeGeometryTest, LayoutsOfTheReviewAndTheLivePicture) {
    const BullseyeLayout r = bullseyeReviewLayout(800, 529);
    EXPECT_EQ(r.Cx, 200);
    EXPECT_EQ(r.Cy, 234);  // 234.5 to the even 234
    EXPECT_FLOAT_EQ(r.u, 34);
    EXPECT_EQ(r.Px, 590);
    EXPECT_EQ(r.Ty, 53);
    EXPECT_EQ(r.By, 423);
    EXPECT_FLOAT_EQ(r.v, 30);
    EXPECT_FLOAT_EQ(r.L, 460.5f);

    const BullseyeLayout l = bullseyeLiveLayout(800, 529);
    EXPECT_EQ(l.Cx, 200);
    EXPECT_EQ(l.Cy, 264);
    EXPECT_FLOAT_EQ(l.u, 39);
    EXPECT_EQ(l.Px, 590);
    EXPECT_EQ(l.Ty, 53);
    EXPECT_EQ(l.By, 397);
    EXPECT_FLOAT_EQ(l.v, 34);
    EXPECT_FLOAT_EQ(l.L, 439.5f);
}

TEST(BullseyeGeometryTest, PlacesOfAPointOnThePlanAndTheTopDisc) {
    const BullseyeLayout r = bullseyeReviewLayout(800, 529);
    struct Case {
        const char* far;
        float S, E, N;
        const char* plan;
        const char* disc;
    } const cases[] = {
        {"North", 0.5f, 1, 0.5f, "268,200", "650,46"},  // 45.5 to the even 46
        {"South", 0.5f, 1, 0.5f, "268,200", "530,60"},
        {"East", 0.5f, 10, 0, "880,234", "590,-97"},
        {"West", 0.5f, 1, 0.5f, "268,200", "620,68"},
        {"North", -0.5f, 1, 0.5f, "132,268", "530,60"},  // a negative size mirrors
        {"north", 0.5f, 1, 0.5f, "268,200", "none"},     // not one of the four words
        {" North", 0.5f, 1, 0.5f, "268,200", "none"},
        {"North", 0.0f, 1, 0.5f, "none", "none"},  // ring size 0: no point anywhere
        {"North", 0.0f, 0, 0, "none", "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(at(planPlace(r, c.S, c.E, c.N)), c.plan) << c.far << " " << c.S;
        EXPECT_EQ(at(topDiscPlace(r, c.far, c.S, c.E, c.N)), c.disc) << c.far << " " << c.S;
    }
}

TEST(BullseyeGeometryTest, FarPointsAreHeldAsEveryDrawingHoldsThem) {
    const BullseyeLayout r = bullseyeReviewLayout(800, 529);
    const BullseyePlace p = planPlace(r, 1e-30f, 5, -5);
    ASSERT_TRUE(p.placed);
    EXPECT_EQ(platform::heldPixel(p.x), int(platform::kFarthestPixel));
    EXPECT_EQ(platform::heldPixel(p.y), int(platform::kFarthestPixel));
    EXPECT_EQ(platform::heldPixel(-1e300), -int(platform::kFarthestPixel));
    EXPECT_EQ(platform::heldPixel(std::numeric_limits<double>::infinity()),
              int(platform::kFarthestPixel));
    EXPECT_EQ(platform::heldPixel(std::nan("")), 0);
    EXPECT_EQ(platform::heldPixel(2.5), 2);
    EXPECT_EQ(platform::heldPixel(-0.5), 0);
}

TEST(BullseyeGeometryTest, DepthDropsLinearlyFromTheTopDiscToTheBottomDisc) {
    const BullseyeLayout r = bullseyeReviewLayout(800, 529);
    EXPECT_DOUBLE_EQ(depthDrop(r, 0, 20, 10), 185);
    EXPECT_DOUBLE_EQ(depthDrop(r, 0, 20, 20), 370);
    EXPECT_DOUBLE_EQ(depthDrop(r, 10, 20, 5), -185);
    EXPECT_DOUBLE_EQ(depthDrop(r, 7, 7, 30), 0);  // a window of no length
}

TEST(BullseyeGeometryTest, LabelsAndTexts) {
    struct Case {
        const char* far;
        const char *label, *left, *right;
    } const cases[] = {{"North", "North", "West", "East"},   {"South", "South", "East", "West"},
                       {"East", "East", "North", "South"},   {"West", "West", "South", "North"},
                       {" East ", "East", "North", "South"}, {"north", "north", "north", "north"}};
    for (const Case& c : cases) {
        const BullseyeLabels l = bullseyeLabels(c.far);
        EXPECT_EQ(l.far, c.label);
        EXPECT_EQ(l.left, c.left);
        EXPECT_EQ(l.right, c.right);
    }
    EXPECT_EQ(ringSizeText(0.5f), "Ring size 0.5 metres");
    EXPECT_EQ(ringSizeText(12.0f), "Ring size 12.0 metres");
    EXPECT_EQ(ringSizeText(-0.5f), "Ring size -0.5 metres");
    EXPECT_EQ(ringSizeText(0.0f), "Ring size 0.0 metres");
    EXPECT_EQ(depthRangeText(0, 20), "Depth range 0.0 to 20.0 metres");
}

TEST(BullseyeGeometryTest, ReviewWindowOverTheFilesScans) {
    const std::vector<float> d = depths(5, 1, 100);  // 5 ... 104 m
    struct Case {
        float start, end;
        qint32 from, to, step;
    } const cases[] = {
        {10, 20, 7, 16, 1},   // the scan on the start depth is left out
        {0, 100, 2, 96, 2},   // above the first scan: never the first scan
        {5, 20, 1, 16, 1},    // the first scan on the start depth is inside
        {0, 3, 2, 100, 2},    // end above every scan: to the last scan
        {0, 500, 2, 100, 2},  // end beyond the last
    };
    for (const Case& c : cases) {
        const BullseyeWindow w = bullseyeReviewWindow(d.data(), qint32(d.size()), c.start, c.end);
        EXPECT_EQ(w.StartIndex, c.from) << c.start << "-" << c.end;
        EXPECT_EQ(w.EndIndex, c.to) << c.start << "-" << c.end;
        EXPECT_EQ(w.IndexStep, c.step) << c.start << "-" << c.end;
    }
    // The thinning by the window's span: to about fifty points, halves to even.
    const std::vector<float> many = depths(1, 1, 400);
    for (const auto& [span, step] :
         std::vector<std::pair<int, int>>{{50, 1}, {74, 1}, {75, 2}, {125, 2}, {175, 4}}) {
        const BullseyeWindow w = bullseyeReviewWindow(many.data(), 400, 1, float(1 + span));
        EXPECT_EQ(w.EndIndex - w.StartIndex, span);
        EXPECT_EQ(w.IndexStep, step) << span;
    }
}

TEST(BullseyeGeometryTest, ReviewWindowOfALongFileAndOfNoScans) {
    // 80,000 scans: the indexes are whole 32-bit numbers.
    const std::vector<float> d = depths(0.01f, 0.01f, 80000);
    const BullseyeWindow all = bullseyeReviewWindow(d.data(), 80000, 0, 1000);
    EXPECT_EQ(all.StartIndex, 2);
    EXPECT_EQ(all.EndIndex, 80000);
    EXPECT_EQ(all.IndexStep, 1600);
    // No scans: nothing read, and the window is empty.
    const BullseyeWindow none = bullseyeReviewWindow(nullptr, 0, 0, 20);
    EXPECT_GT(none.StartIndex, none.EndIndex);
}

TEST(BullseyeGeometryTest, LiveWindowOverTheTrace) {
    struct Case {
        std::vector<float> trace;
        float start, end;
        qint32 from, to;
    } const cases[] = {
        {depths(5, 1, 10), 8, 12, 5, 8},    // down: beyond 8 up to 12
        {depths(14, -1, 10), 8, 12, 4, 7},  // up: beyond 12 up to 8
        {depths(5, 1, 10), 5, 12, 1, 8},    // the first point on the near boundary is inside
        {depths(14, -1, 10), 8, 14, 1, 7},
        {{7}, 0, 20, 1, 1},  // one point: the second branch
        {{30}, 0, 20, 1, 1},
        {depths(25, 1, 10), 0, 20, 1, 10},  // all deeper than the end: 1 to n
        {{5, 8, 6, 9}, 6.5f, 8.5f, 4, 3},   // a trace turning back keeps the last that qualifies
    };
    for (const Case& c : cases) {
        qint32 from = -1, to = -1;
        GetBullseyeDepthIndex(c.trace.data(), qint32(c.trace.size()), c.start, c.end, from, to);
        EXPECT_EQ(from, c.from) << c.trace.front() << " " << c.start << "-" << c.end;
        EXPECT_EQ(to, c.to) << c.trace.front() << " " << c.start << "-" << c.end;
    }
}
