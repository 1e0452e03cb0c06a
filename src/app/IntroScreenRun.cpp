/*
 * Ties a logging run to the main screen. The run reaches the screen through the AcquireScreen
 * interface; the object installed here turns its requests into changes to the run panel, the
 * toolbar and the log picture, or into windows. Several windows go through the hooks of
 * acquireRunWindows, so what opens can be replaced without touching the adapter. Installing
 * registers the adapter and fills the hooks, including those for the review that follows a run.
 * Removing unregisters the adapter before destroying it.
 */
#include "app/IntroScreenRun.h"

#include <QGuiApplication>
#include <QPushButton>

#include "app/IntroScreen.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenLive.h"
#include "app/ScreenHelpers.h"
#include "app/frmEventLog.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "link/RunPanel.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "platform/StatusBar.h"
#include "review/AfterRunReview.h"
#include "review/FileManagerHooks.h"
#include "review/frmEAL.h"
#include "review/frmELK.h"
#include "runs/AcquireRun.h"
#include "runs/frmBufferOverflow.h"
#include "runs/frmContinue.h"
#include "runs/frmDataFileExists.h"
#include "setup/frmSetup.h"
#include "state/RunState.h"

namespace {

// Holds no run state of its own: it writes to the run panel and to the controls of the screen it
// was built on. The methods that go through acquireRunWindows do not test for an unset hook, so
// the hook must be in place before the run calls them.
class IntroAcquireScreen : public AcquireScreen {
  public:
    explicit IntroAcquireScreen(IntroScreen& s) : s_(s) {}

    void setStartEnabled(bool on) override {
        // The field is written before changed() is called, so whatever reacts to that call reads
        // the new state.
        runPanel().comstartlogging.enabled = on;
        runPanel().changed();
    }
    void setStopEnabled(bool on) override {
        runPanel().comstoplogging.enabled = on;
        runPanel().changed();
    }
    void resetBullseyeBoxes() override { resetBullseyePanel(s_, false); }
    // Leaves the tool visible but disabled; it takes a later setBarToolEnabled(key, true) to make
    // it usable.
    void prepareBarTool(const QString& key, const QString& picture,
                        const QString& caption) override {
        platform::BarTool& tool = controls(s_).controlbar.Bands("mainbuttons").Tools(key);
        tool.setPicture(picture);
        tool.setCaption(caption);
        tool.setVisible(true);
        tool.setEnabled(false);
        controls(s_).controlbar.Bands("mainbuttons").Refresh();
    }
    void setBarToolEnabled(const QString& key, bool on) override {
        controls(s_).controlbar.Bands("mainbuttons").Tools(key).setEnabled(on);
        controls(s_).controlbar.Bands("mainbuttons").Refresh();
    }
    // Also disables the tool, so making it visible again does not by itself make it usable.
    void hideBarTool(const QString& key) override {
        platform::BarTool& tool = controls(s_).controlbar.Bands("mainbuttons").Tools(key);
        tool.setVisible(false);
        tool.setEnabled(false);
        controls(s_).controlbar.Bands("mainbuttons").Refresh();
    }
    void activateBands() override {
        controls(s_).controlbar.Bands("mainbuttons").Refresh();
        controls(s_).controlbar.Bands("trvmenu").Refresh();
    }
    QString logScaleText() const override {
        return controls(s_).controlbar.Bands("mainbuttons").Tools("Log-scale").Text();
    }
    void hideBanner() override { controls(s_).img_information->hide(); }
    void clearLogPicture() override { controls(s_).pictlog->Cls(); }
    // Not symmetrical: turning the timer off also ends the run indicators, while turning it on
    // leaves them alone.
    void setLoggingTimeEnabled(bool on) override {
        controls(s_).LoggingTime.setEnabled(on);
        if (!on) s_.endRunIndicators();
    }
    void showClock() override { s_.showRunClock(); }
    // The leading :: is needed: inside the class the bare name means this method, which would call
    // itself without end.
    void changeacquirelogparameters(const QString& set) override {
        ::changeacquirelogparameters(set);
    }
    void drawbullseyelogs() override { acquireRunWindows().drawbullseyelogs(); }
    // The four panel fields change together and are announced by one changed() call, so no
    // half-switched state is announced between them.
    void showWinchControlsAfterRun() override {
        RunPanel& panel = runPanel();
        panel.comrunwinch.visible = true;
        panel.comrunwinch.enabled = true;
        panel.lbstopwinchVisible = false;
        panel.picstopwinchVisible = false;
        panel.changed();
        // Our windows never confine the mouse; releasing it is nothing to do.
    }
    void showCaliperButton() override {
        runPanel().comcalipercontrol.visible = true;
        runPanel().changed();
    }
    void frmDataFileExists(const QString& lastRun, const QString& depthRange) override {
        acquireRunWindows().frmDataFileExists(lastRun, depthRange);
    }
    void frmBufferOverflow() override { ::frmBufferOverflow::instance().showModal(); }
    void frmEventLog() override { ::frmEventLog::instance().showModal(); }
    void frmEAL(const QString& runFile) override { acquireRunWindows().frmEAL(runFile); }
    void frmELK(const QString& runFile) override { acquireRunWindows().frmELK(runFile); }
    void frmCaliperControl() override { acquireRunWindows().frmCaliperControl(); }
    void frmContinue() override { acquireRunWindows().frmContinue(); }

