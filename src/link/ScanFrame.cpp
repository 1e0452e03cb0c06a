#include "link/ScanFrame.h"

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
