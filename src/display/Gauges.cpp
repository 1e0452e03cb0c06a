/*
 * Paints a round dial and an upright bar, each split into a face that depends on the scale and a
 * reading that depends on the value. Both halves work out their positions from the same centre or
 * foot, size and scale ends, so they line up only when given the same ones, and the face has to go
 * first because the reading is painted over it. The rectangles they return are built up from
 * padded bounds of the shapes and texts, which lets a caller test instruments for overlap. Pens,
 * brushes and fonts are held by scope objects that restore the previous selection.
 */
#include "display/Gauges.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

using platform::Canvas;
using platform::COLORREF;
using platform::heldPixel;
using platform::QBColor;

namespace {

constexpr COLORREF Amber = platform::RGB(250, 200, 50);
// Degrees to radians, as the dial has always worked it out.
constexpr float Radians = 3.14159f / 180.0f;

// The point at angle a (degrees) and distance d from the centre.
struct Ray {
    // Screen y grows downwards, so angle 0 points to the foot of the dial, 90 to the left, 180 to
    // the top and 270 to the right. Needle, ticks and labels share this convention.
    double cx, cy;
    double x(double a, double d) const { return cx - d * std::sin(a * Radians); }
    double y(double a, double d) const { return cy + d * std::cos(a * Radians); }
};

// The gauges' text size for the screen, written into the caller's description.
void gaugeFont(platform::LOGFONT& font) {
    const AppState& app = appState();
    // Twips are turned into pixels: 12000 at 15 to a pixel is 800 and takes the smaller text,
    // 15360 is 1024 and takes the larger. A twips figure of 0 counts as a narrow screen instead of
    // being divided by. The face name stays as the caller set it.
    const int screenPixels = app.TwipsPerPixelX > 0 ? app.ScreenWidth / app.TwipsPerPixelX : 0;
    font.lfHeight = screenPixels < 810 ? -11 : -13;
    font.lfWeight = 600;
}

// Selects an object for the life of the scope and puts the previous one back.
template <class T>
class Selected {
  public:
    // Selecting returns the object it replaces, which is kept for the destructor. Nested scopes
    // unwind in reverse order, so the first selection is the last undone. The canvas is held by
    // reference and must outlive this object.
    Selected(Canvas& dc, const T& object) : dc_(dc), previous_(dc.SelectObject(object)) {}
    ~Selected() { dc_.SelectObject(previous_); }
    // A copy would put the previous object back a second time, possibly over a later selection.
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    Canvas& dc_;
    T previous_;
};

void line(Canvas& dc, double x1, double y1, double x2, double y2) {
    dc.MoveToEx(heldPixel(x1), heldPixel(y1));
    dc.LineTo(heldPixel(x2), heldPixel(y2));
}

// A stroke of the bar in a solid pen of the width and colour.
void barStroke(Canvas& dc, int width, COLORREF colour, double x1, double y1, double x2, double y2) {
    Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, width, colour));
    line(dc, x1, y1, x2, y2);
}

QString valueLine(float value, const QString& units, bool calibrated) {
    // An uncalibrated value is labelled CPS whatever units the log carries: 57 prints as "57.00
    // CPS".
    return calibrated ? Format(value, "####0.00") + " " + units
                      : Format(value, "####0.00") + " CPS";
}

// The rectangle from (x0, y0) to (x1, y1), whatever their order, grown by `margin` on each side:
// the room a part of an instrument may paint in (text and wide pens reach a little beyond the
// points they are given).
QRect around(double x0, double y0, double x1, double y1, int margin) {
    // The corners are sorted first because the bar passes its top after its foot. QRect includes
    // both corner points, so 10 to 20 with a margin of 3 covers 7 to 23, which is 17 pixels.
    const int l = heldPixel(std::min(x0, x1)) - margin, r = heldPixel(std::max(x0, x1)) + margin;
    const int t = heldPixel(std::min(y0, y1)) - margin, b = heldPixel(std::max(y0, y1)) + margin;
    return QRect(QPoint(l, t), QPoint(r, b));
}

