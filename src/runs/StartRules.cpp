#include "runs/StartRules.h"

#include <cmath>

#include "core/BoxNumbers.h"
#include "core/Settings.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "link/BoxWatch.h"
#include "link/RunPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// The step in force must be one the box found can be told exactly, and, sampling by depth, one
// the recording test can record: otherwise the box would sample at another step than the run file
// says ("TD+3" for 2.5 cm on a Vek2Plus, "TT1.5" refused and the box going on at its own step),
// or the run would record nothing. Tells which and returns false.
bool samplingStepTold(const LinkState& link) {
    const Settings& now = settings();
    const bool byDepth = now.LoggingMethod == SamplingMethod::Depth;
    const BoxLimits limits =
        boxLimits(byDepth ? depthStepNumber(link.VekModel) : BoxNumber::TimeStep);
    const double step = double(now.SamplingInterval);
    const QString unit = byDepth ? " cms" : " seconds";
    const QString interval = "The sampling interval of " + CStr(now.SamplingInterval) + unit;
    const QString choose = "\r\nChoose an interval ";
    const QString where = " on the Winch-Tool tab of SETUP.";
    QString refusal;
    if (!(step >= limits.least)) {
        refusal = interval + " is finer than the " + vekModelName(link) +
                  " can sample: the run cannot start." + choose + "of at least " +
                  CStr(limits.least) + unit + where;
    } else if (!onGrain(step, limits.grain)) {
        refusal = interval + " is not one the " + vekModelName(link) +
                  " can be told: it samples in steps of " + CStr(limits.grain) + unit +
                  ", and the run cannot start." + choose + "in steps of " + CStr(limits.grain) +
                  unit + where;
    } else if (byDepth) {
        // The tool moves the step times the winch's depth scale factor between two scans.
        const double factor = std::fabs(equipmentState().CurrentWinchRec.DepthFactor);
        const double moved = step / 100.0 * factor;
        if (moved >= MostRecordedMoveMetres)
            refusal = interval + " moves the tool " + CStr(moved) +
                      " m between two scans with the winch's depth scale factor of " +
                      CStr(factor) + ": " + kStepRecordsNothing +
                      ", so the run would record nothing and cannot start." + choose + "under " +
                      CStr(float(MostRecordedMoveMetres * 100.0 / factor)) + unit + where;
    } else if (step > limits.most) {
        refusal = interval + " is longer than the " + vekModelName(link) +
                  " can be told: the run cannot start." + choose + "of at most " +
                  CStr(limits.most) + unit + where;
    }
    if (refusal.isEmpty()) return true;
    MsgBox(refusal, vbExclamation + vbOKOnly, "Sampling interval");
    return false;
}

}  // namespace

bool startRunChecks(const ToolKind& kind) {
    RunState& run = runState();

    platform::setStep(1);
    // The box found has gone since: every command of a run would fail, each with its message.
    const LinkState& link = linkState();
    if (!run.DemoMode && boxWatch().BoxLost) {
        MsgBox("The link to the Vek on COM" + CStr(int(link.VekPort)) +
                   " is lost: the run cannot start.\r\nCheck the cable and the box, then choose "
                   "acquire mode again to search for the Vek.",
               vbCritical + vbOKOnly, "Communications error");
        return false;
    }
    if (kind.sonic && linkState().VekModel == VekBoxModel::Vek2Plus) {
        MsgBox("The SONIC tool will only operate with\r\na Vek4 control box.",
               vbExclamation + vbOKOnly, "Sonic tool compatability");
        return false;
    }
    // A winch whose stored depth factor or cable length is not in force: the run would read no
    // depth with it.
    if (!run.DemoMode) {
        const QString refused = winchRefusalText();
        if (!refused.isEmpty()) {
            MsgBox(refused, vbCritical + vbOKOnly, "Error");
            return false;
        }
    }
    if (!run.DemoMode && !samplingStepTold(link)) return false;

    platform::setStep(2);
    if (run.DemoMode) ++run.DemoRunCount;

    platform::setStep(3);
    if ((!run.DemoMode || run.DemoRunCount < 2) && !runPanel().chkrecording) {
        if (MsgBox("You currently have recording mode set to OFF.  No data will be written to "
                   "file.  Is this OK ? ",
                   vbYesNo + vbCritical, "Warning") == vbNo)
            return false;
    }
    return true;
}

StartRoutine startRoutineFor(const ToolKind& kind, bool demoMode) {
    if (kind.sonic) return StartRoutine::Sonic;
    return demoMode ? StartRoutine::Demo : StartRoutine::Main;
}
