/*
 * Filters the two waveforms of the last sonic scan and adds them to the log picture as one row,
 * either as wiggle traces or as coloured cells. FilterSonicWaveforms has to run on a scan before
 * it is drawn, since both views read the filtered samples and, with autoscale, the peaks it leaves
 * in the shared SonicDisplayState. The colour view also needs the palette from setupsoniccolours.
 * Both views go through drawSonicRow, which handles the bitmap, row counting, scrolling and depth
 * label, and calls back for the row itself.
 */
#include "display/SonicDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "display/DisplayFrame.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

SonicDisplayState& sonicDisplayState() {
    return platform::ownedState<SonicDisplayState>();
}

namespace {

qint32 rounded(float value) {
    return qint32(std::nearbyint(value));  // halves to even
}

// One waveform; every intermediate is held as a 32-bit float. Returns the peak.
float filterWaveform(const SonicWaveformPair& in, SonicWaveformPair& out, int w, int samples) {
    // xp and yp are the previous input and high-pass output; s is the running smoothed value.
    float xp = 0.0f;
    float yp = 0.0f;
    float s = 0.0f;
    for (int i = 1; i <= samples; ++i) {
        const float x = float(in(w, i));
        // The first sample serves as its own predecessor, so a constant offset gives 0 from the
        // start. Inputs 100, 100, 110, 110 give y of 0, 0, 10, 9.
        if (i == 1) {
            xp = x;
            yp = 0.0f;
        }
        const float y = float((double(x) - double(xp)) + 0.9 * double(yp));
        xp = x;
        yp = y;
        if (i == 1) s = y;
        // Moves s 11 percent of the way to y: from s = 0, a y of 10 gives 1.1. The output stores
        // 1, but the unrounded 1.1 is carried to the next sample.
        const float z = float(double(y) - (double(y) - double(s)) * 0.89);
        out(w, i) = rounded(z);
        s = z;
    }
    float peak = 0.0f;
    // The backward pass starts from the s the forward pass ended with, and reads the rounded
    // values that pass stored. The peak is taken before rounding, so it can differ from the
    // largest stored value by up to a half.
    for (int i = samples; i >= 1; --i) {
        const float v0 = float(out(w, i));
        const float v = float(double(v0) - (double(v0) - double(s)) * 0.89);
        out(w, i) = rounded(v);
        s = v;
        if (std::fabs(v) > peak) peak = std::fabs(v);
    }
    return peak;
}

}  // namespace

void FilterSonicWaveforms() {
    SonicDisplayState& d = sonicDisplayState();
    // The arrays hold 2000 samples a waveform: a larger sample count reads and writes no further.
    const int samples =
        std::clamp<int>(runState().SonicSampleCount, 0, SonicWaveformPair::MaxSamples);
    const SonicWaveformPair& in = decodedScan().SonicWaveforms;
    d.SonicPeakNear = filterWaveform(in, d.SonicFiltered, 1, samples);
    d.SonicPeakFar = filterWaveform(in, d.SonicFiltered, 2, samples);
}

void setupsoniccolours() {
    OneBased<qint32, 40>& p = sonicDisplayState().SonicPalette;
    using platform::RGB;
    // Starting at 1 keeps the ramps from repeating a colour where they meet: entry 10 is (0, 250,
    // 250) and entry 11 is (0, 250, 225).
    for (int i = 1; i <= 10; ++i) {
        p(i) = qint32(RGB(0, 25 * i, 250));
        p(10 + i) = qint32(RGB(0, 250, 250 - 25 * i));
        p(20 + i) = qint32(RGB(25 * i, 250, 0));
        p(30 + i) = qint32(RGB(250, 250 - 25 * i, 0));
    }
}