// Text painted with its top left corner at (x, y).
QRect textRoom(int x, int y, const platform::SIZE& size) {
    return around(x, y, double(x) + size.cx, double(y) + size.cy, 3);
}

// The name, the value and, for a calibrated log when asked, the second value, each centred on x,
// the first with its top at `top`. Returns the room they took.
QRect gaugeTexts(Canvas& dc, const platform::LOGFONT& font, double x, double top,
                 const QString& name, float value, const QString& units, bool calibrated,
                 bool showSecond, const QString& secondHead, float second) {
    // The font has to be selected before the texts are measured, since both the centring and the
    // line spacing come from the measured size.
    Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
    auto put = [&](double y, const QString& text) {
        const platform::SIZE size = dc.GetTextExtentPoint32(text);
        const int tx = heldPixel(x - size.cx * 0.5), ty = heldPixel(y);
        dc.TextOut(tx, ty, text);
        return std::make_pair(size, textRoom(tx, ty, size));
    };
    const auto [nameSize, nameRoom] = put(top, name);
    // Lines are one and a half text heights apart: with text 16 high and the name at 100, the
    // value starts at 124 and a second value at 148.
    const double valueTop = top + 1.5 * nameSize.cy;
    const auto [valueSize, valueRoom] = put(valueTop, valueLine(value, units, calibrated));
    QRect room = nameRoom | valueRoom;
    if (!(showSecond && calibrated)) return room;
    const QString third = secondHead + Format(second, "####0.00") + " " + units;
    return room | put(valueTop + 1.5 * valueSize.cy, third).second;
}

}  // namespace

double dialNeedleAngle(float value, int start, int end) {
    // Equal ends would divide by zero below.
    if (end == start) return 45.0;
    // The sweep is 270 degrees: on a scale of 0 to 200 a value of 50 gives 45 + 67.5 = 112.5. The
    // differences are taken in double, so widely spaced ends cannot overflow an int, and a falling
    // scale works too: 75 on 100 to 0 also gives 112.5.
    const double a = 45.0 + 270.0 * (double(value) - start) / (double(end) - start);
    // A NaN would pass through the clamp unchanged and spoil the needle's points.
    if (std::isnan(a)) return 45.0;
    return std::clamp(a, 45.0, 315.0);
}

