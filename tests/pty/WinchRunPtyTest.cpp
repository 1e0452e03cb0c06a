// The winch run and the depth preset from the main screen against vek-sim on a real
// pseudo-terminal, in real time. The operator's hand waits on what the screen shows, never on a
// fixed delay, so a loaded machine only makes the test slower.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

#include "OperatorHand.h"
#include "app/ShellTestSupport.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/DepthPoll.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmDepthChange.h"
#include "runs/frmWinchRun.h"
#include "setup/SetupModel.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/IntroScreenTestView.h"
#include "support/VekSimProcess.h"

namespace {

class WinchRunPtyTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        screen = &start();
        appState().VekComms = 1;
        appState().ProgramMode = ProgramMode::Acquire;
        appState().ProgramState = ProgramState::Off;
        equipmentState().CurrentToolRec.ToolID = "K289";
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        setupModel().DrillerDepth.setText("100");
    }
    static double depthShown() { return runDisplays().Odometer[0].Value; }
    static double speedShown() { return runDisplays().Odometer[1].Value; }

    IntroScreen* screen = nullptr;
};

TEST_F(WinchRunPtyTest, TheWindowFollowsTheWinchAndReadyComesWhenItStandsThenAPresetReadsBack) {
    testing_support::VekSimProcess sim(1, {"--depth", "20", "--speed", "12"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);

    modal.expect("frmWinchRun", [&](QDialog& d) {
        auto& w = static_cast<frmWinchRun&>(d);
        // Lowering: the depth grows second by second, and Ready waits.
        ASSERT_TRUE(waitUntil([] { return speedShown() > 0; }));
        const double first = depthShown();
        ASSERT_TRUE(waitUntil([&] { return depthShown() > first; }));
        EXPECT_FALSE(w.comready.Enabled());
        EXPECT_FALSE(w.comswap.Enabled());
        EXPECT_LT(Val(w.distanceleft.Text()), 80.0);
        // Stopped: the speed falls to 0 and Ready may be pressed.
        ASSERT_TRUE(sim.moveWinch("stop"));
        ASSERT_TRUE(waitUntil([&] { return w.comready.Enabled(); }));
        EXPECT_EQ(speedShown(), 0.0);
        w.comready.Click();
    });
    controls(screen).comrunwinch->click();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_TRUE(depthPollOn());
    EXPECT_TRUE(runPanel().comstartlogging.enabled);

    // The winch stands: the operator presets the depth, and the box counts from it.
    modal.expect("frmDepthChange", [](QDialog& d) {
        auto& w = static_cast<frmDepthChange&>(d);
        w.newdepth.setText("50");
        w.comupdate.Click();
    });
    screen->Odometer_DblClick(0);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_NEAR(linkState().CurrentDepth, 50.0f, 1e-4);
    EXPECT_TRUE(sim.waitForCommand("D20000"));
    ASSERT_TRUE(waitUntil([] { return depthShown() == 50.0; }));
    EXPECT_FALSE(loggedTexts().contains("Vek will be reset"));
    setDepthPoll(false);
    ComClose(1);
}

}  // namespace
