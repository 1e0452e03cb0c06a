#include "display/LiveDepthDisplay.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QPoint>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "display/DisplayFrame.h"
#include "display/LiveWindowIndexes.h"
#include "display/TrackScales.h"
#include "equipment/EquipmentState.h"
#include "equipment/MonitorTrace.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/RowRunPath.h"
#include "platform/SharedState.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

using platform::COLORREF;
using platform::heldPixel;
using platform::QBColor;
using platform::RGB;

namespace {

constexpr COLORREF Orange = RGB(250, 150, 90);
constexpr COLORREF PaleYellow = RGB(255, 255, 150);
constexpr COLORREF Lavender = RGB(215, 150, 255);

enum class Column { Depth, Marker, Lithology, Log };

// The setup's depth % offset as its OK takes it; a text it would refuse (typed, the window not yet
// closed) draws with the setup's first 40.
double depthPercentOf(const QString& text) {
    return usableBoxNumber(BoxNumber::DepthPercent, text).value_or(40.0);
}

struct Position {
    Column kind = Column::Log;
    int log = 0;  // the live log shown, for a log track
    int left = 0;
    int width = 0;
};

// Everything one call works with.
struct Call {
    DisplayFrame& frame;
    LiveDisplayTable& t;
    // The display against time: the time track in the depth track's place, no marker,
    // lithology or monitor column, points placed by their time and the newest on the row of now.
    bool time = false;
    double nowY = 0;  // the row of the run's present time
    int width = 0;    // ScaleWidth
    int height = 0;   // ScaleHeight
    WindowKeys keys{};
    double factor = 1.0;  // DepthUnitFactor
    std::vector<Position> positions{};
    int depthLeft = 0, depthWidth = 0;
    int tick = 0;  // the depth labels' tick length, 0 when no major line fell in the window
    qint16 startSlot = 0, endSlot = 0, slotCount = 0;

