#include "display/ReviewDepthDisplay.h"

#include <algorithm>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/LogNames.h"
#include "display/BullseyeDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewDrawing.h"
#include "display/ReviewLayout.h"
#include "display/ReviewScreen.h"
#include "display/TrackScales.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

using namespace platform;

namespace {

// The scroll bar's range on the main screen: the depth review steps through the file in
// thousandths of it.
constexpr int ScrollRange = 5000;

// The title of the depth or lithology column: centred when it takes less than 0.8 of the column,
// else its first characters reaching 0.7 of the column, with "..", from 14 pixels in.
void drawTitle(review::Frame& f, int left, int width, const QString& title) {
    if (0.8 * width > f.textSize(title).cx) {
        f.text(f.centredX(left, width, title), 1, title);
        return;
    }
    int n = 1;
    while (n < title.size() && f.textSize(title.left(n)).cx < 0.7 * width) ++n;
    f.text(left + 14, 1, (title.left(n) + "..").trimmed());
}

// Rows of the lithology column, filled and named between the window's top and bottom.
void drawLithology(review::Frame& f, int left, int width, int height, qint32 tk, double p) {
    const LoadedLogStore& st = loadedLogStore();
    for (int i = 1; i <= st.LithCount; ++i) {
        if (!st.lithHasDepths(i)) continue;
        double yt = (double(st.LithTop(i)) - tk * 0.001) * p + 29;
        double yb = (double(st.LithBottom(i)) - tk * 0.001) * p + 29;
        const COLORREF colour = i % 2 == 0 ? RGB(255, 255, 150) : RGB(215, 150, 255);
        bool filled = false;
        // Both ends held to the rows drawn: the tests below bound one end of a formation only,
        // and an end typed above the start, or a depth no row can hold (1e15 m in a damaged
        // file), leaves the other anywhere.
        const double foot = std::max(29.0, double(height));
        auto fillInterval = [&] {
            yt = std::clamp(yt, 29.0, foot);
            yb = std::clamp(yb, 29.0, foot);
            f.fill(left, heldPixel(yt), left + width, heldPixel(yb), colour);
            filled = true;
        };
        if (yt >= 29 && yt <= height) {
            if (yb > height) yb = height;
            fillInterval();
        }
        if (yb >= 29 && yb <= height) {
            if (yt < 29) yt = 29;
            fillInterval();
        }
        if (yt <= 29 && yb >= height) {
            yt = 29;
            yb = height;
            fillInterval();
        }
        if (!filled) continue;
        const QString name = st.LithName(i).trimmed();
        const int y = heldPixel(yt) + 2;
        if (0.9 * width > f.textSize(name).cx) {
            f.text(f.centredX(left, width, name), y, name);
        } else {
            int n = 1;
            while (n < name.size() && f.textSize(name.left(n)).cx < 0.9 * width) ++n;
            f.text(left + 3, y, (name.left(n) + "..").trimmed());
        }
    }
}

}  // namespace

