/*
 * Carries out the steps that both review redraws share, from reading the settings to putting the
 * finished frame on the picture. The order matters: startRedraw must succeed first, and
 * layOutColumns must publish the shared layout before the grids or logInColumn read it. Column
 * numbers count places on the picture, while track numbers count positions in the display table;
 * logInColumn turns the first into the second. finishRedraw comes last, since it closes the frame.
 */
#include "display/ReviewDrawing.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/LogNames.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "display/ReviewScreen.h"
#include "display/TrackScales.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"

using namespace platform;

namespace review {

bool startRedraw(ReviewScreen& screen, RedrawStart& out) {
    // Returning here leaves `out`, the splash and the flags as they were.
    if (!loadedLogStore().FileLoaded || reviewDisplayTable().DisplayLogCount == 0) return false;
    if (screen.splashVisible()) screen.hideSplash();
    AppState& app = appState();
    app.ConfirmExit = true;
    app.ReviewLogsShown = true;
    // The settings and the picture size are read after this yield, so a change made while it runs
    // goes into this redraw.
    screen.yield();
    // The setup window's Posn and line thickness, whole: a text they cannot take (typed, not yet
    // refused by the window's OK) draws as the window first shows them.
    out.columnPos =
        CInt(usableBoxNumber(BoxNumber::DepthColumn, screen.depthChannelText()).value_or(2.0));
    out.s = logScaleNumber(screen.logScaleText());
    out.width = screen.pictureScaleWidth();
    out.height = screen.pictureScaleHeight();
    screen.setLineBoundary(30, out.height);
    out.lineWidth =
        CInt(usableBoxNumber(BoxNumber::LineWidth, screen.lineThickText()).value_or(1.0));
    return true;
}

FrameLook frameLook(const RedrawStart& start) {
    FrameLook look = frameLookOf(reviewDisplayTable().ReviewBackColour, start.lineWidth);
    // The centring rule is set over whatever frameLookOf chose; the rest of the look is kept.
    look.centring = FrameLook::Centring::WholeSum;
    return look;
}

int layOutColumns(int depthPos, int depthWidth, int lithWidth) {
    const ReviewDisplayTable& t = reviewDisplayTable();
    ReviewLayout& l = reviewLayout();
    // Holding the count to 0 to 8 keeps Track(k) below within the table. With 3 logs and a
    // lithology column n is 5, and the depth column can stand at 1 to 4, which leaves a place
    // after it for the lithology.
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
            // k moves on only at log columns. As the depth and lithology columns each take exactly
            // one of the n places, k ends at `logs` and never passes it.
            ++k;
            width = t.Track(k).DispRightPixel - t.Track(k).DispLeftPixel;
        }
        l.DispTrackWidth(p) = width;
        // Each left edge needs the column before it, so the loop must run from left to right.
        // Widths of 60, 100 and 120 give left edges 0, 60 and 160, and right edges 60, 160 and
        // 280.
        l.DispTrackLeft(p) = p == 1 ? 0 : l.DispTrackLeft(p - 1) + l.DispTrackWidth(p - 1);
        l.DispTrackPos(p) = l.DispTrackLeft(p) + l.DispTrackWidth(p);
    }
    return n;
}

int logInColumn(int p) {
    const ReviewLayout& l = reviewLayout();
    if (p == l.DepthTrackPos || p == l.LithTrackPos) return 0;
    // Takes off one for each special column to the left of p. With depth at 2 and lithology at 3,
    // column 4 gives 4 - 1 - 1 = track 2, and column 1 stays track 1.
    int k = p;
    if (l.DepthTrackPos < p) --k;
    // Position 0 means no lithology column; without the first test it would count as lying left of
    // every column and shift the tracks by one.
    if (l.LithTrackPos != 0 && l.LithTrackPos < p) --k;
    return k;
}

void drawHorizontalGrid(Frame& f, qint32 topKey, int s, int height, int backChoice) {
    const ReviewLayout& l = reviewLayout();
    std::vector<GridColumn> columns;
    // The lithology column is passed as a plain track column; only the depth column is marked for
    // labels.
    for (int p = 1; p <= l.ColumnCount; ++p)
        columns.push_back({int(l.DispTrackLeft(p)), int(l.DispTrackWidth(p)),
                           p == l.DepthTrackPos ? GridColumn::Labelled : GridColumn::Track});
    drawWindowGrid(f, windowKeysAt(topKey, s, height), height, columns, backChoice, false);
}

void drawTrackGrids(Frame& f, int height) {
    const ReviewLayout& l = reviewLayout();
    const ReviewDisplayTable& table = reviewDisplayTable();
    f.usePen(1, f.faceColour());
    for (int p = 1; p <= l.ColumnCount; ++p) {
        const int k = logInColumn(p);
        if (k == 0) continue;
        const ReviewTrack& t = table.Track(k);
        drawScaleLines(f, l.DispTrackLeft(p), l.DispTrackWidth(p), t.DispLeftValue,
                       t.DispRightValue, height);
    }
}

void drawLogHeading(Frame& f, ReviewScreen& screen, int k, int left, int width,
                    const std::vector<QString>& runs) {
    const ReviewDisplayTable& table = reviewDisplayTable();
    const int shown = std::clamp<int>(table.DisplayLogCount, 0, ReviewDisplayTable::MaxTracks);
    // Channel 1 has its run at index 0. A track without a channel, or with one past the end of the
    // list, gets an empty run and so keeps its bare title.
    const auto runOf = [&runs](const ReviewTrack& t) {
        const size_t c = size_t(t.DispChannel - 1);
        return t.DispChannel >= 1 && c < runs.size() ? runs[c] : QString();
    };
    std::vector<QString> names;
    // Collects the names of all shown tracks, track k's own included, since the heading needs them
    // to see how far a name can be cut.
    for (int j = 1; j <= shown; ++j) {
        const ReviewTrack& t = table.Track(j);
        const QString run = runOf(t);
        names.push_back(run.isEmpty() ? t.DispTitle.trimmed()
                                      : nameWithRun(t.DispTitle.trimmed(), run));
    }
    const ReviewTrack& t = table.Track(k);
    // The move buttons of the first six tracks stand over the title row's right end.
    const int nameRight = k <= 6 ? left + width - screen.moveLogWidth(k - 1) - 4 : left + width - 2;
    drawLogTrackHeading(f, left, width, nameRight,
                        {t.DispTitle.trimmed(), runOf(t), t.DispUnits.trimmed(),
                         !namesDepth(t.DispName), t.DispLeftValue, t.DispRightValue},
                        names);
}

void drawUnitsLine(Frame& f, int left, int width, const QString& units, const QString* logName,
                   float leftValue, float rightValue) {
    const int row = f.textSize(units).cy + 1;
    f.text(f.centredX(left, width, units), row, units);
    // A null logName marks a column without a scale, whose two end values are then ignored.
    if (logName) drawScaleEnds(f, left, width, row, *logName, leftValue, rightValue);
}

void finishRedraw(Frame& f, ReviewScreen& screen, bool print) {
    f.close();
    // Only the first six tracks have move buttons, numbered from 0, so a table of 8 tracks shows
    // buttons 0 to 5.
    const int shown = std::min<int>(reviewDisplayTable().DisplayLogCount, 6);
    for (int k = 1; k <= shown; ++k) screen.showMoveLog(k - 1);
    screen.yield();
    // Cleared after the yield, so that a hit stored while it ran does not outlast the redraw.
    reviewLayout().TrackHit = 0;
    screen.enableReviewTools(print);
    screen.yield();
}

}  // namespace review
