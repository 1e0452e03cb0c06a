/*
 * Draws one sensor's bench readings as two strip charts, counts on the left and calibrated values
 * on the right. drawtestlogs settles which tracks have data, stores their layout in the live
 * display table, then paints grid, curves, header band and labels in that order, each over the one
 * before. The small functions ahead of it supply the grid spacing, row positions and label texts,
 * and depend on nothing but their arguments.
 */
#include "display/TestPlot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/BoxNumbers.h"
#include "display/DisplayFrame.h"
#include "equipment/EquipmentState.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "state/LiveDisplayTable.h"

using namespace platform;

namespace {

const COLORREF Black = RGB(0, 0, 0);
const COLORREF White = RGB(255, 255, 255);
const COLORREF LightRed = RGB(255, 0, 0);
// Sensors a tool mode has at most.
constexpr int ModeSensors = 20;

// The sensor's name in the header: centred when it fits four fifths of the track, else from 14
// pixels in and cut short with "..".
void drawSensorName(DisplayFrame& f, int left, int trackWidth, const QString& name) {
    if (f.textSize(name).cx < 0.8 * trackWidth) {
        f.text(f.centredX(left, trackWidth, name), 1, name);
        return;
    }
    // Finds the shortest beginning that reaches 0.7 of the track, then keeps one character more.
    // On a 100-pixel track with 8-pixel letters m stops at 9 and 10 letters are kept. If the first
    // letter alone is that wide, only it is kept.
    int m = 1;
    while (m < name.size() && f.textSize(name.left(m)).cx < 0.7 * trackWidth) ++m;
    const int k = m == 1 ? 1 : m + 1;
    f.text(left + 14, 1, name.left(k).trimmed() + "..");
}

}  // namespace

double testGridStep(double r) {
    if (r <= 0) r = 1;
    // The exponent is rounded, not cut off, so the decade is the nearest one on a log scale. For r
    // = 500 it is 1000 and the step 200; for r = 300 it is 100, and the step doubles from 20 to 40
    // to 80.
    const int e = int(CLng(std::log10(r)));
    double g = std::pow(10.0, e) / 5;
    while (r / g > 7) g *= 2;
    return g;
}

std::vector<int> testGridLines(double r, int trackWidth) {
    if (r <= 0) r = 1;
    const double g = testGridStep(r);
    std::vector<int> xs{0};
    for (int k = 1;; ++k) {
        // With r = 1000 and a track 302 wide the step is 200 and the lines fall at 0, 59, 119,
        // 179, 239 and 299.
        const int x = int(CLng(k * g / r * (trackWidth - 2) - 1));
        if (x >= trackWidth - 2) break;
        xs.push_back(x);
    }
    return xs;
}

int testRowY(int j, int first, bool zoomed) {
    // Zoomed, with first = 10, reading 12 lies at 29 + 2 * 4 = 37.
    return 29 + (j - first) * (zoomed ? 4 : 2);
}

QString testScaleLabel(double value) {
    // Going through float limits the digits. After that 0.25 becomes .25 and -0.25 becomes -.25,
    // while a plain 0 has no point and stays.
    QString s = CStr(float(value));
    if (s.startsWith("0.")) s.remove(0, 1);
    if (s.startsWith("-0.")) s.remove(1, 1);
    return s;
}