QRect drawdialface(Canvas& dc, int cx, int cy, float r, int start, int end,
                   platform::LOGFONT& font) {
    const Ray ray{double(cx), double(cy)};
    const int L = heldPixel(cx - double(r)), T = heldPixel(cy - double(r));
    const int R = heldPixel(cx + double(r)), B = heldPixel(cy + double(r));
    {
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(0)));
        // The zones and the rim rely on this direction: drawn the other way, each arc would take
        // the remaining part of the circle.
        dc.SetArcDirection(platform::AD_CLOCKWISE);
        // The two points of a zone only set the directions in which its arc starts and ends. Red
        // runs up the left side, amber across the top and green down the right.
        struct Zone {
            COLORREF colour;
            int xs, ys, xe, ye;
        } const zones[] = {{QBColor(12), L - 10, B - 5, L - 10, T - 10},
                           {Amber, L - 10, T - 10, R - 10, T - 10},
                           {QBColor(10), R - 10, T - 10, R - 10, B - 15}};
        for (const Zone& z : zones) {
            Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 20, z.colour));
            // The arc is inset by 10 and its pen is 20 wide, so the band reaches from the rim to
            // 20 pixels inside it.
            dc.Arc(L + 10, T + 10, R - 10, B - 10, z.xs, z.ys, z.xe, z.ye);
        }
        Selected<platform::Pen> rim(dc, platform::CreatePen(platform::PS_SOLID, 3, QBColor(0)));
        // The rim runs from the lower left corner round to the lower right, leaving the bottom
        // quarter open. It comes after the zones so that they do not cover it.
        dc.Arc(L, T, R, B, L, B, R, B);
    }
    {
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        for (int k = 0; k <= 20; ++k) {
            // Twenty steps of 13.5 degrees make up the 270; every second one is drawn over below
            // by a longer, thicker tick.
            const double a = 45 + 13.5 * k;
            line(dc, ray.x(a, r), ray.y(a, r), ray.x(a, 1.05 * r), ray.y(a, 1.05 * r));
        }
    }
    // The rim, the zones and the ticks lie within 1.1 r of the centre.
    QRect room = around(cx - 1.1 * r, cy - 1.1 * r, cx + 1.1 * r, cy + 1.1 * r, 4);
    gaugeFont(font);
    {
        Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 3, QBColor(0)));
        for (int k = 0; k <= 10; ++k) {
            const double a = 45 + 27 * k;
            line(dc, ray.x(a, r), ray.y(a, r), ray.x(a, 1.1 * r), ray.y(a, 1.1 * r));
            // The small addition lifts exact halves clear of the rounding boundary: on 0 to 25 the
            // second label is 2.5, becomes 2.5001 and prints as 3.
            const QString label = Format(start + k * (double(end) - start) * 0.1 + 0.0001, "####0");
            const platform::SIZE size = dc.GetTextExtentPoint32(label);
            // The label's middle is pushed past the tick's end by 0.6 of the text's diagonal, so
            // longer numbers stand further out: text 24 by 10 has a diagonal of 26 and moves out
            // 15.6 pixels.
            const double out =
                1.1 * r + 0.6 * std::sqrt(double(size.cx) * size.cx + double(size.cy) * size.cy);
            const int x = heldPixel(ray.x(a, out) - 0.5 * size.cx),
                      y = heldPixel(ray.y(a, out) - 0.4 * size.cy);
            dc.TextOut(x, y, label);
            room |= textRoom(x, y, size);
        }
    }
    return room;
}

QRect drawdialreading(Canvas& dc, int cx, int cy, float r, int start, int end, float value,
                      float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                      const QString& units, bool calibrated) {
    const Ray ray{double(cx), double(cy)};
    // Set here as well as in the face, because a reading can be painted without its face being
    // drawn in the same pass.
    gaugeFont(font);
    {
        const double a = dialNeedleAngle(value, start, end);
        const double s = std::sin(a * Radians), c = std::cos(a * Radians);
        // The needle is a triangle. Its base is centred 0.1 r behind the dial's centre, opposite
        // the tip, and spreads 0.07 r to each side at right angles to the needle: for a radius of
        // 100 it is 14 pixels wide.
        const double qx = cx + 0.1 * r * s, qy = cy - 0.1 * r * c;
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(11)));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        dc.Polygon({QPoint(heldPixel(ray.x(a, r)), heldPixel(ray.y(a, r))),
                    QPoint(heldPixel(qx - 0.07 * r * c), heldPixel(qy - 0.07 * r * s)),
                    QPoint(heldPixel(qx + 0.07 * r * c), heldPixel(qy + 0.07 * r * s))});
    }
    {
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(0)));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        // The hub is painted after the needle so that it sits on top of it at the centre.
        dc.Ellipse(heldPixel(cx - 0.03 * r), heldPixel(cy - 0.03 * r), heldPixel(cx + 0.03 * r),
                   heldPixel(cy + 0.03 * r));
    }
    // The needle and the hub lie within r of the centre.
    const QRect room = around(cx - double(r), cy - double(r), cx + double(r), cy + double(r), 3);
    return room | gaugeTexts(dc, font, cx, cy + double(r), name, value, units, calibrated,
                             showSecond, "Compensated ", second);
}