    // y of a depth in display units, and of one in metres.
    double yOfDisplay(double d) const {
        return (d - double(keys.topKey) * 0.001) * keys.pixelsPerUnit + 29;
    }
    double yOfMetres(double m) const {
        return (m - double(keys.topKey) * 0.001 / factor) * factor * keys.pixelsPerUnit + 29;
    }
};

// ---- layout

void layOut(Call& c) {
    LiveDisplayTable& t = c.t;
    int n = t.AcqLogCount + 1;
    t.AcqMarkerTrack = 0;
    t.AcqLithTrack = 0;
    if (t.AcqMarkerWidth > 0 && !c.time) {
        ++n;
        t.AcqMarkerTrack = qint16(t.AcqDepthTrack + 1);
    }
    if (t.AcqLithWidth > 0 && !c.time) {
        ++n;
        t.AcqLithTrack = qint16((t.AcqMarkerTrack ? t.AcqMarkerTrack : t.AcqDepthTrack) + 1);
    }
    const int monitor = monitorTraceState().MonitorTrackWidth;
    int k = 0;
    for (int i = 1; i <= n && i <= LiveDisplayTable::MaxColumns; ++i) {
        Position p;
        if (i == t.AcqDepthTrack) {
            p.kind = Column::Depth;
            p.width = t.AcqDepthTrackWidth;
        } else if (i == t.AcqMarkerTrack) {
            p.kind = Column::Marker;
            p.width = t.AcqMarkerWidth;
        } else if (i == t.AcqLithTrack) {
            p.kind = Column::Lithology;
            p.width = t.AcqLithWidth;
        } else {
            ++k;
            p.kind = Column::Log;
            p.log = k;
            p.width =
                k <= LiveDisplayTable::MaxLogs ? t.AcqLogEndOffset(k) - t.AcqLogStartOffset(k) : 0;
        }
        p.left = i == 1 ? monitor : t.AcqTrackLeft(i - 1) + t.AcqTrackWidth(i - 1);
        t.AcqTrackLeft(i) = qint16(p.left);
        t.AcqTrackWidth(i) = qint16(p.width);
        if (p.kind == Column::Depth) {
            c.depthLeft = p.left;
            c.depthWidth = p.width;
        }
        c.positions.push_back(p);
    }
}

// ---- grid, labels and scale lines

// The columns as the grid and the header boxes cross them: the depth track labelled.
std::vector<GridColumn> columnsOf(const Call& c) {
    std::vector<GridColumn> columns;
    for (const Position& p : c.positions)
        columns.push_back(
            {p.left, p.width, p.kind == Column::Depth ? GridColumn::Labelled : GridColumn::Track});
    return columns;
}

void drawGrid(Call& c) {
    DisplayFrame& f = c.frame;
    std::vector<GridColumn> columns = columnsOf(c);
    const int monitor = monitorTraceState().MonitorTrackWidth;
    if (monitor > 0 && !c.time)
        columns.insert(columns.begin(), {0, monitor, GridColumn::MinorOnly});
    // The depth labels stand out in white on the dark backgrounds, as in the review display;
    // the time labels are seconds to one decimal.
    c.tick = drawWindowGrid(f, c.keys, c.height, columns, c.t.AcqBackColour, true,
                            c.time ? "####0.0" : "####0.00");
    f.usePen(1, f.faceColour());
    for (const Position& p : c.positions)
        if (p.kind == Column::Log)
            drawScaleLines(f, p.left, p.width, c.t.AcqLogLeft(p.log), c.t.AcqLogRight(p.log),
                           c.height);
    f.dropPen();
}

// ---- lithology

// A formation as the window shows it: its rows, from top to bottom.
struct LithologyRows {
    int formation = 0;  // 1-based, in the loaded list
    int top = 0;
    int bottom = 0;
};

// The formations in the window and their rows. The window's keys reach the lithology column
// only through these rows.
std::vector<LithologyRows> lithologyRows(const WindowKeys& keys, int height) {
    std::vector<LithologyRows> rows;
    const LoadedLogStore& st = loadedLogStore();
    auto y = [&](double d) { return (d - double(keys.topKey) * 0.001) * keys.pixelsPerUnit + 29; };
    for (int i = 1; i <= st.LithCount; ++i) {
        if (!st.lithHasDepths(i)) continue;
        double yt = y(st.LithTop(i));
        double yb = y(st.LithBottom(i));
        bool drawn = false;
        if (yt >= 29 && yt <= height) {
            if (yb > height) yb = height;
            drawn = true;
        } else if (yb >= 29 && yb <= height) {
            if (yt < 29) yt = 29;
            drawn = true;
        } else if (yt <= 29 && yb >= height) {
            yt = 29;
            yb = height;
            drawn = true;
        }
        // Both ends held to the rows drawn: the tests above bound one end of a formation only, and
        // an end typed above the start, or a depth no row can hold (1e15 m in a damaged file),
        // leaves the other anywhere.
        const double foot = std::max(29.0, double(height));
        if (drawn)
            rows.push_back(
                {i, heldPixel(std::clamp(yt, 29.0, foot)), heldPixel(std::clamp(yb, 29.0, foot))});
    }
    return rows;
}

void drawLithology(Call& c) {
    if (c.t.AcqLithTrack == 0) return;
    const Position& p = c.positions[size_t(c.t.AcqLithTrack - 1)];
    const LoadedLogStore& st = loadedLogStore();
    DisplayFrame& f = c.frame;
    for (const LithologyRows& r : lithologyRows(c.keys, c.height)) {
        f.fill(p.left, r.top, p.left + p.width, r.bottom,
               r.formation % 2 == 0 ? PaleYellow : Lavender);
        const FittedText name = fitText(f, st.LithName(r.formation).trimmed(), p.width, 0.9, 0.8);
        const int x = name.centred ? f.centredX(p.left, p.width, name.text) : p.left + 3;
        f.text(x, r.top + 2, name.text);
    }
}

// ---- the layer kept from frame to frame

// What does not change from scan to scan (background, grid, depth or time labels, scale lines,
// lithology) is drawn once and kept with the inputs it was drawn from; a frame whose inputs are
// the same starts from a copy of it instead of drawing it again. The window's place enters only
// as the rows it gives the grid and the formations, so a window that moved by less than makes
// any of them change row keeps the layer. A picture that records its drawing calls always draws
// in full.
struct LiveLayerState {
    QByteArray key;
    std::unique_ptr<platform::Canvas> pixels;
    platform::COLORREF textColour = 0;  // the text colour its drawing left
    int tick = 0;                       // the grid's label tick
};

LiveLayerState& liveLayer() {
    return platform::ownedState<LiveLayerState>();
}

QByteArray layerKey(const LiveDisplayTable& t, const WindowKeys& keys, int width, int height,
                    bool time, const FrameLook& look) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << width << height << time << keys.y0 << qint64(keys.firstGridKey) << qint64(keys.gridStep)
        << quint32(look.background) << look.fontWeight << t.AcqBackColour << t.AcqLogCount
        << t.AcqDepthTrack << t.AcqDepthTrackWidth << t.AcqMarkerWidth << t.AcqLithWidth
        << monitorTraceState().MonitorTrackWidth;
    const int logs = std::clamp<int>(t.AcqLogCount, 0, LiveDisplayTable::MaxLogs);
    for (int k = 1; k <= logs; ++k)
        out << t.AcqLogStartOffset(k) << t.AcqLogEndOffset(k) << t.AcqLogLeft(k)
            << t.AcqLogRight(k);
    if (!time && t.AcqLithWidth > 0) {
        const LoadedLogStore& st = loadedLogStore();
        for (const LithologyRows& r : lithologyRows(keys, height))
            out << r.formation << r.top << r.bottom << st.LithName(r.formation);
    }
    return key;
}

