#include "runs/StartRules.h"

#include "core/BoxNumbers.h"
#include "core/Settings.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "link/BoxWatch.h"
#include "link/RunPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "state/LinkState.h"
#include "state/RunState.h"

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
    // A depth step finer than this box counts (kept from a day with another box) would be sent
    // as another step, or as none, than the run file says.
    if (!run.DemoMode && settings().LoggingMethod == SamplingMethod::Depth) {
        const double finest = boxLimits(depthStepNumber(link.VekModel)).least;
        if (!(double(settings().SamplingInterval) >= finest)) {
            MsgBox("The sampling interval of " + CStr(settings().SamplingInterval) +
                       " cms is finer than the " + vekModelName(link) +
                       " can sample: the run cannot start.\r\nChoose an interval of at least " +
                       CStr(finest) + " cms on the Winch-Tool tab of SETUP.",
                   vbExclamation + vbOKOnly, "Sampling interval");
            return false;
        }
    }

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
