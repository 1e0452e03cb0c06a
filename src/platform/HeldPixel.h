#pragma once
// Where a drawing's coordinates become the whole pixels a surface takes: one rule for every
// window's pictures, the printed pages and the graphs.

#include <algorithm>
#include <cmath>

namespace platform {

// The farthest a pixel is held from a surface's corner: a thousand million pixels, 2.6 km of
// paper at 9600 dpi, farther than any printout reaches, and still room in an int to add a
// surface's width to it.
constexpr double kFarthestPixel = 1.0e9;

// A coordinate in pixels as a whole pixel, rounded to the nearest, halves to even. One no int
// holds (a value of 1e30 plotted, a track edge typed 1e30 cm out) is held kFarthestPixel out, off
// every surface in its direction, where a line to it still leaves the surface the way it would;
// no number (NaN) is pixel 0. Inline and without a call: a picture places tens of thousands of
// points.
inline int heldPixel(double units) {
    if (std::isnan(units)) return 0;
    // Adding and taking away 1.5 x 2^52 leaves the nearest whole number, halves to even, for
    // anything under 2^51, as the machine rounds (the program never changes its rounding).
    constexpr double Round = 6755399441055744.0;
    return int((std::clamp(units, -kFarthestPixel, kFarthestPixel) + Round) - Round);
}

}  // namespace platform