// Draws the kept part of the frame, or copies it when its inputs are those of the kept one.
void drawLayer(Call& c, const QByteArray& key, bool keep) {
    DisplayFrame& f = c.frame;
    LiveLayerState& layer = liveLayer();
    if (keep && layer.pixels && layer.key == key) {
        f.dc().BitBlt(0, 0, c.width, c.height, *layer.pixels, 0, 0, platform::SRCCOPY);
        f.setTextColour(layer.textColour);
        c.tick = layer.tick;
        return;
    }
    drawGrid(c);
    if (!c.time) drawLithology(c);
    if (!keep) return;
    if (!layer.pixels || layer.pixels->width() != c.width || layer.pixels->height() != c.height)
        layer.pixels = std::make_unique<platform::Canvas>(c.width, c.height);
    layer.pixels->BitBlt(0, 0, c.width, c.height, f.dc(), 0, 0, platform::SRCCOPY);
    layer.key = key;
    layer.textColour = f.dc().GetTextColor();
    layer.tick = c.tick;
}

// The frame's look, and whether the kept layer serves it (then the frame needs no fill).
struct LayerChoice {
    FrameLook look;
    bool keep = false;
    QByteArray key;
};

LayerChoice chooseLayer(platform::PictureBox& picture, const WindowKeys& keys, int width,
                        int height, bool time) {
    LayerChoice choice;
    choice.look = liveFrameLook();
    choice.keep = !picture.hdc().recorder();
    if (!choice.keep) return choice;
    choice.look.onThePicture = true;
    choice.key = layerKey(liveDisplayTable(), keys, width, height, time, choice.look);
    const LiveLayerState& layer = liveLayer();
    if (layer.pixels && layer.key == choice.key) choice.look.fillBackground = false;
    return choice;
}

// ---- curves and value boxes

// Where (row, slot) of a ring lies in its cells.
size_t cellIndex(int row, int slot) {
    return size_t(slot - 1) * LiveRings::Rows + size_t(row - 1);
}

// Walks the slots of the window from their older end (time only grows in the ring), with each
// slot's cells of `ring` (cell[row - 1] is row `row`).
template <class Visit>
void walkSlotCells(const Call& c, const std::vector<float>& ring, Visit visit) {
    if (c.slotCount <= 0) return;
    int slot =
        (equipmentState().LogDirection == LogDirection::Up) && !c.time ? c.endSlot : c.startSlot;
    // The window searches give slots of the ring; one outside it is a fault.
    if (slot < 1 || slot > LiveRings::UsedSlots ||
        ring.size() < LiveRings::Rows * LiveRings::UsedSlots)
        platform::raiseFault(platform::errSubscript);
    const float* const cells = ring.data();
    for (int n = 0; n < c.slotCount; ++n) {
        visit(cells + cellIndex(1, slot), slot);
        slot = slot == LiveRings::UsedSlots ? 1 : slot + 1;
    }
}

double offsetMetres(int sensor) {
    const EquipmentState& eq = equipmentState();
    const ToolRecord& tool = eq.CurrentToolRec;
    double offset = 0;
    if (sensor >= 1 && sensor <= 20) offset = tool.SensorOffset(eq.ToolModeIndex, sensor);
    if (tool.OffsetsCorrected == 0) offset -= tool.BridleLength;
    return offset * 0.01;
}

// Whether a path may leave out the points along a row that paint nothing of their own: not on a
// picture that records each call, nor with a dashed pen.
bool mergesRows(const platform::Canvas& dc) {
    return !dc.recorder() && dc.currentPen().style == platform::PS_SOLID;
}

void drawPath(platform::Canvas& dc, platform::RowRunPath& path, const std::vector<QPoint>& rest) {
    path.finish();
    if (path.empty()) return;
    dc.MoveToEx(path.start().x(), path.start().y());
    dc.PolylineTo(rest);
}

// The whole-pixel x of readings already placed, kept from frame to frame with the reading each
// was placed from: a frame places afresh only the readings that are new (a new scan, a reading
// smoothed again), and every reading when the scale changes. A picture that records its calls
// places every reading.
class KeptXs {
  public:
    // The xs serve this scale (the reading's place worked out from these, nothing else).
    void serve(const std::array<double, 5>& scale, size_t size) {
        if (scale == scale_ && readings_.size() == size) return;
        scale_ = scale;
        readings_.assign(size, None);
        xs_.assign(size, 0);
    }
    template <class Place>
    int x(size_t i, float reading, Place place) {
        quint32 bits;
        std::memcpy(&bits, &reading, sizeof bits);
        if (readings_[i] == bits) return xs_[i];
        readings_[i] = bits;
        return xs_[i] = place(reading);
    }

  private:
    static constexpr quint64 None = ~quint64(0);  // no reading placed yet
    std::array<double, 5> scale_{};
    std::vector<quint64> readings_;
    std::vector<int> xs_;
};

struct KeptCurveXs {
    std::array<KeptXs, LiveDisplayTable::MaxLogs + 1> logs;  // by log number
    KeptXs monitor;
};

KeptCurveXs& keptCurveXs() {
    return platform::ownedState<KeptCurveXs>();
}

// A wrapped curve: a point beyond a bound moves by whole multiples of the track width less one
// into the bounds; the trace crosses to the far edge at the last point's height.
struct Wrap {
    double shift = 0;
};

