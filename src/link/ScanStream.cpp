#include "link/ScanStream.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "link/ScanDecoder.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"

namespace {

// How near a depth must lie to the scans' to be a frame's, in the box's counts (a Vek4 counts
// quarter centimetres, a Vek2Plus centimetres, both on a true winch).
//
// At the stream's start, no step between two scans known yet: the start of a frame found inside
// another lies at most this far off (ten metres on a Vek4, forty on a Vek2Plus). The window is
// kept that narrow because the depth of a hole near the collar reads as small counts, as a
// channel's bytes do.
constexpr qint64 StartSlackCounts = 4096;
// Once scans have shown their steps: the next frames of a box that broke one off lie a few of the
// widest step further on, and never nearer than this window allows (16 cm on a Vek4); before two
// scans show a step, the heads of frames broken off are looked for within this window alone, so
// that a whole frame whose bytes read so by chance does not end a sound run.
constexpr qint64 SlackSteps = 4;
constexpr qint64 NarrowSlackCounts = 64;
// A frame behind a scan, or a frame whose status changed, whose depth is further than this from
// the scan before it (160 m on a Vek4) came from elsewhere.
constexpr qint64 OwnDepthSlackCounts = 65535;
// The frames looked at to tell whether a start begins frames the box broke off: bytes that are
// all length bytes read as many heads of frames, each one way or another.
constexpr int ChainLooks = 32;

}  // namespace

ScanStream::ScanStream(int backlogBytes)
    : backlogBytes_(backlogBytes), lastArrival_(GetTickCount()) {}

int ScanStream::look() {
    const int port = linkState().VekPort;
    const int n = ComStatus(port);
    if (n < 0) return -1;
    if (n > 0) lastArrival_ = GetTickCount();
    if (held() + n > backlogBytes_) {
        tooMany_ = true;
        return held() + n;
    }
    const size_t before = bytes_.size();
    readWaitingBytes(port, n, bytes_);
    arrivals_.read(bytes_.size() - before, lastArrival_);
    return held();
}

StreamRead ScanStream::take(OneBasedBuffer<qint32>& buffer) {
    if (tooMany_) return giveUp(&buffer);
    return takeFront(buffer, false, false);
}

StreamRead ScanStream::takeLast(OneBasedBuffer<qint32>& buffer, bool tellPart) {
    if (tooMany_) return {};
    return takeFront(buffer, true, tellPart);
}

