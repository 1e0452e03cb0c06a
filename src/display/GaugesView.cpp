#include "display/GaugesView.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/AppState.h"
#include "display/DisplayFrame.h"
#include "display/Gauges.h"
#include "display/LiveDepthDisplay.h"
#include "platform/ErrorTrap.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

namespace {

int px(double v) {
    return platform::heldPixel(v);
}

// A scale end of a gauge as a whole number. The ends come from the tools database or the scale
// frame as typed: one beyond a billion is held there, so that the ends and their span stay ints.
int scaleEnd(float v) {
    return platform::heldPixel(double(v));
}

// The newest value of a live log: calibrated or raw as the log is shown, 0 before the first scan.
float newestValue(int log, bool calibrated) {
    const LiveRings& rings = liveRings();
    const int slot = rings.RingIndexFiltered;
    if (slot <= 0) return 0.0f;
    const int row = liveDisplayTable().AcqLogChannel(log) + 2;
    if (row < 1 || row > LiveRings::Rows) return 0.0f;
    return LiveRings::cell(calibrated ? rings.LiveCalibrated : rings.LiveRaw, row, slot);
}

// The instruments' faces (zones, rims, ticks, scale labels, the bar's column) do not change from
// scan to scan: they are drawn once into a kept picture with the inputs they are drawn from, and
// a frame whose inputs are the same starts from a copy of it. A picture that records its drawing
// calls always draws in full.
struct GaugesLayerState {
    QByteArray key;
    std::unique_ptr<platform::Canvas> pixels;
    std::array<QRect, 4> faces;  // where each face painted
};

GaugesLayerState& gaugesLayer() {
    return platform::ownedState<GaugesLayerState>();
}

struct Instrument {
    GaugePlace place;
    int start = 0, end = 0;
};

QByteArray layerKey(int width, int height, const std::array<Instrument, 4>& gauges) {
    const AppState& app = appState();
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    out << width << height << app.ScreenWidth << app.TwipsPerPixelX;
    for (const Instrument& g : gauges) out << g.place.log << g.start << g.end;
    return key;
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
    std::array<Instrument, 4> gauges;
    const std::array<GaugePlace, 4> places = gaugesLayout(width, height);
    for (size_t i = 0; i < gauges.size(); ++i) {
        const int log = places[i].log;
        gauges[i] = {places[i], scaleEnd(t.AcqLogLeft(log)), scaleEnd(t.AcqLogRight(log))};
    }
    const bool keep = !picture.hdc().recorder();
    const QByteArray key = keep ? layerKey(width, height, gauges) : QByteArray();
    GaugesLayerState& layer = gaugesLayer();
    const bool kept = keep && layer.pixels && layer.key == key;
    // No frame font: each instrument makes its own from the description.
    FrameLook look{platform::RGB(250, 250, 170), 0};
    look.fillBackground = !kept;
    DisplayFrame frame(picture, look);
    if (!frame) return;
    platform::LOGFONT font;
    font.lfHeight = -11;
    font.lfWeight = 400;
    font.lfFaceName = "Arial";
    platform::Canvas& dc = frame.dc();
    auto face = [&](const Instrument& g) {
        const GaugePlace& p = g.place;
        return (p.dial ? drawdialface : drawbarface)(dc, p.x, p.y, p.size, g.start, g.end, font);
    };
    auto reading = [&](const Instrument& g) {
        const GaugePlace& p = g.place;
        const bool calibrated = t.AcqLogShowCalibrated(p.log);
        const float value = newestValue(p.log, calibrated);
        // The second value is always the calibrated one, and read only when it will be printed.
        const float second = p.secondLog > 0 && calibrated ? newestValue(p.secondLog, true) : 0.0f;
        const QString name = t.AcqLogName(p.log).trimmed();
        const QString units = t.AcqLogUnits(p.log).trimmed();
        return (p.dial ? drawdialreading : drawbarreading)(dc, p.x, p.y, p.size, g.start, g.end,
                                                           value, second, p.secondLog > 0, font,
                                                           name, units, calibrated);
    };
    if (!keep) {
        for (const Instrument& g : gauges) {
            face(g);
            reading(g);
        }
        frame.close();
        return;
    }
    if (kept) {
        dc.BitBlt(0, 0, width, height, *layer.pixels, 0, 0, platform::SRCCOPY);
    } else {
        for (size_t i = 0; i < gauges.size(); ++i) layer.faces[i] = face(gauges[i]);
        if (!layer.pixels || layer.pixels->width() != width || layer.pixels->height() != height)
            layer.pixels = std::make_unique<platform::Canvas>(width, height);
        layer.pixels->BitBlt(0, 0, width, height, dc, 0, 0, platform::SRCCOPY);
        layer.key = key;
    }
    // Each instrument is drawn face first, over the ones before it: where a reading reaches a
    // later instrument's face (a small picture), that face is drawn again over it.
    for (size_t i = 0; i < gauges.size(); ++i) {
        const QRect room = reading(gauges[i]);
        for (size_t j = i + 1; j < gauges.size(); ++j)
            if (layer.faces[j].intersects(room)) face(gauges[j]);
    }
    frame.close();
}
