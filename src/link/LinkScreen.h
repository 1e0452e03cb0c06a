#pragma once
// What the box link shows on the main screen, and the routines of other subsystems it calls there.
//
// The main screen is a window of the application core. It registers itself here when it loads
// (`setMainScreenWindow`); the link then colours its lamps (`Status_Comms`, `Status_Vek`,
// `Status_Data`, `Status_Depth`) and sets its logging buttons (`comstartlogging`, `comrunwinch`,
// `comstoplogging`) by their control names, as the link does on any window. Until it registers, a
// hidden stand-in with those controls takes its place.
//
// The first panel of the status bar, the progress bar and the interface frame's layout are kept
// as state here; the main screen shows them whenever `onChanged` tells it.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// How the main screen's interface frame is laid out for the box found.
struct InterfaceFrameLayout {
    bool voltageShown = false;  // lbvoltage, probevoltage
    bool tensionShown = false;  // lbTension, probetension
    int heightTwips = 0;        // Interfaceframe height
    QString caption;            // Interfaceframe caption
};

struct LinkScreen {
    QString StatusText;      // first panel of StatusBar1
    QString StatusPicture;   // its picture: "VekOK", "VeknotOK", or empty for none
    float ProgressBar1 = 0;  // 0 to 100
    bool Hourglass = false;
    bool InterfaceLaidOut = false;  // the search found a box and laid the frame out for it
    InterfaceFrameLayout Interface;
    std::function<void()> onChanged;  // set by the main screen while it is loaded

    void changed() const {
        if (onChanged) onChanged();
    }
    // Top of `Loggingframe`, just below the interface frame at the given top (5 pixels between).
    int loggingFrameTop(int interfaceTopTwips) const;
};

LinkScreen& linkScreen();

// The interface frame for a box model: "Vek4" shows the voltage gauge in the taller frame,
// "Vek2Plus" no gauge; none for any other model.
std::optional<InterfaceFrameLayout> interfaceFrameLayoutFor(const QString& model);

// The main screen, or the stand-in until it registers.
QWidget& mainScreenWindow();
void setMainScreenWindow(QWidget* window);  // nullptr: the stand-in again

// Routines and windows of other subsystems the link uses: the banner (`showinformation`), the
// menus (`setmenustate`), the tool-current display (`Vek_ShowVekCurrent`) and the calibration
// window `frmCalibTest` while it is loaded. Their owners register them; unregistered ones do
// nothing.
struct LinkScreenHooks {
    std::function<void(const QString& line1, const QString& line2)> showinformation;
    std::function<void(const QString& state)> setmenustate;
    std::function<void(QWidget& window)> showVekCurrent;
    std::function<QWidget*()> calibrationWindow;  // nullptr while it is not loaded
};
LinkScreenHooks& linkScreenHooks();

void showinformationOnMainScreen(const QString& line1, const QString& line2);
void setmenustateFromLink(const QString& state);
void showVekCurrentOn(QWidget& window);

// The mouse pointer as the hourglass while the link works.
void setHourglass(bool on);
