/*
 * Works out what the log-view controls do, on tables and numbers passed in rather than on widgets.
 * The hit tests share one walk over the log columns, which turns a display position into a log
 * number; a caller gets both, one returned and the other through the reference. The live scale
 * functions write to the table given, and the style switch also reads the current tool and mode
 * from the shared equipment state.
 */
#include "app/LogViewControls.h"

#include <algorithm>
#include <cmath>

#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/HeldInteger.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "state/LiveDisplayTable.h"

namespace {

// The log-track positions of a display: 1 to count + 1 (one more with a lithology column), the
// depth and lithology columns skipped, never past the layout's table.
template <class Visit>
void forEachLogColumn(int count, int depthPos, int lithPos, int maxColumns, Visit visit) {
    // With 5 logs, depth at position 3 and lithology at 4, last is 7 and positions 1, 2, 5, 6, 7
    // become logs 1 to 5. The log number rises only for visited positions, so it stays free of
    // gaps.
    const int last = std::min(count + 1 + (lithPos > 0 ? 1 : 0), maxColumns);
    int log = 0;
    for (int pos = 1; pos <= last; ++pos) {
        if (pos == depthPos || pos == lithPos) continue;
        visit(pos, ++log);
    }
}

}  // namespace

int reviewTrackHit(const ReviewLayout& layout, int displayLogCount, double x, int& column) {
    int hit = 0;
    column = 0;
    forEachLogColumn(displayLogCount, layout.DepthTrackPos, layout.LithTrackPos,
                     ReviewLayout::MaxColumns, [&](int pos, int log) {
                         const double left = layout.DispTrackLeft(pos);
                         // Both comparisons are strict, so an x exactly on an edge hits nothing.
                         // The walk has no early exit: if tracks overlapped, the last one would
                         // win.
                         if (left < x && x < left + layout.DispTrackWidth(pos)) {
                             hit = log;
                             column = pos;
                         }
                     });
    return hit;
}

int liveTrackHit(const LiveDisplayTable& t, double x, int& column) {
    int hit = 0;
    column = 0;
    forEachLogColumn(t.AcqLogCount, t.AcqDepthTrack, t.AcqLithTrack, LiveDisplayTable::MaxColumns,
                     [&](int pos, int log) {
                         const double left = t.AcqTrackLeft(pos);
                         if (left < x && x < left + t.AcqTrackWidth(pos)) {
                             hit = log;
                             column = pos;
                         }
                     });
    return hit;
}

int reviewBoundaryHit(const ReviewLayout& layout, int displayLogCount, double x, int& log) {
    int hit = 0;
    log = 0;
    forEachLogColumn(displayLogCount, layout.DepthTrackPos, layout.LithTrackPos,
                     ReviewLayout::MaxColumns, [&](int pos, int n) {
                         // Here the position is returned and the log goes to the reference, the
                         // reverse of the track hit tests.
                         if (std::abs(x - layout.DispTrackPos(pos)) < 2) {
                             hit = pos;
                             log = n;
                         }
                     });
    return hit;
}

WindowPlace logParamsPlace(int trackLeftPixels, int windowWidth, int windowHeight, int screenWidth,
                           int screenHeight, int twipsPerPixel) {
    WindowPlace p;
    p.top = (screenHeight - windowHeight) / 2;
    // Pixels become twips before the comparison with the screen width. At 15 twips per pixel, a
    // track at pixel 100 gives 1575; a window 6000 wide on a screen of 7000 would end at 7575, so
    // left becomes 998.
    p.left = (trackLeftPixels + 5) * twipsPerPixel;
    if (p.left + windowWidth > screenWidth) p.left = screenWidth - windowWidth - 2;
    return p;
}

int filterOption(int width) {
    switch (width) {
        case 0:
            return 0;
        case 3:
            return 1;
        case 7:
            return 2;
        case 15:
            return 3;
        default:
            return -1;
    }
}

int filterWidth(int option) {
    static const int widths[] = {0, 3, 7, 15};
    // An option outside 0 to 3, including the -1 that filterOption gives for an unlisted width,
    // falls back to width 0.
    return option >= 0 && option < 4 ? widths[option] : 0;
}

int scaleStep(int current, int count, bool increase) {
    if (increase) return current < count - 1 ? current + 1 : current;
    return current > 0 ? current - 1 : current;
}

double boundaryLine(double x, double trackLeft) {
    const int w = CLng(x - trackLeft);
    // For a track starting at 100, an x of 150 puts the line at 180, while an x of 190 is kept.
    return w < 81 ? trackLeft + 80 : x;
}

bool releaseBoundary(ReviewDisplayTable& table, int selectedLog, double trackLeft, double lineX) {
    if (selectedLog < 1 || selectedLog > ReviewDisplayTable::MaxTracks) return false;
    const int d = CLng(lineX - trackLeft);
    // Nothing has been written yet at this point, so a refused release leaves the table as it was.
    if (d <= 10) return false;
    ReviewTrack& t = table.Track(selectedLog);
    t.DispRightPixel = t.DispLeftPixel + d;
    // With a left edge of 100 and d of 150, this track ends at 250 and the next starts at 251. The
    // next track's right edge stays, so its width takes up the difference. The last track has no
    // neighbour to move.
    if (selectedLog + 1 <= ReviewDisplayTable::MaxTracks)
        table.Track(selectedLog + 1).DispLeftPixel = t.DispRightPixel + 1;
    return true;
}

void applyLiveScale(LiveDisplayTable& table, int k, double minimum, double maximum,
                    bool calibratedOption, double thickness, double colour) {
    // Only equal ends are refused; a reversed scale, such as 100 to 0, is accepted. The table and
    // the tool's scales are updated together so that they agree.
    if (std::abs(maximum - minimum) > 0) {
        table.AcqLogLeft(k) = float(minimum);
        table.AcqLogRight(k) = float(maximum);
        updatecurrenttoolscales(calibratedOption ? "CALIB" : "UNCAL", table.AcqLogChannel(k),
                                float(minimum), float(maximum));
    }
    // Thickness is one value for the whole live table, whereas colour belongs to log k.
    table.AcqLineThickness = heldInteger(thickness);
    table.AcqLogColour(k) = CLng(std::clamp(colour, 1.0, 15.0));
}

void switchLiveStyle(LiveDisplayTable& table, int k, int option) {
    const EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    // The log's own sensor: for some tools the log's position is not its sensor number.
    const int sensor = table.AcqLogChannel(k);
    const auto& tool = eq.CurrentToolRec;
    // Flag, both scale ends and units change together, since counts and calibrated values need
    // different scales. Any option other than 0 means calibrated.
    if (option == 0) {
        table.AcqLogShowCalibrated(k) = false;
        table.AcqLogLeft(k) = tool.CpsMin(m, sensor);
        table.AcqLogRight(k) = tool.CpsMax(m, sensor);
        table.AcqLogUnits(k) = QStringLiteral("CPS");
    } else {
        table.AcqLogShowCalibrated(k) = true;
        table.AcqLogLeft(k) = tool.CalMin(m, sensor);
        table.AcqLogRight(k) = tool.CalMax(m, sensor);
        table.AcqLogUnits(k) = tool.SensorUnits(m, sensor).str();
    }
}

int amplitudeStep(const QString& label, bool up) {
    const int value = CLng(Val(label));
    const int next = up ? std::min(value + 100, 2000) : std::max(value - 100, 100);
    // The last clamp catches labels that start outside the range: 5000 stepped down gives 4900,
    // which is brought to 2000.
    return std::clamp(next, 100, 2000);
}

LogViewState& logViewState() {
    return platform::ownedState<LogViewState>();
}
