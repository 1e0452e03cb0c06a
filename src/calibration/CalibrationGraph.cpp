#include "calibration/CalibrationGraph.h"

#include <vector>

#include "calibration/CalibGraphGeometry.h"
#include "calibration/CalibState.h"
#include "display/DisplayFrame.h"
#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "platform/Canvas.h"
#include "platform/ErrorTrap.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"

using namespace platform;

namespace {

const COLORREF Black = RGB(0, 0, 0);
const COLORREF LightMagenta = RGB(255, 0, 255);
const COLORREF LightBlue = RGB(0, 0, 255);
const COLORREF DarkGrey = RGB(128, 128, 128);

struct GraphPainter {
    DisplayFrame& frame;
    const CalGraphFrame& g;

    Canvas& dc() { return frame.dc(); }
    QPoint at(double counts, double value) const {
        return {heldPixel(g.x(counts)), heldPixel(g.y(value))};
    }
    // A mark of five strokes, from x - half to x + half on each row, ends included.
    void mark(int x, int y, int half, int rows) {
        for (int r = y; r < y + rows; ++r) {
            dc().MoveToEx(x - half, r);
            dc().LineTo(x + half + 1, r);
        }
    }
    void pointMark(const QPoint& p) { mark(p.x(), p.y() - 2, 2, 5); }
    // A polynomial from low to high counts, through 101 samples.
    template <class Coefficients>
    void curve(const Coefficients& coefficients, int order, double low, double high) {
        std::vector<QPoint> samples;
        samples.reserve(101);
        for (int j = 1; j <= 101; ++j) {
            const double c = low + (j - 1) * (high - low) / 100;
            samples.push_back(at(c, evaluatepolynomial(coefficients, order, c)));
        }
        dc().Polyline(samples);
    }
    // A stored calibration: its curve over its valid range and its points, in one colour.
    template <class Counts, class Coefficients>
    void storedCalibration(COLORREF colour, int points, const Counts& counts, const Counts& values,
                           int order, const Coefficients& coefficients, int low, int high) {
        frame.usePen(1, colour);
        curve(coefficients, order, low, high);
        for (int i = 1; i <= points; ++i) pointMark(at(counts(i), values(i)));
    }
};

// The legend: rows from y 11 down, 12 pixels apart.
struct Legend {
    GraphPainter& painter;
    int x;
    int y = 11;
    void row(COLORREF colour, const QString& text) {
        painter.frame.text(x + 10, y, text);
        painter.frame.usePen(1, colour);
        painter.mark(x, y + 5, 4, 5);
        y += 12;
    }
};

}  // namespace

