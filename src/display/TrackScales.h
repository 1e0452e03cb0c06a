#pragma once
// Plain rules the track displays share: the depth or time window in whole-number keys with its
// grid, the vertical scale lines of a log track, the cutting of a header text that does not fit,
// and the texts of scale values and value boxes.

#include <QString>
#include <QtGlobal>

#include <vector>

class DisplayFrame;

// The scale number S of a "Log-scale" text such as "1:200": one pixel stands for S thousandths of
// the display unit. A text without a whole number of at least 1 draws at 1:50.
int logScaleNumber(const QString& text);

// The window of one call in thousandths of the display unit (or of a second), with its grid:
// a minor line every 10 pixels, on whole multiples of S x 10, a major one on multiples of S x 50.
struct WindowKeys {
    qint64 topKey = 0;        // the key at row 29
    qint64 bottomKey = 0;     // the key at the picture's bottom edge
    qint64 gridStep = 0;      // S x 10
    qint64 firstGridKey = 0;  // the first grid key below the top
    qint64 majorStep = 0;     // S x 50
    int y0 = 0;               // the row of the first grid key
    double pixelsPerUnit = 0;  // 1000 / S

    // Whether the grid key is a major one (0 included).
    bool major(qint64 key) const { return key % majorStep == 0; }
};
WindowKeys windowKeys(double top, int scale, int scaleHeight);

// The x offsets, from a track's left edge, of the vertical scale lines of a log track of the
// given width whose edges show the values left and right: from the edge at every step of the
// value scale (a fifth of a power of ten, doubled until at most 7 steps span the scale).
std::vector<int> scaleLineOffsets(float left, float right, int width);

// A header text in a track `width` wide: centred when `fitShare` of the width holds it, otherwise
// written from a margin and cut to the fewest characters that reach `cutShare` of the width, plus
// one, followed by "..". Titles use 0.8 and 0.7, formation names 0.9 and 0.8.
struct FittedText {
    QString text;
    bool centred = true;
};
FittedText fitText(const DisplayFrame& frame, const QString& text, int width, double fitShare,
                   double cutShare);

// A scale value of a track header: 10 or more, or exactly 0, as "###,##0"; any other as "#0.0".
QString scaleValueText(float value);
// A value box's text: below 10 (in size) "#0.000", below 100 "#0.00", else "##,##0".
QString valueBoxText(float value);
