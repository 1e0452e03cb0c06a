// Taking length-framed scans off the port: what each poll finds decides the outcome.

#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

#include "link/ScanFrame.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"
#include "support/CaseNames.h"
#include "support/TarvikTest.h"

namespace {

// A line whose bytes arrive as a script says: so many more bytes have arrived by t ms after the
// port opened. The bytes are the length byte, then 1, 2, 3, ..., or those given. Looking at the
// line costs no time: a reader that waits must sleep or block on the line. The looks are counted.
class TimedScript : public platform::SerialBackend {
  public:
    TimedScript(platform::VirtualClock& clock, int length, std::map<int, int> arrivals, int& looks,
                std::vector<int> bytes = {})
        : clock_(clock),
          length_(length),
          arrivals_(std::move(arrivals)),
          looks_(looks),
          opened_(clock.elapsedMs()),
          bytes_(std::move(bytes)) {}
    bool open(int) override { return true; }
    void close() override {}
    bool write(const QByteArray&) override { return true; }
    int bytesWaiting() override {
        ++looks_;
        return arrived() - read_;
    }
    int readByte() override {
        if (read_ >= arrived()) return -1;
        if (!bytes_.empty()) return bytes_[size_t(read_++)];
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
    std::vector<int> bytes_;
    int read_ = 0;
};

// The bytes of a line of frames: each its length byte, then that many bytes counting up from
// `first` (so that frames can be told apart).
std::vector<int> frames(std::initializer_list<std::pair<int, int>> lengthAndFirst) {
    std::vector<int> out;
    for (const auto& [length, first] : lengthAndFirst) {
        out.push_back(length);
        for (int k = 0; k < length; ++k) out.push_back((first + k) % 256);
    }
    return out;
}

struct FrameCase {
    const char* what;
    FrameWait wait;
    int length;
    std::map<int, int> arrivals;  // ms after the start -> bytes arriving
    FrameOutcome outcome;
    int count;
    int waiting;
    int backlog = 0;  // bytes allowed to wait, the frame's own included (0: no backlog)
    // The bytes of the line (empty: the length byte, then 1, 2, 3, ...).
    std::vector<int> bytes = {};
};

class ScanFrameTest : public TarvikTest, public ::testing::WithParamInterface<FrameCase> {
  protected:
    void TearDown() override {
        platform::setSerialBackendFactory({});
        TarvikTest::TearDown();
    }
    void playOnComPort(int length, std::map<int, int> arrivals, std::vector<int> bytes = {}) {
        platform::setSerialBackendFactory([this, length, arrivals, bytes](int, const QString&) {
            return std::make_unique<TimedScript>(clock(), length, arrivals, looks, bytes);
        });
        ASSERT_EQ(ComOpen("COM", 2, 115200, 8, 1, 1, 8192, 8192), 2);
        linkState().VekPort = 2;
        looks = 0;
    }
    int looks = 0;
};

TEST_P(ScanFrameTest, Outcome) {
    const FrameCase& c = GetParam();
    playOnComPort(c.length, c.arrivals, c.bytes);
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
                  42,
                  frames({{20, 1}, {20, 1}})},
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
                  42,
                  frames({{20, 1}, {20, 1}})},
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
    // Three bytes behind a frame of 20: the first of them would announce a frame of 21. The frame
    // before them is not taken: it may be a short one that they made up.
    playOnComPort(20, {{0, 24}});
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{42};
    const FrameRead first = ReadScanFrame(FrameWait::Timed, buffer, &queue);
    EXPECT_EQ(first.outcome, FrameOutcome::NoScanBehind);
    EXPECT_EQ(first.count, 20);
    EXPECT_EQ(first.behind, 21);
    EXPECT_EQ(first.waiting, 3);
    EXPECT_EQ(queue.heldLength, -1);
}

