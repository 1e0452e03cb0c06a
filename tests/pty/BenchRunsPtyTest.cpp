// The workbench's bench runs against vek-sim on a real pseudo-terminal, in real time, opened from
// the main screen's "MB-CalibTest": a test run stopped after six scans, two density points read,
// saved and printed, the history's sheet printed, and a threshold sweep whose thresholds reach
// the box in order.

#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/ShellTestSupport.h"
#include "app/WorkbenchEquipment.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "platform/Clock.h"
#include "platform/PictureBox.h"
#include "runs/BenchState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/IntroScreenTestView.h"
#include "support/VekSimProcess.h"

namespace {

class BenchRunsPtyTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
    }
    static void type(platform::TextBox& box, const QString& text) {
        box.setText("");
        for (const QChar c : text) box.KeyPress(c.unicode());
    }
};

TEST_F(BenchRunsPtyTest, TestReadingsAndASweepOnTheSimulatedBox) {
    testing_support::VekSimProcess sim(1, {"--tool", "K210", "--counts", "1200,800,4400"});
    ASSERT_TRUE(sim.running());
    IntroScreen& screen = start();
    appState().VekComms = 1;
    chooseBenchEquipment();
    msgbox.answerAllWith(vbOK);

    modal.expect("frmCalibTest", [&](QDialog& d) {
        auto& w = static_cast<frmCalibTest&>(d);
        d.show();
        // The test run: Start, and Stop once six scans are in.
        platform::Timer hand(
            [&] {
                if (benchState().BenchIndex >= 6 && w.comstop.Enabled()) w.comstop.Click();
            },
            20);
        hand.setEnabled(true);
        w.comstart.Click();
        hand.setEnabled(false);
        EXPECT_GE(benchState().BenchIndex, 6);
        EXPECT_TRUE(w.comstart.Enabled());
        EXPECT_FALSE(w.comstop.Enabled());
        d.grab().save(artefactFolder() + "/frmCalibTest-test-vek-sim.png");

        // Two density points, read for 5 seconds each, and saved.
        w.Tbtest.setTab(1);
        w.sensornamescal.setListIndex(1);
        ASSERT_EQ(w.sensornamescal.Text().trimmed(), "DENSITY");
        w.optnumread[0].setValue(true);
        type(w.username, "Ann");
        for (const auto& [real, counts] :
             {std::pair{"2.65", "1200,800,4400"}, std::pair{"2.0", "1200,2600,1900"}}) {
            ASSERT_TRUE(sim.setBenchCounts(counts));
            type(w.realvalue, real);
            w.comstartcal.Click();
            ASSERT_TRUE(w.comaccept.Enabled()) << real;
            w.comaccept.Click();
        }
        ASSERT_EQ(w.grid(1).rows.count(), 2);
        w.TbCalib.setTab(1);
        ASSERT_TRUE(w.comsavecalib.Enabled());
        w.comsavecalib.Click();
        ASSERT_TRUE(QFileInfo::exists(calibrationFilePath())) << msgbox.transcript().toStdString();
        ASSERT_EQ(fixtures::readCalibrations().size(), 2u);
        // The sheet of the last sensor saved, printed to "PDF file".
        ASSERT_TRUE(w.comprintcalib.Enabled());
        w.comprintcalib.Click();
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 2.pdf"));
        // The history lists the new calibration of the first sensor; Print sends its sheet.
        w.Tbtest.setTab(2);
        int ss = -1;
        for (int i = 0; i < w.histsensors.count(); ++i)
            if (w.histsensors.at(i).display.trimmed() == "SS DENSITY") ss = i;
        ASSERT_GE(ss, 0);
        w.chooseHistSensor(ss);
        ASSERT_EQ(w.histusersView->count(), 1);
        ASSERT_TRUE(w.comprintselcalib.Enabled());
        w.comprintselcalib.Click();
        EXPECT_TRUE(QFileInfo::exists(root() + "/Printouts/Tarvik - Calibration 1.pdf"));

        // The sweep, reached through its handler: 10 % steps of half a second.
        w.thlevel.setListIndex(2);
        w.readtime.setListIndex(0);
        w.logscaleth.setListIndex(5);  // "10000"
        ASSERT_EQ(w.thlevel.Text(), "10%");
        w.comstartth_Click();
        EXPECT_TRUE(w.comstartth.Enabled());
        // The gamma sensor's plateau: noise below the knee, its own rate above.
        const BenchState& b = benchState();
        EXPECT_GT(b.ThresholdValues(1), 2 * b.ThresholdValues(11));
        EXPECT_NEAR(b.ThresholdValues(11), 1200, 1200 * 0.011);
        w.pictthreshPicture->SavePicture(artefactFolder() + "/threshold-sweep-vek-sim.png");
        d.grab().save(artefactFolder() + "/frmCalibTest-bench-vek-sim.png");
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-CalibTest");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);

    QStringList levels;
    for (const QString& c : sim.settledCommands())
        if (c.startsWith('!') && c != "!35,250") levels << c;
    EXPECT_EQ(levels,
              (QStringList{"!30,30", "!5,5", "!25,25", "!51,51", "!76,76", "!102,102", "!127,127",
                           "!152,152", "!178,178", "!203,203", "!229,229", "!254,254"}));
}

}  // namespace
