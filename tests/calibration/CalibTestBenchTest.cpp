// The workbench's bench runs with no window made, on the in-process box: a reading taken and
// accepted as a point, a group's result shown sensor by sensor, the test tab's Start and Stop,
// and what is refused when nothing is chosen.

#include "CalibBenchFixture.h"
#include "calibration/CalibState.h"
#include "calibration/CalibTestControls.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/VekFunctions.h"
#include "platform/PictureBox.h"
#include "runs/BenchState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/LoggedLines.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

namespace {

class CalibTestBenchTest : public CalibBenchFixture {};

TEST_F(CalibTestBenchTest, AReadingBecomesThePointAccepted) {
    read("GAMMA", "100");
    EXPECT_EQ(w->finalresult.Text(), "Average 1200   variation 1.0%");
    EXPECT_EQ(w->finalresultBackColour, 10);
    EXPECT_TRUE(w->finalresultCentred);
    EXPECT_TRUE(w->comaccept.Enabled());
    EXPECT_TRUE(w->cmdclose.Enabled());
    EXPECT_FALSE(w->picstatus.Visible());
    const QStringList logged = loggedTexts();
    EXPECT_TRUE(logged.contains("Tool identifier K210  Serial number D-77"));
    EXPECT_TRUE(logged.contains("Calibration of GAMMA at 100 API"))
        << logged.join(" | ").toStdString();
    w->comaccept.Click();
    ASSERT_EQ(w->grid(1).rows.count(), 1);
    EXPECT_EQ(calibState().CalibAverageCounts(1), 1200.0f);
    // Closing powers the warmed-up tool down.
    w->cmdclose.Click();
    EXPECT_FALSE(box->toolPowered());
}

TEST_F(CalibTestBenchTest, AGroupsResultIsShownSensorBySensorASecondApart) {
    read("DENSITY", "2.0");
    EXPECT_TRUE(loggedTexts().contains("Calibration of DENSITY at 2.0 g/cc"));
    EXPECT_FALSE(w->finalresultCentred);
    clock().advance(1000);
    EXPECT_EQ(w->finalresult.Text(), " Sensor 1  Average 800  Variation 1.0%");
    clock().advance(1000);
    EXPECT_EQ(w->finalresult.Text(), " Sensor 2  Average 4400  Variation 1.0%");
    clock().advance(1000);
    EXPECT_EQ(w->finalresult.Text(), " Sensor 1  Average 800  Variation 1.0%");
    w->comaccept.Click();
    EXPECT_FALSE(w->timerfinal.Enabled());
    EXPECT_EQ(calibState().CalibAverageCounts(2), 4400.0f);
}

// From a scan on, the box breaks every scan off: the reading ends with the readings it has. The
// result says how many of how many the point holds, not as a full reading, and Accept takes it
// knowingly; a reading that took none says why Accept stays off.
TEST_F(CalibTestBenchTest, AReadingCutShortSaysHowManyReadingsThePointHolds) {
    struct Case {
        const char* entry;
        int brokenFrom;  // the first scan the box breaks off (the first two are not decoded)
        const char* result;
        int colour;
        bool accept;
    };
    const Case cases[] = {
        {"GAMMA", 12, "Average 1201   variation 1.0%   9 of 20 readings", 14, true},
        {"DENSITY", 12, " Sensor 1  Average 801  Variation 1.0%  9 of 20 readings", 14, true},
        {"GAMMA", 3, "No readings taken: nothing to accept (see the event log)", 12, false},
        {"GAMMA", 30, "Average 1200   variation 1.0%", 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " broken from " + std::to_string(c.brokenFrom));
        openBench();
        box->faults().fromFrame = c.brokenFrom;
        box->faults().missingTail = 10;
        read(c.entry, "100");
        if (w->timerfinal.Enabled()) clock().advance(1000);
        EXPECT_EQ(w->finalresult.Text(), c.result);
        EXPECT_EQ(w->finalresultBackColour, c.colour);
        EXPECT_EQ(w->comaccept.Enabled(), c.accept);
        EXPECT_FALSE(loggedTexts().contains("Time-out waiting for Vek data"));
    }
}

TEST_F(CalibTestBenchTest, NothingChosenIsRefusedOrDrawnEmpty) {
    w->sensornamescal.setListIndex(-1);
    type(w->realvalue, "1");
    box->clearCommands();
    msgbox.expect(vbOK, "Choose the sensor");
    w->comstartcal.Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(box->commandTexts().isEmpty());

    w->sensornamesth.setListIndex(-1);
    msgbox.expect(vbOK, "Choose the sensor");
    w->comstartth_Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(w->comstartth.Enabled());
}

TEST_F(CalibTestBenchTest, TheTestTabsStartRunsUntilStop) {
    w->Tbtest.setTab(0);
    w->sensornames.setListIndex(1);
    EXPECT_FALSE(w->dataLHSvalue.Text().isEmpty());
    w->showstyle.setListIndex(0);
    runState().LoggingActive = false;
    clock().addListener([this](qint64) {
        if (benchState().BenchIndex >= 8 && runState().LoggingActive) w->comstop.Click();
    });
    clock().awaiting("the eighth bench reading, to press Stop");
    w->comstart.Click();
    EXPECT_EQ(benchState().BenchIndex, 8);
    EXPECT_TRUE(w->comstart.Enabled());
    EXPECT_FALSE(w->comstop.Enabled());
    EXPECT_TRUE(w->cmdclose.Enabled());
    EXPECT_FALSE(box->toolPowered());
    w->pictlog->SavePicture(artefactFolder() + "/test-plot-K210.png");
}

// The tabs stay open while a run streams, but what would start a second run, or the caliper
// window whose motor runs power the tool themselves, is held off until the first ends. No message
// box refuses them: one would hold the run's loop while the box streams on.
TEST_F(CalibTestBenchTest, OneRunOnTheBenchAtATime) {
    int caliperShown = 0;
    calibTestHooks().frmCaliperControl = [&] { ++caliperShown; };
    w->sensornamescal.setListIndex(entryOf("DENSITY"));
    type(w->realvalue, "2.0");
    w->sensornames.setListIndex(0);
    w->showstyle.setListIndex(0);
    platform::CommandButton* const others[] = {&w->comstartcal, &w->comcaliper, &w->comcaliper2};
    bool tried = false;
    clock().addListener([&](qint64) {
        if (tried || benchState().BenchIndex < 3 || !runState().LoggingActive) return;
        tried = true;
        box->clearCommands();
        for (platform::CommandButton* b : others)
            EXPECT_FALSE(b->Enabled()) << qPrintable(b->Caption());
        // Typing a new value re-enables the reading by its own rule; the hold still stands.
        w->realvalue.setText("");
        type(w->realvalue, "2.5");
        EXPECT_FALSE(w->comstartcal.Enabled());
        for (platform::CommandButton* b : others) b->Click();
        w->comstartth_Click();
        EXPECT_FALSE(box->commandTexts().contains("U"));
        w->comstop.Click();
    });
    clock().awaiting("the third bench reading, to try the other buttons and press Stop");
    w->comstart.Click();
    EXPECT_TRUE(tried);
    EXPECT_TRUE(msgbox.shown().empty()) << qPrintable(msgbox.transcript());
    EXPECT_EQ(caliperShown, 0);
    for (platform::CommandButton* b : others) EXPECT_TRUE(b->Enabled()) << qPrintable(b->Caption());
    EXPECT_TRUE(w->comstart.Enabled());
    // Once the test run is over a reading is taken as usual.
    w->comstartcal.Click();
    EXPECT_TRUE(w->comaccept.Enabled());
    w->comcaliper.Click();
    EXPECT_EQ(caliperShown, 1);
}

// The loop held up for a while (a message box of the window open over it) while the box streams
// on: the scans wait at the port and the run takes every one of them, with no overrun.
TEST_F(CalibTestBenchTest, ARunHeldUpTakesTheScansThatWaited) {
    w->Tbtest.setTab(0);
    w->sensornames.setListIndex(0);
    w->showstyle.setListIndex(0);
    bool held = false;
    clock().addListener([&](qint64) {
        if (!runState().LoggingActive) return;
        if (!held && benchState().BenchIndex >= 3) {
            held = true;
            clock().elapse(41000);  // about 80 scans pile up meanwhile
        }
        if (benchState().BenchIndex >= 100) w->comstop.Click();
    });
    clock().awaiting("the hundredth bench reading, to press Stop");
    w->comstart.Click();
    EXPECT_TRUE(held);
    EXPECT_EQ(benchState().BenchIndex, 100);
    EXPECT_TRUE(msgbox.shown().empty()) << qPrintable(msgbox.transcript());
    EXPECT_FALSE(windows.contains("frmEventLog"));
}

}  // namespace
