#include "runs/AcquireRun.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "core/FeetAndMetres.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/ScanDecoder.h"
#include "link/ScanStream.h"
#include "link/VekFunctions.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/SharedState.h"
#include "runs/LiveLogHooks.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "runs/RunNumbering.h"
#include "runs/RunStatusDisplays.h"
#include "runs/ToolCommandSetup.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

AcquireScreen* installedScreen = nullptr;

const QString routineName = "VekFunctions-Vek_AcquireData_Pulse";

void step(int n) {
    platform::setStep(n);
}

AcquireScreen& screen() {
    return acquireScreenInUse();
}

void logBlue(const QString& text) {
    logstatus(text, true, "BLU");
}
void logRed(const QString& text) {
    logstatus(text, true, "RED");
}

QString toolCode() {
    return equipmentState().CurrentToolRec.ToolID.trimmed();
}

bool depthRun() {
    return settings().LoggingMethod == ::SamplingMethod::Depth;
}

float speedShown() {
    return float(runDisplays().Odometer[1].Value);
}

void setSpeedShown(double value) {
    runDisplays().Odometer[1].Value = value;
    runDisplays().changed();
}

// The reason a file operation failed, for the event log: a write the disk refused in words ("the
// disk is full", "the disk reported an input/output error"), which says what to do about it.
QString reasonOf(const platform::RuntimeFault& fault) {
    if (dynamic_cast<const platform::WriteFault*>(&fault)) return platform::writeFailureText(fault);
    return fault.description().isEmpty() ? platform::faultDescription(fault.number())
                                         : fault.description();
}

void logWriteRefused(const QString& what, const QString& path, const platform::RuntimeFault& f) {
    // The file routine that failed left its own name behind; the run goes on under its own.
    platform::resumeRoutine();
    logRed("The disk refused the " + what + " of the run file " + path);
    logRed("Reason : " + reasonOf(f));
}

// ---- preparation

}  // namespace

void resetRunStart() {
    LinkState& link = linkState();
    DecodedScan& scan = decodedScan();
    AcquireRunState& a = acquireRunState();
    scan.ScanChannels = -1;
    runState().LoggingActive = true;
    link.VekLastStatus = link.VekExpectedStatus;
    screen().setStopEnabled(true);
    scan.OverflowType = 0;
    // The frame state starts empty, so that no report shows an earlier run's bytes.
    scan.RxScanLength = 0;
    scan.RxBytesWaiting = 0;
    scan.ScanBytesRead = 0;
    scan.RxNotAScan = false;
    ringReset();
    // The depth range tripped is this run's only.
    liveRings().FirstScanDepth = 0;
    liveRings().LastScanDepth = 0;
    scan.ScansReceived = 0;
    a.RunScans = 0;
    a.RunFirstDepth = a.RunLastDepth = 0;
    a.WriteFailed = false;
    a.RedrawPending = false;
    a.RedrawPendingSince = 0;
    a.RedrawsSkipped = 0;
    a.Stream = ScanStream{MainRunBacklogBytes};
    a.CurrentPending = a.ProgressPending = false;
    a.LongestBacklog = 0;
    a.BacklogWindowOpen = false;
    a.BacklogGrowingSeconds = 0;
    a.FallingBehind = false;
    a.EndCause.clear();
    a.EndCauseInData = false;
    a.FrameBroken = false;
    a.RemovedRunFile.clear();
    a.BoxSilent = false;
    a.SpacingTold = false;
    if (!runPanel().ScanSpacing.isEmpty()) {
        runPanel().ScanSpacing.clear();
        runPanel().changed();
    }
    a.RunNumber = 0;
    // The speed of this run's frames is measured from its own first frame on.
    RunState& run = runState();
    run.FrameSpeedStarted = false;
    run.FrameSpeedBoxTime = 0;
    run.FrameSpeed = 0;
}

void prepareFluidView() {
    AppState& app = appState();
    decodedScan().PrevDiffValue = 0;
    // The fluid button offers "Gauges": the logs are on the screen.
    app.LiveViewCycle = 1;
    app.ShowLogs = true;
    app.ShowGauges = false;
    if (toolKindOf(toolCode()).fluidGauges) {
        screen().prepareBarTool("MB-Fluid", "img_fluid", "Gauges");
        DoEvents();
    }
}

void drawLiveLogs() {
    const LiveLogHooks& hooks = liveLogHooks();
    (depthRun() ? hooks.drawacquiredepthlogs : hooks.drawacquiretimelogs)();
}

void drawFluidViews() {
    // The fluid button's two views: the gauges, or the logs.
    if (appState().ShowGauges) liveLogHooks().drawgaugeslogs();
    if (appState().ShowLogs) drawLiveLogs();
}

namespace {

// Step 1 of the run: the run state to its start values.
void resetRun() {
    AppState& app = appState();
    DecodedScan& scan = decodedScan();
    AcquireRunState& a = acquireRunState();
    DisplayState& display = displayState();

    resetRunStart();
    scan.DevDisplacement = scan.DevEastTotal = scan.DevNorthTotal = 0;
    app.ShowMagnetics = false;
    a.BullseyeCount = 0;
    display.BullseyeCircleSize = 0.5f;
    screen().resetBullseyeBoxes();
    display.BullseyeAutoDepth = false;
    display.BullseyeStartDepth = 0;
    display.BullseyeEndDepth = 20;
    display.BullseyeDepthSize = 20;
    // The bullseye button offers "Bullseye": the deviation logs are on the screen.
    app.BullseyeViewCycle = 1;
    app.ShowDeviation = true;
    app.ShowBullseye = false;
    app.ShowMagnetics = false;
    a.Refreshed = false;
}

// Step 2: the toolbar tools of the deviation and gauge tools.
void prepareSpecialTools() {
    if (toolKindOf(toolCode()).deviation) {
        screen().prepareBarTool("MB-Bullseye", "img_bullseye", "Bullseye");
        DoEvents();
    }
    prepareFluidView();
}

// What an abandoned run (ABORT, or a refused append or header) gives back: nothing was sent to
// the box and no file was made.
void leaveUnstarted() {
    screen().hideBanner();
    screen().clearLogPicture();
    screen().activateBands();
    screen().setStartEnabled(true);
    screen().setStopEnabled(false);
    runState().LoggingActive = false;
    setmenustateFromLink(MenuState::Enabled);
}

void showStartBanner() {
    showinformationOnMainScreen("START WINCH WHEN THIS", "MESSAGE DISAPPEARS");
    DoEvents();
}

}  // namespace