void drawLogCurve(Call& c, const Position& p) {
    LiveDisplayTable& t = c.t;
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    const int k = p.log;
    const int L = p.left, W = p.width;
    const int type = t.AcqLogPlotType(k);
    const bool track = type == 0 || type == 2;
    const double xmin = track ? L : 0;
    const double xmax = track ? L + W - 1 : c.width;
    double vpp = (double(t.AcqLogRight(k)) - double(t.AcqLogLeft(k))) / W;
    if (vpp == 0) vpp = 1;
    const int channel = t.AcqLogChannel(k);
    const int row = std::clamp(channel + 2, 1, LiveRings::Rows);
    const std::vector<float>& ring =
        t.AcqLogShowCalibrated(k) ? liveRings().LiveCalFiltered : liveRings().LiveRawFiltered;
    const double offset = offsetMetres(channel);
    const double turn = W - 1;  // the wrap's step
    double s = 0;
    bool hasPoint = false;
    int lastY = 0;
    float last = 0;
    bool any = false;
    f.usePen(t.AcqLineThickness, QBColor(t.AcqLogColour(k) - 1));
    // The curve is one path from its first point; the buffer stays from frame to frame.
    static std::vector<QPoint> rest;
    platform::RowRunPath path(rest, mergesRows(dc));
    const double left = double(t.AcqLogLeft(k));
    const bool clamped = type == 0 || type == 1 || !(turn > 0);
    // The window's top in the units the points' rows are worked out from: seconds (the time
    // display's keys are thousandths of a second), or metres as yOfMetres works it out.
    const double top =
        c.time ? double(c.keys.topKey) * 0.001 : double(c.keys.topKey) * 0.001 / c.factor;
    const double factor = c.factor, ppu = c.keys.pixelsPerUnit;
    const float* const times = liveRings().LiveRaw.data();
    auto rowOf = [&](const float* cell, int slot) {
        return c.time ? heldPixel((double(times[cellIndex(2, slot)]) * 0.0001 - top) * ppu + 29)
                      : heldPixel(((double(cell[0]) + offset) - top) * factor * ppu + 29);
    };
    if (clamped) {
        // Every point placed first, in a loop of its own with no path to build, then the path.
        static std::vector<int> xs, ys;
        xs.resize(size_t(std::max<int>(c.slotCount, 0)));
        ys.resize(xs.size());
        size_t n = 0;
        const float* lastCell = nullptr;
        auto place = [&](float v) {
            double x = (double(v) - left) / vpp + L;
            x = std::isnan(x) ? xmin : x;
            return heldPixel(std::clamp(std::clamp(x, -1.0e9, 1.0e9), xmin, xmax));
        };
        if (mergesRows(dc) && k >= 1 && k <= LiveDisplayTable::MaxLogs) {
            KeptXs& kept = keptCurveXs().logs[size_t(k)];
            kept.serve({left, vpp, double(L), xmin, xmax}, LiveRings::UsedSlots + 1);
            walkSlotCells(c, ring, [&](const float* cell, int slot) {
                xs[n] = kept.x(size_t(slot), cell[row - 1], place);
                ys[n] = rowOf(cell, slot);
                lastCell = cell;
                ++n;
            });
        } else {
            walkSlotCells(c, ring, [&](const float* cell, int slot) {
                xs[n] = place(cell[row - 1]);
                ys[n] = rowOf(cell, slot);
                lastCell = cell;
                ++n;
            });
        }
        for (size_t i = 0; i < n; ++i) path.add(xs[i], ys[i]);
        if (lastCell) {
            any = true;
            last = lastCell[row - 1];
        }
    } else {
        walkSlotCells(c, ring, [&](const float* cell, int slot) {
            const float v = cell[row - 1];
            last = v;
            any = true;
            double x = (double(v) - left) / vpp + L - s;
            if (std::isnan(x)) x = xmin;
            x = std::clamp(x, -1.0e9, 1.0e9);
            const int y = rowOf(cell, slot);
            if (x < xmin) {
                const double turns = std::ceil((xmin - x) / turn);
                x += turns * turn;
                s -= turns * turn;
                if (hasPoint) path.add(L + W - 1, lastY);
            }
            if (x > xmax) {
                const double turns = std::ceil((x - xmax) / turn);
                x -= turns * turn;
                s += turns * turn;
                if (hasPoint) path.add(L, lastY);
            }
            path.add(heldPixel(x), y);
            hasPoint = true;
            lastY = y;
        });
    }
    drawPath(dc, path, rest);
    f.dropPen();

    // The value box at the track's right end, resting on the current-depth (or time) line; its
    // outline tells the smoothing width.
    const QString text = valueBoxText(any ? last : 0.0f);
    COLORREF outline = QBColor(0);
    switch (t.AcqLogFilter(k)) {
        case 3:
            outline = RGB(250, 250, 0);
            break;
        case 7:
            outline = Orange;
            break;
        case 15:
            outline = RGB(250, 0, 0);
            break;
        default:
            break;
    }
    const double yc = c.time ? c.nowY : c.yOfMetres(linkState().CurrentDepth);
    const platform::SIZE size = f.textSize(text);
    f.useBrush(QBColor(15));
    f.usePen(2, outline);
    dc.Rectangle(heldPixel(L + W - 60), heldPixel(yc - size.cy - 3), heldPixel(L + W - 1),
                 heldPixel(yc - 1));
    f.dropBrush();
    f.dropPen();
    f.text(heldPixel(L + W - size.cx - 5), heldPixel(yc - size.cy - 2), text);
}

