#include "display/TrackScales.h"

#include <cmath>

#include "display/DisplayFrame.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

int logScaleNumber(const QString& text) {
    const double s = roundHalfEven(Val(text.mid(2)));
    if (!(s >= 1.0) || s > 1.0e6) return 50;
    return int(s);
}

WindowKeys windowKeys(double top, int scale, int scaleHeight) {
    WindowKeys k;
    k.topKey = qint64(roundHalfEven(top * 1000.0));
    k.gridStep = qint64(scale) * 10;
    k.majorStep = qint64(scale) * 50;
    k.firstGridKey = (k.topKey / k.gridStep + 1) * k.gridStep;
    k.y0 = int(roundHalfEven(double(k.firstGridKey - k.topKey) / scale + 29));
    k.bottomKey = qint64(roundHalfEven(double(scaleHeight - 29) * scale + double(k.topKey)));
    k.pixelsPerUnit = 1000.0 / scale;
    return k;
}

std::vector<int> scaleLineOffsets(float left, float right, int width) {
    double range = std::fabs(double(right) - double(left));
    if (range == 0.0 || !std::isfinite(range)) range = 1.0;
    double step = std::pow(10.0, roundHalfEven(std::log10(range))) / 5.0;
    while (range / step > 7.0) step *= 2.0;
    std::vector<int> xs;
    double x = 0;
    for (int c = 0; x < width - 2;) {
        xs.push_back(int(x));
        ++c;
        x = roundHalfEven(c * step / range * (width - 2) - 1);
    }
    return xs;
}

FittedText fitText(const DisplayFrame& frame, const QString& text, int width, double fitShare,
                   double cutShare) {
    if (fitShare * width > frame.textSize(text).cx) return {text, true};
    int n = 1;
    if (frame.textSize(text.left(1)).cx < cutShare * width) {
        int reach = 1;
        while (reach < text.size() && frame.textSize(text.left(reach)).cx < cutShare * width)
            ++reach;
        n = reach + 1;
    }
    return {text.left(n).trimmed() + "..", false};
}

QString scaleValueText(float value) {
    return value >= 10.0f || value == 0.0f ? Format(value, "###,##0") : Format(value, "#0.0");
}

QString valueBoxText(float value) {
    if (std::fabs(value) < 10.0f) return Format(value, "#0.000");
    if (std::fabs(value) < 100.0f) return Format(value, "#0.00");
    return Format(value, "##,##0");
}
