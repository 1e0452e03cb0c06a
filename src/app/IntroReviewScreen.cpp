/*
 * Lets the review drawing code work on the main screen without knowing its widgets, and connects
 * the hooks through which other windows ask for a redraw. The adapter passes each request on to
 * the screen's controls and is built afresh where a drawing needs it. Installing fills the shared
 * hooks and notes which of the optional ones it set itself, and removal uses those notes. Several
 * hooks keep a reference to the screen, so removal has to come before the screen is destroyed.
 */
#include "app/IntroReviewScreen.h"

#include <QScrollBar>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogDetails.h"
#include "display/LogPicture.h"
#include "display/ReviewDepthDisplay.h"
#include "display/ReviewTimeDisplay.h"
#include "display/ReviewTracks.h"
#include "platform/Clock.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "runs/LiveLogHooks.h"
#include "setup/LogReviewControls.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupHooks.h"
#include "setup/SetupModel.h"
#include "setup/frmLogParams.h"

#include <algorithm>

platform::Canvas& IntroReviewScreen::pictureSurface() {
    return controls(screen_).pictlog->hdc();
}

int IntroReviewScreen::pictureScaleWidth() const {
    return int(controls(screen_).pictlog->ScaleWidth());
}

int IntroReviewScreen::pictureScaleHeight() const {
    return int(controls(screen_).pictlog->ScaleHeight());
}

QString IntroReviewScreen::logScaleText() const {
    return controls(screen_).controlbar.Bands("mainbuttons").Tools("Log-scale").Text();
}

QString IntroReviewScreen::depthChannelText() const {
    return setupModel().numberInForce(setupModel().logdisp_depthchannel);
}

QString IntroReviewScreen::lineThickText() const {
    return setupModel().numberInForce(setupModel().logdisp_linethick);
}

int IntroReviewScreen::scrollValue() const {
    return controls(screen_).Log_VScroll->value();
}

int IntroReviewScreen::scrollMax() const {
    return controls(screen_).Log_VScroll->maximum();
}

void IntroReviewScreen::setScrollEnabled(bool enabled) {
    controls(screen_).Log_VScroll->setEnabled(enabled);
}

void IntroReviewScreen::setScrollMax(int max) {
    controls(screen_).Log_VScroll->setMaximum(max);
}

void IntroReviewScreen::setScrollSteps(int largeChange, int smallChange) {
    controls(screen_).Log_VScroll->setPageStep(largeChange);
    controls(screen_).Log_VScroll->setSingleStep(smallChange);
}

bool IntroReviewScreen::splashVisible() const {
    return controls(screen_).framesplash->isVisible();
}

void IntroReviewScreen::hideSplash() {
    controls(screen_).framesplash->hide();
}

void IntroReviewScreen::showSplash() {
    controls(screen_).framesplash->show();
}

void IntroReviewScreen::setLineBoundary(int, int) {
    // The guide line is drawn by the pointer handlers over the picture's whole height.
}

int IntroReviewScreen::moveLogWidth(int index) const {
    return controls(screen_).movelog[size_t(index)]->width();
}

// Takes the top before the left, while the widget's move wants the left first; keep the swap when
// changing either side.
void IntroReviewScreen::placeMoveLog(int index, int top, int left) {
    controls(screen_).movelog[size_t(index)]->move(left, top);
}

void IntroReviewScreen::showMoveLog(int index) {
    controls(screen_).movelog[size_t(index)]->show();
}

void IntroReviewScreen::setBullseyeToolVisible(bool visible) {
    controls(screen_).controlbar.Bands("mainbuttons").Tools("MB-Bullseye").setVisible(visible);
    // The bar has to be laid out again after a tool appears or goes.
    controls(screen_).controlbar.RecalcLayout();
}

// Only switches tools on: with print false, the print tool keeps the state it had.
void IntroReviewScreen::enableReviewTools(bool print) {
    platform::BarBand& band = controls(screen_).controlbar.Bands("mainbuttons");
    band.Tools("MB-Paint").setEnabled(true);
    band.Tools("MB-Details").setEnabled(true);
    if (print) band.Tools("MB-Print").setEnabled(true);
}

void IntroReviewScreen::yield() {
    // Pending events are handled here, so input handlers can run in the middle of a drawing.
    DoEvents();
}

namespace {

// The setup window's review lists as the file manager's plot leaves them.
void showReviewLists(const ReviewLists& lists) {
    LogReviewControls& c = logReviewControls();
    c.logavailable_list.Clear();
    for (const QString& title : lists.logavailable_list) c.logavailable_list.AddItem(title);
    c.logdisplay_list.Clear();
    for (const QString& title : lists.logdisplay_list) c.logdisplay_list.AddItem(title);
    const int shown = int(lists.logdisplay_list.size());
    for (int r = 0; r < LogReviewControls::Places; ++r) {
        const int k = r + 1;
        c.logdisp_colour[size_t(r)].setVisible(r < shown);
        // An unused place keeps its old limits; the accessors are not asked for a place beyond the
        // list.
        if (r >= shown) continue;
        c.logdisp_colour[size_t(r)] = platform::QBColor(lists.logdisp_colour(k));
        c.logdisp_LHSvalue[size_t(r)].setText(lists.logdisp_LHSvalue(k));
        c.logdisp_RHSvalue[size_t(r)].setText(lists.logdisp_RHSvalue(k));
    }
}

}  // namespace