void drawMarkerCurve(Call& c, const Position& p) {
    if (c.slotCount <= 0) return;
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    double vpp = 2200.0 / p.width;
    if (vpp == 0) vpp = 1;
    const LiveRings& rings = liveRings();
    const int auxRow = std::min(LiveRings::auxRow(decodedScan().ScanChannels), LiveRings::Rows);
    const ToolRecord& tool = equipmentState().CurrentToolRec;
    const double bridle = tool.OffsetsCorrected == 0 ? tool.BridleLength * 0.01 : 0.0;
    f.usePen(c.t.AcqLineThickness, QBColor(12));
    static std::vector<QPoint> rest;
    platform::RowRunPath path(rest, mergesRows(dc));
    const float* const raw = rings.LiveRaw.data();
    walkSlotCells(c, rings.LiveRawFiltered, [&](const float* cell, int slot) {
        const int x = heldPixel(double(raw[cellIndex(auxRow, slot)]) / vpp + p.left);
        const int y = heldPixel(c.yOfMetres(double(cell[0]) - bridle));
        path.add(x, y);
    });
    drawPath(dc, path, rest);
    f.dropPen();
}

void drawMonitorTrace(Call& c) {
    const MonitorTraceState& m = monitorTraceState();
    const int wm = m.MonitorTrackWidth;
    if (wm <= 0) return;
    qint16 a = 0, b = 0;
    GetMonitorStartEndIndex(qint32(c.keys.topKey), qint32(c.keys.bottomKey), a, b);
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    double vpp = (double(m.MonitorRight) - double(m.MonitorLeft)) / wm;
    if (vpp == 0) vpp = 1;
    f.usePen(c.t.AcqLineThickness, QBColor(0));
    static std::vector<QPoint> rest;
    platform::RowRunPath path(rest, mergesRows(dc));
    if (a >= 1 && b >= a) {
        (void)m.MonitorTrace(1, b);  // a point past the trace is a fault
        const float* const depths = m.MonitorTrace.row(1);
        const float* const values = m.MonitorTrace.row(2);
        const double left = double(m.MonitorLeft);
        const double top = double(c.keys.topKey) * 0.001 / c.factor;
        const double factor = c.factor, ppu = c.keys.pixelsPerUnit;
        auto place = [&](float value) {
            return heldPixel((double(std::min(value, m.MonitorRight)) - left) / vpp);
        };
        KeptXs* kept = mergesRows(dc) ? &keptCurveXs().monitor : nullptr;
        if (kept) kept->serve({left, vpp, double(m.MonitorRight), 0, 0}, MonitorPoints::MaxPoints);
        for (int j = a - 1; j < b; ++j) {
            const int x = kept ? kept->x(size_t(j), values[j], place) : place(values[j]);
            // As yOfMetres.
            const int y = heldPixel((double(depths[j]) - top) * factor * ppu + 29);
            path.add(x, y);
        }
    }
    drawPath(dc, path, rest);
    f.dropPen();
}

// ---- depth track: casing, current depth, tool sketch, driller's depth

// The row "CASING" stands at: on the shoe line, or above the depth figure that would share its
// rows (a shoe at a labelled depth would write the two over each other). The figures stand 50
// rows apart, so one step up clears them; at the top of the data area it keeps its place.
int casingLabelTop(const Call& c, int top, int height) {
    const WindowKeys& k = c.keys;
    qint64 key = k.firstGridKey;
    for (int y = k.y0; y < c.height; y += 10, key += k.gridStep) {
        if (!k.major(key)) continue;
        const int figure = c.frame.centredY(y, "0.00");
        if (top < figure + height && figure < top + height)
            return figure - height >= 29 ? figure - height : top;
    }
    return top;
}

void drawCasing(Call& c) {
    const double casing = Val(c.t.AcqCasingDepthText);
    if (!(casing > 0)) return;
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    f.usePen(3, QBColor(4));
    dc.MoveToEx(c.depthLeft + 1, 29);
    double yc = c.yOfDisplay(casing);
    if (yc > 29) {
        yc = std::min(yc, double(c.height + 15));
        const int y = heldPixel(yc);
        dc.LineTo(c.depthLeft + 1, y);
        dc.MoveToEx(c.depthLeft + c.depthWidth - 3, 29);
        dc.LineTo(c.depthLeft + c.depthWidth - 3, y);
        dc.LineTo(c.depthLeft + 1, y);
        const QString label = "CASING";
        const int height = f.textSize(label).cy;
        f.text(f.centredX(c.depthLeft, c.depthWidth, label),
               casingLabelTop(c, heldPixel(yc - height), height), label);
    }
    f.dropPen();
}

