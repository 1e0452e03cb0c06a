/*
 * Draws the tool from fixed outlines and places sensors and electrode on it by proportion.
 * drawcurrenttool sets up pen, brush, text mode and colour on the caller's canvas, draws the body,
 * then the bridle or plain cable, then the sensors, and puts the canvas settings back at the end.
 * The position helpers give no value where a length of zero would be divided by, and the caller
 * then leaves that part out.
 */
#include "calibration/ToolDiagram.h"

#include <cmath>

#include "platform/Canvas.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/ListRows.h"
#include "platform/Numbers.h"

namespace {

using platform::Canvas;
using platform::COLORREF;
using platform::RGB;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Orange = RGB(255, 160, 50);
constexpr COLORREF DarkGrey = RGB(128, 128, 128);
constexpr COLORREF LightRed = RGB(255, 0, 0);

int whole(double v) {
    return platform::heldPixel(v);
}

void line(Canvas& c, int x1, int y1, int x2, int y2) {
    c.MoveToEx(x1, y1);
    c.LineTo(x2, y2);
}

// Lines through the points in turn.
void lines(Canvas& c, std::initializer_list<QPoint> points) {
    // The list must hold at least one point, as the first is read without a test.
    auto p = points.begin();
    c.MoveToEx(p->x(), p->y());
    for (++p; p != points.end(); ++p) c.LineTo(p->x(), p->y());
}

// An outline with both corners included.
void box(Canvas& c, int x1, int y1, int x2, int y2) {
    // Rectangle leaves out its right and bottom edges, hence the extra pixel. The inside is filled
    // with whatever brush is selected.
    c.Rectangle(x1, y1, x2 + 1, y2 + 1);
}

int textWidth(const Canvas& c, const QString& text) {
    return c.GetTextExtentPoint32(text).cx;
}

// A length between x1 and x2: extension lines, the text centred at the top, the dimension line
// either side of it with its arrowheads.
void dimension(Canvas& c, int x1, int x2, const QString& text) {
    line(c, x1, 35, x1, 10);
    line(c, x2, 35, x2, 10);
    const int w = textWidth(c, text);
    // With x1 = 55, x2 = 585 and a text 130 wide, t is 55 + 400 / 2 = 255. The dimension line then
    // runs from 57 to 252 and from 388 to 583, leaving 3 pixels clear at either side of the text.
    const int t = x1 + (x2 - x1 - w) / 2;
    c.TextOut(t, 15, text);
    line(c, x1 + 2, 20, t - 3, 20);
    line(c, t + w + 3, 20, x2 - 2, 20);
    line(c, x1 + 6, 18, x1 + 2, 20);
    line(c, x1 + 6, 22, x1 + 2, 20);
    line(c, x2 - 6, 18, x2 - 2, 20);
    line(c, x2 - 6, 22, x2 - 2, 20);
}

// Three lines a pixel apart: a cable.
void cable(Canvas& c, int from, int to, COLORREF colour) {
    const platform::Pen previous =
        c.SelectObject(platform::CreatePen(platform::PS_SOLID, 1, colour));
    for (int y : {49, 50, 51}) line(c, from, y, to, y);
    // The caller's pen goes back, so the outlines that follow are not drawn in the cable's colour.
    c.SelectObject(previous);
}

}  // namespace

int toolBodyLeft(bool bridle) {
    return bridle ? 350 : 70;
}

// Offset 0 falls on the left tip of the body and the full length on the right tip, width - 15. At
// width 600 without a bridle, offset 200 of a 400 cm tool gives 55 + 530 * 200 / 400 = 320.
std::optional<int> sensorDiagramX(int width, bool bridle, double offset, double toolLength) {
    if (toolLength == 0) return std::nullopt;
    const int xL = toolBodyLeft(bridle);
    return whole((xL - 15) + (width - xL) * offset / toolLength);
}

// This scale runs over bridle and tool together, from 16 to width - 15, unlike that of the
// sensors. At width 600, offset 100 of a combined 569 cm gives 16 + 569 * 100 / 569 = 116.
std::optional<int> electrodeDiagramX(int width, double electrodeOffset, double bridleLength,
                                     double toolLength) {
    if (bridleLength + toolLength == 0) return std::nullopt;
    return whole(16 + (width - 31) * electrodeOffset / (bridleLength + toolLength));
}

