#include "printing/PagePreview.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/LiveDisplaySetup.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "printing/LogHeading.h"
#include "printing/LogTrace.h"
#include "printing/PreviewLayout.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

using platform::COLORREF;
using platform::PictureBox;
using platform::RGB;

namespace {

constexpr COLORREF kLightGrey = RGB(192, 192, 192);
constexpr COLORREF kDarkGrey = RGB(128, 128, 128);
constexpr COLORREF kLightRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

bool metresFile() {
    return depthUnitsOfField(runFileRecords().HoleHeaderRec.DepthUnits.str()) == DepthUnits::Metres;
}

int plotLogCount() {
    return std::clamp<int>(printState().PlotLogCount, 0, kMaxPlotLogs);
}

void textAt(PictureBox& p, double x, double y, const QString& text) {
    if (text.isEmpty()) return;
    p.setCurrentX(x);
    p.setCurrentY(y);
    p.Print(text);
}

// The previews' font, and the width of the largest depth label written in it.
double startDrawing(PictureBox& p, const PreviewBoxes& b) {
    p.Cls();
    p.setFontName(QStringLiteral("Arial"));
    p.setFontSize(5);
    const double largest = largestDepthLabel(b.vertUnits, b.metresFile, printState().PrintDepthEnd);
    return p.TextWidth(Format(largest, "####0.00").trimmed());
}

// The picture's type of a legend's text for the printout's 10 points.
constexpr double kLegendPoints = 5.0;

// The legends as the printout lays its headings out, in the picture's type, and their rows.
PlotHeadings legendsOf(PictureBox& p, bool twoPanels) {
    return plotHeadings(previewHeadingType(p), twoPanels);
}

// The window's boxes, and the room the legends take: the printout's block on one panel, a row's
// room a log on two.
PreviewBoxes boxesOf(const PrintWindowModel& w, const PictureBox& p, const PlotHeadings& legends,
                     bool twoPanels) {
    PreviewBoxes b = previewBoxes(w, p.ScaleWidth(), p.ScaleHeight(), plotLogCount(), metresFile());
    b.legends = twoPanels ? legends.perLog : legends.height;
    return b;
}

COLORREF traceColour(int i) {
    const PrintState& ps = printState();
    const int c = ps.PlotLogColour(i);
    return ps.LineColour(c >= 1 && c <= 5 ? c : 1);
}

// One panel's grid from x0, `width` horizontal units wide (none: no lines), from top to bottom:
// the minor and the major lines, each major horizontal line then handed to `label` with its number.
void drawPanelGrid(PictureBox& p, const PreviewBoxes& b, double x0, std::optional<double> width,
                   double hf, double vf, double top, double bottom, COLORREF edge,
                   const std::function<void(int j, double y)>& label) {
    auto verticals = [&](std::optional<double> spacing, COLORREF colour) {
        if (!width || !spacing) return;
        const int n = gridColumns(*width, *spacing);
        for (int i = 1; i <= n; ++i) {
            const double x = x0 + (i - 1) * *spacing * hf;
            if (x > b.pageWidth) break;  // beyond the picture nothing shows
            p.Line(x, top, x, bottom, colour);
        }
    };
    auto horizontals = [&](std::optional<double> spacing, COLORREF colour, bool major) {
        const GridRows rows =
            gridRows(top, bottom, spacing ? std::optional<double>(*spacing * vf) : std::nullopt);
        for (int j = 0; j < rows.count; ++j) {
            if (width) p.Line(x0, rows.at(j), x0 + *width * hf, rows.at(j), colour);
            if (major && label) label(j, rows.at(j));
        }
    };
    verticals(b.minorHoriz, kLightGrey);
    horizontals(b.minorVert, kLightGrey, false);
    verticals(b.majorHoriz, edge);
    horizontals(b.majorVert, edge, true);
}

// The depth (or time) label of major line j, when the line carries one.
std::optional<QString> depthLabel(const PreviewBoxes& b, const std::optional<PreviewRange>& range,
                                  double unitFactor, int j) {
    if (!range || !b.annotation || !b.majorVert || !b.scale || j % *b.annotation != 0)
        return std::nullopt;
    return Format(range->label(b.vertUnits, unitFactor, j, *b.majorVert, *b.scale), "###0.00")
        .trimmed();
}

// Plot log i's legend over its track (from `origin`) with its line at height `line`: the scale
// line with its end ticks and the texts of its heading `h` (laid out in previewHeadingType).
void drawLegend(PictureBox& p, int i, double origin, double hf, double line,
                const HeadingLayout& h) {
    const PrintState& ps = printState();
    // The line on a whole pixel of the picture, so that its ticks and its texts round alike
    // whatever the rows' spacing: the ticks' ends and the texts a millimetre off the line keep
    // apart on a picture of a pixel and a half a millimetre.
    const double pixel = p.ScaleHeight() / std::max(1, p.height());
    const double y = p.ScaleTop() + std::round((line - p.ScaleTop()) / pixel) * pixel;
    const double xl = origin + ps.PlotLogLeft(i) * hf, xr = origin + ps.PlotLogRight(i) * hf;
    const COLORREF c = traceColour(i);
    p.Line(xl, y, xr, y, c);
    p.Line(xl, y - kEndTickAboveMm, xl, y + kEndTickBelowMm, c);
    p.Line(xr, y - kEndTickAboveMm, xr, y + kEndTickBelowMm, c);
    const double type = p.FontSize();
    // Each text from its top on the next whole pixel; where that leaves it less than its height
    // above the next text, a little smaller. The picture's type need not be as wide as the
    // heading's measure: each text keeps to its place in its box (`share` of the room it leaves
    // on its left), so that the name stays centred clear of the end ticks and the right value
    // ends where the printout's does.
    const auto write = [&](const HeadingText& t, double share) {
        if (t.text.isEmpty()) return;
        double size = kLegendPoints * t.points / kHeadingPoints;
        p.setFontSize(size);
        while (size > 1.0 && p.TextHeight(t.text) > t.height - pixel) p.setFontSize(size *= 0.9);
        const double top = p.ScaleTop() + std::ceil((y + t.y - p.ScaleTop()) / pixel) * pixel;
        textAt(p, xl + t.x + share * (t.width - p.TextWidth(t.text)), top, t.text);
    };
    write(h.name, 0.5);
    write(h.units, 0.5);
    write(h.lhs, 0.0);
    write(h.rhs, 1.0);
    p.setFontSize(type);
}

// The formations wholly inside the range, as boxes from xa to xb below `top`: pale yellow and
// lilac by turns, outlined in black. A box running past the picture's foot (a range far longer
// than the page) stops just beyond it, where its edge does not show.
void drawLithology(PictureBox& p, const PreviewRange& r, double top, double xa, double xb) {
    const LoadedLogStore& store = loadedLogStore();
    const int count = std::clamp<int>(store.LithCount, 0, LoadedLogStore::MaxFormations);
    const double foot = std::max(top, p.ScaleTop() + p.ScaleHeight()) + 1.0;
    for (int f = 1; f <= count; ++f) {
        if (!(store.LithTop(f) >= r.start && store.LithBottom(f) <= r.end)) continue;
        const auto row = [&](float depth) {
            return std::clamp(top + (depth - r.start) / r.perMm, top, foot);
        };
        const double y1 = row(store.LithTop(f)), y2 = row(store.LithBottom(f));
        p.Box(xa, y1, xb, y2, f % 2 == 1 ? RGB(255, 255, 150) : RGB(215, 150, 255), true);
        p.Box(xa, y1, xb, y2, kBlack);
    }
}

// Plot log i's trace from `origin`, below `top`, in its colour and width: its points above the
// top are passed over, and it stops at the first point at or below the floor. A log without a
// horizontal scale has no trace. However long the range on paper (a fine scale, a long run), the
// trace is prepared no further than a millimetre past the floor.
void drawTrace(PictureBox& p, int i, double origin, double hf, double pageWidth, double panelLow,
               double panelHigh, double top, double floor) {
    filterlogdata(i);
    interplogdata(i, float(floor - top + 1.0));
    const PrintState& ps = printState();
    const qint32 n = ps.PlotPointCount;
    if (n <= 0) return;
    applyEdgeRule(i, float(origin), float(hf), float(pageWidth), float(panelLow), float(panelHigh));
    p.setDrawWidth(ps.PlotLogWidth(i));
    const COLORREF c = traceColour(i);
    double x = origin + ps.TraceX[0], y = top + ps.TraceY[0];
    p.setCurrentX(x);
    p.setCurrentY(y);
    for (qint32 k = 0; k + 1 < n && y < floor;) {
        if (k == 0 || y <= top) {
            p.setCurrentX(x);
            p.setCurrentY(y);
        } else {
            p.LineTo(x, y, c);
        }
        ++k;
        x = origin + ps.TraceX[size_t(k)];
        y = top + ps.TraceY[size_t(k)];
    }
}

}  // namespace

