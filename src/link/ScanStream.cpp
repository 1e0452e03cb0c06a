#include "link/ScanStream.h"

#include <algorithm>
#include <cstdlib>

#include "link/ScanDecoder.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "state/LinkState.h"

namespace {

// How near a depth must lie to the last scan's to be a frame's, in the box's counts (a Vek4
// counts quarter centimetres, a Vek2Plus centimetres, both on a true winch). Until two scans have
// shown a step: ten metres. Then a few of the widest step, never less than 16 cm on a Vek4, and a
// widest step further for every byte the frame lies behind the front (the box may have sent a
// frame for each, all but the last broken off).
constexpr qint64 StartSlackCounts = 4096;
constexpr qint64 SlackSteps = 4;
constexpr qint64 NarrowSlackCounts = 64;

// A frame of the box ends its voltage and current words within 12 bits.
constexpr int TwelveBitHighByte = 16;

// A frame still on its way may have begun this many bytes back at most (a length byte and 255).
constexpr int LongestFrame = 256;
// A frame behind the front one is of the run's channel count or one a few channels off (a box
// sending the wrong count): a long frame of any count would hide every byte behind it, and one
// ending where a frame of the run ends holds that frame's status and trailer where its own go.
constexpr int NearChannelCounts = 4;

bool nearCount(int length, int runLength) {
    return std::abs(length - runLength) <= 2 * NearChannelCounts;
}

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
    r.waiting = n;
    const Front front = readFront(streamOver);
    if (front.decision == Front::Wait) return r;
    // The frame's bytes from its length byte on, `count` of them, into the buffer.
    const auto give = [&](StreamOutcome outcome, int count) {
        const int length = at(0);
        const int kept = std::min({count, n - 1, buffer.size()});
        for (int k = 1; k <= kept; ++k) buffer(k) = at(k);
        r.outcome = outcome;
        r.length = length;
        r.count = kept;
        r.arrivedAt = arrivalOf(size_t(std::min(count, n - 1)));
        drop(count + 1);
        return r;
    };
    if (front.decision == Front::Whole) {
        noteTaken(at(0));
        return give(StreamOutcome::Scan, at(0));
    }
    if (streamOver) {
        if (!tellPart) return r;
        // Bytes still coming when the run was stopped are no frame the box broke off: a frame on
        // its way, or one the bytes still to come would have settled.
        const bool onItsWay = !front.broken || front.inDoubt || front.sent + 1 >= n;
        if (onItsWay && GetTickCount() - lastArrival_ < quint32(TimedFrameWaitMs)) return r;
    }
    if (front.broken) return give(StreamOutcome::Cut, front.sent);
    // The report reads the last scan taken, then the byte that stood where the next length byte
    // should.
    r.outcome = StreamOutcome::NotAScan;
    r.length = std::max(lastLength_, 0);
    r.count = std::min(int(lastFrame_.size()), buffer.size());
    for (int k = 1; k <= r.count; ++k) buffer(k) = lastFrame_[size_t(k - 1)];
    r.behind = at(0);
    drop(1);
    return r;
}

bool ScanStream::cheaper(const Cost& a, const Cost& b) {
    if (a.loose != b.loose) return a.loose < b.loose;
    if (a.outside != b.outside) return a.outside < b.outside;
    // Two readings of sound frames alone: the one with fewer frames a box sending whole frames of
    // one channel count never sends.
    return a.outside == 0 && a.odd < b.odd;
}

void ScanStream::offer(Cheapest& to, Cost cost, const Mark& front) {
    if (!to.reached || cheaper(cost, to.cost)) {
        to = {true, cost, front};
        return;
    }
    if (cheaper(to.cost, cost)) return;
    // As economical: the readings meet here, and no byte still to come can part them.
    Mark& m = to.front;
    // Of the readings that hold it broken off, the count told is that of the one that has the box
    // send fewest of it (the bytes behind are the heads of the next frames).
    if (front.broken) m.sent = m.broken ? std::min(m.sent, front.sent) : front.sent;
    m.whole |= front.whole;
    m.broken |= front.broken;
    m.loose |= front.loose;
    m.open |= front.open;
}

