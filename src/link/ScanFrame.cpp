#include "link/ScanFrame.h"

#include "state/LinkState.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"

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

FrameRead ReadScanFrame(FrameWait wait, OneBasedBuffer<qint32>& buffer) {
    const int port = linkState().VekPort;
    FrameRead r;
    r.waiting = ComStatus(port);
    if (r.waiting <= 0) return r;

    r.length = ComGetc(port);
    if (r.waiting > r.length + 1) {
        r.outcome = FrameOutcome::OverflowAtStart;
        return r;
    }
    readBytes(port, r.waiting - 1, buffer, r.count);

    const quint32 t0 = GetTickCount();
    quint32 elapsed = 0;
    int polls = 0;
    while (r.count != r.length) {
        if (wait == FrameWait::Timed ? elapsed >= quint32(TimedFrameWaitMs)
                                     : polls >= PolledFrameWaitPolls)
            break;
        const int n = ComStatus(port);
        r.waiting = n;
        if (n > 0) {
            if (n > r.length - r.count) {
                r.outcome = FrameOutcome::OverflowWhileWaiting;
                return r;
            }
            readBytes(port, n, buffer, r.count);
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
    else
        r.outcome = FrameOutcome::Complete;
    return r;
}
