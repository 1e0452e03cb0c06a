#include "printing/LogTrace.h"

#include <algorithm>
#include <cmath>

#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/ErrorTrap.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "printing/PageNumbers.h"
#include "state/PrintState.h"

namespace {

constexpr float kTraceStep = 0.25f;  // mm of paper between resampled points

// Grows a work array to hold `count` points (1-based: point n at [n - 1]); never shrinks it, so a
// print's traces reuse one allocation.
void holdPoints(std::vector<float>& a, qint32 count) {
    if (qint64(a.size()) < count) a.resize(size_t(count));
}

// Device units of a point: one far off the page (a calibrated 1e30, not truncated or wrapped) is
// held far out, as every drawing holds it.
int device(float mm, float scale) {
    return platform::heldPixel(double(mm * scale));
}

struct DashPattern {
    float dash = 0.0f;
    float gap = 0.0f;
};

DashPattern dashFor(int style) {
    switch (style) {
        case SmallDot:
            return {0.5f, 0.5f};
        case LargeDot:
            return {1.0f, 1.0f};
        case Dash:
            return {2.0f, 0.5f};
        case LongDash:
            return {4.0f, 1.0f};
        default:
            return {0.0f, 0.0f};
    }
}

// The dashes of a grid line from a towards b: dash x ratio long, one every 2 x dash from a, none
// reaching b. Those wholly before the reach are passed over and no more are taken than the reach
// has room for, each placed as on the whole line; `draw` gets each dash's two ends.
template <class Draw>
void dashes(float a, float b, float dash, float ratio, LineReach reach, Draw draw) {
    const float length = dash * ratio;
    if (!(dash > 0.0f)) return;  // no dash: nothing to repeat
    const double period = 2.0 * double(dash);
    const double before = std::floor((double(reach.from) - double(a)) / period) - 1;
    qint64 k = before > 0 ? qint64(std::min(before, 1e15)) : 0;
    const double room = std::ceil((double(reach.to) - double(reach.from)) / period) + 3;
    for (double n = 0; n < room; ++n, ++k) {
        const float start = a + float(k) * 2.0f * dash;
        if (!(start + length < b) || start > reach.to) break;
        if (start + length >= reach.from) draw(start, start + length);
    }
}

}  // namespace

void filterlogdata(int i) {
    platform::RoutineScope routine("Logprintexport_filterlogdata");
    PrintState& ps = printState();
    const LoadedLogStore& store = loadedLogStore();
    const int channel = std::abs(int(ps.PlotLogChannel(i))) + 1;
    const qint32 scans = store.ScanCount;
    holdPoints(ps.PlotValues, scans);
    const float* column = store.logDataColumn(ps.PlotLogCalibrated(i) ? 2 : 1, channel);
    float* values = ps.PlotValues.data();
    for (qint32 s = 0; s < scans; ++s) values[s] = column[s];
    if (ps.PlotLogFilter(i).trimmed() == QLatin1String("None")) return;
    // A filter of no point, or of more points than the log has scans (a damaged record's "9E99"
    // among them), leaves the log as read.
    const double points = roundHalfEven(Val(ps.PlotLogFilter(i)));
    if (!(points >= 1 && points <= scans)) return;
    const qint32 n = qint32(points);
    const qint32 h = n / 2;
    // The running sum takes the values as copied: each new value is the mean of the n values
    // centred on it as they were read, never of means already written. The values a mean
    // overwrites are kept in a ring until they leave the window.
    std::vector<float> ring(size_t(n), 0.0f);
    float sum = 0.0f;
    for (qint32 k = 1; k <= n; ++k) sum += values[k - 1];
    for (qint32 p = h + 1; p <= scans - h; ++p) {
        ring[size_t(p % n)] = values[p - 1];
        values[p - 1] = sum / float(n);
        if (p < scans - h) {
            // The value leaving the window was overwritten by its own mean when it lay at or after
            // h + 1; its original is in the ring.
            const qint32 out = p - h;
            const float leaving = out > h ? ring[size_t(out % n)] : values[out - 1];
            sum = sum - leaving + values[p + h];
        }
    }
}

void applyEdgeRule(int i, float origin, float f, float pageWidth, float panelLow, float panelHigh) {
    const PrintState& ps = printState();
    const float left = origin + f * ps.PlotLogLeft(i), right = origin + f * ps.PlotLogRight(i);
    switch (ps.PlotLogWrap(i)) {
        case 1:
            wraplogdata(origin, left, right, 1, 0);
            break;
        case 2:
            wraplogdata(origin, 2, pageWidth - 2, 1, 0);
            break;
        case 3:
            wraplogdata(origin, left, right, 0, 1);
            break;
        case 4:
            wraplogdata(origin, 2, pageWidth - 2, 0, 1);
            break;
        default:
            wraplogdata(origin, panelLow, panelHigh, 1, 0);
            break;
    }
}

