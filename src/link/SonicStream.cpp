#include "link/SonicStream.h"

#include <algorithm>
#include <cstdlib>

#include "link/ScanDecoder.h"
#include "link/ScanFrame.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"

namespace {

// The marks from byte 3S + 1 of a frame: depth count (3 bytes), time step, voltage and current
// (2 each), the auxiliary and unused words, then the status byte.
template <class At>
SonicFrameMarks marksOf(const At& at, int samples) {
    const int p = 3 * samples;
    const auto word = [&at](int k) { return at(k) * 256 + at(k + 1); };
    SonicFrameMarks m;
    m.depth = scandecode::depthCount(at(p + 1), at(p + 2), at(p + 3));
    m.timeStep = word(p + 4);
    m.voltageWord = word(p + 6);
    m.currentWord = word(p + 8);
    m.status = at(p + 14);
    return m;
}

// The bytes of a frame up to its status byte: what its marks need.
int bytesToStatus(int samples) {
    return 3 * samples + 14;
}

}  // namespace

SonicFrameMarks sonicFrameMarks(const OneBasedBuffer<qint32>& frame, int samples) {
    return marksOf([&frame](int k) { return frame.byteOrZero(k); }, samples);
}

bool sonicFrameWordsSound(const SonicFrameMarks& frame) {
    return frame.voltageWord < 4096 && frame.currentWord < 4096;
}

bool sonicFrameShownInStep(const SonicFrameMarks& frame, const SonicFrameMarks& before,
                           bool beforeTimed, qint64 shotSteps) {
    if (!sonicFrameWordsSound(frame)) return false;
    if (std::abs(qint64(frame.depth) - before.depth) > SonicInStepDepthCounts) return false;
    if (3 * frame.timeStep < 2 * shotSteps) return false;
    if (!beforeTimed) return true;
    if (before.timeStep > 0 && 3 * frame.timeStep >= 2 * before.timeStep &&
        2 * frame.timeStep <= 3 * before.timeStep)
        return true;
    // A line that stood mid-frame drops the shots that find it busy, and the next frame's step
    // counts them: a whole number of the tool's shots, as the box fires them by its own clock.
    if (shotSteps <= 0) return false;
    const qint64 shots = (frame.timeStep + shotSteps / 2) / shotSteps;
    return shots >= 1 && 100 * std::abs(frame.timeStep - shots * shotSteps) <= shotSteps;
}

SonicStream::SonicStream(int samples, float firingRate)
    : samples_(std::max(samples, 0)),
      length_(3 * samples_ + 24),
      shotSteps_(firingRate > 0 && firingRate < 6.5f ? qint64(firingRate * 10000.0f + 0.5f) : 0),
      lastArrival_(GetTickCount()) {}

int SonicStream::look() {
    const int port = linkState().VekPort;
    const int n = ComStatus(port);
    if (n < 0) return -1;
    if (n > 0) lastArrival_ = GetTickCount();
    const size_t before = bytes_.size();
    readWaitingBytes(port, n, bytes_);
    arrivals_.read(bytes_.size() - before, lastArrival_);
    return held();
}

SonicFrameMarks SonicStream::marksAt(int start) const {
    return marksOf([this, start](int k) { return bytes_[head_ + size_t(start + k - 1)]; },
                   samples_);
}

bool SonicStream::idle(const SonicFrameMarks& frame) {
    return frame.status == linkState().VekExpectedStatus;
}

bool SonicStream::frontInStep() {
    if (!frontShown_) {
        const SonicFrameMarks first = marksAt(0);
        frontShown_ = taken_ == 0 && sonicFrameWordsSound(first) && idle(first);
    }
    return frontShown_;
}

SonicRead SonicStream::take(OneBasedBuffer<qint32>& buffer) {
    SonicRead r;
    r.waiting = held();
    const int marked = bytesToStatus(samples_);
    if (held() < marked) return r;
    // A first frame whose words are sound but whose status is not the idle one waits for the
    // second: when the two follow each other by their marks, the box may be reporting a fault as
    // it starts, or bytes were lost or added, and the end says both.
    const SonicFrameMarks front = marksAt(0);
    const bool firstNotIdle = taken_ == 0 && sonicFrameWordsSound(front) && !idle(front);
    if (!firstNotIdle && !frontInStep()) {
        r.outcome = SonicOutcome::OutOfStep;
        return r;
    }
    if (held() < length_ + marked) return r;
    const SonicFrameMarks next = marksAt(length_);
    const bool follows = sonicFrameShownInStep(next, front, taken_ > 0, shotSteps_);
    if (!follows || (taken_ == 0 && (firstNotIdle || !idle(next)))) {
        r.outcome = SonicOutcome::OutOfStep;
        r.idleUnseen = follows;
        return r;
    }
    return give(buffer, true);
}

SonicRead SonicStream::takeLast(OneBasedBuffer<qint32>& buffer) {
    SonicRead r = take(buffer);
    if (r.outcome != SonicOutcome::Nothing) return r;
    // A first frame without the idle status, and no second behind it to say more.
    if (taken_ == 0 && held() >= bytesToStatus(samples_) && !frontInStep()) {
        r.outcome = SonicOutcome::OutOfStep;
        return r;
    }
    if (held() < length_ || !frontInStep()) return r;
    // Nothing behind the frame shows it whole: the bytes end where it ends, or the next frame
    // has begun to come, as far as its marks show it in step. A frame the box cut short, made up
    // by the next one's first bytes, holds one of them where its status stands as a rule.
    if (held() == length_ || (idle(marksAt(0)) && nextFollowsAsFarAsRead()))
        return give(buffer, false);
    return r;
}

bool SonicStream::nextFollowsAsFarAsRead() const {
    const int p = 3 * samples_;
    const int behind = held() - length_;
    // Each field of the next frame's marks that has come whole, set against the frame's.
    const SonicFrameMarks front = marksAt(0);
    const auto byte = [this, behind](int k) {
        return k <= behind ? bytes_[head_ + size_t(length_ + k - 1)] : 0;
    };
    SonicFrameMarks next = marksOf(byte, samples_);
    if (behind < p + 9) next.currentWord = 0;
    if (behind < p + 7) next.voltageWord = 0;
    if (behind < p + 5)
        return behind < p + 3 ||
               std::abs(qint64(next.depth) - front.depth) <= SonicInStepDepthCounts;
    return sonicFrameShownInStep(next, front, taken_ > 0, shotSteps_);
}

bool SonicStream::newestDepth(qint32& count) const {
    if (taken_ == 0 || !frontShown_ || held() < bytesToStatus(samples_)) return false;
    count = marksAt(0).depth;
    return true;
}

SonicRead SonicStream::give(OneBasedBuffer<qint32>& buffer, bool nextShown) {
    if (buffer.size() < length_) buffer = OneBasedBuffer<qint32>(length_);
    for (int k = 1; k <= length_; ++k) buffer(k) = bytes_[head_ + size_t(k - 1)];
    const quint32 arrivedAt = arrivals_.arrivalOf(size_t(length_ - 1), lastArrival_);
    head_ += size_t(length_);
    arrivals_.dropped(size_t(length_));
    if (head_ == bytes_.size()) {
        bytes_.clear();
        head_ = 0;
    } else if (head_ >= size_t(2 * length_)) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(head_));
        head_ = 0;
    }
    ++taken_;
    // The frame behind was shown in step by the marks that showed this one whole.
    frontShown_ = nextShown;
    SonicRead r;
    r.outcome = SonicOutcome::Frame;
    r.number = taken_;
    r.waiting = held();
    r.arrivedAt = arrivedAt;
    return r;
}
