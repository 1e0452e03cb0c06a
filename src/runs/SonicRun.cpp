#include "runs/SonicRun.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "datafiles/RunFileScreen.h"
#include "display/SonicDisplay.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "link/SonicScan.h"
#include "link/SonicStream.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/LiveRingUpdates.h"
#include "runs/RunFileWriter.h"
#include "runs/RunStatusDisplays.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

SonicScreen* installedSonicScreen = nullptr;

const QString routineName = "VekFunctions-Vek_AcquireData_Sonic";

AcquireScreen& screen() {
    return acquireScreenInUse();
}

SonicScreen& sonic() {
    if (!installedSonicScreen)
        platform::raiseFault(platform::errApplicationDefined,
                             "The sonic display of the logging run is not installed");
    return *installedSonicScreen;
}

float speedShown() {
    return float(runDisplays().Odometer[1].Value);
}

// How long the box sends no frame before the run takes it as standing still: two firing
// intervals, or, on a line slower than the shots, two of the frames the line carries (at 9600 baud
// a frame of 1000 samples takes 3.15 s, and of shots a second one in four goes).
int standingStillMs() {
    const RunState& run = runState();
    const int limit = silenceLimitMs(SamplingMethod::Time, run.SonicFiringRate);
    const int baud = linkState().VekBaudRate;
    if (baud <= 0 || !(run.SonicFiringRate > 0)) return limit;
    const double lineSeconds = run.SonicFrameLength * 10.0 / baud;
    const int shots = int(std::ceil(lineSeconds / double(run.SonicFiringRate) - 1e-9));
    return limit * std::max(shots, 1);
}

// Step 2: the run's state from fresh.
void resetRun() {
    AppState& app = appState();
    resetRunStart();
    // The toolbar offers "Colour" while the wiggle traces are on the screen.
    app.SonicViewCycle = 1;
    app.SonicTraceView = true;
    app.SonicColourView = false;
}

// Step 5: the box and the tool. False when the box did not answer: the run then ends at once, as
// one whose link was lost, having sent nothing more.
bool setUpBox() {
    AppState& app = appState();
    LinkState& link = linkState();
    const EquipmentState& eq = equipmentState();
    RunState& run = runState();
    acquireRunState().StartTick = GetTickCount();
    app.ProgramState = ProgramState::Acquire;
    SetUpTalk talk;
    if (!talk.took(Vek_PowerOFF_Reset())) return false;
    platform::setStep(2);
    const VekBoxModel model = link.VekModel;
    if (!talk.send(samplingCommand(settings().LoggingMethod, model, settings().SamplingInterval,
                                   eq.LogDirection == LogDirection::Up)))
        return false;
    if (settings().LoggingMethod == SamplingMethod::Depth && !talk.send("TO600")) return false;
    if (model == VekBoxModel::Vek4 && !talk.send("ER56")) return false;
    const bool powered = talk.send(
        eq.CurrentToolRec
            .PowerCommandVek4(eq.ToolModeIndex, sonicPowerSlot(eq.CurrentWinchRec.CableLength))
            .trimmed());
    link.ToolPowerOn = true;
    if (!powered || !talk.send("X")) return false;
    run.SonicFrameLength = qint16(sonicFrameLength(run.SonicSampleCount));
    if (!talk.send(sonicSetupCommand(run.SonicFiringRate, run.SonicGain, run.SonicSampleCount)))
        return false;
    logstatus("Vek firmware version : " + link.VekFirmwareVersion, false, "BLK");
    logstatus("Tool firmware version : " + link.ToolFirmwareVersion, false, "BLK");
    DoEvents();
    return true;
}

// Step 6: the log picture cleared, the sonic panel placed, the rows that fit above it.
void setUpDisplay() {
    DisplayState& display = displayState();
    screen().hideBanner();
    screen().clearLogPicture();
    const int top = sonic().showSonicPanel();
    display.SonicNearGain = float(Val(sonic().nearAmplitudeText()));
    display.SonicFarGain = float(Val(sonic().farAmplitudeText()));
    display.SonicMaxRowsTraces = qint32(CLng(double(top) - 70.0) / 15);
    display.SonicMaxRowsColour = 5 * display.SonicMaxRowsTraces;
    display.SonicRowCount = 0;
    DoEvents();
}

// Step 7: the stream started with whatever the port held discarded.
void startStream() {
    LinkState& link = linkState();
    DecodedScan& scan = decodedScan();
    const int port = link.VekPort;
    scan.RxBytesWaiting =
        qint16(std::min(ComStatus(port), int(std::numeric_limits<qint16>::max())));
    if (scan.RxBytesWaiting > 0) Com_Flush(port, 1);
    Wait(200);
    DoEvents();
    link.CheckStatusAfterCommand = false;
    Vek_Command("#Sa");
    link.CheckStatusAfterCommand = true;
    screen().setBarToolEnabled("MB-Sonic", true);
    scan.ScansReceived = 0;
    acquireRunState().LastScanTick = GetTickCount();
}

