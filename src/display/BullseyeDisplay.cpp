#include "display/BullseyeDisplay.h"

#include <QPoint>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "display/BullseyeGeometry.h"
#include "display/DisplayFrame.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/ToolKinds.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "platform/TypedNumber.h"
#include "state/DisplayState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

using platform::COLORREF;
using platform::QBColor;

namespace {

int R(double value) {
    return platform::heldPixel(value);
}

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

// The perspective view without its path, in three parts: the discs, sides and diameters; the
// live picture's depth window under the bottom disc; then the axis, the near-side mark and the
// labels.
void drawCylinder(DisplayFrame& f, const BullseyeLayout& l) {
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
}

void drawDepthRange(DisplayFrame& f, const BullseyeLayout& l, float Ds, float De) {
    platform::setStep(2);
    const TextFont bold(f, 600);
    const QString range = depthRangeText(Ds, De);
    f.text(R(l.Px - f.textSize(range).cx / 2.0), R(l.L + 5), range);
}

void drawCylinderAxisAndLabels(DisplayFrame& f, const BullseyeLayout& l, const QString& F,
                               bool live) {
    const double Px = l.Px, Ty = l.Ty, By = l.By;
    const double rim = 5 * l.v, lid = 5 * l.v * l.k;
    // The axis between the disc centres, its ends marked blue.
    f.dropPen();
    f.useBrush(QBColor(1));
    f.dc().Ellipse(l.Px - 5, l.By - 2, l.Px + 5, l.By + 2);
    f.usePen(1, QBColor(live ? 2 : 7));
    for (int x = l.Px - 1; x <= l.Px + 1; ++x) line(f, x, Ty, x, By);
    f.dc().Ellipse(l.Px - 5, l.Ty - 2, l.Px + 5, l.Ty + 2);
    f.dropBrush();
    // The mark on the top disc's edge nearest the viewer.
    f.usePen(1, QBColor(0));
    line(f, Px - 5, Ty + lid, Px + 5, Ty + lid);
    const BullseyeLabels labels = bullseyeLabels(F);
    const TextFont bold(f, 600, live);
    f.text(R(Px - f.textSize(labels.far).cx / 2.0), R(Ty - lid - 16), labels.far);
    f.text(R(Px - rim - f.textSize(labels.left).cx - 4), l.Ty - 6, labels.left);
    f.text(R(Px + rim + 4), l.Ty - 6, labels.right);
}

void drawPerspectiveFrame(DisplayFrame& f, const BullseyeLayout& l, const QString& F,
                          const PerspectiveLook& look) {
    drawCylinder(f, l);
    if (look.live) drawDepthRange(f, l, look.Ds, look.De);
    drawCylinderAxisAndLabels(f, l, F, look.live);
}

struct PathPoint {
    float D = 0, E = 0, N = 0;
};

// A point of the depth window placed in the perspective view: its place on the top disc, its
// place at depth and the axis at its depth.
struct Placed {
    double x, top, deep, axis;
};

// The window's points placed; false when no point has a place (an unknown direction or no ring
// size).
bool placePath(const BullseyeLayout& l, const QString& F, float S, float Ds, float De,
               const PathPoint* points, size_t count, std::vector<Placed>& placed) {
    placed.clear();
    placed.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const PathPoint& p = points[i];
        const BullseyePlace at = topDiscPlace(l, F, S, p.E, p.N);
        if (!at.placed) return false;
        const double d = depthDrop(l, Ds, De, p.D);
        placed.push_back({at.x, at.y, at.y + d, l.Ty + d});
    }
    return true;
}

// Drop lines from the top disc (none for a point below the bottom disc's lowest edge), then
// radius lines to the axis. Step `radiusStep` is recorded before the radius lines.
void drawLeaders(DisplayFrame& f, const BullseyeLayout& l, const Placed* placed, size_t count,
                 int radiusStep) {
    f.usePen(1, QBColor(7));
    for (size_t i = 0; i < count; ++i) {
        const Placed& p = placed[i];
        f.dc().MoveToEx(R(p.x), R(p.top));
        if (p.deep <= l.L) f.dc().LineTo(R(p.x), R(p.deep));
    }
    platform::setStep(radiusStep);
    for (size_t i = 0; i < count; ++i) line(f, placed[i].x, placed[i].deep, l.Px, placed[i].axis);
}