HeadingType previewHeadingType(PictureBox& p) {
    // Measured in the picture's Arial, its font put back after each measure.
    const auto inType = [&p](double points, const std::function<double()>& measure) {
        const QString face = p.FontName();
        const double size = p.FontSize();
        p.setFontName(QStringLiteral("Arial"));
        p.setFontSize(kLegendPoints * points / kHeadingPoints);
        const double value = measure();
        p.setFontName(face);
        p.setFontSize(size);
        return value;
    };
    return {[&p, inType](double points, const QString& text) {
                return inType(points, [&] { return p.TextWidth(text); });
            },
            [&p, inType](double points) {
                return inType(points, [&] { return p.TextHeight(QStringLiteral("Ag")); });
            }};
}

void drawpreviewstyle(const PrintWindowModel& w, PictureBox& p) {
    platform::RoutineScope routine("Logprintexport_drawpreviewstyle");
    const PrintState& ps = printState();
    const PlotHeadings legends = legendsOf(p, true);
    const PreviewBoxes b = boxesOf(w, p, legends, true);
    const double labelWidth = startDrawing(p, b);
    if (b.lithology) loadTarviklithology();
    const TwoPanelPreviewLayout l = twoPanelPreviewLayout(b, labelWidth);

    platform::setStep(1);
    const COLORREF edge = l.widened ? kLightRed : kDarkGrey;
    drawPanelGrid(p, b, l.margin, b.panel1, l.hf, l.vf, l.header, l.H, edge, {});
    platform::setStep(2);
    drawPanelGrid(p, b, l.x2, b.panel2, l.hf, l.vf, l.header, l.H, edge, [&](int j, double y) {
        if (const std::optional<QString> text = depthLabel(b, l.range, l.uf, j))
            textAt(p, l.margin + l.w1 + (l.dtw - p.TextWidth(*text)) / 2, y - 3, *text);
    });
    const double floor =
        gridRows(l.header, l.H, b.minorVert ? std::optional(*b.minorVert * l.vf) : std::nullopt)
            .floor;

    platform::setStep(3);
    const int N = plotLogCount();
    // Logs of panel 1 stand at the margin, every other log in panel 2.
    auto inPanel1 = [&](int i) { return ps.PlotLogPanel(i) == 1; };
    // Each panel's legends stacked upwards from the grids' top, in rows as the printout's.
    for (int i = 1; i <= N; ++i) {
        const double line =
            l.header - legends.height + legends.lines[size_t(legends.rowOfLog[size_t(i - 1)])];
        drawLegend(p, i, inPanel1(i) ? l.margin : l.x2, l.hf, line, legends.logs[size_t(i - 1)]);
    }
    if (l.lithw > 0 && l.range) drawLithology(p, *l.range, l.header, l.x2 - l.lithw, l.x2 - 2);

    platform::setStep(4);
    if (l.range)
        for (int i = 1; i <= N; ++i) {
            const double origin = inPanel1(i) ? l.margin : l.x2;
            drawTrace(p, i, origin, l.hf, b.pageWidth, origin, origin + (inPanel1(i) ? l.w1 : l.w2),
                      l.header, floor);
        }
    p.setDrawWidth(1);
}

