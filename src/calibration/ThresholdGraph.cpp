/*
 * Plots one sweep as a joined curve over a ten by ten grid. The full scale is read from its text
 * first, since both the value labels and the height of the points depend on it. Thresholds and
 * values then pass through thresholdX and thresholdY, whose margins match those of the grid, so
 * curve and axes agree only while both use the same numbers.
 */
#include "calibration/ThresholdGraph.h"

#include <algorithm>

#include "display/DisplayFrame.h"
#include "platform/ErrorTrap.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "runs/BenchState.h"

using namespace platform;

namespace {

const COLORREF Black = RGB(0, 0, 0);
const COLORREF White = RGB(255, 255, 255);
const COLORREF LightMagenta = RGB(255, 0, 255);

}  // namespace

// A zero or negative result also falls back to 100, so thresholdY does not divide by zero.
double thresholdFullScale(const QString& text) {
    const double l = Val(text);
    return l > 0 ? l : 100.0;
}

// Spans the axis from x = 34 to width - 12. In a picture 300 wide, threshold 127 gives 34 + 254 *
// 127 / 254 = 161.
double thresholdX(int width, double threshold) {
    return 34 + float(width - 46) * float(threshold) / 254.0f;
}

// Pixels grow downwards, so the value is taken off the base line. At height 240 and full scale
// 100, value 50 gives 210 - 200 * 50 / 100 = 110.
double thresholdY(int height, double value, double fullScale) {
    return float(height - 30) - float(height - 40) * float(value) / float(fullScale);
}

void drawthreshholdgraph(Canvas& pictthresh, int width, int height, const QString& fullScale,
                         int steps) {
    const RoutineScope routineScope("PolyCalibration_drawthreshholdgraph");
    DisplayFrame f(pictthresh, width, height, FrameLook{White, 400});
    if (!f) return;
    Canvas& dc = f.dc();
    const int SW = width;
    const int SH = height;
    const double L = thresholdFullScale(fullScale);
    const COLORREF grid = f.faceColour();

    const int yb = SH - 30;
    for (int i = 0; i <= 10; ++i) {
        const int x = heldPixel(float(34 + float(SW - 46) * i / 10.0f));
        if (i == 0) dc.MoveToEx(x, yb);
        f.usePen(1, Black);
        dc.LineTo(x, yb);
        dc.LineTo(x, yb + 2);
        f.usePen(1, grid);
        dc.LineTo(x, 10);
        dc.LineTo(x, yb);
        const QString label = " " + CStr(10 * i);
        f.text(x - f.textSize(label).cx / 2, yb + 2, label);
        dc.MoveToEx(x, yb);
    }
    for (int i = 0; i <= 10; ++i) {
        const int y = heldPixel(float(float(SH - 30) - float(SH - 40) * i / 10.0f));
        if (i == 0) dc.MoveToEx(34, y);
        f.usePen(1, Black);
        dc.LineTo(34, y);
        dc.LineTo(32, y);
        f.usePen(1, grid);
        dc.LineTo(SW - 12, y);
        dc.LineTo(34, y);
        const QString label = " " + CStr(L * i / 10);
        const SIZE size = f.textSize(label);
        f.text(34 - size.cx - 3, y - size.cy / 2, label);
        dc.MoveToEx(34, y);
    }
    // The grid lines ran over the base line, so it is drawn again in black.
    f.usePen(1, Black);
    f.line(34, yb, SW - 12, yb);
    const QString title = "Threshhold value %";
    const SIZE titleSize = f.textSize(title);
    f.text(heldPixel(34 + (SW - 12 - titleSize.cx) * 0.5), yb + 2 + titleSize.cy, title);

    const BenchState& b = benchState();
    f.useBrush(White);
    for (int j = 1; j <= steps && j <= BenchState::MaxThresholdSteps; ++j) {
        const int x = heldPixel(thresholdX(SW, b.ThresholdSteps(j)));
        const int y = heldPixel(thresholdY(SH, b.ThresholdValues(j), L));
        if (j == 1) dc.MoveToEx(x, y);
        f.usePen(1, Black);
        dc.LineTo(x, y);
        f.usePen(1, LightMagenta);
        // Largest circle first: each is filled white and would cover a smaller one drawn before
        // it.
        for (int r = 3; r >= 1; --r) dc.Ellipse(x - r, y - r, x + r, y + r);
        dc.MoveToEx(x, y);
    }
    f.close();
}
