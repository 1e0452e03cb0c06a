#pragma once
// The standard 16-colour palette the program names colours by (0 black ... 15 white), and the
// log colour numbers 1 to 16 that stand for entries 0 to 15.

#include <QColor>

namespace platform {

// Palette entry 0..15 (anything else gives black).
QColor paletteColour(int index);
QRgb paletteRgb(int index);
// A log's colour number 1..16 (entry number - 1).
QColor logColour(int number);

}  // namespace platform
