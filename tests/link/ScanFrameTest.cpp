// Taking length-framed scans off the port: what each poll finds decides the outcome.

#include <map>
#include <memory>

#include "link/ScanFrame.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"
#include "support/CaseNames.h"
#include "support/TarvikTest.h"

namespace {

// A line whose bytes arrive as a script says: so many more bytes have arrived by t ms after the
// port opened. The bytes are the length byte, then 1, 2, 3, ... Looking at the line costs no
// time: a reader that waits must sleep or block on the line. The looks are counted.
class TimedScript : public platform::SerialBackend {
  public:
    TimedScript(platform::VirtualClock& clock, int length, std::map<int, int> arrivals, int& looks)
        : clock_(clock),
          length_(length),
          arrivals_(std::move(arrivals)),
          looks_(looks),
          opened_(clock.elapsedMs()) {}
    bool open(int) override { return true; }
    void close() override {}
    bool write(const QByteArray&) override { return true; }
    int bytesWaiting() override {
        ++looks_;
        return arrived() - read_;
    }
    int readByte() override {
        if (read_ >= arrived()) return -1;
        return read_++ == 0 ? length_ : read_ - 1;
    }
    void flush() override { read_ = arrived(); }
    int cts() override { return 1; }
    bool setFlowOff() override { return true; }

  private:
    int arrived() const {
        int n = 0;
        for (const auto& [at, bytes] : arrivals_)
            if (at <= clock_.elapsedMs() - opened_) n += bytes;
        return n;
    }
    platform::VirtualClock& clock_;
    int length_;
    std::map<int, int> arrivals_;
    int& looks_;
    qint64 opened_;
    int read_ = 0;
};

struct FrameCase {
    const char* what;
    FrameWait wait;
    int length;
    std::map<int, int> arrivals;  // ms after the start -> bytes arriving
    FrameOutcome outcome;
    int count;
    int waiting;
    int backlog = 0;  // bytes allowed to wait, the frame's own included (0: no backlog)
};

class ScanFrameTest : public TarvikTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    void TearDown() override {
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }
    void playOnComPort(int length, std::map<int, int> arrivals) {
        platform::setSerialBackendFactory([this, length, arrivals](int, const QString&) {
            return std::make_unique<TimedScript>(clock(), length, arrivals, looks);
        });
        ASSERT_EQ(ComOpen("COM", 2, 115200, 8, 1, 1, 8192, 8192), 2);
        linkState().VekPort = 2;
        looks = 0;
    }
    int looks = 0;
};

