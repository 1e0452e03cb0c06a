#include "display/ReviewTimeDisplay.h"

#include <algorithm>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewDrawing.h"
#include "display/ReviewLayout.h"
#include "display/ReviewScreen.h"
#include "display/TrackScales.h"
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

namespace {

// The display keys times in milliseconds as Longs, with the window's end a picture below its top.
// A file's times are sums of its time steps, as large as the file says: they are held within
// about twelve days either way, where every key and window end still fits.
constexpr double TimeKeyLimit = double(1 << 30);

qint32 timeKey(double seconds) {
    return CLng(std::clamp(seconds * 1000.0, -TimeKeyLimit, TimeKeyLimit));
}

qint32 wholeSeconds(double seconds) {
    return CLng(std::clamp(seconds, -TimeKeyLimit / 1000.0, TimeKeyLimit / 1000.0));
}

}  // namespace

void drawreviewtimelogs(ReviewScreen& screen) {
    const RoutineScope routineScope("Logdisplay2-drawreviewlogs");
    setStep(0);
    review::RedrawStart start;
    if (!review::startRedraw(screen, start)) return;
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    const int s = start.s;
    const int h = start.height;

    // Scroll bar: one step per window of the file. A window that rounds to no whole second
    // counts as one.
    const float length = float((h - 29) * 0.001 * s);
    const qint32 pages = wholeSeconds(st.FileTimeEnd) / std::max<qint32>(CLng(length), 1) + 1;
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

    review::Frame f(screen.pictureSurface(), start.width, h, review::frameLook(start));
    if (!f.opened()) return;
    setStep(1);

    const int n =
        review::layOutColumns(start.columnPos, table.DepthTrackWidth, st.DisplayLithCount);
    const ReviewLayout& l = reviewLayout();
    auto left = [&](int p) { return int(l.DispTrackLeft(p)); };
    auto width = [&](int p) { return int(l.DispTrackWidth(p)); };

    // Time keys, milliseconds.
    const qint32 topKey = timeKey(double(top));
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
    auto key = [&](int i) { return timeKey(double(st.ScanTimes(i))); };
    const review::ScanRange range = review::scansNearWindow(st.ScanCount, topKey, bottomKey, key);
    review::drawLogCurves(f, start, range, [&](int) {
        return [&](int scan) {
            return (double(st.ScanTimes(scan)) - topKey * 0.001) * pixelsPerSecond + 29;
        };
    });

    // Header strip: three passes over every column.
    setStep(4);
    f.fill(0, 0, start.width, 30, f.faceColour());
    std::vector<GridColumn> columns;
    for (int p = 1; p <= n; ++p) columns.push_back({left(p), width(p)});
    drawHeaderEdges(f, columns, h);

    for (int p = 1; p <= n; ++p) {
        const int lc = left(p);
        const int wc = width(p);
        const int k = review::logInColumn(p);
        const ReviewTrack* t = k ? &table.Track(k) : nullptr;
        if (t) {
            drawSwatch(f, lc, t->DispColour);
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

    review::finishRedraw(f, screen, st.FileOrigin == LoadedFileOrigin::Tarvik);
}