void drawToolSketch(Call& c) {
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    const EquipmentState& eq = equipmentState();
    const ToolRecord& tool = eq.CurrentToolRec;
    const bool corrected = tool.OffsetsCorrected != 0;
    const double depth = linkState().CurrentDepth;
    const double xc = c.depthLeft + c.tick * 0.5;
    const double yTop = c.yOfMetres(depth + (corrected ? tool.BridleLength * 0.01 : 0.0));
    const double yBot = c.yOfMetres(depth + (double(tool.ToolLength) + tool.BridleLength) * 0.01);
    const int h = heldPixel(yBot - yTop);
    auto X = [&](int dx) { return heldPixel(xc + dx); };
    const int top = heldPixel(yTop), bot = heldPixel(yBot);
    f.usePen(1, QBColor(0));
    dc.MoveToEx(X(0), top);
    dc.LineTo(X(0), heldPixel(yBot - 1));
    dc.LineTo(X(1), bot);
    dc.LineTo(X(2), bot);
    dc.LineTo(X(3), bot);
    dc.LineTo(X(4), heldPixel(yBot - 1));
    dc.LineTo(X(4), top);
    dc.LineTo(X(0), top);
    for (int dx = 1; dx <= 3; ++dx) f.line(X(dx), top, X(dx), heldPixel(yTop + 3));
    f.line(X(2), 29, X(2), heldPixel(yTop + 1));
    f.usePen(1, f.faceColour());
    for (int dx = 1; dx <= 3; ++dx) f.line(X(dx), heldPixel(yTop + 3), X(dx), bot);
    if (corrected) {
        f.usePen(1, Orange);
        const int yDepth = heldPixel(c.yOfMetres(depth));
        for (int dx = 1; dx <= 3; ++dx) f.line(X(dx), heldPixel(yTop - 1), X(dx), yDepth);
        f.usePen(1, QBColor(4));
        const double ye = c.yOfMetres(depth + tool.BridleElectrode * 0.01);
        for (int dx = 1; dx <= 3; ++dx) f.line(X(dx), heldPixel(ye - 2), X(dx), heldPixel(ye + 2));
    }
    if (h > 19) {
        f.usePen(1, QBColor(13));
        const int sensors = std::clamp<int>(tool.SensorCount(eq.ToolModeIndex), 0, 20);
        for (int s = 1; s <= sensors; ++s) {
            double offset = tool.SensorOffset(eq.ToolModeIndex, s);
            if (!corrected) offset -= tool.BridleLength;
            const double ys = c.yOfMetres(depth + offset * 0.01);
            for (int dx = 1; dx <= 3; ++dx)
                f.line(X(dx), heldPixel(ys - 2), X(dx), heldPixel(ys + 2));
        }
    }
    f.dropPen();
}

void drawDepthLine(Call& c, double y, int colour) {
    c.frame.usePen(2, QBColor(colour));
    c.frame.line(0, heldPixel(y), c.width, heldPixel(y));
    c.frame.dropPen();
}

// ---- headers

void drawMonitorHeader(Call& c) {
    const MonitorTraceState& m = monitorTraceState();
    const int wm = m.MonitorTrackWidth;
    if (wm <= 0) return;
    DisplayFrame& f = c.frame;
    platform::Canvas& dc = f.dc();
    f.usePen(1, f.shadowColour());
    dc.MoveToEx(0, 29);
    dc.LineTo(wm - 2, 29);
    dc.LineTo(wm - 2, -1);
    f.usePen(1, QBColor(15));
    dc.MoveToEx(0, 28);
    dc.LineTo(0, 0);
    dc.LineTo(wm - 2, 0);
    f.usePen(1, QBColor(0));
    dc.MoveToEx(wm - 1, c.height);
    dc.LineTo(wm - 1, -1);
    f.dropPen();
    f.setTextColour(QBColor(0));
    // The hole whose earlier run gives the trace, not the path of its file.
    const QString hole = "Hole : " + m.MonitorHole.trimmed();
    f.text(f.centredX(0, wm, hole), 1, hole);
    const QString sensor =
        m.MonitorSensorName.trimmed() + " (" + m.MonitorSensorUnits.trimmed() + ")";
    const int second = f.textSize(sensor).cy + 1;
    f.text(f.centredX(0, wm, sensor), second, sensor);
    drawScaleEnds(f, 0, wm, second, QString(), m.MonitorLeft, m.MonitorRight);
    f.setTextColour(QBColor(0));
}

