#include "link/LinkLamps.h"

#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Palette.h"
#include "platform/SerialPort.h"
#include "platform/SharedState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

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

void LinkLamps::setColour(Lamp lamp, const QColor& colour) {
    QColor& held = colours_[size_t(lamp)];
    if (held == colour) return;
    held = colour;
    if (onChanged) onChanged(lamp);
}

LinkLamps& mainScreenLamps() {
    return platform::ownedState<LinkLamps>();
}

namespace {
// A lamp goes black for a moment before it shows its colour, so that a repeated state still
// shows as a flash. The window paints it at the next yield, which the wait gives.
void flashBlack(LinkLamps& window, Lamp lamp) {
    window.setColour(lamp, lampBlack());
    ComSleepMS(linkState().VekPort, 50);
}

void blink(LinkLamps& window, Lamp lamp, bool active) {
    const bool grey = window.colour(lamp) == lampGrey();
    window.setColour(lamp, active && grey ? lampGreen() : lampGrey());
}
}  // namespace

int Vek_CheckCTS() {
    LinkLamps& main = mainScreenLamps();
    flashBlack(main, Lamp::Status_Comms);
    const int port = linkState().VekPort;
    const int state = ComGetCTSStatus(port);
    // Only the first two ports carry a usable CTS line to the box.
    if (port == 1 || port == 2) {
        main.setColour(Lamp::Status_Comms, state == 1 ? lampGreen() : lampRed());
    } else if (port > 2) {
        main.setColour(Lamp::Status_Comms, lampGreen());
    }
    return state;
}

int ShowVekStatus(LinkLamps& window) {
    flashBlack(window, Lamp::Status_Vek);
    const LinkState& s = linkState();
    window.setColour(Lamp::Status_Vek,
                     s.VekLastStatus == s.VekExpectedStatus ? lampGreen() : lampRed());
    return 0;
}

void ShowDataActivity(LinkLamps& window, bool active) {
    blink(window, Lamp::Status_Data, active);
}

void ShowDepthActivity(bool active) {
    blink(mainScreenLamps(), Lamp::Status_Depth, active);
}

int ResetLoggingControls() {
    runState().LoggingActive = false;
    setmenustateFromLink(MenuState::Enabled);
    RunPanel& panel = runPanel();
    panel.comstartlogging.enabled = true;
    panel.comrunwinch.enabled = true;
    panel.comstoplogging.enabled = false;
    panel.changed();
    return 0;
}