TEST_P(ScanFrameTest, Outcome) {
    const FrameCase& c = GetParam();
    playOnComPort(c.length, c.arrivals);
    OneBasedBuffer<qint32> buffer(c.wait == FrameWait::Timed ? 1000 : 50, -7);
    FrameQueue queue{c.backlog};
    const FrameRead r = ReadScanFrame(c.wait, buffer, c.backlog > 0 ? &queue : nullptr);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
    EXPECT_EQ(r.waiting, c.waiting) << c.what;
    if (c.outcome != FrameOutcome::NoData) {
        EXPECT_EQ(r.length, c.length) << c.what;
    }
    // The bytes read are stored in order and nothing beyond them is touched.
    for (int k = 1; k <= buffer.size(); ++k)
        EXPECT_EQ(buffer(k), k <= r.count ? k : -7) << c.what << " byte " << k;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanFrameTest,
    ::testing::Values(
        FrameCase{"nothing waiting", FrameWait::Timed, 20, {}, FrameOutcome::NoData, 0, 0},
        FrameCase{
            "one whole frame", FrameWait::Timed, 20, {{0, 21}}, FrameOutcome::Complete, 20, 21},
        FrameCase{
            "a length byte of 0", FrameWait::Timed, 0, {{0, 1}}, FrameOutcome::Complete, 0, 1},
        FrameCase{"one byte more than the frame",
                  FrameWait::Timed,
                  20,
                  {{0, 22}},
                  FrameOutcome::OverflowAtStart,
                  0,
                  22},
        // The main run lets a backlog wait behind the frame: the frame takes only its own bytes.
        FrameCase{"one scan queued behind the frame",
                  FrameWait::Timed,
                  20,
                  {{0, 42}},
                  FrameOutcome::Complete,
                  20,
                  42,
                  42},
        FrameCase{"one byte more than a scan queued",
                  FrameWait::Timed,
                  20,
                  {{0, 43}},
                  FrameOutcome::OverflowAtStart,
                  0,
                  43,
                  42},
        FrameCase{"the rest comes with the next scan",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {4, 31}},
                  FrameOutcome::Complete,
                  20,
                  31,
                  42},
        FrameCase{"the rest comes with more than a scan behind it",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {4, 32}},
                  FrameOutcome::OverflowWhileWaiting,
                  10,
                  32,
                  42},
        FrameCase{"the rest in two parts",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {3, 6}, {9, 4}},
                  FrameOutcome::Complete,
                  20,
                  4},
        FrameCase{"a poll brings more than are missing",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {5, 11}},
                  FrameOutcome::OverflowWhileWaiting,
                  10,
                  11},
        // Each part within what was missing at the start, together more than the frame: the
        // second part is more than is still missing.
        FrameCase{"two parts together too many",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {2, 6}, {4, 6}},
                  FrameOutcome::OverflowWhileWaiting,
                  16,
                  6},
        FrameCase{
            "the rest never comes", FrameWait::Timed, 20, {{0, 11}}, FrameOutcome::TimeOut, 10, 0},
        FrameCase{"the rest after 200 ms (a scan completed at 205 ms)",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {205, 10}},
                  FrameOutcome::TimeOut,
                  10,
                  0},
        FrameCase{"the rest as the timed wait ends",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {200, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        // The polled wait looks at 0, 20, 40, ... 2980 ms: 150 looks.
        FrameCase{"polled, the rest on the third look",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {45, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        FrameCase{"polled, the rest on the last look",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {2980, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        FrameCase{"polled, the rest one look late",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {3000, 10}},
                  FrameOutcome::TimeOut,
                  10,
                  0},
        FrameCase{"longer than the polled buffer",
                  FrameWait::Polled,
                  52,
                  {{0, 30}, {10, 23}},
                  FrameOutcome::TooLong,
                  52,
                  23}),
    testing_support::NamedByWhat());

TEST_F(ScanFrameTest, BytesLeftBehindAFrameMustBeginTheNextScanOfTheSameLength) {
    // Three bytes behind a frame of 20: the first of them would announce a frame of 21.
    playOnComPort(20, {{0, 24}});
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{42};
    const FrameRead first = ReadScanFrame(FrameWait::Timed, buffer, &queue);
    ASSERT_EQ(first.outcome, FrameOutcome::Complete);
    EXPECT_EQ(first.count, 20);
    EXPECT_EQ(queue.nextLength, 20);
    const FrameRead second = ReadScanFrame(FrameWait::Timed, buffer, &queue);
    EXPECT_EQ(second.outcome, FrameOutcome::OverflowAtStart);
    EXPECT_EQ(second.length, 21);
    EXPECT_EQ(second.waiting, 3);
    EXPECT_EQ(queue.nextLength, -1);
}

TEST_F(ScanFrameTest, AFrameWithABacklogLooksAtTheLineNoMoreOftenThanWithout) {
    // The run's loop looks at the line once more at the end of its pass; a look of the frame's
    // own after the frame would find the box's next scan a pass early.
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{MainRunBacklogBytes};
    playOnComPort(20, {{0, 21}});
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(queue.nextLength, -1);

    // The rest of the frame arrives a millisecond later, first alone, then with the next scan's
    // first bytes behind it: the bytes behind cost no look of their own.
    playOnComPort(20, {{0, 11}, {1, 10}});
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    const int looksAlone = looks;
    EXPECT_GE(looksAlone, 2);
    queue = FrameQueue{MainRunBacklogBytes};
    playOnComPort(20, {{0, 11}, {1, 15}});
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(queue.nextLength, 20);
    EXPECT_EQ(looks, looksAlone);
}

TEST_F(ScanFrameTest, PolledWaitSleeps20msAfterEveryLookAndTimedWaitGivesUpAt200ms) {
    playOnComPort(20, {{0, 11}});
    OneBasedBuffer<qint32> buffer(50);
    qint64 start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Polled, buffer).outcome, FrameOutcome::TimeOut);
    // 150 looks, a 20 ms sleep after each, and the first status request.
    EXPECT_EQ(clock().elapsedMs() - start, 150 * 20);
    EXPECT_EQ(looks, 151);

    playOnComPort(20, {{0, 11}});
    start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer).outcome, FrameOutcome::TimeOut);
    EXPECT_EQ(clock().elapsedMs() - start, 200);
}

TEST_F(ScanFrameTest, AClosedPortHasNoFrame) {
    linkState().VekPort = 3;
    OneBasedBuffer<qint32> buffer(1000);
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer).outcome, FrameOutcome::NoData);
}

}  // namespace
