// The scan loop against bytes laid on the line by hand: where a frame ends, what counts as one scan
// too many, and what the report after a fault reads.

#include <gtest/gtest.h>

#include "support/RunWorld.h"

#include <deque>

#include "AcquireRunSupport.h"
#include "VekFrames.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/LoggedLines.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

namespace {

using testing_support::HandLine;

class AcquireScanLoopTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        setAcquireScreen(&screen);
        testing_support::useShippedTool("K101");
        ASSERT_TRUE(testing_support::handLineVek4(line));
        settings().LoggingMethod = SamplingMethod::Time;
        runState().LoggingActive = true;
        decodedScan().ScanChannels = -1;
        decodedScan().LastRecordedDepth = -9999;
    }
    void TearDown() override {
        ComClose(1);
        setAcquireScreen(nullptr);
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }

    // One K101 scan with its length byte (L = 14 on a Vek4).
    QByteArray scanFrame(int count = 400) {
        veksim::DataScan s;
        s.depthCount = 8000;
        s.channels = {quint16(count)};
        s.current = veksim::currentWord(30);
        return veksim::dataScanFrame(veksim::BoxModel::Vek4, s);
    }
    void lay(const QByteArray& bytes) {
        for (char c : bytes) line.push_back(quint8(c));
    }
    void layJunk(int n) {
        for (int i = 0; i < n; ++i) line.push_back(0x55);
    }

    // The operator stops a loop that would otherwise wait for ever on a quiet line.
    void stopAfterPasses(int passes) {
        auto left = std::make_shared<int>(passes);
        clock().addListener([left](qint64) {
            if (--*left == 0) runState().LoggingActive = false;
        });
    }

    std::deque<int> line;
    RecordingAcquireScreen screen;
};

// Whole scans waiting are all taken in one pass, in order, and drawn once (the last among them: no
// byte of it begins a frame that may still be on its way); more bytes waiting than the port's
// backlog allows is kind 1, with nothing of the new scan taken.
TEST_F(AcquireScanLoopTest, EveryWholeScanWaitingIsTakenInOnePassMoreThanTheBacklogIsKindOne) {
    const QByteArray frame = scanFrame();
    const int L = quint8(frame[0]);
    ASSERT_EQ(L, 14);
    displayState().DrillerDepthValue = 500;
    std::vector<qint32> drawnWith;
    liveLogHooks().drawacquiretimelogs = [&] { drawnWith.push_back(liveRings().RingAdded); };
    // L + 1 bytes waiting: exactly one scan, read whole, nothing behind it.
    lay(frame);
    stopAfterPasses(50);
    acquireScanLoop();
    EXPECT_EQ(decodedScan().ScansReceived, 1);
    EXPECT_EQ(decodedScan().OverflowType, 0);

    // Forty scans handed over together (a program held up for a while): one pass takes them all,
    // and one draw shows the newest.
    runState().LoggingActive = true;
    for (int i = 0; i < 40; ++i) lay(frame);
    stopAfterPasses(50);
    acquireScanLoop();
    EXPECT_EQ(decodedScan().ScansReceived, 41);
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(drawnWith, (std::vector<qint32>{liveRings().RingAdded}));
    EXPECT_EQ(liveRings().RingAdded, 41 - 3);
    EXPECT_EQ(acquireRunState().LongestBacklog, 40 * (L + 1));

    // Just more than the backlog allowed: the program has fallen behind the port.
    runState().LoggingActive = true;
    const int scans = MainRunBacklogBytes / (L + 1);
    for (int i = 0; i <= scans; ++i) lay(frame);
    ASSERT_GT(int(line.size()), MainRunBacklogBytes);
    acquireScanLoop();
    EXPECT_EQ(decodedScan().OverflowType, 1);
    EXPECT_EQ(linkState().VekLastStatus, -1);
    EXPECT_EQ(decodedScan().ScansReceived, 41);
    // The buffer still holds the last whole scan: the new length byte is not in it.
    EXPECT_EQ(decodedScan().ScanBytesRead, L);
    EXPECT_EQ(decodedScan().ScanBuffer(1), quint8(frame[1]));
    EXPECT_EQ(acquireRunState().EndCause, "more scans waited at the port than it can hold");
}