// One pass over the bytes held, byte by byte: at each, the cheapest readings up to it that end a
// frame or a byte in no frame there (`after`), and those that end a frame broken off there, which
// the next frame then shows (`brokenBeforeSound`: the next one is sound, so the broken one counts
// as inside it; `brokenBeforeOther`: anything else, so its bytes count as outside).
ScanStream::Front ScanStream::readFront(bool streamOver) const {
    const int n = held();
    // Before the stream's depth is known, frames of it may lie anywhere and no depth tells a frame
    // from bytes that happen to read as one: the front waits for the frames behind it.
    findAnchor();
    if (!lastDepthKnown_ && !anchorKnown_ && !streamOver) return {};
    const int runLength = streamLength(n);
    // The frame behind settles it: up to its end, a reading that holds the front otherwise is less
    // economical than the one holding both as a box sending whole frames sends them.
    if (wholeAndSoundBehindIt(runLength)) return {Front::Whole};
    cells_.assign(3 * size_t(n + 1), Cheapest{});
    const auto after = [&](int p) -> Cheapest& { return cells_[3 * size_t(p)]; };
    const auto brokenBeforeSound = [&](int p) -> Cheapest& { return cells_[3 * size_t(p) + 1]; };
    const auto brokenBeforeOther = [&](int p) -> Cheapest& { return cells_[3 * size_t(p) + 2]; };
    after(0) = {true, {}, {}};
    for (int p = 0; p < n; ++p) {
        const Cheapest here = after(p);
        const Cheapest beforeSound = brokenBeforeSound(p);
        const Cheapest beforeOther = brokenBeforeOther(p);
        // What a reading holds at the front: what it reads at the front byte, or what it held.
        const auto front = [p](const Cheapest& from, const Mark& atFront) {
            return p == 0 ? atFront : from.front;
        };
        if (here.reached)
            offer(after(p + 1), {here.cost.loose + 1, here.cost.outside, here.cost.odd},
                  front(here, {false, false, true}));
        const int length = at(p);
        if (p + length < n && countKnown(p, length, runLength) && wholeAt(p, length) &&
            (length == runLength || orderOf(p, length, streamOver) == Order::Shown)) {
            const bool sound = soundAt(p, length);
            const int outside = sound ? 0 : length + 1;
            // A frame of another channel count the box does not keep to: another (the run's, or
            // none at the stream's end) stands behind it.
            const int next = p + length + 1;
            const int odd = length != runLength && length > 0 && (next >= n || at(next) != length);
            const Mark whole{true};
            Cheapest& to = after(p + length + 1);
            if (here.reached)
                offer(to, {here.cost.loose, here.cost.outside + outside, here.cost.odd + odd},
                      front(here, whole));
            // A zero behind a frame broken off is a byte of it (a depth's or a word's high byte),
            // not a frame of no bytes.
            const Cheapest& broken = sound ? beforeSound : beforeOther;
            if (broken.reached && length > 0)
                offer(to, {broken.cost.loose, broken.cost.outside + outside, broken.cost.odd + odd},
                      front(broken, whole));
        }
        if (length == runLength && length > 0 && (here.reached || beforeOther.reached)) {
            const int most = readsAsFrameFor(p, length, std::min(length - 1, n - p - 1), true);
            for (int sent = 0; sent <= most; ++sent) {
                const int q = p + 1 + sent;
                for (const Cheapest* from : {&here, &beforeOther}) {
                    if (!from->reached) continue;
                    Mark broken{false, true};
                    broken.sent = sent;
                    const Mark m = front(*from, broken);
                    const Cost c = from->cost;
                    offer(brokenBeforeSound(q), c, m);
                    offer(brokenBeforeOther(q), {c.loose, c.outside + sent + 1, c.odd}, m);
                }
            }
        }
    }

    Front f;
    if (streamOver) {
        // The bytes end where they end: a frame broken off last is followed by nothing.
        Cheapest end = after(n);
        const Cheapest& broken = brokenBeforeOther(n);
        if (broken.reached) offer(end, broken.cost, broken.front);
        const Mark& m = end.front;
        f.decision = m.whole && !m.broken && !m.loose ? Front::Whole : Front::NotWhole;
        f.broken = m.broken;
        f.inDoubt = m.whole;
        f.sent = m.sent;
        return f;
    }

    // The readings of the bytes read so far, each ending where a frame ends, right behind a frame
    // broken off (the next begins with the next byte), or inside a frame still on its way: of
    // them, those leaving the fewest bytes in no frame may still turn out most economical, however
    // the bytes still to come go on. The front is decided when each holds it whole, or none does.
    std::vector<End>& ends = ends_;
    ends.clear();
    const auto end = [&](const Cheapest& from, int outside, const Mark& m, bool settled) {
        if (from.reached)
            ends.push_back(
                {{from.cost.loose, from.cost.outside + outside, from.cost.odd}, m, settled});
    };
    end(after(n), 0, after(n).front, true);
    end(brokenBeforeSound(n), 0, brokenBeforeSound(n).front, false);
    // A frame on its way is of the run's length, or of another near it (the box turning to another
    // channel count) behind a whole frame or one broken off, or of any at the front; one of another
    // count is on its way until the frame behind it has shown it in order. It may still come sound,
    // unless its status byte has come and is another; once its bytes have come past the last one a
    // frame's checks look at, it is as sure to come whole as one that has.
    for (int q = std::max(0, n - LongestFrame - 4); q < n; ++q) {
        const int length = at(q);
        if (length <= 0 || !scandecode::scanLengthOfTheBox(length)) continue;
        const int have = n - q - 1;  // its bytes behind its length byte
        const bool awaited = have >= length;
        if (awaited ? length == runLength || !countKnown(q, length, runLength) ||
                          !wholeAt(q, length) || orderOf(q, length, false) != Order::Awaited
                    : readsAsFrameFor(q, length, have, false) != have)
            continue;
        const int k = boxKnown() ? scandecode::statusByteNumber(length) : 0;
        const bool maySound = q + k >= n || at(q + k) == linkState().VekExpectedStatus;
        const int outside = maySound ? 0 : length + 1;
        const bool settled = !awaited && have >= lastCheckedByte(length);
        const bool near = nearCount(length, runLength);
        if (q == 0 || near)
            end(after(q), outside, q == 0 ? Mark{false, false, false, true} : after(q).front,
                settled);
        const Cheapest& broken = maySound ? brokenBeforeSound(q) : brokenBeforeOther(q);
        if (length == runLength || near) end(broken, outside, broken.front, settled);
    }
    // The readings that may still turn out most economical: those leaving as few bytes in no
    // frame as the fewest a reading leaves that no byte still to come can undo (one ending where
    // a frame ends, or inside a frame whose checked bytes have all come).
    int fewest = -1;
    for (const End& e : ends)
        if (e.settled && (fewest < 0 || e.cost.loose < fewest)) fewest = e.cost.loose;
    if (fewest < 0)
        for (const End& e : ends)
            fewest = fewest < 0 ? e.cost.loose : std::min(fewest, e.cost.loose);
    int least = fewest;
    for (const End& e : ends) least = std::min(least, e.cost.loose);
    bool allWhole = true;
    bool noneWhole = true;
    bool anyBroken = false;
    bool anyLoose = false;
    bool sentSettled = true;
    for (const End& e : ends) {
        const Mark& m = e.front;
        // The bytes the box sent of it: the fewest any reading leaving the fewest bytes in no
        // frame has it send (the bytes behind are the heads of the frames it broke off for), once
        // such readings that have not met agree on it.
        if (m.broken && e.cost.loose == least) {
            sentSettled &= !f.broken || m.sent == f.sent;
            f.sent = f.broken ? std::min(f.sent, m.sent) : m.sent;
            f.broken = true;
        }
        if (e.cost.loose > fewest) continue;
        if (m.open) return {};
        const bool whole = m.whole && !m.broken && !m.loose;
        allWhole &= whole;
        noneWhole &= !whole;
        f.inDoubt |= m.whole;
        anyBroken |= m.broken || (m.whole && !whole);
        anyLoose |= m.loose && !m.broken && !m.whole;
    }
    // Not whole in any of them, but some hold it broken off and some bytes in no frame: the
    // frame's worth of bytes behind it tells which, and then the readings that leave the fewest
    // bytes in no frame do.
    if (noneWhole && anyBroken && anyLoose && n <= 2 * (runLength + 1)) return {};
    if (allWhole) {
        f.decision = Front::Whole;
    } else if (noneWhole && sentSettled) {
        f.decision = Front::NotWhole;
    } else {
        f = {};
    }
    return f;
}

