#pragma once
// The log editor's trace display: one log of the loaded file against depth around a cursor scan,
// with the depth column, the trace column, their header strip, the cursor line and square, the
// list of the 15 scans around the cursor and a proposed replacement value. It draws in the
// displays' frame (off screen, one copy) on the editor's picture, and reads and sets the editor's
// scroll bar, scale boxes, list and value box through a model the window binds to.

#include <QString>
#include <QStringList>

#include "platform/GdiObjects.h"

namespace platform {
class Canvas;
}

// The editor's controls as the display sees them.
struct EditDisplayControls {
    // `Log_VScroll`: its Max is the window's and is never changed here.
    int scrollValue = 0;
    int scrollMax = 1000;
    bool scrollEnabled = false;
    int largeChange = 1;
    int smallChange = 1;
    // `countscaleMIN` and `countscaleMAX`: the count scale as typed.
    QString countscaleMIN;
    QString countscaleMAX;
    // `datavalues`: its rows, the row painted in the cursor colour (-1 none), and that colour
    // (`ForeColor1`).
    QStringList datavalues;
    int paintedRow = -1;
    platform::COLORREF ForeColor1 = platform::RGB(0, 180, 0);
    // `newvalue`: the proposed replacement value.
    QString newvalue;
};

// The edit display's state, shared with the editor's handlers.
struct EditDisplayState {
    qint32 EditScan = 0;     // the cursor scan; 0: the next drawing chooses one
    qint16 EditZoom = 40;    // thousandths of a depth unit per pixel, 5 to 320 (0 draws as 40)
    qint16 EditChannel = 0;  // the edited log among the loaded channels; 0 none
    float EditPixelsPerUnit = 0.0f;
    float EditWindowTop = 0.0f;  // the depth at row 29
    float EditCursorX = 0.0f;    // the cursor scan's point, with its fractions
    float EditCursorY = 0.0f;
    EditDisplayControls controls;
};
EditDisplayState& editDisplay();

// What the display draws on: the editor's trace picture.
class EditScreen {
  public:
    virtual ~EditScreen() = default;
    virtual platform::Canvas& pictureSurface() = 0;
    virtual int pictureScaleWidth() const = 0;
    virtual int pictureScaleHeight() const = 0;
    // One pass of the event loop after the copy.
    virtual void yield() = 0;
};

// The whole frame (nothing without a track or a scan).
void draw_editlogs(EditScreen& screen);

// ---- its rules

// Depth units shown below the header at zoom Z on a picture `height` high.
float editWindowLength(int height, int zoom);
// The scroll bar for a file whose deepest depth is `depthMax`: enabled with its steps when the
// file spans a window or more (a window rounding to 0 counts as 1), else disabled at 0.
struct EditScrollSteps {
    bool enabled = false;
    int largeChange = 1;
    int smallChange = 1;
};
EditScrollSteps editScrollSteps(float depthMax, float windowLength, int scrollMax);
// The depth at row 29: the scroll position over the file's range, or the cursor scan's depth
// (with its sensor offset) half a window up.
float editTopDepth(qint32 editScan, float cursorDepth, float depthMin, float depthMax,
                   int scrollValue, int scrollMax, float windowLength);
// The scan from first to last whose depth (depths[s - 1] + offset) is nearest `target`; of
// equally near scans the earlier.
qint32 nearestScan(const float* depths, qint32 first, qint32 last, float offset, float target);
// The data-values rows of the scans around the cursor, the row painted and the proposal.
struct EditRows {
    QStringList rows;
    int painted = -1;
    QString proposal;
};
EditRows editDataRows(const float* depths, const float* values, qint32 scans, qint32 cursor,
                      float offset, float nullValue);
// One row: "1,234.50    57".
QString editRowText(float depth, float value);
// The replacement proposed from the neighbours (each nullptr when beyond the file): their mean
// (each rounded on the way), the one neighbour's value beside an end or a null, else the
// cursor's value; as whole-number text with a leading blank when not negative.
QString editProposal(const float* previous, const float* next, float cursor, float nullValue);

// Drawn onto the picture over the last frame (the next frame removes them): the mark of a spike
// found at the cursor point, "SPIKE ?" with a small box in light red; and the box saying the
// trace has none ("No spikes found on this trace") below the cursor point.
void markEditSpike(EditScreen& screen);
void showNoEditSpikes(EditScreen& screen);