StreamRead ScanStream::takeFront(OneBasedBuffer<qint32>& buffer, bool streamOver, bool tellPart) {
    StreamRead r;
    const int n = held();
    if (n == 0) return r;
    const int length = at(0);
    const int next = length + 1;
    r.length = length;
    r.waiting = n;
    // The frame's bytes as they were read into the buffer, and whatever else `outcome` says.
    const auto give = [&](StreamOutcome outcome, int count, int dropped) {
        const int kept = std::min({length, n - 1, buffer.size()});
        for (int k = 1; k <= kept; ++k) buffer(k) = at(k);
        r.outcome = outcome;
        r.count = std::min(count, kept);
        r.arrivedAt = arrivalOf(size_t(std::min(length, n - 1)));
        if (outcome == StreamOutcome::NotAScan) {
            r.behind = at(next);
            r.waiting = n - next;
        }
        drop(dropped);
        return r;
    };

    // Behind a scan taken on a quiet line nothing has shown yet that a frame begins: a front of
    // another length than that scan's must show itself a frame of the box as it would have shown
    // that scan whole (another channel count), or its bytes are no scan behind that scan.
    if (std::exchange(quietTaken_, false) && length != lastLength_) {
        const Verdict front = scandecode::scanLengthOfTheBox(length)
                                  ? otherLengthAt(0, lastLength_, LastScan, streamOver)
                                  : Verdict::Broken;
        const bool quiet = GetTickCount() - lastArrival_ >= quint32(TimedFrameWaitMs);
        if (front == Verdict::Undecided ||
            (front == Verdict::Broken && streamOver && !(tellPart && quiet))) {
            quietTaken_ = true;
            return r;
        }
        if (front == Verdict::Broken) {
            r.outcome = StreamOutcome::NotAScan;
            r.length = lastLength_;
            r.behind = length;
            drop(1);
            return r;
        }
    }

    switch (whatFollows(length, streamOver)) {
        case Verdict::Undecided:
            // A frame the line stands quiet behind is not held back for a step of the box (a
            // depth run's next frame comes once the winch has moved on, a time run's a sampling
            // interval later) when its own bytes show it whole.
            if (!streamOver && wholeOnAQuietLine(length)) {
                noteTaken(length);
                quietTaken_ = true;
                return give(StreamOutcome::Scan, length, next);
            }
            return r;
        case Verdict::Whole: {
            const int start = brokenAt(length, streamOver);
            if (start < 0) return r;
            if (start > 0) {
                // A frame made up of the pieces of broken-off frames: the box sent the bytes
                // before the next frame's start inside it.
                return give(StreamOutcome::Cut, start <= length ? start - 1 : length,
                            start <= length ? start : next);
            }
            noteTaken(length);
            return give(StreamOutcome::Scan, length, next);
        }
        case Verdict::Broken:
            break;
    }

    if (streamOver && !tellPart) return r;
    // A frame of the run's length starts inside this one: the box broke it off there. One that
    // may start near the end of what was read is awaited, or, once the stream is over, taken for
    // the start of a frame the box broke off in turn.
    if (const int start = n > next ? frameStartInside(length, true, streamOver) : 0; start != 0) {
        if (start < 0 && !streamOver) return r;
        return give(StreamOutcome::Cut, std::abs(start) - 1, std::abs(start));
    }
    // Broken off right behind its length byte or within its depth, a frame of another channel
    // count behind.
    if (const int start = otherCountInside(length, 3, streamOver); start != 0) {
        if (start < 0) return r;
        return give(StreamOutcome::Cut, start - 1, start);
    }
    if (!streamOver) return give(StreamOutcome::NotAScan, length, next + 1);
    // The stream ended part-way through the frame, or behind it with bytes that begin no whole
    // frame. A box that stopped leaves the line quiet; bytes still coming were cut off by the
    // run's end, and nothing is told of them.
    if (GetTickCount() - lastArrival_ < quint32(TimedFrameWaitMs)) return r;
    return give(n < next ? StreamOutcome::Cut : StreamOutcome::NotAScan, length, n);
}

// The start of a frame behind the front frame is its length byte, the frame's own, whose frame
// holds the idle status or a depth near the front frame's, or was broken off before its depth (a
// byte of the frame's length found behind a frame broken off is one of the next frame's bytes, at
// a one-in-256 chance, and its status byte or its depth another); or the length of another scan
// of the box whose frame holds the idle status and a depth near the front frame's and is followed
// by either length byte (bytes that are no frame, read as one, end where a frame of the run could,
// and hold its status byte where a scan of their length would, at a one-in-(L + 1) chance, but
// seldom a depth near the scans').
ScanStream::Verdict ScanStream::whatFollows(int length, bool streamOver) const {
    const int n = held();
    const int next = length + 1;
    if (n < next) return streamOver ? Verdict::Broken : Verdict::Undecided;
    if (n == next) return streamOver ? Verdict::Whole : Verdict::Undecided;
    if (at(next) == length) return sameLengthFollows(length, streamOver);
    // A frame of another length of the box, its status the idle one, its depth near this one's and
    // a length byte behind it, shows this one whole, whatever its own bytes happen to read as; one
    // on its way is awaited.
    const bool otherLength = scandecode::scanLengthOfTheBox(at(next));
    const bool withDepth = at(next) >= 3;
    if (otherLength && withDepth)
        if (const Verdict other = otherLengthAt(next, length, OwnDepth, streamOver);
            other != Verdict::Broken)
            return other;
    // A frame of the run starts inside this one, its bytes behind it: broken off there. One whose
    // depth has yet to come is awaited: the bytes behind it may read as a frame too short to hold
    // a depth (a 0, the high byte of a shallow depth, then the frame's length, its middle byte).
    if (const int start = frameStartInside(length, true, streamOver); start != 0)
        return start > 0 ? Verdict::Broken : Verdict::Undecided;
    return otherLength && !withDepth ? otherLengthAt(next, length, OwnDepth, streamOver)
                                     : Verdict::Broken;
}

