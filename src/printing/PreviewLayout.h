#pragma once
// Where the page previews put the panels, the depth labels and the lithology column, in
// millimetres of the printable page (x to the right, y downwards), from the print window's boxes
// as they are typed. A box that holds no number, or 0 where a size, a spacing or a scale is
// wanted, has no value here: what it drives is left out of the preview rather than drawn from a
// division by nothing.

#include <QString>

#include <algorithm>
#include <optional>

#include "printing/LogHeading.h"
#include "state/PrintState.h"

struct PrintWindowModel;

// The boxes the previews read, as numbers.
struct PreviewBoxes {
    double pageWidth = 0, pageHeight = 0;  // the page picture's scale
    int logCount = 0;
    std::optional<PrintUnits> vertUnits, horizUnits;  // as the unit lists show them
    bool metresFile = false;                          // the run file's depths are in metres
    // Sizes and spacings: positive numbers only.
    std::optional<double> panel1, panel2, lithology, trackWidth, scale;
    std::optional<double> majorHoriz, minorHoriz, majorVert, minorVert;
    std::optional<int> annotation;  // label every n-th major line, n at least 1
    // The printed range, as typed (metres for "cms", feet for "inches", seconds).
    std::optional<double> start, end;
    // The room the legends take above the grids (mm), as the printout's headings take it
    // (PlotHeadings): none given, kHeadingPitchMm a log.
    std::optional<double> legends;
    double legendRoom() const {
        return legends.value_or(double(kHeadingPitchMm) * std::max(logCount, 0));
    }
};
// The boxes of the window: the lithology width only when its box is ticked, the depth track's
// width only when it is set by hand.
PreviewBoxes previewBoxes(const PrintWindowModel& window, double pageWidth, double pageHeight,
                          int logCount, bool metresFile);

// The largest depth label the preview may write: the file's last depth (in feet for "inches" on
// a file in metres), or 1000 seconds.
double largestDepthLabel(std::optional<PrintUnits> vertUnits, bool metresFile, double lastDepth);

// Where the range maps to the page: y = top + (depth - start) / perMm, the depth in the file's
// own units. None without a scale or a range.
struct PreviewRange {
    double start = 0, end = 0, perMm = 1;
    // The label of major line j: metres for "cms", else feet or seconds (`unitFactor` x start).
    double label(std::optional<PrintUnits> vertUnits, double unitFactor, int j, double majorVert,
                 double scale) const;
};

// The two-panel ("API Standard") page: panel 1, the depth track, the lithology column, panel 2.
struct TwoPanelPreviewLayout {
    double header = 0;        // foot of the legend block, top of the grids
    double hf = 10, vf = 10;  // mm per horizontal and per vertical unit
    double w1 = 0, w2 = 0, lithw = 0;
    double uf = 1;   // file units per range unit
    double dtw = 0;  // depth track width
    double margin = 0, x2 = 0;
    double H = 0;          // foot of the grids
    bool widened = false;  // the margin was raised to 5: the page is too narrow for the layout
    std::optional<PreviewRange> range;
};
// labelWidth: the width of the largest depth label as written.
TwoPanelPreviewLayout twoPanelPreviewLayout(const PreviewBoxes& boxes, double labelWidth);

// The single-panel page: the depth labels, the lithology column and the panel, centred.
struct SinglePanelPreviewLayout {
    double f = 10, g = 10;  // mm per horizontal and per vertical unit
    double W = 0, L = 0;    // panel and lithology widths
    double u = 1;           // file units per range unit
    double T = 0, B = 0;    // grid top and foot
    double D = 0;           // label width
    double X = 0;           // panel's left edge
    bool tooWide = false;   // X was raised to D
    std::optional<PreviewRange> range;
};
SinglePanelPreviewLayout singlePanelPreviewLayout(const PreviewBoxes& boxes, double labelWidth);

// Positions top, top + step, ... while at most `bottom`, at most kMaxGridLines of them; `floor` is
// the first position beyond `bottom` (where the previews' traces stop). No step: no positions,
// floor = bottom.
struct GridRows {
    double top = 0, step = 0;
    int count = 0;
    double floor = 0;
    double at(int j) const { return top + j * step; }
};
GridRows gridRows(double top, double bottom, std::optional<double> step);
// The number of vertical grid lines across a panel: width / spacing + 1, rounded halves to even,
// at most kMaxGridLines.
int gridColumns(double width, double spacing);
