#include "runs/DemoRun.h"

#include "core/AppState.h"
#include "core/EventLog.h"
#include "datafiles/RunFileScreen.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/DemoReplay.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "runs/AcquireRun.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunStatusDisplays.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

DemoScreen* installedDemoScreen = nullptr;

AcquireScreen& screen() {
    return acquireScreenInUse();
}

DemoScreen& demo() {
    if (!installedDemoScreen)
        platform::raiseFault(platform::errApplicationDefined,
                             "The main screen of the demo run is not installed");
    return *installedDemoScreen;
}

bool gaugesTool() {
    return toolKindOf(equipmentState().CurrentToolRec.ToolID.trimmed()).fluidGauges;
}

void defaultPointer() {
    if (RunFileScreen* s = runFileScreen()) s->setBusyPointer(false);
}

// Minutes since the start tick, to one decimal as the status bar shows them.
float elapsedMinutes(quint32 start) {
    return float(Val(Format(double(GetTickCount() - start) / 60000.0, "##0.0")));
}

// Steps 1 to 4: the pass prepared. Returns the start tick.
quint32 startPass() {
    AppState& app = appState();
    RunState& run = runState();
    DecodedScan& scan = decodedScan();
    const EquipmentState& eq = equipmentState();
    defaultPointer();
    // The same start view as a logging run: the logs shown, "MB-Fluid" offering "Gauges".
    prepareFluidView();
    run.RunFileName.clear();
    scan.RunTime = 0;
    run.AppendToLatestRun = false;
    run.AbortRun = false;
    // A replay never records, whatever the recording switch says.
    run.RecordData = false;

    logstatus("============ DEMO logging run ============", true, "BLU");
    logstatus("Project : " + app.Current_project, true, "BLU");
    logstatus("NOTE : Data NOT saved to file", true, "RED");
    logstatus("Start run with tool " + eq.CurrentToolRec.Description.trimmed(), true, "BLU");
    logstatus("Winch used " + eq.CurrentWinchRec.Description.trimmed(), true, "BLU");
    logstatus("NOTE : Data NOT saved to file", true, "RED");

    platform::setStep(3);
    const quint32 start = GetTickCount();
    app.ProgramState = ProgramState::Acquire;
    screen().hideBanner();
    DoEvents();
    Wait(50);
    drawLiveLogs();
    resetRunStart();
    // A channel whose first replayed reading is a null shows 0 until it has a reading.
    scan.ScanRaw.v.fill(0);
    scan.ScanCalibrated.v.fill(0);
    run.WinchRunning = true;
    runPanel().comcontrolwinch.caption = "Stop the winch";
    // Stop ends only the pass of a repeating replay: the abort button, which ends the replay,
    // is offered while it plays.
    runPanel().comabortdemo.visible = true;
    runPanel().comabortdemo.enabled = true;
    // The operator pauses and resumes the replay's winch with its own button.
    runPanel().comcontrolwinch.visible = true;
    runPanel().comcontrolwinch.enabled = true;
    runPanel().changed();
    // The replay makes no tool-current check; the operator's choice comes back when it closes.
    if (!run.DemoShutdownSaved) {
        run.DemoSavedShutdown = app.CurrentShutdown;
        run.DemoShutdownSaved = true;
    }
    app.CurrentShutdown = false;
    ShowVekStatus(mainScreenLamps());
    mainScreenLamps().setColour(Lamp::Status_Comms, lampGreen());
    run.DemoScanIndex = 1;
    if (gaugesTool()) screen().setBarToolEnabled("MB-Fluid", true);
    return start;
}