// For a label 120 wide, xs = 187 puts it at 57. At xs = 100 the left place would be -30, so it
// goes to 105.
int sensorLabelLeft(int xs, int textWidth) {
    return xs - textWidth - 10 > 4 ? xs - textWidth - 10 : xs + 5;
}

void drawcurrenttool(Canvas& picture, const platform::ListRows& sensorList,
                     const ToolRecord& tool) {
    const platform::RoutineScope routineScope("PolyCalibration_drawcurrenttool");
    Canvas& c = picture;
    const int W = c.width(), H = c.height();
    const bool bridle = tool.BridleFlag != 0;
    const int xL = toolBodyLeft(bridle);

    c.fillSurface(RGB(255, 255, 255));
    const platform::Pen previousPen =
        c.SelectObject(platform::CreatePen(platform::PS_SOLID, 1, Black));
    const platform::Brush previousBrush = c.SelectObject(platform::NullBrush());
    const int previousMode = c.SetBkMode(platform::TRANSPARENT);
    const COLORREF previousText = c.SetTextColor(Black);

    box(c, xL, 40, W - 20, 60);
    lines(c, {{xL, 40}, {xL - 15, 45}, {xL - 15, 55}, {xL, 60}});
    lines(c, {{W - 20, 40}, {W - 15, 46}, {W - 15, 54}, {W - 20, 60}});
    lines(c, {{xL - 15, 45}, {xL - 35, 45}, {xL - 35, 55}, {xL - 15, 55}});
    dimension(c, xL - 15, W - 15, "Tool length = " + Format(tool.ToolLength, "###.0") + " cms");
    platform::setStep(1);

    if (bridle) {
        cable(c, xL - 36, 26, Orange);
        box(c, 6, 46, 26, 54);
        if (const auto xe =
                electrodeDiagramX(W, tool.BridleElectrode, tool.BridleLength, tool.ToolLength)) {
            // The white filling hides the cable behind the electrode, which the empty brush used
            // elsewhere would let through.
            const platform::Brush outline =
                c.SelectObject(platform::CreateSolidBrush(RGB(255, 255, 255)));
            box(c, *xe - 10, 46, *xe + 10, 54);
            c.SelectObject(outline);
            line(c, 16, 65, 16, 81);
            line(c, *xe, 65, *xe, 81);
            line(c, 18, 73, *xe - 2, 73);
            line(c, 18, 73, 22, 75);
            line(c, 18, 73, 22, 71);
            line(c, *xe - 1, 73, *xe - 5, 75);
            line(c, *xe - 1, 73, *xe - 5, 71);
            const QString text = Format(tool.BridleElectrode, "##0") + " cms";
            c.TextOut(18 + (*xe - 16 - textWidth(c, text)) / 2, 81, text);
        }
        c.TextOut(16, 95, "Bridle electrode");
        dimension(c, 16, xL - 15, "Bridle length = " + Format(tool.BridleLength, "###.0") + " cms");
    } else {
        cable(c, xL - 35, 6, DarkGrey);
    }
    platform::setStep(2);

    for (int i = 1; i <= sensorList.count(); ++i) {
        const platform::ListRow& row = sensorList.at(i - 1);
        const auto xs = sensorDiagramX(W, bridle, row.key, tool.ToolLength);
        // The answer depends on the tool's length and not on the row, so no later row could be
        // placed either.
        if (!xs) break;
        c.FillRect(*xs - 1, 42, *xs + 2, 59, platform::CreateSolidBrush(LightRed));
        // Each row's leader ends 15 pixels lower than the one before (77, 92, 107), so the labels
        // of neighbouring sensors do not share a line.
        const int foot = 62 + 15 * i;
        line(c, *xs, 62, *xs, foot);
        const QString label = row.display.trimmed() + " (" +
                              Format(double(tool.BridleLength) + row.key, "###0") + " cms)";
        const int w = textWidth(c, label);
        const int left = sensorLabelLeft(*xs, w);
        c.TextOut(left, 55 + 15 * i, label);
        if (left < *xs) {
            line(c, *xs, foot, *xs - 8, foot);
        } else {
            line(c, *xs, foot, *xs + 3, foot);
        }
    }

    const QString note = "NOTE : Diagram not to scale";
    const platform::SIZE size = c.GetTextExtentPoint32(note);
    c.SetTextColor(LightRed);
    c.TextOut(W - size.cx - 6, H - size.cy - 3, note);

    c.SetTextColor(previousText);
    c.SetBkMode(previousMode);
    c.SelectObject(previousBrush);
    c.SelectObject(previousPen);
}
