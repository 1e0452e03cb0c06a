#pragma once
// Where the bullseye's parts fall on a picture W x H pixels: the plan view (the hole's path seen
// from above on five rings about the collar, north up) in the left half, and the perspective view
// (a cylinder between the window's start and end depths, seen from the side and a little above,
// turned so the chosen direction lies at its far side) in the right half. The review and the live
// picture differ in four measures; the rest is shared. Coordinates are whole pixels, rounded
// halves to even.
//
// A ring size of 0 or a window of no length leaves the scale undefined, and a tiny ring size
// throws points far off the picture: a place is then held to +-2^30 pixels (no point is placed at
// all for a ring size of 0), and a window of no length puts every depth on the top disc.

#include <QString>
#include <QtGlobal>

struct BullseyeLayout {
    float W = 0, H = 0;
    // The plan view: the collar at (Cx, Cy); u pixels per ring step.
    int Cx = 0, Cy = 0;
    float u = 0;
    // The perspective view: its axis at x Px, the top disc's centre at Ty (start depth), the
    // bottom disc's at By (end depth); v pixels per ring step across the discs, squashed by k
    // up and down; L the bottom disc's lowest point.
    int Px = 0, Ty = 0, By = 0;
    float v = 0;
    float k = 0.25f;
    float L = 0;
};

// The layout of the bullseye of a reviewed file, and of the live one during a run (the plan view
// at mid-height with wider rings, a wider and shorter cylinder).
BullseyeLayout bullseyeReviewLayout(float width, float height);
BullseyeLayout bullseyeLiveLayout(float width, float height);

// A point of the path: E metres east and N north of the collar, S metres per ring step.
struct BullseyePlace {
    bool placed = false;  // false: nothing to draw (ring size 0, or an unknown direction)
    double x = 0, y = 0;
};
// Its place on the plan view: east to the right, north up.
BullseyePlace planPlace(const BullseyeLayout& l, float S, float E, float N);
// Its place on the perspective view's top disc for the far direction F ("North", "South",
// "East" or "West", compared exactly); any other text places nothing.
BullseyePlace topDiscPlace(const BullseyeLayout& l, const QString& F, float S, float E, float N);
// How far below the top disc depth D lies when the window runs from Ds (top disc) to De (bottom
// disc); 0 for a window of no length.
double depthDrop(const BullseyeLayout& l, float Ds, float De, float D);

// The perspective view's labels: the far side (F without its blanks) and the two sides.
struct BullseyeLabels {
    QString far, left, right;
};
BullseyeLabels bullseyeLabels(const QString& F);

// The ring size as the plan view writes it below the rings ("Ring size 0.5 metres").
QString ringSizeText(float S);
// The live picture's depth window under the bottom disc ("Depth range 0.0 to 20.0 metres").
QString depthRangeText(float Ds, float De);

// The scans of a reviewed file inside the depth window, from the scans' depths in increasing
// order (scan i at depths[i - 1]): StartIndex to EndIndex every IndexStep, thinned to about fifty
// points. A first scan lying exactly on the start depth is inside, any later one is not; an end
// depth above every scan takes the window to the last scan. No scans: the window is empty.
struct BullseyeWindow {
    qint32 StartIndex = 1, EndIndex = 0, IndexStep = 1;
};
BullseyeWindow bullseyeReviewWindow(const float* depths, qint32 count, float startDepth,
                                    float endDepth);
// The same over the loaded-log store's depths (log 1, as read).
void GetBullseyeReviewDepthIndex(float StartDepth, float EndDepth, qint32& StartIndex,
                                 qint32& EndIndex, qint32& IndexStep);

// The points of the live trace inside the depth window, from the points' depths in logging order
// (point k at depths[k - 1], count at least 1): logging downwards (depth rising from the first
// point to the last) the points beyond the start depth up to the end depth, logging upwards those
// beyond the end depth up to the start depth; each search keeps the last point that qualifies.
void GetBullseyeDepthIndex(const float* depths, qint32 count, float startDepth, float endDepth,
                           qint32& startIndex, qint32& endIndex);