bool ScanStream::wholeAt(int p, int length) const {
    if (!scandecode::scanLengthOfTheBox(length)) return false;
    return length == 0 || readsAsFrameFor(p, length, length, false) == length;
}

void ScanStream::findAnchor() const {
    anchorKnown_ = false;
    if (lastDepthKnown_) return;
    const int n = held();
    const int front = n > 0 ? at(0) : 0;
    // First frames that hold the idle status; failing those (a box whose status changed before
    // the run's first scan), the front frame and one right behind it, for the run to take and to
    // end on their status (frames further on may be the heads of frames broken off).
    for (const bool idle : {true, false}) {
        for (int i = 0; i + 3 < n && (idle || i == 0); ++i) {
            const int length = at(i);
            if (length < 3 || !scandecode::scanLengthOfTheBox(length) || !nearCount(length, front))
                continue;
            const qint64 first = scandecode::depthCount(at(i + 1), at(i + 2), at(i + 3));
            const int status = boxKnown() ? scandecode::statusByteNumber(length) : 3;
            const int from = idle ? i + std::max(status, 3) + 1 : i + length + 1;
            const int to = idle ? i + 2 * (length + 1) : from;
            for (int j = from; j <= to && j + 3 < n; ++j) {
                // The first a frame as far as its bytes go, its depth (and idle status) among
                // them, the next begun behind them (or behind bytes that are no frame).
                const int bytes = std::min(j - i - 1, length);
                if (at(j) != length || readsAsFrameFor(i, length, bytes, idle, false) != bytes)
                    continue;
                const qint64 second = scandecode::depthCount(at(j + 1), at(j + 2), at(j + 3));
                if (std::abs(second - first) > startSlack()) continue;
                anchor_ = first;
                anchorLength_ = length;
                anchorKnown_ = true;
                return;
            }
        }
    }
}

