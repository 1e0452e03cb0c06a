#pragma once
// What the setup window asks of the main screen and of the windows it leads to, reached through
// replaceable calls: the shell installs them, and tests install recorders (platform/Hooks.h has
// the rule).

#include <QString>

#include <functional>

#include "platform/Hooks.h"

class SystemTestScreen;

struct SetupHooks {
    // Empties the main screen's log picture and its review state (each showing of the window).
    Hook<void()> clearlogdisplay{"setupHooks.clearlogdisplay"};
    // Sets the odometer's depth and speed labels for the depth units (argument 1).
    Hook<void(int)> setunitlabels{"setupHooks.setunitlabels"};
    // Clears the log picture and hides its six move-log buttons (at OK).
    Hook<void()> clearLogPicture{"setupHooks.clearLogPicture"};
    // The drawing width of the main screen's log picture, in its pixels: the review tracks the
    // "Log review" tab lays out share it.
    Hook<int()> reviewPictureWidth{"setupHooks.reviewPictureWidth"};
    // Shows the pre-run equipment window modally (OK in acquire mode with a box found).
    Hook<void()> showEquipment{"setupHooks.showEquipment"};
    // Shows the calibration and test window modally (OK in calibrate/test mode with a box found).
    Hook<void()> showCalibTest{"setupHooks.showCalibTest"};
    // Shows the outdated-database notice modally (a showing with an outdated user database).
    Hook<void()> showOldDatabase{"setupHooks.showOldDatabase"};
    // The main screen's log picture and "Log-scale" tool, as the system test draws on them.
    Hook<SystemTestScreen&()> systemTestScreen{"setupHooks.systemTestScreen"};
    // The main screen's hole label.
    Hook<void(const QString&)> showHoleName{"setupHooks.showHoleName"};
    // The status bar's winch and tool, naming those in force now (at OK, in every mode: the
    // workbench and the next run use them whether or not a run is prepared).
    Hook<void()> showWinchAndTool{"setupHooks.showWinchAndTool"};
};

SetupHooks& setupHooks();
