// The main logging run end to end on the in-process box: Start to Stop, the box's traffic, every
// accepted scan in the run file, and the state the run leaves behind.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AcquireRunSupport.h"
#include "core/EventLog.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileReader.h"
#include "state/LiveRings.h"

namespace {

// The box's traffic without the status requests' own noise between runs.
QStringList commandsOf(const veksim::VekBox& box) {
    return box.commandTexts();
}

TEST_F(AcquireRunTest, TimeRunRecordsEveryAcceptedScanAndEndsNormally) {
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    stopAfter(box, 6000);
    start();

    // The box's traffic: power-down, the set-up, the stream; the power-down at the end.
    const QStringList expected = {"X",   "Q", "P",    "Q", "ER0",     "Q", "Q",   "TT50", "Q",
                                  "ER0", "Q", "PA35", "Q", "!30,250", "Q", "IA1", "Q",    "V"};
    const QStringList sent = commandsOf(box);
    ASSERT_GE(sent.size(), expected.size() + 7);
    EXPECT_EQ(sent.mid(0, expected.size()), expected);
    EXPECT_EQ(sent.mid(sent.size() - 7), (QStringList{"X", "Q", "P", "Q", "ER0", "Q", "Q"}));

    // Every scan in range after the two undecoded ones and the one that arms recording.
    const qint32 received = decodedScan().ScansReceived;
    EXPECT_GE(received, 10);
    qint32 a = 0;
    qint32 b = 0;
    ASSERT_TRUE(Tarvikfileopen(runFile(1), 1, a, b));
    EXPECT_EQ(loadedLogStore().ScanCount, received - 3);

    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_TRUE(screen.startEnabled);
    EXPECT_FALSE(screen.stopEnabled);
    EXPECT_FALSE(screen.loggingTime);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_FALSE(linkState().ToolPowerOn);
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
    EXPECT_FALSE(acquireRunState().RunGoing);
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("============ NEW logging run ============"));
    EXPECT_TRUE(log.contains("File : ABC-001_GAM_01"));
    EXPECT_TRUE(log.contains("Screen scale being used 1:200"));
    EXPECT_TRUE(log.contains("Tool firmware version : -N/A-"));
    EXPECT_FALSE(log.filter("Buffer overflow type").size());
}

TEST_F(AcquireRunTest, AFrequencyToolOnAVek4IsReadAsTheTwelveBitValuesItsBoxSends) {
    // K120 is stored with periods ("H21,I21"); on a Vek4 the run asks for 12-bit values instead.
    veksim::VekBox& box = boxFor("K120");
    timeSampling(0.5f);
    std::vector<float> raw;
    clock().addListener([&raw](qint64) {
        if (raw.empty() && decodedScan().ScansReceived >= 4)
            raw = {decodedScan().ScanRaw(1), decodedScan().ScanRaw(2)};
    });
    stopAfter(box, 3000);
    start();

    EXPECT_TRUE(box.commandTexts().contains("IR11,S0"));
    // The tool stands at 20 m: each sensor reads what the box sent for it there.
    std::vector<float> sent;
    for (const veksim::ChannelSpec& ch : box.config().tool.channels)
        sent.push_back(float(std::lround(veksim::channelReading(ch, 20.0))));
    EXPECT_EQ(raw, sent);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
}

TEST_F(AcquireRunTest, DepthRunOnAVek4RecordsEveryFiveCentimetresAndStopsOnceTheWinchStands) {
    // A first run of this hole and tool exists: the choice window offers it, the operator takes a
    // new run, though the run before this Start was appended to its latest.
    {
        veksim::VekBox& first = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(first, 3000);
        start();
        ASSERT_FALSE(first.toolPowered());
    }
    screen.windows.clear();
    runState().AppendToLatestRun = true;
    veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    depthSampling(5.0f);
    stopAfter(box, 8000, [&box] { box.setWinchSpeed(0); });
    start();

    EXPECT_TRUE(box.commandTexts().contains("TD+20"));
    ASSERT_EQ(screen.windows, (QStringList{"frmDataFileExists", "frmContinue"}));
    EXPECT_TRUE(screen.lastRunLabel.startsWith("Tool has been run once so far on "));
    expectScansApart(runFile(2), 12, 0.05);
    // A depth run's box says nothing while the winch stands: Stop came once the box had been
    // silent for 2 s after its last scan.
    EXPECT_GE(stopPressedAtMs, 1500);
    EXPECT_LE(stopPressedAtMs, 3000);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_FALSE(box.toolPowered());
}

// The run file's header says the sampling the box is told, whatever the setup window shows after
// a Cancel (a method and step typed there reach the run only with OK): a time step of whole
// hundredths, a depth step of whole counts, and the longest depth step a run records, a scan every
// 99 cm on a Vek2Plus.
TEST_F(AcquireRunTest, TheFileHeaderSaysTheStepTheBoxIsToldAndTheRunRecordsAtIt) {
    const struct {
        veksim::BoxModel model;
        SamplingMethod method;
        float step;
        const char* command;
        double winchSpeed;  // m/min, down
        double apart;       // metres between scans on file; 0 for a time run
    } cases[] = {
        {veksim::BoxModel::Vek4, SamplingMethod::Time, 0.07f, "TT7", 0.0, 0.0},
        {veksim::BoxModel::Vek4, SamplingMethod::Depth, 2.25f, "TD+9", 6.0, 0.0225},
        {veksim::BoxModel::Vek2Plus, SamplingMethod::Depth, 99.0f, "TD+99", 60.0, 0.99},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        veksim::VekBox& box = boxFor("K101", {}, c.model, c.winchSpeed, 20.0);
        settings().LoggingMethod = c.method;
        settings().SamplingInterval = c.step;
        // What the setup window shows after the operator typed another sampling and left it with
        // Cancel.
        settings().SamplingMethodShown =
            c.method == SamplingMethod::Time ? SamplingMethod::Depth : SamplingMethod::Time;
        settings().SamplingStep = "0.015";
        stopAfter(box, 12000, [&box] { box.setWinchSpeed(0); });
        start();
        ++run;

        EXPECT_TRUE(box.commandTexts().contains(c.command));
        qint32 a = 0;
        qint32 b = 0;
        ASSERT_TRUE(Tarvikfileopen(runFile(run), 1, a, b));
        const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
        EXPECT_EQ(hole.SamplingMethod.trimmed(), samplingMethodField(c.method));
        EXPECT_EQ(hole.SamplingStep, c.step);
        if (c.apart > 0) {
            expectScansApart(runFile(run), 4, c.apart);
        } else {
            EXPECT_GE(acquireRunState().RunScans, 20);
        }
    }
}

}  // namespace
