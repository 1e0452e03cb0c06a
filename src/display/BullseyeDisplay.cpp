#include "display/BullseyeDisplay.h"

#include <QPoint>

#include <algorithm>
#include <vector>

#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "display/BullseyeGeometry.h"
#include "display/DisplayFrame.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/ToolKinds.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

using platform::COLORREF;
using platform::QBColor;

namespace {

int R(double value) { return bullseyePixel(value); }

// A font of the picture's texts ("Arial", 11 pixels) in force until the scope ends.
class TextFont {
  public:
    TextFont(DisplayFrame& frame, int weight, bool italic = false) : dc_(frame.dc()) {
        platform::LOGFONT lf;
        lf.lfHeight = -11;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        lf.lfFaceName = "Arial";
        previous_ = dc_.SelectObject(platform::CreateFontIndirect(lf));
    }
    ~TextFont() { dc_.SelectObject(previous_); }
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

  private:
    platform::Canvas& dc_;
    platform::Font previous_;
};

void ellipse(DisplayFrame& f, double left, double top, double right, double bottom) {
    f.dc().Ellipse(R(left), R(top), R(right), R(bottom));
}
void line(DisplayFrame& f, double x1, double y1, double x2, double y2) {
    f.dc().MoveToEx(R(x1), R(y1));
    f.dc().LineTo(R(x2), R(y2));
}

// The plan view without its trace: rings, cross axes, the two texts, the north arrow and the
// collar's dot. The ring size is written `ringTextGap` pixels below the axis's end.
void drawPlanFrame(DisplayFrame& f, const BullseyeLayout& l, float S, int ringTextGap) {
    const double Cx = l.Cx, Cy = l.Cy, u = l.u, quarter = 0.25 * l.W;
    f.usePen(1, QBColor(0));
    f.dropBrush();
    ellipse(f, Cx - 5 * u, Cy - 5 * u, Cx + 5 * u, Cy + 5 * u);
    // Each ring is filled white, so every smaller one is painted over the larger.
    f.usePen(1, QBColor(7));
    for (int r = 4; r >= 1; --r) ellipse(f, Cx - r * u, Cy - r * u, Cx + r * u, Cy + r * u);
    line(f, Cx - quarter + 3, Cy, Cx + quarter - 3, Cy);
    line(f, Cx, Cy - quarter, Cx, Cy + quarter - 3);
    {
        const TextFont bold(f, 600);
        const QString north = QStringLiteral("Magnetic North");
        f.text(R(Cx - f.textSize(north).cx / 2.0), R(Cy - quarter - 22), north);
        const QString size = ringSizeText(S);
        f.text(R(Cx - f.textSize(size).cx / 2.0), R(Cy + quarter + ringTextGap), size);
    }
    // The arrow on the north axis's end and the dot on the collar: black outline, blue inside.
    f.dropPen();
    f.useBrush(QBColor(1));
    const double y0 = Cy - quarter;
    f.dc().Polygon({{l.Cx - 5, R(y0 + 3)},
                    {l.Cx, R(y0 - 8)},
                    {l.Cx + 5, R(y0 + 3)},
                    {l.Cx, R(y0)},
                    {l.Cx - 5, R(y0 + 3)}});
    f.dc().Ellipse(l.Cx - 5, l.Cy - 5, l.Cx + 5, l.Cy + 5);
    f.dropBrush();
}

// The look of the perspective view: the live picture writes its depth window under the bottom
// disc, draws the axis green and the side labels italic.
struct PerspectiveLook {
    bool live = false;
    float Ds = 0, De = 0;
};

// The perspective view without its path: discs, sides, diameters, axis, near-side mark, labels.
void drawPerspectiveFrame(DisplayFrame& f, const BullseyeLayout& l, const QString& F,
                          const PerspectiveLook& look) {
    const double Px = l.Px, Ty = l.Ty, By = l.By, v = l.v, k = l.k;
    const double rim = 5 * v, lid = 5 * v * k;
    // Discs, sides and diameters in black.
    f.usePen(1, QBColor(0));
    f.dropBrush();
    ellipse(f, Px - rim, Ty - lid, Px + rim, Ty + lid);
    ellipse(f, Px - rim, By - lid, Px + rim, By + lid);
    line(f, Px - rim, Ty, Px - rim, By);
    line(f, Px + rim, Ty, Px + rim, By);
    line(f, Px - rim - 2, Ty, Px + rim + 2, Ty);
    line(f, Px, Ty, Px, Ty - lid - 2);
    line(f, Px - rim - 2, By, Px + rim + 2, By);
    line(f, Px, By, Px, By - lid - 2);
    // The inner ellipses, whose white fill paints over the black diameters, then the diameters
    // again in grey; the bottom disc's upright one reaches down.
    f.usePen(1, QBColor(7));
    for (int r = 4; r >= 1; --r) {
        ellipse(f, Px - r * v, Ty - r * v * k, Px + r * v, Ty + r * v * k);
        ellipse(f, Px - r * v, By - r * v * k, Px + r * v, By + r * v * k);
    }
    line(f, Px - rim - 2, Ty, Px + rim + 2, Ty);
    line(f, Px, Ty, Px, Ty - lid - 2);
    line(f, Px - rim - 2, By, Px + rim + 2, By);
    line(f, Px, By, Px, By + lid + 2);
    if (look.live) {
        platform::setStep(2);
        const TextFont bold(f, 600);
        const QString range = depthRangeText(look.Ds, look.De);
        f.text(R(Px - f.textSize(range).cx / 2.0), R(l.L + 5), range);
    }
    // The axis between the disc centres, its ends marked blue.
    f.dropPen();
    f.useBrush(QBColor(1));
    f.dc().Ellipse(l.Px - 5, l.By - 2, l.Px + 5, l.By + 2);
    f.usePen(1, QBColor(look.live ? 2 : 7));
    for (int x = l.Px - 1; x <= l.Px + 1; ++x) line(f, x, Ty, x, By);
    f.dc().Ellipse(l.Px - 5, l.Ty - 2, l.Px + 5, l.Ty + 2);
    f.dropBrush();
    // The mark on the top disc's edge nearest the viewer.
    f.usePen(1, QBColor(0));
    line(f, Px - 5, Ty + lid, Px + 5, Ty + lid);
    const BullseyeLabels labels = bullseyeLabels(F);
    const TextFont bold(f, 600, look.live);
    f.text(R(Px - f.textSize(labels.far).cx / 2.0), R(Ty - lid - 16), labels.far);
    f.text(R(Px - rim - f.textSize(labels.left).cx - 4), l.Ty - 6, labels.left);
    f.text(R(Px + rim + 4), l.Ty - 6, labels.right);
}

struct PathPoint {
    float D = 0, E = 0, N = 0;
};

// The path of the depth window in the perspective view: drop lines from the top disc (none for
// a point below the bottom disc's lowest edge), radius lines to the axis, the path itself and its
// shadow on the top disc. Step `radiusStep` is recorded before the radius lines.
void drawPerspectivePath(DisplayFrame& f, const BullseyeLayout& l, const QString& F, float S,
                         float Ds, float De, const std::vector<PathPoint>& points,
                         int radiusStep) {
    struct Placed {
        double x, top, deep, axis;
    };
    std::vector<Placed> placed;
    placed.reserve(points.size());
    for (const PathPoint& p : points) {
        const BullseyePlace at = topDiscPlace(l, F, S, p.E, p.N);
        if (!at.placed) return;  // an unknown direction or no ring size: no point anywhere
        const double d = depthDrop(l, Ds, De, p.D);
        placed.push_back({at.x, at.y, at.y + d, l.Ty + d});
    }
    f.usePen(1, QBColor(7));
    for (const Placed& p : placed) {
        f.dc().MoveToEx(R(p.x), R(p.top));
        if (p.deep <= l.L) f.dc().LineTo(R(p.x), R(p.deep));
    }
    platform::setStep(radiusStep);
    for (const Placed& p : placed) line(f, p.x, p.deep, l.Px, p.axis);
    if (placed.empty()) return;
    const auto trace = [&](int width, COLORREF colour, bool deep) {
        f.usePen(width, colour);
        std::vector<QPoint> to;
        to.reserve(placed.size());
        for (const Placed& p : placed) to.emplace_back(R(p.x), R(deep ? p.deep : p.top));
        f.dc().MoveToEx(to.front().x(), to.front().y());
        f.dc().PolylineTo(to);
    };
    trace(3, QBColor(13), true);
    trace(2, QBColor(12), false);
}

bool isDeviationTool(QStringView code) { return toolKindOf(code).deviation; }

}  // namespace