void drawpreviewstyle_1(const PrintWindowModel& w, PictureBox& p) {
    platform::RoutineScope routine("Logprintexport_drawpreviewstyle_1");
    const PlotHeadings legends = legendsOf(p, false);
    const PreviewBoxes b = boxesOf(w, p, legends, false);
    const double labelWidth = startDrawing(p, b);
    const SinglePanelPreviewLayout l = singlePanelPreviewLayout(b, labelWidth);

    platform::setStep(1);
    drawPanelGrid(p, b, l.X, b.panel1, l.f, l.g, l.T, l.B, l.tooWide ? kLightRed : kDarkGrey,
                  [&](int j, double y) {
                      if (const std::optional<QString> text = depthLabel(b, l.range, l.u, j))
                          textAt(p, l.X - l.L - p.TextWidth(*text) - 5, y - 3, *text);
                  });
    const double floor =
        gridRows(l.T, l.B, b.minorVert ? std::optional(*b.minorVert * l.g) : std::nullopt).floor;

    platform::setStep(2);
    const int N = plotLogCount();
    for (int i = 1; i <= N; ++i)
        drawLegend(p, i, l.X, l.f, 10.0 + legends.lines[size_t(i - 1)],
                   legends.logs[size_t(i - 1)]);
    if (l.L > 0) {
        loadTarviklithology();
        if (l.range) drawLithology(p, *l.range, l.T, l.X - l.L, l.X - 2);
    }
    if (l.range)
        for (int i = 1; i <= N; ++i)
            drawTrace(p, i, l.X, l.f, b.pageWidth, l.X, l.X + l.W, l.T, floor);
    p.setDrawWidth(1);
}

void drawpagepreview(const PrintWindowModel& w, PictureBox& p) {
    if (printState().PrintStyle == 0)
        drawpreviewstyle_1(w, p);
    else
        drawpreviewstyle(w, p);
}
