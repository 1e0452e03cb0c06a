#pragma once
// What the setup window asks of the main screen and of the windows it leads to, reached through
// replaceable calls: the owners install them as they are built, and tests install recorders.
// An empty hook does nothing.

#include <QString>

#include <functional>

class SystemTestScreen;

struct SetupHooks {
    // Empties the main screen's log picture and its review state (each showing of the window).
    std::function<void()> clearlogdisplay;
    // Sets the odometer's depth and speed labels for the depth units (argument 1).
    std::function<void(int)> setunitlabels;
    // Clears the log picture and hides its six move-log buttons (at OK).
    std::function<void()> clearLogPicture;
    // Redraws the reviewed logs, against time or depth as `LogsAgainstTime` says (OK and Cancel
    // in review mode).
    std::function<void()> redrawReview;
    // The drawing width of the main screen's log picture, in its pixels: the review tracks the
    // "Log review" tab lays out share it.
    std::function<int()> reviewPictureWidth;
    // Shows the pre-run equipment window modally (OK in acquire mode with a box found).
    std::function<void()> showEquipment;
    // Shows the calibration and test window modally (OK in calibrate/test mode with a box found).
    std::function<void()> showCalibTest;
    // Shows the outdated-database notice modally (a showing with an outdated user database).
    std::function<void()> showOldDatabase;
    // The main screen's log picture and "Log-scale" tool, as the system test draws on them.
    std::function<SystemTestScreen&()> systemTestScreen;
    // The main screen's hole label.
    std::function<void(const QString&)> showHoleName;
};

SetupHooks& setupHooks();
