// The motor windows against a box that plays the arm's or the striker's motor, on the virtual
// clock: the current the operator watches is the motor's, and the arm is where the last run left
// it.

#include <gtest/gtest.h>

#include "AcquireRunSupport.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmCaliperControl.h"
#include "runs/frmFluidSampler.h"

namespace {

class MotorToolRunTest : public AcquireRunTest {
  protected:
    struct Seen {
        qint64 atMs;
        float current;
    };
    // While a run goes, the current the program decoded as the clock moves on; the operator
    // presses "TURN OFF caliper power" once `stopWhen` holds for what it has seen.
    void watch(std::function<bool(const std::vector<Seen>&)> stopWhen) {
        seen = std::make_shared<std::vector<Seen>>();
        if (armed) *armed = false;  // the hand of an earlier run rests
        armed = std::make_shared<bool>(true);
        auto currents = seen;
        auto mine = armed;
        clock().awaiting("TURN OFF caliper power enabled and the currents the case looks for");
        clock().addListener([currents, stopWhen, mine](qint64 now) {
            if (!*mine || !frmCaliperControl::isLoaded()) return;
            frmCaliperControl& w = frmCaliperControl::instance();
            if (!w.comshutdown.Enabled()) return;
            currents->push_back({now, decodedScan().ToolCurrent});
            if (stopWhen(*currents)) w.comshutdown.Click();
        });
    }
    // How long the arm was seen at its running current before it first stalled, in ms.
    static qint64 runningMs(const std::vector<Seen>& c) {
        const auto stall =
            std::find_if(c.begin(), c.end(), [](const Seen& s) { return s.current > 100; });
        return stall == c.end() ? -1 : stall->atMs - c.front().atMs;
    }
    static qint64 stalledMs(const std::vector<Seen>& c) {
        const qint64 running = runningMs(c);
        return running < 0 ? 0 : c.back().atMs - c.front().atMs - running;
    }
    std::shared_ptr<std::vector<Seen>> seen;
    std::shared_ptr<bool> armed;
};

TEST_F(MotorToolRunTest, TheCurrentRisesAtTheEndStopAndTheNextRunStartsWhereTheArmStopped) {
    veksim::VekBox& box = boxFor("K160");
    const veksim::MotorTraits motor = box.motor().traits();
    linkState().CaliperOpen = false;
    linkState().CaliperClosed = true;
    frmCaliperControl& w = frmCaliperControl::instance();
    w.Form_Activate();

    // Opening: the running current until the arm meets its end stop, then the stall current; the
    // operator stops a second after the stall.
    watch([](const std::vector<Seen>& c) { return stalledMs(c) >= 1000; });
    w.cmdopen.Click();
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been OPENED");
    const std::vector<veksim::MotorEvent>& told = box.motor().events();
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[1].text, "motor open at 100 %, 144 mA");
    const auto firstReading =
        std::find_if(seen->begin(), seen->end(), [](const Seen& s) { return s.current > 0; });
    ASSERT_NE(firstReading, seen->end());
    EXPECT_NEAR(firstReading->current, motor.runningMa, 1);
    // The stall shows on the next scan, which is shown once the scan after it begins to come: a
    // second at most after the arm met its end stop.
    const qint64 stallSeen = seen->front().atMs + runningMs(*seen);
    EXPECT_GE(stallSeen, told[1].atMs);
    EXPECT_LE(stallSeen, told[1].atMs + 1100);
    EXPECT_NEAR(seen->back().current, motor.stallMa, 1);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(decodedScan().ToolCurrent, 0.0f);

    // Closing, stopped after three seconds of scans: the window says what was asked for, the arm
    // stands part of the way, and the next opening starts from there.
    watch([&](const std::vector<Seen>& c) { return c.back().atMs - c.front().atMs >= 3000; });
    w.cmdclose.Click();
    EXPECT_EQ(w.lbstatus.Caption(), "Caliper has been CLOSED");
    const double left = box.motor().positionAt(clock().elapsedMs());
    EXPECT_GT(left, 0.2);
    EXPECT_LT(left, 0.8);
    watch([](const std::vector<Seen>& c) { return stalledMs(c) > 0; });
    w.cmdopen.Click();
    ASSERT_GE(box.motor().events().size(), 7u);
    EXPECT_EQ(box.motor().events()[5].text,
              QString("motor opening at %1 %, 54 mA").arg(std::lround(left * 100)));
    EXPECT_NEAR(double(box.motor().events()[6].atMs - box.motor().events()[5].atMs),
                (1 - left) * motor.travelSeconds * 1000, 1);
}

// "Next" ends the sample's striker run, and the operator starts the trip back up at once, while the
// run is still powering the tool down: the trip keeps its state, so the main screen shows the
// winch's speed on the way up.
TEST_F(MotorToolRunTest, ATripStartedWhileTheStrikerPowersDownShowsTheWinchSpeed) {
    veksim::VekBox& box = boxFor("K135");
    runStatusHooks().setupDistances = [] { return SetupDistances{100, 0}; };
    frmFluidSampler& w = frmFluidSampler::instance();
    w.setStepPhase(0, frmFluidSampler::StepPhase::Started);  // the striker stands reset
    for (int step : {0, 1, 2, 2}) w.cmdaction[size_t(step)].Click();
    ASSERT_TRUE(w.cmdaction[3].Visible());

    auto pressed = std::make_shared<bool>(false);
    clock().addListener([&w, &box, pressed](qint64) {
        // Once the striker has fired (its end stop told).
        if (*pressed || !box.streaming() || box.motor().events().size() < 2 ||
            !w.cmdaction[3].Enabled())
            return;
        *pressed = true;
        w.cmdaction[3].Click();  // "Next": the sample is taken
        w.cmdaction[4].Click();  // "Go": up
    });
    clock().awaiting("the striker at its end stop with Next enabled, to press Next and Go");
    w.cmdaction[3].Click();
    ASSERT_TRUE(*pressed);
    EXPECT_EQ(w.lbstatus.Caption(), "Sample has been taken");
    EXPECT_EQ(appState().ProgramState, ProgramState::FluidSampler);
    box.setWinchSpeed(-30);
    Wait(3000);
    EXPECT_TRUE(w.lbdist.Caption().startsWith("Distance to surface "));
    EXPECT_NEAR(runDisplays().Odometer[1].Value, 30.0, 1.0);
    w.cmdaction[4].Click();
}

}  // namespace