// A program that keeps falling behind, a little more each second, ends as kind 1 before the
// port is full; one that is held up once catches up and goes on.
TEST_F(AcquireScanLoopTest, ABacklogGrowingSecondAfterSecondIsKindOneAStallIsNot) {
    const QByteArray frame = scanFrame();
    for (const bool growing : {false, true}) {
        SCOPED_TRACE(growing ? "growing" : "one stall");
        runState().LoggingActive = true;
        linkState().VekLastStatus = 0x91;
        resetRunStart();
        line.clear();
        // Every look at the line finds the scans of the last 100 ms: ten, or ten and five more
        // each second when the program cannot keep up. One stall brings 200 at once.
        int looks = 0;
        platform::setSerialBackendFactory([&](int, const QString&) {
            return std::make_unique<HandLine>(line, [&] {
                clock().elapse(100);
                ++looks;
                const int extra = growing ? looks / 2 : (looks == 15 ? 190 : 0);
                for (int i = 0; i < 10 + extra; ++i) lay(frame);
            });
        });
        ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
        stopAfterPasses(growing ? 100000 : 3000);
        acquireScanLoop();
        if (growing) {
            EXPECT_EQ(decodedScan().OverflowType, 1);
            EXPECT_EQ(acquireRunState().EndCause,
                      "the scans came faster than the program could take them");
            EXPECT_LT(acquireRunState().LongestBacklog, MainRunBacklogBytes);
        } else {
            EXPECT_EQ(decodedScan().OverflowType, 0);
            EXPECT_GE(acquireRunState().LongestBacklog, 200 * 15);
        }
    }
}

// The picture never holds up the line: scans that arrive while the loop is still busy with the
// one before go into the rings first, and one draw shows them all once the line is quiet.
TEST_F(AcquireScanLoopTest, ScansArrivingBackToBackAreKeptFirstAndDrawnOnceTheLineIsQuiet) {
    int left = 8;  // frames still to come
    platform::setSerialBackendFactory([this, &left](int, const QString&) {
        // Each time the loop looks at the empty line, the box's next scan has begun to arrive.
        return std::make_unique<HandLine>(line, [this, &left] {
            if (left-- > 0) lay(scanFrame());
        });
    });
    ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
    displayState().DrillerDepthValue = 500;  // the tool at 20 m is in the hole
    std::vector<qint32> drawnWith;
    liveLogHooks().drawacquiretimelogs = [&] { drawnWith.push_back(liveRings().RingAdded); };
    stopAfterPasses(200);
    acquireScanLoop();
    EXPECT_EQ(decodedScan().ScansReceived, 8);
    EXPECT_EQ(decodedScan().OverflowType, 0);
    const qint32 kept = liveRings().RingAdded;
    // The first two scans of a run are not decoded; the first decoded is the time run's start.
    // Each scan is taken as it comes, the draw put off while the next is arriving: the last is
    // drawn once the line is quiet.
    EXPECT_EQ(kept, 5);
    EXPECT_EQ(drawnWith, (std::vector<qint32>{kept}));
    EXPECT_EQ(acquireRunState().RedrawsSkipped, kept - 1);
}

// A line that never looks quiet (each frame arrives while the one before is being kept) does not
// starve the picture: a draw put off for a quarter of a second is made anyway.
TEST_F(AcquireScanLoopTest, APictureWaitingAQuarterOfASecondForAQuietLineIsDrawnAnyway) {
    int left = 30;
    platform::setSerialBackendFactory([this, &left](int, const QString&) {
        return std::make_unique<HandLine>(line, [this, &left] {
            if (left-- <= 0) return;
            clock().advance(40);  // the box sends a scan every 40 ms
            lay(scanFrame());
        });
    });
    ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
    displayState().DrillerDepthValue = 500;
    std::vector<qint64> drawnAt;
    liveLogHooks().drawacquiretimelogs = [&] { drawnAt.push_back(clock().elapsedMs()); };
    const qint64 began = clock().elapsedMs();
    stopAfterPasses(2000);
    acquireScanLoop();
    EXPECT_EQ(decodedScan().ScansReceived, 30);
    EXPECT_EQ(decodedScan().OverflowType, 0);
    // Scans kept over more than a second: the first draw and each next one come within 250 ms
    // and two scans of the one before (the run's first three scans are not kept). The last
    // draw, once the line is quiet, shows the last scan.
    ASSERT_GE(drawnAt.size(), 4u);
    qint64 last = began + 5 * 40;
    for (const qint64 t : drawnAt) {
        EXPECT_LE(t - last, 250 + 3 * 40) << "a draw at " << t - began << " ms";
        last = t;
    }
    EXPECT_GT(acquireRunState().RedrawsSkipped, 0);
}

