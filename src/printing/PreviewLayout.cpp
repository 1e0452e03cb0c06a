#include "printing/PreviewLayout.h"

#include <algorithm>
#include <cmath>

#include "core/FeetAndMetres.h"
#include "platform/Numbers.h"
#include "printing/LogHeading.h"
#include "printing/PageNumbers.h"
#include "printing/PrintPage.h"
#include "printing/PrintWindowModel.h"

namespace {

// A box of the window as a page takes it, when above 0.
std::optional<double> positive(PageNumber kind, const QString& text) {
    const std::optional<double> n = usablePageBoxNumber(kind, text);
    if (!n || !(*n > 0)) return std::nullopt;
    return n;
}

// A number the window wrote (the range's ends, shown and not typed).

std::optional<double> finite(const QString& text) {
    const std::optional<double> n = leadingNumber(text);
    if (!n || !std::isfinite(*n)) return std::nullopt;
    return n;
}

// The range in the file's units and the depth (or time) a millimetre of paper covers.
std::optional<PreviewRange> rangeOf(const PreviewBoxes& b, double vf, double uf) {
    if (!b.scale || !b.start || !b.end) return std::nullopt;
    PreviewRange r;
    if (b.vertUnits == PrintUnits::Inches)
        r.perMm = *b.scale / (vf * uf);
    else if (b.vertUnits == PrintUnits::Seconds)
        r.perMm = *b.scale / vf;
    else
        r.perMm = *b.scale / (vf * 100.0);
    r.start = *b.start / uf;
    r.end = *b.end / uf;
    return r;
}

// The foot of the grids: the plotted length below the top, never beyond the picture. Without a
// range the grids fill the picture.
double gridFoot(double top, const std::optional<PreviewRange>& range, double pageHeight) {
    if (!range) return std::max(top, pageHeight);
    const double foot = top + (range->end - range->start) / range->perMm;
    return std::clamp(foot, top, std::max(top, pageHeight));
}

}  // namespace

PreviewBoxes previewBoxes(const PrintWindowModel& w, double pageWidth, double pageHeight,
                          int logCount, bool metresFile) {
    PreviewBoxes b;
    b.pageWidth = pageWidth;
    b.pageHeight = pageHeight;
    b.logCount = logCount;
    b.vertUnits = printUnitsOf(w.vertunits.PlainText(w.vertunits.ListIndex));
    b.horizUnits = printUnitsOf(w.horizunits.PlainText(w.horizunits.ListIndex));
    b.metresFile = metresFile;
    b.panel1 = positive(PageNumber::Width, w.widthpanel1);
    b.panel2 = positive(PageNumber::Width, w.widthpanel2);
    if (w.optlithology == 1) b.lithology = positive(PageNumber::Width, w.lithologywidth);
    if (!w.opttrackauto) b.trackWidth = positive(PageNumber::Width, w.depthtrackwidth);
    b.scale = positive(PageNumber::Scale, w.vertscale);
    b.majorHoriz = positive(PageNumber::Division, w.majorhorizdivn);
    b.minorHoriz = positive(PageNumber::Division, w.minorhorizdivn);
    b.majorVert = positive(PageNumber::Division, w.majorvertdivn);
    b.minorVert = positive(PageNumber::Division, w.minorvertdivn);
    if (const std::optional<double> a =
            usablePageBoxNumber(PageNumber::Annotation, w.vertannotation)) {
        const double n = roundHalfEven(*a);
        if (n >= 1 && n <= 32767) b.annotation = int(n);
    }
    b.start = finite(w.printstartvalue);
    b.end = finite(w.printendvalue);
    return b;
}

double largestDepthLabel(std::optional<PrintUnits> vertUnits, bool metresFile, double lastDepth) {
    if (vertUnits == PrintUnits::Seconds) return 1000.0;
    if (vertUnits == PrintUnits::Inches && metresFile) return lastDepth / MetresPerFoot;
    return lastDepth;
}

double PreviewRange::label(std::optional<PrintUnits> vertUnits, double unitFactor, int j,
                           double majorVert, double scale) const {
    const double perMajor = majorVert * scale * (vertUnits == PrintUnits::Cms ? 0.01 : 1.0);
    return start * unitFactor + j * perMajor;
}

TwoPanelPreviewLayout twoPanelPreviewLayout(const PreviewBoxes& b, double labelWidth) {
    TwoPanelPreviewLayout l;
    l.header = 10.0 + b.legendRoom();
    l.hf = paperUnitMm(b.horizUnits);
    l.w1 = b.panel1.value_or(0) * l.hf;
    l.w2 = b.panel2.value_or(0) * l.hf;
    l.vf = paperUnitMm(b.vertUnits);
    l.lithw = b.lithology.value_or(0) * l.hf;
    l.uf = b.vertUnits == PrintUnits::Inches && b.metresFile ? FeetPerMetreExact : 1.0;
    l.range = rangeOf(b, l.vf, l.uf);
    l.H = gridFoot(l.header, l.range, b.pageHeight);
    // A track set by hand but with no width is sized to its labels.
    l.dtw = b.trackWidth ? *b.trackWidth * l.hf : labelWidth + 15.0;
    l.margin = (b.pageWidth - l.lithw - l.w1 - l.w2 - l.dtw) / 2.0;
    if (l.margin < 5.0) {
        l.margin = 5.0;
        l.widened = true;
    }
    l.x2 = l.margin + l.w1 + l.dtw + l.lithw;
    return l;
}

SinglePanelPreviewLayout singlePanelPreviewLayout(const PreviewBoxes& b, double labelWidth) {
    SinglePanelPreviewLayout l;
    l.f = paperUnitMm(b.horizUnits);
    l.g = paperUnitMm(b.vertUnits);
    l.W = b.panel1.value_or(0) * l.f;
    l.L = b.lithology.value_or(0) * l.f;
    l.u = b.vertUnits == PrintUnits::Inches && b.metresFile ? FeetPerMetreExact : 1.0;
    l.range = rangeOf(b, l.g, l.u);
    l.T = b.legendRoom() + 10.0;
    l.B = gridFoot(l.T, l.range, b.pageHeight);
    l.D = labelWidth + 5.0;
    l.X = (b.pageWidth - l.W - l.L - l.D) * 0.5 + l.D + l.L;
    if (l.X < l.D) {
        l.X = l.D;
        l.tooWide = true;
    }
    return l;
}

GridRows gridRows(double top, double bottom, std::optional<double> step) {
    GridRows r;
    r.top = top;
    r.floor = bottom;
    // A step too small to move a position off the top (a typed 1e-44) has no rows to step
    // through: no grid.
    if (!step || !(*step > 0) || !(top + *step > top)) return r;
    r.step = *step;
    // Positions up to the foot, counted without drawing them (a damaged step of a millionth has
    // millions): the traces stop below the last of them even where fewer are drawn. Where the
    // quotient rounds, the count is put right by a step or two.
    double n = std::max(0.0, std::floor((bottom - top) / r.step) + 1);
    if (n < 1e15) {  // where a whole count still moves by one
        for (int k = 0; k < 4 && n > 0 && top + (n - 1) * r.step > bottom; ++k) --n;
        for (int k = 0; k < 4 && top + n * r.step <= bottom; ++k) ++n;
    }
    r.count = int(std::min(n, double(kMaxGridLines)));
    r.floor = top + n * r.step;
    return r;
}

int gridColumns(double width, double spacing) {
    if (!(spacing > 0)) return 0;
    const double n = roundHalfEven(width / spacing + 1.0);
    return n < 0 ? 0 : int(std::min(n, double(kMaxGridLines)));
}
