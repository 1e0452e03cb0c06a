#pragma once
// A line that brings a box's stream as a busy computer reads it: the bytes reach the port in
// chunks, with pauses between them, from the moment the box begins its stream; once they are all
// there the operator presses Stop as soon as the run offers it. The framing tests of the runs lay
// their streams on the line so, the box itself sending nothing.

#include <QByteArray>

#include <algorithm>
#include <functional>
#include <vector>

#include "VekBox.h"
#include "runs/AcquireRun.h"
#include "state/RunState.h"
#include "support/BoxPort.h"

// Bytes reaching the port a time after the box began its stream.
struct LineChunk {
    qint64 atMs;
    QByteArray bytes;
};

// The bytes `all` (byte k down the line at `at[k]`) in chunks reaching the port: each `chunk()`
// bytes at most, when its last byte has come down the line, then `pause()` more (never before the
// chunk before it).
inline std::vector<LineChunk> chunksAsRead(const QByteArray& all, const std::vector<qint64>& at,
                                           const std::function<int()>& chunk,
                                           const std::function<qint64()>& pause) {
    std::vector<LineChunk> out;
    qint64 last = 0;
    for (qsizetype k = 0; k < all.size();) {
        const qsizetype n = std::min<qsizetype>(std::max(chunk(), 1), all.size() - k);
        last = std::max(last, at[size_t(k + n - 1)] + pause());
        out.push_back({last, all.mid(k, n)});
        k += n;
    }
    return out;
}

// A stream of `b` (a builder with `pick(low, high)` and `chunks(chunk, pause)`) as a busy
// computer reads it: chunks of up to `chunkMax` bytes; most come as they arrive, some after a
// pause of up to 30 ms, and a few after a pause of up to 1.5 s (the program held up).
template <class Builder>
std::vector<LineChunk> busyReaderChunks(Builder& b, int chunkMax) {
    return b.chunks([&b, chunkMax] { return b.pick(1, chunkMax); },
                    [&b] {
                        const int p = b.pick(0, 99);
                        return qint64(p < 80 ? 0 : p < 95 ? b.pick(1, 30) : b.pick(100, 1500));
                    });
}

// What the line plays for the run under way. One listener of the test clock serves every run of
// a test (a listener stays on the clock, and one per run would slow every step): it calls `step`.
struct LinePlayback {
    veksim::VekBox* box = nullptr;
    std::vector<LineChunk> chunks;
    size_t next = 0;
    qint64 began = -1;
    qint64 stopAtMs = 0;  // Stop, once usable, this long into the stream

    // Arms it for a run whose box is `b`: Stop 3 s after the last chunk.
    void play(veksim::VekBox& b, std::vector<LineChunk> c) {
        const qint64 stop = c.empty() ? 0 : c.back().atMs + 3000;
        *this = LinePlayback{&b, std::move(c), 0, -1, stop};
    }
    void end() { box = nullptr; }

    // At `now` on the test clock, on COM1 of `ports`; `stopEnabled`: the run offers Stop.
    void step(qint64 now, testing_support::BoxPorts& ports, bool stopEnabled) {
        if (!box) return;
        if (began < 0) {
            if (!box->streaming()) return;
            began = now;
        }
        // The line brings the box's bytes while the run reads them.
        while (next < chunks.size() && chunks[next].atMs <= now - began &&
               acquireRunState().RunGoing && runGoesOn())
            ports.lineBrings(1, chunks[next++].bytes);
        // The operator's Stop.
        if (now - began >= stopAtMs && stopEnabled && runState().LoggingActive)
            runState().LoggingActive = false;
    }
};
