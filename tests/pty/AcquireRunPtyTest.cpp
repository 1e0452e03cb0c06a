// The main logging run against vek-sim on a real pseudo-terminal, in real time: a time run, then a
// second run of the same hole by depth with the winch moving, stopped once the winch stands.
// The operator's hand is a timer that acts on what the run shows, never on a fixed delay, so a
// loaded machine only makes the test slower.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>

#include <csignal>
#include <functional>

#include "OperatorHand.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "link/LinkLamps.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "support/VekSimProcess.h"

namespace {

class AcquireRunPtyTest : public AcquireRunWorld {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        appState().VekComms = 1;
        testing_support::useShippedTool("K101");
    }

    void runWith(const std::function<void()>& operatorHand) {
        runWithOperatorHand([this] { start(); }, operatorHand);
    }

    // Presses Stop once it is enabled.
    static bool pressStopIfEnabled(const RecordingAcquireScreen& s) {
        if (!s.stopEnabled) return false;
        runState().LoggingActive = false;
        return true;
    }
};

TEST_F(AcquireRunPtyTest, TimeRunThenADepthRunOfTheSameHoleOnTheSimulatedBox) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    const int locateCommands = int(sim.settledCommands().size());

    // A time run every 0.5 s with the winch standing: Stop as soon as ten scans came in.
    timeSampling(0.5f);
    runWith([this] {
        if (decodedScan().ScansReceived >= 10) pressStopIfEnabled(screen);
    });

    ASSERT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_EQ(decodedScan().OverflowType, 0);
    const QStringList expected = {"X",   "Q", "P",    "Q", "ER0",     "Q", "Q",   "TT50", "Q",
                                  "ER0", "Q", "PA35", "Q", "!30,250", "Q", "IA1", "Q",    "V"};
    ASSERT_TRUE(sim.waitForCommands(locateCommands + int(expected.size()) + 7));
    const QStringList sent = sim.commands().mid(locateCommands);
    EXPECT_EQ(sent.mid(0, expected.size()), expected);
    EXPECT_EQ(sent.mid(sent.size() - 7), (QStringList{"X", "Q", "P", "Q", "ER0", "Q", "Q"}));
    const qint32 received = decodedScan().ScansReceived;
    qint32 a = 0;
    qint32 b = 0;
    ASSERT_TRUE(Tarvikfileopen(runFile(1), 1, a, b));
    EXPECT_EQ(loadedLogStore().ScanCount, received - 3);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_TRUE(screen.startEnabled);

    // The second run: the choice window offers the first, the operator takes a new run; the
    // winch goes down at 6 m/min and is stopped after a dozen scans.
    screen.windows.clear();
    ASSERT_TRUE(sim.moveWinch("6"));
    depthSampling(5.0f);
    QElapsedTimer sinceWinchStopped;
    runWith([&] {
        if (!sinceWinchStopped.isValid()) {
            if (decodedScan().ScansReceived >= 14) {
                ASSERT_TRUE(sim.moveWinch("stop"));
                sinceWinchStopped.start();
            }
            return;
        }
        if (pressStopIfEnabled(screen)) stopPressedAtMs = sinceWinchStopped.elapsed();
    });

    ASSERT_EQ(screen.windows, (QStringList{"frmDataFileExists", "frmContinue"}));
    EXPECT_TRUE(screen.lastRunLabel.startsWith("Tool has been run once so far on "));
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_TRUE(sim.waitForCommand("TD+20"));
    expectScansApart(runFile(2), 10, 0.05);
    // The standing winch's box is silent; Stop came only after the 2 s that show speed 0.
    EXPECT_GE(stopPressedAtMs, 1500);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_FALSE(linkState().ToolPowerOn);
    ComClose(1);
}

TEST_F(AcquireRunPtyTest, TheBoxPulledMidRunEndsTheRunWithAMessageAndTheFileKept) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20", "--quiet"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(0.5f);
    // The box goes (killed outright) once eight scans are on file; nobody presses Stop.
    bool killed = false;
    msgbox.expect(vbOK, "The link to the Vek on COM1 was lost during the run.");
    runWithOperatorHand([this] { start(); },
                        [&] {
                            if (killed || acquireRunState().RunScans < 8) return;
                            killed = true;
                            ASSERT_EQ(::kill(pid_t(sim.pid()), SIGKILL), 0);
                        });

    ASSERT_TRUE(killed);
    expectEndedAsLostLink(screen, runFile(1), 8);
    ComClose(1);
}

