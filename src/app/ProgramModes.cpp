#include "app/ProgramModes.h"

#include <QApplication>

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenNotepad.h"
#include "app/MainToolbar.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "link/frmNoVekFound.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/DemoSetup.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

bool lineFreeInAcquireMode() {
    const RunState& run = runState();
    if (appState().ProgramMode != ProgramMode::Acquire || run.DemoMode) return false;
    const AcquireRunState& a = acquireRunState();
    if (run.LoggingActive || a.RunGoing || a.StartUnderWay) return false;
    if (QApplication::activeModalWidget()) return false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* form = qobject_cast<const platform::Form*>(w);
        if (form && form->isShownModally()) return false;
    }
    return true;
}

namespace {

void hideRunPanel() {
    runPanel().LoggingframeVisible = false;
    runPanel().changed();
}

void closePortIfOpen() {
    const qint32 port = linkState().VekPort;
    if (port > 0) ComClose(port);
}

bool noToolOrWinch() {
    const EquipmentState& e = equipmentState();
    return QString(e.CurrentToolRec.ToolID).trimmed().isEmpty() ||
           QString(e.CurrentWinchRec.WinchID).trimmed().isEmpty();
}

void openSetupOn(int tab) {
    frmSetup& setup = frmSetup::instance();
    setup.TbSetup.setTab(tab);
    setup.showModal();
}

void reviewMode(IntroScreen& screen) {
    screen.lightModeLamp(ToolbarKey::MBReview);
    appState().ProgramMode = ProgramMode::Review;
    setupsideframe(0);
    introScreenHooks().equispace_currentlogs();
    hideRunPanel();
    DoEvents();
    ResetLoggingControls();
    closePortIfOpen();
    screen.showStatus("Data review mode", "imgmap");
}

// The no-box window, modally: true when the operator left it with "Retry".
bool askRetryNoVekFound() {
    frmNoVekFound::instance().showModal();
    const bool retry = frmNoVekFound::isLoaded() && frmNoVekFound::instance().retryChosen();
    frmNoVekFound::unload();
    return retry;
}

void acquireMode(IntroScreen& screen) {
    screen.lightModeLamp(ToolbarKey::MBAcquire);
    screen.hideGauges();
    runPanel().comrunwinch.visible = true;
    runPanel().comrunwinch.enabled = true;
    decodedScan().ScansReceived = 0;
    appState().ProgramMode = ProgramMode::Acquire;
    hideRunPanel();
    setupsideframe(2530);
    DoEvents();
    clearlogdisplay();

    platform::setStep(1);
    Vek_Locate();
    if (linkState().VekModel == VekBoxModel::None) {
        Beep();
        if (askRetryNoVekFound()) setprogrammode(ProgramMode::Acquire);
        return;
    }
    // From now on a box that goes is noticed while no run is going.
    startBoxWatch(lineFreeInAcquireMode);

    platform::setStep(2);
    // The setup window's OK in acquire mode already shows the equipment window; showing it a
    // second time here would ask for YES twice and drop what was chosen on the first showing.
    bool equipmentShownBySetup = false;
    {
        SetupHooks& hooks = setupHooks();
        const Hook<void()> showEquipment = hooks.showEquipment;
        hooks.showEquipment = [&] {
            equipmentShownBySetup = true;
            showEquipment();
        };
        struct Restore {
            SetupHooks& hooks;
            const Hook<void()>& kept;
            ~Restore() { hooks.showEquipment = kept; }
        } restore{hooks, showEquipment};
        if (appState().Current_project.trimmed().isEmpty()) {
            MsgBox("You must select a project", vbOKOnly);
            openSetupOn(frmSetup::tabProject);
        }
        if (settings().Hole.HoleID.trimmed().isEmpty()) {
            MsgBox("You must select a hole", vbOKOnly);
            openSetupOn(frmSetup::tabHole);
        }
    }
    if (noToolOrWinch()) {
        openSetupOn(frmSetup::tabWinchTool);
        return;
    }
    if (equipmentShownBySetup) {
        DoEvents();
        return;
    }
    introScreenHooks().frmEquipment();
    DoEvents();
}

void calibTestMode(IntroScreen& screen) {
    screen.lightModeLamp(ToolbarKey::MBCalibTest);
    Vek_Locate();
    platform::setStep(3);
    if (linkState().VekModel == VekBoxModel::None) {
        // Only the history and threshold tabs can be used without a box.
        closePortIfOpen();
        introScreenHooks().frmCalibTest_withoutBox();
    } else {
        if (noToolOrWinch()) openSetupOn(frmSetup::tabWinchTool);
        appState().ProgramMode = ProgramMode::CalibTest;
        showinformation("", "");
        screen.showStatus("Calibrate / test mode", "imgmap");
        hideRunPanel();
        setupsideframe(0);
        introScreenHooks().frmCalibTest_withBox();
    }
    introScreenHooks().frmCalibTest();
}

void demoMode(IntroScreen& screen) {
    screen.lightModeLamp(ToolbarKey::MBAcquire);
    screen.hideGauges();
    decodedScan().ScansReceived = 0;
    appState().ProgramMode = ProgramMode::Demo;
    hideRunPanel();
    setupsideframe(2530);
    DoEvents();

    // A pretended search for the box.
    showinformation("Searching for Vek", " ");
    screen.showStatus(" Checking port COM1", linkScreen().StatusPicture);
    for (int value : {22, 44, 66, 88}) {
        screen.showProgress(value);
        Wait(400);
    }
    clearlogdisplay();
    LinkState& link = linkState();
    link.VekPort = 1;
    logstatus(vekModelName(link) + " activated on COM" + Format(link.VekPort, "0"), false, "BLK");
    screen.showStatus(" " + vekModelName(link) + " on COM" + CStr(int(link.VekPort)) +
                          "   (Version " + link.VekFirmwareVersion + ")",
                      "VekOK");
    if (const auto layout = interfaceFrameLayoutFor(link.VekModel)) {
        linkScreen().Interface = *layout;
        linkScreen().InterfaceLaidOut = true;
        linkScreen().changed();
    }
    screen.placeRunPanelBelowInterface();

    screen.showProgress(0);
    screen.showInformation("", "");
    screen.unsetCursor();
    introScreenHooks().frmEquipment();
    DoEvents();
}

}  // namespace

