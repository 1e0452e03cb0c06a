#pragma once
// One plot log of the loaded run file turned into a trace on a page, and drawn: its values taken
// from the loaded-log store and smoothed (`filterlogdata`), placed on the page in millimetres and
// resampled every 0.25 mm (`interplogdata`), kept inside its edges (`wraplogdata`) and drawn in
// its line style (`logpolyline`); and the grid lines of a printed panel. The page previews and the
// printed pages use the same routines, so a trace looks the same wherever it is drawn.
//
// Page millimetres: y grows downwards from the start of the printed range, x to the right from
// the origin of the log's panel. The traces' work arrays live in the print state; their point
// counts are 32-bit, so a long trace at a large scale (1:20 over 800 m is 160,000 points) is
// drawn whole.

#include <limits>
#include <vector>

#include "platform/Canvas.h"

// Line styles of a trace: dash and gap in millimetres of paper.
enum PlotLineStyle : int { Solid = 1, SmallDot = 2, LargeDot = 3, Dash = 4, LongDash = 5 };

// PlotValues(1 .. ScanCount) = plot log i's values (calibrated or as read), smoothed by its
// running-mean filter ("None" or an odd number of points).
void filterlogdata(int i);
// PlotX/PlotY = the page position of every scan inside the printed range; TraceX/TraceY and
// PlotPointCount = that trace resampled every 0.25 mm of paper, down to the first point more
// than `reach` mm below the range's start (a preview wants no more of it than its page shows). A
// log that has no horizontal scale (LHS equal to RHS) or no number for its sensor offset gives no
// points.
void interplogdata(int i, float reach = std::numeric_limits<float>::infinity());
// Keeps TraceX(1 .. PlotPointCount) between the page positions low and high (the trace's x is
// taken from `origin`): truncate 1 holds a point beyond an edge on it, wrap 1 shifts it and all
// later points by the width between the edges. Other flag values are off.
void wraplogdata(float origin, float low, float high, int truncate, int wrap);
// Plot log i's edge rule on its trace (x from `origin`, f mm per horizontal unit): codes 1 and 3
// truncate and wrap at the log's track, 2 and 4 at 2 mm inside the page's edges (0 to
// pageWidth), any other code holds the trace inside its panel (panelLow to panelHigh).
void applyEdgeRule(int i, float origin, float f, float pageWidth, float panelLow, float panelHigh);
// Draws the points 1 .. count of xs/ys (page mm, offset by xOffset/yOffset, then scaled to device
// pixels and rounded halves to even) with the surface's pen, in line style `style` (1 to 5; any
// other value is solid), by MoveToEx and LineTo alone.
void logpolyline(platform::Canvas& dc, float xScale, float yScale, float xOffset, float yOffset,
                 const std::vector<float>& xs, const std::vector<float>& ys, qint32 count,
                 int style);
// The stretch along a grid line (from `from` to `to`, in its units) that can show on the page.
struct LineReach {
    float from = -std::numeric_limits<float>::infinity();
    float to = std::numeric_limits<float>::infinity();
};
// One grid line with the surface's pen: solid when ratio is above 1.9, else dashes dash x ratio
// long every 2 x dash, none of them reaching the line's end. Of the dashes only those within
// `reach` are drawn, each where it stands on the whole line: a line longer than the page runs to
// no more dashes than the page holds.
void drawhorizgridline(platform::Canvas& dc, float sx, float sy, float x1, float y, float x2,
                       float dash, float ratio, LineReach reach = {});
void drawvertgridline(platform::Canvas& dc, float sx, float sy, float x, float y1, float y2,
                      float dash, float ratio, LineReach reach = {});
