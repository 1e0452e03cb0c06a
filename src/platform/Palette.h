#pragma once
// The standard 16-colour palette the program names colours by (0 black ... 15 white).

#include <QColor>

namespace platform {

// Palette entry 0..15 (anything else gives black).
QColor paletteColour(int index);
QRgb paletteRgb(int index);

}  // namespace platform
