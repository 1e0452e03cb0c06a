// Taking length-framed scans off the port: what each poll finds decides the outcome.

#include <map>
#include <memory>

#include "state/LinkState.h"
#include "link/ScanFrame.h"
#include "platform/SerialPort.h"
#include "support/TarvikTest.h"
#include "support/CaseNames.h"

namespace {

// A line whose bytes arrive as a script says: at poll k (the k-th status request of the read, the
// first being 0) so many more bytes are waiting. The bytes are the length byte, then 1, 2, 3, ...
// Every poll costs a millisecond of virtual time, as a busy poll of a real port costs time.
class PollScript : public platform::SerialBackend {
  public:
    PollScript(platform::VirtualClock& clock, int length, std::map<int, int> arrivals)
        : clock_(clock), length_(length), arrivals_(std::move(arrivals)) {}
    bool open(int) override { return true; }
    void close() override {}
    bool write(const QByteArray&) override { return true; }
    int bytesWaiting() override {
        auto it = arrivals_.find(poll_++);
        if (it != arrivals_.end()) arrived_ += it->second;
        clock_.advance(1);
        return arrived_ - read_;
    }
    int readByte() override {
        if (read_ >= arrived_) return -1;
        return read_++ == 0 ? length_ : read_ - 1;
    }
    void flush() override { read_ = arrived_; }
    int cts() override { return 1; }
    bool setFlowOff() override { return true; }

  private:
    platform::VirtualClock& clock_;
    int length_;
    std::map<int, int> arrivals_;
    int poll_ = 0, arrived_ = 0, read_ = 0;
};

struct FrameCase {
    const char* what;
    FrameWait wait;
    int length;
    std::map<int, int> arrivals;  // poll -> bytes arriving
    FrameOutcome outcome;
    int count;
    int waiting;
    int queued = 0;  // whole scans allowed to wait behind the frame
};

class ScanFrameTest : public TarvikTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    void TearDown() override {
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }
    void playOnComPort(int length, std::map<int, int> arrivals) {
        platform::setSerialBackendFactory([this, length, arrivals](int, const QString&) {
            return std::make_unique<PollScript>(clock(), length, arrivals);
        });
        ASSERT_EQ(ComOpen("COM", 2, 115200, 8, 1, 1, 8192, 8192), 2);
        linkState().VekPort = 2;
    }
};

TEST_P(ScanFrameTest, Outcome) {
    const FrameCase& c = GetParam();
    playOnComPort(c.length, c.arrivals);
    OneBasedBuffer<qint32> buffer(c.wait == FrameWait::Timed ? 1000 : 50, -7);
    FrameQueue queue{c.queued};
    const FrameRead r = ReadScanFrame(c.wait, buffer, c.queued > 0 ? &queue : nullptr);
    EXPECT_EQ(r.outcome, c.outcome) << c.what;
    EXPECT_EQ(r.count, c.count) << c.what;
    EXPECT_EQ(r.waiting, c.waiting) << c.what;
    if (c.outcome != FrameOutcome::NoData) { EXPECT_EQ(r.length, c.length) << c.what; }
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
        // The main run lets one scan queue behind the frame: the frame takes only its own bytes.
        FrameCase{"one scan queued behind the frame",
                  FrameWait::Timed,
                  20,
                  {{0, 42}},
                  FrameOutcome::Complete,
                  20,
                  42,
                  1},
        FrameCase{"one byte more than a scan queued",
                  FrameWait::Timed,
                  20,
                  {{0, 43}},
                  FrameOutcome::OverflowAtStart,
                  0,
                  43,
                  1},
        FrameCase{"the rest comes with the next scan",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {4, 31}},
                  FrameOutcome::Complete,
                  20,
                  31,
                  1},
        FrameCase{"the rest comes with more than a scan behind it",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {4, 32}},
                  FrameOutcome::OverflowWhileWaiting,
                  10,
                  32,
                  1},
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
        FrameCase{"the rest after 200 ms",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {205, 10}},
                  FrameOutcome::TimeOut,
                  10,
                  0},
        FrameCase{"the rest on the last timed poll",
                  FrameWait::Timed,
                  20,
                  {{0, 11}, {200, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        FrameCase{"polled, the rest on poll 3",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {3, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        FrameCase{"polled, the rest on the last poll",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {150, 10}},
                  FrameOutcome::Complete,
                  20,
                  10},
        FrameCase{"polled, the rest one poll late",
                  FrameWait::Polled,
                  20,
                  {{0, 11}, {151, 10}},
                  FrameOutcome::TimeOut,
                  10,
                  0},
        FrameCase{"longer than the polled buffer",
                  FrameWait::Polled,
                  52,
                  {{0, 30}, {1, 23}},
                  FrameOutcome::TooLong,
                  52,
                  23}),
    testing_support::NamedByWhat());

TEST_F(ScanFrameTest, BytesLeftBehindAFrameMustBeginTheNextScanOfTheSameLength) {
    // Three bytes behind a frame of 20: the first of them would announce a frame of 21.
    playOnComPort(20, {{0, 24}});
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{1};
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

TEST_F(ScanFrameTest, AFrameWithAQueueLooksAtTheLineNoMoreOftenThanWithout) {
    // The run's loop looks at the line once more at the end of its pass; a look of the frame's
    // own after the frame would find the box's next scan a pass early.
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{4};
    playOnComPort(20, {{0, 21}});
    qint64 start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(clock().elapsedMs() - start, 1);
    EXPECT_EQ(queue.nextLength, -1);

    // The rest of the frame arrives with the next scan's first bytes behind it.
    playOnComPort(20, {{0, 11}, {1, 15}});
    start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(clock().elapsedMs() - start, 2);
    EXPECT_EQ(queue.nextLength, 20);
}

TEST_F(ScanFrameTest, PolledWaitSleeps20msAfterEveryPollAndTimedWaitGivesUpAt200ms) {
    playOnComPort(20, {{0, 11}});
    OneBasedBuffer<qint32> buffer(50);
    qint64 start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Polled, buffer).outcome, FrameOutcome::TimeOut);
    // 150 polls of a millisecond each, a 20 ms sleep after each, and the first status request.
    EXPECT_EQ(clock().elapsedMs() - start, 150 * 21 + 1);

    playOnComPort(20, {{0, 11}});
    start = clock().elapsedMs();
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer).outcome, FrameOutcome::TimeOut);
    EXPECT_EQ(clock().elapsedMs() - start, 201);
}

TEST_F(ScanFrameTest, AClosedPortHasNoFrame) {
    linkState().VekPort = 3;
    OneBasedBuffer<qint32> buffer(1000);
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer).outcome, FrameOutcome::NoData);
}

}  // namespace