// A box that breaks a scan off, beginning the next inside it, ends the run: the operator is told
// so, not that the box stopped (it went on sending), and how many scans were kept, the data lamp
// rests, the box lamp shows the box's answer to the power-down, and every whole scan is on file.
TEST_F(AcquireRunPtyTest, ABoxBreakingOffAScanEndsTheRunWithAMessage) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20", "--quiet", "--fault",
                                           "missing-tail", "--fault-from", "8"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(0.5f);
    msgbox.expect(vbOK,
                  "the box broke off a scan part-way (the next scan began inside it).\r\n"
                  "The run file ABC-001_GAM_01.trv "
                  "keeps the 4 scans of this run received before it ended.");
    runWith([] {});

    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    const QStringList log = loggedTexts();
    EXPECT_TRUE(
        log.contains("Scan broken off part-way by the Vek : the next scan began inside it"));
    EXPECT_TRUE(log.filter("stopped part-way").isEmpty());
    EXPECT_TRUE(log.filter("Time-out").isEmpty());
    EXPECT_TRUE(
        log.contains("Run ended before Stop : the box broke off a scan part-way (the next "
                     "scan began inside it)"));
    EXPECT_TRUE(log.contains("Vek powered down OK"));
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
    EXPECT_NE(mainScreenLamps().colour(Lamp::Status_Data), lampGreen());
    // Frames 1 to 7 came whole: the first three start the run, the next four are on file.
    EXPECT_EQ(decodedScan().ScansReceived, 7);
    EXPECT_EQ(scansOnFile(runFile(1)), 4);
    EXPECT_EQ(acquireRunState().RunScans, 4);
    ComClose(1);
}

// A box that drops the last ten bytes of every scan from the fortieth on, at 9600 baud, its winch
// going down at 13 m/min with a scan every 2 cm: the pieces of the next two frames make up each
// short scan to its length, the next frame's length byte right behind. Every scan on file is one
// the box sent, at the depth it sent; the run ends on the first short one as a scan the box broke
// off, and no status or current is read from bytes out of step.
TEST_F(AcquireRunPtyTest, EveryScanOnFileIsOneTheBoxSentWhenItDropsEachScansTail) {
    testing_support::VekSimProcess sim(
        1, {"--tool", "K101", "--depth", "20", "--speed", "13", "--quiet", "--frames", "--fault",
            "missing-tail=10", "--fault-from", "40"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    depthSampling(2.0f);
    msgbox.expect(
        vbOK,
        "the box broke off a scan part-way (the next scan began inside it).\r\nThe run file ");
    // Should the run not end by itself, it is ended long after the fortieth frame.
    QElapsedTimer sinceStart;
    sinceStart.start();
    runWith([&] {
        if (sinceStart.elapsed() > 60000) runState().LoggingActive = false;
    });

    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(runState().LoggingActive) << "the run did not end by itself";
    EXPECT_EQ(acquireRunState().EndCause,
              "the box broke off a scan part-way (the next scan began inside it)");
    // Frames 4 to 39 are on file (the first three start the run), each at its depth.
    std::vector<double> sent;
    for (const veksim::SentDataFrame& f : sim.dataFrames())
        if (f.number >= 4 && f.number < 40) sent.push_back(f.depthCount * 0.0025);
    ASSERT_EQ(sent.size(), 36u);
    const std::vector<double> depths = fileDepths(runFile(1));
    ASSERT_EQ(depths.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_NEAR(depths[i], sent[i], 0.0006) << i;
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.filter("Vek status changed").isEmpty());
    EXPECT_TRUE(log.filter("Tool current was").isEmpty());
    ComClose(1);
}

TEST_F(AcquireRunPtyTest, ABoxGoneBeforeTheFirstScanLeavesNoRunFileAndOneMessage) {
    // The box killed once it has the set-up's first command, or once the stream was asked for
    // with the winch standing (a depth run's box sends nothing then).
    for (const char* killedAt : {"X", "V"}) {
        SCOPED_TRACE(killedAt);
        prepare();
        platform::setClock(nullptr);
        appState().VekComms = 1;
        testing_support::useShippedTool("K101");
        testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20"});
        ASSERT_TRUE(sim.running());
        Vek_Locate();
        ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        const int found = int(sim.settledCommands().size());
        depthSampling(5.0f);
        bool killed = false;
        const size_t shownBefore = msgbox.shown().size();
        msgbox.expect(vbOK, "The link to the Vek on COM1 was lost before the run began.");
        runWith([&] {
            if (killed || !sim.commands(0).mid(found).contains(killedAt)) return;
            killed = true;
            ASSERT_EQ(::kill(pid_t(sim.pid()), SIGKILL), 0);
        });

        ASSERT_TRUE(killed);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(msgbox.shown().size(), shownBefore + 1) << msgbox.transcript().toStdString();
        EXPECT_EQ(decodedScan().OverflowType, LinkLostKind);
        EXPECT_TRUE(screen.windows.isEmpty()) << screen.windows.join(",").toStdString();
        expectReadyAfterLinkLostBeforeRun(screen, msgbox.last().prompt);
        EXPECT_TRUE(QDir(projectFolder()).entryList({"*.trv"}, QDir::Files).isEmpty());
        ComClose(1);
    }
}

}  // namespace
