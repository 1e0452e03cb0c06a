#pragma once
// Looking after the review display's tracks: spacing the tracks evenly beside a depth column
// sized to its labels, and painting the colour strip from which a track's colour is picked.

#include <QRect>

#include <vector>

class ReviewScreen;

namespace platform {
class Canvas;
}

// Gives every track the same width and the depth (time) column the width of its labels, then
// redraws the review display on the screen; with no track, shows the splash frame instead.
void equispace_currentlogs(ReviewScreen& screen);

// The even spacing alone: tracks of (pictureWidth - DepthTrackWidth - lithology width) \ count
// pixels, each drawn one pixel narrower.
void spaceTracks(int pictureWidth);

// The fifteen cells of a colour strip widthTwips x heightTwips, in twips: cell i (1 to 15) in
// palette colour i - 1, from (left, top) up to (right, bottom).
std::vector<QRect> colourStripCells(int widthTwips, int heightTwips, int twipsPerPixel);
// Paints a strip's cells, outlined in black, on its picture (pixels = twips / twipsPerPixel).
void logdisp_colourpaint(platform::Canvas& strip, int widthTwips, int heightTwips,
                         int twipsPerPixel);
// The colour number (1 to 15) a click at x picks on a strip `width` wide, in the strip's units:
// (x x 15, rounded) \ (width, rounded) + 1, held to 1 to 15. Every colour band of the program
// (main screen, setup window, per-log window) picks with it.
int colourPicked(double x, double width);
