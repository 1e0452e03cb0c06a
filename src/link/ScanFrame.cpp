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

// Whether what follows a frame of the run's length shows it whole: a quiet line, or the next
// frame's length byte, which the queue then holds. `behind` says bytes are known to wait behind
// the frame; `restCameLate` that its rest came after the first look.
bool wholeByWhatFollows(int port, bool behind, bool restCameLate, FrameRead& r, FrameQueue& queue) {
    if (!behind && restCameLate) behind = ComWaitBytes(port, QuietBehindFrameMs) > 0;
    if (!behind) return true;
    const int next = ComGetc(port);
    if (next == r.length) {
        queue.heldLength = next;
        return true;
    }
    r.behind = next;
    r.waiting = std::max(ComStatus(port), 0) + 1;
    return false;
}

}  // namespace

FrameRead ReadScanFrame(FrameWait wait, OneBasedBuffer<qint32>& buffer, FrameQueue* queue) {
    const int port = linkState().VekPort;
    FrameRead r;
    // A length byte read to confirm the frame before counts as waiting still.
    const int held = queue ? std::exchange(queue->heldLength, -1) : -1;
    r.waiting = ComStatus(port);
    if (held >= 0 && r.waiting >= 0) ++r.waiting;
    if (r.waiting <= 0) return r;

    r.length = held >= 0 ? held : ComGetc(port);
    // Bytes behind this frame are the box's next scans; up to the caller's backlog may wait, and
    // stay on the port for its next reads.
    const int behindAllowed = queue ? std::max(0, queue->backlogBytes - (r.length + 1)) : 0;
    if (r.waiting > r.length + 1 + behindAllowed) {
        r.outcome = FrameOutcome::OverflowAtStart;
        return r;
    }
    readBytes(port, std::min(r.waiting - 1, r.length), buffer, r.count);
    bool leftBehind = r.waiting - 1 > r.length;
    bool restCameLate = false;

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
            restCameLate = true;
        }
        if (wait == FrameWait::Timed) {
            elapsed = GetTickCount() - t0;
        } else {
            ++polls;
            ComSleepMS(port, PolledFrameSleepMs);
        }
    }
    if (r.count != r.length)
        r.outcome = FrameOutcome::TimeOut;
    else if (r.length > buffer.size())
        r.outcome = FrameOutcome::TooLong;
    else if (queue && !wholeByWhatFollows(port, leftBehind, restCameLate, r, *queue))
        r.outcome = FrameOutcome::NoScanBehind;
    else
        r.outcome = FrameOutcome::Complete;
    return r;
}

FixedFrameReader::FixedFrameReader(int frameLength)
    : length_(frameLength), since_(GetTickCount()) {}

FrameRead FixedFrameReader::read(OneBasedBuffer<qint32>& buffer) {
    const int port = linkState().VekPort;
    FrameRead r;
    r.length = length_;
    r.waiting = ComStatus(port);
    if (r.waiting < 0) return r;
    int left = r.waiting;
    if (length_ > 0 && r.waiting >= length_) {
        if (buffer.size() < length_) buffer = OneBasedBuffer<qint32>(length_);
        readBytes(port, length_, buffer, r.count);
        r.outcome = FrameOutcome::Complete;
        left -= length_;
        standing_ = -1;  // what stays is counted from this look on
    }
    if (left != standing_) {
        standing_ = left;
        since_ = GetTickCount();
    }
    return r;
}
