// Whole pixels of a drawing's coordinates: every window, graph and printed page places its points
// through the one rule.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

using platform::heldPixel;
using platform::kFarthestPixel;

TEST(HeldPixel, RoundsHalvesToEvenAndHoldsWhatNoSurfaceReaches) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const int far = int(kFarthestPixel);
    struct Case {
        double value;
        int pixel;
    } const cases[] = {
        {2.5, 2},         {3.5, 4},          {-2.5, -2},           {-0.5, 0},
        {0.49999999, 0},  {262.5, 262},      {1e6 + 0.5, 1000000}, {1e9 - 0.5, far},
        {1e9 + 0.6, far}, {1e30, far},       {-1e300, -far},       {inf, far},
        {-inf, -far},     {std::nan(""), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(heldPixel(c.value), c.pixel) << c.value;
    // Room in an int to add a surface's width to the farthest pixel.
    EXPECT_GT(std::numeric_limits<int>::max() - far, 100000);
}

// Every point of a picture of sound data, to a million pixels off the surface, stands where it
// stood when each picture rounded it on its own: the nearest whole pixel, halves to even.
TEST(HeldPixel, PlacesEveryPointWithinAMillionPixelsAsRoundingDid) {
    std::mt19937_64 random(77);
    std::uniform_real_distribution<double> anywhere(-1e6, 1e6);
    for (int k = 0; k < 200000; ++k) {
        const double v = k % 2 ? anywhere(random) : std::trunc(anywhere(random)) + 0.5;
        ASSERT_EQ(heldPixel(v), int(roundHalfEven(v))) << v;
        ASSERT_EQ(heldPixel(v), int(CLng(v))) << v;
    }
}
