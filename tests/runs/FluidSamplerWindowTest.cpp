// The fluid-sampler window on the in-process box: the seven steps, the chamber's depth on the
// way down and up, the help pictures, another sample and Close.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QPointer>

#include "AcquireRunSupport.h"
#include "platform/Paths.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmFluidSampler.h"

namespace {

class FluidSamplerWindowTest : public AcquireRunTest {
  protected:
    void SetUp() override {
        AcquireRunTest::SetUp();
        runStatusHooks().setupDistances = [this] { return SetupDistances{drillers, 0}; };
        appState().Current_project = "Brook Farm";
    }
    // The step's second press, `afterMs` after the striker's stream began.
    void pressAgainAfter(veksim::VekBox& box, int index, qint64 afterMs) {
        clock().awaiting(QString("step %1's button enabled from %2 ms into the striker's stream")
                             .arg(index + 1)
                             .arg(afterMs));
        auto at = std::make_shared<qint64>(-1);
        clock().addListener([&box, index, afterMs, at](qint64 now) {
            if (!frmFluidSampler::isLoaded()) return;
            frmFluidSampler& w = frmFluidSampler::instance();
            if (*at < 0) {
                if (box.streaming()) *at = now + afterMs;
                return;
            }
            if (now >= *at && w.cmdaction[size_t(index)].Enabled()) {
                *at = std::numeric_limits<qint64>::max();
                w.cmdaction[size_t(index)].Click();
            }
        });
    }
    static int visibleStep(frmFluidSampler& w) {
        for (int i = 0; i < frmFluidSampler::Steps; ++i)
            if (w.cmdaction[size_t(i)].Visible()) return i;
        return -1;
    }
    double drillers = 100;
};

TEST_F(FluidSamplerWindowTest, SevenStepsFromResetToTheEndViewWithTheChambersDepth) {
    veksim::VekBox& box = boxFor("K135");
    equipmentState().CurrentToolRec.ToolLength = 250;
    equipmentState().CurrentToolRec.SensorOffset(1, 1) = 90;
    frmFluidSampler& w = frmFluidSampler::instance();
    EXPECT_TRUE(loggedTexts().contains("Project : Brook Farm"));
    EXPECT_EQ(w.list_current.Text(), "80");
    EXPECT_EQ(visibleStep(w), 0);

    pressAgainAfter(box, 0, 2000);
    w.cmdaction[0].Click();  // "Go": the striker resets until "Next"
    EXPECT_EQ(visibleStep(w), 1);
    EXPECT_EQ(w.lbstatus.Caption(), "Striker has been RESET");
    EXPECT_FALSE(box.toolPowered());
    w.cmdaction[1].Click();  // one press
    EXPECT_EQ(visibleStep(w), 2);

    // Down to 40 m: 100 - 40 - 2.5 to TD.
    w.cmdaction[2].Click();
    EXPECT_TRUE(w.GetDepthTimer.Enabled());
    linkState().CurrentDepth = 40;
    w.ShowSamplerDepth();
    EXPECT_EQ(w.lbdist.Caption(), "Distance to TD 57.50");
    EXPECT_EQ(w.Odometer_sampler.Caption(), "40.90");
    // In a feet setup the driller's depth box holds feet, as the setup shows it: 328 ft to TD
    // less (40 m + 2.5 m) in feet.
    settings().DepthUnitFactor = 3.28084;
    drillers = 328;
    w.ShowSamplerDepth();
    EXPECT_EQ(w.lbdist.Caption(), "Distance to TD 188.56");
    drillers = 100;
    settings().DepthUnitFactor = 1.0;
    w.cmdaction[2].Click();  // "Next"
    EXPECT_FALSE(w.GetDepthTimer.Enabled());
    EXPECT_EQ(visibleStep(w), 3);

    pressAgainAfter(box, 3, 2000);
    w.cmdaction[3].Click();
    EXPECT_EQ(w.lbstatus.Caption(), "Sample has been taken");
    w.cmdaction[4].Click();
    linkState().CurrentDepth = 40;  // 40 m to come up
    w.ShowSamplerDepth();
    EXPECT_EQ(w.lbdist.Caption(), "Distance to surface 40");
    w.cmdaction[4].Click();
    w.cmdaction[5].Click();
    EXPECT_EQ(visibleStep(w), 6);

    pressAgainAfter(box, 6, 2000);
    w.cmdaction[6].Click();  // "Go", then "Done" during the run
    EXPECT_TRUE(w.SamplerDone);
    EXPECT_TRUE(w.tbMain->isHidden());
    EXPECT_TRUE(w.comtake.Visible());

    // Close: the tool powered down, the run's end logged, the window gone.
    box.clearCommands();
    w.cmdclose.Click();
    EXPECT_TRUE(loggedTexts().contains("Logging run complete with Fluid Sampler"));
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_TRUE(box.commandTexts().contains("X"));
    EXPECT_FALSE(frmFluidSampler::isLoaded());
}

// The procedure follows each step's phase; the captions only show it, so rewording a button does
// not change what its press does.
TEST_F(FluidSamplerWindowTest, AStepsPressFollowsItsPhaseNotItsCaption) {
    using Phase = frmFluidSampler::StepPhase;
    const char* const ready[] = {"Go", "Done", "Go", "Go", "Go", "Done", "Go"};
    const char* const started[] = {"Next", "Next", "Next", "Next", "Next", "Next", "Done"};
    for (int i = 0; i < frmFluidSampler::Steps; ++i) {
        EXPECT_EQ(frmFluidSampler::stepCaption(i, Phase::Ready), ready[i]) << i;
        EXPECT_EQ(frmFluidSampler::stepCaption(i, Phase::Started), started[i]) << i;
    }

    boxFor("K135");
    frmFluidSampler& w = frmFluidSampler::instance();
    w.setStepPhase(0, Phase::Started);
    w.cmdaction[0].Click();
    w.cmdaction[1].Click();
    w.cmdaction[2].setCaption("Trip down");
    w.cmdaction[2].Click();  // ready: the trip starts
    EXPECT_TRUE(w.GetDepthTimer.Enabled());
    EXPECT_EQ(w.stepPhase[2], Phase::Started);
    EXPECT_EQ(w.cmdaction[2].Caption(), "Next");
    w.cmdaction[2].setCaption("Go");
    w.cmdaction[2].Click();  // started: the trip ends, whatever the caption says
    EXPECT_FALSE(w.GetDepthTimer.Enabled());
    EXPECT_TRUE(w.cmdaction[3].Visible());
}

TEST_F(FluidSamplerWindowTest, TheDepthTickKeepsTheLastDepthWhenTheBoxDoesNotAnswer) {
    veksim::Faults faults;
    faults.unansweredDepth = 5;
    boxFor("K135", faults, veksim::BoxModel::Vek4, 0.0, 0.0);
    equipmentState().CurrentToolRec.SensorOffset(1, 1) = 0;
    frmFluidSampler& w = frmFluidSampler::instance();
    w.setStepPhase(0, frmFluidSampler::StepPhase::Started);
    w.cmdaction[0].Click();
    w.cmdaction[1].Click();
    w.cmdaction[2].Click();
    linkState().CurrentDepth = 35;
    w.GetDepthTimer_Timer();
    EXPECT_EQ(w.Odometer_sampler.Caption(), "35.00");
}

// Once the trip's depth polling stops, by "Next" or by Close, the main screen keeps the last depth
// but no longer the speed measured while the winch moved, nor a lit depth lamp.
TEST_F(FluidSamplerWindowTest, TheMainScreensSpeedGoesToZeroWhenTheTripsPollingStops) {
    for (const char* press : {"Next", "Close"}) {
        SCOPED_TRACE(press);
        boxFor("K135", {}, veksim::BoxModel::Vek4, 30.0, 20.0);
        frmFluidSampler& w = frmFluidSampler::instance();
        w.setStepPhase(0, frmFluidSampler::StepPhase::Started);
        for (int i : {0, 1, 2}) w.cmdaction[size_t(i)].Click();  // down to the sampling depth
        ASSERT_TRUE(w.GetDepthTimer.Enabled());
        clock().advance(3500);
        const OdometerDisplay depth = runDisplays().Odometer[0];
        ASSERT_GT(runDisplays().Odometer[1].Value, 20.0);
        ASSERT_GT(depth.Value, 20.0);

        if (QString(press) == "Next")
            w.cmdaction[2].Click();
        else
            w.cmdclose.Click();
        EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
        EXPECT_EQ(runDisplays().Odometer[0].Value, depth.Value);
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Depth), lampGrey());
        frmFluidSampler::unload();
    }
}

