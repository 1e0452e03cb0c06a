// vek-sim's line to the host: bytes reach it when the box's clock says, their line time counted
// once, and never fall behind that clock however late the program wakes.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Bytes.h"

#include "LinePacer.h"
#include "VekBox.h"

using namespace veksim;

namespace {

constexpr qint64 ms = 1000000;

TEST(LinePacer, AWriteWaitsUntilItsBytesHaveReachedTheHost) {
    // The box's clock has already given each chunk its line time: a frame of 43 bytes whose last
    // byte reaches the host at 4 ms, and the reply the box sent behind it at 5 ms.
    LinePacer line;
    line.add(4 * ms, QByteArray(43, 'a'));
    line.add(5 * ms, QByteArray(2, 'b'));
    EXPECT_EQ(line.nextWriteNs(), 4 * ms);
    EXPECT_TRUE(line.take(4 * ms - 1).isEmpty());
    EXPECT_EQ(line.take(4 * ms), QByteArray(43, 'a'));
    EXPECT_TRUE(line.take(5 * ms - 1).isEmpty());
    EXPECT_EQ(line.take(5 * ms), QByteArray(2, 'b'));
    EXPECT_TRUE(line.empty());
}

TEST(LinePacer, ALateWriterNeverFallsBehindTheBoxsClock) {
    // The fastest stream (a 43-byte frame every 4 ms at 115200 baud, the line busy 93 % of the
    // time), written by a program that wakes 0.5 ms late for every write, as on a loaded machine.
    LinePacer line;
    const int frames = 2500;  // ten seconds
    qint64 now = 0;
    qint64 lastLate = 0;
    int written = 0;
    for (int k = 0; k < frames; ++k) {
        const qint64 due = k * 4 * ms;
        line.add(due, QByteArray(43, char(k)));
        now = std::max(now, line.nextWriteNs() + ms / 2);
        // Everything the line would have delivered by now goes.
        while (!line.empty()) {
            const QByteArray out = line.take(now);
            if (out.isEmpty()) break;
            ++written;
            lastLate = now - due;
        }
    }
    EXPECT_EQ(written, frames);
    // The last frame reaches the host as late as the last wake-up, not seconds later: a box told
    // to stop is not heard sending after it.
    EXPECT_LE(lastLate, ms);
}

TEST(LinePacer, ASonicFrameTakesItsLineTimeOnceFromTheBoxToTheHost) {
    // The box at 9600 baud, its tool shooting once a second: a frame of 1000 samples (3024
    // bytes) is on the line 3.15 s. Played as vek-sim plays it, a ms at a time, by a writer that
    // is never late.
    VekBox box;
    LinePacer line;
    struct Write {
        qint64 atMs;
        QByteArray bytes;
    };
    std::vector<Write> writes;
    qint64 played = 0;
    auto playTo = [&](qint64 toMs) {
        while (played < toMs) {
            const qint64 t = ++played;
            line.add(t * ms, box.advanceTo(t));
            for (QByteArray out; !(out = line.take(t * ms)).isEmpty();) writes.push_back({t, out});
        }
    };
    box.hostSends("#Sp,200,100,3,3,1000\n", 0, 9600);
    box.hostSends("#Sa\n", 100, 9600);  // heard at 105 ms: the first shot at 1105 ms
    playTo(4300);
    // The frame reaches the host piece by piece while it is on the line: the first 64 bytes
    // 67 ms after the shot, the last byte 3.15 s after it.
    ASSERT_GT(writes.size(), 1u);
    QByteArray frame;
    for (const Write& w : writes) frame += w.bytes;
    EXPECT_EQ(frame.size(), 3024);
    EXPECT_EQ(writes.front().atMs, 1105 + 67);
    EXPECT_EQ(writes.back().atMs, 1105 + 3150);
    const size_t frameWrites = writes.size();
    // The stream halted and the status asked in the pause before the next shot: the reply comes
    // as the box sends it, not a frame's line time after the frame.
    box.hostSends("#Sh\n", 4300, 9600);
    box.hostSends("Q\n", 4400, 9600);
    playTo(4500);
    ASSERT_EQ(writes.size(), frameWrites + 1);
    EXPECT_EQ(writes.back().bytes, bytes({'Q', 0x91}));
    EXPECT_LE(writes.back().atMs, 4400 + 10);
}

}  // namespace