void interplogdata(int i, float reach) {
    platform::RoutineScope routine("Logprintexport_interplogdata");
    PrintState& ps = printState();
    const LoadedLogStore& store = loadedLogStore();
    float a = ps.PrintRangeStart;
    float b = ps.PrintRangeEnd;
    float s = 0.0f;  // depth or time per mm of paper
    const bool time = ps.PrintVertUnits == PrintUnits::Seconds;
    if (ps.PrintVertUnits == PrintUnits::Inches) {
        a *= MetresPerFootSingle;
        b *= MetresPerFootSingle;
        s = ps.PrintVertScale * MetresPerFootSingle / paperUnitMmSingle(PrintUnits::Inches);
    } else if (time) {
        s = ps.PrintVertScale / paperUnitMmSingle(PrintUnits::Seconds);
    } else {
        s = ps.PrintVertScale / 1000.0f;
    }
    const float f = paperUnitMmSingle(ps.PrintHorizUnits);
    const float span = ps.PlotLogRHS(i) - ps.PlotLogLHS(i);
    const std::optional<double> offsetNumber = leadingNumber(ps.PlotLogOffset(i));
    // A log with no horizontal scale, or whose offset is no number, has no place on the page: it
    // is left out rather than drawn from a division by nothing.
    if (span == 0.0f || s == 0.0f || !offsetNumber) {
        ps.PlotPointCount = 0;
        return;
    }
    const float k = (ps.PlotLogRight(i) - ps.PlotLogLeft(i)) * f / span;
    const float left = f * ps.PlotLogLeft(i);
    const float lhs = ps.PlotLogLHS(i);
    const float offset = float(*offsetNumber);
    const float u =
        depthUnitsOfField(runFileRecords().HoleHeaderRec.DepthUnits.str()) == DepthUnits::Feet
            ? MetresPerFootSingle
            : 1.0f;
    const qint32 scans = store.ScanCount;
    holdPoints(ps.PlotX, scans);
    holdPoints(ps.PlotY, scans);
    holdPoints(ps.PlotValues, scans);
    const float* depth = store.logDataColumn(1, 1);
    const qint32* steps = store.ScanTimeSteps.data();
    float elapsed = 0.0f;
    qint32 m = 0;
    for (qint32 scan = 0; scan < scans; ++scan) {
        float v;
        if (time) {
            elapsed += float(steps[scan]) * 0.0001f;
            v = elapsed;
        } else {
            v = offset + u * depth[scan];
        }
        if (a <= v && v <= b) {
            ps.PlotY[size_t(m)] = (v - a) / s;
            ps.PlotX[size_t(m)] = (ps.PlotValues[size_t(scan)] - lhs) * k + left;
            ++m;
        }
    }
    ps.PlotPointCount = m;
    if (m == 0) return;

    platform::setStep(1);
    const float* py = ps.PlotY.data();
    const float* px = ps.PlotX.data();
    const float last = py[m - 1];
    // Points the resampling makes: one every step from the first point to before the last, or
    // to the first beyond the reach.
    const double end = std::min(double(last), double(reach) + kTraceStep);
    const qint64 estimate = qint64(std::max(0.0, (end - double(py[0])) / kTraceStep)) + 2;
    holdPoints(ps.TraceX, qint32(std::min<qint64>(estimate, INT32_MAX)));
    holdPoints(ps.TraceY, qint32(std::min<qint64>(estimate, INT32_MAX)));
    ps.TraceX[0] = px[0];
    ps.TraceY[0] = py[0];
    qint32 r = 1;
    float q = py[0] + kTraceStep;
    qint32 j = 0;  // 0-based: the first point at or below q
    while (q < last) {
        while (py[j] < q) ++j;
        if (qint64(ps.TraceX.size()) <= r) {
            ps.TraceX.resize(size_t(r) + 1024);
            ps.TraceY.resize(size_t(r) + 1024);
        }
        ps.TraceY[size_t(r)] = q;
        ps.TraceX[size_t(r)] =
            px[j - 1] + (px[j] - px[j - 1]) * (q - py[j - 1]) / (py[j] - py[j - 1]);
        ++r;
        if (q > reach) break;
        q += kTraceStep;
    }
    ps.PlotPointCount = r;
}

