#include "review/AfterRunReview.h"

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Clock.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "runs/AfterRunHooks.h"

void reviewFileJustLogged(const QString& runFile) {
    const AfterRunHooks& h = afterRunHooks();
    const FileManagerHooks& fm = fileManagerHooks();
    // Review mode by hand: the port stays open and the run state stays "OFF".
    h.showReviewModeIndicators();
    appState().ProgramMode = ProgramMode::Review;
    runPanel().LoggingframeVisible = false;
    runPanel().changed();

    fm.clearLogPicture();
    DoEvents();
    showinformationOnMainScreen("Reading data file ..", " ");
    fm.showReviewLists(ReviewLists{});
    fm.hideMoveLogs();
    DoEvents();

    const PlotOutcome out = reviewRunJustLogged(
        runFile, fm.pictureWidth(),
        [&fm](const QString& text) { return fm.pictureTextWidth(text); }, fm.showLithology());
    if (!out.loaded) {
        loadedLogStore().FileLoaded = false;
        clearlogdisplayFromRun();
        return;
    }
    // Reading the file used the status bar's first panel for its progress and emptied it.
    h.showReviewModeIndicators();
    fm.setmaincaption(out.captionSuffix);
    fileManagerState().ReviewCaption = out.captionSuffix;
    fm.showReviewLists(out.lists);
    clearlogdisplayFromRun();
    DoEvents();
    redrawReviewDisplay();
    fm.showReviewScroll();
    // As Plot leaves it: a run's automatic depth would hide the window's boxes the review reads.
    fm.resetBullseyePanel();
}
