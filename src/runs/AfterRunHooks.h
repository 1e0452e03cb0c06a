#pragma once
// What the after-run window asks of the main screen beyond the run panel, installed by the shell
// (platform/Hooks.h has the rule).

#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct AfterRunHooks {
    // The log picture's background back to the colour saved when logging started.
    Hook<void()> restoreLogBackColour{"afterRunHooks.restoreLogBackColour"};
    // The setup window on its "Winch-Tool" tab, shown modally.
    Hook<void()> showSetupWinchTool{"afterRunHooks.showSetupWinchTool"};
    // The mode lamps and status bar of review mode ("MB-Review" lit, "Data review mode") and the
    // side frame put away, set without changing the program's mode: the serial port stays open.
    Hook<void()> showReviewModeIndicators{"afterRunHooks.showReviewModeIndicators"};
    // The review choice's work once the window is gone (review/AfterRunReview.h).
    Hook<void(const QString& runFile)> reviewFileJustLogged{"afterRunHooks.reviewFileJustLogged"};
};
AfterRunHooks& afterRunHooks();