qint64 ScanStream::startSlack() const {
    // Ten metres: a Vek4 counts quarter centimetres, a Vek2Plus centimetres.
    return linkState().VekModel == VekBoxModel::Vek2Plus ? StartSlackCounts / 4 : StartSlackCounts;
}

int ScanStream::lastCheckedByte(int length) const {
    if (!boxKnown()) return 3;
    if (linkState().VekModel == VekBoxModel::Vek4) return length - 1;
    return std::max(3, scandecode::statusByteNumber(length));
}

ScanStream::Order ScanStream::orderOf(int p, int length, bool streamOver) const {
    if (length < 3 || !lastDepthKnown_) return Order::Shown;
    const int next = p + length + 1;
    // Until the frame behind has come as far as its depth, the bytes do not show it; the stream
    // over, nothing behind it shows it otherwise.
    if (next + 3 >= held()) return streamOver ? Order::Shown : Order::Awaited;
    if (at(next) < 3 || !scandecode::scanLengthOfTheBox(at(next))) return Order::Shown;
    const qint64 own = scandecode::depthCount(at(p + 1), at(p + 2), at(p + 3));
    const qint64 behind = scandecode::depthCount(at(next + 1), at(next + 2), at(next + 3));
    const qint64 last = lastDepth_;
    return std::min(last, behind) <= own && own <= std::max(last, behind) ? Order::Shown
                                                                          : Order::Out;
}

bool ScanStream::countKnown(int p, int length, int runLength) const {
    // Before the stream's depth is known (the stream over first), no depth tells a frame of
    // another channel count from bytes that happen to read as one: only the front's is read.
    return p == 0 || length == runLength ||
           ((lastDepthKnown_ || anchorKnown_) && nearCount(length, runLength));
}

bool ScanStream::wholeAndSoundBehindIt(int runLength) const {
    const int next = runLength + 1;
    return runLength > 0 && at(0) == runLength && held() >= 2 * next && at(next) == runLength &&
           wholeAt(0, runLength) && soundAt(0, runLength) && wholeAt(next, runLength) &&
           soundAt(next, runLength);
}

