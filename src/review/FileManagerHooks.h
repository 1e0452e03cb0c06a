#pragma once
// What the file manager asks of the main screen and of the windows it hands a file to, reached
// through replaceable calls that the shell installs (platform/Hooks.h has the rule).

#include <QString>

#include <functional>

#include "platform/Hooks.h"

struct ReviewLists;

struct FileManagerHooks {
    // ---- the main screen
    // `clearlogdisplay`: the log picture cleared with its review state.
    Hook<void()> clearlogdisplay{"fileManagerHooks.clearlogdisplay"};
    // `showinformation`: the "STANDBY" banner with two lines (an empty first line hides it).
    Hook<void(const QString& line1, const QString& line2)> showinformation{
        "fileManagerHooks.showinformation"};
    // `setmaincaption`: the main screen's caption with this suffix.
    Hook<void(const QString& suffix)> setmaincaption{"fileManagerHooks.setmaincaption"};
    // Clears the log picture (no other review state).
    Hook<void()> clearLogPicture{"fileManagerHooks.clearLogPicture"};
    // Hides the six track-move buttons.
    Hook<void()> hideMoveLogs{"fileManagerHooks.hideMoveLogs"};
    // The log picture's drawing width in pixels, and a text's width in its font after that font
    // is set to Arial at 8 points: the tracks of a file under review are laid out by them.
    Hook<int()> pictureWidth{"fileManagerHooks.pictureWidth"};
    Hook<int(const QString&)> pictureTextWidth{"fileManagerHooks.pictureTextWidth"};
    // Makes the review scroll bar available at position 0.
    Hook<void()> showReviewScroll{"fileManagerHooks.showReviewScroll"};
    // Puts the bullseye settings frame back to its defaults.
    Hook<void()> resetBullseyePanel{"fileManagerHooks.resetBullseyePanel"};
    // Hides the toolbar's "MB-Bullseye" tool and lays the toolbar out again.
    Hook<void()> hideBullseyeTool{"fileManagerHooks.hideBullseyeTool"};
    // The setup window: its "Show lithology if available" and its review lists.
    Hook<bool()> showLithology{"fileManagerHooks.showLithology"};
    Hook<void(const ReviewLists&)> showReviewLists{"fileManagerHooks.showReviewLists"};

    // ---- windows and routines a file is handed to
    Hook<void(const QString& path)> doprintlog{"fileManagerHooks.doprintlog"};
    Hook<void()> frmEdit{"fileManagerHooks.frmEdit"};
    Hook<void()> frmLASexport{"fileManagerHooks.frmLASexport"};
    Hook<void()> frmCaliperFunctions{"fileManagerHooks.frmCaliperFunctions"};
    Hook<void()> frmELK{"fileManagerHooks.frmELK"};
    // The conversion options for the Ruvo file at path, then the conversion.
    Hook<void(const QString& path)> frmRuvoConvert{"fileManagerHooks.frmRuvoConvert"};
    Hook<void(const QString& path)> ruvoconvert{"fileManagerHooks.ruvoconvert"};
};

FileManagerHooks& fileManagerHooks();
