#pragma once
// The bullseye: the picture of a hole's path that the deviation tool's runs give, drawn on the
// main screen's log picture in place of the log tracks. In the left half the plan view (the path
// seen from above on five rings about the collar, north up, "Magnetic North" above the rings and
// the ring size below them); in the right half the perspective view (the ground between the start
// and end depths as a cylinder seen from the side and a little above, turned so the chosen
// direction lies at its far side, with the path hanging in it: drop lines from the top disc, radius
// lines to the axis, the path in three dimensions and its shadow on the top disc).
//
// In review it shows a loaded deviation run's whole path, its depth window thinned to about fifty
// points; any other file gets the rings, discs and texts alone. During a deviation run it follows
// the live trace after every scan, with six current values at the top left and the depth window
// written under the cylinder.

#include <QString>
#include <QtGlobal>

namespace platform {
class PictureBox;
}

// What the bullseye asks of the screen it draws on.
class BullseyeScreen {
  public:
    virtual ~BullseyeScreen() = default;
    virtual platform::PictureBox& pictlog() = 0;
    // The texts of the bullseye panel's ring size, start depth and end depth boxes, read by the
    // review at every draw.
    virtual QString circleSizeText() = 0;
    virtual QString startDepthText() = 0;
    virtual QString endDepthText() = 0;
    // The far direction chosen in the panel ("North", "South", "East" or "West").
    virtual QString directionText() = 0;
    // Hides the review's track move button `index` (from 0).
    virtual void hideMoveLog(int index) = 0;
    virtual void disableScroll() = 0;
    virtual void showBullseyeFrame() = 0;
    // One pass of the event loop.
    virtual void yield() = 0;
};

// The bullseye of the reviewed file. It reads the panel's ring size and depth window into the
// display state at every draw: what is typed counts from the next draw on.
void drawbullseyereviewlogs(BullseyeScreen& screen);

// The live trace of a deviation run: points 1 to count in logging order, each with its offsets
// east and north of the collar and its depth (metres), point k at [k - 1].
struct BullseyeTrace {
    qint32 count = 0;
    const float* east = nullptr;
    const float* north = nullptr;
    const float* depth = nullptr;
};

// The live bullseye, drawn with the display state's ring size and depth window as they stand.
// With no live logs nothing is drawn and the picture keeps what it showed.
void drawbullseyelogs(BullseyeScreen& screen, const BullseyeTrace& trace);

// Whether the loaded file is a deviation run whose path the review draws.
bool reviewHoldsDeviationPath();

// Whether the review offers the plan view ("MB-Bullseye"): the loaded file is a run file of the
// deviation tool, whichever way it was opened. One without the path's logs draws the plan empty.
bool reviewOffersBullseye();