bool reviewHoldsDeviationPath() { return holdsDeviationPath(isDeviationTool); }

void drawbullseyereviewlogs(BullseyeScreen& screen) {
    const platform::RoutineScope routineScope("Logdisplay2_drawbullseyereviewlogs");
    platform::setStep(0);
    for (int i = 0; i < reviewDisplayTable().DisplayLogCount; ++i) screen.hideMoveLog(i);
    screen.yield();
    screen.disableScroll();
    platform::PictureBox& picture = screen.pictlog();
    const float W = float(picture.ScaleWidth());
    const float H = float(picture.ScaleHeight());
    DisplayFrame frame(picture, FrameLook{platform::RGB(255, 255, 255), 400});
    if (!frame) return;
    DisplayState& ds = displayState();
    ds.BullseyeCircleSize = float(Val(screen.circleSizeText()));
    ds.BullseyeStartDepth = float(Val(screen.startDepthText()));
    ds.BullseyeEndDepth = float(Val(screen.endDepthText()));
    const float S = ds.BullseyeCircleSize;
    const float Ds = ds.BullseyeStartDepth;
    const float De = ds.BullseyeEndDepth;
    const QString F = screen.directionText();
    const BullseyeLayout l = bullseyeReviewLayout(W, H);
    drawPlanFrame(frame, l, S, 5);

    platform::setStep(1);
    // Only a deviation run's file holds a path; any other gets the rings and texts alone. A scan
    // whose offset east or north is null has no place: the trace joins the good scans either side
    // of it and starts at the first good one.
    const bool path = reviewHoldsDeviationPath();
    const LoadedLogStore& st = loadedLogStore();
    if (path) {
        std::vector<QPoint> trace;
        for (qint32 i = 1; i <= st.ScanCount; ++i) {
            float E = 0, N = 0;
            if (!deviationPoint(i, E, N)) continue;
            const BullseyePlace at = planPlace(l, S, E, N);
            if (!at.placed) break;
            trace.emplace_back(R(at.x), R(at.y));
        }
        if (!trace.empty()) {
            frame.usePen(2, QBColor(12));
            frame.dc().MoveToEx(trace.front().x(), trace.front().y());
            frame.dc().PolylineTo(std::vector<QPoint>(trace.begin() + 1, trace.end()));
        }
    }

    drawPerspectiveFrame(frame, l, F, {});
    std::vector<PathPoint> window;
    if (path) {
        qint32 from = 0, to = 0, step = 1;
        GetBullseyeReviewDepthIndex(Ds, De, from, to, step);
        for (qint32 i = from; i <= to; i += step) {
            PathPoint p;
            if (!deviationPoint(i, p.E, p.N)) continue;
            p.D = st.logData(1, 1, i);
            window.push_back(p);
        }
    }
    drawPerspectivePath(frame, l, F, S, Ds, De, window, 2);
    frame.close();
    screen.showBullseyeFrame();
}