QPoint tracePoint(const Placed& p, bool deep) {
    return {R(p.x), R(deep ? p.deep : p.top)};
}

// The path at depth (3 pixels, light magenta) and its shadow on the top disc (2 pixels, light
// red), each from the window's first point through every point.
constexpr int DeepWidth = 3, TopWidth = 2;
COLORREF deepColour() {
    return QBColor(13);
}
COLORREF topColour() {
    return QBColor(12);
}

void drawPathTrace(DisplayFrame& f, const std::vector<Placed>& placed, bool deep) {
    f.usePen(deep ? DeepWidth : TopWidth, deep ? deepColour() : topColour());
    std::vector<QPoint> to;
    to.reserve(placed.size());
    for (const Placed& p : placed) to.push_back(tracePoint(p, deep));
    f.dc().MoveToEx(to.front().x(), to.front().y());
    f.dc().PolylineTo(to);
}

// The path of the depth window in the perspective view: drop lines, radius lines, the path
// itself and its shadow on the top disc.
void drawPerspectivePath(DisplayFrame& f, const BullseyeLayout& l, const QString& F, float S,
                         float Ds, float De, const std::vector<PathPoint>& points, int radiusStep) {
    std::vector<Placed> placed;
    if (!placePath(l, F, S, Ds, De, points.data(), points.size(), placed)) return;
    drawLeaders(f, l, placed.data(), placed.size(), radiusStep);
    if (placed.empty()) return;
    drawPathTrace(f, placed, true);
    drawPathTrace(f, placed, false);
}

// ---- the live picture kept from scan to scan
//
// A run adds one point to its trace per scan, and drawing thousands of path lines again after
// every scan would take longer than the scan interval. So the live picture, all but its six
// values, is kept as pixels between frames, and a new point adds only its own lines.
//
// The picture is drawn in layers (below). The lines of one layer have one colour, so their order
// does not matter, and every kept pixel remembers the layer that painted it last. A piece drawn
// later paints only the pixels no later layer holds: the pixels a full redraw gives, where it
// would have been drawn before those layers. Each piece is drawn on the frame's own bitmap over
// pixels marked unpainted, and the pixels it painted are taken from there.
enum Layer : quint8 {
    Unowned = 0,
    Rings = 2,
    PlanTrace = 3,
    Cylinder = 4,
    DepthRange = 5,
    CylinderAxis = 6,
    Leaders = 7,
    DeepTrace = 8,
    TopTrace = 9,
};

// A pixel no drawing paints: drawing writes only opaque colours.
constexpr QRgb Unpainted = 0;

// Pixels left to right, top to bottom, the right and bottom edges outside.
struct Box {
    qint64 left = 0, top = 0, right = 0, bottom = 0;
    qint64 area() const {
        return right > left && bottom > top ? (right - left) * (bottom - top) : 0;
    }
};

struct KeptBullseye {
    // What the kept pixels were drawn from.
    float W = -1, H = -1, S = 0, Ds = 0, De = 0;
    QString F;
    int width = 0, height = 0;  // the frame's bitmap
    // `base`: all that does not move with the depth window (rings, plan trace, cylinder, axis and
    // labels) on white. `whole`: the picture but its values. Each with the layer that painted
    // each pixel last.
    std::vector<QRgb> base, whole;
    std::vector<quint8> baseOwner, wholeOwner;
    // The trace's points on the plan.
    std::vector<float> east, north, depth;
    // `whole` is `base` with the depth range and the path of points from to to, drawn in the
    // boxes `touched`; elsewhere it is `base`.
    bool perspective = false;
    qint32 from = 1, to = 0;
    std::vector<Box> touched;
};

KeptBullseye& keptBullseye() {
    return platform::ownedState<KeptBullseye>();
}

Box around(std::initializer_list<QPoint> points, int margin) {
    qint64 left = std::numeric_limits<qint64>::max(), top = left;
    qint64 right = std::numeric_limits<qint64>::min(), bottom = right;
    for (const QPoint& p : points) {
        left = std::min<qint64>(left, p.x());
        top = std::min<qint64>(top, p.y());
        right = std::max<qint64>(right, p.x());
        bottom = std::max<qint64>(bottom, p.y());
    }
    return {left - margin, top - margin, right + margin + 1, bottom + margin + 1};
}