// One scan of the file, kept and drawn when the replay's sampling takes it.
void handleScan() {
    DecodedScan& scan = decodedScan();
    ++scan.ScansReceived;
    Vek_GetDemoValues();
    showVekCurrentOnMainScreen();
    platform::setStep(4);
    if (scan.DepthPlausible) {
        Vek_ShowDepthSpeed();
        platform::setStep(4);
        screen().setStopEnabled(runDisplays().Odometer[1].Value == 0);
    }
    if (!(scan.DepthInRange && scan.ScanToRecord)) return;
    ringAddScan();
    RunPanel& panel = runPanel();
    panel.LastValidDepth =
        Format(double(linkState().CurrentDepth) * settings().DepthUnitFactor, "###0.00");
    panel.ScansOnFile = CStr(liveRings().RingCount);
    panel.changed();
    if (gaugesTool()) {
        platform::setStep(6);
        drawFluidViews();
    } else {
        drawLiveLogs();
        Vek_ShowLoggingProgress();
    }
}

// Step 8's close: back to review, the replay's equipment forgotten.
void closeReplay() {
    AppState& app = appState();
    RunState& run = runState();
    EquipmentState& eq = equipmentState();
    defaultPointer();
    reviewDisplayTable().DisplayLogCount = 0;
    demo().restoreLogBackColour();
    setprogrammodeFromRun(ProgramMode::Review);
    runPanel().comabortdemo.visible = false;
    runPanel().comcontrolwinch.visible = false;
    runPanel().changed();
    run.DemoMode = false;
    // Nothing moves and no tool is powered once the replay is over: the speed and the gauges
    // read 0, not the file's last values, and no run is going, so a later depth poll (the
    // equipment window's, say) does not measure a speed from the replay's last depth.
    app.ProgramState = ProgramState::Off;
    runDisplays().Odometer[1].Value = 0;
    runDisplays().changed();
    decodedScan().ToolCurrent = 0;
    decodedScan().ToolVoltage = 0;
    showVekCurrentOnMainScreen();
    eq.CurrentToolRec.ToolID = "";
    eq.CurrentWinchRec.WinchID = "";
    // The tool-current check as the operator had it before the replay, not left off for the
    // next real run.
    app.CurrentShutdown = run.DemoSavedShutdown;
    // The menus and the main buttons come back, however the replay was left (Stop disables them
    // all, and only the abort button gives them back).
    setmenustateFromLink(MenuState::Enabled);
}

}  // namespace

DemoScreen* demoScreen() {
    return installedDemoScreen;
}

void setDemoScreen(DemoScreen* s) {
    installedDemoScreen = s;
}

bool Vek_AcquireData_Demo() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_AcquireData_Demo");
    platform::setStep(0);
    RunGoingFlag going;
    screen();  // no replay without its screens
    demo();
    RunState& run = runState();
    const quint32 start = startPass();

    bool shown = false;
    quint32 shownAt = 0;
    const LinkState& link = linkState();
    while (run.LoggingActive && link.VekLastStatus == link.VekExpectedStatus) {
        handleScan();
        platform::setStep(5);
        const quint32 now = GetTickCount();
        if (!shown || now - shownAt > 600) {
            shown = true;
            shownAt = now;
            demo().showElapsed(demoElapsedText(elapsedMinutes(start)));
        }
        DoEvents();
        Wait(20);
    }

    logstatus("Logging run finished - time elapsed " + CStr(elapsedMinutes(start)) + " mins", true,
              "BLU");
    logstatus("Depth range tripped by tool " +
                  Format(double(liveRings().FirstScanDepth), "###0.00") + " to " +
                  Format(double(liveRings().LastScanDepth), "###0.00"),
              true, "BLU");
    demo().comstoplogging_Click();
    if (!run.AbortRun && run.DemoAutoRepeat) {
        clearlogdisplayFromRun();
        Wait(1500);
        return true;
    }
    closeReplay();
    return false;
}

QString demoElapsedText(float minutes) {
    qint32 hours = 0;
    float part = 0;
    splitMinutes(minutes, hours, part);
    const QString head = " Elapsed logging run time ";
    if (minutes < 60) return head + CStr(part) + " mins";
    return head + CStr(hours) + (minutes < 120 ? "hr " : "hrs ") + CStr(part) + " mins";
}