  private:
    // Not owned: the screen must outlive this object.
    IntroScreen& s_;
};

// The sole owner of the adapter; setAcquireScreen is handed just the raw pointer.
std::unique_ptr<IntroAcquireScreen> installed;

}  // namespace

AcquireRunWindows& acquireRunWindows() {
    return platform::ownedState<AcquireRunWindows>();
}

void installAcquireRun(IntroScreen& screen) {
    installed = std::make_unique<IntroAcquireScreen>(screen);
    setAcquireScreen(installed.get());
    runRoutines().Vek_AcquireData_Pulse = [] { Vek_AcquireData_Pulse(); };
    // The captions are written on every call, before the modal show, as this window is not
    // unloaded afterwards and could still carry the last run's texts.
    acquireRunWindows().frmDataFileExists = [](const QString& lastRun, const QString& depthRange) {
        frmDataFileExists& w = frmDataFileExists::instance();
        w.lblastrundate.setCaption(lastRun);
        w.lbdepthrange.setCaption(depthRange);
        w.showModal();
    };
    acquireRunWindows().frmContinue = [] { showAfterRunChoice(); };
    acquireRunWindows().frmEAL = [](const QString& runFile) {
        frmEAL& w = frmEAL::instance();
        // Set before showModal, which does not return until the window is closed.
        w.EALFileName = runFile;
        w.showModal();
        // However it was closed, the next run's end opens it afresh, with nothing of this one.
        frmEAL::unload();
    };
    acquireRunWindows().frmELK = [](const QString& runFile) {
        frmELK& w = frmELK::instance();
        w.ELKFileName = runFile;
        w.showModal();
        frmELK::unload();
    };
    AfterRunHooks& after = afterRunHooks();
    // The colour is read when the hook runs, not at installation, so the value saved by then is
    // the one restored.
    after.restoreLogBackColour = [&screen] {
        controls(screen).pictlog->setBackColor(appState().SavedLogBackColor);
    };
    after.showSetupWinchTool = [] {
        frmSetup& setup = frmSetup::instance();
        // The tab is chosen first, so the setup window opens on it.
        setup.TbSetup.setTab(frmSetup::tabWinchTool);
        setup.showModal();
    };
    after.reviewFileJustLogged = [](const QString& runFile) { reviewFileJustLogged(runFile); };
    after.showReviewModeIndicators = [&screen] {
        screen.lightModeLamp(ToolbarKey::MBReview);
        screen.showStatus("Data review mode", "imgmap");
        setupsideframe(0);
    };
}

void removeAcquireRun() {
    // Unregister first, then destroy: the other order would leave a dangling pointer registered.
    // The comparison keeps an adapter that someone else has registered since.
    if (acquireScreen() == installed.get()) setAcquireScreen(nullptr);
    installed.reset();
    runRoutines().Vek_AcquireData_Pulse = nullptr;
    acquireRunWindows().frmDataFileExists = nullptr;
    acquireRunWindows().frmContinue = nullptr;
    acquireRunWindows().frmEAL = nullptr;
    acquireRunWindows().frmELK = nullptr;
}
