#pragma once
// The live display of a run sampled by depth: the last scans' curves against depth on the main
// screen's log picture, the window following the tool so that a chosen share of the picture lies
// ahead of it, with the monitor trace of an earlier run, the depth track with its casing and a
// sketch of the tool, the magnetic-marker and lithology tracks and the header strip.
//
// Each call draws one whole frame and publishes the track layout (`AcqTrackLeft`,
// `AcqTrackWidth`, `AcqMarkerTrack`, `AcqLithTrack`) for the main screen's mouse handler.

#include <QString>

#include "display/TrackScales.h"

namespace platform {
class PictureBox;
}

// What the live depth display uses of the main screen.
class LiveDepthScreen {
  public:
    virtual ~LiveDepthScreen() = default;
    virtual platform::PictureBox& pictlog() = 0;
    // The current text of the toolbar's "Log-scale" tool, such as "1:200".
    virtual QString logScaleText() = 0;
    // The setup window's share of the window, in percent, kept ahead of the tool.
    virtual QString percentDepthOffsetText() = 0;
    virtual void hideBullseyeFrame() = 0;
    // The boundary line from row y1 to row y2 of the picture.
    virtual void setBoundary(int y1, int y2) = 0;
    virtual void disableScroll() = 0;
};

void drawacquiredepthlogs(LiveDepthScreen& screen);

// The live display of a run sampled by time: the same tracks, grid, curves, value boxes and
// headers, with the time track in the depth track's place and the window following the run's
// elapsed time so that the chosen share of the picture lies below the present time. No marker,
// lithology or monitor column is drawn (the mouse handler is told so: `AcqMarkerTrack` and
// `AcqLithTrack` are 0).
void drawacquiretimelogs(LiveDepthScreen& screen);

// The time window of one call: S (thousandths of a second per pixel: twice the scale number, a
// scale text without a number of at least 1 drawing at 1:50), the span shown below row 29
// (seconds), the top (seconds, never below 0) with the window's keys and grid, and the row of the
// present time.
struct LiveTimeWindow {
    int scale = 0;
    float span = 0;
    float top = 0;
    WindowKeys keys;
    double nowY = 0;
};
LiveTimeWindow liveTimeWindow(const QString& scaleText, int scaleHeight, double percent,
                              qint32 runTime);
