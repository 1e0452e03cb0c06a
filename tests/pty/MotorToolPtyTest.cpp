// The caliper-arm and fluid-sampler windows against vek-sim playing the motor tools on a real
// pseudo-terminal, in real time. The operator's hand watches the current the run shows and acts on
// it, never after a fixed delay, so a loaded machine only makes the tests slower.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <functional>

#include "OperatorHand.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmCaliperControl.h"
#include "runs/frmFluidSampler.h"
#include "support/VekSimProcess.h"

namespace {

class MotorToolPtyTest : public AcquireRunWorld {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        appState().VekComms = 1;
    }
    void TearDown() override {
        ComClose(1);
        AcquireRunWorld::TearDown();
    }

    // vek-sim playing `code`, found on COM1, the tool the program's current one.
    std::unique_ptr<testing_support::VekSimProcess> simFor(const char* code, QStringList options) {
        auto sim = std::make_unique<testing_support::VekSimProcess>(
            1, QStringList{"--tool", code, "--quiet"} + options);
        EXPECT_TRUE(sim->running());
        testing_support::useShippedTool(code);
        Vek_Locate();
        EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        return sim;
    }

    // The operator's hand: once the current has stood above the running current for `stallMs`
    // (the arm or striker has met something), `press` ends the run.
    static std::function<void()> endWhenStalled(qint64 stallMs, std::function<void()> press) {
        auto since = std::make_shared<QElapsedTimer>();
        return [since, stallMs, press] {
            if (decodedScan().ToolCurrent < 100) return;
            if (!since->isValid()) since->start();
            if (since->elapsed() >= stallMs) press();
        };
    }
    static std::function<void()> turnOffWhenStalled(frmCaliperControl& w, qint64 stallMs) {
        return endWhenStalled(stallMs, [&w] {
            if (w.comshutdown.Enabled()) w.comshutdown.Click();
        });
    }
};

// Opened to the end stop (the current rises to the stall), powered off, the window shown again:
// the arm is open, and closing starts from the end stop the tool kept.
TEST_F(MotorToolPtyTest, TheArmOpensToItsEndStopAndClosesFromThereAfterAPowerOff) {
    auto sim = simFor("K160", {"--travel", "2"});
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    runWithOperatorHand([&] { w.cmdopen.Click(); }, turnOffWhenStalled(w, 1000));
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been OPENED");
    EXPECT_TRUE(linkState().CaliperOpen);
    ASSERT_TRUE(sim->waitForMotor("motor off"));
    EXPECT_EQ(sim->motorLines(),
              (QStringList{"motor opening at 0 %, 54 mA", "motor open at 100 %, 144 mA",
                           "motor off at 100 %, 0 mA"}));

    w.comOK.Click();
    EXPECT_FALSE(frmCaliperControl::isLoaded());
    frmCaliperControl& again = frmCaliperControl::instance();
    again.Form_Activate();
    EXPECT_EQ(again.lbstatus.Caption(), "Caliper is currently OPEN");
    EXPECT_FALSE(again.cmdopen.Enabled());
    runWithOperatorHand([&] { again.cmdclose.Click(); }, turnOffWhenStalled(again, 500));
    EXPECT_EQ(again.lbstatus.Caption(), "Caliper has been CLOSED");
    ASSERT_TRUE(sim->waitForMotor("motor off at 0 %"));
    EXPECT_EQ(sim->motorLines().mid(3),
              (QStringList{"motor closing at 100 %, 54 mA", "motor closed at 0 %, 144 mA",
                           "motor off at 0 %, 0 mA"}));
    again.comOK.Click();
}

// The height of the bar graph's magenta in column x.
int barHeight(const QImage& graph, int x) {
    int n = 0;
    for (int y = 0; y < graph.height(); ++y)
        if (graph.pixel(x, y) == qRgb(255, 0, 255)) ++n;
    return n;
}

// The arm jams halfway: the operator sees the current rise early on the graph and turns the
// power off. The window can only say what was asked for; the tool stays jammed where it was.
TEST_F(MotorToolPtyTest, AJammedArmShowsAsAStallOnTheGraphBeforeItsTravelIsDone) {
    auto sim = simFor("K160", {"--travel", "10", "--fault", "motor-stall=6"});
    linkState().CaliperOpen = false;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    w.list_current.setListIndex(5);  // 200 mA: the stall within the graph
    runWithOperatorHand([&] { w.cmdopen.Click(); }, turnOffWhenStalled(w, 2000));
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been OPENED");
    ASSERT_TRUE(sim->waitForMotor("motor off"));
    EXPECT_EQ(sim->motorLines(),
              (QStringList{"motor opening at 0 %, 54 mA", "motor jammed at 60 %, 144 mA",
                           "motor off at 60 %, 0 mA"}));
    // The graph: low bars while the arm travelled, bars over twice as tall once it jammed.
    const QImage graph = w.currentgraph->Image();
    w.grab().save(artefactFolder() + "/frmCaliperControl-stall.png");
    const int first = barHeight(graph, 3);
    int last = 0;
    for (int x = graph.width() - 1; x > 0 && last == 0; --x) last = barHeight(graph, x);
    EXPECT_GT(first, 0);
    EXPECT_GT(last, 2 * first);
    w.comOK.Click();
}