void drawTrackHeaders(Call& c) {
    DisplayFrame& f = c.frame;
    LiveDisplayTable& t = c.t;
    drawHeaderEdges(f, columnsOf(c), c.height);
    // The logs' names, each shown so that it reads apart from these.
    std::vector<QString> names;
    for (const Position& p : c.positions)
        if (p.kind == Column::Log) names.push_back(t.AcqLogTitle(p.log).trimmed());
    for (const Position& p : c.positions) {
        const int L = p.left, W = p.width;
        // The swatch's upper and left edges in the shadow colour, as the review display.
        if (p.kind == Column::Log) drawSwatch(f, L, t.AcqLogColour(p.log));
        f.setTextColour(QBColor(0));
        QString title, second;
        switch (p.kind) {
            case Column::Depth:
                title = c.time ? "Time" : "Depth";
                second = c.time ? "Seconds" : t.AcqUnits == DepthUnits::Feet ? "Feet" : "Metres";
                break;
            case Column::Marker:
                title = "Mag";
                second = "marker";
                break;
            case Column::Lithology:
                title = "Lithology";
                second = "section";
                break;
            case Column::Log:
                title = t.AcqLogTitle(p.log).trimmed();
                second = t.AcqLogUnits(p.log).trimmed();
                break;
        }
        if (p.kind == Column::Log) {
            drawLogTrackHeading(f, L, W, L + W - 2,
                                {title, QString(), second, !namesDepth(t.AcqLogName(p.log)),
                                 t.AcqLogLeft(p.log), t.AcqLogRight(p.log)},
                                names);
            continue;
        }
        f.text(f.centredX(L, W, title), 1, title);
        const int y2 = f.textSize(second).cy + 1;
        f.text(f.centredX(L, W, second), y2, second);
    }
    f.dropPen();
}

// ---- the headings kept from frame to frame

// The headings' strip (the rows above the data area) is filled and drawn afresh at the end of
// every frame, from nothing but the headings' own inputs; the track edges they draw run down the
// whole picture over the curves. A picture that records nothing keeps the strip as pixels and the
// edges' pixels below it, with the inputs they were drawn from, and puts both back on a frame
// whose inputs are the same: what the drawing would paint, as every heading is painted opaque.
struct LiveHeadingsState {
    QByteArray key;
    std::unique_ptr<platform::Canvas> strip;
    std::vector<std::pair<qsizetype, QRgb>> below;  // pixels painted under the strip
    platform::COLORREF textColour = 0;              // the text colour the drawing left
};

LiveHeadingsState& liveHeadings() {
    return platform::ownedState<LiveHeadingsState>();
}

constexpr int HeadingRows = 30;

QByteArray headingsKey(const Call& c, const FrameLook& look) {
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    DisplayFrame& f = c.frame;
    const LiveDisplayTable& t = c.t;
    out << c.width << c.height << c.time << f.dc().height() << look.fontWeight
        << quint32(f.faceColour()) << quint32(f.shadowColour()) << f.dc().GetBkMode()
        << quint32(f.dc().GetBkColor()) << int(t.AcqUnits);
    for (const Position& p : c.positions) {
        out << int(p.kind) << p.left << p.width;
        if (p.kind == Column::Log)
            out << t.AcqLogColour(p.log) << t.AcqLogTitle(p.log) << t.AcqLogUnits(p.log)
                << t.AcqLogName(p.log) << t.AcqLogLeft(p.log) << t.AcqLogRight(p.log);
    }
    if (!c.time) {
        const MonitorTraceState& m = monitorTraceState();
        out << m.MonitorTrackWidth << m.MonitorHole << m.MonitorSensorName << m.MonitorSensorUnits
            << m.MonitorLeft << m.MonitorRight;
    }
    return key;
}

void drawHeadingsInFull(Call& c) {
    c.frame.fill(0, 0, c.width, HeadingRows, c.frame.faceColour());
    if (!c.time) drawMonitorHeader(c);
    drawTrackHeaders(c);
}

void drawHeadings(Call& c, const FrameLook& look, bool keep) {
    platform::Canvas& dc = c.frame.dc();
    const int rows = dc.height();
    if (!keep || dc.width() != c.width || rows < HeadingRows) {
        drawHeadingsInFull(c);
        return;
    }
    LiveHeadingsState& kept = liveHeadings();
    const QByteArray key = headingsKey(c, look);
    if (!kept.strip || kept.key != key) {
        // Drawn once over a frame whose rows below the strip hold a mark no drawing paints
        // (alpha 0); what is not the mark afterwards is what the headings paint there.
        constexpr QRgb Mark = 0x00123456;
        const qsizetype row = c.width, count = qsizetype(rows - HeadingRows) * row;
        std::vector<QRgb> under(static_cast<size_t>(count));
        QRgb* const first = dc.pixelRow(HeadingRows);
        std::copy(first, first + count, under.begin());
        std::fill(first, first + count, Mark);
        drawHeadingsInFull(c);
        kept.below.clear();
        QRgb* const after = dc.pixelRow(HeadingRows);
        for (qsizetype i = 0; i < count; ++i) {
            if (after[i] == Mark) {
                after[i] = under[size_t(i)];
            } else {
                kept.below.emplace_back(i, after[i]);
            }
        }
        kept.strip = std::make_unique<platform::Canvas>(c.width, HeadingRows);
        kept.strip->BitBlt(0, 0, c.width, HeadingRows, dc, 0, 0, platform::SRCCOPY);
        kept.key = key;
        kept.textColour = dc.GetTextColor();
        return;
    }
    dc.BitBlt(0, 0, c.width, HeadingRows, *kept.strip, 0, 0, platform::SRCCOPY);
    QRgb* const first = dc.pixelRow(HeadingRows);
    for (const auto& [i, colour] : kept.below) first[i] = colour;
    dc.SetTextColor(kept.textColour);
}

}  // namespace

