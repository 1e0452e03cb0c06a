// The curve of one review track (declared in ReviewDrawing.h).

#include <algorithm>
#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "platform/Numbers.h"

namespace review {

template <class Reading, class Row>
void drawCurve(platform::Canvas& dc, const CurveTrack& t, int first, int last, float nullValue,
               Reading reading, Row row) {
    if (t.width <= 0) return;  // no room for a curve, and no scale to divide by
    const bool wrap = t.plotType == 2 || t.plotType == 3;
    const bool plotWide = t.plotType == 1 || t.plotType == 3;
    const double lo = plotWide ? 0 : t.left;
    const double hi = plotWide ? t.plotRight : t.left + t.width - 1;
    double u = double(float(t.rightValue - t.leftValue) / float(t.width));
    if (u == 0) u = 1.0;
    double w = 0;
    bool previous = false;
    // Where the pen stands: a line from there to the same point paints nothing, so readings
    // that land on the pixel already reached are passed over (many scans share a pixel on a
    // compressed scale).
    int penX = 0, penY = 0;
    // Rows are kept within a few picture heights of the picture, whatever depths and offsets the
    // store holds: a row far beyond it draws nothing more there, and only a row in range can be
    // turned into a pixel. A line from the picture to a row held back leaves it at the same edge
    // unless two neighbouring scans lie more than that apart.
    const double rowMargin = 4.0 * std::max(dc.height(), 1);
    const double topRow = -rowMargin;
    const double bottomRow = dc.height() + rowMargin;
    for (int s = first; s <= last; ++s) {
        const float v = reading(s);
        const double y = row(s);
        if (isNoData(v, nullValue) || std::isnan(y)) {
            previous = false;
            continue;
        }
        double x = (double(v) - t.leftValue) / u + t.left - w;
        if (!std::isfinite(x)) {  // a value no scale places (an overflowed calibration)
            previous = false;
            continue;
        }
        const int iy = int(::roundHalfEven(std::clamp(y, topRow, bottomRow)));
        if (wrap) {
            if (x < lo) {
                x = x + w;
                w = w - t.width + 1;
                if (previous) {
                    dc.LineTo(t.left + t.width - 1, iy);
                    penX = t.left + t.width - 1;
                    penY = iy;
                }
            }
            if (x > hi) {
                w = w + t.width - 1;
                x = x - w;
                if (previous) {
                    dc.LineTo(t.left, iy);
                    penX = t.left;
                    penY = iy;
                }
            }
        }
        x = std::clamp(x, lo, hi);
        const int ix = int(::roundHalfEven(x));
        if (!previous) {
            dc.MoveToEx(ix, iy);
        } else if (ix == penX && iy == penY) {
            continue;
        }
        dc.LineTo(ix, iy);
        penX = ix;
        penY = iy;
        previous = true;
    }
}

template <class Key>
ScanRange scansNearWindow(int scans, qint32 topKey, qint32 bottomKey, Key key) {
    ScanRange r;
    if (scans <= 0) return r;
    int i = 1;
    while (i < scans && key(i) < topKey - 10000) ++i;
    r.first = std::max(i - 1, 1);
    i = 1;
    while (i < scans && key(i) < bottomKey) ++i;
    r.last = i;
    return r;
}

template <class RowOf>
void drawLogCurves(Frame& f, const RedrawStart& start, const ScanRange& range, RowOf rowOf) {
    const LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    const ReviewLayout& l = reviewLayout();
    if (st.ScanCount <= 0) return;
    for (int p = 1; p <= l.ColumnCount; ++p) {
        const int k = logInColumn(p);
        if (k == 0) continue;
        const ReviewTrack& t = table.Track(k);
        const int c = t.DispChannel;
        if (c < 1 || c + 1 > LoadedLogStore::MaxLogs) continue;
        const float* values = st.logDataDisplayColumn(t.DispCalibrated ? 2 : 1, c + 1);
        f.usePen(start.lineWidth, platform::QBColor(t.DispColour - 1));
        const CurveTrack track{int(l.DispTrackLeft(p)), int(l.DispTrackWidth(p)), t.DispLeftValue,
                               t.DispRightValue,        t.DispPlotType,           start.width};
        drawCurve(
            f.dc(), track, range.first, range.last, st.LoadedNullValue,
            [&](int scan) { return values[scan - 1]; }, rowOf(c));
    }
}

}  // namespace review