Box unite(const Box& a, const Box& b) {
    if (a.area() == 0) return b;
    if (b.area() == 0) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// A box about (x, y) reaching `left`, `right`, `up` and `down` pixels, with room for rounding
// and a glyph's overhang.
Box reach(double x, double y, double left, double right, double up, double down) {
    constexpr int Slack = 8;
    return {qint64(std::floor(x - left)) - Slack, qint64(std::floor(y - up)) - Slack,
            qint64(std::ceil(x + right)) + Slack + 1, qint64(std::ceil(y + down)) + Slack + 1};
}

// Boxes holding every pixel each part of the frames can paint.
Box planFrameBox(DisplayFrame& f, const BullseyeLayout& l, float S, int ringTextGap) {
    const double u5 = 5.0 * l.u, quarter = 0.25 * l.W;
    const TextFont bold(f, 600);
    const platform::SIZE north = f.textSize(QStringLiteral("Magnetic North"));
    const platform::SIZE size = f.textSize(ringSizeText(S));
    const double across = std::max({u5, quarter, north.cx / 2.0, size.cx / 2.0, 5.0});
    return reach(l.Cx, l.Cy, across, across, std::max({u5, quarter + 22, 5.0}),
                 std::max({u5, quarter + ringTextGap + size.cy, 5.0}));
}

Box cylinderBox(const BullseyeLayout& l) {
    const double rim = 5.0 * l.v + 2, lid = 5.0 * l.v * l.k + 2;
    return reach(l.Px, l.Ty, rim, rim, lid, l.By - l.Ty + lid);
}

Box depthRangeBox(DisplayFrame& f, const BullseyeLayout& l, float Ds, float De) {
    const TextFont bold(f, 600);
    const platform::SIZE range = f.textSize(depthRangeText(Ds, De));
    return reach(l.Px, l.L + 5, range.cx / 2.0, range.cx / 2.0, 0, range.cy);
}

Box cylinderAxisBox(DisplayFrame& f, const BullseyeLayout& l, const QString& F) {
    const double rim = 5.0 * l.v, lid = 5.0 * l.v * l.k;
    const TextFont italic(f, 600, true);
    const BullseyeLabels labels = bullseyeLabels(F);
    const platform::SIZE far = f.textSize(labels.far), left = f.textSize(labels.left),
                         right = f.textSize(labels.right);
    const double high = std::max({far.cy, left.cy, right.cy});
    const double toLeft = std::max({rim + 4 + left.cx, far.cx / 2.0, 6.0});
    const double toRight = std::max({rim + 4 + right.cx, far.cx / 2.0, 6.0});
    return reach(l.Px, l.Ty, toLeft, toRight, std::max(lid + 16, 6.0),
                 std::max({double(l.By - l.Ty) + 2, lid, high}));
}

class KeptPainter {
  public:
    KeptPainter(KeptBullseye& k, DisplayFrame& f) : k_(k), f_(f) {}

    // Draws one piece of `layer` and takes the pixels it painted into the base (and the whole
    // picture, when `whole`), or into the whole picture alone. `box` holds every pixel the piece
    // can paint.
    template <class Draw>
    void piece(Layer layer, bool base, bool whole, Box box, Draw draw) {
        box = clipped(box);
        if (box.area() == 0) return;
        if (!base) k_.touched.push_back(box);
        platform::Canvas& dc = f_.dc();
        for (qint64 y = box.top; y < box.bottom; ++y) {
            QRgb* row = dc.pixelRow(int(y));
            std::fill(row + box.left, row + box.right, Unpainted);
        }
        draw();
        for (qint64 y = box.top; y < box.bottom; ++y) {
            const QRgb* row = dc.pixelRow(int(y));
            const size_t at = size_t(y) * size_t(k_.width);
            for (qint64 x = box.left; x < box.right; ++x) {
                const QRgb c = row[x];
                if (c == Unpainted) continue;
                const size_t i = at + size_t(x);
                if (base && k_.baseOwner[i] <= layer) {
                    k_.base[i] = c;
                    k_.baseOwner[i] = layer;
                }
                if (whole && k_.wholeOwner[i] <= layer) {
                    k_.whole[i] = c;
                    k_.wholeOwner[i] = layer;
                }
            }
        }
    }

    Box clipped(const Box& b) const {
        return {std::max<qint64>(b.left, 0), std::max<qint64>(b.top, 0),
                std::min<qint64>(b.right, k_.width), std::min<qint64>(b.bottom, k_.height)};
    }

  private:
    KeptBullseye& k_;
    DisplayFrame& f_;
};

bool sameStart(const std::vector<float>& kept, const float* now) {
    return kept.empty() || std::memcmp(kept.data(), now, kept.size() * sizeof(float)) == 0;
}

QPoint planPixel(const BullseyeLayout& l, float S, float E, float N) {
    const BullseyePlace at = planPlace(l, S, E, N);
    return {R(at.x), R(at.y)};
}

// The path pieces of points placed[first] on: each point's drop and radius lines and the path's
// step to it from the point before (the window's first point steps from itself). Drawn as one
// piece per layer when that paints fewer pixels than a piece per point.
void paintPath(KeptPainter& paint, DisplayFrame& f, const BullseyeLayout& l,
               const std::vector<Placed>& placed, size_t first) {
    const auto leaderBox = [&](const Placed& p) {
        return around({{R(p.x), R(p.top)}, {R(p.x), R(p.deep)}, {l.Px, R(p.axis)}}, 2);
    };
    const auto stepBox = [&](size_t i, bool deep) {
        return around({tracePoint(placed[i == 0 ? 0 : i - 1], deep), tracePoint(placed[i], deep)},
                      4);
    };
    Box leaders, deepPath, topPath;
    qint64 apart = 0;
    for (size_t i = first; i < placed.size(); ++i) {
        const Box a = paint.clipped(leaderBox(placed[i])), b = paint.clipped(stepBox(i, true)),
                  c = paint.clipped(stepBox(i, false));
        apart += a.area() + b.area() + c.area();
        leaders = unite(leaders, a);
        deepPath = unite(deepPath, b);
        topPath = unite(topPath, c);
    }
    if (first == 0 && apart > leaders.area() + deepPath.area() + topPath.area()) {
        paint.piece(Leaders, false, true, leaders,
                    [&] { drawLeaders(f, l, placed.data(), placed.size(), 3); });
        paint.piece(DeepTrace, false, true, deepPath, [&] { drawPathTrace(f, placed, true); });
        paint.piece(TopTrace, false, true, topPath, [&] { drawPathTrace(f, placed, false); });
        return;
    }
    for (size_t i = first; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        paint.piece(Leaders, false, true, leaderBox(p), [&] { drawLeaders(f, l, &p, 1, 3); });
        for (const bool deep : {true, false}) {
            const QPoint a = tracePoint(placed[i == 0 ? 0 : i - 1], deep);
            const QPoint b = tracePoint(p, deep);
            paint.piece(deep ? DeepTrace : TopTrace, false, true, stepBox(i, deep), [&] {
                f.usePen(deep ? DeepWidth : TopWidth, deep ? deepColour() : topColour());
                f.dc().MoveToEx(a.x(), a.y());
                f.dc().LineTo(b.x(), b.y());
            });
        }
    }
}

// Brings the kept picture up to the trace and the state's ring size, window and direction.
void keepUp(KeptBullseye& k, DisplayFrame& f, const BullseyeLayout& l, float W, float H,
            const BullseyeTrace& trace, float S, float Ds, float De, const QString& F) {
    KeptPainter paint(k, f);
    const qint32 drawn = qint32(k.east.size());
    const bool baseGrows = k.W == W && k.H == H && k.width == f.dc().width() &&
                           k.height == f.dc().height() && k.S == S && k.F == F &&
                           trace.count >= drawn && sameStart(k.east, trace.east) &&
                           sameStart(k.north, trace.north) && sameStart(k.depth, trace.depth);
    const bool tracePlaced = trace.count > 0 && planPlace(l, S, 0, 0).placed;
    if (!baseGrows) {
        k.W = W;
        k.H = H;
        k.S = S;
        k.F = F;
        k.width = f.dc().width();
        k.height = f.dc().height();
        const size_t size = size_t(k.width) * size_t(k.height);
        k.base.assign(size, platform::toQRgb(platform::RGB(255, 255, 255)));
        k.baseOwner.assign(size, Unowned);
        k.perspective = false;
        paint.piece(Rings, true, false, planFrameBox(f, l, S, 8),
                    [&] { drawPlanFrame(f, l, S, 8); });
        if (tracePlaced) {
            std::vector<QPoint> to;
            to.reserve(size_t(trace.count));
            Box reached = around({{l.Cx, l.Cy}}, 3);
            for (qint32 j = 0; j < trace.count; ++j) {
                to.push_back(planPixel(l, S, trace.east[j], trace.north[j]));
                reached = unite(reached, around({to.back()}, 3));
            }
            paint.piece(PlanTrace, true, false, reached, [&] {
                f.usePen(2, topColour());
                f.dc().MoveToEx(l.Cx, l.Cy);
                f.dc().PolylineTo(to);
            });
        }
        paint.piece(Cylinder, true, false, cylinderBox(l), [&] { drawCylinder(f, l); });
        paint.piece(CylinderAxis, true, false, cylinderAxisBox(f, l, F),
                    [&] { drawCylinderAxisAndLabels(f, l, F, true); });
    }

    // New points on the plan, under the cylinder and under the whole picture's path.
    if (tracePlaced && baseGrows) {
        for (qint32 j = drawn; j < trace.count; ++j) {
            const QPoint a = j == 0 ? QPoint(l.Cx, l.Cy)
                                    : planPixel(l, S, trace.east[j - 1], trace.north[j - 1]);
            const QPoint b = planPixel(l, S, trace.east[j], trace.north[j]);
            paint.piece(PlanTrace, true, k.perspective, around({a, b}, 3), [&] {
                f.usePen(2, topColour());
                f.dc().MoveToEx(a.x(), a.y());
                f.dc().LineTo(b.x(), b.y());
            });
        }
    }
    k.east.assign(trace.east, trace.east + trace.count);
    k.north.assign(trace.north, trace.north + trace.count);
    k.depth.assign(trace.depth, trace.depth + trace.count);

    qint32 from = 1, to = 0;
    if (trace.count > 0) GetBullseyeDepthIndex(trace.depth, trace.count, Ds, De, from, to);
    const bool windowGrows =
        k.perspective && k.Ds == Ds && k.De == De && k.from == from && to >= k.to;
    // The window's points from the last one drawn on (it joins the path to the new ones).
    const qint32 first = windowGrows ? std::max(from, k.to) : from;
    std::vector<PathPoint> points;
    for (qint32 j = first; j <= to; ++j)
        points.push_back({trace.depth[j - 1], trace.east[j - 1], trace.north[j - 1]});
    std::vector<Placed> placed;
    const bool pathPlaced = placePath(l, F, S, Ds, De, points.data(), points.size(), placed);

    if (!windowGrows) {
        if (k.perspective) {
            for (const Box& t : k.touched)
                for (qint64 y = t.top; y < t.bottom; ++y) {
                    const size_t at = size_t(y) * size_t(k.width);
                    std::copy(k.base.begin() + at + t.left, k.base.begin() + at + t.right,
                              k.whole.begin() + at + t.left);
                    std::copy(k.baseOwner.begin() + at + t.left, k.baseOwner.begin() + at + t.right,
                              k.wholeOwner.begin() + at + t.left);
                }
        } else {
            k.whole = k.base;
            k.wholeOwner = k.baseOwner;
        }
        k.touched.clear();
        paint.piece(DepthRange, false, true, depthRangeBox(f, l, Ds, De),
                    [&] { drawDepthRange(f, l, Ds, De); });
        if (pathPlaced) paintPath(paint, f, l, placed, 0);
        k.Ds = Ds;
        k.De = De;
        k.perspective = true;
    } else if (pathPlaced) {
        paintPath(paint, f, l, placed, k.to >= from ? 1 : 0);
    }
    k.from = from;
    k.to = to;
}

bool isDeviationTool(QStringView code) {
    return toolKindOf(code).deviation;
}

}  // namespace

