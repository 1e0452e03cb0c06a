// Start's rules, with no screen: which runs are refused, when the recording question is asked, how
// a demonstration's passes are counted, and which run routine starts.

#include "equipment/ToolKinds.h"
#include "link/RunPanel.h"
#include "runs/StartRules.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {

using StartRulesTest = testing_support::TarvikTest;

TEST_F(StartRulesTest, EachCaseStartsOrNotAsItsToolBoxModeAndAnswerSay) {
    const struct {
        const char* what;
        const char* tool;
        VekBoxModel box;
        bool demo;
        int passesBefore;
        bool recording;
        int answer;  // to the recording question, when it comes
        bool starts;
        bool asked;
    } cases[] = {
        {"gamma on a Vek4, recording", "GAMMA", VekBoxModel::Vek4, false, 0, true, 0, true, false},
        {"sonic on a Vek4", "K318", VekBoxModel::Vek4, false, 0, true, 0, true, false},
        {"sonic on a Vek2Plus is refused", "K318", VekBoxModel::Vek2Plus, false, 0, true, 0, false,
         false},
        {"recording off, Yes", "GAMMA", VekBoxModel::Vek4, false, 0, false, vbYes, true, true},
        {"recording off, No", "GAMMA", VekBoxModel::Vek4, false, 0, false, vbNo, false, true},
        {"a demo's first pass asks", "GAMMA", VekBoxModel::Vek4, true, 0, false, vbYes, true, true},
        {"a demo's later passes do not", "GAMMA", VekBoxModel::Vek4, true, 1, false, 0, true,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        linkState().VekModel = c.box;
        runState().DemoMode = c.demo;
        runState().DemoRunCount = c.passesBefore;
        runPanel().chkrecording = c.recording;
        const size_t boxesBefore = msgbox.shown().size();
        if (c.asked) msgbox.expect(c.answer, "recording mode set to OFF");
        if (c.box == VekBoxModel::Vek2Plus) msgbox.expect(vbOK, "only operate with");
        EXPECT_EQ(startRunChecks(toolKindOf(QString(c.tool))), c.starts);
        EXPECT_EQ(msgbox.shown().size() - boxesBefore,
                  c.asked || c.box == VekBoxModel::Vek2Plus ? 1u : 0u);
        // A demonstration counts each pass Start is pressed for, answered or not.
        EXPECT_EQ(runState().DemoRunCount, c.passesBefore + (c.demo ? 1 : 0));
    }
}

TEST_F(StartRulesTest, ADemonstrationReplaysEveryToolButTheSonicOne) {
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("GAMMA")), true), StartRoutine::Demo);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K305")), true), StartRoutine::Demo);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K318")), true), StartRoutine::Sonic);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K318")), false), StartRoutine::Sonic);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("GAMMA")), false), StartRoutine::Main);
}

}  // namespace
