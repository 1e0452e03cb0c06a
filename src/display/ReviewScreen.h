#pragma once
// What the review drawings read of and set on the screen they draw on: the log picture, the
// setup window's track-position and line-width boxes, the "Log-scale" choice, the scroll bar,
// the splash frame, the boundary guide line, the per-track move buttons and the toolbar's
// review tools. The main screen implements it; tests implement it over a recording surface.

#include <QString>

namespace platform {
class Canvas;
}

class ReviewScreen {
  public:
    virtual ~ReviewScreen() = default;

    // The log picture: its surface and its inner size in pixels.
    virtual platform::Canvas& pictureSurface() = 0;
    virtual int pictureScaleWidth() const = 0;
    virtual int pictureScaleHeight() const = 0;

    // The text of the toolbar's "Log-scale" choice ("1:200").
    virtual QString logScaleText() const = 0;
    // The setup window's depth-column position box ("Posn") and line-width box, as text.
    virtual QString depthChannelText() const = 0;
    virtual QString lineThickText() const = 0;

    // The scroll bar beside the picture.
    virtual int scrollValue() const = 0;
    virtual int scrollMax() const = 0;
    virtual void setScrollEnabled(bool enabled) = 0;
    virtual void setScrollMax(int max) = 0;
    virtual void setScrollSteps(int largeChange, int smallChange) = 0;

    // The start-up frame over the picture.
    virtual bool splashVisible() const = 0;
    virtual void hideSplash() = 0;
    virtual void showSplash() = 0;
    // The vertical guide shown while a track boundary is dragged: its extent.
    virtual void setLineBoundary(int y1, int y2) = 0;

    // The move buttons of the tracks, index 0 to 5 (track k at k - 1).
    virtual int moveLogWidth(int index) const = 0;
    virtual void placeMoveLog(int index, int top, int left) = 0;
    virtual void showMoveLog(int index) = 0;

    // The toolbar's bullseye tool, shown only for the deviation tool's files.
    virtual void setBullseyeToolVisible(bool visible) = 0;
    // "MB-Paint" and "MB-Details" switched on; "MB-Print" too when `print` is true.
    virtual void enableReviewTools(bool print) = 0;

    // One pass of the event loop: a scroll or pointer event may redraw inside it.
    virtual void yield() = 0;
};
