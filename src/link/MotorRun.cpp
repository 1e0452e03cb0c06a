#include "link/MotorRun.h"

#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/PolledScans.h"
#include "link/RunPanel.h"
#include "link/ScanDecoder.h"
#include "link/ScanFrame.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

QString motorActionText(MotorAction action) {
    switch (action) {
        case MotorAction::Open:
            return "OPEN";
        case MotorAction::Close:
            return "CLOSE";
        case MotorAction::Reset:
            return "RESET";
        case MotorAction::TakeSample:
            return "TAKESAMPLE";
    }
    return QString();
}

int caliperPowerBand(qint32 cableLength) {
    if (cableLength <= 500) return 1;
    if (cableLength <= 1000) return 2;
    if (cableLength <= 1500) return 3;
    return 4;
}

namespace {

// Opening the arm and taking a sample drive the motor one way, closing and resetting the other:
// the "Vek2Plus" carries the direction in the sign of its power command, the "Vek4" in "ER0" and
// "ER1".
bool forwards(MotorAction action) {
    return action == MotorAction::Open || action == MotorAction::TakeSample;
}

}  // namespace

QStringList caliperCommands(MotorAction action, VekBoxModel vekModel, const QString& toolPower) {
    if (vekModel == VekBoxModel::Vek4)
        return {"TT50", forwards(action) ? "ER0" : "ER1", toolPower.trimmed(), "IA1", "V"};
    return {"TT50", forwards(action) ? "P1+A,A40" : "P1-A,A40", "IA1", "V"};
}

QStringList samplerCommands(MotorAction action, VekBoxModel vekModel) {
    if (vekModel == VekBoxModel::Vek4)
        return {"TT50", forwards(action) ? "ER0" : "ER1", "PA50", "IA1", "V"};
    if (vekModel == VekBoxModel::Vek2Plus)
        return {"TT50", forwards(action) ? "P1+A,A40" : "P1-A,A40", "IA1", "V"};
    return {"TT50", "IA1", "V"};
}

QString motorGraphCaption(int seconds) {
    return "Graph of tool current  " + Format(seconds, "##0") + " secs ";
}

void MotorCurrentGraph::start(platform::PictureBox& graph) {
    graph.Cls();
    H_ = int(graph.ScaleHeight());
    W_ = int(graph.ScaleWidth());
    barWidth_ = 4;
    bars_ = 0;
    history_.fill(0);
}

void MotorCurrentGraph::addSecond(platform::PictureBox& graph, int t, double current,
                                  double maximum, int width) {
    if (t < 1) return;
    const int k = std::min(t, MaxBars);
    history_[size_t(k)] = int(roundHalfEven(current));
    bars_ = std::max(bars_, k);
    if (width - 4 < barWidth_ * k && barWidth_ > 1) {
        graph.Cls();
        --barWidth_;
    }
    const platform::COLORREF bar = platform::RGB(255, 0, 255);
    const platform::COLORREF grey = platform::RGB(128, 128, 128);
    const double H = H_;
    for (int i = 1; i <= k; ++i) {
        const double x = (i - 1) * barWidth_ + 1;
        const double top = maximum > 0 ? H - H * history_[size_t(i)] / maximum - 3 : H - 3;
        graph.Box(x, H - 3, i * barWidth_ + 1, top, bar, true);
        if (i == 1 || i % 10 == 0) graph.Line(x, H - 2, x, 1, grey);
    }
    for (int j = 1; j <= 5; ++j) {
        const double y = (j - 1) * 0.25 * (H - 3) + 1;
        graph.Line(1, y, W_ - 1, y, grey);
    }
}

namespace {

QString notConfirmedWhy(MotorRunFailure failure, int status) {
    switch (failure) {
        case MotorRunFailure::BrokenScan:
            return " NOT confirmed - the box broke off a scan";
        case MotorRunFailure::Status:
            return " NOT confirmed - the box sent status " + CStr(status) + statusErrorNote(status);
        case MotorRunFailure::NoAnswer:
            break;
    }
    return " NOT confirmed - the box stopped answering";
}

}  // namespace

QString motorNotConfirmedText(MotorAction action, MotorRunFailure failure, int status) {
    const QString why = notConfirmedWhy(failure, status);
    switch (action) {
        case MotorAction::Open:
            return "Caliper opening" + why;
        case MotorAction::Close:
            return "Caliper closing" + why;
        case MotorAction::Reset:
            return "Striker reset" + why;
        case MotorAction::TakeSample:
            return "Sample" + why;
    }
    return QString();
}