void setprogrammode(ProgramMode mode) {
    const platform::RoutineScope routineScope("Utilities_setprogrammode");
    IntroScreen& screen = IntroScreen::instance();
    stopBoxWatch();
    // The notepad belongs to the mode it was opened in: leaving the mode leaves the pad.
    leaveNotepad(screen);
    showinformation("", "");
    if (runPanel().framewinchVisible) {
        runPanel().framewinchVisible = false;
        runPanel().changed();
    }
    // A demonstration set up and then left by the toolbar is over: the next Start in logging
    // mode must record the hole's run from the box, not replay the demonstration file.
    // The hole the demonstration took over is the operator's again.
    if (mode != ProgramMode::Demo) {
        runState().DemoMode = false;
        if (putBackHoleAfterDemo()) {
            setunitlabels(1);
            // The status bar's winch and tool and the hole label named the replayed run's.
            screen.showEquipmentInForce();
        }
    }
    switch (mode) {
        case ProgramMode::Review:
            reviewMode(screen);
            break;
        case ProgramMode::Acquire:
            acquireMode(screen);
            break;
        case ProgramMode::CalibTest:
            calibTestMode(screen);
            break;
        case ProgramMode::Demo:
            demoMode(screen);
            break;
        case ProgramMode::Print:
            break;
    }
}

void setmenustate(MenuState state) {
    IntroScreen::instance().setMenuState(state);
}
