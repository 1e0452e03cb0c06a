#pragma once
// The pieces the two review displays (against depth and against time) draw alike: the settings
// they read, the column layout they publish, the vertical grid of a log track, the header's scale
// ends and the curve of one track. Where the two displays differ (scroll bar, window, grid labels,
// header, title cut, lithology) each keeps its own rule in its own file.

#include <QString>
#include <QtGlobal>

#include <vector>

#include "display/DisplayFrame.h"
#include "platform/Canvas.h"
#include "platform/GdiObjects.h"

class ReviewScreen;

namespace review {

// What a redraw reads before it draws.
struct RedrawStart {
    int columnPos = 0;  // the depth (time) column's place, from the setup window
    int s = 50;         // the vertical scale
    int width = 0;      // the picture's inner size
    int height = 0;
    int lineWidth = 1;  // pen width of the curves
};
// The opening of both review redraws: the routine named for error reports; nothing without a
// loaded file or a track (false); otherwise the splash frame hidden, the review flags set, one
// yield, the settings read (the vertical scale as the live display reads it) and the boundary
// guide spanned.
bool startRedraw(ReviewScreen& screen, RedrawStart& out);

// Every review redraw composes its picture in the displays' frame.
using Frame = DisplayFrame;
// The review frame's look: the background choice of the review display table and the font's
// weight for the curves' pen width.
FrameLook frameLook(const RedrawStart& start);

// Lays the columns out from the left and publishes them (the review layout): the depth or time
// column at depthPos, the lithology column right after it when lithWidth is above 0, the logs
// of the review display table in the other places in table order. depthPos is held to the
// places there are. Returns the number of columns.
int layOutColumns(int depthPos, int depthWidth, int lithWidth);
// The log (1 to DisplayLogCount) drawn in column p of the published layout; 0 for the depth and
// lithology columns.
int logInColumn(int p);

// The horizontal grid of the window whose top is topKey (thousandths of a depth unit or
// milliseconds) at S per pixel: a minor line every 10 pixels at whole multiples of 10 x S across
// every column but the depth (time) column, and every 50 pixels a major line there too, with
// ticks and the label (key / 1000, "####0.00") in the depth column; labels white on a black or
// blue background.
void drawHorizontalGrid(Frame& f, qint32 topKey, int s, int height, int backChoice);
// The vertical grid of every log track of the published layout.
void drawTrackGrids(Frame& f, int height);

// The header texts of log k's track (from `left`, `width` wide), as drawLogTrackHeading lays
// them out: its title (a merged file's repeated log with its run, `runs` as loadedChannelRuns
// gives them), its units and scale ends, clear of the move buttons over the first six tracks'
// title row; the name cut only so far as it tells the log from the other shown tracks'.
void drawLogHeading(Frame& f, ReviewScreen& screen, int k, int left, int width,
                    const std::vector<QString>& runs);
// A column's units line, centred below its title, with a log track's scale ends on it.
void drawUnitsLine(Frame& f, int left, int width, const QString& units, const QString* logName,
                   float leftValue, float rightValue);

// The close of both review redraws: the frame copied onto the picture, the shown tracks' move
// buttons made visible, a yield, the pointer's hit cleared, the review tools switched on
// ("MB-Print" with `print`), a last yield.
void finishRedraw(Frame& f, ReviewScreen& screen, bool print);

// One track's curve. values[i] and rows[i] for scans i = first .. last (scan numbers, from 1):
// the reading (null breaks the curve) and its row, with its fraction. The bounds and the mode
// come from the plot type (plotRight: the picture's width, the right bound of the plot-wide
// types); a track 0 pixels wide draws nothing.
struct CurveTrack {
    int left = 0;
    int width = 0;
    float leftValue = 0.0f;
    float rightValue = 0.0f;
    int plotType = 0;
    int plotRight = 0;
};
template <class Reading, class Row>
void drawCurve(platform::Canvas& dc, const CurveTrack& t, int first, int last, float nullValue,
               Reading reading, Row row);

// The scans a window draws: from the last one more than 10,000 keys above its top (or scan 1)
// to the first at or past its bottom (or the last scan). key(i) is scan i's key.
struct ScanRange {
    int first = 1;
    int last = 1;
};
template <class Key>
ScanRange scansNearWindow(int scans, qint32 topKey, qint32 bottomKey, Key key);

// The curve of every log track of the published layout over the scans of `range`, each in its
// log's colour from the loaded file's displayed readings (calibrated or raw). rowOf(channel)
// gives the row of a scan of that channel's track (a callable of the scan number).
template <class RowOf>
void drawLogCurves(Frame& f, const RedrawStart& start, const ScanRange& range, RowOf rowOf);

}  // namespace review

#include "display/ReviewDrawing.inl"