void drawcalibrationgraph(Canvas& picpoly, int width, int height, const CalibGraphInputs& in,
                          int sensorIndex) {
    const RoutineScope routineScope("PolyCalibration_drawcalibrationgraph");
    const int n = in.points;
    if (n == 0) return;
    CalibState& state = calibState();
    // The graph's boxes as their buttons took them, each wholly a number; the count scale is an
    // entry of its list.
    const CalGraphFrame g(width, height, Val(in.polymaxcount),
                          readTypedNumber(in.realminvalue).value,
                          readTypedNumber(in.realmaxvalue).value);
    const int W = width;
    const int H = height;
    const int L = g.L;
    state.CalGraphLeftMargin = qint16(L);
    state.CalGraphRightMargin = CalGraphRightMarginPixels;

    DisplayFrame frame(picpoly, W, H, FrameLook{RGB(255, 255, 255), 400});
    if (!frame) return;
    setStep(1);
    Canvas& dc = frame.dc();
    GraphPainter painter{frame, g};
    const int h = frame.textSize("0").cy;

    // Counts axis: the bottom axis tick by tick, each tick's grid line up the plot, its label.
    dc.MoveToEx(L, H - 30);
    for (int k = 0; k <= 5; ++k) {
        const int xk = g.countTickX(k);
        frame.usePen(1, Black);
        if (k >= 1) dc.LineTo(xk, H - 30);
        dc.LineTo(xk, H - 28);
        frame.usePen(1, frame.faceColour());
        dc.LineTo(xk, 10);
        dc.LineTo(xk, H - 30);
        const QString label = countTickLabel(k, g.M);
        frame.text(heldPixel(L + 0.2 * k * (W - L - 15) - frame.textSize(label).cx / 2.0), H - 28,
                   label);
    }
    const QString countTitle = "Count rate (cps)";
    frame.text(heldPixel(L + (W - 15 - frame.textSize(countTitle).cx) / 2.0), H - 28 + h,
               countTitle);

    // Real-value axis: the left axis tick by tick, each tick's grid line across, its label.
    int topLabelLeft = L;
    dc.MoveToEx(L, H - 30);
    for (int k = 0; k <= 5; ++k) {
        const int yk = g.realTickY(k);
        frame.usePen(1, Black);
        if (k >= 1) dc.LineTo(L, yk);
        dc.LineTo(L - 2, yk);
        frame.usePen(1, frame.faceColour());
        dc.LineTo(W - 15, yk);
        dc.LineTo(L, yk);
        const QString label = realTickLabel(k, g.Rmin, g.R);
        const SIZE size = frame.textSize(label);
        topLabelLeft = L - size.cx - 3;
        frame.text(topLabelLeft, heldPixel(yk - size.cy / 2.0), label);
    }
    // Its title reads upwards, centred on the plot's height, in the band left of the top label.
    {
        const QString title = in.sensorName + " (" + in.units + ")";
        const int w = frame.textSize(title).cx;
        LOGFONT lf = dc.currentFont().lf;
        lf.lfEscapement = 900;
        const Font flat = dc.SelectObject(CreateFontIndirect(lf));
        frame.text(topLabelLeft - h, heldPixel((H - 30) - (H - 40 - w) / 2.0), title);
        dc.SelectObject(flat);
    }
    frame.usePen(1, Black);
    frame.line(L, H - 30, W - 15, H - 30);
    setStep(2);

    // The points handed to the fit, and the fit, whether or not the graph can show them.
    for (int i = 1; i <= n; ++i) {
        state.CalibFitData(1, i) = state.CalibCounts(sensorIndex, i);
        state.CalibFitData(2, i) = state.CalibValues(sensorIndex, i);
    }
    // A counts scale or a real-value range of nothing has no place for curves or points.
    if (!g.scaled()) return;

    Legend legend{painter, g.legendX()};
    EquipmentState& eq = equipmentState();
    if (in.showFactory) {
        getlatestfactorycalibdata(in.sensorName);
        if (eq.FactoryCalPoints > 0) {
            painter.storedCalibration(LightMagenta, eq.FactoryCalPoints, eq.FactoryCalCounts,
                                      eq.FactoryCalValues, eq.FactoryCalOrder,
                                      eq.FactoryCalCoefficients, eq.FactoryCalCountLow,
                                      eq.FactoryCalCountHigh);
            legend.row(LightMagenta, "Factory   " + eq.FactoryCalDate.trimmed());
        } else {
            legend.row(LightMagenta, "Factory - NONE available");
        }
    }
    setStep(3);
    if (in.historyRecord) {
        getselectedpreviouscalibdata(in.sensorName, *in.historyRecord);
        if (eq.PrevCalPoints > 0) {
            painter.storedCalibration(LightBlue, eq.PrevCalPoints, eq.PrevCalCounts,
                                      eq.PrevCalValues, eq.PrevCalOrder, eq.PrevCalCoefficients,
                                      eq.PrevCalCountLow, eq.PrevCalCountHigh);
            legend.row(LightBlue, "Previous  " + eq.PrevCalDate.trimmed());
        }
    }
    setStep(4);

    // The current fit; one that cannot be made leaves every coefficient 0.
    const int order = in.polyorderIndex + 1;
    OneBased<double, 10> coefficients;
    QString status;
    int ok = 0;
    getpolycoefficients(order + 1, n, state.CalibFitData, coefficients.v, status, ok);
    auto f = [&](double c) { return evaluatepolynomial(coefficients, order, c); };

    // The valid range's box; its sides are the markers the operator drags.
    const double cmin = readTypedNumber(in.minvalidcounts).value;
    const double cmax = readTypedNumber(in.maxvalidcounts).value;
    frame.usePen(1, DarkGrey, PS_DOT);
    const QPoint start = painter.at(cmin, f(cmin));
    dc.MoveToEx(start.x(), start.y());
    const QPoint corners[] = {painter.at(cmin, f(cmax)), painter.at(cmax, f(cmax)),
                              painter.at(cmax, f(cmin)), start};
    for (const QPoint& p : corners) dc.LineTo(p.x(), p.y());
    state.CalGraphMarkerX(1) = qint16(std::clamp(start.x(), -32768, 32767));
    state.CalGraphMarkerX(2) = qint16(std::clamp(corners[1].x(), -32768, 32767));

    // The fit's values at the ends of the range, beside the real-value axis.
    frame.usePen(1, LightMagenta);
    for (const double end : {cmin, cmax}) {
        if (end == cmax) setStep(5);
        const int y = heldPixel(g.y(f(end)));
        frame.line(L, y, L + 6, y);
        const QString label = endValueLabel(f(end));
        frame.text(L + 8, heldPixel(y - frame.textSize(label).cy / 2.0), label);
    }

    frame.usePen(2, Black);
    painter.curve(coefficients, order, cmin, cmax);
    frame.usePen(1, Black);
    for (int i = 1; i <= n; ++i)
        painter.pointMark(
            painter.at(state.CalibCounts(sensorIndex, i), state.CalibValues(sensorIndex, i)));
    if (legend.y > 15) legend.row(Black, "Current ");
}
