#include "display/Gauges.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "platform/Canvas.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

using platform::Canvas;
using platform::COLORREF;
using platform::QBColor;

namespace {

constexpr COLORREF Amber = platform::RGB(250, 200, 50);
// Degrees to radians, as the dial has always worked it out.
constexpr float Radians = 3.14159f / 180.0f;

int px(double v) {
    if (std::isnan(v)) return 0;
    return int(roundHalfEven(std::clamp(v, -1.0e6, 1.0e6)));
}

// The point at angle a (degrees) and distance d from the centre.
struct Ray {
    double cx, cy;
    double x(double a, double d) const { return cx - d * std::sin(a * Radians); }
    double y(double a, double d) const { return cy + d * std::cos(a * Radians); }
};

// The gauges' text size for the screen, written into the caller's description.
void gaugeFont(platform::LOGFONT& font) {
    const AppState& app = appState();
    const int screenPixels = app.TwipsPerPixelX > 0 ? app.ScreenWidth / app.TwipsPerPixelX : 0;
    font.lfHeight = screenPixels < 810 ? -11 : -13;
    font.lfWeight = 600;
}

// Selects an object for the life of the scope and puts the previous one back.
template <class T>
class Selected {
  public:
    Selected(Canvas& dc, const T& object) : dc_(dc), previous_(dc.SelectObject(object)) {}
    ~Selected() { dc_.SelectObject(previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    Canvas& dc_;
    T previous_;
};

void line(Canvas& dc, double x1, double y1, double x2, double y2) {
    dc.MoveToEx(px(x1), px(y1));
    dc.LineTo(px(x2), px(y2));
}

QString valueLine(float value, const QString& units, bool calibrated) {
    return calibrated ? Format(value, "####0.00") + " " + units : Format(value, "####0.00") + " CPS";
}

// The name, the value and, for a calibrated log when asked, the second value, each centred on x,
// the first with its top at `top`.
void gaugeTexts(Canvas& dc, const platform::LOGFONT& font, double x, double top,
                const QString& name, float value, const QString& units, bool calibrated,
                bool showSecond, const QString& secondHead, float second) {
    Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
    const platform::SIZE nameSize = dc.GetTextExtentPoint32(name);
    dc.TextOut(px(x - nameSize.cx * 0.5), px(top), name);
    const QString valueText = valueLine(value, units, calibrated);
    const platform::SIZE valueSize = dc.GetTextExtentPoint32(valueText);
    const double valueTop = top + 1.5 * nameSize.cy;
    dc.TextOut(px(x - valueSize.cx * 0.5), px(valueTop), valueText);
    if (!(showSecond && calibrated)) return;
    const QString third = secondHead + Format(second, "####0.00") + " " + units;
    const platform::SIZE thirdSize = dc.GetTextExtentPoint32(third);
    dc.TextOut(px(x - thirdSize.cx * 0.5), px(valueTop + 1.5 * valueSize.cy), third);
}

}  // namespace

double dialNeedleAngle(float value, int start, int end) {
    if (end == start) return 45.0;
    const double a = 45.0 + 270.0 * (double(value) - start) / (double(end) - start);
    if (std::isnan(a)) return 45.0;
    return std::clamp(a, 45.0, 315.0);
}

void drawdialgauge(Canvas& dc, int cx, int cy, float r, int start, int end, float value,
                   float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                   const QString& units, bool calibrated) {
    const Ray ray{double(cx), double(cy)};
    const int L = px(cx - double(r)), T = px(cy - double(r));
    const int R = px(cx + double(r)), B = px(cy + double(r));
    {
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(0)));
        dc.SetArcDirection(platform::AD_CLOCKWISE);
        struct Zone {
            COLORREF colour;
            int xs, ys, xe, ye;
        } const zones[] = {{QBColor(12), L - 10, B - 5, L - 10, T - 10},
                           {Amber, L - 10, T - 10, R - 10, T - 10},
                           {QBColor(10), R - 10, T - 10, R - 10, B - 15}};
        for (const Zone& z : zones) {
            Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 20, z.colour));
            dc.Arc(L + 10, T + 10, R - 10, B - 10, z.xs, z.ys, z.xe, z.ye);
        }
        Selected<platform::Pen> rim(dc, platform::CreatePen(platform::PS_SOLID, 3, QBColor(0)));
        dc.Arc(L, T, R, B, L, B, R, B);
    }
    {
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        for (int k = 0; k <= 20; ++k) {
            const double a = 45 + 13.5 * k;
            line(dc, ray.x(a, r), ray.y(a, r), ray.x(a, 1.05 * r), ray.y(a, 1.05 * r));
        }
    }
    gaugeFont(font);
    {
        Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 3, QBColor(0)));
        for (int k = 0; k <= 10; ++k) {
            const double a = 45 + 27 * k;
            line(dc, ray.x(a, r), ray.y(a, r), ray.x(a, 1.1 * r), ray.y(a, 1.1 * r));
            const QString label =
                Format(start + k * (double(end) - start) * 0.1 + 0.0001, "####0");
            const platform::SIZE size = dc.GetTextExtentPoint32(label);
            const double out = 1.1 * r + 0.6 * std::sqrt(double(size.cx) * size.cx +
                                                         double(size.cy) * size.cy);
            dc.TextOut(px(ray.x(a, out) - 0.5 * size.cx), px(ray.y(a, out) - 0.4 * size.cy),
                       label);
        }
    }
    {
        const double a = dialNeedleAngle(value, start, end);
        const double s = std::sin(a * Radians), c = std::cos(a * Radians);
        const double qx = cx + 0.1 * r * s, qy = cy - 0.1 * r * c;
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(11)));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        dc.Polygon({QPoint(px(ray.x(a, r)), px(ray.y(a, r))),
                    QPoint(px(qx - 0.07 * r * c), px(qy - 0.07 * r * s)),
                    QPoint(px(qx + 0.07 * r * c), px(qy + 0.07 * r * s))});
    }
    {
        Selected<platform::Brush> brush(dc, platform::CreateSolidBrush(QBColor(0)));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        dc.Ellipse(px(cx - 0.03 * r), px(cy - 0.03 * r), px(cx + 0.03 * r), px(cy + 0.03 * r));
    }
    gaugeTexts(dc, font, cx, cy + double(r), name, value, units, calibrated, showSecond,
               "Compensated ", second);
}