namespace {

enum class SonicView { Traces, Colour };

// Steps common to both views: the picture's record into the bitmap, the row counted (and the
// record moved up once the rows are full), the view's row drawn, the bitmap back onto the picture.
template <class DrawRow>
void drawSonicRow(const SonicPicture& p, SonicView view, DrawRow drawRow) {
    const platform::RoutineScope routineScope("Logdisplay2-drawsoniclogs");
    DisplayState& d = displayState();
    const int W = p.width;
    const int H = p.height;
    const int fh = p.frameHeight + 3;
    const double w = double(W);
    // The extra tenth keeps the scroll's source inside the bitmap.
    std::unique_ptr<platform::Canvas> memory =
        platform::Canvas::CreateCompatible(p.picture, W, platform::heldPixel(1.1 * H));
    // Without a bitmap nothing is drawn and the row counters stay as they were.
    if (!memory) {
        DisplayFrame::bitmapProblem();
        return;
    }
    platform::Canvas& dc = *memory;
    const int saved = dc.SaveDC();
    dc.SetBkMode(platform::TRANSPARENT);
    dc.BitBlt(0, 0, W, H - fh, p.picture, 0, 0);
    const platform::Brush white = platform::CreateSolidBrush(platform::QBColor(15));
    // The foot is whitened because the copy above stops short of it; the bitmap would otherwise
    // hold undefined pixels there.
    dc.FillRect(0, H - fh, W, H, white);

    const bool traces = view == SonicView::Traces;
    const int rowHeight = traces ? 15 : 3;
    const qint32 limit = traces ? d.SonicMaxRowsTraces : d.SonicMaxRowsColour;
    // SonicRowCount is the row's place on the picture and stops at the limit; SonicRowTotal keeps
    // growing.
    ++d.SonicRowCount;
    ++d.SonicRowTotal;
    if (d.SonicRowCount > limit) {
        d.SonicRowCount = limit;
        // Moving the record up by one row pulls in up to 15 pixels from below the picture's
        // height, which the white fill then covers.
        dc.BitBlt(0, 0, W, H, dc, 0, rowHeight);
        dc.FillRect(0, H - 15, W, H, white);
    }
    // The first row lies at y = 40; the third is at 70 for traces and 46 for colours.
    const double y = 40.0 + double(rowHeight) * double(d.SonicRowCount - 1);
    const double xn = 0.08 * w;
    const double xf = 0.58 * w;
    // Chosen by the total, not by the place: once the record scrolls, the place stays at the
    // limit, and then either every new row would be labelled or none.
    if (d.SonicRowTotal % (traces ? 2 : 8) == 0) {
        const QString label =
            Format(double(linkState().CurrentDepth) * settings().DepthUnitFactor, "###0.00");
        const platform::SIZE size = dc.GetTextExtentPoint32(label);
        // The label ends 3 pixels left of the near panel and is centred vertically on the row.
        dc.TextOut(platform::heldPixel(xn - size.cx - 3), platform::heldPixel(y - size.cy * 0.5),
                   label);
    }
    drawRow(dc, w, y, xn, xf);
    dc.RestoreDC(saved);
    p.picture.BitBlt(0, 0, W, H, dc, 0, 0);
}

// The gain of a waveform: the receiver's amplitude, or with autoscale its peak in this scan.
float gainOf(bool autoscale, float amplitude, float peak) {
    if (!autoscale) return amplitude;
    // A flat waveform has a peak of 0; a gain of 1 avoids dividing by it.
    return peak == 0.0f ? 1.0f : peak;
}

double sampleX(double w, int samples, int i, double x0) {
    // With w = 1000 and 400 samples the step is 1 pixel, so sample 400 lies at x0 + 399, one step
    // short of the panel's end. Callers reach this only from loops over the samples, so samples is
    // at least 1.
    return 0.4 * w / samples * (i - 1) + x0;
}

}  // namespace

void drawsonicwavelogs(const SonicPicture& p) {
    const SonicDisplayState& s = sonicDisplayState();
    const DisplayState& d = displayState();
    // The same bound as in FilterSonicWaveforms, so the drawing stays within the arrays.
    const int n = std::clamp<int>(runState().SonicSampleCount, 0, SonicWaveformPair::MaxSamples);
    drawSonicRow(
        p, SonicView::Traces, [&](platform::Canvas& dc, double w, double y, double xn, double xf) {
            const int yi = platform::heldPixel(y);
            const platform::Pen previous =
                dc.SelectObject(platform::CreatePen(platform::PS_SOLID, 1, platform::QBColor(12)));
            for (double x0 : {xn, xf}) {
                dc.MoveToEx(platform::heldPixel(x0), yi);
                dc.LineTo(platform::heldPixel(0.4 * w + x0), yi);
            }
            // The traces are drawn with the pen the bitmap had before the baselines.
            dc.SelectObject(previous);
            const std::pair<double, float> panels[] = {
                {xn, gainOf(p.autoscale, d.SonicNearGain, s.SonicPeakNear)},
                {xf, gainOf(p.autoscale, d.SonicFarGain, s.SonicPeakFar)}};
            for (int c = 1; c <= 2; ++c) {
                const auto [x0, gain] = panels[c - 1];
                dc.MoveToEx(platform::heldPixel(x0), yi);
                // Screen y grows downwards, so positive amplitudes dip below the baseline: a value
                // of 250 at gain 500 lies 15 pixels under it.
                for (int i = 1; i <= n; ++i)
                    dc.LineTo(platform::heldPixel(sampleX(w, n, i, x0)),
                              platform::heldPixel(
                                  double(s.SonicFiltered(c, i)) * 30.0 / double(gain) + y));
            }
        });
}

void drawsonicdensitylogs(const SonicPicture& p) {
    SonicDisplayState& s = sonicDisplayState();
    const DisplayState& d = displayState();
    const int n = std::clamp<int>(runState().SonicSampleCount, 0, SonicWaveformPair::MaxSamples);
    drawSonicRow(p, SonicView::Colour,
                 [&](platform::Canvas& dc, double w, double y, double xn, double xf) {
                     const std::pair<double, float> panels[] = {
                         {xn, gainOf(p.autoscale, d.SonicNearGain, s.SonicPeakNear)},
                         {xf, gainOf(p.autoscale, d.SonicFarGain, s.SonicPeakFar)}};
                     const int yi = platform::heldPixel(y);
                     for (int c = 1; c <= 2; ++c) {
                         const auto [x0, gain] = panels[c - 1];
                         for (int i = 1; i <= n; ++i) {
                             // A ratio of 0 gives entry 20, 0.5 gives 30 and 1 gives 40. A ratio
                             // of -1 gives 0, which is raised to entry 1, and samples beyond the
                             // gain are held at the end colours.
                             const float ratio = float(s.SonicFiltered(c, i)) / gain;
                             const qint64 index = std::clamp<qint64>(
                                 qint64(roundHalfEven(double(ratio) * 20.0 + 20.0)), 1, 40);
                             s.SonicPixelColours(c, i) = s.SonicPalette(int(index));
                         }
                         for (int i = 1; i <= n; ++i) {
                             const int x = platform::heldPixel(sampleX(w, n, i, x0));
                             const auto colour = platform::COLORREF(s.SonicPixelColours(c, i));
                             // Three pixels down equals the row spacing of this view, so
                             // successive rows touch without a gap.
                             for (int k = 0; k < 3; ++k) dc.SetPixel(x, yi + k, colour);
                         }
                     }
                 });
}
