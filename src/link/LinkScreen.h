#pragma once
// What the box link shows on the main screen, and the routines of other subsystems it calls there.
//
// The main screen is a window of the application core; the link never touches its controls. Its
// lamps are `mainScreenLamps()` (LinkLamps.h), its logging buttons the run panel (RunPanel.h).
// The first panel of the status bar, the progress bar and the interface frame's layout are kept
// as state here; the main screen shows them whenever `onChanged` tells it.

#include <QString>

#include <functional>
#include <optional>

#include "core/Settings.h"
#include "platform/Hooks.h"
#include "state/LinkState.h"

// How the main screen's interface frame is laid out for the box found.
struct InterfaceFrameLayout {
    bool voltageShown = false;  // lbvoltage, probevoltage
    bool tensionShown = false;  // lbTension, probetension
    int heightTwips = 0;        // Interfaceframe height
    QString caption;            // Interfaceframe caption
};

struct LinkScreen {
    QString StatusText;     // first panel of StatusBar1
    QString StatusPicture;  // its picture: "VekOK", "VeknotOK", or empty for none
    // A logging run shows its clock there in place of that picture, from its first refresh to
    // its end, whatever the texts and the progress bar do meanwhile.
    bool RunClock = false;
    float ProgressBar1 = 0;  // 0 to 100
    bool Hourglass = false;
    bool InterfaceLaidOut = false;  // the search found a box and laid the frame out for it
    InterfaceFrameLayout Interface;
    std::function<void()> onChanged;  // set by the main screen while it is loaded

    void changed() const {
        if (onChanged) onChanged();
    }
    // The picture the first panel shows: the run's clock while it stands, else StatusPicture.
    QString panelPicture() const { return RunClock ? QStringLiteral("imgclock") : StatusPicture; }
    // Top of `Loggingframe`, just below the interface frame at the given top (5 pixels between).
    int loggingFrameTop(int interfaceTopTwips) const;
};

LinkScreen& linkScreen();

// The interface frame for a box model: a Vek4 shows the voltage gauge in the taller frame, a
// Vek2Plus no gauge; none for any other model.
std::optional<InterfaceFrameLayout> interfaceFrameLayoutFor(VekBoxModel model);

// Routines and windows of other subsystems the link uses: the banner (`showinformation`), the
// menus (`setmenustate`), the main screen's tool-current display (`Vek_ShowVekCurrent`) and that
// of the calibration window `frmCalibTest`. The shell installs the main screen's; the calibration
// window installs its own while it is loaded. Optional by nature: the link goes on with no screen
// to show it (before the main screen loads, after it has gone, in a test of the link alone).
struct LinkScreenHooks {
    OptionalHook<void(const QString& line1, const QString& line2)> showinformation{
        "linkScreenHooks.showinformation"};
    OptionalHook<void(MenuState state)> setmenustate{"linkScreenHooks.setmenustate"};
    OptionalHook<void()> showVekCurrent{"linkScreenHooks.showVekCurrent"};
    OptionalHook<void()> showWorkbenchCurrent{"linkScreenHooks.showWorkbenchCurrent"};
};
LinkScreenHooks& linkScreenHooks();

void showinformationOnMainScreen(const QString& line1, const QString& line2);
void setmenustateFromLink(MenuState state);
// `Vek_ShowVekCurrent` with the main screen.
void showVekCurrentOnMainScreen();

// The mouse pointer as the hourglass while the link works.
void setHourglass(bool on);