// Step 3: the run file. False when the run is abandoned.
bool chooseRunFile(const QString& hole, const QString& fileId) {
    RunState& run = runState();
    AcquireRunState& a = acquireRunState();
    run.RunFileName.clear();
    run.ScanValueHeldLogged = false;
    decodedScan().RunTime = 0;
    run.AppendToLatestRun = false;
    run.AbortRun = false;
    if (!run.RecordData) return true;

    const QString folder = projectFolder();
    a.RunCount = 0;
    a.NextRun = 1;
    a.LastRunText.clear();
    QString latest;
    if (!CheckLoggingRuns(runFilePattern(folder, hole, fileId), a.RunCount, a.NextRun,
                          a.LastRunText, &latest)) {
        leaveUnstarted();
        return false;
    }
    if (a.RunCount == 0) {
        // No run file yet; a name held by something else (a link, a folder) is passed over.
        a.RunNumber = a.NextRun;
        run.RunFileName = runFilePath(folder, hole, fileId, a.NextRun);
    } else {
        qint32 scans = 0;
        float first = 0;
        float last = 0;
        QString units;
        checkfiledepthrange(latest, scans, first, last, units);
        screen().frmDataFileExists(lastRunLabel(a.RunCount, a.LastRunText),
                                   depthRangeLabel(first, last, units));
        if (run.AbortRun) {
            leaveUnstarted();
            return false;
        }
        if (run.AppendToLatestRun) {
            // The latest run file as the folder names it (its letter case may differ).
            a.RunNumber = runNumberOf(QFileInfo(latest).fileName());
            run.RunFileName = latest;
            // The append's checks come first: a refused append leaves the file as it was.
            bool ok = false;
            CheckLatestRunSpecs(ok);
            if (!ok) {
                run.RunFileName.clear();
                leaveUnstarted();
                return false;
            }
            // A run cut short left part of a scan behind: the new scans go after the whole ones.
            try {
                const qint64 cut = cutPartialLastScan(latest);
                if (cut > 0)
                    logstatus("The last " + CStr(cut) + " bytes of the run file " + latest +
                                  ", a scan cut short, were cut off before the append.",
                              false, "BLK");
            } catch (const platform::RuntimeFault& f) {
                logWriteRefused("repair", latest, f);
                run.RunFileName.clear();
                leaveUnstarted();
                return false;
            }
        } else {
            a.RunNumber = a.NextRun;
            run.RunFileName = runFilePath(folder, hole, fileId, a.NextRun);
        }
        showStartBanner();
    }
    // A header the writer would refuse is found before the tool is powered.
    if (!run.AppendToLatestRun) {
        const EquipmentState& eq = equipmentState();
        if (!checkRunSensorLimit(eq.CurrentToolRec.SensorCount(eq.ToolModeIndex))) {
            run.RunFileName.clear();
            leaveUnstarted();
            return false;
        }
        // Anything at the name is someone's (a run copied in meanwhile, a link to elsewhere).
        if (platform::nameTaken(run.RunFileName)) {
            logRed("The run file " + run.RunFileName + " already exists and is not written over.");
            run.RunFileName.clear();
            leaveUnstarted();
            return false;
        }
        // A folder this user may not write in is told before the tool is powered; one gone
        // altogether is the disk's refusal of the header, told as such.
        if (QFileInfo(folder).isDir() &&
            !folderTakesNewFile(folder, "The run file " + QFileInfo(run.RunFileName).fileName(),
                                "Data error")) {
            run.RunFileName.clear();
            leaveUnstarted();
            return false;
        }
    }
    return true;
}

// Step 4: the run's header lines.
void logRunHeader(const QString& hole, const QString& fileId, const QString& toolLineTail) {
    const AppState& app = appState();
    const EquipmentState& eq = equipmentState();
    const bool record = runState().RecordData;
    logBlue("============ NEW logging run ============");
    logBlue("Project : " + app.Current_project);
    if (!record)
        logRed("NOTE : Data NOT saved to file");
    else
        logBlue("File : " + hole + "_" + fileId + "_" +
                Format(double(acquireRunState().RunNumber), "00"));
    logBlue("Start run with tool " + eq.CurrentToolRec.Description.trimmed() + toolLineTail);
    logBlue("Tool identifier " + eq.CurrentToolRec.ToolID.trimmed() + "  Serial number " +
            eq.CurrentToolRec.SerialNumber.trimmed());
    logBlue("Winch used " + eq.CurrentWinchRec.Description.trimmed());
    logBlue("Screen scale being used " + screen().logScaleText());
    if (!record) logRed("NOTE : Data NOT saved to file");
}

SetUpTalk::SetUpTalk() {
    linkState().QuietWhenSilent = true;
    acquireRunState().BoxSilent = false;
}

SetUpTalk::~SetUpTalk() {
    linkState().QuietWhenSilent = false;
}

bool SetUpTalk::send(const QString& command) {
    return took(Vek_Command(command));
}

bool SetUpTalk::took(int result) {
    if (result != 1 && !silent_ && Vek_NoAnswer()) {
        silent_ = true;
        // A line still open has a box on it that no longer answers; otherwise the line hung up.
        acquireRunState().BoxSilent = ComStatus(linkState().VekPort) >= 0;
    }
    return !silent_;
}

namespace {

// A new run file that no scan reached, of a run that ended before Stop (the box, its line or the
// disk ended it), goes: a file of a header alone would be listed, spliced, numbered and replayed
// as a run. The file is the run's own, made a moment before; the event log says it went. A file
// the run appends to, or one that holds a scan, stays whatever happened, and so does the header
// of a run the operator stopped before its first scan.
void dropRunFileWithoutScans() {
    RunState& run = runState();
    AcquireRunState& a = acquireRunState();
    if (!run.RecordData || run.AppendToLatestRun || run.RunFileName.isEmpty()) return;
    const QString path = run.RunFileName;
    if (QFileInfo::exists(path)) {
        const std::optional<RunFileLayout> layout = readableRunFile(path);
        if (!layout || layout->scans > 0) return;
        if (!QFile::remove(path)) {
            logRed("The run file " + path + " holds no scan and could not be removed");
            return;
        }
        logBlue("NOTE : No data scans written - the run file " + QFileInfo(path).fileName() +
                " was removed.");
        a.RemovedRunFile = QFileInfo(path).fileName();
    }
    run.RunFileName.clear();
}

// Before the end of a run that ended before Stop: a new run file that got no scan goes. A run
// whose box went (its line hung up, or it did not answer the set-up) also has Start refused
// until a search finds the box again.
void forgetEmptyRunOfEndedRun() {
    const bool boxGone = decodedScan().OverflowType == LinkLostKind;
    if (!boxGone && acquireRunState().EndCause.isEmpty()) return;
    dropRunFileWithoutScans();
    if (boxGone) boxWatch().BoxLost = true;
}

// Step 5: the box and the tool. False when the box did not answer: the run then ends at once, as
// one whose link was lost, having sent nothing more.
bool setUpBox() {
    AppState& app = appState();
    LinkState& link = linkState();
    EquipmentState& eq = equipmentState();
    const int m = eq.ToolModeIndex;
    acquireRunState().StartTick = GetTickCount();
    app.ProgramState = ProgramState::Acquire;
    SetUpTalk talk;
    if (!talk.took(Vek_PowerOFF_Reset())) return false;
    step(2);
    const VekBoxModel model = link.VekModel;
    if (!talk.send(samplingCommand(settings().LoggingMethod, model, settings().SamplingInterval,
                                   eq.LogDirection == LogDirection::Up)))
        return false;
    if (model == VekBoxModel::Vek4 && !talk.send("ER0")) return false;
    Vek_AdjustToolCommands();
    const ToolRecord& tool = eq.CurrentToolRec;
    const int slot = powerCommandSlot(model, eq.CurrentWinchRec.CableLength);
    QString power = " ";
    if (model == VekBoxModel::Vek2Plus) power = tool.PowerCommandVek2(m, slot).trimmed();
    if (model == VekBoxModel::Vek4) power = tool.PowerCommandVek4(m, slot).trimmed();
    const bool powered = talk.send(power);
    link.ToolPowerOn = true;
    if (!powered) return false;
    QString level;
    CheckThreshholdlevel(level);
    if (!talk.send("!" + level.trimmed())) return false;
    const ToolModeKind mode = toolModeOfField(tool.ModeName(m));
    if (mode == ToolModeKind::Mux)
        Vek_ToolFirmwareVersion(link.ToolFirmwareVersion);
    else
        link.ToolFirmwareVersion = "-N/A-";
    logstatus("Vek firmware version : " + link.VekFirmwareVersion, false, "BLK");
    logstatus("Tool firmware version : " + link.ToolFirmwareVersion, false, "BLK");
    const QString start = tool.StartCommand(m).trimmed();
    if (!start.isEmpty() && !talk.send(start)) return false;
    const QString format = dataFormatCommand(mode, toolCode(), tool.ICommand(m).trimmed());
    return format.isEmpty() || talk.send(format);
}

}  // namespace

bool writeNewRunHeader() {
    RunState& run = runState();
    if (!run.RecordData || run.AppendToLatestRun) return true;
    const QString path = run.RunFileName;
    // Anything at this name is someone's (a run a copy or a second program made since the name
    // was chosen, a link to elsewhere): the writer leaves it, and so must we.
    const bool taken = platform::nameTaken(path);
    bool written = false;
    try {
        written = Vek_SetupFileHeader();
    } catch (const platform::RuntimeFault& f) {
        logWriteRefused("header", path, f);
    }
    if (!written) {
        // A file of this run without its whole header is no run file.
        if (!taken && platform::entryKind(path) == platform::EntryKind::File) QFile::remove(path);
        run.RunFileName.clear();
        return false;
    }
    return true;
}