// A frame not shown read in step with the box, or one behind which the next is not: its status,
// depth and current are not known to be the box's, and the run ends on frames out of step, naming
// no status.
void endOutOfStep() {
    logstatus(
        "Sonic frame read out of step with the Vek : its depth and time step do not "
        "follow the frame before",
        true, "RED");
    endCutShort(
        "the box's frames came out of step with the program (a byte lost or added on "
        "the line)");
    linkState().VekLastStatus = -1;
}

// The stream's first two frames follow each other, but not both hold the idle status where the
// status stands: the box may report a fault as it starts, or bytes were lost or added, and the
// bytes do not tell which (a shot read at one shift reads like the next, its status place and
// all). No status is named; the status request after the run shows the box's own.
void endFirstFramesNotIdle() {
    const QString idle = CStr(int(linkState().VekExpectedStatus));
    logstatus("Sonic frames 1 and 2 from the Vek do not both hold its idle status " + idle +
                  " : a fault the Vek reports as it starts, or frames read out of step",
              true, "RED");
    endCutShort("the box's first two frames did not both hold its idle status " + idle +
                " where the program reads it (a fault the box reports as it starts, or a byte "
                "lost or added on the line)");
    linkState().VekLastStatus = -1;
}

// One frame shown whole and in step, whose last byte the program read at `readAt`
// (`readWithNext`: in the same read as the next frame's first bytes): decoded, filtered, shown,
// kept and drawn.
void handleFrame(const OneBasedBuffer<qint32>& buffer, quint32 readAt, bool readWithNext) {
    DecodedScan& scan = decodedScan();
    LinkState& link = linkState();
    const AppState& app = appState();
    AcquireRunState& a = acquireRunState();
    ++scan.ScansReceived;
    a.LastScanTick = GetTickCount();
    Vek_GetSonicValues(buffer);
    // A status change ends the run; the frame is not shown, kept or drawn.
    noteStatusChange();
    if (link.VekLastStatus != link.VekExpectedStatus) return;
    if (scan.DepthPlausible) {
        // The run's time goes on by each decoded frame's step, so that the file's scans carry the
        // time elapsed and its time span is the run's.
        const qint64 sum = qint64(scan.RunTime) + scan.ScanTimeStep;
        scan.RunTime = qint32(std::min<qint64>(sum, std::numeric_limits<qint32>::max()));
    }
    FilterSonicWaveforms();
    showVekCurrentOnMainScreen();
    shutDownOnHighCurrent();
    if (scan.DepthPlausible) {
        // The speed is measured by the box's clock, which times every shot: a frame taken only
        // once the next one's marks came (the last at Stop, however long after the winch stood),
        // or read in a burst by a busy program, carries the speed the box's frames show.
        FrameTime frame;
        frame.timeStep = scan.ScanTimeStep;
        frame.readAt = readAt;
        frame.readWithNext = readWithNext;
        showFrameDepthSpeed(frame);
        platform::setStep(4);
        screen().setStopEnabled(speedShown() == 0);
    }
    if (scan.DepthInRange && scan.ScanToRecord) {
        ringAddDepthAndTime();
        if (!keepScan(&Vek_SaveSonicScan)) return;
        Vek_ShowLoggingProgress();
    }
    if (scan.ScanToRecord) {
        // The toolbar's sense: the trace view flag is set while the traces are shown.
        if (app.SonicTraceView)
            sonic().drawsonicwavelogs();
        else if (app.SonicColourView)
            sonic().drawsonicdensitylogs();
    }
}

// What a read off the stream does to the run (`lastRead`: when the stream last found bytes).
void handleRead(const SonicRead& r, const OneBasedBuffer<qint32>& buffer, quint32 lastRead) {
    decodedScan().RxBytesWaiting =
        qint16(std::min(r.waiting, int(std::numeric_limits<qint16>::max())));
    if (r.outcome == SonicOutcome::OutOfStep) {
        if (r.idleUnseen)
            endFirstFramesNotIdle();
        else
            endOutOfStep();
    } else if (r.outcome == SonicOutcome::Frame) {
        handleFrame(buffer, r.arrivedAt, r.waiting > 0 && r.arrivedAt == lastRead);
        noteCurrentShutdown();
    }
}

// Whether the box is still taken to send in step: no fault and no status change so far (Stop may
// have been pressed).
bool boxInStep() {
    const LinkState& link = linkState();
    return decodedScan().OverflowType == 0 && link.VekLastStatus == link.VekExpectedStatus;
}

// The stream is over (Stop, or the line hung up): the frames its bytes still show whole are taken,
// the last among them when nothing behind it says otherwise.
void takeLastFrames(SonicStream& frames, OneBasedBuffer<qint32>& buffer) {
    while (boxInStep()) {
        const SonicRead r = frames.takeLast(buffer);
        if (r.outcome == SonicOutcome::Nothing) break;
        handleRead(r, buffer, frames.lastArrival());
    }
}