void drawtestlogs(Canvas& pictlog, int width, int height, const TestPlotInputs& in) {
    const RoutineScope routineScope("Logdisplay2_drawtestlogs");
    DisplayFrame f(pictlog, width, height, FrameLook{White, 400});
    // Returns before the live display table is touched.
    if (!f) return;
    const EquipmentState& eq = equipmentState();
    const int mode = eq.ToolModeIndex;
    const int s = in.sensor;
    const bool chosen = s >= 1 && s <= ModeSensors;
    // The range check comes first, so FitOrder is never asked about a sensor number outside 1 to
    // 20.
    const bool calibrated = chosen && eq.CurrentCalibration.FitOrder(mode, s) != 0;
    QString units;
    double lhs = 0;
    double rhs = 0;
    if (calibrated) {
        units = eq.CurrentToolRec.SensorUnits(mode, s).trimmed();
        // The bench's Calibrated from and to as Start takes them (a run starts only with both).
        lhs = usableBoxNumber(BoxNumber::ScaleEnd, in.lhs).value_or(0.0);
        rhs = usableBoxNumber(BoxNumber::ScaleEnd, in.rhs).value_or(0.0);
    }

    const int W = width;
    const int H = height;
    const int Wt = int(CLng(0.5 * W));
    LiveDisplayTable& table = liveDisplayTable();
    table.AcqTrackWidth(1) = qint16(Wt);
    table.AcqTrackWidth(2) = qint16(Wt);
    table.AcqTrackLeft(1) = 0;
    table.AcqTrackLeft(2) = qint16(table.AcqTrackLeft(1) + table.AcqTrackWidth(1));
    // Entry 0 is a filler, so that tracks are indexed from 1.
    const int left[3] = {0, table.AcqTrackLeft(1), table.AcqTrackLeft(2)};
    setStep(1);

    const double scale = Val(in.logscale);
    f.usePen(1, f.faceColour());
    for (int t = 1; t <= (calibrated ? 2 : 1); ++t)
        for (int x : testGridLines(scale, Wt)) f.line(left[t] + x, 30, left[t] + x, H);

    f.usePen(1, Black);
    Canvas& dc = f.dc();
    const bool rows = chosen && in.first >= 1 && in.last >= in.first;
    for (int t = 1; t <= 2; ++t) {
        const double start = t == 1 ? 0.0 : lhs;
        const double end = t == 1 ? scale : rhs;
        // Units per pixel: a scale of 1000 over 200 pixels gives 5, so a reading of 250 lies 50
        // pixels in. When the right end is below the left, u is negative and the track simply
        // reads the other way.
        double u = (end - start) / Wt;
        // Equal ends would otherwise divide by zero below.
        if (u == 0) u = 1;
        if (t == 2 && !calibrated) {
            if (chosen) {
                const QString none = "NO CALIBRATION AVAILABLE";
                f.setTextColour(LightRed);
                f.text(f.centredX(left[2], Wt, none), 49, none);
                f.setTextColour(Black);
            }
            continue;
        }
        const float* values = t == 1 ? in.uncalibrated : in.calibrated;
        if (!rows || !values) continue;
        std::vector<QPoint> points;
        points.reserve(size_t(in.last - in.first + 1));
        for (int j = in.first; j <= in.last; ++j) {
            double x = left[t] + (double(values[j - 1]) - start) / u;
            // Off-scale readings run along the track's edge instead of crossing into the other
            // track.
            x = std::clamp(x, double(left[t]), double(left[t] + Wt - 1));
            points.emplace_back(int(CLng(x)), testRowY(j, in.first, in.zoomed));
        }
        // The rows test guarantees at least one point, so front() is valid.
        dc.MoveToEx(points.front().x(), points.front().y());
        dc.PolylineTo(points);
    }

    // Painted after the grid and curves, so the band covers whatever reached into it.
    f.fill(0, 0, W, 30, f.faceColour());
    setStep(2);
    for (int t = 1; t <= 2; ++t) {
        f.usePen(1, White);
        dc.MoveToEx(left[t], 28);
        dc.LineTo(left[t], 0);
        dc.LineTo(left[t] + Wt - 2, 0);
    }
    f.usePen(1, Black);
    for (int t = 1; t <= 2; ++t) f.line(left[t] + Wt - 1, 0, left[t] + Wt - 1, H);

    const QString name = in.sensorName.trimmed();
    const int h = f.textSize("Xg").cy;
    for (int t = 1; t <= 2; ++t) {
        f.setTextColour(Black);
        drawSensorName(f, left[t], Wt, name);
        const QString unitsLine = t == 1 ? QString("Uncalibrated - CPS")
                                         : "Calibrated - " + (calibrated ? units : QString("???"));
        f.text(f.centredX(left[t], Wt, unitsLine), h + 1, unitsLine);
        if (t == 2 && !calibrated) continue;
        const QString low = t == 1 ? QString("0") : testScaleLabel(lhs);
        const QString high = t == 1 ? in.logscale.trimmed() : testScaleLabel(rhs);
        f.setTextColour(LightRed);
        f.text(left[t] + 3, h + 1, low);
        f.text(f.rightAlignedX(left[t] + Wt, 3, high), h + 1, high);
    }
    f.close();
}
