/*
 * Turns counts and real values into pixels and labels for the calibration graph, and pointer
 * positions back into counts. CalGraphFrame fixes the plot's size and scales once for its methods
 * to share; the free functions work from their arguments alone.
 */
#include "calibration/CalibGraphGeometry.h"

#include <cmath>
#include <limits>

#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"

int calGraphLeftMargin(double rmax) {
    if (rmax > 9999) return 49;
    if (rmax > 999) return 45;
    if (rmax > 99) return 40;
    return 34;
}

CalGraphFrame::CalGraphFrame(int width, int height, double maxCounts, double rmin, double rmax)
    : W(width),
      H(height),
      L(calGraphLeftMargin(rmax)),
      M(maxCounts),
      Rmin(rmin),
      R(float(rmax - rmin)) {}

double CalGraphFrame::x(double counts) const {
    return L + (counts / M) * (W - L - CalGraphRightMarginPixels);
}

// Pixels grow downwards, so the value is taken off the bottom edge: with H = 300, Rmin lands on
// 270 and Rmin + R on 270 - 260 = 10. R must not be 0, which scaled() tells.
double CalGraphFrame::y(double value) const {
    return (H - 30) - ((value - Rmin) / double(R)) * (H - 40);
}

int CalGraphFrame::countTickX(int k) const {
    return platform::heldPixel(L + 0.2 * k * (W - L - CalGraphRightMarginPixels));
}

int CalGraphFrame::realTickY(int k) const {
    return platform::heldPixel((H - 30) - 0.2 * k * (H - 40));
}

int CalGraphFrame::legendX() const {
    return platform::heldPixel(L + 7 + 0.2 * (W - L - CalGraphRightMarginPixels));
}

QString countTickLabel(int k, double maxCounts) {
    return Str(0.2 * k * maxCounts);
}

QString realTickLabel(int k, double rmin, float range) {
    // The step is first rounded to 15 significant digits, so 0.2 x 3 x 100 reads 60, not
    // 60.00000000000001; the range keeps its single-precision value.
    const double step = 0.2 * k * double(range);
    return CStr(rmin + Val(CStr(step)));
}

QString endValueLabel(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude > 99) return Format(value, "####0");
    if (magnitude > 9.9) return Format(value, "###0.0");
    return Format(value, "##0.00");
}

// The loop does not stop at the first hit: with markers at 100 and 101 and the pointer at 100,
// both match and 2 wins.
int markerUnderPointer(int x, const OneBased<qint16, 2>& markers) {
    int taken = 0;
    for (int i = 1; i <= 2; ++i)
        if (std::abs(x - markers(i)) < 2) taken = i;
    return taken;
}

qint16 dragCount(int x, int leftMargin, int rightMargin, int width, double maxCounts) {
    const double plot = width - leftMargin - rightMargin;
    const double c = std::floor(double(x - leftMargin) / plot * maxCounts);
    // A plot of no width gives 0 / 0 when x is on the margin; the clamp would pass that NaN on to
    // the cast.
    if (std::isnan(c)) return 0;
    return qint16(std::clamp(c, -32768.0, 32767.0));
}

// From 200 the step is 4, giving 204 or 196; from 10 it is 1, since 2 % is only 0.2. The floor
// leaves a whole number, so 10.5 goes up to 11.
QString spinnerStep(const QString& text, bool up) {
    // The box's text wholly a number, as its spinner takes it (0 for none).
    const float v = float(readTypedNumber(text).value);
    float s = 0.02f * v;
    if (s < 1) s = 1;
    const float result = up ? v + s : v - s;
    return CStr(std::floor(double(result)));
}
