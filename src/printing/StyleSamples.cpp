/*
 * Paints a small picture of log grid paper: drawStyleSample clears the box, sets the pixel scale,
 * lays the white page and lets verticals and horizontals rule it. Fine light lines go down first,
 * so the dark ones, on every fifth of them, stay on top. An index other than 0 or 1 leaves the
 * page blank.
 */
#include "printing/StyleSamples.h"

#include <functional>

#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/PictureBox.h"

using platform::COLORREF;
using platform::PictureBox;
using platform::RGB;

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
// The height of 180 is a multiple of both steps, 3 and 15, so the last line falls exactly on
// kBottom.
constexpr int kTop = 15, kBottom = 195;

void verticals(PictureBox& p, int x1, int x2, int step, COLORREF colour) {
    for (int x = x1; x <= x2; x += step) p.Line(x, kTop, x, kBottom, colour);
}

// The horizontal lines across x1 to x2; with labels, each other major line carries its depth
// (0, 10, 20 ...) with its top 4 pixels above the line, placed by `labelX` from its width.
void horizontals(PictureBox& p, int x1, int x2, int step, COLORREF colour,
                 const std::function<double(double width)>& labelX = {}) {
    for (int k = 0, y = kTop; y <= kBottom; ++k, y += step) {
        p.Line(x1, y, x2, y, colour);
        // At step 15 there are 13 lines, k 0 to 12; the even ones read 0, 10 and so on to 60.
        if (!labelX || k % 2 != 0) continue;
        const QString label = Format(k / 2 * 10, "#0");
        p.setCurrentX(labelX(p.TextWidth(label)));
        p.setCurrentY(y - 4);
        p.Print(label);
    }
}

}  // namespace

void drawStyleSample(PictureBox& p, int index, bool selected) {
    platform::RoutineScope routine("Logprintexport_drawlogstyle");
    p.Cls();
    p.ScalePixels();
    const int w = int(p.ScaleWidth()), h = int(p.ScaleHeight());
    p.Box(5, 5, w - 5, h - 5, RGB(255, 255, 255), true);
    if (selected)
        for (int k = 1; k <= 4; ++k) p.Box(k, k, w - k, h - k, RGB(0, 255, 0));
    if (index == 0) {
        verticals(p, 20, 110, 3, kLightGrey);
        horizontals(p, 20, 110, 3, kLightGrey);
        verticals(p, 20, 110, 15, kDarkGrey);
        // Right aligned: a label 12 wide starts at 6 and ends 2 pixels left of the grid.
        horizontals(p, 20, 110, 15, kDarkGrey, [](double width) { return 20 - 2 - width; });
    } else if (index == 1) {
        platform::setStep(1);
        verticals(p, 18, 33, 3, kLightGrey);
        verticals(p, 48, 108, 3, kLightGrey);
        horizontals(p, 18, 33, 3, kLightGrey);
        horizontals(p, 48, 108, 3, kLightGrey);
        verticals(p, 18, 33, 15, kDarkGrey);
        verticals(p, 48, 108, 15, kDarkGrey);
        horizontals(p, 48, 108, 15, kDarkGrey);
        // Labels start in the gap between the panels, which runs from 33 to 48.
        horizontals(p, 18, 33, 15, kDarkGrey, [](double) { return 37.0; });
    }
}
