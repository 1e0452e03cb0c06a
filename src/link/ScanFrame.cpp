#include "link/ScanFrame.h"

#include <algorithm>
#include <utility>

#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"

namespace {

// Reads n waiting bytes on into the buffer, keeping those that fit.
void readBytes(int port, int n, OneBasedBuffer<qint32>& buffer, int& count) {
    for (int i = 0; i < n; ++i) {
        const int byte = ComGetc(port);
        ++count;
        if (buffer.holds(count)) buffer(count) = byte;
    }
}

}  // namespace

FrameRead ReadScanFrame(FrameWait wait, OneBasedBuffer<qint32>& buffer, FrameQueue* queue) {
    const int port = linkState().VekPort;
    FrameRead r;
    r.waiting = ComStatus(port);
    if (r.waiting <= 0) return r;

    r.length = ComGetc(port);
    const int expected = queue ? std::exchange(queue->nextLength, -1) : -1;
    r.expected = expected;
    // Bytes behind this frame are the box's next scans; up to the caller's backlog may wait, and
    // stay on the port for its next reads.
    const int behindAllowed = queue ? std::max(0, queue->backlogBytes - (r.length + 1)) : 0;
    if (r.waiting > r.length + 1 + behindAllowed || (expected >= 0 && r.length != expected)) {
        r.outcome = FrameOutcome::OverflowAtStart;
        return r;
    }
    readBytes(port, std::min(r.waiting - 1, r.length), buffer, r.count);
    bool leftBehind = r.waiting - 1 > r.length;

    const quint32 t0 = GetTickCount();
    quint32 elapsed = 0;
    int polls = 0;
    while (r.count != r.length) {
        if (wait == FrameWait::Timed ? elapsed >= quint32(TimedFrameWaitMs)
                                     : polls >= PolledFrameWaitPolls)
            break;
        // The timed wait sleeps on the line until bytes come or its time is up.
        const int n = wait == FrameWait::Timed ? ComWaitBytes(port, TimedFrameWaitMs - int(elapsed))
                                               : ComStatus(port);
        r.waiting = n;
        // A line that hung up brings no more: the frame stays incomplete.
        if (n < 0 && wait == FrameWait::Timed) break;
        if (n > 0) {
            const int missing = r.length - r.count;
            if (n > missing + behindAllowed) {
                r.outcome = FrameOutcome::OverflowWhileWaiting;
                return r;
            }
            readBytes(port, std::min(n, missing), buffer, r.count);
            leftBehind = n > missing;
        }
        if (wait == FrameWait::Timed) {
            elapsed = GetTickCount() - t0;
        } else {
            ++polls;
            ComSleepMS(port, PolledFrameSleepMs);
        }
    }
    if (queue && r.count == r.length && leftBehind) queue->nextLength = r.length;
    if (r.count != r.length)
        r.outcome = FrameOutcome::TimeOut;
    else if (r.length > buffer.size())
        r.outcome = FrameOutcome::TooLong;
    else
        r.outcome = FrameOutcome::Complete;
    return r;
}
