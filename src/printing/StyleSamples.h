#pragma once
// The page-style samples of the print window: a small picture of each page style, the chosen one
// framed in light green.

namespace platform {
class PictureBox;
}

// Draws sample `index` (0 single panel, 1 two panels) on its picture, in pixels: the white page
// and, when selected, the green frame. This version shows the pages blank.
void drawStyleSample(platform::PictureBox& picture, int index, bool selected);
