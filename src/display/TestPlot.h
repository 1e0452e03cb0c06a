#pragma once
// The sensor test plot of the workbench's test tab: one sensor's readings of the bench test as two
// strip charts side by side, the uncalibrated counts per second on the left and the calibrated
// values on the right, one row per reading running down from under a header band, the newest at
// the bottom. The whole picture is redrawn at every reading; the bench test keeps the readings.

#include <QString>

#include "platform/Canvas.h"

// What the plot reads of the workbench and of the bench readings.
struct TestPlotInputs {
    int sensor = 0;  // the sensor plotted, from 1; 0 none chosen
    QString sensorName;
    QString logscale;  // full scale of the counts track
    QString lhs;       // left and right end of the calibrated track
    QString rhs;
    bool zoomed = false;
    // The readings of the sensor, reading 1 at [0]: uncalibrated and calibrated (nullptr: none).
    const float* uncalibrated = nullptr;
    const float* calibrated = nullptr;
    // The readings shown, first to newest (none when first is 0 or last is below first).
    int first = 0;
    int last = 0;
};

// Draws the plot on the picture's surface of `width` by `height` pixels. Sets the first two tracks
// of the live display's track layout, as the plot lays them out.
void drawtestlogs(platform::Canvas& pictlog, int width, int height, const TestPlotInputs& in);

// ---- its rules, each a plain calculation

// The grid step of a counts track of full scale `r` (r of 0 or less counts as 1): a fifth of r's
// decade, doubled while more than 7 steps would fit.
double testGridStep(double r);
// x of the grid lines of a track `trackWidth` wide, from its left edge.
std::vector<int> testGridLines(double r, int trackWidth);
// The y of reading j when `first` is at the top (rows 2 pixels apart, 4 zoomed).
int testRowY(int j, int first, bool zoomed);
// A scale label: the number with up to seven significant digits, no blank, no 0 before the point.
QString testScaleLabel(double value);