void drawbullseyelogs(BullseyeScreen& screen, const BullseyeTrace& trace) {
    const platform::RoutineScope routineScope("Logdisplay2_drawbullseyelogs");
    platform::setStep(0);
    const LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount == 0) return;
    screen.disableScroll();
    platform::PictureBox& picture = screen.pictlog();
    const float W = float(picture.ScaleWidth());
    const float H = float(picture.ScaleHeight());
    // No frame font: each group of texts makes its own.
    DisplayFrame frame(picture, FrameLook{platform::RGB(255, 255, 255), 0});
    if (!frame) return;
    const DisplayState& ds = displayState();
    const float S = ds.BullseyeCircleSize;
    const float Ds = ds.BullseyeStartDepth;
    const float De = ds.BullseyeEndDepth;
    const QString F = screen.directionText();

    // The six current values of the live logs: names, then values. Entries the live table does
    // not hold are left blank.
    static constexpr int Places[6][2] = {{10, 10}, {10, 26}, {10, 42},
                                         {130, 10}, {130, 26}, {130, 42}};
    const int shown = std::min<int>(t.AcqLogCount, 6);
    {
        const TextFont bold(frame, 600);
        for (int e = 1; e <= shown; ++e)
            frame.text(Places[e - 1][0], Places[e - 1][1], t.AcqLogName(e).trimmed());
    }
    {
        const TextFont plain(frame, 400);
        const LiveRings& rings = liveRings();
        for (int e = 1; e <= shown; ++e) {
            float value = 0;
            const int row = t.AcqLogChannel(e) + 2;
            if (rings.RingIndexFiltered > 0 && row >= 1 && row <= LiveRings::Rows)
                value = LiveRings::cell(rings.LiveCalibrated, row, rings.RingIndexFiltered);
            frame.text(Places[e - 1][0] + 70, Places[e - 1][1], Format(value, "##0.000"));
            if (e == 3) platform::setStep(1);
        }
    }

    const BullseyeLayout l = bullseyeLiveLayout(W, H);
    drawPlanFrame(frame, l, S, 8);
    // The trace from the collar through every point, whatever the depth window.
    if (trace.count > 0 && planPlace(l, S, 0, 0).placed) {
        std::vector<QPoint> to;
        to.reserve(size_t(trace.count));
        for (qint32 k = 0; k < trace.count; ++k) {
            const BullseyePlace at = planPlace(l, S, trace.east[k], trace.north[k]);
            to.emplace_back(R(at.x), R(at.y));
        }
        frame.usePen(2, QBColor(12));
        frame.dc().MoveToEx(l.Cx, l.Cy);
        frame.dc().PolylineTo(to);
    }

    drawPerspectiveFrame(frame, l, F, {true, Ds, De});
    std::vector<PathPoint> window;
    if (trace.count > 0) {
        qint32 from = 1, to = 0;
        GetBullseyeDepthIndex(trace.depth, trace.count, Ds, De, from, to);
        for (qint32 k = from; k <= to; ++k)
            window.push_back({trace.depth[k - 1], trace.east[k - 1], trace.north[k - 1]});
    }
    drawPerspectivePath(frame, l, F, S, Ds, De, window, 3);
    frame.close();
    screen.showBullseyeFrame();
}
