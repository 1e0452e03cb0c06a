#pragma once
// The threshold graph of the workbench's threshold page: the mean raw value of the tested sensor
// at each threshold of the sweep (the bench state's `ThresholdSteps` and `ThresholdValues`),
// against the threshold in per cent of the box's range, so that the engineer can choose a
// threshold on the flat part of the curve. Redrawn whole after every step of the sweep.

#include <QString>

#include "platform/Canvas.h"

// Draws steps 1..`steps` on the picture's surface of `width` by `height` pixels, the vertical axis
// from 0 to the full scale in `fullScale` (a text that is no positive number: "100", the first
// the list offers).
void drawthreshholdgraph(platform::Canvas& pictthresh, int width, int height,
                         const QString& fullScale, int steps);

// ---- its geometry
// The full scale a text gives.
double thresholdFullScale(const QString& text);
// x of a threshold (0 to 254) and y of a value, in pixels of a picture width by height.
double thresholdX(int width, double threshold);
double thresholdY(int height, double value, double fullScale);
