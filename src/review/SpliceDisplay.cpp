/*
 * Plots the two chosen runs' logs against depth, with the spliced log drawn thicker on top. Both
 * entry points draw only when two runs are chosen and channels are loaded, then hand a frame to
 * the same drawing routine, which takes the depth window, scan data and splice points from the
 * shared SpliceState. It also writes back to that state: the track positions, the segments and the
 * marker height that setSplicePoint later turns into a depth. The runs must therefore be loaded
 * and the depth window and its scale set before drawing.
 */
#include "review/SpliceDisplay.h"

#include <cmath>

#include "display/DisplayFrame.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "review/SpliceRuns.h"

namespace {

void draw(DisplayFrame& f, const SpliceView& view) {
    SpliceState& s = spliceState();
    const int W = f.width();
    const int H = f.height();
    const int n = s.SpliceChannel;
    const float T = s.SpliceTop;
    const float B = s.SpliceBottom;
    // Pixels per depth unit, as zoomSplice sets it: 400 pixels over a span of 20 give 20.
    const float S = s.SplicePointDepth;
    const float G = s.SpliceOffset > 0 ? s.SpliceOffset : 1.0f;

    const int lw = f.textSize(Format(B, "####0.00")).cx + 4;
    const float w = float(W - lw - 2) / float(view.offset ? 2 * n : n);
    for (int i = 1; i <= n; ++i) {
        s.SpliceTrackWidth(i) = w;
        s.SpliceTrackLeft(i) = i == 1 ? float(lw) : s.SpliceTrackLeft(i - 1) + w;
    }

    f.usePen(1, f.faceColour());
    // Starts at the first half interval below the top: with T = 12 and G = 5, m is 5 and the line
    // stands at 12.5.
    for (long m = long(std::trunc(T / (G * 0.5f))) + 1;; ++m) {
        const int y = CLng((double(m) * G * 0.5 - T) * S);
        if (y >= H) break;
        f.line(lw, y, W - 2, y);
    }
    platform::setStep(1);
    f.usePen(1, f.shadowColour());
    for (long m = long(std::trunc(T / G)) + 1;; ++m) {
        const int y = CLng((double(m) * G - T) * S);
        if (y >= H) break;
        f.line(lw, y, W - 2, y);
        const QString label = Format(float(double(m) * G), "####0.00");
        f.text(CLng(double(lw - f.textSize(label).cx - 2)), y - 6, label);
    }
    f.usePen(1, f.faceColour());
    for (int k = 1; k <= 4; ++k) {
        const int x = CLng(lw + (k - 1) * 0.333 * (W - lw - 2));
        f.line(x, 2, x, H - 2);
    }

    // One channel of one run over scans first..last, in the run's colour.
    auto curve = [&](int run, int i, qint32 first, qint32 last) {
        const auto& depth = s.SpliceData(run)(1);
        const auto& value = s.SpliceData(run)(i + 1);
        // Log units per pixel: a scale of 0 to 200 on a 100 pixel track gives 2, so a value of 50
        // lies 25 pixels in. An empty scale or track would break the division below, hence the 1.
        float u = (s.SpliceScaleRight(i) - s.SpliceScaleLeft(i)) / s.SpliceTrackWidth(i);
        if (u == 0 || !std::isfinite(u)) u = 1.0f;
        const float shift = run == 2 && view.offset ? float(n) * w : 0.0f;
        bool lifted = true;
        for (qint32 scan = first; scan <= last; ++scan) {
            const qint32 v = value[size_t(scan - 1)];
            if (s.noData(run, v, s.SpliceSteps(run)[size_t(scan - 1)])) {
                // The pen lifts here so that no line bridges a stretch without data.
                lifted = true;
                continue;
            }
            const double y = (double(depth[size_t(scan - 1)]) * 0.001 - T) * S;
            // A scan outside the window leaves the pen down: the next visible one is joined to the
            // last one drawn.
            if (y < 0 || y > H) continue;
            const double x = (double(v) * s.valueScale(run) - s.SpliceScaleLeft(i)) / u +
                             s.SpliceTrackLeft(i) + shift;
            const int xi = platform::heldPixel(x);
            const int yi = platform::heldPixel(y);
            if (lifted) f.dc().MoveToEx(xi, yi);
            f.dc().LineTo(xi, yi);
            lifted = false;
        }
    };
    for (int run : {1, 2}) {
        f.usePen(1, platform::QBColor(run == 1 ? 0 : 12));
        for (int i = 1; i <= n; ++i) curve(run, i, 1, s.SpliceScans(run));
    }

    if (s.SplicePointsA(1) > 0) {
        platform::setStep(2);
        // The points may have moved since the last drawing, so the segments are worked out afresh
        // before they are read.
        deriveSpliceSegments();
        const int segments = s.SplicePointsA(2) > 0 ? 3 : 2;
        for (int k = 1; k <= segments; ++k) {
            const int run = s.SegRun(k);
            // A segment that took no scan has start scan 0, which would index before the data.
            if ((run != 1 && run != 2) || s.SegStartScan(k) < 1) continue;
            f.usePen(2, platform::QBColor(run == 1 ? 0 : 12));
            for (int i = 1; i <= n; ++i) curve(run, i, s.SegStartScan(k), s.SegEndScan(k));
        }
    }

    const float marker = 17.0f + float(H - 34) * float(view.scrollValue) /
                                     float(view.scrollMax > 0 ? view.scrollMax : 1);
    // Held in pixels, not depth: with H = 434 and the bar at 50 of 100 it is 217, which
    // setSplicePoint reads as the middle of the depth window.
    s.SpliceMarkerDepth = marker;
    f.usePen(1, platform::QBColor(3), platform::PS_DOT);
    f.line(2, CLng(marker), W, CLng(marker));
    platform::setStep(3);
    f.usePen(2, platform::QBColor(13));
    for (int k : {1, 2}) {
        // An unset point is negative; an empty window would divide by zero.
        if (!(s.SplicePointsA(k) > 0) || B == T) continue;
        const double y = (s.SplicePointsA(k) - T) * H / (B - T);
        if (y > 0 && y < H) f.line(2, CLng(y), W, CLng(y));
    }
}

bool drawable() {
    const SpliceState& s = spliceState();
    return s.SpliceRunCount >= 2 && s.SpliceChannel > 0;
}

}  // namespace

void drawsplicelogs(platform::PictureBox& picture, const SpliceView& view) {
    const platform::RoutineScope routineScope("Logdisplay2_drawsplicelogs");
    if (!drawable()) return;
    const auto standby = [&view](bool shown) {
        // The callback is optional, and calling an empty std::function throws.
        if (view.standby) view.standby(shown);
    };
    standby(true);
    DoEvents();
    DisplayFrame f(picture, FrameLook{});
    if (!f) {
        standby(false);
        return;
    }
    draw(f, view);
    standby(false);
    DoEvents();
    f.close();
    DoEvents();
}

void drawsplicelogs(platform::Canvas& target, int width, int height, const SpliceView& view) {
    const platform::RoutineScope routineScope("Logdisplay2_drawsplicelogs");
    if (!drawable()) return;
    DisplayFrame f(target, width, height, FrameLook{});
    if (f) draw(f, view);
}
