#include "link/LinkLamps.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QWidget>

#include <unordered_map>

#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/LinkState.h"
#include "platform/Palette.h"
#include "platform/SerialPort.h"
#include "runs/RunState.h"

QColor lampBlack() {
    return platform::paletteColour(0);
}
QColor lampGrey() {
    return platform::paletteColour(8);
}
QColor lampGreen() {
    return platform::paletteColour(10);
}
QColor lampRed() {
    return platform::paletteColour(12);
}

namespace {
// Paints a lamp's colour under its caption. The data lamp changes with every scan, and a
// palette change per scan would cost more than decoding the scan; a stored colour and a paint
// at the next yield do not.
class LampPainter : public QObject {
  public:
    explicit LampPainter(QLabel* lamp) : QObject(lamp) {
        lamp->installEventFilter(this);
        painters()[lamp] = this;
    }
    ~LampPainter() override { painters().erase(static_cast<QWidget*>(parent())); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* lamp = static_cast<QWidget*>(watched);
            QPainter painter(lamp);
            painter.fillRect(lamp->rect(), colour);
        }
        return false;
    }
    static LampPainter* of(QWidget* lamp) {
        auto it = painters().find(lamp);
        return it == painters().end() ? nullptr : it->second;
    }
    QColor colour;

  private:
    static std::unordered_map<QWidget*, LampPainter*>& painters() {
        static std::unordered_map<QWidget*, LampPainter*> map;
        return map;
    }
};

QLabel* lampOf(QWidget& window, const char* name) {
    if (window.objectName() == QLatin1String(name)) return qobject_cast<QLabel*>(&window);
    return window.findChild<QLabel*>(QLatin1String(name));
}

// A lamp goes black for a moment before it shows its colour, so that a repeated state still
// shows as a flash.
void flashBlack(QWidget& window, const char* name) {
    setLampColour(window, name, lampBlack());
    ComSleepMS(linkState().VekPort, 50);
}

void blink(QWidget& window, const char* name, bool active) {
    const bool grey = lampColour(window, name) == lampGrey();
    setLampColour(window, name, active && grey ? lampGreen() : lampGrey());
}
}  // namespace

QColor lampColour(QWidget& window, const char* name) {
    QLabel* lamp = lampOf(window, name);
    LampPainter* painter = lamp ? LampPainter::of(lamp) : nullptr;
    return painter ? painter->colour : QColor();
}

void setLampColour(QWidget& window, const char* name, const QColor& colour) {
    QLabel* lamp = lampOf(window, name);
    if (!lamp) return;
    LampPainter* painter = LampPainter::of(lamp);
    if (!painter) painter = new LampPainter(lamp);
    if (painter->colour == colour) return;
    painter->colour = colour;
    // Painted at the next yield: every scan loop and every wait yields, so the flash shows
    // without a repaint per scan.
    lamp->update();
}

int Vek_CheckCTS() {
    QWidget& main = mainScreenWindow();
    flashBlack(main, "Status_Comms");
    const int port = linkState().VekPort;
    const int state = ComGetCTSStatus(port);
    // Only the first two ports carry a usable CTS line to the box.
    if (port == 1 || port == 2) {
        setLampColour(main, "Status_Comms", state == 1 ? lampGreen() : lampRed());
    } else if (port > 2) {
        setLampColour(main, "Status_Comms", lampGreen());
    }
    return state;
}

int ShowVekStatus(QWidget& window) {
    flashBlack(window, "Status_Vek");
    const LinkState& s = linkState();
    setLampColour(window, "Status_Vek",
                  s.VekLastStatus == s.VekExpectedStatus ? lampGreen() : lampRed());
    return 0;
}

void ShowDataActivity(QWidget& window, bool active) {
    blink(window, "Status_Data", active);
}

void ShowDepthActivity(bool active) {
    blink(mainScreenWindow(), "Status_Depth", active);
}

int ResetLoggingControls() {
    runState().LoggingActive = false;
    setmenustateFromLink("ENABLE");
    RunPanel& panel = runPanel();
    panel.comstartlogging.enabled = true;
    panel.comrunwinch.enabled = true;
    panel.comstoplogging.enabled = false;
    panel.changed();
    return 0;
}
