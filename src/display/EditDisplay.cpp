/*
 * Draws the log editor's picture from the shared edit state and writes the results back into it.
 * draw_editlogs first settles scale, scroll steps, channel and window top, then paints grid,
 * trace, cursor and header into a frame. The small functions above it do the arithmetic on plain
 * arguments and touch no shared state. The cursor point it stores is what the two functions at the
 * end use to place their marks, so a drawing has to come before them. Scans are numbered from 1
 * while the columns are indexed from 0, hence the many "- 1" subscripts.
 */
#include "display/EditDisplay.h"

#include <algorithm>
#include <cmath>

#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "display/DisplayFrame.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewDrawing.h"
#include "display/ReviewLayout.h"
#include "display/TrackScales.h"
#include "platform/Canvas.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"

using namespace platform;

namespace {

// A coordinate held within four picture sizes of a picture `size` pixels across (one that is no
// number at its near end), so that it can become a pixel.
double heldNear(double v, int size) {
    // A size of 500 gives a margin of 2000 and a range of -2000 to 2500. Taking at least 1 keeps
    // the margin positive, so the lower bound stays below the upper for a picture of size 0.
    const double margin = 4.0 * std::max(size, 1);
    // This must come before the clamp, which would hand a NaN back unchanged because its
    // comparisons with the bounds are false.
    if (std::isnan(v)) return -margin;
    return std::clamp(v, -margin, size + margin);
}

}  // namespace

EditDisplayState& editDisplay() {
    return platform::ownedState<EditDisplayState>();
}

float editWindowLength(int height, int zoom) {
    // The header takes the top 29 rows and zoom is thousandths of a unit per pixel: a height of
    // 529 at zoom 40 shows 500 * 0.04 = 20 units.
    return float((height - 29) * 0.001 * zoom);
}

EditScrollSteps editScrollSteps(float depthMax, float windowLength, int scrollMax) {
    EditScrollSteps s;
    // A window that rounds to no whole depth unit counts as one.
    const qint32 window = std::max<qint32>(CLng(windowLength), 1);
    // Whole pages from integer division: a depth of 200 with a window of 20 is 10 pages, and a
    // scroll maximum of 1000 then gives a large step of 100 and a small one of 20.
    const qint32 pages = CLng(depthMax) / window;
    if (pages < 1) return s;
    s.enabled = true;
    // With more pages than scroll positions the division gives 0, so the step is raised to 1 to
    // keep the bar moving.
    s.largeChange = std::max<int>(scrollMax / pages, 1);
    s.smallChange = s.largeChange > 10 ? s.largeChange / 5 : 1;
    return s;
}

float editTopDepth(qint32 editScan, float cursorDepth, float depthMin, float depthMax,
                   int scrollValue, int scrollMax, float windowLength) {
    // A chosen cursor overrides the scroll bar: at depth 100 with a window of 20 the top is 90.
    // Without one, position 250 of 1000 over depths 100 to 500 gives 200, and a scroll maximum of
    // 0 counts as the start of the file rather than dividing by it.
    if (editScan > 0) return cursorDepth - windowLength * 0.5f;
    const float share = scrollMax > 0 ? float(scrollValue) / float(scrollMax) : 0.0f;
    return depthMin + (depthMax - depthMin) * share;
}

qint32 nearestScan(const float* depths, qint32 first, qint32 last, float offset, float target) {
    // The first scan is read without a check, so `first` must be a real scan number of at least 1.
    // It is also the answer when `last` is not beyond it.
    qint32 best = first;
    float distance = std::fabs(target - (depths[first - 1] + offset));
    for (qint32 s = first + 1; s <= last; ++s) {
        const float d = std::fabs(target - (depths[s - 1] + offset));
        // The strict comparison is what leaves a tie with the earlier scan.
        if (d < distance) {
            distance = d;
            best = s;
        }
    }
    return best;
}

QString editRowText(float depth, float value) {
    return Format(depth, "#,##0.00") + "    " + CStr(value);
}

