#pragma once
// The objects the drawing routines work with, in their own vocabulary: colours as 32-bit RGB
// values (red in the low byte), pens, brushes and font descriptions. They are plain values: a
// routine "creates" one, selects it into a surface (getting back the one it replaced), and
// selects the old one back; nothing is ever left to delete.

#include <QColor>
#include <QFont>
#include <QString>

#include <cstdint>

namespace platform {

// A colour as the program stores it: red + 256 x green + 65536 x blue.
using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) {
    return COLORREF(r & 0xFF) | (COLORREF(g & 0xFF) << 8) | (COLORREF(b & 0xFF) << 16);
}
constexpr int GetRValue(COLORREF c) {
    return int(c & 0xFF);
}
constexpr int GetGValue(COLORREF c) {
    return int((c >> 8) & 0xFF);
}
constexpr int GetBValue(COLORREF c) {
    return int((c >> 16) & 0xFF);
}

// What GetPixel answers for a point that has no pixel.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Entry 0..15 of the 16-colour palette (anything else gives black).
COLORREF QBColor(int index);

QColor toQColor(COLORREF colour);
QRgb toQRgb(COLORREF colour);
COLORREF fromQColor(const QColor& colour);
COLORREF fromQRgb(QRgb rgb);

// System colours by their usual index numbers, taken from the application's palette.
enum SysColorIndex : int {
    COLOR_WINDOW = 5,
    COLOR_WINDOWTEXT = 8,
    COLOR_BTNFACE = 15,
    COLOR_BTNSHADOW = 16,
    COLOR_BTNTEXT = 18,
    COLOR_BTNHIGHLIGHT = 20,
};
COLORREF GetSysColor(int index);

// ---- pens

enum PenStyle : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};

// A pen: its style, its width in pixels of the surface (0 and 1 both draw one pixel wide) and
// its colour.
struct Pen {
    int style = PS_SOLID;
    int width = 1;
    COLORREF colour = 0;
    bool operator==(const Pen&) const = default;
};

inline Pen CreatePen(int style, int width, COLORREF colour) {
    return Pen{style, width, colour};
}

// ---- brushes

struct Brush {
    bool hollow = false;  // the null brush: fills nothing
    COLORREF colour = RGB(255, 255, 255);
    bool operator==(const Brush&) const = default;
};

inline Brush CreateSolidBrush(COLORREF colour) {
    return Brush{false, colour};
}
// The stock brush that fills nothing, for outlines only.
inline Brush NullBrush() {
    return Brush{true, 0};
}

// ---- fonts

// A font description. lfHeight below 0 is the character height in pixels (the em size), above
// 0 the cell height (ascent + descent), 0 a default size. lfWeight 0 means normal (400); 600
// and above draws the bold face. lfEscapement turns the text by tenths of a degree
// anticlockwise about its reference point. The face names "Arial", "Courier New" and "Times New
// Roman" are drawn with the installed faces of the same metrics.
struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    bool lfItalic = false;
    bool lfUnderline = false;
    bool lfStrikeOut = false;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    QString lfFaceName;
    bool operator==(const LOGFONT&) const = default;
};

struct Font {
    LOGFONT lf;
    bool operator==(const Font&) const = default;
};

inline Font CreateFontIndirect(const LOGFONT& lf) {
    return Font{lf};
}

// The font a new surface starts with: a bold sans-serif face 16 pixels high.
Font defaultSurfaceFont();

// The installed face that draws `face` ("Arial" -> "Liberation Sans", "Comic Sans MS" -> "Comic
// Neue", and so on); other names
// are kept.
QString installedFaceFor(const QString& face);

// Makes the windows' type the face they were laid out for (Arial, drawn with the installed face
// of the same metrics, 9 points) rather than whatever the desktop's sans-serif happens to be, so
// that captions and list columns fit as designed on every machine.
void useWindowsFace();

// The Qt font for a description. `aliased` draws without smoothing, as on a screen surface.
QFont qtFontFor(const LOGFONT& lf, bool aliased);

// A font of `points` points at the screen's logical resolution, as a description (the height
// is the negative character height in pixels).
LOGFONT logFontForPoints(const QString& face, double points, bool bold);

}  // namespace platform