ScanStream::Verdict ScanStream::sameLengthFollows(int length, bool streamOver) const {
    const int n = held();
    const int next = length + 1;
    const int k = scandecode::statusByteNumber(length);
    if (k < 1 || length < 3 || !boxKnown()) return Verdict::Whole;
    if (n > next + k && at(next + k) == linkState().VekExpectedStatus) return Verdict::Whole;
    // Its status byte, and its depth or the start of one more frame inside its first bytes, read.
    if (n <= next + std::max(k, 6)) return streamOver ? Verdict::Whole : Verdict::Undecided;
    // Its status changed: its depth shows it the next scan.
    if (near(depthsAt(next + 1), OwnDepth, slack())) return Verdict::Whole;
    // The box broke it off at once: cut to its length byte alone, the next frame's right behind
    // it (or one of another channel count, the box turning to it), or another start within its
    // depth, the bytes before it the head of a depth near this frame's (the frame at that start
    // whole, or broken off alike, or of another channel count).
    if (at(next + 1) == length) return Verdict::Whole;
    for (int j = next + 1; j <= next + 3; ++j) {
        const bool head = near(depthsAt(next + 1, j - next - 1), Either, slack());
        if (j > next + 1 && at(j) == length && (head || near(depthsAt(j + 1), Either, slack())))
            return Verdict::Whole;
        if (head && otherLengthWithDepthAt(j, length))
            if (const Verdict other = otherLengthAt(j, length, OwnDepth, streamOver);
                other != Verdict::Broken)
                return other;
    }
    return Verdict::Broken;
}

ScanStream::Verdict ScanStream::otherLengthAt(int start, int length, NearTo to,
                                              bool streamOver) const {
    const int n = held();
    const int other = at(start);
    const int after = start + 1 + other;
    // Its depth comes first: bytes that are no frame are told without waiting for the rest.
    if (n >= start + 4 && other >= 3 && (to != OwnDepth || length >= 3) &&
        !near(depthsAt(start + 1), to, slack()))
        return Verdict::Broken;
    if (n < after) return streamOver ? Verdict::Broken : Verdict::Undecided;
    if (!idleStatusAt(start, other)) return Verdict::Broken;
    if (n == after) return streamOver ? Verdict::Whole : Verdict::Undecided;
    return at(after) == other || at(after) == length ? Verdict::Whole : Verdict::Broken;
}

// A frame of another length a scan of the box can have, holding a depth, right behind the length
// byte held at `start`.
bool ScanStream::otherLengthWithDepthAt(int start, int length) const {
    return held() > start && at(start) != length && at(start) >= 3 &&
           scandecode::scanLengthOfTheBox(at(start));
}

int ScanStream::brokenAt(int length, bool streamOver) const {
    if (!boxKnown()) return 0;
    const int k = scandecode::statusByteNumber(length);
    const int status = k >= 1 && k <= length ? at(k) : 0;
    if (status == linkState().VekExpectedStatus) {
        if (const int start = piecedEvenly(length); start != 0) return start;
        return otherCountFilling(length, k, true);
    }
    // The status changed, or the status byte came from the pieces of other frames.
    if (length >= 3 && lastDepthKnown_ && !near(depthsAt(1), LastScan, OwnDepthSlackCounts))
        return length + 1;
    // A start in its last bytes has its depth behind it. Up to its status byte, a start may
    // be the head of a frame broken off in turn, or a frame of another channel count the box
    // turned to: the status byte is then one of theirs.
    if (const int start = frameStartInside(length, true, streamOver, k); start != 0) return start;
    return otherCountInside(length, k, streamOver);
}

int ScanStream::otherCountInside(int length, int upTo, bool streamOver) const {
    for (int j = 1; j <= upTo; ++j) {
        // The bytes before it the head of a depth near the scans', or the frame's own depth.
        if (!otherLengthWithDepthAt(j, length) ||
            (j > 1 && !near(depthsAt(1, std::min(j - 1, 3)), LastScan, slack())))
            continue;
        const Verdict other = otherLengthAt(j, length, LastScan, streamOver);
        if (other != Verdict::Broken) return other == Verdict::Whole ? j : -j;
    }
    return 0;
}

int ScanStream::piecedEvenly(int length) const {
    // The next frame's depth lies a step or so from this one's. Until two scans have shown a step,
    // the narrowest window: a frame whose bytes read so by chance must not end a sound run.
    const qint64 within = widestStep_ < 0 ? NarrowSlackCounts : slack();
    const qint32 own = depthAt(1);
    // The heads came in order (`liesInOrder`). On a Vek2Plus a single byte, the length byte,
    // stands where the second head would begin, so that a tool counting few sends such a whole
    // scan every few hundred, its depth near the bytes of its count.
    const int next = length + 1;
    for (int j = 2; j + 3 <= length; ++j) {
        if (next % j != 0) continue;
        bool starts = true;
        for (int m = j; m <= length && starts; m += j) starts = at(m) == length;
        if (!starts) continue;
        if (near(depthsAt(j + 1), OwnDepth, within) &&
            liesInOrder(own, depthAt(j + 1), length, false))
            return j;
    }
    return 0;
}