namespace {

// Step 6: the first draw, the new file's header, the stream. False when the header could not be
// written (the run then ends as a fault).
bool startStream() {
    step(3);
    RunState& run = runState();
    screen().hideBanner();
    DoEvents();
    Wait(50);
    drawLiveLogs();
    if (!writeNewRunHeader()) return false;
    LinkState& link = linkState();
    link.CheckStatusAfterCommand = false;
    Vek_Command("V");
    link.CheckStatusAfterCommand = true;
    screen().setLoggingTimeEnabled(true);
    run.TimeDisplayToggle = 1;
    const ToolKind& kind = toolKindOf(toolCode());
    if (kind.fluidGauges) screen().setBarToolEnabled("MB-Fluid", true);
    if (kind.deviation) screen().setBarToolEnabled("MB-Bullseye", true);
    acquireRunState().LastScanTick = GetTickCount();
    return true;
}

// ---- the scan loop

// How long a pass with nothing on the line sleeps at most: the clock and the silence rule are
// looked at again after it.
constexpr int IdleWaitMs = 100;
// The longest a picture waits for a quiet line before it is drawn anyway.
constexpr int RedrawMaxDelayMs = 250;

}  // namespace

bool runGoesOn() {
    const LinkState& link = linkState();
    return runState().LoggingActive && link.VekLastStatus == link.VekExpectedStatus;
}

void endAsFault(qint16 kind) {
    decodedScan().OverflowType = kind;
    linkState().VekLastStatus = -1;
}

void endCutShort(const QString& cause) {
    AcquireRunState& a = acquireRunState();
    if (a.EndCause.isEmpty()) a.EndCause = cause;
}

namespace {

// A frame the box broke off ends the loop cut short: "the box broke off a scan part-way (the next
// scan began inside it)" (`StreamOutcome::Cut`), or, when bytes that are no frame stood behind one
// of `length` bytes, "the box sent bytes that are not a scan after a scan of N bytes"
// (`StreamOutcome::NotAScan`).
void endOnBrokenFrame(StreamOutcome outcome, int length) {
    acquireRunState().FrameBroken = true;
    endCutShort(outcome == StreamOutcome::NotAScan
                    ? "the box sent bytes that are not a scan after a scan of " + CStr(length) +
                          " bytes"
                    : QString::fromLatin1(brokenScanCause));
    linkState().VekLastStatus = -1;
}

}  // namespace

void noteStatusChange() {
    const LinkState& link = linkState();
    if (link.VekLastStatus == link.VekExpectedStatus || link.VekLastStatus == -1) return;
    logRed("Vek status changed during the run : status byte received " +
           CStr(int(link.VekLastStatus)) + ", expected " + CStr(int(link.VekExpectedStatus)));
    endCutShort(statusChangeCause(link.VekLastStatus, link.VekExpectedStatus));
}

void shutDownOnHighCurrent() {
    const EquipmentState& eq = equipmentState();
    if (appState().CurrentShutdown && linkState().VekModel == VekBoxModel::Vek4 &&
        decodedScan().ToolCurrent > float(eq.CurrentToolRec.MaxCurrent * 1.2))
        endAsFault(4);
}

void noteCurrentShutdown() {
    if (decodedScan().OverflowType == 4)
        endCutShort("the tool current passed its limit and the tool was shut down");
}

namespace {

// The tool has reached a depth no run file holds (a winch whose depth scale factor is far too
// large): the run ends before a scan there is written, naming the depth and what a file holds.
void endBeyondFileDepths(float metres) {
    const bool feet = settings().DepthUnits != DepthUnits::Metres;
    const QString reached =
        std::isfinite(metres)
            ? "the tool reached " +
                  Format(double(metres) / (feet ? MetresPerFoot : 1.0), "#,##0.00") +
                  (feet ? " ft" : " m")
            : QStringLiteral("the tool's depth read as no number");
    endCutShort(reached + ", beyond the depths a run file holds (" + runFileDepthLimits() + ")");
    acquireRunState().EndCauseInData = true;
    linkState().VekLastStatus = -1;
}

}  // namespace

bool keepScan(void (*save)()) {
    AcquireRunState& a = acquireRunState();
    const float depth = linkState().CurrentDepth;
    if (runState().RecordData && !runFileHoldsDepth(depth)) {
        endBeyondFileDepths(depth);
        return false;
    }
    if (a.RunScans == 0) a.RunFirstDepth = depth;
    a.RunLastDepth = depth;
    ++a.RunScans;
    if (!runState().RecordData) return true;
    try {
        save();
    } catch (const platform::RuntimeFault& f) {
        const QString path = runState().RunFileName;
        logWriteRefused("scan", path, f);
        // What reached the disk of the refused scan is cut off.
        try {
            cutPartialLastScan(path);
        } catch (const platform::RuntimeFault&) {
        }
        acquireRunState().WriteFailed = true;
        endAsFault(WriteRefusedKind);
        endCutShort("the disk refused a scan of the run file");
        return false;
    }
    return true;
}

namespace {

// The time values, at most every 600 ms.
void refresh() {
    step(7);
    AcquireRunState& a = acquireRunState();
    RunState& run = runState();
    const quint32 now = GetTickCount();
    // A box that has fallen silent (a depth run whose winch stands sends nothing) shows no speed,
    // so that the run can be stopped.
    if (now - a.LastScanTick >=
        quint32(silenceLimitMs(settings().LoggingMethod, settings().SamplingInterval, run.LastSpeed,
                               settings().DepthUnitFactor))) {
        if (speedShown() != 0) setSpeedShown(0);
        screen().setStopEnabled(true);
    }
    if (a.Refreshed && now - a.LastRefreshTick <= 600) return;
    a.Refreshed = true;
    a.LastRefreshTick = now;
    run.ElapsedMinutes = float(Val(Format(double(now - a.StartTick) / 60000.0, "##0.0")));
    screen().showClock();
    splitMinutes(run.ElapsedMinutes, run.ElapsedHours, run.ElapsedMinutesPart);
    run.RemainingMinutes = remainingMinutes(
        speedShown(), linkState().CurrentDepth, displayState().DrillerDepthValue,
        equipmentState().LogDirection == LogDirection::Up, settings().DepthUnitFactor);
    if (run.RemainingMinutes >= 0)
        splitMinutes(run.RemainingMinutes, run.RemainingHours, run.RemainingMinutesPart);
}

// The status bar's warning of a box silent for so many whole seconds.
QString silenceWarning(quint32 silentMs) {
    return " No data from the Vek for " + CStr(qint64(silentMs / 1000)) +
           " s - check the cable and the box";
}

}  // namespace

void watchSilence(int limit, quint32 heardTick) {
    AcquireRunState& a = acquireRunState();
    const quint32 silentMs = GetTickCount() - heardTick;
    const bool silent = silentMs >= quint32(limit);
    LinkScreen& bar = linkScreen();
    if (silent && a.SilenceShown) {
        // The warning counts the silence on, a second at a time, while it stands: a text written
        // over it since (the link found lost) stays.
        const QString counted = silenceWarning(silentMs);
        if (bar.StatusText != a.SilenceWarning || counted == a.SilenceWarning) return;
        a.SilenceWarning = counted;
        bar.StatusText = counted;
        bar.changed();
        return;
    }
    if (silent == a.SilenceShown) return;
    a.SilenceShown = silent;
    if (silent) {
        a.SilentSince = heardTick;
        a.StatusTextBeforeSilence = bar.StatusText;
        a.SilenceWarning = silenceWarning(silentMs);
        bar.StatusText = a.SilenceWarning;
        ShowDataActivity(mainScreenLamps(), false);
        logRed("No data from the Vek for " + CStr(limit / 1000) + " s");
    } else {
        // The end of the silence goes to the event log as its start did.
        bar.StatusText = a.StatusTextBeforeSilence;
        logstatus("Data from the Vek again after " +
                      Format(double(heardTick - a.SilentSince) / 1000.0, "0.0") + " s",
                  false, "BLK");
    }
    bar.changed();
}