void drawbargauge(Canvas& dc, int x, int y, float length, int start, int end, float value,
                  float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                  const QString& units, bool calibrated) {
    gaugeFont(font);
    {
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 1, QBColor(0)));
        for (int k = 0; k <= 20; ++k) {
            const double yk = y - 0.05 * k * length;
            line(dc, x - 9, yk, x + 8, yk);
        }
    }
    {
        Selected<platform::Font> f(dc, platform::CreateFontIndirect(font));
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, 2, QBColor(0)));
        for (int k = 0; k <= 10; ++k) {
            const double yk = y - 0.1 * k * length;
            line(dc, x - 12, yk, x + 11, yk);
            const QString label = Format(start + (double(end) - start) * k * 0.1 + 0.0001, "##0.0");
            const platform::SIZE size = dc.GetTextExtentPoint32(label);
            dc.TextOut(px(double(x) - size.cx - 15), px(yk - 0.5 * size.cy), label);
            dc.TextOut(x + 13, px(yk - 0.5 * size.cy), label);
        }
    }
    auto stroke = [&](int width, COLORREF colour, double x1, double y1, double x2, double y2) {
        Selected<platform::Pen> pen(dc, platform::CreatePen(platform::PS_SOLID, width, colour));
        line(dc, x1, y1, x2, y2);
    };
    stroke(10, QBColor(11), x, y, x, y - double(length));
    stroke(8, QBColor(0), x, y, x, y - double(length));
    stroke(14, QBColor(11), x, y + 8, x, y + 0.05 * length);
    stroke(12, QBColor(12), x, y + 8, x, y + 0.05 * length);
    float shown = value;
    if (shown < start) shown = float(start);
    if (shown > end) shown = float(end);
    const double rise =
        end == start ? 0.0 : (double(shown) - start) * length / (double(end) - start);
    stroke(4, QBColor(12), x, y + 8, x, y - rise);
    gaugeTexts(dc, font, x, y + 0.05 * length + 6, name, value, units, calibrated, showSecond,
               "Differential ", second);
}