void drawreviewdepthlogs(ReviewScreen& screen) {
    const RoutineScope routineScope("Logdisplay2-drawreviewlogs");
    setStep(0);
    review::RedrawStart start;
    if (!review::startRedraw(screen, start)) return;
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    // A deviation run's file offers its plan view, the path drawn when the file holds it.
    screen.setBullseyeToolVisible(reviewOffersBullseye());
    const int s = start.s;
    const int w = start.width;
    const int h = start.height;

    // Scroll bar. The time display leaves its page count as the bar's range; the depth review
    // steps through 5000 again. A window that rounds to no whole depth unit counts as one.
    screen.setScrollMax(ScrollRange);
    const float span = float((h - 29) * s * 0.001);
    const qint32 spanUnits = std::max<qint32>(CLng(span), 1);
    const qint32 pages = CLng(st.FileDepthMax) / spanUnits + 1;
    if (pages < 1) {
        screen.setScrollEnabled(false);
    } else {
        screen.setScrollEnabled(true);
        // A file of more windows than the bar has positions still pages by one position.
        const int large = std::max(ScrollRange / pages, 1);
        screen.setScrollSteps(large, large > 10 ? large / 5 : 1);
    }

    // Window.
    const int max = screen.scrollMax();
    const float top = st.FileDepthMin + (st.FileDepthMax - st.FileDepthMin) *
                                            float(screen.scrollValue()) / float(max > 0 ? max : 1);
    const qint32 tk = CLng(double(top) * 1000);
    const qint32 bk = tk + (h - 29) * s;
    const double pixelsPerUnit = 1000.0 / s;

    review::Frame f(screen.pictureSurface(), w, h, review::frameLook(start));
    if (!f.opened()) return;
    Canvas& dc = f.dc();
    setStep(1);

    const int n =
        review::layOutColumns(start.columnPos, table.DepthTrackWidth, st.DisplayLithCount);
    const ReviewLayout& l = reviewLayout();
    auto left = [&](int p) { return int(l.DispTrackLeft(p)); };
    auto width = [&](int p) { return int(l.DispTrackWidth(p)); };

    // Depth grid: minor lines every 10 pixels, major lines and labels every 50.
    review::drawHorizontalGrid(f, tk, s, h, table.ReviewBackColour);
    setStep(2);
    review::drawTrackGrids(f, h);

    // Lithology.
    if (l.LithTrackPos != 0)
        drawLithology(f, left(l.LithTrackPos), width(l.LithTrackPos), h, tk, pixelsPerUnit);

    // Scans near the window: from up to 10 depth units above it to the first past its bottom.
    setStep(3);
    const float* depths = st.logDataColumn(1, 1);
    auto d = [&](int scan) { return CLng(double(depths[scan - 1]) * 1000); };
    const review::ScanRange range = review::scansNearWindow(st.ScanCount, tk, bk, d);

    // Curves. Sensor offsets are kept in metres; a feet file's depths take them in feet.
    const float* displayDepths = st.logDataDisplayColumn(1, 1);
    const bool offsets = appState().ApplySensorOffset;
    review::drawLogCurves(f, start, range, [&](int channel) {
        const double offset = offsets ? st.chanOffsetInFileUnit(channel) : 0.0;
        return [&, offset](int scan) {
            return (double(displayDepths[scan - 1]) + offset - tk * 0.001) * pixelsPerUnit + 29;
        };
    });

    // Header band.
    setStep(4);
    f.fill(0, 0, w, 30, f.faceColour());
    for (int p = 1; p <= n; ++p) {
        const int lc = left(p);
        const int wc = width(p);
        f.usePen(1, QBColor(15));
        dc.MoveToEx(lc, 28);
        dc.LineTo(lc, 0);
        dc.LineTo(lc + wc - 2, 0);
        f.usePen(1, QBColor(0));
        f.line(lc + wc - 1, h, lc + wc - 1, -1);
        const int k = review::logInColumn(p);
        if (k == 0) continue;
        drawSwatch(f, lc, table.Track(k).DispColour);
        if (k <= 6) {
            screen.placeMoveLog(k - 1, 1, lc + wc - screen.moveLogWidth(k - 1) - 2);
            screen.yield();
        }
    }

    // Header texts: a merged file's logs whose names repeat from run to run named by their run.
    f.setTextColour(QBColor(0));
    const std::vector<QString> runs = loadedChannelRuns();
    for (int p = 1; p <= n; ++p) {
        const int lc = left(p);
        const int wc = width(p);
        const int k = review::logInColumn(p);
        const ReviewTrack* t = k ? &table.Track(k) : nullptr;
        if (t) {
            review::drawLogHeading(f, screen, k, lc, wc, runs);
            continue;
        }
        QString title, units;
        if (p == l.DepthTrackPos) {
            title = "Depth";
            units = depthColumnUnits(st.FileUnits);
        } else {
            title = "Lithology";
            units = "section";
        }
        f.setTextColour(QBColor(0));
        drawTitle(f, lc, wc, title);
        review::drawUnitsLine(f, lc, wc, units, nullptr, 0.0f, 0.0f);
    }

    // Onto the picture, and the review tools on.
    review::finishRedraw(f, screen, st.FileOrigin == LoadedFileOrigin::Tarvik);
}