namespace {

// The deviation tool's trace after an accepted scan.
void addBullseyePoint() {
    AcquireRunState& a = acquireRunState();
    const LiveRings& rings = liveRings();
    const float depth = linkState().CurrentDepth;
    if (rings.RingAdded == 1) a.BullseyeLastDepth = depth;
    if (std::abs(depth - a.BullseyeLastDepth) >= 0.49f &&
        a.BullseyeCount < AcquireRunState::MaxBullseyePoints) {
        const int c = decodedScan().ScanChannels;
        const int slot = rings.RingIndexFiltered;
        ++a.BullseyeCount;
        const int k = a.BullseyeCount;
        const auto value = [&](int row) {
            return row >= 1 && row <= LiveRings::Rows
                       ? LiveRings::cell(rings.LiveCalibrated, row, slot)
                       : 0.0f;
        };
        a.BullseyeEast(k) = value(c);
        a.BullseyeNorth(k) = value(c + 1);
        a.BullseyeDepth(k) = depth;
        a.BullseyeLastDepth = depth;
    }
}

// The deviation tool's views, chosen on the toolbar: deviation logs, plan view, magnetics logs.
void drawDeviationViews() {
    AcquireRunState& a = acquireRunState();
    const AppState& app = appState();
    DisplayState& display = displayState();
    if (app.ShowBullseye) {
        if (display.BullseyeAutoDepth) {
            float start = 0;
            float end = 0;
            bullseyeWindow(a.BullseyeLastDepth, display.BullseyeDepthSize,
                           equipmentState().LogDirection == LogDirection::Up, start, end);
            display.BullseyeStartDepth = start;
            display.BullseyeEndDepth = end;
        }
        screen().drawbullseyelogs();
    }
    if (app.ShowDeviation) {
        screen().changeacquirelogparameters("DEVIATION");
        drawLiveLogs();
    }
    if (app.ShowMagnetics) {
        screen().changeacquirelogparameters("MAGNETICS");
        drawLiveLogs();
    }
}

// Two scans further apart than the run's step: told once a run, where it first happens. The
// header keeps the step asked for; the scans on file show where they stand.
void noteScanSpacing(float spacing) {
    AcquireRunState& a = acquireRunState();
    if (a.SpacingTold) return;
    const ScanSpacingNotice notice = scanSpacingNotice(spacing, settings().SamplingInterval,
                                                       equipmentState().CurrentWinchRec.DepthFactor,
                                                       a.RunLastDepth, settings().DepthUnits);
    if (notice.logLine.isEmpty()) return;
    a.SpacingTold = true;
    logRed(notice.logLine);
    runPanel().ScanSpacing = notice.panelNote;
    runPanel().changed();
}

// Steps 5 to 11 of a pass: one complete scan, whose frame's last byte the program read at `readAt`
// (`readWithNext`: in the same read as the next frame's first bytes).
void handleScan(quint32 readAt, bool readWithNext) {
    step(4);
    DecodedScan& scan = decodedScan();
    LinkState& link = linkState();
    const EquipmentState& eq = equipmentState();
    AcquireRunState& a = acquireRunState();
    ++scan.ScansReceived;
    Vek_GetValues(scan.ScanBytesRead, scan.ScanBuffer);
    if (scan.ScanTimeStep > 0) a.LastScanTick = GetTickCount();
    // A status change ends the run; the log and the end say what the box sent. Unlike a sonic
    // frame, which has no length byte, the scan goes on to be kept: its length byte showed it
    // read in step with the box.
    noteStatusChange();

    const int sensors = eq.CurrentToolRec.SensorCount(eq.ToolModeIndex);
    if (scan.ScanChannels != sensors && scan.ScanChannels != -1) {
        link.VekLastStatus = -1;
        logRed("Unexpected number channels of data from Vek = " + CStr(int(scan.ScanChannels)));
        logRed("Contact CORVAN - possible problems with Tool/Winch file");
        ShowDataActivity(mainScreenLamps(), false);
        scan.OverflowType = 3;
        return;
    }

    // The gauge shows the newest scan of the batch, once.
    a.CurrentPending = true;
    shutDownOnHighCurrent();

    if (scan.DepthPlausible) {
        // The speed is measured by the box's clock, which times every frame: a program that reads
        // its frames in bursts (a busy computer) or takes one only once the next has come (at
        // Stop, however long after the winch stood) gives each scan the speed the box's frames
        // show.
        FrameTime frame;
        frame.timeStep = scan.ScanTimeStep;
        if (!depthRun()) frame.boxInterval = qint64(CLng(settings().SamplingInterval * 10000.0));
        frame.readAt = readAt;
        frame.readWithNext = readWithNext;
        showFrameDepthSpeed(frame);
        step(4);
        screen().setStopEnabled(speedShown() == 0);
    }

    if (!(scan.DepthInRange && scan.ScanToRecord)) return;
    step(5);
    ringAddScan();
    const bool scanBefore = a.RunScans > 0;
    const float depthBefore = a.RunLastDepth;
    if (!keepScan(&Vek_SaveScan)) return;
    if (scanBefore && depthRun()) noteScanSpacing(std::abs(a.RunLastDepth - depthBefore));
    if (toolKindOf(toolCode()).deviation) addBullseyePoint();
    // The scan is in the rings and the file: its picture follows at the end of the pass.
    if (!a.RedrawPending) a.RedrawPendingSince = GetTickCount();
    a.RedrawPending = true;
    a.ProgressPending = true;
}

// The status displays of the scans just taken, with the newest. The depth odometer goes on to
// the box's newest depth, which the head of a frame still waiting for what follows it tells.
void showBatchStatus() {
    AcquireRunState& a = acquireRunState();
    if (std::exchange(a.CurrentPending, false)) showVekCurrentOnMainScreen();
    if (std::exchange(a.ProgressPending, false)) Vek_ShowLoggingProgress();
    // (From the third frame on: the run reads the first two without their depths.)
    qint32 count = 0;
    if (decodedScan().ScansReceived >= 2 && a.Stream.newestDepth(count))
        showNewestDepth(scandecode::depthMetres(count));
}

// The views of the tool, showing the newest accepted scan.
void drawAcceptedViews() {
    const ToolKind& kind = toolKindOf(toolCode());
    if (kind.fluidGauges) {
        step(6);
        drawFluidViews();
    } else if (kind.deviation) {
        step(6);
        drawDeviationViews();
    } else {
        drawLiveLogs();
    }
}

// A picture never holds up the line: while the box's next scan is already arriving, the draw is
// put off to the first pass that finds the line quiet, and one draw then shows every scan
// accepted meanwhile. On a machine that draws faster than the box sends, each scan is drawn. A
// line whose frames come almost back to back may never look quiet: the picture is then drawn
// anyway once it has waited RedrawMaxDelayMs, so that the engineer still sees the log move (a
// draw costs a fraction of a scan interval, so the port holds the next frame meanwhile).
void drawWhenTheLineIsQuiet() {
    AcquireRunState& a = acquireRunState();
    if (!a.RedrawPending) return;
    const bool nextScanArriving = ComStatus(linkState().VekPort) > 0 || a.Stream.frameArriving();
    if (nextScanArriving && GetTickCount() - a.RedrawPendingSince < quint32(RedrawMaxDelayMs)) {
        ++a.RedrawsSkipped;
        return;
    }
    a.RedrawPending = false;
    drawAcceptedViews();
}

// Notes the backlog a pass found. Each second closes with the least backlog of its passes; when
// that rose by more than a scan, second after second for BacklogGrowthSeconds, the program is
// not keeping up with the box (one stall is caught up in a pass and does not count).
void noteBacklog(int waiting) {
    AcquireRunState& a = acquireRunState();
    waiting = std::max(waiting, 0);
    a.LongestBacklog = std::max(a.LongestBacklog, qint32(waiting));
    const quint32 now = GetTickCount();
    if (!a.BacklogWindowOpen) {
        a.BacklogWindowOpen = true;
        a.BacklogWindowStart = now;
        a.BacklogLeast = waiting;
        a.BacklogLeastBefore = 0;
        return;
    }
    a.BacklogLeast = std::min(a.BacklogLeast, qint32(waiting));
    if (now - a.BacklogWindowStart < 1000) return;
    const int scanBytes = decodedScan().RxScanLength + 1;
    if (a.BacklogLeast > a.BacklogLeastBefore + scanBytes)
        ++a.BacklogGrowingSeconds;
    else
        a.BacklogGrowingSeconds = 0;
    if (a.BacklogGrowingSeconds >= BacklogGrowthSeconds) a.FallingBehind = true;
    a.BacklogLeastBefore = a.BacklogLeast;
    a.BacklogWindowStart = now;
    a.BacklogLeast = waiting;
}

// Bytes that are no scan stood where the next scan of the run should begin, behind a frame of the
// run's length that is therefore not kept (it may be a short scan the bytes made up). The report
// reads that frame's bytes, then the byte that was no length byte.
void takeBytesThatAreNoScan(const StreamRead& r) {
    DecodedScan& scan = decodedScan();
    scan.RxNotAScan = true;
    scan.ScanBytesRead = qint16(std::min(r.count, DecodedScan::ScanBufferSize));
    if (scan.ScanBytesRead < DecodedScan::ScanBufferSize) {
        ++scan.ScanBytesRead;
        scan.ScanBuffer(scan.ScanBytesRead) = r.behind;
    }
}

// What a frame taken off the stream did to the run.
enum class Took {
    Scan,   // a scan handled; the loop goes on unless it ended the run (a status change)
    Ended,  // the run ends: a frame broken off
    Leave,  // a fault that leaves the loop at once
};

Took handleRead(const StreamRead& r) {
    DecodedScan& scan = decodedScan();
    scan.RxBytesWaiting = qint16(std::clamp(r.waiting, 0, 32767));
    scan.RxScanLength = qint16(r.length);
    switch (r.outcome) {
        case StreamOutcome::Nothing:
            break;
        case StreamOutcome::TooMany:
            if (r.awaited) {
                // The bytes came while the scan's rest was awaited: more than a scan holds.
                scan.ScanBytesRead = qint16(r.count);
                endCutShort("the box sent more bytes than a scan holds");
                endAsFault(2);
                return Took::Leave;
            }
            // Nothing of the new scan was stored: the buffer still holds the last whole one.
            endCutShort("more scans waited at the port than it can hold");
            endAsFault(1);
            return Took::Leave;
        case StreamOutcome::NotAScan:
            takeBytesThatAreNoScan(r);
            endOnBrokenFrame(r.outcome, r.length);
            endAsFault(1);
            return Took::Leave;
        case StreamOutcome::Cut:
            // The frame's rest never came: the box began the next frame inside it. Nothing timed
            // out (the rest is awaited however long it takes) and nothing overflowed: the log
            // says the box broke the frame off, with the bytes it sent of it.
            scan.ScanBytesRead = qint16(r.count);
            logRed(brokenScanLine);
            logRed("Expected " + CStr(r.length) + " chars.  Rec'd " + CStr(r.count) + " chars");
            endOnBrokenFrame(r.outcome, r.length);
            return Took::Ended;
        case StreamOutcome::Scan:
            scan.ScanBytesRead = qint16(r.count);
            handleScan(r.arrivedAt, acquireRunState().Stream.held() > 0 &&
                                        r.arrivedAt == acquireRunState().Stream.lastArrival());
            if (scan.OverflowType == 3) {
                // A scan of no bytes is one the decoder cannot decipher: it gives no channel.
                endCutShort(r.count < 1
                                ? "the box sent a scan that could not be deciphered"
                                : "the box sent scans of another channel count than the tool's");
                return Took::Leave;
            }
            if (scan.OverflowType == WriteRefusedKind) return Took::Leave;
            noteCurrentShutdown();
            break;
    }
    return Took::Scan;
}

// Whether the box is still taken to send in step: no fault and no status change so far (Stop may
// have been pressed).
bool boxInStep() {
    const LinkState& link = linkState();
    return decodedScan().OverflowType == 0 && link.VekLastStatus == link.VekExpectedStatus;
}

// The bytes on the line when Stop was pressed that were no whole scan yet (a scan still coming,
// or one whose rest the box had not sent): not kept, and the run is told as stopped, since it was;
// the event log counts them.
void noteNotKeptAtStop(int bytes) {
    logstatus(
        "Stop pressed while a scan was part-way on the line : " + CStr(bytes) + " bytes not kept",
        false, "BLK");
}

// The stream is over: Stop was pressed (`atStop`), or the line hung up. The scans its bytes still
// show whole are taken, the last frame among them when the bytes end where it ends. At Stop, a
// frame the bytes end part-way through is the scan on its way when Stop was pressed; a frame the
// box broke off with more behind it, or bytes that are no scan, are told as before, since the box
// sent them so before Stop. After a hang-up nothing more is told (the lost link has its own
// message).
void takeLastScans(bool atStop) {
    AcquireRunState& a = acquireRunState();
    DecodedScan& scan = decodedScan();
    while (boxInStep()) {
        const StreamRead r = a.Stream.take(scan.ScanBuffer);
        if (r.outcome == StreamOutcome::Nothing) break;
        if (handleRead(r) != Took::Scan) return;
    }
    while (boxInStep()) {
        const int held = a.Stream.held();
        const StreamRead r = a.Stream.takeLast(scan.ScanBuffer, atStop);
        if (r.outcome == StreamOutcome::Nothing) break;
        if (r.outcome == StreamOutcome::Cut && held <= r.length) {
            noteNotKeptAtStop(held);
            return;
        }
        if (r.outcome == StreamOutcome::NotAScan) {
            // Told, but no overflow: nothing more was coming.
            endOnBrokenFrame(r.outcome, r.length);
            return;
        }
        if (handleRead(r) != Took::Scan) return;
    }
    // Bytes still coming when the run was stopped.
    if (atStop && boxInStep() && a.Stream.held() > 0) noteNotKeptAtStop(a.Stream.held());
}

enum class Batch {
    Empty,  // nothing was waiting
    Taken,  // scans were taken (or a broken-off frame or status change ended the loop)
    Leave,  // a fault that leaves the loop at once
    Lost,   // the line hung up
};

// One pass: the bytes waiting are read, and every scan they show whole is taken in order, each
// decoded, checked, kept in the rings and written to the run file as a pass of its own would (a
// frame whose rest is still on its way, or which waits for more of the next frame, is taken by a
// later pass). The pictures and status displays follow once, for the newest scan. A program held
// up for a while (a slow draw, the screen busy) so catches up with everything the port kept
// meanwhile.
Batch takeWaitingScans() {
    DecodedScan& scan = decodedScan();
    AcquireRunState& a = acquireRunState();
    if (a.FallingBehind) {
        // The backlog grew second after second: the box sends faster than the program keeps.
        // As at a port too full, the new length byte is read and what waits behind it is kept
        // for the report.
        const StreamRead r = a.Stream.giveUp();
        scan.RxBytesWaiting = qint16(std::clamp(r.waiting, 0, 32767));
        if (r.waiting > 0) scan.RxScanLength = qint16(r.length);
        endCutShort("the scans came faster than the program could take them");
        endAsFault(1);
        return Batch::Leave;
    }
    const int held = a.Stream.held();
    const int waiting = a.Stream.look();
    // What the port kept since the last pass: the backlog of a program held up (the stream's
    // own bytes, a frame waiting for what follows it, are none).
    noteBacklog(waiting < 0 ? waiting : waiting - held);
    if (waiting < 0) {
        // A line that hung up (the box unplugged or switched off) brings nothing more: the run
        // ends with what it has, the last scan among it when it came whole.
        takeLastScans(false);
        endAsFault(LinkLostKind);
        return Batch::Lost;
    }
    bool took = false;
    while (runGoesOn()) {
        const StreamRead r = a.Stream.take(scan.ScanBuffer);
        if (r.outcome == StreamOutcome::Nothing) break;
        took = true;
        if (handleRead(r) == Took::Leave) return Batch::Leave;
    }
    return took ? Batch::Taken : Batch::Empty;
}

// Reads and keeps scans until the run ends, by Stop or by a fault.
void readScansUntilTheRunEnds() {
    while (runGoesOn()) {
        const Batch batch = takeWaitingScans();
        showBatchStatus();
        if (batch == Batch::Leave) return;
        if (batch == Batch::Lost) break;
        drawWhenTheLineIsQuiet();
        refresh();
        // A depth run's box is silent while the winch stands; a time run's sends on. Silent
        // means no byte: a scan in doubt is taken only once the next one has come far enough.
        if (!depthRun()) {
            const AcquireRunState& a = acquireRunState();
            const quint32 heard = a.Stream.lastArrival();
            watchSilence(timeRunSilenceWarningMs(settings().SamplingInterval),
                         qint32(heard - a.LastScanTick) > 0 ? heard : a.LastScanTick);
        }
        // The one yield of a pass. With nothing on the line the loop sleeps until bytes arrive,
        // a window event or timer is due (Stop among them), or the next refresh is near.
        if (batch == Batch::Empty)
            ComWaitInput(linkState().VekPort, IdleWaitMs, [] { return !runGoesOn(); });
        else
            DoEvents();
    }
}

}  // namespace

