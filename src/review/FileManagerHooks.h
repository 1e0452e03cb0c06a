#pragma once
// What the file manager asks of the main screen and of the windows it hands a file to, reached
// through replaceable calls that the shell installs (platform/Hooks.h has the rule). A command
// whose window is not installed is offered disabled ("Not available in this version").

#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct ReviewLists;

struct FileManagerHooks {
    // ---- the main screen
    // `clearlogdisplay`: the log picture cleared with its review state.
    Hook<void()> clearlogdisplay{"clearlogdisplay"};
    // `showinformation`: the "STANDBY" banner with two lines (an empty first line hides it).
    Hook<void(const QString& line1, const QString& line2)> showinformation{"showinformation"};
    // `setmaincaption`: the main screen's caption with this suffix.
    Hook<void(const QString& suffix)> setmaincaption{"setmaincaption"};
    // Clears the log picture (no other review state).
    Hook<void()> clearLogPicture{"clearLogPicture"};
    // Hides the six track-move buttons.
    Hook<void()> hideMoveLogs{"hideMoveLogs"};
    // The log picture's drawing width in pixels, and a text's width in its font after that font
    // is set to Arial at 8 points. Optional: a file plotted with no main screen is planned 0 wide.
    OptionalHook<int()> pictureWidth{"pictureWidth"};
    OptionalHook<int(const QString&)> pictureTextWidth{"pictureTextWidth"};
    // Makes the review scroll bar available at position 0.
    Hook<void()> showReviewScroll{"showReviewScroll"};
    // Puts the bullseye settings frame back to its defaults.
    Hook<void()> resetBullseyePanel{"resetBullseyePanel"};
    // Hides the toolbar's "MB-Bullseye" tool and lays the toolbar out again.
    Hook<void()> hideBullseyeTool{"hideBullseyeTool"};
    // The setup window: its "Show lithology if available" and its review lists.
    // Optional: with no setup window there is no lithology to show.
    OptionalHook<bool()> showLithology{"showLithology"};
    Hook<void(const ReviewLists&)> showReviewLists{"showReviewLists"};

    // ---- windows and routines a file is handed to
    Hook<void(const QString& path)> doprintlog{"doprintlog"};
    Hook<void()> frmEdit{"frmEdit"};
    Hook<void()> frmLASexport{"frmLASexport"};
    Hook<void()> frmCaliperFunctions{"frmCaliperFunctions"};
    Hook<void()> frmELK{"frmELK"};
    // The conversion options for the Ruvo file at path, then the conversion.
    Hook<void(const QString& path)> frmRuvoConvert{"frmRuvoConvert"};
    Hook<void(const QString& path)> ruvoconvert{"ruvoconvert"};
};

FileManagerHooks& fileManagerHooks();

// The tip of a command whose window this version does not have.
inline const QString NotAvailableTip = QStringLiteral("Not available in this version");
