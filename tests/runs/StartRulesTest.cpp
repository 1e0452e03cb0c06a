// Start's rules, with no screen: which runs are refused, when the recording question is asked, how
// a demonstration's passes are counted, and which run routine starts.

#include "core/Settings.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/RunPanel.h"
#include "runs/StartRules.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

namespace {

// A run starts with a sampling in force, as the stored settings or the setup's OK leave it.
class StartRulesTest : public testing_support::TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        settings().LoggingMethod = SamplingMethod::Time;
        settings().SamplingInterval = 0.5f;
    }
};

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

// The box is sent a depth step in the counts of its depth counter (whole centimetres on a Vek2Plus,
// quarters on a Vek4) and a time step in whole hundredths of a second: a step it cannot be told
// exactly is refused at Start, with what the box takes, and so is a depth step the recording test
// cannot record (the tool moving a metre or more between scans, the winch's depth scale factor
// counted). A demonstration's steps are not the box's.
TEST_F(StartRulesTest, AStepTheBoxCannotBeToldOrTheRunCannotRecordIsRefused) {
    const struct {
        VekBoxModel box;
        SamplingMethod method;
        float step;
        bool demo;
        const char* refusal;  // empty: the run starts
        double factor = 1.0;  // the current winch's depth scale factor
    } cases[] = {
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 1.0f, false, ""},
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 0.5f, false,
         "The sampling interval of 0.5 cms is finer than the Vek2Plus can sample: the run cannot "
         "start.\r\nChoose an interval of at least 1 cms on the Winch-Tool tab of SETUP."},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 0.25f, false, ""},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 0.2f, false,
         "The sampling interval of 0.2 cms is finer than the Vek4 can sample: the run cannot "
         "start.\r\nChoose an interval of at least 0.25 cms on the Winch-Tool tab of SETUP."},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 0.0f, false, "of 0 cms is finer"},
        {VekBoxModel::Vek2Plus, SamplingMethod::Time, 0.5f, false, ""},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 0.2f, true, ""},
        // Sent as "TD+3", "TD+1" and "TT1.5" (which the box refuses): each another step.
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 2.5f, false,
         "The sampling interval of 2.5 cms is not one the Vek2Plus can be told: it samples in "
         "steps of 1 cms, and the run cannot start.\r\nChoose an interval in steps of 1 cms on "
         "the Winch-Tool tab of SETUP."},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 0.3f, false, "in steps of 0.25 cms"},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 2.25f, false, ""},
        {VekBoxModel::Vek4, SamplingMethod::Time, 0.015f, false,
         "The sampling interval of 0.015 seconds is not one the Vek4 can be told: it samples in "
         "steps of 0.01 seconds, and the run cannot start.\r\nChoose an interval in steps of "
         "0.01 seconds on the Winch-Tool tab of SETUP."},
        {VekBoxModel::Vek4, SamplingMethod::Time, 0.07f, false, ""},
        {VekBoxModel::Vek4, SamplingMethod::Time, 12345.67f, false, ""},
        // A metre between scans records nothing; with the wheel's factor, nor do 99 cm.
        {VekBoxModel::Vek4, SamplingMethod::Depth, 100.0f, false,
         "The sampling interval of 100 cms moves the tool 1 m between two scans with the "
         "winch's depth scale factor of 1: a depth run records a scan only when the tool has "
         "moved less than 1 m since the last one, so the run would record nothing and cannot "
         "start.\r\nChoose an interval under 100 cms on the Winch-Tool tab of SETUP."},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 99.75f, false, ""},
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 99.0f, false, ""},
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 99.0f, false,
         "moves the tool 1.0098 m between two scans with the winch's depth scale factor of 1.02",
         1.02},
        {VekBoxModel::Vek2Plus, SamplingMethod::Depth, 98.0f, false, "", 1.02},
        {VekBoxModel::Vek4, SamplingMethod::Depth, 100.0f, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(int(c.box)).arg(c.step).toStdString());
        linkState().VekModel = c.box;
        settings().LoggingMethod = c.method;
        settings().SamplingInterval = c.step;
        equipmentState().CurrentWinchRec.DepthFactor = c.factor;
        runState().DemoMode = c.demo;
        runPanel().chkrecording = true;
        const size_t before = msgbox.shown().size();
        const bool refused = QString(c.refusal) != "";
        if (refused) msgbox.expect(vbOK, c.refusal);
        EXPECT_EQ(startRunChecks(toolKindOf(QString("GAMMA"))), !refused);
        EXPECT_EQ(msgbox.shown().size() - before, refused ? 1u : 0u);
        if (refused && msgbox.shown().size() > before && QString(c.refusal).startsWith("The")) {
            EXPECT_EQ(msgbox.last().prompt, c.refusal);
        }
    }
}

// A winch whose stored depth factor or cable length is not in force logs no run: Start says
// which value and where to mend it. A demonstration reads no depth from the box.
TEST_F(StartRulesTest, AWinchWithARefusedStoredValueLogsNoRun) {
    EquipmentState& eq = equipmentState();
    eq.CurrentWinchRec.WinchID = "W500";
    eq.CurrentWinchRec.Description = "Minilog 500 m winch";
    eq.CurrentWinchRec.SerialNumber = "M-1";
    eq.CurrentWinchRec.DepthFactor = 0;
    eq.RefusedDepthFactor = 1E300;
    runPanel().chkrecording = true;
    msgbox.expect(vbOK,
                  "The depth scale factor of the winch W500  Minilog 500 m winch  SN-M-1 is "
                  "1E+300, where a winch takes a number from -100 to 100 other than 0");
    EXPECT_FALSE(startRunChecks(toolKindOf(QString("GAMMA"))));
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(msgbox.last().prompt.contains("Options page of the Winch-Tool tab"));

    runState().DemoMode = true;
    EXPECT_TRUE(startRunChecks(toolKindOf(QString("GAMMA"))));

    runState().DemoMode = false;
    eq.RefusedDepthFactor.reset();
    eq.RefusedCableLength = -32768;
    msgbox.expect(vbOK,
                  "The cable length of the winch W500  Minilog 500 m winch  SN-M-1 is "
                  "-32768 metres");
    EXPECT_FALSE(startRunChecks(toolKindOf(QString("GAMMA"))));
    EXPECT_EQ(msgbox.pending(), 0);

    eq.RefusedCableLength.reset();
    EXPECT_TRUE(startRunChecks(toolKindOf(QString("GAMMA"))));
}

TEST_F(StartRulesTest, ADemonstrationReplaysEveryToolButTheSonicOne) {
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("GAMMA")), true), StartRoutine::Demo);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K305")), true), StartRoutine::Demo);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K318")), true), StartRoutine::Sonic);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("K318")), false), StartRoutine::Sonic);
    EXPECT_EQ(startRoutineFor(toolKindOf(QString("GAMMA")), false), StartRoutine::Main);
}

}  // namespace