void acquireScanLoop() {
    readScansUntilTheRunEnds();
    // Stopped by the operator: the last scans are those the bytes read show whole, the last frame
    // among them when nothing follows it (a depth run's box is silent while the winch stands).
    if (!runState().LoggingActive && boxInStep()) {
        if (acquireRunState().Stream.look() >= 0) takeLastScans(true);
        showBatchStatus();
    }
    // A draw put off in the last passes (Stop or a fault came while the box's next scan was
    // arriving) is made now: the gauges and the deviation views are drawn nowhere else at the end
    // of a run, so the last scans would stay off the screen.
    AcquireRunState& a = acquireRunState();
    if (a.RedrawPending) {
        a.RedrawPending = false;
        drawAcceptedViews();
    }
}

namespace {

// ---- the end of the run

// The talk with the box at the end of a run, for its lifetime. On a line that hung up nothing is
// sent (the power-down logs that the line is gone). A box that stopped answering on a line still
// open is sent its power-down all the same, since the tool may still be powered, but without a
// message per command: the run's end tells the operator once.
class RunEndTalk {
  public:
    RunEndTalk() {
        LinkState& link = linkState();
        const bool boxGone = decodedScan().OverflowType == LinkLostKind;
        link.LineLost = boxGone && !acquireRunState().BoxSilent;
        link.QuietWhenSilent = boxGone;
    }
    ~RunEndTalk() {
        linkState().LineLost = false;
        linkState().QuietWhenSilent = false;
    }
    RunEndTalk(const RunEndTalk&) = delete;
    RunEndTalk& operator=(const RunEndTalk&) = delete;
};

// The status bar's text from before a silence warning back.
void endSilenceWarning() {
    AcquireRunState& a = acquireRunState();
    if (!a.SilenceShown) return;
    a.SilenceShown = false;
    linkScreen().StatusText = a.StatusTextBeforeSilence;
    linkScreen().changed();
}

// The main run's report of the frame that ended its loop without Stop.
void reportFrameFault() {
    DecodedScan& scan = decodedScan();
    const int port = linkState().VekPort;
    const qint16 kind = scan.OverflowType;
    if ((kind == 0 || kind == 1) && runState().LoggingActive) {
        // A frame the box broke off was told when it was found; nothing overflowed. After a
        // status change the scan received is the frame's own bytes: those read behind it, to show
        // it whole, are the next frame's.
        if (kind == 1 || !acquireRunState().FrameBroken) {
            const int received = kind == 0 ? scan.ScanBytesRead : scan.RxBytesWaiting - 1;
            logRed("Buffer overflow type " + CStr(int(kind)) + " acquiring Vek data");
            logRed("Expected " + CStr(int(scan.RxScanLength)) + " chars.  Rec'd " + CStr(received) +
                   " chars");
        }
        setSpeedShown(0);
        // The bytes read and not taken, then those waiting now, follow the kept ones, as far as
        // the buffer reaches; the drain discards the rest.
        const auto keep = [&scan](int byte) {
            if (scan.ScanBytesRead >= DecodedScan::ScanBufferSize) return;
            ++scan.ScanBytesRead;
            scan.ScanBuffer(scan.ScanBytesRead) = byte;
        };
        for (const int byte : acquireRunState().Stream.takeHeld()) keep(byte);
        const int waiting = ComStatus(port);
        for (int i = 0; i < waiting && scan.ScanBytesRead < DecodedScan::ScanBufferSize; ++i)
            keep(ComGetc(port));
    }
}

// The three red lines of a tool-current shutdown; the speed shows 0.
void reportCurrentShutdown() {
    logCurrentShutdownLines();
    setSpeedShown(0);
}

// The red line naming the port whose line hung up or whose box no longer answers; the speed
// shows 0.
void reportLinkLost() {
    logRed(boxGoneLine(acquireRunState().BoxSilent));
    setSpeedShown(0);
}

// The fault reports both runs make before the power-down, while the current that ended the run
// is still the one read (the power-down zeroes it).
void reportRunFault() {
    const qint16 kind = decodedScan().OverflowType;
    if (kind == 4) reportCurrentShutdown();
    if (kind == LinkLostKind) reportLinkLost();
}

}  // namespace