// Stop pressed while the box's next scan is already arriving: the draws put off until then are
// made as the loop ends, so the screen shows the last scan kept (the gauges and the deviation
// views have no other draw at the end of the run).
TEST_F(AcquireScanLoopTest, TheLastScansKeptAreDrawnWhenStopComesWhileTheLineIsBusy) {
    int left = 8;
    platform::setSerialBackendFactory([this, &left](int, const QString&) {
        return std::make_unique<HandLine>(line, [this, &left] {
            if (left-- <= 0) return;
            lay(scanFrame());
            if (left == 0) runState().LoggingActive = false;  // Stop, with a scan on the line
        });
    });
    ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
    displayState().DrillerDepthValue = 500;
    std::vector<qint32> drawnWith;
    liveLogHooks().drawacquiretimelogs = [&] { drawnWith.push_back(liveRings().RingAdded); };
    acquireScanLoop();
    // The scan on the line when Stop came is whole, nothing behind it: it is kept too.
    EXPECT_EQ(decodedScan().ScansReceived, 8);
    const qint32 kept = liveRings().RingAdded;
    ASSERT_GT(kept, 0);
    EXPECT_EQ(drawnWith, std::vector<qint32>{kept});
    EXPECT_FALSE(acquireRunState().RedrawPending);
}

TEST_F(AcquireScanLoopTest, KindOneReportCountsTheBytesWaitingAndKeepsWhatTheBufferHolds) {
    const QByteArray frame = scanFrame();
    lay(frame);
    stopAfterPasses(50);
    acquireScanLoop();
    ASSERT_EQ(decodedScan().ScansReceived, 1);

    // Then a length byte of 50 with 4000 bytes behind it: more than the port's backlog.
    runState().LoggingActive = true;
    line.push_back(50);
    layJunk(4000);
    acquireScanLoop();
    ASSERT_EQ(decodedScan().OverflowType, 1);
    // The first step of the main run's end.
    RunEnding mainRun;
    mainRun.reportsFrames = true;
    reportLoopEnd(mainRun);
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("Buffer overflow type 1 acquiring Vek data"));
    EXPECT_TRUE(log.contains("Expected 50 chars.  Rec'd 4000 chars"));
    // The report reads what is waiting now behind the last whole scan, as far as the buffer
    // reaches; the rest stays for the drain.
    const DecodedScan& d = decodedScan();
    EXPECT_EQ(d.ScanBytesRead, DecodedScan::ScanBufferSize);
    EXPECT_EQ(d.ScanBuffer(1), quint8(frame[1]));
    EXPECT_EQ(d.ScanBuffer(15), 0x55);
    EXPECT_EQ(int(line.size()), 4000 - (DecodedScan::ScanBufferSize - 14));
}

// A burst larger than any backlog arriving while the rest of a scan is awaited is kind 2.
TEST_F(AcquireScanLoopTest, ABurstBeyondTheBacklogWhileAScanIsAwaitedIsKindTwo) {
    const QByteArray frame = scanFrame();
    bool sent = false;
    platform::setSerialBackendFactory([&](int, const QString&) {
        return std::make_unique<HandLine>(line, [&] {
            if (sent) return;
            sent = true;
            lay(frame.mid(8));
            layJunk(MainRunBacklogBytes);
        });
    });
    ASSERT_EQ(ComOpen("COM", 1, 9600, 8, 1, 1, 8192, 8192), 1);
    lay(frame.left(8));
    acquireScanLoop();
    EXPECT_EQ(decodedScan().OverflowType, 2);
    EXPECT_EQ(decodedScan().ScanBytesRead, 7);
    EXPECT_EQ(acquireRunState().EndCause, "the box sent more bytes than a scan holds");
}

TEST_F(AcquireScanLoopTest, ALengthOfZeroAfterTwoScansIsDecipheredAsNothingKindThree) {
    const QByteArray frame = scanFrame();
    for (const QByteArray& bytes : {frame, frame, QByteArray(1, '\0')}) {
        ASSERT_TRUE(linkState().VekLastStatus == 0x91);
        lay(bytes);
        runState().LoggingActive = true;
        stopAfterPasses(20);
        acquireScanLoop();
    }
    EXPECT_EQ(decodedScan().ScansReceived, 3);
    EXPECT_EQ(decodedScan().OverflowType, 3);
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("Problems deciphering data from Vek"));
    EXPECT_TRUE(log.contains("Unexpected number channels of data from Vek = 0"));
}

}  // namespace
