#pragma once
// The splice page's plot: both chosen runs' logs on one depth axis, overlaid or side by side, a
// labelled depth grid, the marker line the scroll bar moves, the splice points and, over the two
// runs, the spliced log as it will be written. Drawing it publishes the tracks, the marker's
// position and the segments of the spliced log (SpliceState).

#include <functional>

namespace platform {
class Canvas;
class PictureBox;
}  // namespace platform

struct SpliceView {
    bool offset = false;  // "Offset log plots": the second run beside the first
    int scrollValue = 0;  // the marker's scroll bar
    int scrollMax = 100;
    // Shows or hides the page's "STANDBY ..." notice and the hourglass while the plot is drawn.
    std::function<void(bool shown)> standby;
};

// Draws on the picture; nothing with fewer than two runs chosen or no channel. The notice shows
// and the program yields once before the frame is drawn; the notice goes and the program yields
// once before and once after the frame is copied (a bitmap that cannot be made takes the notice
// down and draws nothing). A handler run in those yields must not draw the plot itself: the
// frame copied after it would be this older one.
void drawsplicelogs(platform::PictureBox& picture, const SpliceView& view);
// The same on a surface of the given size.
void drawsplicelogs(platform::Canvas& target, int width, int height, const SpliceView& view);