QString editProposal(const float* previous, const float* next, float cursor, float nullValue) {
    // The pointer is tested before it is read. From here on a neighbour holding the null value
    // counts the same as one beyond the file.
    const bool hasPrevious = previous && !isNoData(*previous, nullValue);
    const bool hasNext = next && !isNoData(*next, nullValue);
    // Whole numbers worked in doubles: a calibrated value can be more than a Long holds. The
    // mean of two is cut towards zero, and a zero is never shown as "-0".
    double proposal;
    if (hasPrevious && hasNext) {
        // Rounding happens twice before the halving: 10.5 becomes 10, then 11.5 + 10 = 21.5
        // becomes 22, and the proposal is 11. Neighbours of 11 and 14 add up to 25, and 12.5 is
        // cut to 12.
        double sum = roundHalfEven(double(*previous));
        sum = roundHalfEven(double(*next) + sum);
        proposal = std::trunc(sum / 2) + 0.0;
    } else if (hasPrevious || hasNext) {
        proposal = roundHalfEven(double(hasPrevious ? *previous : *next));
    } else {
        proposal = roundHalfEven(double(cursor));
    }
    return Str(proposal);
}

EditRows editDataRows(const float* depths, const float* values, qint32 scans, qint32 cursor,
                      float offset, float nullValue) {
    EditRows r;
    for (int i = 1; i <= 15; ++i) {
        // The eighth step is the cursor itself, with seven scans on either side. Scans outside the
        // file are skipped, not left blank: cursor 3 in a long file lists scans 1 to 10.
        const qint32 s = cursor - 8 + i;
        if (s < 1 || s > scans) continue;
        r.rows << editRowText(depths[s - 1] + offset, values[s - 1]);
        // The painted row is taken from the list's length because skipped scans shift it: for
        // cursor 3 it is row 2, not 7.
        if (s == cursor) r.painted = int(r.rows.size()) - 1;
    }
    // In 0-based terms the cursor's value is at cursor - 1, so its neighbours are at cursor - 2
    // and cursor. The cursor must lie between 1 and `scans`, as its own value is read unchecked
    // below.
    const float* previous = cursor > 1 ? &values[cursor - 2] : nullptr;
    const float* next = cursor < scans ? &values[cursor] : nullptr;
    r.proposal = editProposal(previous, next, values[cursor - 1], nullValue);
    return r;
}

