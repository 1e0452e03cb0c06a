#pragma once
// The page-style samples of the print window, in pixels of their pictures: a white page with the
// grid of a single panel (sample 0) or of the two-panel page (sample 1) and its depth labels, the
// chosen one framed in light green.

namespace platform {
class PictureBox;
}

void drawStyleSample(platform::PictureBox& picture, int index, bool selected);