int ScanStream::otherCountFilling(int length, int upTo, bool ordered) const {
    // Until two scans have shown a step, a frame a step on cannot be told from bytes that read as
    // a depth near the scans' (near the collar, a channel's small counts do).
    if (widestStep_ < 0) return 0;
    for (int j = 2; j <= upTo; ++j) {
        if (at(j) != length - j || !otherLengthWithDepthAt(j, length)) continue;
        // The bytes before it the head of this frame's depth; that frame's depth a step or two on
        // from the last scan's, in order between this frame's (the last scan's, when the box
        // broke this one off within its depth) and that of the frame behind. With the winch at
        // rest all three are one depth, which a channel's count equal to it reads as too: such a
        // frame is kept. Broken off within its depth with nothing behind (the run's end), no
        // depth of its own tells the way the winch goes: that frame lies off the last scan's.
        if (!near(depthsAt(1, std::min(j - 1, 3)), LastScan, slack()) ||
            !near(depthsAt(j + 1), LastScan, 2 * widestStep_ + 2))
            continue;
        const qint64 second = depthAt(j + 1);
        if (!ordered) return j;
        if (j >= 4) {
            if (liesInOrder(depthAt(1), second, length, true)) return j;
        } else if (held() == length + 1 ? second != lastDepth_
                                        : liesInOrder(lastDepth_, second, length, true)) {
            return j;
        }
    }
    return 0;
}

bool ScanStream::liesInOrder(qint64 own, qint64 second, int length, bool filling) const {
    // The frames the box sent came in order: the second one's depth lies between the front
    // frame's and that of the frame read behind it, which lies at least two frames on, further
    // than any step between two scans (or all three at one depth, the winch at rest); with nothing
    // behind (the run's end), it lies a step on from the front frame's as that one from the scan
    // before. A whole scan whose bytes read as such a start by chance seldom lies so: the frame
    // behind it is the next scan, a step on.
    const int next = length + 1;
    const bool atTheEnd = held() == next && lastDepthKnown_;
    const bool behindKnown =
        atTheEnd ||
        (held() >= next + 4 && (length < 3 || near(depthsAt(next + 1), OwnDepth, slack())));
    if (!behindKnown) return true;
    const qint64 behind = atTheEnd ? 2 * own - lastDepth_ : depthAt(next + 1);
    if (second == own && behind == own) return !filling;
    // A frame filling another's rest may lie at the depth of either frame beside it (the winch
    // slow, the counts one apart): the frame it fills was broken off at once.
    const bool between =
        filling ? std::min(own, behind) <= second && second <= std::max(own, behind)
                : (own < second && second < behind) || (behind < second && second < own);
    return between && (atTheEnd || std::abs(behind - own) > widestStep_);
}

bool ScanStream::idleStatusAt(int start, int length) const {
    if (length == 0 || !boxKnown()) return true;  // a scan of no bytes: the decoder tells it
    const int k = scandecode::statusByteNumber(length);
    return k >= 1 && k <= length && at(start + k) == linkState().VekExpectedStatus;
}

int ScanStream::frameStartInside(int length, bool lookBeyond, bool streamOver,
                                 int headsUpTo) const {
    const int last = lookBeyond ? held() - 1 : length;
    for (int j = 1; j <= length && j <= last; ++j) {
        if (at(j) != length) continue;
        int looks = ChainLooks;
        const NearTo to = nearTo(j, length);
        if (j + 3 <= last) {
            // At the stream's start no scan's depth is known: a start within the frame's own
            // depth holds a depth near those the bytes before it begin.
            if (near(depthsAt(j + 1), to, slack()) ||
                (!lastDepthKnown_ && j < 4 && near(depthsAt(j + 1), OwnDepth, slack(), j - 1)))
                if (const Start s = statusBehind(j, length, streamOver, looks, 0); s != Start::None)
                    return s == Start::Shown ? j : -j;
            // Up to `headsUpTo` a head is taken only with a frame shown behind it.
            if (j > headsUpTo && headCutShortAt(j, length)) return j;
            if (j <= headsUpTo)
                if (const Start s = headsAt(j, length, streamOver, looks, true, 0);
                    s != Start::None)
                    return s == Start::Shown ? j : -j;
            continue;
        }
        // The depth of a start found near the end of what was read has yet to come; once the
        // stream is over, its first two bytes must lie near the scans' (its last is any).
        if (!lookBeyond) return 0;
        if (!streamOver) return -j;
        if (j + 2 <= last && near(depthsAt(j + 1, 2), to, slack())) return j;
        // Before the status byte, a start the stream ended in leaves the frame in doubt.
        if (j <= headsUpTo && chainAt(j, length, streamOver, looks, true, 0) != Start::None)
            return -j;
        return 0;
    }
    return 0;
}