// A short scan made up to its length by the next frame's first bytes is no scan: what follows it
// tells, however the next frame's bytes come. A whole scan of the same line is taken, the length
// byte behind it held for the next read.
TEST_F(ScanFrameTest, AShortScanMadeUpByTheNextFrameIsToldByWhatFollowsIt) {
    struct LineCase {
        const char* what;
        std::vector<int> bytes;
        std::map<int, int> arrivals;
        FrameOutcome outcome;
        int behind;  // the byte taken for the next length (NoScanBehind)
        int held;    // the length byte held for the next read
    };
    // A scan of 14 bytes one short (its last byte lost), then whole ones 120 ms apart.
    std::vector<int> shortThenWhole = frames({{14, 100}, {14, 200}, {14, 300}});
    shortThenWhole.erase(shortThenWhole.begin() + 14);
    const LineCase cases[] = {
        {"the next frame comes whole",
         shortThenWhole,
         {{0, 14}, {120, 15}},
         FrameOutcome::NoScanBehind,
         200,
         -1},
        {"the next frame's length byte alone, its rest 1 ms later",
         shortThenWhole,
         {{0, 14}, {120, 1}, {121, 14}},
         FrameOutcome::NoScanBehind,
         200,
         -1},
        {"both waiting when the program looks",
         shortThenWhole,
         {{0, 29}},
         FrameOutcome::NoScanBehind,
         200,
         -1},
        {"a whole scan split, the line quiet behind it",
         frames({{14, 100}, {14, 200}}),
         {{0, 8}, {30, 7}, {120, 15}},
         FrameOutcome::Complete,
         -1,
         -1},
        {"a whole scan split, the next one right behind it",
         frames({{14, 100}, {14, 200}}),
         {{0, 8}, {30, 7}, {31, 15}},
         FrameOutcome::Complete,
         -1,
         14},
        {"whole scans waiting back to back",
         frames({{14, 100}, {14, 200}}),
         {{0, 30}},
         FrameOutcome::Complete,
         -1,
         14},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        playOnComPort(14, c.arrivals, c.bytes);
        OneBasedBuffer<qint32> buffer(1000, -7);
        FrameQueue queue{MainRunBacklogBytes};
        const FrameRead r = ReadScanFrame(FrameWait::Timed, buffer, &queue);
        ASSERT_EQ(r.outcome, c.outcome);
        EXPECT_EQ(r.count, 14);
        EXPECT_EQ(r.behind, c.behind);
        EXPECT_EQ(queue.heldLength, c.held);
        if (c.outcome == FrameOutcome::NoScanBehind) {
            // The report counts the bytes behind the frame, the one taken for a length first.
            EXPECT_EQ(r.waiting, 14);
            continue;
        }
        // The scan taken is the first frame's, byte for byte.
        for (int k = 1; k <= 14; ++k) ASSERT_EQ(buffer(k), 99 + k) << k;
        clock().elapse(200);
        const FrameRead next = ReadScanFrame(FrameWait::Timed, buffer, &queue);
        EXPECT_EQ(next.outcome, FrameOutcome::Complete);
        EXPECT_EQ(next.length, 14);
        EXPECT_EQ(next.count, 14);
        EXPECT_EQ(buffer(1), 200);
        EXPECT_EQ(buffer(14), 213);
    }
}

TEST_F(ScanFrameTest, AFrameWithABacklogLooksAtTheLineNoMoreOftenThanWithout) {
    // The run's loop looks at the line once more at the end of its pass; a look of the frame's
    // own after the frame would find the box's next scan a pass early.
    OneBasedBuffer<qint32> buffer(1000, -7);
    FrameQueue queue{MainRunBacklogBytes};
    playOnComPort(20, {{0, 21}});
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(looks, 1);
    EXPECT_EQ(queue.heldLength, -1);

    // The rest of the frame arrives a millisecond later, first alone, then with the next scan's
    // first bytes behind it: the bytes behind cost no look of their own.
    playOnComPort(20, {{0, 11}, {1, 10}});
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    const int looksAlone = looks;
    EXPECT_GE(looksAlone, 2);
    queue = FrameQueue{MainRunBacklogBytes};
    playOnComPort(20, {{0, 11}, {1, 15}}, frames({{20, 1}, {20, 1}}));
    EXPECT_EQ(ReadScanFrame(FrameWait::Timed, buffer, &queue).outcome, FrameOutcome::Complete);
    EXPECT_EQ(queue.heldLength, 20);
    EXPECT_LE(looks, looksAlone);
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