// The scroll settings, channel and window top are stored before the frame is opened, so they
// change even if it does not open. The cursor point, list and proposal are stored only once
// drawing is under way.
void draw_editlogs(EditScreen& screen) {
    const RoutineScope routineScope("Logdisplay2_draw_editlogs");
    setStep(0);
    const LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& table = reviewDisplayTable();
    EditDisplayState& ed = editDisplay();
    EditDisplayControls& c = ed.controls;
    if (table.DisplayLogCount == 0 || st.ScanCount == 0) return;
    ReviewTrack& track = table.Track(1);
    const int width = screen.pictureScaleWidth();
    const int height = screen.pictureScaleHeight();

    const int z = ed.EditZoom == 0 ? 40 : ed.EditZoom;
    // The editor's Scale boxes as Replot takes them; a text it would refuse keeps the scale.
    track.DispRightValue =
        float(usableBoxNumber(BoxNumber::ScaleEnd, c.countscaleMAX).value_or(track.DispRightValue));
    track.DispLeftValue =
        float(usableBoxNumber(BoxNumber::ScaleEnd, c.countscaleMIN).value_or(track.DispLeftValue));

    const float length = editWindowLength(height, z);
    const EditScrollSteps steps = editScrollSteps(st.FileDepthMax, length, c.scrollMax);
    c.scrollEnabled = steps.enabled;
    if (steps.enabled) {
        c.largeChange = steps.largeChange;
        c.smallChange = steps.smallChange;
    } else {
        // With the bar disabled the position goes back to 0, so a window without a chosen cursor
        // starts at the file's least depth.
        c.scrollValue = 0;
    }

    // Zoom 40 gives 25 pixels to a depth unit.
    ed.EditPixelsPerUnit = 1000.0f / float(z);
    // The log is found by its trimmed name. The search runs on after a match, so of several
    // channels with the same name the last is taken; 0 means none matched.
    qint16 e = 0;
    for (int i = 1; i <= st.ChanCount && i < LoadedLogStore::MaxLogs; ++i)
        if (st.ChanName(i).trimmed() == track.DispName.trimmed()) e = qint16(i);
    ed.EditChannel = e;
    // The sensor's offset in the file's unit, as the review places the log: a feet file's in feet.
    const float offset = e > 0 ? float(st.chanOffsetInFileUnit(e)) : 0.0f;
    // A cursor beyond the last scan would index past the end of the columns read below. Setting it
    // to 0 makes this drawing choose a new one.
    if (ed.EditScan > st.ScanCount) ed.EditScan = 0;
    const float* depths = st.logDataColumn(2, 1);
    // Column 1 holds the depths, so log e is found in column e + 1.
    const float* values = st.logDataColumn(2, e + 1);
    const float cursorDepth = ed.EditScan > 0 ? depths[ed.EditScan - 1] + offset : 0.0f;
    const float top = editTopDepth(ed.EditScan, cursorDepth, st.FileDepthMin, st.FileDepthMax,
                                   c.scrollValue, c.scrollMax, length);
    ed.EditWindowTop = top;

    FrameLook look{displayBackground(table.ReviewBackColour), 400};
    look.centring = FrameLook::Centring::WholeSum;
    DisplayFrame f(screen.pictureSurface(), width, height, look);
    if (!f.opened()) return;
    setStep(1);

    review::layOutColumns(1, table.DepthTrackWidth, 0);
    const ReviewLayout& l = reviewLayout();
    const int left = l.DispTrackLeft(2);
    const int trackWidth = l.DispTrackWidth(2);

    // Depth grid: minor lines in the trace column, major lines with the labelled depth column.
    const WindowKeys keys = windowKeys(double(top), z, height);
    drawWindowGrid(f, keys, height,
                   {{0, int(l.DispTrackWidth(1)), GridColumn::Labelled},
                    {left, trackWidth, GridColumn::Track}},
                   table.ReviewBackColour, false);
    setStep(2);
    f.usePen(1, f.faceColour());
    drawScaleLines(f, left, trackWidth, track.DispLeftValue, track.DispRightValue, height);

    // The trace, from 10 depth units above the window to the first scan past its bottom.
    const qint32 topKey = qint32(keys.topKey);
    auto key = [&](int s) { return CLng(double(depths[s - 1]) * 1000); };
    const review::ScanRange range =
        review::scansNearWindow(st.ScanCount, topKey, qint32(keys.bottomKey), key);
    // Rows are measured from the same top key the grid was drawn with, so trace and grid agree.
    // With the top at 100 and 25 pixels to a unit, depth 110 falls on row 10 * 25 + 29 = 279.
    auto rowOf = [&](int s) {
        return (double(depths[s - 1] + offset) - topKey * 0.001) * ed.EditPixelsPerUnit + 29;
    };
    f.usePen(1, QBColor(track.DispColour - 1));
    review::drawCurve(
        f.dc(),
        review::CurveTrack{left, trackWidth, track.DispLeftValue, track.DispRightValue, 0, width},
        range.first, range.last, st.LoadedNullValue, [&](int s) { return values[s - 1]; }, rowOf);

    // The cursor scan: chosen near the middle when none is, its line, its square.
    if (ed.EditScan == 0) {
        // The target is half the picture's height below the top depth: from 100, a height of 529
        // at 25 pixels to a unit gives 110.58. Once a scan is stored, later drawings centre on it
        // and disregard the scroll position until EditScan is 0 again.
        const float target = float(topKey * 0.001 + (height * 0.5) / ed.EditPixelsPerUnit);
        ed.EditScan = nearestScan(depths, range.first, range.last, offset, target);
    }
    setStep(3);
    const qint32 cursor = ed.EditScan;
    // Scale units per pixel across the track: 0 to 200 over 400 pixels is 0.5, so a value of 50
    // lies 100 pixels from the left edge. Equal scale ends would give 0, replaced by 1 because the
    // value is divided by it.
    double perPixel =
        double(float(track.DispRightValue - track.DispLeftValue) / float(std::max(trackWidth, 1)));
    if (perPixel == 0) perPixel = 1;
    // Held near the picture: a calibrated value (or a depth) far off it would give a pixel no
    // int holds.
    const double y = heldNear(rowOf(cursor), height);
    const double x =
        heldNear((double(values[cursor - 1]) - track.DispLeftValue) / perPixel + left, width);
    f.usePen(2, c.ForeColor1);
    const int yr = heldPixel(y);
    f.line(0, yr, width - 3, yr);
    ed.EditCursorX = float(x);
    ed.EditCursorY = float(y);
    auto rd = [](double v) { return heldPixel(v); };
    f.dc().MoveToEx(rd(x - 2), rd(y - 2));
    f.dc().LineTo(rd(x - 2), rd(y + 2));
    f.dc().LineTo(rd(x + 2), rd(y + 2));
    f.dc().LineTo(rd(x + 2), rd(y - 2));
    f.dc().LineTo(rd(x - 2), rd(y - 2));
    f.dropPen();
    const EditRows rows =
        editDataRows(depths, values, st.ScanCount, cursor, offset, st.LoadedNullValue);
    c.datavalues = rows.rows;
    c.paintedRow = rows.painted;
    c.newvalue = rows.proposal;

    // Header strip.
    f.fill(0, 0, width, 30, f.faceColour());
    const std::vector<GridColumn> columns = {{0, int(l.DispTrackWidth(1))}, {left, trackWidth}};
    drawHeaderEdges(f, columns, height);
    drawSwatch(f, left, track.DispColour);
    f.setTextColour(QBColor(0));
    for (int p = 1; p <= 2; ++p) {
        const int lc = l.DispTrackLeft(p);
        const int wc = l.DispTrackWidth(p);
        if (p == 1) {
            f.text(f.centredX(lc, wc, "Depth"), 1, "Depth");
        } else {
            const FittedText title = fitText(f, track.DispTitle.trimmed(), wc, 0.8, 0.7);
            f.text(title.centred ? f.centredX(lc, wc, title.text) : lc + 14, 1, title.text);
        }
        setStep(4);
        if (p == 1)
            review::drawUnitsLine(f, lc, wc, depthColumnUnits(st.FileUnits), nullptr, 0, 0);
        else
            review::drawUnitsLine(f, lc, wc, track.DispUnits.trimmed(), &track.DispName,
                                  track.DispLeftValue, track.DispRightValue);
    }

    f.close();
    screen.yield();
}

