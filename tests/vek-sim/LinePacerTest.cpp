// vek-sim's line to the host: bytes go no faster than the baud rate, and never fall behind the
// box's clock however late the program wakes.

#include <gtest/gtest.h>

#include <algorithm>

#include "LinePacer.h"

using namespace veksim;

namespace {

constexpr double nsPerByte115200 = 10.0e9 / 115200;
constexpr qint64 ms = 1000000;

TEST(LinePacer, AWriteWaitsUntilTheBytesAheadOfItHaveLeft) {
    LinePacer line(nsPerByte115200);
    line.add(0, QByteArray(43, 'a'));
    line.add(1 * ms, QByteArray(2, 'b'));
    EXPECT_EQ(line.take(0), QByteArray(43, 'a'));
    // 43 bytes take 3.73 ms at 115200 baud: the reply due after 1 ms waits for them.
    EXPECT_EQ(line.nextWriteNs(), qint64(43 * nsPerByte115200));
    EXPECT_TRUE(line.take(3 * ms).isEmpty());
    EXPECT_EQ(line.take(4 * ms), QByteArray(2, 'b'));
    EXPECT_TRUE(line.empty());
}

TEST(LinePacer, ALateWriterNeverFallsBehindTheBoxsClock) {
    // The fastest stream (a 43-byte frame every 4 ms at 115200 baud, the line busy 93 % of the
    // time), written by a program that wakes 0.5 ms late for every write, as on a loaded machine.
    LinePacer line(nsPerByte115200);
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

}  // namespace
