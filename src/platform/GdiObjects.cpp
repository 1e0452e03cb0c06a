/*
 * Translates colours and font descriptions between the program's own values and Qt's. Colours
 * cross by repacking their channels, and system colours are read from the application's current
 * palette at each call. A font description reaches Qt through the installed-face table, and a
 * positive height also needs a measured cell-to-character ratio, cached per face and style.
 */
#include "platform/GdiObjects.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Palette.h"
#include "platform/SystemInfo.h"

namespace platform {

COLORREF QBColor(int index) {
    return fromQRgb(paletteRgb(index));
}

// The two layouts hold red at opposite ends, so the channels are repacked: 0x0000FF (red) becomes
// 0xFFFF0000. The top byte is ignored and the result is opaque.
QRgb toQRgb(COLORREF c) {
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
QColor toQColor(COLORREF c) {
    return QColor(toQRgb(c));
}
COLORREF fromQRgb(QRgb rgb) {
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
COLORREF fromQColor(const QColor& colour) {
    return fromQRgb(colour.rgb());
}

COLORREF GetSysColor(int index) {
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
        case COLOR_WINDOW:
            return fromQColor(palette.color(QPalette::Base));
        case COLOR_WINDOWTEXT:
            return fromQColor(palette.color(QPalette::Text));
        case COLOR_BTNFACE:
            return fromQColor(palette.color(QPalette::Button));
        case COLOR_BTNSHADOW:
            return fromQColor(palette.color(QPalette::Dark));
        case COLOR_BTNTEXT:
            return fromQColor(palette.color(QPalette::ButtonText));
        case COLOR_BTNHIGHLIGHT:
            return fromQColor(palette.color(QPalette::Light));
        default:
            // An index not listed above gives black, which a caller can't tell from a real black.
            return 0;
    }
}

Font defaultSurfaceFont() {
    LOGFONT lf;
    lf.lfHeight = 16;
    lf.lfWeight = 700;
    lf.lfFaceName = "System";
    return Font{lf};
}

// Case and outer spaces are dropped only for the comparison; a name not in the table keeps its own
// case.
QString installedFaceFor(const QString& face) {
    const QString key = face.trimmed().toLower();
    if (key.isEmpty() || key == "arial" || key == "system" || key == "ms sans serif" ||
        key == "ms shell dlg" || key == "tahoma" || key == "helvetica")
        return "Liberation Sans";
    if (key == "courier new" || key == "courier" || key == "fixedsys" || key == "terminal")
        return "Liberation Mono";
    if (key == "times new roman" || key == "times") return "Liberation Serif";
    if (key == "comic sans ms") return "Comic Neue";
    return face.trimmed();
}

void useWindowsFace() {
    QApplication::setFont(QFont(installedFaceFor("Arial"), 9));
}

namespace {

// Cell height (ascent + descent) per pixel of character height, per face and style, so that a
// positive height selects the character height whose cell is that high.
double cellPerEm(const QFont& probe) {
    static QHash<QString, double> cache;
    const QString key = probe.family() + (probe.bold() ? "/b" : "") + (probe.italic() ? "/i" : "");
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QFont big = probe;
    // Measuring at 1000 pixels makes the rounding of the metrics negligible; the ratio does not
    // depend on the probe's size, so the key leaves size out.
    big.setPixelSize(1000);
    QFontMetricsF fm(big);
    double ratio = (fm.ascent() + fm.descent()) / 1000.0;
    // Written as a negated range so that NaN also falls back to 1.15.
    if (!(ratio > 0.1 && ratio < 10)) ratio = 1.15;
    cache.insert(key, ratio);
    return ratio;
}

}  // namespace

QFont qtFontFor(const LOGFONT& lf, bool aliased) {
    QFont font(installedFaceFor(lf.lfFaceName));
    // Zero or less means normal; other weights are held to 100..900, the span used here for
    // QFont::Weight.
    const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(lf.lfWeight, 100, 900);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    // Text extents are the plain sum of the characters' advances.
    font.setKerning(false);
    font.setStyleStrategy(aliased ? QFont::NoAntialias : QFont::PreferDefault);
    int pixels;
    if (lf.lfHeight < 0) {
        // The smallest int has no positive counterpart, so negating it would overflow.
        pixels = lf.lfHeight == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max()
                                                                : -lf.lfHeight;
    } else if (lf.lfHeight > 0) {
        // Face, weight and italic must be set by now, as the ratio is looked up by them. Height 16
        // at ratio 1.15 gives 13.9, so 14 pixels.
        pixels = int(std::lround(lf.lfHeight / cellPerEm(font)));
    } else {
        pixels = 11;
    }
    // Far beyond any page: a bounded size keeps the font engine sane.
    font.setPixelSize(std::clamp(pixels, 1, 4000));
    return font;
}

LOGFONT logFontForPoints(const QString& face, double points, bool bold) {
    LOGFONT lf;
    const int dpi = screenFacts().logicalDpi > 0 ? screenFacts().logicalDpi : 96;
    // 9 points at 96 dpi give 12, stored as -12. The floor of 1 keeps the height negative, since 0
    // would select the default size.
    lf.lfHeight = -std::max(1, int(std::lround(points * dpi / 72.0)));
    lf.lfWeight = bold ? 700 : 400;
    lf.lfFaceName = face;
    return lf;
}

}  // namespace platform