namespace {

// Which of the shared hooks the screen installed itself (a test's own stay its own).
struct InstalledReviewHooks {
    bool equispace = false;
    bool details = false;
    bool redraw = false;
};
// One record for the whole program, shared by the install and the removal.
InstalledReviewHooks& installedReviewHooks() {
    static InstalledReviewHooks h;
    return h;
}

}  // namespace

// Call it once per screen and pair it with removeReviewDisplay: a second install without the
// removal would find the first one's hooks in place and not count them as its own. The redraw hook
// comes last because an existing one ends the function early, and everything before it must be set
// by then.
void installReviewDisplay(IntroScreen& screen) {
    IntroScreenHooks& main = introScreenHooks();
    InstalledReviewHooks& ours = installedReviewHooks();
    // Forgets an earlier screen's notes, so that removal clears only what this call sets.
    ours = InstalledReviewHooks{};
    if (!main.equispace_currentlogs.installed()) {
        main.equispace_currentlogs = [&screen] {
            IntroReviewScreen review(screen);
            equispace_currentlogs(review);
        };
        ours.equispace = true;
    }
    if (!main.ShowLogDetails.installed()) {
        main.ShowLogDetails = [](platform::TextBox& box) { ShowLogDetails(box); };
        ours.details = true;
    }
    // Holds no reference to the screen, unlike the redraw hook, so it does not depend on the
    // screen's lifetime.
    fileManagerHooks().showReviewLists = showReviewLists;
    // A right click on a track opens its settings window beside it.
    main.frmLogParams = [](int trackLeftPixels) {
        const AppState& app = appState();
        frmLogParams& w = frmLogParams::instance();
        // The place is worked out in twips and the window is moved in pixels. At 15 twips a pixel,
        // a window 400 wide goes in as 6000, and a left of 3000 comes back as 200. The floor of 1
        // keeps the divisions below from dividing by zero while the screen's scale is not set.
        const int tx = std::max(app.TwipsPerPixelX, 1);
        const int ty = std::max(app.TwipsPerPixelY, 1);
        const WindowPlace place = logParamsPlace(trackLeftPixels, w.width() * tx, w.height() * ty,
                                                 app.ScreenWidth, app.ScreenHeight, tx);
        w.move(place.left / tx, place.top / ty);
        w.showModal();
    };
    // A track's move buttons exchange it with its neighbour; the main screen redraws.
    main.Movelogposition = [](int track, int direction) { Movelogposition(track, direction); };
    setupHooks().reviewPictureWidth = [&screen] {
        return int(controls(screen).pictlog->ScaleWidth());
    };

    LogPictureHooks& hooks = logPictureHooks();
    // A redraw installed before the screen (a test's recorder) stays in force.
    if (hooks.redraw.installed()) return;
    ours.redraw = true;
    hooks.redraw = [&screen](LogRedraw what) {
        // Only the two review kinds can be replaced by the plan view; live redraws go on to their
        // own branches whatever ShowBullseye says.
        const bool reviewing =
            what == LogRedraw::ReviewAgainstDepth || what == LogRedraw::ReviewAgainstTime;
        // While the plan view shows, a redraw of the review (a new scale, a window closing over
        // the picture) draws the plan view again rather than logs under "Deviation"; once the
        // file is let go (the file manager opened) there is nothing to draw.
        if (reviewing && appState().ShowBullseye && appState().ProgramMode == ProgramMode::Review &&
            loadedLogStore().FileLoaded) {
            introScreenHooks().drawbullseyereviewlogs();
            return;
        }
        IntroReviewScreen review(screen);
        if (what == LogRedraw::ReviewAgainstDepth) {
            drawreviewdepthlogs(review);
        } else if (what == LogRedraw::ReviewAgainstTime) {
            drawreviewtimelogs(review);
        } else if (what == LogRedraw::LiveAgainstDepth) {
            // Live logs are drawn by the run code through its hooks, so the review adapter is not
            // passed on.
            liveLogHooks().drawacquiredepthlogs();
        } else if (what == LogRedraw::LiveAgainstTime) {
            liveLogHooks().drawacquiretimelogs();
        }
    };
}

// Undoes the install. The three optional hooks are cleared only if the install set them, so one
// put there beforehand survives, while the last three are cleared without a check because the
// install sets them without one.
void removeReviewDisplay() {
    IntroScreenHooks& main = introScreenHooks();
    InstalledReviewHooks& ours = installedReviewHooks();
    if (ours.equispace) main.equispace_currentlogs = nullptr;
    if (ours.details) main.ShowLogDetails = nullptr;
    if (ours.redraw) logPictureHooks().redraw = nullptr;
    // With the notes cleared, a repeated call cannot remove an optional hook that someone else has
    // set since.
    ours = InstalledReviewHooks{};
    main.frmLogParams = nullptr;
    main.Movelogposition = nullptr;
    setupHooks().reviewPictureWidth = nullptr;
}
