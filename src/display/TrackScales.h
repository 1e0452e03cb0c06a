#pragma once
// Plain rules the track displays (live and review, against depth and time) share: the window in
// whole-number keys with its grid, the vertical scale lines of a log track, the colour swatch and
// scale ends of a track header, the cutting of a header text that does not fit, and the texts of
// scale values and value boxes. Where the displays' rules differ, each keeps its own.

#include <QString>
#include <QtGlobal>

#include <vector>

class DisplayFrame;

// The scale number S of a "Log-scale" text such as "1:200": one pixel stands for S thousandths of
// the display unit. A text without a whole number of at least 1 draws at 1:50.
int logScaleNumber(const QString& text);
// The time displays' scale: one pixel stands for twice that many thousandths of a second ("1:200"
// gives 400); a text without a number of at least 1 gives 100, as the depth displays' 1:50.
int timeScaleNumber(const QString& text);

// The window of one call in thousandths of the display unit (or of a second), with its grid:
// a minor line every 10 pixels, on whole multiples of S x 10, a major one on multiples of S x 50.
struct WindowKeys {
    qint64 topKey = 0;         // the key at row 29
    qint64 bottomKey = 0;      // the key at the picture's bottom edge
    qint64 gridStep = 0;       // S x 10
    qint64 firstGridKey = 0;   // the first grid key below the top
    qint64 majorStep = 0;      // S x 50
    int y0 = 0;                // the row of the first grid key
    double pixelsPerUnit = 0;  // 1000 / S

    // Whether the grid key is a major one (0 included).
    bool major(qint64 key) const { return key % majorStep == 0; }
};
WindowKeys windowKeys(double top, int scale, int scaleHeight);
// The same from the top key itself.
WindowKeys windowKeysAt(qint64 topKey, int scale, int scaleHeight);

// A column of a track display as the window's grid crosses it.
struct GridColumn {
    enum Kind { Track, Labelled, MinorOnly };
    int left = 0;
    int width = 0;
    Kind kind = Track;
};
// The grid of the window, down to `height`: a minor line in the face colour every 10 pixels
// across every column but the labelled (depth or time) one; on keys that are whole multiples of
// S x 50 a major line in the shadow colour across them too, and in the labelled column two ticks
// with the key / 1000 ("####0.00") centred between them on the line. A MinorOnly column (the live
// monitor track) takes minor lines only. Labels are white on the black and light blue backgrounds
// (2 and 3), else black; the text colour is black afterwards. With `labelInSingle` the label's
// number is held in single precision first (the live display's rule).
// Returns the tick length, 0 when no major line fell in the window.
// `labelFormat` is the labels' number format.
int drawWindowGrid(DisplayFrame& f, const WindowKeys& keys, int height,
                   const std::vector<GridColumn>& columns, int backChoice, bool labelInSingle,
                   const char* labelFormat = "####0.00");

// The x offsets, from a track's left edge, of the vertical scale lines of a log track of the
// given width whose edges show the values left and right: from the edge at every step of the
// value scale (a fifth of a power of ten, doubled until at most 7 steps span the scale).
std::vector<int> scaleLineOffsets(float left, float right, int width);
// Those lines from row 30 down to `bottom`, in the frame's current pen.
void drawScaleLines(DisplayFrame& f, int left, int width, float leftValue, float rightValue,
                    int bottom);

// A log track's colour swatch at the header's top left: upper and left edges in the shadow
// colour, lower and right ones white, the inside in the log's colour (1 to 16).
void drawSwatch(DisplayFrame& f, int left, int colourNumber);
// Whether a log's short name is "DEPTH" (any case, blanks trimmed): its track shows no scale ends.
bool namesDepth(const QString& name);
// A track's scale ends on header row `row`, in light red: the left value from the left edge, the
// right value against the right edge. None for a log named "DEPTH" (namesDepth).
void drawScaleEnds(DisplayFrame& f, int left, int width, int row, const QString& name,
                   float leftValue, float rightValue);
// The edges of the header boxes of the columns (left, width): a face-colour line along the
// bottom and right, a white one along the top and left, then a black separator down each
// column's right edge over the whole height.
void drawHeaderEdges(DisplayFrame& f, const std::vector<GridColumn>& columns, int height);

// A log track's header, every text whole and none over another: the name (the title, a merged
// file's repeated log with its run), the units and, but for a log named "DEPTH", the two scale
// values (light red; scaleValueText). In the frame's type where all fit: the name on the first
// row (the swatch's), centred when 0.8 of the track holds it and it stands clear of the swatch,
// else just right of the swatch;
// the units centred on the second row with a value at each end, 3 pixels in from the track's
// edges, below the swatch. Where they do not, the name takes a smaller type, and the second row
// one of its own, down to the least; then three rows take the least type: the name, the units
// right of the swatch, the values.
// A name that the track does not hold in the least type is cut short only so far as it still
// tells its log from the others of `names` (their whole names): "NEAR..12", "NE A" no more. The
// name keeps left of `nameRight` (the track's right edge, or a control standing over the row).
struct LogTrackHeading {
    QString name;
    QString run;  // a merged file's repeated log: named with its run besides
    QString units;
    bool scaleValues = true;
    float left = 0, right = 0;
};
// The least type a track header takes, in pixels high: 8, the size of a 6-point type on a screen
// of 96 dots an inch, the smallest the window system's own small type goes, whose capitals stand
// 6 pixels high; in a smaller one letters lose their shapes.
inline constexpr int kLeastHeaderTextPixels = 8;
void drawLogTrackHeading(DisplayFrame& f, int left, int width, int nameRight,
                         const LogTrackHeading& h, const std::vector<QString>& names);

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
