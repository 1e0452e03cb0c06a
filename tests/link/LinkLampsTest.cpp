/*
 * Checks how the link's state reaches the lamps and buttons a user sees. The Show functions work
 * out a colour from an activity flag or from the statuses in linkState() and store it in a
 * LinkLamps, either one passed in or the main screen's own. A LinkLamps calls its onChanged when a
 * stored colour changes, which is how a window learns what to repaint. The CTS check and the reset
 * of the logging controls are tested through the same shared state, so each case sets the fields
 * it depends on before it calls.
 */
#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/SerialPort.h"
#include "state/RunState.h"
#include "support/ModeNames.h"

namespace {

class LinkLampsTest : public LinkTest {
  protected:
    // The lamps of a window of another subsystem, which the link colours there.
    LinkLamps workbench;
};

// The next colour follows from the colour before. While active, grey turns green and the other
// colours tried turn grey, so repeated calls blink; when not active the result is grey whatever
// was there.
TEST_F(LinkLampsTest, ActivityLampsBlinkWhileActiveAndGreyWhenNot) {
    struct Case {
        QColor before;
        bool active;
        QColor after;
    } cases[] = {
        {lampGrey(), true, lampGreen()},  {lampGreen(), true, lampGrey()},
        {lampBlack(), true, lampGrey()},  {lampRed(), true, lampGrey()},
        {lampGreen(), false, lampGrey()}, {lampGrey(), false, lampGrey()},
    };
    for (const auto& c : cases) {
        workbench.setColour(Lamp::Status_Data, c.before);
        ShowDataActivity(workbench, c.active);
        EXPECT_EQ(workbench.colour(Lamp::Status_Data), c.after);
        // ShowDepthActivity takes no lamps and colours the main screen's, so the colour before has
        // to be laid there and not on the workbench.
        mainScreenLamps().setColour(Lamp::Status_Depth, c.before);
        ShowDepthActivity(c.active);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Depth), c.after);
    }
    EXPECT_EQ(lampGreen(), QColor(0, 255, 0));
    EXPECT_EQ(lampRed(), QColor(255, 0, 0));
    EXPECT_EQ(lampGrey(), QColor(128, 128, 128));
}

TEST_F(LinkLampsTest, BoxLampFlashesBlackThenShowsTheStatus) {
    linkState().VekExpectedStatus = 145;
    linkState().VekLastStatus = 145;
    std::vector<QColor> seen;
    // The lamp is black just during the call, so a 10 ms timer samples it while ShowVekStatus
    // waits out its 50 ms. Reading the colour after the call would show the final one alone.
    platform::Timer watch([&] { seen.push_back(workbench.colour(Lamp::Status_Vek)); }, 10);
    watch.setEnabled(true);
    const qint64 t0 = clock().elapsedMs();
    EXPECT_EQ(ShowVekStatus(workbench), 0);
    watch.setEnabled(false);
    EXPECT_EQ(clock().elapsedMs() - t0, 50);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(firstOf(seen), lampBlack());
    EXPECT_EQ(workbench.colour(Lamp::Status_Vek), lampGreen());
    // -1 stands for no status received, which never equals an expected status and so gives red.
    linkState().VekLastStatus = -1;
    ShowVekStatus(workbench);
    EXPECT_EQ(workbench.colour(Lamp::Status_Vek), lampRed());
}

// Green only for the idle status of the box the search found: another box's idle status, an
// error status or a status byte of 0 is red, as no status at all is.
TEST_F(LinkLampsTest, BoxLampIsGreenOnlyForTheStatusOfTheBoxFound) {
    struct Case {
        int expected;
        int last;
        QColor lamp;
    } cases[] = {
        {145, 145, lampGreen()}, {129, 129, lampGreen()}, {145, 129, lampRed()},
        {129, 145, lampRed()},   {145, 0x93, lampRed()},  {145, 0, lampRed()},
        {145, -1, lampRed()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected << " expected, " << c.last << " last");
        linkState().VekExpectedStatus = c.expected;
        linkState().VekLastStatus = c.last;
        ShowVekStatus(workbench);
        EXPECT_EQ(workbench.colour(Lamp::Status_Vek), c.lamp);
        ShowVekStatus(mainScreenLamps());
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), c.lamp);
    }
}

// Ports 1 and 2 show CTS as green or red. Port 3 has a silent line whose CTS reads 0, yet its lamp
// is green: above port 2 the lamp ignores CTS, while Vek_CheckCTS still returns the value it read.
TEST_F(LinkLampsTest, CommsLampFollowsCtsOnTheFirstTwoPortsOnly) {
    struct Case {
        int port;
        bool box;
        int cts;
        QColor lamp;
    } cases[] = {
        {1, true, 1, lampGreen()},
        {2, false, 0, lampRed()},
        {3, false, 0, lampGreen()},
        {4, true, 1, lampGreen()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        if (c.box) {
            ports.installBox(c.port);
        } else {
            ports.installSilentLine(c.port);
        }
        ASSERT_EQ(ComOpen("COM", c.port, 9600, 8, 1, 1, 8192, 8192), c.port);
        // Vek_CheckCTS takes no port argument, so the port under test has to be put in linkState()
        // first.
        linkState().VekPort = c.port;
        EXPECT_EQ(Vek_CheckCTS(), c.cts);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Comms), c.lamp);
        ComClose(c.port);
    }
}

TEST_F(LinkLampsTest, ResetLoggingControlsReturnsTheButtonsToReview) {
    runState().LoggingActive = true;
    QList<MenuState> menuStates;
    linkScreenHooks().setmenustate = [&](MenuState s) { menuStates << s; };
    RunPanel& panel = runPanel();
    // The three buttons start opposite to what is expected afterwards, so a reset that left one
    // alone would fail.
    panel.comstartlogging.enabled = false;
    panel.comrunwinch.enabled = false;
    panel.comstoplogging.enabled = true;
    int shown = 0;
    panel.onChanged = [&] { ++shown; };

    EXPECT_EQ(ResetLoggingControls(), 0);

    EXPECT_FALSE(runState().LoggingActive);
    EXPECT_EQ(menuStates, QList<MenuState>({MenuState::Enabled}));
    EXPECT_TRUE(panel.comstartlogging.enabled);
    EXPECT_TRUE(panel.comrunwinch.enabled);
    EXPECT_FALSE(panel.comstoplogging.enabled);
    // Three buttons change but the panel is told once, after which it can show them together.
    EXPECT_EQ(shown, 1);
}

TEST_F(LinkLampsTest, AWindowIsToldOfEachChangeOfItsLampsOnly) {
    std::vector<Lamp> told;
    workbench.onChanged = [&](Lamp which) { told.push_back(which); };
    ShowDataActivity(workbench, true);   // not coloured yet: grey
    ShowDataActivity(workbench, false);  // grey already: no change to tell
    ShowDataActivity(workbench, true);   // green
    ShowDepthActivity(true);             // the main screen's lamp, not this window's
    // Two entries for four calls: the second call finds grey already there, and the fourth colours
    // a lamp of another LinkLamps.
    EXPECT_EQ(told, (std::vector<Lamp>{Lamp::Status_Data, Lamp::Status_Data}));
    EXPECT_EQ(workbench.colour(Lamp::Status_Data), lampGreen());
    // A lamp that was never coloured holds an invalid QColor, which differs from grey. That is why
    // the first call above counted as a change.
    EXPECT_FALSE(workbench.colour(Lamp::Status_Depth).isValid());
}

}  // namespace
