// The box's scan stream read and decoded by the program's own scan reader and decoder, for a
// tool of the shipped database, with each frame fault the runs must survive.

#include <gtest/gtest.h>

#include "LinkTestSupport.h"
#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/ScanDecoder.h"
#include "link/ScanStream.h"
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

    // A gamma tool's stream with the faults `set` makes, on a box and a program as at start.
    void freshGammaStream(void (*set)(veksim::Faults&)) {
        platform::resetAllState();
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        veksim::Faults faults;
        set(faults);
        streaming("K101", faults);
    }

    // Reads scans as a run loop does until a read is no scan, or `scans` are done (a pass every
    // 10 ms, for at most a minute of the box's stream): the last read's outcome.
    StreamOutcome readScans(int scans) {
        OneBasedBuffer<qint32> buffer(1000);
        ScanStream stream;
        int done = 0;
        for (int passes = 0; done < scans && passes < 6000; ++passes) {
            stream.look();
            const StreamRead r = stream.take(buffer);
            if (r.outcome == StreamOutcome::Nothing) {
                clock().elapse(10);
                continue;
            }
            if (r.outcome != StreamOutcome::Scan) return r.outcome;
            ++decodedScan().ScansReceived;
            Vek_GetValues(r.count, buffer);
            ++done;
        }
        return done == scans ? StreamOutcome::Scan : StreamOutcome::Nothing;
    }
};

TEST_F(BoxStreamTest, ScansOfADatabaseToolDecodeAsTheToolSends) {
    veksim::VekBox& box = streaming("K120", {});
    ASSERT_EQ(readScans(4), StreamOutcome::Scan);
    const DecodedScan& d = decodedScan();
    EXPECT_EQ(d.ScanChannels, 2);
    EXPECT_EQ(linkState().VekLastStatus, 145);
    EXPECT_EQ(d.ScanTimeStep, 5000);
    EXPECT_NEAR(d.ToolCurrent, 55 * 0.7, 1.0);
    EXPECT_NEAR(d.ToolVoltage, 50, 1.0);
    EXPECT_GT(d.ScanRaw(1), 0.0f);
    // The depth of the box's counter when it sent the fourth scan.
    ASSERT_GE(box.dataFramesSent().size(), 4u);
    EXPECT_GT(linkState().CurrentDepth, 0.3);
    EXPECT_NEAR(linkState().CurrentDepth, box.dataFramesSent()[3].depthCount * 0.0025, 1e-4);
}

TEST_F(BoxStreamTest, FrameFaultsReachTheReaderAsTheRunsExpect) {
    struct Case {
        const char* name;
        void (*set)(veksim::Faults&);
        StreamOutcome outcome;
    } cases[] = {
        {"split", [](veksim::Faults& f) { f.splitGapMs = 40; }, StreamOutcome::Scan},
        {"extra at start", [](veksim::Faults& f) { f.extraAtStart = 3; }, StreamOutcome::NotAScan},
        {"extra while awaited", [](veksim::Faults& f) { f.extraWhileAwaited = 20; },
         StreamOutcome::NotAScan},
        {"missing tail", [](veksim::Faults& f) { f.missingTail = 1; }, StreamOutcome::Cut},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshGammaStream(c.set);
        EXPECT_EQ(readScans(4), c.outcome);
    }
}

// What the box tells in a scan reaches the decoded scan: a status, a channel count, a current.
TEST_F(BoxStreamTest, StatusAndChannelFaultsShowInTheDecodedScan) {
    const struct {
        const char* name;
        void (*set)(veksim::Faults&);
        int status, channels;
        double current;  // mA (-1: the tool's own)
    } cases[] = {
        {"status", [](veksim::Faults& f) { f.frameStatus = 0x95; }, 0x95, 1, -1},
        {"a channel more", [](veksim::Faults& f) { f.channelDelta = 1; }, 0x91, 2, -1},
        {"current", [](veksim::Faults& f) { f.currentMa = 300; }, 0x91, 1, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshGammaStream(c.set);
        ASSERT_EQ(readScans(3), StreamOutcome::Scan);
        EXPECT_EQ(linkState().VekLastStatus, c.status);
        EXPECT_EQ(decodedScan().ScanChannels, c.channels);
        if (c.current >= 0) {
            EXPECT_NEAR(decodedScan().ToolCurrent, c.current, 1.0);
        }
    }
}

}  // namespace