bool reviewHoldsDeviationPath() {
    return holdsDeviationPath(isDeviationTool);
}

bool reviewOffersBullseye() {
    const LoadedLogStore& st = loadedLogStore();
    return st.FileOrigin == LoadedFileOrigin::Tarvik && isDeviationTool(st.LoadedRunTool);
}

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
    // The panel's boxes as its Apply took them (the screen gives the text last applied for one it
    // would refuse), each wholly a number; the plan draws whatever ring it is given.
    ds.BullseyeCircleSize = float(readTypedNumber(screen.circleSizeText()).value);
    ds.BullseyeStartDepth = float(readTypedNumber(screen.startDepthText()).value);
    ds.BullseyeEndDepth = float(readTypedNumber(screen.endDepthText()).value);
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

namespace {

// The six current values of the live logs at the top left: names, then values. Entries the live
// table does not hold are left blank. Returns the row below the lowest text.
int drawValues(DisplayFrame& frame, const LiveDisplayTable& t) {
    static constexpr int Places[6][2] = {{10, 10},  {10, 26},  {10, 42},
                                         {130, 10}, {130, 26}, {130, 42}};
    const int shown = std::min<int>(t.AcqLogCount, 6);
    int bottom = 0;
    {
        const TextFont bold(frame, 600);
        for (int e = 1; e <= shown; ++e) {
            const QString name = t.AcqLogName(e).trimmed();
            frame.text(Places[e - 1][0], Places[e - 1][1], name);
            bottom = std::max(bottom, Places[e - 1][1] + frame.textSize(name).cy);
        }
    }
    {
        const TextFont plain(frame, 400);
        const LiveRings& rings = liveRings();
        for (int e = 1; e <= shown; ++e) {
            float value = 0;
            const int row = t.AcqLogChannel(e) + 2;
            if (rings.RingIndexFiltered > 0 && row >= 1 && row <= LiveRings::Rows)
                value = LiveRings::cell(rings.LiveCalibrated, row, rings.RingIndexFiltered);
            const QString text = Format(value, "##0.000");
            frame.text(Places[e - 1][0] + 70, Places[e - 1][1], text);
            bottom = std::max(bottom, Places[e - 1][1] + frame.textSize(text).cy);
            if (e == 3) platform::setStep(1);
        }
    }
    return bottom;
}

}  // namespace

