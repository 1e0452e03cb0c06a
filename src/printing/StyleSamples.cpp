#include "printing/StyleSamples.h"

#include "platform/PictureBox.h"

void drawStyleSample(platform::PictureBox& picture, int index, bool selected) {
    (void)index;
    picture.ScalePixels();
    picture.Cls();
    const double w = picture.ScaleWidth();
    const double h = picture.ScaleHeight();
    picture.Box(5, 5, w - 5, h - 5, platform::RGB(255, 255, 255), true);
    if (selected)
        for (int k = 1; k <= 4; ++k) picture.Box(k, k, w - k, h - k, platform::RGB(0, 255, 0));
}
