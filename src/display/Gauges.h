#pragma once
// The instruments of the gauges view, each painted into a surface the caller has prepared (no
// frame, background or copy of their own): a round dial with three coloured zones, ticks and
// labels, a needle and a hub, and a thermometer-style bar with a rising column; each with the
// log's name, its value and, for a calibrated log when asked, a second value printed beneath.
//
// Both take the caller's font description and write its height (-11 on a screen narrower than
// 810 pixels, else -13) and weight (600) into it. Every pen, brush and font they select is
// deselected before they return; the dial leaves the arc direction clockwise.
//
// A scale whose ends are equal holds the needle at the start of the dial and leaves the bar's
// column empty.

#include <QRect>
#include <QString>

#include "platform/GdiObjects.h"

namespace platform {
class Canvas;
}

// The dial centred on (cx, cy) of radius r; the scale runs clockwise over 270 degrees from
// `start` (lower left) to `end` (lower right).
void drawdialgauge(platform::Canvas& dc, int cx, int cy, float r, int start, int end, float value,
                   float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                   const QString& units, bool calibrated);
// The bar on the centre line x, its scale from `start` at the foot y up `length` pixels to `end`.
void drawbargauge(platform::Canvas& dc, int x, int y, float length, int start, int end, float value,
                  float second, bool showSecond, platform::LOGFONT& font, const QString& name,
                  const QString& units, bool calibrated);

// Each instrument is its face (what stays while the value changes: zones, rim, ticks and scale
// labels, the bar's empty column) and then its reading (needle and hub, or the rising column, and
// the texts beneath). Each part returns a rectangle holding every pixel it painted.
QRect drawdialface(platform::Canvas& dc, int cx, int cy, float r, int start, int end,
                   platform::LOGFONT& font);
QRect drawdialreading(platform::Canvas& dc, int cx, int cy, float r, int start, int end,
                      float value, float second, bool showSecond, platform::LOGFONT& font,
                      const QString& name, const QString& units, bool calibrated);
QRect drawbarface(platform::Canvas& dc, int x, int y, float length, int start, int end,
                  platform::LOGFONT& font);
QRect drawbarreading(platform::Canvas& dc, int x, int y, float length, int start, int end,
                     float value, float second, bool showSecond, platform::LOGFONT& font,
                     const QString& name, const QString& units, bool calibrated);

// The needle's angle in degrees (0 straight down, growing clockwise) for a value: 45 at the
// scale start, 315 at its end, held between them.
double dialNeedleAngle(float value, int start, int end);
