#include "display/ReviewTimeDisplay.h"

#include <algorithm>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewDrawing.h"
#include "display/ReviewLayout.h"
#include "display/ReviewScreen.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using namespace platform;

namespace {

// A log track's title: centred when it takes less than 0.8 of the track; else, right of the
// swatch, its characters up to one past the first count reaching 0.7 of the track, with "..".
// The time and lithology titles are always centred.
void drawTitle(review::Frame& f, int left, int width, const QString& title, bool logTrack) {
    if (!logTrack || 0.8 * width > f.textSize(title).cx) {
        f.text(f.centredX(left, width, title), 1, title);
        return;
    }
    int m = 1;
    while (m < title.size() && f.textSize(title.left(m)).cx < 0.7 * width) ++m;
    const int n = m == 1 ? 1 : m + 1;
    f.text(left + 14, 1, (title.left(n) + "..").trimmed());
}

}  // namespace

void drawreviewtimelogs(ReviewScreen& screen) {
    const RoutineScope routineScope("Logdisplay2-drawreviewlogs");
    setStep(0);
    review::RedrawStart start;
    if (!review::startRedraw(screen, start)) return;
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    const int timePos = start.columnPos;
    const int s = start.s;
    const int w = start.width;
    const int h = start.height;
    const int lineWidth = start.lineWidth;

    // Scroll bar: one step per window of the file. A window that rounds to no whole second
    // counts as one.
    const float length = float((h - 29) * 0.001 * s);
    const qint32 pages = CLng(st.FileTimeEnd) / std::max<qint32>(CLng(length), 1) + 1;
    if (pages >= 1) {
        screen.setScrollEnabled(true);
        screen.setScrollMax(pages);
        int large = pages / 10;
        if (large == 0) large = 1;
        screen.setScrollSteps(large, large > 10 ? large / 5 : 1);
    } else {
        screen.setScrollEnabled(false);
    }
    const int max = screen.scrollMax();
    const float top = st.FileTimeStart + (st.FileTimeEnd - st.FileTimeStart) *
                                             float(screen.scrollValue()) / float(max > 0 ? max : 1);

    review::Frame f(screen.pictureSurface(), w, h,
                    review::frameLook(table.ReviewBackColour, lineWidth));
    if (!f.opened()) return;
    Canvas& dc = f.dc();
    setStep(1);

    const int n = review::layOutColumns(timePos, table.DepthTrackWidth, st.DisplayLithCount);
    const ReviewLayout& l = reviewLayout();
    auto left = [&](int p) { return int(l.DispTrackLeft[size_t(p)]); };
    auto width = [&](int p) { return int(l.DispTrackWidth[size_t(p)]); };

    // Time keys, milliseconds.
    const qint32 topKey = CLng(double(top) * 1000);
    const qint32 bottomKey = topKey + (h - 29) * s;
    const double pixelsPerSecond = 1000.0 / s;

    // Time grid, the lithology column included: minor lines every 10 pixels, major lines and
    // labels every 50.
    review::drawHorizontalGrid(f, topKey, s, h, table.ReviewBackColour);
    setStep(2);
    review::drawTrackGrids(f, h);

    // Scans from the last one more than 10 seconds above the window to the first past its
    // bottom.
    setStep(3);
    const int scans = st.ScanCount;
    auto key = [&](int i) { return CLng(double(st.ScanTimes[size_t(i)]) * 1000); };
    int first = 1;
    while (first < scans && key(first) < topKey - 10000) ++first;
    first = std::max(first - 1, 1);
    int last = 1;
    while (last < scans && key(last) < bottomKey) ++last;

    for (int p = 1; p <= n && scans > 0; ++p) {
        const int k = review::logInColumn(p);
        if (k == 0) continue;
        const ReviewTrack& t = table.Track[size_t(k)];
        const int ch = t.DispChannel;
        if (ch < 1 || ch + 1 > LoadedLogStore::MaxLogs) continue;
        const float* values = st.logDataDisplayColumn(t.DispCalibrated ? 2 : 1, ch + 1);
        f.usePen(lineWidth, QBColor(t.DispColour - 1));
        review::CurveTrack track{left(p), width(p), t.DispLeftValue, t.DispRightValue,
                                 t.DispPlotType, w};
        review::drawCurve(
            dc, track, first, last, st.LoadedNullValue,
            [&](int scan) { return values[scan - 1]; },
            [&](int scan) {
                return (double(st.ScanTimes[size_t(scan)]) - topKey * 0.001) * pixelsPerSecond +
                       29;
            });
    }

    // Header strip: three passes over every column.
    setStep(4);
    f.fill(0, 0, w, 30, f.faceColour());
    f.usePen(1, f.faceColour());
    for (int p = 1; p <= n; ++p) {
        dc.MoveToEx(left(p), 29);
        dc.LineTo(left(p) + width(p) - 2, 29);
        dc.LineTo(left(p) + width(p) - 2, -1);
    }
    f.usePen(1, QBColor(15));
    for (int p = 1; p <= n; ++p) {
        dc.MoveToEx(left(p), 28);
        dc.LineTo(left(p), 0);
        dc.LineTo(left(p) + width(p) - 2, 0);
    }
    f.usePen(1, QBColor(0));
    for (int p = 1; p <= n; ++p)
        f.line(left(p) + width(p) - 1, h, left(p) + width(p) - 1, -1);

    for (int p = 1; p <= n; ++p) {
        const int lc = left(p);
        const int wc = width(p);
        const int k = review::logInColumn(p);
        const ReviewTrack* t = k ? &table.Track[size_t(k)] : nullptr;
        if (t) {
            review::drawSwatch(f, lc, t->DispColour);
            if (k <= 6) {
                screen.placeMoveLog(k - 1, 1, lc + wc - screen.moveLogWidth(k - 1) - 2);
                screen.yield();
            }
        }
        f.setTextColour(QBColor(0));
        QString title = "Time";
        QString units = "Seconds";
        if (p == l.LithTrackPos) {
            title = "Lithology";
            units = "section";
        } else if (t) {
            title = t->DispTitle.trimmed();
            units = t->DispUnits.trimmed();
        }
        drawTitle(f, lc, wc, title, t != nullptr);
        setStep(5);
        review::drawUnitsLine(f, lc, wc, units, t ? &t->DispName : nullptr,
                              t ? t->DispLeftValue : 0.0f, t ? t->DispRightValue : 0.0f);
    }

    review::finishRedraw(f, screen, st.FileOrigin == "Tarvik");
}
