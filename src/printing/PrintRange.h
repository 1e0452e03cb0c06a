#pragma once
// How much of a log is printed and at which scale: the units, the vertical scale and grid
// divisions, the track layout each unit and page style starts from, the print range in whole
// major divisions, the plot length and its warning, each plot log's scale ends, and the scale that
// fits the whole print on one page. All work on the print window's model and the print state.

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>
#include <vector>

#include "state/PrintState.h"

// The depth (metres for "cms", feet for "inches") or time that one major vertical division covers,
// from the scale and major division boxes.
float majorSpanOfBoxes(std::optional<PrintUnits> vertUnits);
// The vertical units and horizontal units the lists show; none while a list shows no units.
std::optional<PrintUnits> vertUnitsShown();
std::optional<PrintUnits> horizUnitsShown();

// The print settings take the grid, scale and panel boxes' values and the units shown.
void readGridBoxes();
// The depth annotation box as the Integer the print settings keep it in, as a page takes it: a
// text a page cannot use (the grid update refuses it) gives the annotation in force.
qint16 vertAnnotationOf(const QString& text, qint16 inForce);
void UpdateDepthTimeRange(int which);
void InitialiseStartEndValues();
// The start and end (print units) of the file's whole depth or time range in whole major
// divisions of the boxes, as `InitialiseStartEndValues` puts them.
std::pair<float, float> wholeRange();
void SetStartEndValues();
// Whether a stored range from `start` to `end` (print units), brought to whole major divisions of
// the boxes as `SetStartEndValues` brings it, keeps any length: one that ends before it starts, or
// within the major division it starts in, prints no log.
bool storedRangeHasLength(float start, float end);

// The grid boxes as `SetDefaultValues` fills them for the units and page style: what the window
// shows of a file never printed. No vertical boxes for units the list does not hold; the second
// panel's width is the two-panel style's.
struct DefaultGridBoxes {
    struct Vertical {
        QString scale, major, minor;
    };
    std::optional<Vertical> vertical;
    QString widthpanel1, widthpanel2, majorhorizdivn, minorhorizdivn, depthtrackwidth;
};
DefaultGridBoxes defaultGridBoxes(std::optional<PrintUnits> horiz, std::optional<PrintUnits> vert,
                                  bool twoPanels);
// The tracks `SetDefaultValues` gives plot logs 1 to `count` from the panel and division boxes:
// side by side across panel 1, or on two panels log 1 across panel 1 and the others side by side
// across panel 2.
struct DefaultTrack {
    float left = 0, right = 0;
    int panel = 1;
};
std::vector<DefaultTrack> defaultLayout(int count, bool twoPanels);
void SetDefaultValues(std::optional<PrintUnits> horizUnits, std::optional<PrintUnits> vertUnits);
void UpdateRangeList();
void listrange_Click();
void comupdaterange_Click();
// The compressed single page: `pageHeightMm` is the printable height of the printer in use.
void optprintpage_Click(float pageHeightMm);
// Redraws the preview and refreshes the start and end values, the plot length and its warning.
void RefreshPreview();
// The unit lists' clicks: the unit labels follow, then the defaults of the units, the lists and
// the preview.
void vertunits_Click();
void horizunits_Click();
// The labels beside the scale, division, width and position boxes name the units the lists show.
void showUnitLabels();