// Close while the striker's run sets the tool up or while its stream runs: the run ends there, the
// tool is powered down once and the window goes.
TEST_F(FluidSamplerWindowTest, CloseDuringAStrikerRunEndsTheRunAndPowersDownOnce) {
    struct Case {
        const char* when;
        bool inSetUp;
    } const cases[] = {{"while the tool is set up", true}, {"while the stream runs", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        veksim::VekBox& box = boxFor("K135");
        frmFluidSampler& w = frmFluidSampler::instance();
        const auto setUpBegun = [&box] { return box.commandTexts().contains("TT50"); };
        clock().addListener([&, c](qint64) {
            if (!frmFluidSampler::isLoaded() || !w.cmdclose.Enabled()) return;
            if (c.inSetUp ? setUpBegun() && !box.streaming() : box.streaming()) w.cmdclose.Click();
        });
        clock().awaiting(QString("Close enabled ") + c.when + ", to press it");
        w.cmdaction[0].Click();
        EXPECT_FALSE(frmFluidSampler::isLoaded());
        EXPECT_FALSE(box.toolPowered());
        EXPECT_FALSE(box.streaming());
        EXPECT_FALSE(runState().LoggingActive);
        EXPECT_TRUE(loggedTexts().contains("Logging run complete with Fluid Sampler"));
        // Powered down once after the set-up began, by the run's end: not again by the Close.
        const QStringList sent = box.commandTexts();
        const QStringList run = sent.mid(int(sent.lastIndexOf("TT50")));
        EXPECT_EQ(run.count("P"), 1) << run.join(' ').toStdString();
        EXPECT_EQ(run.contains("V"), !c.inSetUp) << run.join(' ').toStdString();
        clock().clearListeners();
    }
}

TEST_F(FluidSamplerWindowTest, AnotherSampleStartsAFreshOperationFromTheCaller) {
    boxFor("K135");
    QPointer<frmFluidSampler> first;
    modal.expect("frmFluidSampler", [&first](QDialog&) {
        first = &frmFluidSampler::instance();
        first->comtake.Click();
    });
    modal.expect("frmFluidSampler", [&first](QDialog&) {
        // The first window is gone, not waiting underneath for this one to close.
        EXPECT_TRUE(first.isNull());
        EXPECT_EQ(frmFluidSampler::instance().SamplerStep, 0);
        frmFluidSampler::instance().cmdclose.Click();
    });
    showFluidSampler();
    EXPECT_EQ(loggedTexts().count("============ NEW logging run ============"), 2);
    EXPECT_EQ(loggedTexts().count("Logging run complete with Fluid Sampler"), 1);
    EXPECT_FALSE(frmFluidSampler::isLoaded());
}

// The box ends the last reset by itself; "Done", pressed afterwards, still ends the operation.
TEST_F(FluidSamplerWindowTest, DoneAfterTheLastResetEndedByItselfShowsTheEndView) {
    veksim::Faults faults;
    faults.streamStops = true;
    boxFor("K135", faults);
    frmFluidSampler& w = frmFluidSampler::instance();
    for (int i : {0, 3}) w.setStepPhase(i, frmFluidSampler::StepPhase::Started);
    for (int i : {0, 1, 2, 2, 3, 4, 4, 5}) w.cmdaction[size_t(i)].Click();
    w.cmdaction[6].Click();  // "Go": the stream stops, the run ends alone
    EXPECT_EQ(w.lbstatus.Caption(), motorNotConfirmedText(MotorAction::Reset));
    EXPECT_EQ(w.cmdaction[6].Caption(), "Done");
    w.cmdaction[6].Click();
    EXPECT_TRUE(w.SamplerDone);
    EXPECT_TRUE(w.tbMain->isHidden());
    EXPECT_TRUE(w.comtake.Visible());
}

// The tool's help pictures as the program ships them: listed in name order, each filling the
// picture; "Next >" wraps from the last to the first, "< Back" stops at the first.
TEST_F(FluidSamplerWindowTest, TheShippedHelpPicturesPageInNameOrder) {
    ASSERT_TRUE(platform::ensureProgramFolder());
    boxFor("K135");
    frmFluidSampler& w = frmFluidSampler::instance();
    QStringList names;
    for (const QString& path : w.helplist) names << QFileInfo(path).fileName();
    EXPECT_EQ(names, QStringList({"K135-1-tool.gif", "K135-2-prepare.gif", "K135-3-sampling.gif",
                                  "K135-4-retrieve.gif"}));
    EXPECT_EQ(w.HelpPage, 1);
    EXPECT_FALSE(w.comhelpback.Enabled());
    for (int page = 2; page <= int(names.size()); ++page) {
        w.comhelpnext.Click();
        EXPECT_EQ(w.HelpPage, page);
        EXPECT_TRUE(w.comhelpback.Enabled());
        EXPECT_EQ(w.pichelp->pixmap().size(), QSize(505, 225)) << names[page - 1].toStdString();
    }
    w.comhelpnext.Click();
    EXPECT_EQ(w.HelpPage, 1);
    EXPECT_FALSE(w.comhelpback.Enabled());
    w.comhelpback.Click();
    EXPECT_EQ(w.HelpPage, 1);
    EXPECT_EQ(w.pichelp->pixmap().size(), QSize(505, 225));
}

}  // namespace