// Step 8: one frame at most per pass, 40 ms a pass. Each pass reads what waits; a frame is taken
// once the next one's marks show it whole and in step (one frame behind the line), and the last
// one at Stop.
void frameLoop() {
    const RunState& run = runState();
    const AcquireRunState& a = acquireRunState();
    OneBasedBuffer<qint32> buffer(SonicFrameBufferBytes);
    SonicStream frames(run.SonicSampleCount, run.SonicFiringRate);
    bool stopSeen = false;
    while (runGoesOn()) {
        platform::setStep(4);
        if (frames.look() < 0) {
            // The line hung up (the box unplugged or switched off): nothing more will come.
            takeLastFrames(frames, buffer);
            endAsFault(LinkLostKind);
            break;
        }
        handleRead(frames.take(buffer), buffer, frames.lastArrival());
        // The depth odometer goes on to the box's newest depth: a frame is taken once the marks of
        // the next have come, and they tell where the tool is now (from the third frame on: the
        // run reads the first two without their depths).
        qint32 count = 0;
        if (boxInStep() && decodedScan().ScansReceived >= 2 && frames.newestDepth(count))
            showNewestSonicDepth(scandecode::depthMetres(count));
        // A box that sends no frame for two of its frame intervals stands still: the speed shows 0
        // and the run can be stopped.
        if (GetTickCount() - a.LastScanTick >= quint32(standingStillMs())) {
            if (speedShown() != 0) {
                runDisplays().Odometer[1].Value = 0;
                runDisplays().changed();
            }
            screen().setStopEnabled(true);
        }
        // The tool shoots on its own clock, whatever the sampling: a stream silent for three
        // shots has stopped, and the operator is told as in a time run. Silent means no byte: on
        // a 9600-baud line a frame takes longer than three shots to come in whole.
        watchSilence(timeRunSilenceWarningMs(run.SonicFiringRate), frames.lastArrival());
        Wait(40);
        stopSeen = !run.LoggingActive;
        DoEvents();
    }
    // Stopped by the operator: the last frame is taken when nothing behind it says otherwise.
    if (!run.LoggingActive && boxInStep() && frames.look() >= 0) takeLastFrames(frames, buffer);
    // The odometers then show the moment of Stop, once more: the depth of the last frame taken;
    // the speed stays the one its frames showed (no frame times a reading after it).
    if (stopSeen) Vek_ShowDepthSpeed();
}

}  // namespace

SonicScreen* sonicScreen() {
    return installedSonicScreen;
}

void setSonicScreen(SonicScreen* s) {
    installedSonicScreen = s;
}

void Vek_AcquireData_Sonic() {
    const platform::RoutineScope routineScope(routineName);
    platform::setStep(0);
    RunGoingFlag going;
    screen();  // no run without its screens
    sonic();
    const EquipmentState& eq = equipmentState();
    const QString hole = runSetupFieldsFromHoleAndSampling().HoleID.trimmed();
    const QString fileId = eq.CurrentToolRec.FileIdentifier(eq.ToolModeIndex).trimmed();

    screen().prepareBarTool("MB-Sonic", "imgsoniccol", "Colour");
    DoEvents();
    setupsoniccolours();
    resetRun();
    if (!chooseRunFile(hole, fileId)) {
        screen().hideBarTool("MB-Sonic");
        return;
    }
    platform::setStep(1);
    logRunHeader(hole, fileId, "  ");
    if (!setUpBox()) {
        endAsFault(LinkLostKind);
    } else {
        setUpDisplay();
        if (!writeNewRunHeader()) {
            acquireRunState().WriteFailed = true;
            endAsFault(WriteRefusedKind);
        } else {
            startStream();
            frameLoop();
            // Stop gave the log picture back its colour, and the frames the stream still held
            // were drawn on it after: a record scrolled into a picture that is no longer the
            // run's leaves one oversized row, the screen's colour above it and white below.
            // The picture is left as Stop left it.
            if (!runState().LoggingActive) screen().clearLogPicture();
        }
    }
    // Steps 9 to 11.
    RunEnding ending;
    ending.barTool = "MB-Sonic";
    ending.stopCommand = "#Sh";
    ending.hidePanel = [] { sonic().hideSonicPanel(); };
    endRun(ending);
}

// ---------------------------------------------------------------------------------------------
// The rules

QString sonicSetupCommand(float firingRate, int gain, int samples) {
    const QString g = Format(double(gain), "0");
    return "#Sp," + Format(double(firingRate) * 200.0, "#00") + ",100," + g + "," + g + "," +
           Format(double(samples), "0000");
}

int sonicFrameLength(int samples) {
    return samples * 3 + 24;
}

int sonicPowerSlot(int cableLength) {
    return cableLength <= 500 ? 1 : 2;
}