void drawacquiredepthlogs(LiveDepthScreen& screen) {
    const platform::RoutineScope routineScope("Logdisplay2-drawacquiredepthlogs");
    screen.hideBullseyeFrame();
    LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount <= 0) return;
    platform::PictureBox& picture = screen.pictlog();
    const int scale = logScaleNumber(screen.logScaleText());
    const int width = heldPixel(picture.ScaleWidth());
    const int height = heldPixel(picture.ScaleHeight());
    screen.setBoundary(30, height);
    screen.disableScroll();
    const float span = float((height - 29) * 0.001 * scale);
    const double percent = depthPercentOf(screen.percentDepthOffsetText());
    const float factor = float(settings().DepthUnitFactor);
    const float depth = linkState().CurrentDepth;
    float top = (equipmentState().LogDirection == LogDirection::Up)
                    ? float(depth - span / factor * percent * 0.01)
                    : float(depth - (1 - percent * 0.01) * span / factor);
    top = top * factor;
    const float limit = displayState().TopDepthLimit * factor;
    if (limit > top) top = limit;

    const WindowKeys keys = windowKeys(top, scale, height);
    const LayerChoice layer = chooseLayer(picture, keys, width, height, false);
    DisplayFrame frame(picture, layer.look);
    if (!frame) return;
    platform::setStep(1);
    Call c{frame, t};
    c.width = width;
    c.height = height;
    c.factor = settings().DepthUnitFactor;
    layOut(c);
    c.keys = keys;
    drawLayer(c, layer.key, layer.keep);
    GetLogStartEndIndex(qint32(c.keys.topKey), qint32(c.keys.bottomKey), c.startSlot, c.endSlot,
                        c.slotCount);
    platform::setStep(2);
    for (const Position& p : c.positions) {
        if (p.kind == Column::Log && p.width > 0) drawLogCurve(c, p);
        if (p.kind == Column::Marker) drawMarkerCurve(c, p);
    }
    drawMonitorTrace(c);
    drawCasing(c);
    drawDepthLine(c, c.yOfMetres(depth), 2);
    platform::setStep(3);
    drawToolSketch(c);
    const double driller = c.yOfDisplay(displayState().DrillerDepthValue);
    if (driller < height) drawDepthLine(c, driller, 12);
    platform::setStep(4);
    drawHeadings(c, layer.look, layer.keep);
    frame.close();
}

LiveTimeWindow liveTimeWindow(const QString& scaleText, int scaleHeight, double percent,
                              qint32 runTime) {
    LiveTimeWindow w;
    w.scale = timeScaleNumber(scaleText);
    w.span = float((scaleHeight - 29) * 0.001 * w.scale);
    const double now = runTime * 0.0001;
    float top = float(now - (1 - percent * 0.01) * w.span);
    if (top < 0) top = 0;
    w.top = top;
    w.keys = windowKeys(top, w.scale, scaleHeight);
    w.nowY = (now - double(w.keys.topKey) * 0.001) * w.keys.pixelsPerUnit + 29;
    return w;
}

void drawacquiretimelogs(LiveDepthScreen& screen) {
    const platform::RoutineScope routineScope("Logdisplay2-drawacquiretimelogs");
    screen.hideBullseyeFrame();
    LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount <= 0) return;
    platform::PictureBox& picture = screen.pictlog();
    const int width = heldPixel(picture.ScaleWidth());
    const int height = heldPixel(picture.ScaleHeight());
    const QString scaleText = screen.logScaleText();
    screen.setBoundary(30, height);
    screen.disableScroll();
    const LiveTimeWindow window = liveTimeWindow(
        scaleText, height, depthPercentOf(screen.percentDepthOffsetText()), decodedScan().RunTime);

    const LayerChoice layer = chooseLayer(picture, window.keys, width, height, true);
    DisplayFrame frame(picture, layer.look);
    if (!frame) return;
    platform::setStep(1);
    Call c{frame, t};
    c.time = true;
    c.width = width;
    c.height = height;
    c.keys = window.keys;
    c.nowY = window.nowY;
    layOut(c);
    platform::setStep(2);
    drawLayer(c, layer.key, layer.keep);
    platform::setStep(3);
    GetTimeLogStartEndIndex(qint32(c.keys.topKey), qint32(c.keys.bottomKey), c.startSlot, c.endSlot,
                            c.slotCount);
    for (const Position& p : c.positions)
        if (p.kind == Column::Log && p.width > 0) drawLogCurve(c, p);
    platform::setStep(4);
    drawDepthLine(c, c.nowY, 2);
    drawHeadings(c, layer.look, layer.keep);
    frame.close();
}