ScanStream::NearTo ScanStream::nearTo(int j, int length) const {
    // The frame's own depth counts when the start found lies behind it.
    return length >= 3 && j >= 4 ? Either : LastScan;
}

ScanStream::Start ScanStream::chainAt(int p, int length, bool streamOver, int& looks,
                                      bool statusToo, int frames) const {
    const int held = this->held();
    if (p >= held) return Start::Open;
    if (at(p) != length) return Start::None;
    if (--looks < 0) return Start::Open;
    const int behind = held - 1 - p;  // its bytes read
    const NearTo to = nearTo(p, length);
    if (behind >= 3) {
        if (near(depthsAt(p + 1), to, reach(frames))) {
            if (!statusToo) return Start::Shown;
            if (const Start s = statusBehind(p, length, streamOver, looks, frames);
                s != Start::None)
                return s;
        }
    } else if (behind == 0 || near(depthsAt(p + 1, behind), to, reach(frames))) {
        // Its depth is on its way; once the stream is over, its first two bytes near the
        // scans' show it (its last is any).
        if (streamOver && behind == 2) return Start::Shown;
        const Start h = headsAt(p, length, streamOver, looks, statusToo, frames);
        return h == Start::Shown ? h : Start::Open;
    }
    return headsAt(p, length, streamOver, looks, statusToo, frames);
}

ScanStream::Start ScanStream::headsAt(int p, int length, bool streamOver, int& looks,
                                      bool statusToo, int frames) const {
    // Broken off after its length byte or within its depth, those bytes the head of a depth near
    // the scans': the next frame starts behind them.
    Start best = Start::None;
    for (int m = 1; m <= 3 && p + m < held(); ++m) {
        if (at(p + m) != length ||
            (m > 1 && !near(depthsAt(p + 1, m - 1), nearTo(p, length), reach(frames))))
            continue;
        const Start s = chainAt(p + m, length, streamOver, looks, statusToo, frames + 1);
        if (s == Start::Shown) return s;
        if (s == Start::Open) best = s;
    }
    return best;
}

ScanStream::Start ScanStream::statusBehind(int p, int length, bool streamOver, int& looks,
                                           int frames) const {
    const int k = scandecode::statusByteNumber(length);
    const int last = held() - 1;
    if (k < 1 || !boxKnown()) return Start::Shown;
    if (p + k > last) return streamOver ? Start::Shown : Start::Open;
    if (at(p + k) == linkState().VekExpectedStatus) return Start::Shown;
    // Its status changed, or the box broke it off behind its depth, before its status byte: the
    // next frame's start inside it, its depth near the scans' (or broken off within it in turn).
    Start best = Start::None;
    for (int q = p + 4; q <= p + k; ++q) {
        const Start s = chainAt(q, length, streamOver, looks, false, frames + 1);
        if (s == Start::Shown) return s;
        if (s == Start::Open) best = s;
    }
    return best;
}

bool ScanStream::wholeOnAQuietLine(int length) const {
    if (held() != length + 1 || !boxKnown()) return false;
    if (GetTickCount() - lastArrival_ < quint32(QuietAfterFrameMs) ||
        ComStatus(linkState().VekPort) != 0)
        return false;
    const int k = scandecode::statusByteNumber(length);
    if (k < 1 || k > length || at(k) != linkState().VekExpectedStatus) return false;
    if (!near(depthsAt(1), LastScan, slack())) return false;
    // No byte of it may begin another frame: a length byte of its own whose depth would lie
    // behind it, near the scans', or broken off within such a depth.
    for (int j = 1; j <= length; ++j)
        if (at(j) == length &&
            (j + 3 > length || near(depthsAt(j + 1), Either, slack()) || headCutShortAt(j, length)))
            return false;
    // Nor the length byte of a frame of another channel count that may fill its rest, in order or
    // not: the frame behind tells.
    return otherCountFilling(length, k, false) == 0;
}