// The stream goes quiet during an opening: the run ends by itself, says the movement was not
// confirmed, powers the tool down and offers both movements.
TEST_F(MotorToolPtyTest, AStreamThatGoesQuietEndsTheRunUnconfirmedAndPowersDown) {
    auto sim = simFor("K160", {"--travel", "3", "--fault", "stream-stops"});
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    QElapsedTimer run;
    run.start();
    runWithOperatorHand([&] { w.cmdopen.Click(); }, [] {});
    EXPECT_LT(run.elapsed(), 30000);
    EXPECT_EQ(w.lbstatus.Caption(), motorNotConfirmedText(MotorAction::Open));
    EXPECT_TRUE(loggedTexts().contains(
        "No scan from the Vek for 2 seconds: the tool has been powered down"));
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(linkState().CaliperClosed);
    EXPECT_TRUE(w.cmdopen.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    ASSERT_TRUE(sim->waitForMotor("motor off"));
    w.comOK.Click();
}

// The box's scans carry another status than its idle one from the first on: the run ends by
// itself and names the status the box sent, which is no box gone quiet.
TEST_F(MotorToolPtyTest, ABoxThatChangesItsStatusIsNamedByIt) {
    auto sim = simFor("K160", {"--travel", "3", "--fault", "status=0x93", "--fault-from", "1"});
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();
    runWithOperatorHand([&] { w.cmdopen.Click(); }, [] {});
    EXPECT_EQ(w.lbstatus.Caption(),
              "Caliper opening NOT confirmed - the box sent status 147 (Vek has not got block)");
    EXPECT_FALSE(linkState().CaliperOpen);
    EXPECT_TRUE(w.cmdopen.Enabled());
    EXPECT_TRUE(w.cmdclose.Enabled());
    ASSERT_TRUE(sim->waitForMotor("motor off"));
    w.comOK.Click();
}

// A sampling operation on the line: the trip down following the winch, the sample taken, the trip
// back up, Close.
TEST_F(MotorToolPtyTest, ASamplingOperationFollowsTheWinchDownAndBack) {
    auto sim = simFor("K135", {"--travel", "1", "--depth", "20"});
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    equipmentState().CurrentToolRec.ToolLength = 200;
    equipmentState().CurrentToolRec.SensorOffset(1, 1) = 0;
    runStatusHooks().setupDistances = [] { return SetupDistances{100, 0}; };
    frmFluidSampler& w = frmFluidSampler::instance();
    auto shownDepth = [&w] { return w.Odometer_sampler.Caption().toDouble(); };

    // The striker stands reset: the operator moves straight on to the trip.
    w.setStepPhase(0, frmFluidSampler::StepPhase::Started);
    w.cmdaction[0].Click();
    w.cmdaction[1].Click();

    // Down: the chamber's depth follows the winch, the distance to TD shrinks.
    ASSERT_TRUE(sim->moveWinch("60"));
    w.cmdaction[2].Click();
    ASSERT_TRUE(waitUntil([&] { return shownDepth() > 20.5; }));
    const double down = shownDepth();
    ASSERT_TRUE(waitUntil([&] { return shownDepth() > down + 1; }));
    EXPECT_TRUE(w.lbdist.Caption().startsWith("Distance to TD "));
    EXPECT_LT(w.lbdist.Caption().mid(15).toDouble(), 100 - 20 - 2 - 1);
    ASSERT_TRUE(sim->moveWinch("stop"));
    w.cmdaction[2].Click();
    EXPECT_FALSE(w.GetDepthTimer.Enabled());

    // The sample: the striker fires, meets its end stop, and "Next" ends the run.
    runWithOperatorHand([&] { w.cmdaction[3].Click(); }, endWhenStalled(500, [&w] {
                            if (w.cmdaction[3].Enabled()) w.cmdaction[3].Click();
                        }));
    EXPECT_TRUE(sim->waitForMotor("motor off"));
    EXPECT_EQ(w.lbstatus.Caption(), "Sample has been taken");

    // Back up: the distance to the surface is the depth.
    ASSERT_TRUE(sim->moveWinch("-60"));
    w.cmdaction[4].Click();
    const double bottom = shownDepth();
    ASSERT_TRUE(waitUntil([&] { return shownDepth() < bottom - 1; }));
    EXPECT_TRUE(w.lbdist.Caption().startsWith("Distance to surface "));
    ASSERT_TRUE(sim->moveWinch("stop"));
    w.cmdaction[4].Click();
    w.cmdaction[5].Click();
    EXPECT_EQ(sim->motorLines(),
              (QStringList{"motor firing at 0 %, 60 mA", "motor fired at 100 %, 160 mA",
                           "motor off at 100 %, 0 mA"}));
    w.cmdclose.Click();
    EXPECT_TRUE(loggedTexts().contains("Logging run complete with Fluid Sampler"));
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_FALSE(frmFluidSampler::isLoaded());
}

}  // namespace
