#pragma once
// Where the calibration graph puts things, apart from any drawing: its margins, how a count rate
// and a real value map to pixels, the axis labels, the legend, the value labels at the ends of the
// valid range, and the graph controls' arithmetic (which marker the pointer takes, the count under
// a dragged marker, a valid-count spinner's step).

#include <QString>
#include <QtGlobal>

#include "platform/OneBased.h"

// The graph's right margin, in pixels.
constexpr int CalGraphRightMarginPixels = 15;

// The left margin for a real-value axis whose top is rmax: room for its widest label.
int calGraphLeftMargin(double rmax);

// The plot of a W x H picture: x from L to W - 15, y from 10 (top) to H - 30 (bottom), counts
// 0 .. M across, real values Rmin .. Rmin + R up.
struct CalGraphFrame {
    int W = 0;
    int H = 0;
    int L = 0;
    double M = 0;     // right end of the counts axis
    double Rmin = 0;  // bottom of the real-value axis
    float R = 0;      // its range, Rmax - Rmin, in single precision

    CalGraphFrame(int width, int height, double maxCounts, double rmin, double rmax);
    // Curves and points need a counts scale and a real-value range; without them only the
    // frame and its axes are drawn.
    bool scaled() const { return M != 0 && R != 0; }
    double x(double counts) const;
    double y(double value) const;
    // Tick k = 0..5 of either axis.
    int countTickX(int k) const;
    int realTickY(int k) const;
    // x of the legend rows' markers.
    int legendX() const;
};

// The counts label of tick k: " 0", " 100" ...
QString countTickLabel(int k, double maxCounts);
// The real-value label of tick k: "0", "20" ... ("0.220000004768372" for 0.2 of 1.1 in single
// precision).
QString realTickLabel(int k, double rmin, float range);
// The label of the fit's value at an end of the valid range.
QString endValueLabel(double value);

// The marker taken by the pointer at x (0 none, 1 MIN, 2 MAX): within 1 pixel, MAX before MIN.
int markerUnderPointer(int x, const OneBased<qint16, 2>& markers);
// The count under a marker dragged to x, within what a valid-count box keeps (16 bits).
qint16 dragCount(int x, int leftMargin, int rightMargin, int width, double maxCounts);
// The valid-count box's text after a click on its spinner: 2 % of the value, at least 1.
QString spinnerStep(const QString& text, bool up);
