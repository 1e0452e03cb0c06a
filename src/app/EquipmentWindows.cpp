#include "app/EquipmentWindows.h"

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenImages.h"
#include "app/ScreenHelpers.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/SystemInfo.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"

namespace {

// The run panel's buttons, height and the place of the fluid sampler's button, as the tool that
// `settings` are for has them.
void setButtonsForTool(RunPanel& panel, const RunPanelSettings& settings) {
    panel.comstoplogging.visible = settings.comstoploggingVisible;
    panel.comstoplogging.enabled = settings.comstoploggingEnabled;
    panel.comstartlogging.visible = settings.comstartloggingVisible;
    panel.comstartlogging.enabled = settings.comstartloggingEnabled;
    panel.comrunwinch.visible = settings.comrunwinchVisible;
    panel.comrunwinch.enabled = settings.comrunwinchEnabled;
    panel.lbstopwinchVisible = settings.lbstopwinchVisible;
    panel.picstopwinchVisible = settings.picstopwinchVisible;
    panel.comwatersampler.visible = settings.comwatersamplerVisible;
    panel.comwatersamplerLeft = settings.comwatersamplerLeft;
    panel.comwatersamplerTop = settings.comwatersamplerTop;
    panel.LoggingframeHeight = settings.LoggingframeHeight;
    panel.directionVisible = settings.directionVisible;
}

void setCaliperButton(RunPanel& panel, const RunPanelSettings& settings) {
    panel.comcalipercontrol.visible = settings.comcalipercontrolVisible;
    panel.comcalipercontrol.enabled = settings.comcalipercontrolEnabled;
}

// What the run panel and the status bar say of the run: its direction, sampling, winch, tool
// and hole.
void showRunWords(IntroScreen& screen, RunPanel& panel, const RunPanelSettings& settings) {
    panel.direction = settings.direction;
    panel.Logging_method = settings.Logging_method;
    panel.changed();
    screen.showRunTexts(settings.StatusPanel2, settings.StatusPanel3, settings.holename);
}

}  // namespace

void showRunPanelOn(IntroScreen& screen, const RunPanelSettings& settings) {
    RunPanel& panel = runPanel();
    setButtonsForTool(panel, settings);
    panel.changed();
    DoEvents();
    panel.LoggingframeVisible = true;
    setCaliperButton(panel, settings);
    showRunWords(screen, panel, settings);
}

void installEquipmentWindows() {
    IntroScreenHooks& main = introScreenHooks();
    main.frmEquipment = [] { showEquipmentWindow(); };
    // Shown modally: nothing else may touch the calibration file before it is converted.
    main.frmOLDCalibrations = [] { frmOLDCalibrations::instance().showModal(); };
    setupHooks().showOldDatabase = [] { frmOldDatabase::instance().showModal(); };

    EquipmentScreenHooks& screen = equipmentScreenHooks();
    screen.showRunPanel = [](const RunPanelSettings& panel) {
        showRunPanelOn(IntroScreen::instance(), panel);
    };
    screen.hideRunPanel = [] {
        runPanel().LoggingframeVisible = false;
        runPanel().changed();
    };
    screen.showRunLeftUnanswered = [](const RunPanelSettings& settings, bool anotherTool) {
        RunPanel& panel = runPanel();
        // A panel taken away meanwhile (the window was opened on the way into logging mode) comes
        // back laid out for the tool, as Yes lays it out: the run is there to start.
        if (anotherTool || !panel.LoggingframeVisible) {
            setButtonsForTool(panel, settings);
            setCaliperButton(panel, settings);
        }
        panel.LoggingframeVisible = true;
        showRunWords(IntroScreen::instance(), panel, settings);
    };
    screen.logPictureScaleWidth = [] { return IntroScreen::instance().logPictureScaleWidth(); };
    screen.showDepthSpeed = [] { Vek_ShowDepthSpeed(); };
    screen.pollDepth = [] { Vek_PollDepth(); };
    screen.showinformation = [](const QString& line1, const QString& line2) {
        showinformation(line1, line2);
    };
    screen.showWinchPanel = [] {
        IntroScreen::instance().centreWinchPanel();
        runPanel().framewinchVisible = true;
        runPanel().changed();
    };
    screen.showSetup = [] { frmSetup::instance().showModal(); };
    screen.showSetupOnWinchTool = [] {
        frmSetup& setup = frmSetup::instance();
        setup.TbSetup.setTab(frmSetup::tabWinchTool);
        setup.showModal();
    };
    screen.afterSetupShowing = [](std::function<void()> then) {
        if (!frmSetup::isLoaded() || !frmSetup::instance().isShownModally()) return false;
        frmSetup::instance().whenShowingEnds(std::move(then));
        return true;
    };
}
