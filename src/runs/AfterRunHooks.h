#pragma once
// What the after-run window asks of the main screen beyond the run panel, installed by the shell;
// a missing one on a chosen path is a fault.

#include <QString>

#include <functional>

struct AfterRunHooks {
    // The log picture's background back to the colour saved when logging started.
    std::function<void()> restoreLogBackColour;
    // The setup window on its "Winch-Tool" tab, shown modally.
    std::function<void()> showSetupWinchTool;
    // The mode lamps and status bar of review mode ("MB-Review" lit, "Data review mode") and the
    // side frame put away, set without changing the program's mode: the serial port stays open.
    std::function<void()> showReviewModeIndicators;
    // The review choice's work once the window is gone (review/AfterRunReview.h).
    std::function<void(const QString& runFile)> reviewFileJustLogged;
};
AfterRunHooks& afterRunHooks();