bool logRunSummary() {
    RunState& run = runState();
    const AcquireRunState& a = acquireRunState();
    run.ElapsedMinutes =
        float(Val(Format(double(GetTickCount() - a.StartTick) / 60000.0, "##0.0")));
    logBlue("Logging run finished - time elapsed " + CStr(run.ElapsedMinutes) + " mins");
    const bool fileWritten = run.RecordData && !run.RunFileName.isEmpty();
    if (fileWritten) {
        qint32 scans = 0;
        float first = 0;
        float last = 0;
        QString units;
        checkfiledepthrange(run.RunFileName, scans, first, last, units);
        if (scans > 0) {
            logBlue("Depth range on file " + Format(double(first), "###0.00") + " to " +
                    Format(double(last), "###0.00"));
            if (run.ElapsedMinutes > 0) {
                // An append's speed is this run's: the scans already on file took their own time.
                double distance = std::abs(double(first) - last);
                if (run.AppendToLatestRun) {
                    const bool metres = depthUnitsOfField(units) == DepthUnits::Metres;
                    distance = std::abs(double(a.RunFirstDepth) - a.RunLastDepth) *
                               (metres ? 1.0 : FeetPerMetreExact);
                }
                logBlue("Average logging speed " + Format(distance / run.ElapsedMinutes, "#0.0"));
            }
        } else {
            logBlue("NOTE : No data scans written to file.");
        }
    } else if (!run.RecordData) {
        logBlue("Depth range tripped by tool " +
                Format(double(liveRings().FirstScanDepth), "###0.00") + " to " +
                Format(double(liveRings().LastScanDepth), "###0.00"));
    }
    return fileWritten;
}

qint32 runScansOnFile() {
    const RunState& run = runState();
    if (!run.RecordData || run.RunFileName.isEmpty()) return 0;
    // A scan the disk refused was counted but is not on file.
    const qint32 refused = decodedScan().OverflowType == WriteRefusedKind ? 1 : 0;
    return std::max(acquireRunState().RunScans - refused, 0);
}

