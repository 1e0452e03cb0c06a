#include "display/GaugesView.h"

#include "display/DisplayFrame.h"
#include "display/Gauges.h"
#include "display/LiveDepthDisplay.h"
#include "state/LiveDisplayTable.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "state/LiveRings.h"

namespace {

int px(double v) { return int(roundHalfEven(v)); }

// The newest value of a live log: calibrated or raw as the log is shown, 0 before the first scan.
float newestValue(int log, bool calibrated) {
    const LiveRings& rings = liveRings();
    const int slot = rings.RingIndexFiltered;
    if (slot <= 0) return 0.0f;
    const int row = liveDisplayTable().AcqLogChannel(log) + 2;
    if (row < 1 || row > LiveRings::Rows) return 0.0f;
    return LiveRings::cell(calibrated ? rings.LiveCalibrated : rings.LiveRaw, row, slot);
}

}  // namespace

std::array<GaugePlace, 4> gaugesLayout(int width, int height) {
    const double W = width, H = height;
    return {{{true, 1, px(0.2 * W), px(0.4 * H), float(0.12 * W), 4},
             {true, 3, px(0.8 * W), px(0.25 * H), float(0.12 * W), 0},
             {true, 4, px(0.8 * W), px(0.75 * H), float(0.12 * W), 0},
             {false, 2, px(0.5 * W), px(0.7 * H), float(0.6 * H), 5}}};
}

void drawgaugeslogs(LiveDepthScreen& screen) {
    const platform::RoutineScope routineScope("Logdisplay2_drawgaugeslogs");
    const LiveDisplayTable& t = liveDisplayTable();
    if (t.AcqLogCount == 0) return;
    screen.disableScroll();
    platform::PictureBox& picture = screen.pictlog();
    const int width = px(picture.ScaleWidth());
    const int height = px(picture.ScaleHeight());
    // No frame font: each instrument makes its own from the description.
    DisplayFrame frame(picture, FrameLook{platform::RGB(250, 250, 170), 0});
    if (!frame) return;
    platform::LOGFONT font;
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfFaceName = "Arial";
    for (const GaugePlace& g : gaugesLayout(width, height)) {
        const bool calibrated = t.AcqLogShowCalibrated(g.log);
        const float value = newestValue(g.log, calibrated);
        // The second value is always the calibrated one, and read only when it will be printed.
        const float second =
            g.secondLog > 0 && calibrated ? newestValue(g.secondLog, true) : 0.0f;
        const int start = int(roundHalfEven(t.AcqLogLeft(g.log)));
        const int end = int(roundHalfEven(t.AcqLogRight(g.log)));
        const QString name = t.AcqLogName(g.log).trimmed();
        const QString units = t.AcqLogUnits(g.log).trimmed();
        (g.dial ? drawdialgauge : drawbargauge)(frame.dc(), g.x, g.y, g.size, start, end, value,
                                                second, g.secondLog > 0, font, name, units,
                                                calibrated);
    }
    frame.close();
}