void drawbullseyelogs(BullseyeScreen& screen, const BullseyeTrace& trace) {
    const platform::RoutineScope routineScope("Logdisplay2_drawbullseyelogs");
    platform::setStep(0);
    const LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount == 0) return;
    screen.disableScroll();
    platform::PictureBox& picture = screen.pictlog();
    const float W = float(picture.ScaleWidth());
    const float H = float(picture.ScaleHeight());
    // A picture that records its drawing calls is drawn in full every time.
    const bool keep = !picture.hdc().recorder() && !platform::Canvas::memoryLimitedForTests();
    // No frame font: each group of texts makes its own.
    FrameLook look{platform::RGB(255, 255, 255), 0};
    look.fillBackground = !keep;
    DisplayFrame frame(picture, look);
    if (!frame) return;
    const DisplayState& ds = displayState();
    const float S = ds.BullseyeCircleSize;
    const float Ds = ds.BullseyeStartDepth;
    const float De = ds.BullseyeEndDepth;
    const QString F = screen.directionText();
    const BullseyeLayout l = bullseyeLiveLayout(W, H);

    if (keep) {
        KeptBullseye& k = keptBullseye();
        keepUp(k, frame, l, W, H, trace, S, Ds, De, F);
        platform::Canvas& dc = frame.dc();
        const int width = std::min(frame.width(), k.width);
        const int height = std::min(frame.height(), k.height);
        for (int y = 0; y < height; ++y)
            std::memcpy(dc.pixelRow(y), &k.whole[size_t(y) * size_t(k.width)],
                        size_t(width) * sizeof(QRgb));
        // The values are drawn first in a full redraw: whatever came after them stays on top.
        const int below = std::min(drawValues(frame, t) + 4, height);
        for (int y = 0; y < below; ++y) {
            QRgb* row = dc.pixelRow(y);
            const size_t at = size_t(y) * size_t(k.width);
            for (int x = 0; x < width; ++x)
                if (k.wholeOwner[at + size_t(x)] != Unowned) row[x] = k.whole[at + size_t(x)];
        }
        frame.close();
        screen.showBullseyeFrame();
        return;
    }

    drawValues(frame, t);
    drawPlanFrame(frame, l, S, 8);
    // The trace from the collar through every point, whatever the depth window.
    if (trace.count > 0 && planPlace(l, S, 0, 0).placed) {
        std::vector<QPoint> to;
        to.reserve(size_t(trace.count));
        for (qint32 k = 0; k < trace.count; ++k)
            to.push_back(planPixel(l, S, trace.east[k], trace.north[k]));
        frame.usePen(2, topColour());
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