void copyNotesAndBackup() {
    const RunState& run = runState();
    step(9);
    const QString hole = runSetupFieldsFromHoleAndSampling().HoleID;
    try {
        updatefilenotestext(hole, run.RunFileName);
    } catch (const platform::RuntimeFault& f) {
        logWriteRefused("notes copy", run.RunFileName, f);
    }
    try {
        backuploggingrun(run.RunFileName);
    } catch (const platform::RuntimeFault& f) {
        logWriteRefused("backup copy", run.RunFileName, f);
    }
}

namespace {

// After a normal end: Stop off, the winch controls back, state "OFF", the caliper window for a
// caliper tool (Start stays off) or Start on, then the after-run choice.
void finishNormalEnd() {
    screen().setStopEnabled(false);
    screen().showWinchControlsAfterRun();
    appState().ProgramState = ProgramState::Off;
    // The run is over: the odometer no longer shows the speed its last scans gave.
    setSpeedShown(0);
    if (equipmentState().CurrentToolRec.CaliperArm != 0) {
        screen().setStartEnabled(false);
        screen().showCaliperButton();
        screen().frmCaliperControl();
    } else {
        screen().setStartEnabled(true);
    }
    Wait(100);
    DoEvents();
    screen().frmContinue();
}

// Why the run ended before Stop, when the end report and a message of its own tell it: a lost
// link has its own line and message.
QString causeToTell() {
    if (decodedScan().OverflowType == LinkLostKind) return {};
    return acquireRunState().EndCause;
}

// A run that ended before Stop (the box, the line or the disk failed it): the data lamp idle and
// the message that names the cause and the scans kept. The box lamp is left as the box's answer
// to the power-down coloured it.
void tellRunCutShort(const QString& cause) {
    // No scans come. The box lamp shows what the box answered to the power-down.
    ShowDataActivity(mainScreenLamps(), false);
    const RunState& run = runState();
    const QString removed = acquireRunState().RemovedRunFile;
    QString text = "The logging run ended before Stop was pressed: " + cause + ".";
    if (run.RecordData && !run.RunFileName.isEmpty())
        text += "\r\nThe run file " + QFileInfo(run.RunFileName).fileName() + " keeps the " +
                CStr(runScansOnFile()) + " scans of this run received before it ended.";
    else if (run.RecordData && !removed.isEmpty())
        text += "\r\nNo scan of this run reached the run file " + removed + ", which was removed.";
    else
        text += "\r\nRecording was off: " + CStr(acquireRunState().RunScans) +
                " scans were shown, none written.";
    // A box that broke off a scan, or went quiet, is a fault of the line; the rest of the data.
    MsgBox(text, vbOKOnly + vbExclamation,
           decodedScan().OverflowType == 0 && !acquireRunState().EndCauseInData
               ? "Communications error"
               : "Data error");
}

// The end report's red line "Run ended before Stop : " and the cause, and the message of
// `tellRunCutShort`, for a run cut short; nothing after Stop, nor for a lost link, which has its
// own line and message.
void logEndCause() {
    const QString cause = causeToTell();
    if (!cause.isEmpty()) logRed("Run ended before Stop : " + cause);
}

void tellEndCause() {
    const QString cause = causeToTell();
    if (!cause.isEmpty()) tellRunCutShort(cause);
}

// Whether the box went before the run had a scan: the set-up or the start of the stream found it
// gone, or its line hung up before a scan was kept (the frames before the first scan are read
// and not shown). Nothing of the run is on the screen or on file.
bool linkLostBeforeFirstScan() {
    return decodedScan().OverflowType == LinkLostKind && acquireRunState().RunScans == 0;
}

// After the power-down attempt of a run whose line hung up or whose box no longer answers: the
// screen of a lost link (lamps and status bar as when it goes between runs) and the message that
// names the lost link and the file kept.
void tellLinkLost() {
    // The lamps and the status bar no longer say the box is there, as when the link goes between
    // runs.
    showLinkLost();
    const RunState& run = runState();
    const QString port = CStr(int(linkState().VekPort));
    const bool before = linkLostBeforeFirstScan();
    const bool began = decodedScan().ScansReceived > 0;
    QString text = "The link to the Vek on COM" + port +
                   (!before ? " was lost during the run."
                    : began ? " was lost during the run, before its first scan."
                            : " was lost before the run began.");
    if (!before && run.RecordData && !run.RunFileName.isEmpty())
        text += "\r\nThe run file " + QFileInfo(run.RunFileName).fileName() +
                " keeps every scan received.";
    text += "\r\nCheck the cable and the box, then search for the Vek again.";
    MsgBox(text, vbOKOnly + vbCritical, "Communications error");
}

// Whether the run ended before it could record: its new file's header was not written (the disk
// refused it, or the file could not be made), so the stream never started and no scan was kept.
bool headerNotWritten() {
    return decodedScan().OverflowType == WriteRefusedKind && acquireRunState().RunScans == 0;
}

// A run that ended before its first scan, its box gone or its file's header not written, leaves
// the screen as Start found it: the banner and whatever the run drew gone, nothing to stop, the
// winch controls back, state "OFF", and Start on (after a lost box it refuses a run until a
// search finds the box again), or the caliper button for a caliper tool, whose run starts from
// its arm's window.
void backToReadyBeforeFirstScan() {
    screen().hideBanner();
    screen().clearLogPicture();
    screen().setStopEnabled(false);
    screen().showWinchControlsAfterRun();
    appState().ProgramState = ProgramState::Off;
    if (equipmentState().CurrentToolRec.CaliperArm != 0) {
        screen().setStartEnabled(false);
        screen().showCaliperButton();
    } else {
        screen().setStartEnabled(true);
    }
}

// The tool quietened and powered down, with whatever the port still holds discarded.
void powerDownAtRunEnd(const RunEnding& ending) {
    LinkState& link = linkState();
    const int port = link.VekPort;
    const RunEndTalk talk;
    if (!ending.stopCommand.isEmpty()) {
        link.CheckStatusAfterCommand = false;
        if (!link.LineLost) Vek_Command(ending.stopCommand);
    }
    step(8);
    if (ComStatus(port) > 0) Com_Flush(port, 1);
    screen().setLoggingTimeEnabled(false);
    Vek_PowerOFF_Reset();
    link.CheckStatusAfterCommand = true;
}

}  // namespace

void reportLoopEnd(const RunEnding& ending) {
    if (ending.reportsFrames) reportFrameFault();
    reportRunFault();
}

void logCurrentShutdownLines() {
    logRed("Tool current was " + CStr(decodedScan().ToolCurrent) + " ma");
    logRed("Exceeds factory recommended maximum of " +
           CStr(int(CLng(equipmentState().CurrentToolRec.MaxCurrent * 1.2))) + " ma");
    logRed("Tool shut down.");
}

void endRun(const RunEnding& ending) {
    const RunState& run = runState();
    const qint16 kind = decodedScan().OverflowType;

    if (ending.forgetsGoneBoxFirst) forgetEmptyRunOfEndedRun();
    endSilenceWarning();
    reportLoopEnd(ending);
    if (!ending.forgetsGoneBoxFirst) forgetEmptyRunOfEndedRun();
    powerDownAtRunEnd(ending);
    step(8);

    const bool fileWritten = logRunSummary();
    logEndCause();

    screen().hideBarTool(ending.barTool);
    if (ending.hidePanel) ending.hidePanel();
    if (ending.drawLogs) {
        DoEvents();
        Wait(50);
        ending.drawLogs();
    }

    if (fileWritten) copyNotesAndBackup();
    if (RunFileScreen* s = runFileScreen()) s->setBusyPointer(false);

    if (linkLostBeforeFirstScan() || headerNotWritten()) {
        // The message, or the event log's red lines, stand over the screen as the operator will
        // find it.
        ShowVekStatus(mainScreenLamps());
        backToReadyBeforeFirstScan();
        if (kind == LinkLostKind)
            tellLinkLost();
        else
            screen().frmEventLog();
    } else if (kind > 0) {
        screen().setStopEnabled(true);
        ShowVekStatus(mainScreenLamps());
        tellEndCause();
        if (kind == 1)
            screen().frmBufferOverflow();
        else if (kind == LinkLostKind)
            tellLinkLost();
        else
            screen().frmEventLog();
    } else {
        // A run cut short by the box (a time-out, a status change): the operator is told before
        // the after-run choice, which goes on as after Stop.
        tellEndCause();
        const ToolKind& tool = toolKindOf(toolCode());
        // Post-processing works on the run file: a run that recorded nothing has none.
        if (fileWritten && tool.ealPostProcessing) screen().frmEAL(run.RunFileName);
        if (fileWritten && tool.elk) screen().frmELK(run.RunFileName);
        DoEvents();
        Wait(100);
        if (ending.drawLogs) ending.drawLogs();
        finishNormalEnd();
    }
    setmenustateFromLink(MenuState::Enabled);
}