void wraplogdata(float origin, float low, float high, int truncate, int wrap) {
    PrintState& ps = printState();
    const qint32 n = std::min<qint64>(ps.PlotPointCount, qint64(ps.TraceX.size()));
    const float width = high - low;
    float shift = 0.0f;
    for (qint32 k = 0; k < n; ++k) {
        float& x = ps.TraceX[size_t(k)];
        const float p = shift + origin + x;
        if (truncate == 1) {
            if (p < low) x = low - origin;
            if (p > high) x = high - origin;
        }
        if (wrap == 1) {
            if (p < low) shift += width;
            if (p > high) shift -= width;
        }
        x += shift;
    }
}

void logpolyline(platform::Canvas& dc, float xScale, float yScale, float xOffset, float yOffset,
                 const std::vector<float>& xs, const std::vector<float>& ys, qint32 count,
                 int style) {
    platform::RoutineScope routine("Logprintexport_logpolyline");
    count = qint32(std::min<qint64>({qint64(count), qint64(xs.size()), qint64(ys.size())}));
    if (count < 1) return;
    auto moveTo = [&](float x, float y) { dc.MoveToEx(device(x, xScale), device(y, yScale)); };
    auto lineTo = [&](float x, float y) { dc.LineTo(device(x, xScale), device(y, yScale)); };
    auto px = [&](qint32 n) { return xs[size_t(n - 1)] + xOffset; };
    auto py = [&](qint32 n) { return ys[size_t(n - 1)] + yOffset; };
    moveTo(px(1), py(1));
    platform::setStep(1);
    const DashPattern pattern = dashFor(style);
    if (pattern.gap <= 0.0f) {
        for (qint32 n = 1; n <= count; ++n) lineTo(px(n), py(n));
        return;
    }
    // The pen walks the polyline from point 1: a dash, a gap, a dash ..., lengths measured along
    // the line in page millimetres, the pattern running on from one segment into the next.
    float cx = px(1), cy = py(1);
    qint32 next = 2;
    auto distance = [&](qint32 n) { return std::hypot(px(n) - cx, py(n) - cy); };
    auto advance = [&](float length) {
        const float d = distance(next);
        cx += (px(next) - cx) * length / d;
        cy += (py(next) - cy) * length / d;
    };
    // Walks `length` drawing (a dash) or moving (a gap); false when it reached the last point.
    auto walk = [&](float length, bool draw) {
        bool passed = false;
        while (distance(next) <= length) {
            length -= distance(next);
            cx = px(next);
            cy = py(next);
            draw ? lineTo(cx, cy) : moveTo(cx, cy);
            passed = true;
            if (++next > count) return false;
        }
        // A dash or gap used up exactly on a point has ended there already.
        if (passed && length == 0.0f) return true;
        advance(length);
        draw ? lineTo(cx, cy) : moveTo(cx, cy);
        return true;
    };
    bool firstDash = true;
    while (next < count - 1) {
        while (distance(next) > pattern.dash + pattern.gap) {
            advance(pattern.dash);
            lineTo(cx, cy);
            advance(pattern.gap);
            moveTo(cx, cy);
        }
        if (!walk(pattern.dash, true)) return;
        if (firstDash) {
            platform::setStep(2);
            firstDash = false;
        }
        if (!walk(pattern.gap, false)) return;
    }
}

void drawhorizgridline(platform::Canvas& dc, float sx, float sy, float x1, float y, float x2,
                       float dash, float ratio, LineReach reach) {
    if (ratio > 1.9f) {
        dc.MoveToEx(device(x1, sx), device(y, sy));
        dc.LineTo(device(x2, sx), device(y, sy));
        return;
    }
    dashes(x1, x2, dash, ratio, reach, [&](float from, float to) {
        dc.MoveToEx(device(from, sx), device(y, sy));
        dc.LineTo(device(to, sx), device(y, sy));
    });
}

void drawvertgridline(platform::Canvas& dc, float sx, float sy, float x, float y1, float y2,
                      float dash, float ratio, LineReach reach) {
    if (ratio > 1.9f) {
        dc.MoveToEx(device(x, sx), device(y1, sy));
        dc.LineTo(device(x, sx), device(y2, sy));
        return;
    }
    dashes(y1, y2, dash, ratio, reach, [&](float from, float to) {
        dc.MoveToEx(device(x, sx), device(from, sy));
        dc.LineTo(device(x, sx), device(to, sy));
    });
}
