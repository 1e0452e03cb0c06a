#pragma once
// The log printouts of the loaded run file: a paper strip cut into pages on the printer in use,
// with the header, the bullseye plan when chosen, one heading per plot log, the depth (or time)
// annotation, the lithology column when chosen, the grid and the traces, and a foot line on each
// page when chosen. The single-panel style has one panel; the two-panel style ("API Standard")
// has two side by side with the depth track between them.

#include <QString>

#include <optional>
#include <vector>

#include "state/PrintState.h"

// The printed file's name for the document: its path below the project folder, less its
// extension (the file's name alone for a file outside it).
QString printDocumentFile(const QString& path);

// The depth (metres for "cms", feet for "inches") or time that a millimetre of the printout
// covers at the print's vertical scale and units.
float printedPerMm();
// How long `range` (metres, feet or seconds) prints at `scale` in the vertical `units`, in the
// unit the window shows the plot length in: centimetres at 1:n and at seconds per centimetre,
// inches at feet per inch. Negative for a range that ends before it starts, 0 for a scale of 0.
// The window, the printout and the choice of a scale that fits a page all measure it here.
double printedLength(double range, double scale, std::optional<PrintUnits> units);
// How long the printed range is on paper (mm): 0 for a range that ends before it starts, or for
// no scale.
double printedLengthMm();
// The same for `range` at `scale`, measured to the micrometre: negative for a range that ends
// before it starts.
double printedLengthMm(double range, double scale, std::optional<PrintUnits> units);
// The printed range between its ends as the print settings keep them (Singles).
double printedRange(float start, float end);
// The one figure the window's "Plot length will be" and the printout's refusal of more paper
// than a printout takes tell for `range` at `scale`: its length in the units, to the tenth
// ("100020.0"). A plot longer than a printout takes never reads as that length or less: its
// tenth is then rounded up ("100000.1").
QString printedLengthFigure(double range, double scale, std::optional<PrintUnits> units);

// Prints the single-panel log. False when nothing or not all of it reached the printer: the
// operator has been told why.
bool printlog_1();

// Prints the two-panel log, as printlog_1 does.
bool printlog_2();

// Across a two-panel page (mm): margin M, panel 1 (W1 wide) from X1, the depth track (T), the
// lithology column (L), panel 2 (W2) from X2; B the heading block above the panels, `headings` mm
// (PlotHeadings::height). From the page width PW, U mm per horizontal unit, the depth value's
// reserved width R, the panels' widths and the track's in horizontal units (0 or less: R + 6 mm).
struct TwoPanelLayout {
    float W1 = 0, W2 = 0, T = 0, M = 0, X1 = 0, X2 = 0, B = 0;
};
TwoPanelLayout twoPanelLayout(float PW, float U, float R, float L, float widthPanel1,
                              float widthPanel2, float trackWidth, float headings);

// Where the log headings stand down the strip (mm from the first page's top): their rows' lines
// `lines` mm below `top` and the panels' top `height` mm below it (PlotHeadings::lines and
// height), each row's texts from `above` mm above its line to `below` mm below it, and the track
// captions from `captionsFrom` to `captionsTo` mm about the panels' top (negative: above it). A
// block of rows and captions that would run over the foot of a page of `pageHeight` mm starts
// 5 mm into the next page instead, the panels following it, so that the headings stand together
// on one page. In a block taller than a page each row keeps to itself so: no heading is split
// between two pages, the captions going with the last row.
struct HeadingRows {
    std::vector<float> y;  // each row's line, from the top row
    float panelTop = 0;
};
HeadingRows headingRows(float top, const std::vector<float>& lines, float height, float pageHeight,
                        float above, float below, float captionsFrom, float captionsTo);
