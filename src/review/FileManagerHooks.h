#pragma once
// What the file manager asks of the main screen and of the windows it hands a file to, reached
// through replaceable calls that the shell installs. A command whose window is not installed is
// offered disabled ("Not available in this version"), never enabled and silent.

#include <QString>

#include <functional>

struct ReviewLists;

struct FileManagerHooks {
    // ---- the main screen
    // `clearlogdisplay`: the log picture cleared with its review state.
    std::function<void()> clearlogdisplay;
    // `showinformation`: the "STANDBY" banner with two lines (an empty first line hides it).
    std::function<void(const QString& line1, const QString& line2)> showinformation;
    // `setmaincaption`: the main screen's caption with this suffix.
    std::function<void(const QString& suffix)> setmaincaption;
    // Clears the log picture (no other review state).
    std::function<void()> clearLogPicture;
    // Hides the six track-move buttons.
    std::function<void()> hideMoveLogs;
    // The log picture's drawing width in pixels, and a text's width in its font after that font
    // is set to Arial at 8 points.
    std::function<int()> pictureWidth;
    std::function<int(const QString&)> pictureTextWidth;
    // Makes the review scroll bar available at position 0.
    std::function<void()> showReviewScroll;
    // Puts the bullseye settings frame back to its defaults.
    std::function<void()> resetBullseyePanel;
    // Hides the toolbar's "MB-Bullseye" tool and lays the toolbar out again.
    std::function<void()> hideBullseyeTool;
    // The setup window: its "Show lithology if available" and its review lists.
    std::function<bool()> showLithology;
    std::function<void(const ReviewLists&)> showReviewLists;

    // ---- windows and routines a file is handed to
    std::function<void(const QString& path)> doprintlog;
    std::function<void()> frmEdit;
    std::function<void()> frmLASexport;
    std::function<void()> frmCaliperFunctions;
    std::function<void()> frmELK;
    // The conversion options for the Ruvo file at path, then the conversion.
    std::function<void(const QString& path)> frmRuvoConvert;
    std::function<void(const QString& path)> ruvoconvert;
};

FileManagerHooks& fileManagerHooks();

// The tip of a command whose window this version does not have.
inline const QString NotAvailableTip = QStringLiteral("Not available in this version");
