#include "runs/FaultEnd.h"

#include "core/AppState.h"
#include "core/ErrorExit.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/VekFunctions.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/BenchState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// Where the fault was raised and what it was, as the error window names them.
QString faultInWords() {
    const platform::ErrorContext& c = platform::errorContext();
    const platform::RuntimeFault fault = faultBeingHandled();
    QString where = c.RoutineName.isEmpty() ? QStringLiteral("the program") : c.RoutineName;
    if (!c.FormContext.isEmpty()) where += " (" + c.FormContext + ")";
    return "a program fault in " + where + " at level " + CStr(int(c.RoutineStep)) + ": error " +
           CStr(fault.number()) + " " + fault.description();
}

}  // namespace

void endPoweredWorkOnFault() {
    RunState& run = runState();
    LinkState& link = linkState();
    const AcquireRunState& acquire = acquireRunState();
    const bool loggingRun = acquire.RunGoing || acquire.StartUnderWay;
    // The workbench powers the tool without the run's flag: the threshold sweep, and a calibration
    // reading, which leaves the tool powered for the next one. Its flags outlive the workbench,
    // which powers the tool down as it closes.
    const BenchState& bench = benchState();
    const bool benchPowered = appState().ProgramMode == ProgramMode::CalibTest &&
                              (bench.ThresholdRunning || bench.CalibToolWarmedUp);
    if (!run.LoggingActive && !loggingRun && !link.ToolPowerOn && !benchPowered &&
        !Vek_StreamUnderWay())
        return;

    // The loop the fault interrupted never resumes; what it was waiting for is given up.
    run.LoggingActive = false;
    logstatus("Run ended before Stop : " + faultInWords(), true, "RED");
    if (!run.DemoMode && link.VekModel != VekBoxModel::None) {
        link.ExchangeUnderWay = false;
        // A box that no longer answers is told once, by the power-down's own line.
        link.QuietWhenSilent = true;
        // A sonic tool stops shooting first; its run powers it down without a status request per
        // command, as its Stop does.
        const bool shooting = link.StreamUnderWay &&
                              toolKindOf(equipmentState().CurrentToolRec.ToolID.trimmed()).sonic;
        link.CheckStatusAfterCommand = false;
        if (shooting) Vek_Command("#Sh");
        if (ComStatus(link.VekPort) > 0) Com_Flush(link.VekPort, 1);
        if (AcquireScreen* screen = acquireScreen()) screen->setLoggingTimeEnabled(false);
        link.CheckStatusAfterCommand = !shooting;
        Vek_PowerOFF_Reset();
        link.CheckStatusAfterCommand = true;
        link.QuietWhenSilent = false;
    }
    // A run under way has its report and its file finished as after Stop; one still starting has
    // neither yet.
    if (acquire.RunGoing && logRunSummary()) copyNotesAndBackup();
}
