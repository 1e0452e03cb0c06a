// Where the calibration graph puts things, and the arithmetic of its controls.

#include "calibration/CalibGraphGeometry.h"
#include "platform/HeldPixel.h"
#include "support/TarvikTest.h"

namespace {

// The margin depends on how many digits the largest count has, so 99 and 100 sit on either side of
// a step; each further digit adds less, 6, 5 and then 4 pixels.
TEST(CalibGraphGeometry, TheLeftMarginLeavesRoomForTheWidestLabel) {
    EXPECT_EQ(calGraphLeftMargin(99), 34);
    EXPECT_EQ(calGraphLeftMargin(100), 40);
    EXPECT_EQ(calGraphLeftMargin(1000), 45);
    EXPECT_EQ(calGraphLeftMargin(10000), 49);
}

TEST(CalibGraphGeometry, TicksAndPointsOfA500By300Graph) {
    // The plot spans pixels 40 to 485 across, so a count tick is 445 / 5 = 89 pixels; real values
    // rise from pixel 270 up to 10, 52 a tick.
    const CalGraphFrame f(500, 300, 500, 0, 100);
    EXPECT_EQ(f.L, 40);
    const std::vector<int> xs = {40, 129, 218, 307, 396, 485};
    const std::vector<int> ys = {270, 218, 166, 114, 62, 10};
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(f.countTickX(k), xs[size_t(k)]) << k;
        EXPECT_EQ(f.realTickY(k), ys[size_t(k)]) << k;
    }
    EXPECT_DOUBLE_EQ(f.x(250), 262.5);
    EXPECT_EQ(platform::heldPixel(f.x(250)), 262);  // halves to even
    EXPECT_EQ(f.legendX(), 136);
    EXPECT_TRUE(f.scaled());
    // A largest count of 0, or equal real ends, leaves no span to divide by.
    EXPECT_FALSE(CalGraphFrame(500, 300, 0, 0, 100).scaled());
    EXPECT_FALSE(CalGraphFrame(500, 300, 500, 5, 5).scaled());
}

TEST(CalibGraphGeometry, AxisLabels) {
    QStringList counts, reals;
    for (int k = 0; k <= 5; ++k) {
        counts << countTickLabel(k, 500);
        reals << realTickLabel(k, 0, 100.f);
    }
    EXPECT_EQ(counts, QStringList({" 0", " 100", " 200", " 300", " 400", " 500"}));
    EXPECT_EQ(reals, QStringList({"0", "20", "40", "60", "80", "100"}));
    // The label shows 15 significant digits, so the single-precision rounding of 1.1 stays visible
    // in its fifth.
    EXPECT_EQ(realTickLabel(1, 0, float(1.1 - 0)), "0.220000004768372");
    EXPECT_EQ(endValueLabel(0), "0.00");
    EXPECT_EQ(endValueLabel(12.34), "12.3");
    EXPECT_EQ(endValueLabel(-150.4), "-150");
}

TEST(CalibGraphGeometry, CoordinatesFarOutsideStayWithin32Bits) {
    EXPECT_EQ(platform::heldPixel(1e30), int(platform::kFarthestPixel));
    EXPECT_EQ(platform::heldPixel(-1e30), -int(platform::kFarthestPixel));
}

TEST(CalibGraphGeometry, ThePointerTakesTheMaxMarkerWhenBothAreNear) {
    OneBased<qint16, 2> markers;
    markers(1) = 100;
    markers(2) = 101;
    // The pointer is on marker 1 and one pixel from marker 2, yet 2 wins: the reach is one pixel
    // either way and MAX has precedence.
    EXPECT_EQ(markerUnderPointer(100, markers), 2);  // 1 pixel from both
    EXPECT_EQ(markerUnderPointer(99, markers), 1);
    EXPECT_EQ(markerUnderPointer(103, markers), 0);  // 2 pixels from MAX
    EXPECT_EQ(markerUnderPointer(98, markers), 0);
}

TEST(CalibGraphGeometry, ADraggedMarkerGivesTheCountUnderIt) {
    // (262 - 40) / (500 - 40 - 15) * 500 = 249.4, rounded down; below zero that gives -12 for
    // -11.2, and results beyond 16 bits stop at the limits.
    EXPECT_EQ(dragCount(262, 40, 15, 500, 500), 249);
    EXPECT_EQ(dragCount(30, 40, 15, 500, 500), -12);
    EXPECT_EQ(dragCount(100000, 40, 15, 500, 25000), 32767);
    EXPECT_EQ(dragCount(-100000, 40, 15, 500, 25000), -32768);
}

TEST(CalibGraphGeometry, SpinnersStepTwoPercentAndAtLeastOne) {
    struct Case {
        const char* text;
        const char* up;
        const char* down;
    };
    // The step is 2 percent or 1, whichever is larger, and the result is rounded down: 480 + 9.6
    // gives 489, and -10.5 - 1 gives -12. Text that is no number counts as 0.
    for (const Case& c :
         {Case{"480", "489", "470"}, Case{"1000", "1020", "980"}, Case{"49", "50", "48"},
          Case{"0", "1", "-1"}, Case{"cps", "1", "-1"}, Case{"-10.5", "-10", "-12"}}) {
        EXPECT_EQ(spinnerStep(c.text, true), c.up) << c.text;
        EXPECT_EQ(spinnerStep(c.text, false), c.down) << c.text;
    }
}

}  // namespace
