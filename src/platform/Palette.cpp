/*
 * Looks up one of sixteen fixed colours by its index, giving it as a QRgb or, through the same
 * lookup, as a QColor.
 */
#include "platform/Palette.h"

namespace platform {

namespace {
constexpr QRgb kPalette[16] = {
    qRgb(0, 0, 0),       qRgb(0, 0, 128),   qRgb(0, 128, 0),   qRgb(0, 128, 128),
    qRgb(128, 0, 0),     qRgb(128, 0, 128), qRgb(128, 128, 0), qRgb(192, 192, 192),
    qRgb(128, 128, 128), qRgb(0, 0, 255),   qRgb(0, 255, 0),   qRgb(0, 255, 255),
    qRgb(255, 0, 0),     qRgb(255, 0, 255), qRgb(255, 255, 0), qRgb(255, 255, 255),
};
}  // namespace

QRgb paletteRgb(int index) {
    // The range is tested before the read, so neither -1 nor 16 reaches outside the table.
    return (index >= 0 && index < 16) ? kPalette[index] : kPalette[0];
}
QColor paletteColour(int index) {
    return QColor(paletteRgb(index));
}

}  // namespace platform
