#pragma once
// The colour band of the setup window's "Log review" tab and of the per-log settings window: a
// frame "Log colour" holding the fifteen-colour band whose press picks a track colour.

#include <QSize>

#include <functional>

class QGroupBox;
class QWidget;

namespace platform {
class PictureBox;
}

// The frame (named `frameName`) with its band `logdisp_colourbox` of `size` pixels; a press on
// the band calls `press` with the button, the pointer's x and the band's width, both in the
// band's scale units.
QGroupBox* colourBandFrame(QWidget* parent, const char* frameName, QSize size,
                           std::function<void(int button, double x, double width)> press,
                           platform::PictureBox*& band);

// Paints the fifteen colours over the whole band.
void paintColourBand(platform::PictureBox& band);
