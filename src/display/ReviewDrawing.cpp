#include "display/ReviewDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "display/ReviewScreen.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using namespace platform;

namespace review {

int scaleFromText(const QString& logScaleText) {
    const int s = int(roundHalfEven(Val(logScaleText.mid(2))));
    return s == 0 ? 50 : s;
}

bool startRedraw(ReviewScreen& screen, RedrawStart& out) {
    if (!loadedLogStore().FileLoaded || reviewDisplayTable().DisplayLogCount == 0) return false;
    if (screen.splashVisible()) screen.hideSplash();
    AppState& app = appState();
    app.ConfirmExit = true;
    app.ReviewLogsShown = true;
    screen.yield();
    out.columnPos = int(roundHalfEven(Val(screen.depthChannelText())));
    out.s = scaleFromText(screen.logScaleText());
    out.width = screen.pictureScaleWidth();
    out.height = screen.pictureScaleHeight();
    screen.setLineBoundary(30, out.height);
    out.lineWidth = int(roundHalfEven(Val(screen.lineThickText())));
    return true;
}

FrameLook frameLook(int backColourChoice, int lineThickness) {
    return FrameLook{displayBackground(backColourChoice), frameFontWeight(lineThickness)};
}

int layOutColumns(int depthPos, int depthWidth, int lithWidth) {
    const ReviewDisplayTable& t = reviewDisplayTable();
    ReviewLayout& l = reviewLayout();
    const int logs = std::clamp<int>(t.DisplayLogCount, 0, ReviewDisplayTable::MaxTracks);
    const bool lith = lithWidth > 0;
    const int n = logs + 1 + (lith ? 1 : 0);
    // The depth column, and the lithology column after it, stay among the columns there are.
    depthPos = std::clamp(depthPos, 1, lith ? n - 1 : n);
    l.DepthTrackPos = qint16(depthPos);
    l.LithTrackPos = qint16(lith ? depthPos + 1 : 0);
    l.ColumnCount = qint16(n);
    int k = 0;
    for (int p = 1; p <= n; ++p) {
        int width;
        if (p == l.DepthTrackPos) {
            width = depthWidth;
        } else if (p == l.LithTrackPos) {
            width = lithWidth;
        } else {
            ++k;
            width = t.Track[size_t(k)].DispRightPixel - t.Track[size_t(k)].DispLeftPixel;
        }
        const size_t i = size_t(p);
        l.DispTrackWidth[i] = width;
        l.DispTrackLeft[i] = p == 1 ? 0 : l.DispTrackLeft[i - 1] + l.DispTrackWidth[i - 1];
        l.DispTrackPos[i] = l.DispTrackLeft[i] + l.DispTrackWidth[i];
    }
    return n;
}

int logInColumn(int p) {
    const ReviewLayout& l = reviewLayout();
    if (p == l.DepthTrackPos || p == l.LithTrackPos) return 0;
    int k = p;
    if (l.DepthTrackPos < p) --k;
    if (l.LithTrackPos != 0 && l.LithTrackPos < p) --k;
    return k;
}

void drawVerticalGrid(Frame& f, int left, int width, float leftValue, float rightValue,
                      int bottom) {
    double r = std::fabs(double(rightValue) - double(leftValue));
    if (r <= 0) r = 1.0;
    const double e = roundHalfEven(std::log10(r));
    double step = std::pow(10.0, e) / 5;
    while (r / step > 7) step *= 2;
    int x = 0;
    int c = 0;
    while (x < width - 2) {
        f.line(left + x, 30, left + x, bottom);
        ++c;
        x = int(roundHalfEven(c * step / r * (width - 2) - 1));
    }
}

void drawHorizontalGrid(Frame& f, qint32 topKey, int s, int height, int backChoice) {
    const ReviewLayout& l = reviewLayout();
    const int n = l.ColumnCount;
    auto left = [&](int p) { return int(l.DispTrackLeft[size_t(p)]); };
    auto width = [&](int p) { return int(l.DispTrackWidth[size_t(p)]); };
    const qint32 firstKey = (topKey / (10 * s) + 1) * 10 * s;
    const int y0 = int(roundHalfEven(double(firstKey - topKey) / s + 29));
    f.usePen(1, f.faceColour());
    for (int y = y0; y < height; y += 10)
        for (int p = 1; p <= n; ++p)
            if (p != l.DepthTrackPos) f.line(left(p), y, left(p) + width(p) - 1, y);

    f.usePen(1, f.shadowColour());
    f.setTextColour(backChoice == 2 || backChoice == 3 ? QBColor(15) : QBColor(0));
    int row = 0;
    for (int y = y0; y < height; y += 10, ++row) {
        const qint64 key = qint64(firstKey) + qint64(row) * 10 * s;
        if (key % (50 * s) != 0) continue;
        for (int p = 1; p <= n; ++p) {
            if (p != l.DepthTrackPos) {
                f.line(left(p), y, left(p) + width(p) - 1, y);
                continue;
            }
            const int ld = left(p);
            const int wd = width(p);
            const int tick = int(roundHalfEven((wd * 0.5 - 4) * 0.5));
            f.line(ld, y, ld + tick, y);
            f.line(ld + wd - tick - 1, y, ld + wd - 1, y);
            const QString label = Format(double(key) / 1000, "####0.00");
            const SIZE size = f.textSize(label);
            f.text(int(roundHalfEven((wd - size.cx) * 0.5 + ld)),
                   int(roundHalfEven(y - size.cy * 0.5)), label);
        }
    }
    f.setTextColour(QBColor(0));
}

void drawTrackGrids(Frame& f, int height) {
    const ReviewLayout& l = reviewLayout();
    const ReviewDisplayTable& table = reviewDisplayTable();
    f.usePen(1, f.faceColour());
    for (int p = 1; p <= l.ColumnCount; ++p) {
        const int k = logInColumn(p);
        if (k == 0) continue;
        const ReviewTrack& t = table.Track[size_t(k)];
        drawVerticalGrid(f, l.DispTrackLeft[size_t(p)], l.DispTrackWidth[size_t(p)],
                         t.DispLeftValue, t.DispRightValue, height);
    }
}

void drawSwatch(Frame& f, int left, int colourNumber) {
    Canvas& dc = f.dc();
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

void drawScaleEnds(Frame& f, int left, int width, int row, const QString& name, float leftValue,
                   float rightValue) {
    if (name.trimmed().toUpper() == "DEPTH") return;
    f.setTextColour(QBColor(12));
    const QString rv = scaleEndText(rightValue);
    f.text(left + 3, row, scaleEndText(leftValue));
    f.text(left + width - 3 - f.textSize(rv).cx, row, rv);
}

void drawUnitsLine(Frame& f, int left, int width, const QString& units, const QString* logName,
                   float leftValue, float rightValue) {
    const int row = f.textSize(units).cy + 1;
    f.text(f.centredX(left, width, units), row, units);
    if (logName) drawScaleEnds(f, left, width, row, *logName, leftValue, rightValue);
}

void finishRedraw(Frame& f, ReviewScreen& screen, bool print) {
    f.close();
    const int shown = std::min<int>(reviewDisplayTable().DisplayLogCount, 6);
    for (int k = 1; k <= shown; ++k) screen.showMoveLog(k - 1);
    screen.yield();
    reviewLayout().TrackHit = 0;
    screen.enableReviewTools(print);
    screen.yield();
}

QString scaleEndText(float value) {
    return value >= 10 || value == 0 ? Format(value, "###,##0") : Format(value, "#0.0");
}

}  // namespace review