namespace {

// The picture's own font (Arial, 8 points), bold.
Font pictureBoldFont() {
    // A negative height asks for the character height without internal leading; 8 points at 96
    // dots per inch come to about 11 pixels.
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfWeight = 700;
    lf.lfFaceName = "Arial";
    return CreateFontIndirect(lf);
}

}  // namespace

void markEditSpike(EditScreen& screen) {
    Canvas& dc = screen.pictureSurface();
    const EditDisplayState& ed = editDisplay();
    const int x = heldPixel(ed.EditCursorX);
    const int y = heldPixel(ed.EditCursorY);
    const Font oldFont = dc.SelectObject(pictureBoldFont());
    const COLORREF oldColour = dc.SetTextColor(QBColor(12));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // The word is measured without its question mark, so "SPIKE" ends at the cursor's x and the
    // mark runs on to the right: a word 40 wide at x 200 starts at 160.
    const SIZE spike = dc.GetTextExtentPoint32("SPIKE");
    dc.TextOut(x - spike.cx, y - spike.cy - 4, "SPIKE ?");
    dc.FillRect(x - 3, y - 3, x + 2, y + 2, CreateSolidBrush(QBColor(12)));
    // The surface outlives this call, so its mode, colour and font are put back as they were
    // found.
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
}

void showNoEditSpikes(EditScreen& screen) {
    Canvas& dc = screen.pictureSurface();
    const int x0 = heldPixel(screen.pictureScaleWidth() / 2.0 - 50);
    const int y0 = heldPixel(editDisplay().EditCursorY + 10.0);
    const Pen oldPen = dc.SelectObject(CreatePen(PS_SOLID, 1, QBColor(0)));
    const Brush oldBrush = dc.SelectObject(NullBrush());
    // The null brush leaves just the outline here. The fill that follows stays one pixel inside it
    // to keep the border, and the text goes on last.
    dc.Rectangle(x0, y0, x0 + 174, y0 + 35);
    dc.FillRect(x0 + 1, y0 + 1, x0 + 173, y0 + 34, CreateSolidBrush(RGB(255, 255, 208)));
    const Font oldFont = dc.SelectObject(pictureBoldFont());
    const COLORREF oldColour = dc.SetTextColor(QBColor(0));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(x0 + 5, y0 + 10, "No spikes found on this trace");
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}