namespace {

enum class MotorTool { Caliper, Sampler };

const QString bufferOverrunText =
    "There has been a buffer overrun probably because you are attempting to log at too high a "
    "speed.  The Vek will be reset.";

// The status text, the first picture and the picture step of a movement under way.
struct MovementStart {
    QString text;
    int picture;
    int step;
};
MovementStart movementStart(MotorAction action) {
    switch (action) {
        case MotorAction::Open:
            return {"Caliper is now opening..", 1, 0};
        case MotorAction::Close:
            return {"Caliper is now closing..", 3, 4};
        case MotorAction::Reset:
            return {"Striker is resetting..", 1, 0};
        case MotorAction::TakeSample:
            return {"Closing sample chamber..", 3, 4};
    }
    return {};
}

// The next frame of the animation: the arm's three frames, the striker's five, forwards for
// opening and resetting, backwards for closing and taking a sample.
int nextPicture(MotorAction action, int step) {
    const int frames = (action == MotorAction::Open || action == MotorAction::Close) ? 3 : 5;
    if (action == MotorAction::Open || action == MotorAction::Reset)
        return step >= frames ? 1 : step + 1;
    return step <= 1 ? frames : step - 1;
}

struct MovementDone {
    QString text;
    int picture;
};
MovementDone movementDone(MotorAction action) {
    switch (action) {
        case MotorAction::Open:
            return {"Caliper has been OPENED", 3};
        case MotorAction::Close:
            return {"Caliper has been CLOSED", 1};
        case MotorAction::Reset:
            return {"Striker has been RESET", 3};
        case MotorAction::TakeSample:
            return {"Sample has been taken", 1};
    }
    return {};
}

QStringList startCommands(MotorTool tool, MotorAction action) {
    const VekBoxModel model = linkState().VekModel;
    if (tool == MotorTool::Sampler) return samplerCommands(action, model);
    const EquipmentState& eq = equipmentState();
    const QString power =
        model == VekBoxModel::Vek4
            ? eq.CurrentToolRec
                  .PowerCommandVek4(eq.ToolModeIndex,
                                    caliperPowerBand(eq.CurrentWinchRec.CableLength))
                  .trimmed()
            : QString();
    return caliperCommands(action, model, power);
}

// When the box was last heard of: its last scan, or a byte since. A scan is taken once the next
// frame begins to come, and a line that pauses inside a frame has not gone quiet.
quint32 lastHeard(quint32 lastScan, quint32 lastByte) {
    return qint32(lastByte - lastScan) > 0 ? lastByte : lastScan;
}

void logRed(const QString& text) {
    logstatus(text, true, "RED");
}

void runMotor(MotorTool tool, MotorAction action, MotorRunView& view) {
    AppState& app = appState();
    LinkState& link = linkState();
    RunState& run = runState();
    DecodedScan& scan = decodedScan();
    app.ProgramState =
        tool == MotorTool::Caliper ? ProgramState::Caliper : ProgramState::FluidSampler;
    view.showStatus("Standby .....");
    Vek_PowerOFF_Reset();
    platform::setStep(1);
    int errorKind = 0;
    // A stop the operator asks for while the tool is being set up ends the run there: the stream
    // is not started behind it.
    bool stoppedInSetUp = false;
    for (const QString& command : startCommands(tool, action)) {
        if (view.endAsked()) {
            stoppedInSetUp = true;
            break;
        }
        if (command == "V") {
            run.LoggingActive = true;
            link.VekLastStatus = link.VekExpectedStatus;
        }
        Vek_Command(command);
    }
    const quint32 startTick = GetTickCount();
    quint32 lastScanTick = startTick;
    const MovementStart start = movementStart(action);
    view.showStatus(start.text);
    view.showPicture(start.picture);
    int pictureStep = start.step;
    platform::PictureBox& graphBox = view.currentGraph();
    MotorCurrentGraph graph;
    graph.start(graphBox);
    if (!stoppedInSetUp) view.streamStarted();

    platform::setStep(2);
    // The run is confirmed only when the operator ends it; the box ending it by itself (or going
    // quiet) leaves the movement unknown, as does a stop before the stream began.
    bool boxEnded = stoppedInSetUp;
    // How the box ended it, which the outcome names: a scan broken off, a status, or silence.
    MotorRunFailure failure = MotorRunFailure::NoAnswer;
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    PolledScans scans;
    while (run.LoggingActive && !stoppedInSetUp) {
        if (link.VekLastStatus != link.VekExpectedStatus) {
            boxEnded = true;
            break;
        }
        const FrameRead r = scans.read(buffer);
        // Bytes that are no frame behind a frame (which may be a short one they made up) are an
        // overflow, as more bytes than a scan holds were.
        if (r.outcome == FrameOutcome::OverflowAtStart || r.outcome == FrameOutcome::TooLong ||
            r.outcome == FrameOutcome::NoScanBehind ||
            r.outcome == FrameOutcome::OverflowWhileWaiting) {
            errorKind = r.outcome == FrameOutcome::OverflowWhileWaiting ? 2 : 1;
            link.VekLastStatus = -1;
            boxEnded = true;
            break;
        }
        if (r.outcome == FrameOutcome::TimeOut || r.outcome == FrameOutcome::Cut) {
            const bool cut = r.outcome == FrameOutcome::Cut;
            if (cut) failure = MotorRunFailure::BrokenScan;
            logRed(cut ? brokenScanLine : "Time-out waiting for Vek data");
            link.VekLastStatus = -1;
        } else if (r.outcome == FrameOutcome::Complete) {
            lastScanTick = GetTickCount();
            ++scan.ScansReceived;
            Vek_GetValues(r.count, buffer);
            showVekCurrentOnMainScreen();
            const int t = int(roundHalfEven((GetTickCount() - startTick) / 1000.0));
            pictureStep = nextPicture(action, pictureStep);
            view.showPicture(pictureStep);
            view.showCaption(motorGraphCaption(t));
            if (t >= 1) {
                const int width =
                    tool == MotorTool::Caliper ? int(graphBox.ScaleWidth()) : graph.startWidth();
                graph.addSecond(graphBox, t, scan.ToolCurrent, view.maximumCurrent(), width);
            }
        } else if (GetTickCount() - lastHeard(lastScanTick, scans.lastArrival()) >=
                   quint32(MotorRunSilenceMs)) {
            logRed("No scan from the Vek for 2 seconds: the tool has been powered down");
            boxEnded = true;
            break;
        }
        DoEvents();
        Wait(PolledFrameSleepMs);
    }

    // A stop the operator pressed while the box was failing (served only once a frame's wait gave
    // up) does not make the box's failure a confirmed movement. A scan of another status than the
    // idle one is the box's word on what went wrong, kept before the power-down asks anew.
    const int endStatus = link.VekLastStatus;
    if (endStatus != link.VekExpectedStatus) {
        boxEnded = true;
        if (endStatus != -1) failure = MotorRunFailure::Status;
    }

    platform::setStep(3);
    if (errorKind != 0) {
        logRed("Buffer overflow acquiring Vek data");
        runPanel().comstoplogging.enabled = true;
        runPanel().changed();
        ShowVekStatus(mainScreenLamps());
        MsgBox(bufferOverrunText, vbExclamation, "Data error");
    }
    const int port = link.VekPort;
    if (ComStatus(port) > 0) Com_Flush(port, 1);
    Vek_PowerOFF_Reset();
    scan.ToolCurrent = 0;
    showVekCurrentOnMainScreen();
    if (boxEnded) {
        view.showStatus(motorNotConfirmedText(action, failure, endStatus));
        view.showPicture(2);
    } else {
        const MovementDone done = movementDone(action);
        view.showStatus(done.text);
        view.showPicture(done.picture);
        if (action == MotorAction::Open || action == MotorAction::Close) {
            link.CaliperOpen = action == MotorAction::Open;
            link.CaliperClosed = action == MotorAction::Close;
        }
    }
    app.ProgramState = ProgramState::Standby;
    view.runEnded(action, !boxEnded);
}

}  // namespace

void Vek_Monitor_Caliper(MotorAction action, MotorRunView& view) {
    const platform::RoutineScope routineScope("VekFunctions_Vek_Monitor_Caliper");
    runMotor(MotorTool::Caliper, action, view);
}

void Vek_Monitor_WaterSampler(MotorAction action, MotorRunView& view) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_Monitor_WaterSampler");
    runMotor(MotorTool::Sampler, action, view);
}