bool ScanStream::soundAt(int p, int length) const {
    if (length == 0) return false;  // a scan of no bytes: the decoder cannot decipher it
    if (!boxKnown()) return true;
    const int k = scandecode::statusByteNumber(length);
    return k >= 1 && k <= length && at(p + k) == linkState().VekExpectedStatus;
}

int ScanStream::readsAsFrameFor(int p, int length, int most, bool status, bool depth) const {
    // The bytes a frame's checks look at, in order: the depth's (a prefix of a near depth is one
    // whose longer prefixes may still be near), the status byte and the 12-bit words' high bytes.
    int fails = most + 1;
    if (depth) {
        for (int o = 1; o <= std::min(3, most); ++o)
            if (!depthNear(p + 1, o, p)) {
                fails = o;
                break;
            }
    }
    if (!boxKnown()) return fails - 1;
    const LinkState& link = linkState();
    const int k = scandecode::statusByteNumber(length);
    if (status && k >= 1 && k < fails && at(p + k) != link.VekExpectedStatus) fails = k;
    if (link.VekModel == VekBoxModel::Vek4) {
        for (const int o : {length - 3, length - 1})
            if (o >= 1 && o < fails && at(p + o) >= TwelveBitHighByte) fails = o;
    }
    return fails - 1;
}

ScanStream::DepthSpan ScanStream::depthsAt(int k, int bytes) const {
    const auto byte = [&](int i, int unread) { return i < bytes ? at(k + i) : unread; };
    return {scandecode::depthCount(byte(0, 0), byte(1, 0), byte(2, 0)),
            scandecode::depthCount(byte(0, 255), byte(1, 255), byte(2, 255))};
}

bool ScanStream::depthNear(int k, int bytes, int p) const {
    if (bytes <= 0) return true;
    // The stream's depth: the last scan's; before a scan with a depth was taken, that of the first
    // frames in a row (`findAnchor`); without such (the stream over first), the front frame's
    // own, as far as its bytes before this frame go.
    DepthSpan last{lastDepth_, lastDepth_};
    const bool known = lastDepthKnown_ || anchorKnown_;
    if (!lastDepthKnown_ && anchorKnown_) {
        last = {anchor_, anchor_};
    } else if (!known) {
        const int own = std::min(3, p - 1);
        if (own <= 0) return true;
        last = depthsAt(1, own);
    }
    const DepthSpan depth = depthsAt(k, bytes);
    const qint64 start = startSlack();
    // Until two scans have shown a step, a frame begun inside the front one (the box having
    // broken that off) is looked for near the stream's depth alone: a whole frame whose bytes
    // read so by chance must not be taken for one broken off.
    const bool insideFront = known && p >= 1 && p <= at(0);
    const qint64 slack = widestStep_ >= 0 ? std::clamp(SlackSteps * widestStep_ + NarrowSlackCounts,
                                                       NarrowSlackCounts, start)
                         : insideFront    ? NarrowSlackCounts
                                          : start;
    const qint64 window = slack + qint64(p + 1) * std::max<qint64>(widestStep_, 0);
    return depth.low <= last.high + window && depth.high >= last.low - window;
}

int ScanStream::streamLength(int n) const {
    if (streamLength_ > 0) return streamLength_;
    if (anchorKnown_) return anchorLength_;
    return n > 0 ? at(0) : -1;
}

bool ScanStream::newestDepth(qint32& count) const {
    if (held() < 4 || at(0) != lastLength_ || lastLength_ < 3 || !depthNear(1, 3, 0)) return false;
    count = scandecode::depthCount(at(1), at(2), at(3));
    return true;
}

bool ScanStream::boxKnown() const {
    const VekBoxModel model = linkState().VekModel;
    return model == VekBoxModel::Vek2Plus || model == VekBoxModel::Vek4;
}

void ScanStream::noteTaken(int length) {
    lastLength_ = length;
    lastFrame_.resize(size_t(length));
    for (int k = 1; k <= length; ++k) lastFrame_[size_t(k - 1)] = at(k);
    if (length > 0) streamLength_ = length;
    if (length < 3) return;
    const qint32 depth = scandecode::depthCount(at(1), at(2), at(3));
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
