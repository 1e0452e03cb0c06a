/*
 * Spaces the review display's tracks before a redraw, and paints and reads the strip from which a
 * track's colour is picked. The label width goes into the review display table first, because
 * spaceTracks subtracts it, and the time or depth drawing comes last, on the finished spacing. The
 * strip's cells are worked out in twips and turned into pixels only when painted.
 */
#include "display/ReviewTracks.h"

#include <algorithm>
#include <utility>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDepthDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewScreen.h"
#include "display/ReviewTimeDisplay.h"
#include "platform/Canvas.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using namespace platform;

void equispace_currentlogs(ReviewScreen& screen) {
    const RoutineScope routineScope("Logdisplay1-equispace_currentlogs");
    setStep(0);
    ReviewDisplayTable& table = reviewDisplayTable();
    if (table.DisplayLogCount <= 0) {
        screen.showSplash();
        return;
    }
    const LoadedLogStore& st = loadedLogStore();
    // The depth column is as wide as twice its deepest label in the picture's font.
    Canvas probe(1, 1);
    // The one-pixel canvas is never drawn on; it only carries the font for measuring.
    probe.SelectObject(CreateFontIndirect(logFontForPoints("Arial", 8, false)));
    const int labelWidth = probe.GetTextExtentPoint32(Format(st.FileDepthMax, "####0.00")).cx;
    table.DepthTrackWidth = 2 * labelWidth;
    spaceTracks(screen.pictureScaleWidth());
    if (appState().LogsAgainstTime) {
        drawreviewtimelogs(screen);
    } else {
        drawreviewdepthlogs(screen);
    }
}

void spaceTracks(int pictureWidth) {
    ReviewDisplayTable& table = reviewDisplayTable();
    if (table.DisplayLogCount <= 0) return;
    // Integer division drops the remainder: 710 free pixels over 4 tracks give 177 each and leave
    // 2 unused.
    const int trackWidth =
        CLng(double(pictureWidth) - table.DepthTrackWidth - loadedLogStore().DisplayLithCount) /
        table.DisplayLogCount;
    // The width is shared among the full count, but only MaxTracks entries are filled.
    for (int k = 1; k <= std::min<int>(table.DisplayLogCount, ReviewDisplayTable::MaxTracks); ++k) {
        ReviewTrack& t = table.Track(k);
        t.DispLeftPixel = (k - 1) * trackWidth;
        // The right edge is inclusive: at 177 pixels a track, track 2 runs from 177 to 353.
        t.DispRightPixel = t.DispLeftPixel + trackWidth - 1;
    }
}

std::vector<QRect> colourStripCells(int widthTwips, int heightTwips, int twipsPerPixel) {
    // With 15 twips a pixel and a width of 3060, c is 200: cell 1 runs from 15 to 170 and cell 2
    // starts at 215.
    const int c = (widthTwips - 4 * twipsPerPixel) / 15;
    std::vector<QRect> cells;
    for (int i = 1; i <= 15; ++i) {
        const int x = (i - 1) * c + twipsPerPixel;
        cells.push_back(QRect(QPoint(x, twipsPerPixel),
                              QPoint(x + c - 3 * twipsPerPixel, heightTwips - 6 * twipsPerPixel)));
    }
    return cells;
}

void logdisp_colourpaint(Canvas& strip, int widthTwips, int heightTwips, int twipsPerPixel) {
    const RoutineScope routineScope("Logdisplay1-logdisp_colourpaint");
    setStep(0);
    // Keeps the divisions below from dividing by zero.
    const int tp = std::max(twipsPerPixel, 1);
    const std::vector<QRect> cells = colourStripCells(widthTwips, heightTwips, tp);
    const Pen oldPen = strip.SelectObject(CreatePen(PS_SOLID, 1, QBColor(0)));
    for (size_t i = 0; i < cells.size(); ++i) {
        const QRect& r = cells[i];
        const int left = r.left() / tp, top = r.top() / tp;
        const int right = r.right() / tp, bottom = r.bottom() / tp;
        strip.FillRect(left, top, right, bottom, CreateSolidBrush(QBColor(int(i))));
        // The null brush leaves the fill visible inside the outline.
        const Brush oldBrush = strip.SelectObject(NullBrush());
        strip.Rectangle(left, top, right + 1, bottom + 1);
        strip.SelectObject(oldBrush);
    }
    strip.SelectObject(oldPen);
}

int colourPicked(double x, double width) {
    // A click at 25 on a strip 150 wide gives 375 / 150 + 1 = 3, which is palette colour 2.
    const qint32 w = CLng(width);
    if (w <= 0) return 1;
    // The band's last pixel would give 16, white, which the strip does not offer.
    return std::clamp<int>(CLng(x * 15.0) / w + 1, 1, 15);
}