bool ScanStream::newestDepth(qint32& count) const {
    if (held() < 4 || at(0) != lastLength_ || lastLength_ < 3 ||
        !near(depthsAt(1), LastScan, slack()))
        return false;
    count = depthAt(1);
    return true;
}

bool ScanStream::headCutShortAt(int j, int length) const {
    return at(j + 3) == length && near(depthsAt(j + 1, 2), Either, slack());
}

bool ScanStream::near(DepthSpan depths, NearTo to, qint64 window, int ownBytes) const {
    const auto meets = [&](DepthSpan ref) {
        return depths.low <= ref.high + window && depths.high >= ref.low - window;
    };
    return ((to & LastScan) != 0 && lastDepthKnown_ && meets({lastDepth_, lastDepth_})) ||
           ((to & OwnDepth) != 0 && meets(depthsAt(1, ownBytes)));
}

qint64 ScanStream::reach(int frames) const {
    return slack() + qint64(frames) * std::max<qint64>(widestStep_, 0);
}

qint64 ScanStream::slack() const {
    if (widestStep_ < 0) return StartSlackCounts;
    return std::clamp(SlackSteps * widestStep_ + NarrowSlackCounts, NarrowSlackCounts,
                      StartSlackCounts);
}

qint32 ScanStream::depthAt(int k) const {
    return scandecode::depthCount(at(k), at(k + 1), at(k + 2));
}

ScanStream::DepthSpan ScanStream::depthsAt(int k, int bytes) const {
    if (bytes <= 0) return {-8388608, 8388607};
    const auto byte = [&](int i, int unread) { return i < bytes ? at(k + i) : unread; };
    return {scandecode::depthCount(byte(0, 0), byte(1, 0), byte(2, 0)),
            scandecode::depthCount(byte(0, 255), byte(1, 255), byte(2, 255))};
}

bool ScanStream::boxKnown() const {
    const VekBoxModel model = linkState().VekModel;
    return model == VekBoxModel::Vek2Plus || model == VekBoxModel::Vek4;
}

void ScanStream::noteTaken(int length) {
    lastLength_ = length;
    if (length < 3) return;
    const qint32 depth = depthAt(1);
    if (lastDepthKnown_) widestStep_ = std::max(widestStep_, std::abs(qint64(depth) - lastDepth_));
    lastDepth_ = depth;
    lastDepthKnown_ = true;
}

StreamRead ScanStream::giveUp(OneBasedBuffer<qint32>* buffer) {
    StreamRead r;
    r.outcome = StreamOutcome::TooMany;
    const int port = linkState().VekPort;
    const int atPort = std::max(ComStatus(port), 0);
    if (held() > 0) {
        r.length = at(0);
        r.waiting = held() + atPort;
        if (held() - 1 < r.length) {
            r.awaited = true;
            if (buffer) {
                r.count = std::min(held() - 1, buffer->size());
                for (int k = 1; k <= r.count; ++k) (*buffer)(k) = at(k);
            }
        }
        drop(1);
    } else if (atPort > 0) {
        r.length = ComGetc(port);
        r.waiting = atPort;
    }
    tooMany_ = false;
    return r;
}

std::vector<int> ScanStream::takeHeld() {
    std::vector<int> out(bytes_.begin() + std::ptrdiff_t(head_), bytes_.end());
    bytes_.clear();
    head_ = 0;
    arrivals_.droppedAll();
    return out;
}

quint32 ScanStream::arrivalOf(size_t k) const {
    return arrivals_.arrivalOf(k, lastArrival_);
}

bool ScanStream::frameArriving() const {
    const int n = held();
    int k = 0;
    while (k < n) k += at(k) + 1;
    return k != n;
}

void ScanStream::drop(int n) {
    const size_t from = head_;
    head_ = std::min(bytes_.size(), head_ + size_t(std::max(n, 0)));
    arrivals_.dropped(head_ - from);
    if (head_ == bytes_.size()) {
        bytes_.clear();
        head_ = 0;
    } else if (head_ >= size_t(PortBufferBytes)) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(head_));
        head_ = 0;
    }
}
