// The scans of the workbench, motor and diagnostics loops off a line laid down by hand: a frame
// the box broke off is told as broken off, one whose rest never came as a time-out.

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "VekFrames.h"
#include "link/PolledScans.h"
#include "platform/SerialPort.h"
#include "support/RunWorld.h"
#include "support/TarvikTest.h"

namespace {

class PolledScansTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        ASSERT_TRUE(testing_support::handLineVek4(line));
    }
    void TearDown() override {
        ComClose(1);
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }

    // Scan n of a one-channel tool on a Vek4 (14 bytes behind its length byte), cut to its first
    // `bytes` bytes, the length byte among them (0: whole), or, `rest`, all but them.
    void lay(int n, int bytes = 0, bool rest = false) {
        veksim::DataScan s;
        s.depthCount = 8000 + 4 * n;
        s.channels = {quint16(400 + n)};
        s.current = veksim::currentWord(30);
        const QByteArray frame = veksim::dataScanFrame(veksim::BoxModel::Vek4, s);
        const QByteArray laid =
            rest ? frame.mid(bytes) : frame.left(bytes > 0 ? bytes : frame.size());
        for (char c : laid) line.push_back(quint8(c));
    }

    // Reads as a loop does, a pass every 20 ms, until a read gives more than no data (or 50
    // passes find none).
    FrameRead next(PolledScans& scans, bool streamOver = false) {
        OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
        FrameRead r;
        for (int pass = 0; pass < 50 && r.outcome == FrameOutcome::NoData; ++pass) {
            r = scans.read(buffer, streamOver);
            clock().elapse(20);
        }
        return r;
    }

    std::deque<int> line;
};

TEST_F(PolledScansTest, ABrokenOffFrameIsToldAsBrokenOffAndOneWhoseRestNeverCameAsATimeOut) {
    struct Case {
        const char* what;
        bool broken;      // a third frame follows the one cut short: the box went on sending
        bool streamOver;  // the loop takes the box as gone quiet
        FrameOutcome outcome;
    };
    const Case cases[] = {
        {"the box broke the frame off and went on", true, false, FrameOutcome::Cut},
        {"the box broke the frame off and went on, then quiet", true, true, FrameOutcome::Cut},
        {"the box went quiet part-way through the frame", false, true, FrameOutcome::TimeOut},
        {"part of a frame still on its way", false, false, FrameOutcome::NoData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.clear();
        PolledScans scans;
        lay(1);
        lay(2, 9);  // as far as its status byte
        if (c.broken) {
            lay(3);
            lay(4);
        }
        const FrameRead first = next(scans, c.streamOver);
        EXPECT_EQ(first.outcome, FrameOutcome::Complete);
        EXPECT_EQ(first.count, 14);
        EXPECT_EQ(next(scans, c.streamOver).outcome, c.outcome);
    }
}

// Read as the loops read, the box taken as stopped when `boxStopped` says so: a frame whose rest
// comes 4 s late, the line standing still inside it, is a scan; one whose rest never comes is a
// time-out once the line has stood quiet for QuietLineMs.
TEST_F(PolledScansTest, AFrameLeftPartWayIsATimeOutOnlyOnceTheBoxHasStopped) {
    struct Case {
        const char* what;
        int restAfterMs;  // when the rest of the second frame comes, the third behind it (-1:
                          // never)
        FrameOutcome outcome;
    };
    const Case cases[] = {{"the rest 4 s late", 4000, FrameOutcome::Complete},
                          {"the rest never comes", -1, FrameOutcome::TimeOut}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line.clear();
        PolledScans scans;
        lay(1);
        lay(2, 9);
        OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
        std::vector<FrameOutcome> outcomes;
        int lastAt = 0;
        // A pass every 20 ms for 30 s, or until the second frame's outcome.
        for (int ms = 0; ms <= 30000 && outcomes.size() < 2; ms += 20) {
            if (ms == c.restAfterMs) {
                lay(2, 9, true);
                lay(3);
            }
            const FrameRead r = scans.read(buffer, scans.boxStopped());
            if (r.outcome != FrameOutcome::NoData) {
                outcomes.push_back(r.outcome);
                lastAt = ms;
            }
            clock().elapse(20);
        }
        EXPECT_EQ(outcomes, (std::vector<FrameOutcome>{FrameOutcome::Complete, c.outcome}));
        if (c.outcome == FrameOutcome::TimeOut) {
            // Told after the line stood quiet, not at once.
            EXPECT_GE(lastAt, QuietLineMs);
            EXPECT_LT(lastAt, 10000);
        }
    }
}

// A box told to sample every 4 s, or 8 s, stands quiet that long behind each scan, a broken one
// too, and before its first: each scan it breaks off by a byte is told broken off when the next
// begins, never a time-out; and once it has stopped for good, the last one is a time-out.
TEST_F(PolledScansTest, ABoxSamplingSlowerThanTheQuietItTakesForStoppedIsNotTakenAsStopped) {
    for (const int stepMs : {4000, 8000}) {
        SCOPED_TRACE(stepMs);
        line.clear();
        PolledScans scans;
        OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
        std::vector<FrameOutcome> outcomes;
        std::vector<int> told;
        for (int ms = 0; ms <= 60000; ms += 20) {
            // Scans 1 to 3, each short of its last byte, one a step.
            if (ms > 0 && ms % stepMs == 0 && ms <= 3 * stepMs) lay(ms / stepMs, 14);
            const FrameRead r = scans.read(buffer, scans.boxStopped());
            if (r.outcome != FrameOutcome::NoData) {
                outcomes.push_back(r.outcome);
                told.push_back(ms);
            }
            clock().elapse(20);
        }
        EXPECT_EQ(outcomes, (std::vector<FrameOutcome>{FrameOutcome::Cut, FrameOutcome::Cut,
                                                       FrameOutcome::TimeOut}));
        ASSERT_EQ(told.size(), 3u);
        EXPECT_EQ(told[0], 2 * stepMs);
        EXPECT_EQ(told[1], 3 * stepMs);
        EXPECT_GE(told[2], 3 * stepMs + stepMs + QuietLineMs);
    }
}

}  // namespace
