#include "display/ReviewTimeDisplay.h"

#include <algorithm>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/LogNames.h"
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

    // A merged file's logs whose names repeat from run to run are named by their run.
    const std::vector<QString> runs = loadedChannelRuns();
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
        if (t) {
            setStep(5);
            review::drawLogHeading(f, screen, k, lc, wc, runs);
            continue;
        }
        const QString title = p == l.LithTrackPos ? "Lithology" : "Time";
        const QString units = p == l.LithTrackPos ? "section" : "Seconds";
        f.text(f.centredX(lc, wc, title), 1, title);
        setStep(5);
        review::drawUnitsLine(f, lc, wc, units, nullptr, 0.0f, 0.0f);
    }

    review::finishRedraw(f, screen, st.FileOrigin == LoadedFileOrigin::Tarvik);
}
