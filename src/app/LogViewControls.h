#pragma once
// The rules behind the main screen's log-view controls, apart from the widgets: which track a
// click hits, where the per-log window goes, the scale frame's filter, colour and scale steps,
// the dragged track boundary, the live scale's Apply and style switch, and the sonic amplitudes.

#include <QString>

#include <QtGlobal>

struct ReviewLayout;
struct LiveDisplayTable;
struct ReviewDisplayTable;

// The review log (1 to the count, over the log tracks only) whose track holds x strictly inside
// its edges, or 0. column receives the hit track's position.
int reviewTrackHit(const ReviewLayout& layout, int displayLogCount, double x, int& column);
// The same over the live display's columns.
int liveTrackHit(const LiveDisplayTable& table, double x, int& column);

// The track boundary within 2 pixels of x (the last one found), or 0; log receives its log.
int reviewBoundaryHit(const ReviewLayout& layout, int displayLogCount, double x, int& log);

// Where the per-log settings window goes, in twips: centred on the screen's height, its left 5
// pixels into the hit track, and pulled in to end 2 twips inside the screen's right edge.
struct WindowPlace {
    int left = 0;
    int top = 0;
};
WindowPlace logParamsPlace(int trackLeftPixels, int windowWidth, int windowHeight, int screenWidth,
                           int screenHeight, int twipsPerPixel);

// The scale frame's filter options: widths 0, 3, 7, 15 and back (-1 for another width).
int filterOption(int filterWidth);
int filterWidth(int option);

// The next entry of the vertical-scale list (count entries): one up for Decrease, one down for
// Increase, staying at the ends.
int scaleStep(int current, int count, bool increase);

// Where the dragged boundary line stands: at x, or 80 pixels into the track when x is closer.
double boundaryLine(double x, double trackLeft);
// A released boundary: widens or narrows the selected track to the line when the line is more
// than 10 pixels into it, and starts the next track after it. Returns whether a width changed.
bool releaseBoundary(ReviewDisplayTable& table, int selectedLog, double trackLeft, double lineX);

// Apply of the scale frame for live log k: the scale when its ends differ (also stored as the
// current tool's counts or calibrated scale of the log's sensor, as the style option shows), the
// thickness and the colour (held to 1 to 15) always.
void applyLiveScale(LiveDisplayTable& table, int k, double minimum, double maximum,
                    bool calibratedOption, double thickness, double colour);
// The style switch of live log k: counts (option 0) or calibrated values (option 1), with the
// scales of the log's sensor in the current tool's current mode.
void switchLiveStyle(LiveDisplayTable& table, int k, int option);

// A sonic amplitude spin: the label's number stepped by 100, kept within 100 to 2000.
int amplitudeStep(const QString& label, bool up);

// The scale frame's subject: the live log (1 to 20, over the log tracks) or the monitor trace.
struct LogViewState {
    qint16 SelectedLiveLog = 0;
    bool MonitorTraceSelected = false;
};
LogViewState& logViewState();