AcquireScreen* acquireScreen() {
    return installedScreen;
}

AcquireScreen& acquireScreenInUse() {
    if (!installedScreen)
        platform::raiseFault(platform::errApplicationDefined,
                             "The main screen of the logging run is not installed");
    return *installedScreen;
}

void setAcquireScreen(AcquireScreen* s) {
    installedScreen = s;
}

AcquireRunState& acquireRunState() {
    return platform::ownedState<AcquireRunState>();
}

void Vek_AcquireData_Pulse() {
    const platform::RoutineScope routineScope(routineName);
    RunGoingFlag going;
    step(0);
    screen();  // no run without its screen
    const EquipmentState& eq = equipmentState();
    const QString hole = runSetupFieldsFromHoleAndSampling().HoleID.trimmed();
    const QString fileId = eq.CurrentToolRec.FileIdentifier(eq.ToolModeIndex).trimmed();

    resetRun();
    prepareSpecialTools();
    if (!chooseRunFile(hole, fileId)) return;
    step(1);
    logRunHeader(hole, fileId, "");
    if (!setUpBox()) {
        endAsFault(LinkLostKind);
    } else if (!startStream()) {
        acquireRunState().WriteFailed = true;
        endAsFault(WriteRefusedKind);
    } else {
        acquireScanLoop();
    }
    RunEnding ending;
    ending.barTool = "MB-Bullseye";
    ending.reportsFrames = true;
    ending.forgetsGoneBoxFirst = true;
    ending.drawLogs = &drawLiveLogs;
    endRun(ending);
}

// ---------------------------------------------------------------------------------------------
// The rules

QString runFilePattern(const QString& projectFolder, const QString& hole, const QString& fileId) {
    return platform::joinPath(projectFolder, hole + "_" + fileId + "_*.trv");
}

QString runFilePath(const QString& projectFolder, const QString& hole, const QString& fileId,
                    int run) {
    return platform::joinPath(projectFolder,
                              hole + "_" + fileId + "_" + Format(double(run), "00") + ".trv");
}

ScanSpacingNotice scanSpacingNotice(float spacing, float interval, double depthFactor, float depth,
                                    DepthUnits units) {
    const double step = double(interval) * 0.01 * depthFactor;
    if (!(step > 0) || !(double(spacing) > 1.5 * step)) return {};
    // The step and the spacing as the run's sampling names them: centimetres, or inches in feet.
    const bool feet = units != DepthUnits::Metres;
    const double perUnit = feet ? 0.0254 : 0.01;
    const QString unit = feet ? " ins" : " cms";
    const QString apart = Format(double(spacing) / perUnit, "0.0") + unit;
    const QString asked = CStr(std::round(double(interval) * 0.01 / perUnit * 100) / 100) + unit;
    const QString at =
        Format(double(depth) / (feet ? MetresPerFoot : 1.0), "#,##0.00") + (feet ? " ft" : " m");
    return {"Scans " + apart + " apart at " + at + " where the run logs every " + asked +
                ": the Vek sends no more scans than its line carries at this speed. Slow the "
                "winch to log every " +
                asked,
            "Scans " + apart + " apart, not " + asked + ": slow the winch"};
}

QString samplingCommand(SamplingMethod method, VekBoxModel model, float interval, bool up) {
    if (method == SamplingMethod::Depth) {
        const double step =
            model == VekBoxModel::Vek2Plus ? double(interval) : double(interval) * 4;
        return QString("TD") + (up ? "-" : "+") + Format(step, "##0");
    }
    // The box takes a time step in whole hundredths of a second and refuses any other ("TT1.5").
    // A step of whole hundredths, kept as a Single, is not always a whole number once multiplied
    // by 100 (8.1 s gives 810.0001, 9.9 s 989.9999): it is told as the hundredths it holds.
    const double grain = boxLimits(BoxNumber::TimeStep).grain;
    if (onGrain(interval, grain)) return "TT" + CStr(qint64(std::llround(interval / grain)));
    return "TT" + CStr(float(interval * 100.0f)).trimmed();
}

int powerCommandSlot(VekBoxModel model, int cableLength) {
    if (model == VekBoxModel::Vek2Plus) return cableLength <= 500 ? 1 : 2;
    if (model == VekBoxModel::Vek4) {
        if (cableLength <= 500) return 1;
        if (cableLength <= 1000) return 2;
        if (cableLength <= 1500) return 3;
        return 4;
    }
    return 0;
}

QString dataFormatCommand(ToolModeKind mode, const QString& toolId, const QString& formatList) {
    const char* fixedFormats = toolKindOf(toolId).fixedFormats;
    const QString list = fixedFormats ? QString::fromLatin1(fixedFormats) : formatList.trimmed();
    if (mode == ToolModeKind::Pulse) return "I" + list;
    if (mode == ToolModeKind::Mux) return "i" + list;
    return {};
}

QString statusChangeCause(int received, int expected) {
    // The error bits the box set say what went wrong, in the words its status replies use.
    return "the box's status changed: it sent status byte " + CStr(received) +
           statusErrorNote(received) + " where its idle status " + CStr(expected) + " was expected";
}

QString lastRunLabel(int runCount, const QString& dateText) {
    if (runCount == 1) return "Tool has been run once so far on " + dateText;
    return "Tool has " + CStr(runCount) + " runs so far, last run " + dateText;
}

QString depthRangeLabel(float first, float last, const QString& units) {
    return "Depth range on file  " + CStr(first) + "  to  " + CStr(last) + "  " + units;
}

void splitMinutes(float minutes, qint32& hours, float& part) {
    if (minutes < 60) {
        hours = 0;
        part = float(roundHalfEven(double(minutes) * 10.0) / 10.0);
    } else {
        hours = qint32(minutes / 60);
        part = float(roundHalfEven(double(minutes) - double(hours) * 60.0));
    }
}

float remainingMinutes(double speedShown, float depthMetres, float drillerDepth, bool up,
                       double depthUnitFactor) {
    if (!(speedShown > 0)) return -1.0f;
    const double depth = double(depthMetres) * depthUnitFactor;
    const double distance = up ? depth : double(drillerDepth) - depth;
    return float(distance / speedShown);
}

void bullseyeWindow(float lastDepth, float size, bool up, float& start, float& end) {
    const float rounded = float(roundHalfEven(double(lastDepth) * 10.0) / 10.0);
    if (up) {
        start = rounded;
        end = start + size;
    } else {
        end = rounded;
        start = end - size;
        if (start < 0) {
            start = 0;
            end = size;
        }
    }
}

int timeRunSilenceWarningMs(float interval) {
    return std::max(2000, int(CLng(double(interval) * 3000.0)));
}

int silenceLimitMs(SamplingMethod method, float interval, float lastSpeed, double depthUnitFactor) {
    if (method == SamplingMethod::Depth) {
        const double speed = std::abs(double(lastSpeed));
        if (!(speed > 0)) return 2000;
        const double stepMinutes = double(interval) * 0.01 * depthUnitFactor / speed;
        return int(std::clamp(2.0 * stepMinutes * 60000.0, 2000.0, 3600000.0));
    }
    return std::max(2000, int(CLng(double(interval) * 2000.0)));
}
