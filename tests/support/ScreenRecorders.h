#pragma once
// The main screen's side of a window's hooks, for tests that show the window with no main screen.
// Each hook notes its call, by the hook's name, and does nothing more; a test that checks a call
// sets its own recorder over it. Hooks a window calls are never left empty: a missing one is a
// fault, as it is in the program.

#include <QString>
#include <QStringList>

#include "display/LogPicture.h"
#include "printing/PrintEntry.h"
#include "review/FileManagerHooks.h"
#include "setup/SetupHooks.h"

namespace testing_support {

// The setup window's repaints of the main screen.
inline void recordSetupHooks(QStringList& calls) {
    SetupHooks& h = setupHooks();
    h.clearlogdisplay = [&calls] { calls << "clearlogdisplay"; };
    h.setunitlabels = [&calls](int n) { calls << "setunitlabels " + QString::number(n); };
    h.clearLogPicture = [&calls] { calls << "clearLogPicture"; };
    // The review drawn again reaches the main screen as the log picture's notice.
    logPictureHooks().redraw = [&calls](LogRedraw what) {
        const bool review =
            what == LogRedraw::ReviewAgainstTime || what == LogRedraw::ReviewAgainstDepth;
        calls << (review ? "redrawReview" : "redraw");
    };
    h.showEquipment = [&calls] { calls << "frmEquipment"; };
    h.showCalibTest = [&calls] { calls << "frmCalibTest"; };
    h.showOldDatabase = [&calls] { calls << "showOldDatabase"; };
    h.showHoleName = [&calls](const QString& s) { calls << "holename " + s; };
    h.showWinchAndTool = [&calls] { calls << "showWinchAndTool"; };
}

// The file manager's repaints of the main screen's review, beyond its caption and status lines.
inline void recordFileManagerScreenHooks(QStringList& calls) {
    FileManagerHooks& h = fileManagerHooks();
    h.clearLogPicture = [&calls] { calls << "clearLogPicture"; };
    h.hideMoveLogs = [&calls] { calls << "hideMoveLogs"; };
    h.showReviewScroll = [&calls] { calls << "showReviewScroll"; };
    h.resetBullseyePanel = [&calls] { calls << "resetBullseyePanel"; };
    h.hideBullseyeTool = [&calls] { calls << "hideBullseyeTool"; };
    h.showReviewLists = [&calls](const ReviewLists&) { calls << "showReviewLists"; };
}

// The print entry's repaints of the main screen as it reads a run file and when the print
// window loads (not `showPrintWindow`, which a test plays itself).
inline void recordPrintEntryScreenHooks(QStringList& calls) {
    PrintEntryHooks& h = printEntryHooks();
    h.clearlogdisplay = [&calls] { calls << "clearlogdisplay"; };
    h.showinformation = [&calls](const QString& a, const QString& b) {
        calls << "showinformation " + a + "|" + b;
    };
    h.setmaincaption = [&calls](const QString& s) { calls << "setmaincaption " + s; };
}

}  // namespace testing_support