void drawdialgauge(Canvas& dc, int cx, int cy, float r, int start, int end, float value,
                   float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                   const QString& units, bool calibrated) {
    // The face comes first, or its zones and ticks would cover the needle. The returned rectangles
    // are not needed here.
    drawdialface(dc, cx, cy, r, start, end, font);
    drawdialreading(dc, cx, cy, r, start, end, value, second, showSecond, font, name, units,
                    calibrated);
}

QRect drawbarface(Canvas& dc, int x, int y, float length, int start, int end,
                  platform::LOGFONT& font) {
    gaugeFont(font);
    {
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        for (int k = 0; k <= 20; ++k) {
            // The scale climbs as y falls, in twenty steps of a twentieth of the length; every
            // second tick is drawn again below, wider and thicker.
            const double yk = y - 0.05 * k * length;
            line(dc, x - 9, yk, x + 8, yk);
        }
    }
    // The ticks and the column with its bulb (pens up to 14 pixels wide).
    QRect room = around(x - 12, y - double(length), x + 11, y + 8 + 0.05 * length, 9);
    {
        Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 2, QBColor(0)));
        for (int k = 0; k <= 10; ++k) {
            const double yk = y - 0.1 * k * length;
            line(dc, x - 12, yk, x + 11, yk);
            const QString label = Format(start + (double(end) - start) * k * 0.1 + 0.0001, "##0.0");
            const platform::SIZE size = dc.GetTextExtentPoint32(label);
            const int ty = heldPixel(yk - 0.5 * size.cy);
            // The left label is placed by its measured width so that it ends 15 pixels short of
            // the centre line: text 20 wide at x 300 starts at 265. The right one needs no width
            // and starts 13 pixels past the line.
            dc.TextOut(heldPixel(double(x) - size.cx - 15), ty, label);
            dc.TextOut(x + 13, ty, label);
            room |= textRoom(heldPixel(double(x) - size.cx - 15), ty, size) |
                    textRoom(x + 13, ty, size);
        }
    }
    // Each narrower stroke lies on a wider one, which leaves a one-pixel edge of the first colour
    // on both sides. The bulb follows the column so that it covers the column's foot.
    barStroke(dc, 10, QBColor(11), x, y, x, y - double(length));
    barStroke(dc, 8, QBColor(0), x, y, x, y - double(length));
    barStroke(dc, 14, QBColor(11), x, y + 8, x, y + 0.05 * length);
    barStroke(dc, 12, QBColor(12), x, y + 8, x, y + 0.05 * length);
    return room;
}

QRect drawbarreading(Canvas& dc, int x, int y, float length, int start, int end, float value,
                     float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                     const QString& units, bool calibrated) {
    gaugeFont(font);
    float shown = value;
    // Just the column is held to the scale; the text beneath prints the value as given. On 0 to
    // 200 a value of 250 fills the column and still reads 250.00.
    if (shown < start) shown = float(start);
    if (shown > end) shown = float(end);
    // The height above the foot in pixels: 50 on 0 to 200 with a length of 300 rises 75. Equal
    // ends give 0 rather than a division by zero.
    const double rise =
        end == start ? 0.0 : (double(shown) - start) * length / (double(end) - start);
    // The stroke starts 8 pixels below the foot, inside the bulb, so the column joins it even at a
    // rise of 0. At 4 wide it leaves black showing on both sides of the 8-pixel column.
    barStroke(dc, 4, QBColor(12), x, y + 8, x, y - rise);
    const QRect room = around(x, y + 8, x, y - rise, 4);
    return room | gaugeTexts(dc, font, x, y + 0.05 * length + 6, name, value, units, calibrated,
                             showSecond, "Differential ", second);
}

void drawbargauge(Canvas& dc, int x, int y, float length, int start, int end, float value,
                  float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                  const QString& units, bool calibrated) {
    // The face paints the empty black column, so it has to come before the reading that fills it.
    drawbarface(dc, x, y, length, start, end, font);
    drawbarreading(dc, x, y, length, start, end, value, second, showSecond, font, name, units,
                   calibrated);
}
