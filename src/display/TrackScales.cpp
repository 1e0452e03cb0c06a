#include "display/TrackScales.h"

#include <cmath>

#include "display/DisplayFrame.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

using platform::QBColor;

int logScaleNumber(const QString& text) {
    const double s = roundHalfEven(Val(text.mid(2)));
    if (!(s >= 1.0) || s > 1.0e6) return 50;
    return int(s);
}

int timeScaleNumber(const QString& text) {
    const double v = Val(text.mid(2));
    if (!(v >= 1.0) || v > 1.0e6) return 100;
    return int(roundHalfEven(2.0 * v));
}

WindowKeys windowKeys(double top, int scale, int scaleHeight) {
    return windowKeysAt(qint64(roundHalfEven(top * 1000.0)), scale, scaleHeight);
}

WindowKeys windowKeysAt(qint64 topKey, int scale, int scaleHeight) {
    WindowKeys k;
    k.topKey = topKey;
    k.gridStep = qint64(scale) * 10;
    k.majorStep = qint64(scale) * 50;
    k.firstGridKey = (k.topKey / k.gridStep + 1) * k.gridStep;
    k.y0 = platform::heldPixel(double(k.firstGridKey - k.topKey) / scale + 29);
    k.bottomKey = qint64(roundHalfEven(double(scaleHeight - 29) * scale + double(k.topKey)));
    k.pixelsPerUnit = 1000.0 / scale;
    return k;
}

namespace {

// Calls line(x) for each scale line of the track, x from its left edge.
template <class Line>
void forEachScaleLine(float left, float right, int width, Line line) {
    double range = std::fabs(double(right) - double(left));
    if (!(range > 0.0) || !std::isfinite(range)) range = 1.0;
    double step = std::pow(10.0, roundHalfEven(std::log10(range))) / 5.0;
    while (range / step > 7.0) step *= 2.0;
    double x = 0;
    for (int c = 0; x < width - 2;) {
        line(int(x));
        ++c;
        x = platform::heldPixel(c * step / range * (width - 2) - 1);
    }
}

}  // namespace

std::vector<int> scaleLineOffsets(float left, float right, int width) {
    std::vector<int> xs;
    forEachScaleLine(left, right, width, [&xs](int x) { xs.push_back(x); });
    return xs;
}

void drawScaleLines(DisplayFrame& f, int left, int width, float leftValue, float rightValue,
                    int bottom) {
    forEachScaleLine(leftValue, rightValue, width,
                     [&](int x) { f.line(left + x, 30, left + x, bottom); });
}

int drawWindowGrid(DisplayFrame& f, const WindowKeys& keys, int height,
                   const std::vector<GridColumn>& columns, int backChoice, bool labelInSingle,
                   const char* labelFormat) {
    f.usePen(1, f.faceColour());
    for (int y = keys.y0; y < height; y += 10)
        for (const GridColumn& c : columns)
            if (c.kind != GridColumn::Labelled) f.line(c.left, y, c.left + c.width - 1, y);

    f.usePen(1, f.shadowColour());
    f.setTextColour(backChoice == 2 || backChoice == 3 ? QBColor(15) : QBColor(0));
    int tick = 0;
    qint64 key = keys.firstGridKey;
    for (int y = keys.y0; y < height; y += 10, key += keys.gridStep) {
        if (!keys.major(key)) continue;
        for (const GridColumn& c : columns) {
            if (c.kind == GridColumn::Track) f.line(c.left, y, c.left + c.width - 1, y);
            if (c.kind != GridColumn::Labelled) continue;
            tick = platform::heldPixel((c.width * 0.5 - 4) * 0.5);
            f.line(c.left, y, c.left + tick, y);
            f.line(c.left + c.width - tick - 1, y, c.left + c.width - 1, y);
            const double number = double(key) / 1000.0;
            const QString label =
                labelInSingle ? Format(float(number), labelFormat) : Format(number, labelFormat);
            f.text(f.centredX(c.left, c.width, label), f.centredY(y, label), label);
        }
    }
    f.setTextColour(QBColor(0));
    return tick;
}

void drawSwatch(DisplayFrame& f, int left, int colourNumber) {
    platform::Canvas& dc = f.dc();
    f.usePen(1, f.shadowColour());
    dc.MoveToEx(left + 2, 11);
    dc.LineTo(left + 2, 2);
    dc.LineTo(left + 12, 2);
    f.usePen(1, QBColor(15));
    dc.MoveToEx(left + 2, 11);
    dc.LineTo(left + 11, 11);
    dc.LineTo(left + 11, 2);
    f.fill(left + 3, 3, left + 11, 11, QBColor(colourNumber - 1));
}

void drawScaleEnds(DisplayFrame& f, int left, int width, int row, const QString& name,
                   float leftValue, float rightValue) {
    if (name.trimmed().toUpper() == "DEPTH") return;
    f.setTextColour(QBColor(12));
    f.text(left + 3, row, scaleValueText(leftValue));
    const QString right = scaleValueText(rightValue);
    f.text(f.rightAlignedX(left + width, 3, right), row, right);
}

void drawHeaderEdges(DisplayFrame& f, const std::vector<GridColumn>& columns, int height) {
    platform::Canvas& dc = f.dc();
    f.usePen(1, f.faceColour());
    for (const GridColumn& c : columns) {
        dc.MoveToEx(c.left, 29);
        dc.LineTo(c.left + c.width - 2, 29);
        dc.LineTo(c.left + c.width - 2, -1);
    }
    f.usePen(1, QBColor(15));
    for (const GridColumn& c : columns) {
        dc.MoveToEx(c.left, 28);
        dc.LineTo(c.left, 0);
        dc.LineTo(c.left + c.width - 2, 0);
    }
    f.usePen(1, QBColor(0));
    for (const GridColumn& c : columns)
        f.line(c.left + c.width - 1, height, c.left + c.width - 1, -1);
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
