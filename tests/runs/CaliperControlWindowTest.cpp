// The caliper-arm window on the in-process box: what it offers on activation, a run from its
// buttons, and the ways it closes.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>

#include <limits>

#include "AcquireRunSupport.h"
#include "link/DepthPoll.h"
#include "link/RunPanel.h"
#include "runs/LiveLogHooks.h"
#include "runs/frmCaliperControl.h"

namespace {

class CaliperControlWindowTest : public AcquireRunTest {
  protected:
    // The operator presses "TURN OFF caliper power" `afterMs` after the stream began.
    void powerOffAfter(veksim::VekBox& box, qint64 afterMs) {
        clock().awaiting(
            QString("TURN OFF caliper power enabled from %1 ms into the stream").arg(afterMs));
        auto at = std::make_shared<qint64>(-1);
        clock().addListener([&box, afterMs, at](qint64 now) {
            if (!frmCaliperControl::isLoaded()) return;
            frmCaliperControl& w = frmCaliperControl::instance();
            if (*at < 0) {
                if (box.streaming()) *at = now + afterMs;
                return;
            }
            if (now >= *at && w.comshutdown.Enabled()) {
                *at = std::numeric_limits<qint64>::max();
                w.comshutdown.Click();
            }
        });
    }
};

TEST_F(CaliperControlWindowTest, OpeningFromTheWindowThenOkLetsARunStartAgain) {
    veksim::VekBox& box = boxFor("K160");
    linkState().CaliperOpen = false;
    appState().ProgramState = ProgramState::Standby;
    settings().LoggingMethod = SamplingMethod::Depth;
    setDepthPoll(true);
    QStringList redraws;
    liveLogHooks().drawacquiredepthlogs = [&] { redraws << "depth"; };
    liveLogHooks().drawacquiretimelogs = [&] { redraws << "time"; };
    runPanel().comstartlogging.enabled = false;
    powerOffAfter(box, 3000);

    frmCaliperControl& w = frmCaliperControl::instance();
    const qint64 before = clock().elapsedMs();
    w.list_current.setListIndex(5);
    w.Form_Activate();
    // Standing by, the main screen's depth polls stop and the box gets a moment.
    EXPECT_FALSE(depthPollOn());
    EXPECT_GE(clock().elapsedMs() - before, 1500);
    EXPECT_EQ(w.list_current.Text(), "80");
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper is currently CLOSED");
    EXPECT_TRUE(w.cmdopen.Enabled());
    EXPECT_FALSE(w.cmdclose.Enabled());

    w.cmdopen.Click();
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been OPENED");
    EXPECT_TRUE(linkState().CaliperOpen);
    EXPECT_FALSE(w.cmdopen.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    EXPECT_TRUE(w.comOK.Enabled());
    EXPECT_FALSE(w.comshutdown.Enabled());
    EXPECT_FALSE(box.toolPowered());

    // Shown again: the arm is open.
    frmCaliperControl::unload();
    frmCaliperControl& again = frmCaliperControl::instance();
    again.Form_Activate();
    EXPECT_EQ(again.lbstatus.Caption(), "Caliper is currently OPEN");
    EXPECT_FALSE(again.cmdopen.Enabled());
    EXPECT_TRUE(again.cmdclose.Enabled());
    again.comOK.Click();
    EXPECT_FALSE(frmCaliperControl::isLoaded());
    EXPECT_TRUE(runPanel().comstartlogging.enabled);
    EXPECT_EQ(redraws, QStringList{"depth"});
}

// At its end stop the arm draws its stall current. The run has no current threshold: it goes on,
// saying what it asked for, and the window tells the operator that the climb of the current is
// the end of the travel and TURN OFF ends the run.
TEST_F(CaliperControlWindowTest, AtTheEndStopTheWindowSaysTheOperatorEndsTheRun) {
    veksim::VekBox& box = boxFor("K160");
    const double travelMs = box.config().tool.motor.travelSeconds * 1000;
    const double stallMa = box.config().tool.motor.stallMa;
    linkState().CaliperOpen = false;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    auto* endStop = w.findChild<QLabel*>("lbendstop");
    ASSERT_NE(endStop, nullptr);
    EXPECT_FALSE(w.lbendstop.Visible());
    powerOffAfter(box, qint64(travelMs) + 6000);
    bool seenAtEndStop = false;
    clock().addListener([&](qint64 now) {
        // Three seconds against the end stop, drawing the stall current.
        if (seenAtEndStop || !box.streaming() || box.motor().positionAt(now) < 1.0 ||
            box.motor().currentAt(now) != stallMa || box.motor().events().empty() ||
            now < box.motor().events().back().atMs + 3000)
            return;
        seenAtEndStop = true;
        EXPECT_TRUE(w.runUnderWay());
        EXPECT_NEAR(decodedScan().ToolCurrent, stallMa, 1.0);
        EXPECT_EQ(w.lbstatus.Caption(), "Caliper is now opening..");
        EXPECT_TRUE(w.lbendstop.Visible());
        EXPECT_TRUE(w.lbendstop.Caption().contains("end of its travel"));
        EXPECT_TRUE(w.lbendstop.Caption().contains("TURN OFF caliper power"));
        EXPECT_TRUE(w.comshutdown.Enabled());
    });
    w.cmdopen.Click();
    EXPECT_TRUE(seenAtEndStop);
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been OPENED");
    EXPECT_FALSE(w.lbendstop.Visible());
    frmCaliperControl::unload();
}

TEST_F(CaliperControlWindowTest, TheCloseBoxIsOkWhenIdleAndRefusedWhileTheArmMoves) {
    veksim::Faults faults;
    faults.streamStops = true;
    veksim::VekBox& box = boxFor("K160", faults);
    linkState().CaliperOpen = false;
    runPanel().comstartlogging.enabled = false;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    bool closeRefused = false;
    clock().addListener([&](qint64) {
        if (!closeRefused && frmCaliperControl::isLoaded() && w.runUnderWay() && box.streaming()) {
            closeRefused = true;
            QCloseEvent close;
            QCoreApplication::sendEvent(&w, &close);
            EXPECT_TRUE(frmCaliperControl::isLoaded());
            EXPECT_TRUE(runState().LoggingActive);
        }
    });
    clock().awaiting("the run's own end once the stream stops");
    // The stream stops: the run ends by itself, not confirmed, both movements offered.
    w.cmdopen.Click();
    EXPECT_TRUE(closeRefused);
    EXPECT_EQ(w.lbstatus.Caption(), motorNotConfirmedText(MotorAction::Open));
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(w.cmdopen.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    // Idle, the close box is OK.
    QCloseEvent close;
    QCoreApplication::sendEvent(&w, &close);
    EXPECT_FALSE(frmCaliperControl::isLoaded());
    EXPECT_TRUE(runPanel().comstartlogging.enabled);
}

// The box breaks its scans off while the arm opens: the run ends by itself and the window says
// why, naming the broken scan rather than a box gone quiet; both movements are offered.
TEST_F(CaliperControlWindowTest, ABoxBreakingItsScansOffIsToldAsSuch) {
    veksim::Faults faults;
    faults.missingTail = 10;
    boxFor("K160", faults);
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    w.cmdopen.Click();
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper opening NOT confirmed - the box broke off a scan");
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(w.cmdopen.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    EXPECT_TRUE(w.comOK.Enabled());
    w.comOK.Click();
}

}  // namespace
