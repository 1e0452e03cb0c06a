// The box's scan stream read and decoded by the program's own frame reader and decoder, for a
// tool of the shipped database, with each frame fault the runs must survive.

#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/ScanDecoder.h"
#include "link/ScanFrame.h"
#include "link/VekFunctions.h"
#include "state/DecodedScan.h"
#include "support/ShippedTool.h"

namespace {

class BoxStreamTest : public LinkTest {
  protected:
    // Makes `code` the current tool, puts a box playing it on COM1, finds it and starts the stream.
    veksim::VekBox& streaming(const char* code, const veksim::Faults& faults) {
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool(code);
        config.faults = faults;
        config.winchSpeed = 6.0;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        linkState().CheckStatusAfterCommand = false;
        Vek_Command("PA50");
        Vek_Command("TT50");
        Vek_Command("V");
        decodedScan().ScansReceived = 0;
        return box;
    }

    // Reads frames as a run loop does until one ends other than complete, or `frames` are done.
    FrameRead readFrames(int frames) {
        OneBasedBuffer<qint32> buffer(1000);
        FrameRead r;
        for (int done = 0; done < frames;) {
            r = ReadScanFrame(FrameWait::Timed, buffer);
            if (r.outcome == FrameOutcome::NoData) {
                DoEvents();
                continue;
            }
            if (r.outcome != FrameOutcome::Complete) return r;
            ++decodedScan().ScansReceived;
            Vek_GetValues(r.count, buffer);
            ++done;
        }
        return r;
    }
};

TEST_F(BoxStreamTest, ScansOfADatabaseToolDecodeAsTheToolSends) {
    veksim::VekBox& box = streaming("K120", {});
    ASSERT_EQ(readFrames(4).outcome, FrameOutcome::Complete);
    const DecodedScan& d = decodedScan();
    EXPECT_EQ(d.ScanChannels, 2);
    EXPECT_EQ(linkState().VekLastStatus, 145);
    EXPECT_EQ(d.ScanTimeStep, 5000);
    EXPECT_NEAR(d.ToolCurrent, 55 * 0.7, 1.0);
    EXPECT_NEAR(d.ToolVoltage, 50, 1.0);
    EXPECT_GT(d.ScanRaw(1), 0.0f);
    // The depth of the box's counter when it sent the scan, a line time ago.
    EXPECT_GT(box.depthMetres(), 0.3);
    EXPECT_NEAR(linkState().CurrentDepth, box.depthMetres(), 0.005);
}

TEST_F(BoxStreamTest, FrameFaultsReachTheReaderAsTheRunsExpect) {
    struct Case {
        const char* name;
        void (*set)(veksim::Faults&);
        FrameOutcome outcome;
    } cases[] = {
        {"split", [](veksim::Faults& f) { f.splitGapMs = 40; }, FrameOutcome::Complete},
        {"extra at start", [](veksim::Faults& f) { f.extraAtStart = 3; },
         FrameOutcome::OverflowAtStart},
        {"extra while awaited", [](veksim::Faults& f) { f.extraWhileAwaited = 20; },
         FrameOutcome::OverflowWhileWaiting},
        {"missing tail", [](veksim::Faults& f) { f.missingTail = 1; }, FrameOutcome::TimeOut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::Faults faults;
        c.set(faults);
        streaming("K101", faults);
        EXPECT_EQ(readFrames(4).outcome, c.outcome);
    }
}

TEST_F(BoxStreamTest, StatusAndChannelFaultsShowInTheDecodedScan) {
    veksim::Faults faults;
    faults.frameStatus = 0x95;
    faults.channelDelta = 1;
    faults.currentMa = 300;
    streaming("K101", faults);
    ASSERT_EQ(readFrames(3).outcome, FrameOutcome::Complete);
    EXPECT_EQ(linkState().VekLastStatus, 0x95);
    EXPECT_EQ(decodedScan().ScanChannels, 2);
    EXPECT_NEAR(decodedScan().ToolCurrent, 300, 1.0);
}

}  // namespace
