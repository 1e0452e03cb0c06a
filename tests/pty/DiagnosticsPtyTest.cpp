// The diagnostics window and the setup window's firmware check against vek-sim on a real
// pseudo-terminal, in real time, opened from the main screen's toolbar as the operator does.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>

#include <cmath>
#include <csignal>
#include <functional>

#include "OperatorHand.h"
#include "app/ShellTestSupport.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/frmDiagnostics.h"
#include "platform/SerialPort.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/IntroScreenTestView.h"
#include "support/VekSimProcess.h"

namespace {

class DiagnosticsPtyTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        screen = &start();
        appState().VekComms = 1;
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    }
    // Opens the diagnostics window from the toolbar, finds the box and hands the window to `use`;
    // CLOSE afterwards.
    void withDiagnostics(const std::function<void(frmDiagnostics&)>& use) {
        bool used = false;
        modal.expect("frmDiagnostics", [&](QDialog& d) {
            auto& w = static_cast<frmDiagnostics&>(d);
            w.comfindVek_Click();
            EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
            use(w);
            w.cmdclose.Click();
            used = true;
        });
        controls(screen).controlbar.click("Help-diagnostics");
        EXPECT_TRUE(used);
        EXPECT_FALSE(frmDiagnostics::isLoaded());
        EXPECT_FALSE(linkState().DiagnosticsOpen);
    }
    static void type(frmDiagnostics& w, const QString& command) {
        w.singlecommand.setText(command);
        int key = 13;
        w.singlecommand_KeyPress(key);
    }
    static int logLines(const frmDiagnostics& w) { return int(w.veklogdata.Text().count("\r\n")); }
    static QStringList listed(const frmDiagnostics& w) {
        QStringList texts;
        for (const platform::ListRow& row : w.diagstat.rows()) texts << row.display.mid(14);
        return texts;
    }
    IntroScreen* screen = nullptr;
};

TEST_F(DiagnosticsPtyTest, ScansStreamUntilStopAndAPresetWaitsForTheWinch) {
    testing_support::VekSimProcess sim(1, {"--depth", "20", "--speed", "30"});
    ASSERT_TRUE(sim.running());
    withDiagnostics([&](frmDiagnostics& w) {
        type(w, "TT50");
        runWithOperatorHand([&] { type(w, "V"); },
                            [&] {
                                if (logLines(w) >= 3) w.comreset.Click();
                            });
        EXPECT_GE(logLines(w), 3);
        EXPECT_TRUE(listed(w).contains("Data acquisition STOPPED"));
        EXPECT_TRUE(w.loglabel.Text().startsWith(" Depth   Time  Chan1   "));
        w.vektab.setTab(1);
        w.grab().toImage().save(artefactFolder() + "/diagnostics-after-stream.png");
        w.vektab.setTab(0);

        // The window reads the box's count back a fixed time after it asks, as the box answers at
        // once. vek-sim is a process of this machine: on a loaded one it may answer after the
        // window looked (the read-back missing), or take the preset and the read-back in one
        // instant of its time, in which no winch moves. The operator presses again; the verdict
        // is the window's on the first read-back that tells the winch's state.
        const auto presetVerdict = [&](bool winchRuns) {
            QElapsedTimer t;
            t.start();
            do {
                w.cominitdepth.Click();
                const LinkState& link = linkState();
                const bool moved = std::abs(link.CurrentDepth - 500.0f) > 0.001f;
                if (!link.DepthReplyMissing && (moved || !winchRuns)) return lastOf(listed(w));
            } while (t.elapsed() < 60000);
            return QString("no read-back from the box in a minute");
        };
        // The winch moves: the box's count runs on before it is read back.
        EXPECT_EQ(presetVerdict(true), "Unable to set depth - is winch running ??");
        ASSERT_TRUE(sim.moveWinch("stop"));
        EXPECT_EQ(presetVerdict(false), "Depth successfully set to 500.00 metres");
        EXPECT_TRUE(sim.waitForCommand("D200000"));

        // The winch test follows the winch again.
        w.comwinchtest.Click();
        ASSERT_TRUE(sim.moveWinch("30"));
        EXPECT_TRUE(waitUntil([&] { return w.odometerValue() > 500.2; }));
        w.comwinchtest.Click();
        EXPECT_TRUE(listed(w).contains("Winch test stopped"));
    });
    ComClose(1);
}

TEST_F(DiagnosticsPtyTest, TheBoxGoneMidStreamIsTold) {
    testing_support::VekSimProcess sim(1, {"--quiet"});
    ASSERT_TRUE(sim.running());
    withDiagnostics([&](frmDiagnostics& w) {
        type(w, "TT50");
        bool killed = false;
        runWithOperatorHand([&] { type(w, "V"); },
                            [&] {
                                if (!killed && logLines(w) >= 2) {
                                    killed = true;
                                    ASSERT_EQ(::kill(pid_t(sim.pid()), SIGKILL), 0);
                                } else if (killed && listed(w).contains("Communications lost")) {
                                    w.comreset.Click();
                                }
                            });
        EXPECT_TRUE(killed);
        EXPECT_TRUE(listed(w).contains("Communications lost"));
    });
    ComClose(1);
}

TEST_F(DiagnosticsPtyTest, TheFirmwareCheckReadsBothVersionsAndPowersTheToolDown) {
    testing_support::VekSimProcess sim(1, {"--tool-firmware", "T2.1", "--firmware", "V4.07"});
    ASSERT_TRUE(sim.running());
    appState().ProgramMode = ProgramMode::Review;
    bool used = false;
    modal.expect("frmSetup", [&](QDialog& d) {
        auto& w = static_cast<frmSetup&>(d);
        w.comchkfirmware.Click();
        w.comcancel.Click();
        used = true;
    });
    controls(screen).controlbar.click("Setup-firmware");
    ASSERT_TRUE(used);
    const QString lines = setupModel().infofirm.Text();
    EXPECT_TRUE(lines.contains(" Vek4 located on COM1\r\n")) << lines.toStdString();
    EXPECT_TRUE(lines.contains(" Tool firmware version : T2.1\r\n")) << lines.toStdString();
    const QStringList sent = sim.settledCommands();
    EXPECT_TRUE(sent.contains("P1+A,A24"));
    EXPECT_TRUE(sent.contains("!30,30"));
    // Once its version is read the tool is powered down (status requests aside).
    const qsizetype asked = sent.lastIndexOf("y");
    ASSERT_GE(asked, 0) << sent.join(' ').toStdString();
    QStringList after = sent.mid(asked + 1);
    after.removeAll("Q");
    EXPECT_EQ(after, QStringList({"X", "P", "ER0"})) << sent.join(' ').toStdString();
    EXPECT_FALSE(linkState().ToolPowerOn);
}

}  // namespace
