#pragma once
// The main logging run's scans off the box's line, each taken only once its bytes show it to be
// one frame the box sent whole.
//
// The box sends a scan as a length byte L and L bytes. Two things happen on a real line, and
// neither may end a sound run or put on file what the box did not send:
//   - A busy computer reads late: the bytes of a scan come in pieces, with pauses between them, or
//     behind a backlog of other scans. When and in what pieces bytes are read says nothing about
//     where a frame ends, so the clock never shows a frame broken off, and the reader waits for
//     the rest of a frame as long as that takes.
//   - A box can break a frame off at any byte and go on with the next one: the frame's length byte
//     then takes the next frames' bytes for its rest, and everything after it is read out of step.
// So the reader keeps the bytes it has read in step (from the stream's first length byte on) and
// takes the frame at their front as a scan only when:
//   1. what follows it is the start of a frame: a length byte of its own length whose frame holds
//      the idle status (or, a status changed, a depth near the frame's), or of another length a
//      scan of the box can have whose frame holds the idle status and a depth near the frame's and
//      is followed by a length byte of either (a scan of another channel count, which the run
//      then tells as such), or nothing at all once the stream is over (the run ends), the bytes
//      ending where the frame ends; and
//   2. nothing in the frame shows a frame broken off. A box that breaks off frames so that the
//      heads of the next ones make up exactly the missing bytes leaves the frame followed by a true
//      frame start; the made-up frame's status byte then comes from those heads (the idle status's
//      value too, at times: the low byte of a depth), and their starts stand inside it every so
//      many bytes. So a frame of the idle status holds no such even starts, the first followed by
//      a depth near its own that lies, as heads sent in order do, between its own and that of the
//      frame behind, two frames on or more; and a frame whose status changed lies near the scans
//      before it, and no byte of it (its last ones read with what follows) is the length byte of a
//      frame followed by such a depth and the idle status (or broken off in turn behind its depth,
//      a frame start inside it), or by its first two bytes and the next length byte (a frame
//      broken off within its depth). Up to its status byte, whose value then comes from them, a
//      start may also be the head of frames broken off one behind the other after their length
//      byte or within their depth (the bytes behind each length byte beginning a depth near the
//      scans'), up to such a frame. Before the first scan no scan's depth is known: a start
//      within the frame's own depth is one followed by a depth near those its bytes before the
//      start begin. Nor, once two scans have shown a step, does a frame of the idle status hold
//      before its status byte the length byte of a frame of another channel count that ends where
//      it ends (so that frame's idle status stands where its own would), the bytes before it the
//      head of a depth near the scans' and the bytes behind a depth a step or two on, in order
//      between its own (the last scan's, the start within its depth) and that of the frame behind.
// A frame of another length behind the frame shows it whole only when it holds a depth near it
// and the idle status, with a length byte behind (also behind a frame the box broke off right
// after its length byte or within its depth, which is then told broken off); one too short to
// hold a depth (a 0 and the length byte, which a shallow depth's first bytes can read as) only
// when no frame starts inside.
// A frame therefore waits at the front until the next frame has come as far as its status byte
// (or the run ends), unless the line has stood quiet behind it for QuietAfterFrameMs and its own
// bytes leave no doubt: a frame of the idle status, its depth near the last scan's, no byte of
// which could begin another frame (a length byte of its own followed by a depth near the scans',
// or too near its end for its depth to lie inside it, or that of a frame of another channel count
// filling its rest). A slow box's frame (a depth run's at a slow winch, a time run's seconds
// apart) so shows when it comes, not a step later; one in doubt waits for what follows it. What
// then comes behind it has shown nothing yet: it must begin with a length byte of that scan's
// length, or show itself a frame of another channel count as it would have shown that scan whole,
// or it is bytes that are no scan behind that scan. A frame that cannot be shown whole is no scan:
// it ends the stream as broken off (a frame of the run's length starts inside it, or the stream
// ended part-way through it), or as bytes that are no scan behind it.
//
// What no reader can tell from the bytes: a frame broken off within the bytes behind its status
// byte whose missing bytes the next frames, broken off so that together they make up exactly that
// many, fill (they are byte for byte one whole frame with another auxiliary word, voltage or
// current), and bytes behind a broken-off frame that happen to read as a frame's start: the
// frame's length byte, with the idle status or a near depth where that frame would hold them. Nor
// whether a frame whose status byte (or a byte before it) holds the value of its length byte, the
// bytes behind reading as the heads of frames broken off up to a frame start, is a whole frame
// whose status changed or one broken off whose rest those heads make up: it is told broken off,
// and when the stream ends before the bytes behind tell, it is in doubt and not kept (the stream
// ends with it part-way, as a scan still coming). Nor whether a frame whose status changed, a
// start inside it (a length byte, a depth near the scans' behind it) whose frame would hold its
// status byte behind this frame's end, is whole, or broken off there with the frame begun inside
// it broken off in turn where the next one starts (a Vek2Plus frame whose time step's low byte is
// its length byte, its channel and status behind reading as such a depth): told broken off. Nor,
// the winch at rest or creeping (the frame two on no further off than the widest step), whether a
// frame holding such a start of a frame of another channel count filling its rest, at the depth of
// the scans', is whole (a channel's count reading as that depth) or broken off: it is kept. Nor,
// before two scans have shown a step (the run keeps none of its first scans), whether such a frame
// is whole: it is kept.

#include <QtGlobal>

#include <vector>

#include "link/LineArrivals.h"
#include "link/ScanFrame.h"
#include "platform/OneBasedBuffer.h"

// The event-log line (red, bold) of a frame the box broke off (`StreamOutcome::Cut`): the next
// frame began inside it, so the box was still sending; it is no scan, and no time-out.
constexpr char brokenScanLine[] =
    "Scan broken off part-way by the Vek : the next scan began inside it";

// Why a run ends on a frame the box broke off, as the operator is told it.
constexpr char brokenScanCause[] =
    "the box broke off a scan part-way (the next scan began inside it)";

enum class StreamOutcome {
    Nothing,   // no scan shown whole: nothing read, a frame on its way, or one waiting for what
               // follows it
    Scan,      // a scan shown whole, in buffer(1..length)
    Cut,       // the box broke the frame off part-way: its bytes are not a scan
    NotAScan,  // bytes that are no frame stand behind the frame: it may be a short one they made up
    TooMany,   // more bytes waited than the backlog allows
};

struct StreamRead {
    StreamOutcome outcome = StreamOutcome::Nothing;
    int length = 0;   // the frame's length byte
    int count = 0;    // its bytes put in the buffer (Cut: those the box sent of it, when known)
    int waiting = 0;  // bytes read or waiting and not taken before this frame, its own included
    // NotAScan: the byte that stood where the next length byte should (taken off the stream).
    int behind = -1;
    // TooMany: the bytes came while the frame's rest was on its way (`count` of it put in the
    // buffer).
    bool awaited = false;
    // When the look that read the frame's last byte found it, however long the frame then waited
    // for what follows it: the speed measurement tells by it a gap the box's clock did not count.
    quint32 arrivedAt = 0;
};

// A frame the line has stood quiet behind this long since its last byte is shown whole by its own
// bytes, when they leave no doubt. The bytes of one frame follow each other at the line's pace (a
// millisecond apart at 9600 baud, a serial adapter passing them on every 16 ms at most); the next
// frame comes a sampling step later.
constexpr int QuietAfterFrameMs = 100;

class ScanStream {
  public:
    explicit ScanStream(int backlogBytes = MainRunBacklogBytes);

    // One look at the box's port (`linkState().VekPort`): the bytes waiting are read on behind
    // those held. Returns the bytes held then, or -1 when the line has hung up. When more would be
    // held than the backlog allows, nothing is read and the next `take` gives `TooMany`.
    int look();
    // The frame at the front of what has been read, when what was read decides it.
    StreamRead take(OneBasedBuffer<qint32>& buffer);
    // The stream is over (Stop, a line that hung up): after `take` has taken what it decides, the
    // frame at the front with nothing more to come. A frame the bytes end with is whole (with the
    // status check of a scan). When `tellPart` and no byte has come for TimedFrameWaitMs, a part
    // frame is `Cut` (the box stopped part-way) and a frame followed by bytes that begin no whole
    // frame `NotAScan`; otherwise they are dropped untold (bytes still on their way when the run
    // was stopped).
    StreamRead takeLast(OneBasedBuffer<qint32>& buffer, bool tellPart);
    // Gives up the stream for the overflow report: the front frame's length byte (read off the
    // port when none is held), and the bytes read or waiting, its own among them; a front frame
    // still on its way goes into `buffer` when given.
    StreamRead giveUp(OneBasedBuffer<qint32>* buffer = nullptr);

    // The bytes read and not taken, in order; the stream then holds none.
    std::vector<int> takeHeld();
    int held() const { return int(bytes_.size() - head_); }
    // Whether a frame is on its way: the bytes held do not end where a frame ends.
    bool frameArriving() const;
    // When a look last found bytes (the start before any came).
    quint32 lastArrival() const { return lastArrival_; }
    // The box's newest depth count, which the frame at the front tells before it is shown whole:
    // false unless a scan was taken, the front has its length and its depth has come, near the
    // scan's.
    bool newestDepth(qint32& count) const;

  private:
    // What the bytes held say of the frame at the front.
    enum class Verdict { Undecided, Whole, Broken };
    // The depths a depth field may hold: the one it holds, or, when only its first bytes have
    // been read, any of those they begin.
    struct DepthSpan {
        qint64 low;
        qint64 high;
    };
    // The depths of the three bytes from byte `k` of what is held, the first `bytes` of them read.
    DepthSpan depthsAt(int k, int bytes = 3) const;
    // What a depth is asked to lie near: the last scan's (when a scan with a depth was taken), the
    // front frame's own, or either.
    enum NearTo { LastScan = 1, OwnDepth = 2, Either = LastScan | OwnDepth };

    int at(int k) const { return bytes_[head_ + size_t(k)]; }
    // The box's depth count in the three bytes from byte `k` of what is held.
    qint32 depthAt(int k) const;
    bool boxKnown() const;
    StreamRead takeFront(OneBasedBuffer<qint32>& buffer, bool streamOver, bool tellPart);
    // Whether the front frame of `length` is followed by the start of a frame (or, the stream
    // over, by nothing).
    Verdict whatFollows(int length, bool streamOver) const;
    // The frame behind it has its length: whether it is the next scan in step.
    Verdict sameLengthFollows(int length, bool streamOver) const;
    // The frame whose length byte is held at `start` has another length a scan of the box can
    // have: whether it shows the front frame (of `length`) whole, its depth near what `to` names.
    Verdict otherLengthAt(int start, int length, NearTo to, bool streamOver) const;
    bool otherLengthWithDepthAt(int start, int length) const;
    // The byte (up to `upTo`) inside the front frame at which a frame of another channel count
    // starts that shows itself one of the box (`otherLengthAt`), the bytes before it the head of a
    // depth near the scans' (0: none; negated: one whose rest has yet to come).
    int otherCountInside(int length, int upTo, bool streamOver) const;
    // Whether the frame at the front, whole by what follows it, shows a frame broken off: 0 when
    // its status is the idle one and it is no frame made up evenly of others' heads, or its depth
    // and its bytes show no other frame's; otherwise the byte at which the next frame starts
    // inside it (length + 1: its depth came from elsewhere), or, negated, a start whose depth has
    // yet to come.
    int brokenAt(int length, bool streamOver) const;
    // Whether the frame at the front is made up of the heads of frames the box broke off at one
    // length that fills it exactly (so that a frame whole by what follows it comes behind): the
    // next frames' length bytes stand every so many bytes inside it, the first followed by a
    // depth near its own and in order with the frame behind, and its status byte is one of their
    // bytes, the idle status's value at times (the low byte of a depth, one time in 256). A frame
    // the box sent whole holds such starts only where its bytes happen to read so at each of those
    // places. The byte at which the first such start stands (0: none).
    int piecedEvenly(int length) const;
    // Whether the front frame, of the idle status and whole by what follows it, is the head of a
    // frame the box broke off before its status byte and a frame of another channel count as many
    // bytes shorter as that head holds, which ends where the front frame ends, its idle status
    // standing where the front frame's would: that frame's length byte inside the front frame,
    // its depth a step or two on from the last scan's and, when `ordered`, in order
    // (`liesInOrder`). The byte at which it starts (0: none). A whole frame holds such a start
    // only where a byte of its head is that length and the bytes behind read as a depth so near.
    int otherCountFilling(int length, int upTo, bool ordered) const;
    // Whether `second`, the depth of a frame begun inside the front frame, lies in order between
    // `own` and the depth of the frame behind the front frame, as the next frames' of a box that
    // broke frames off do, or all three lie at one depth. `filling`: the frame fills the front
    // frame's rest (`otherCountFilling`): it may lie at the depth of either, not of both.
    bool liesInOrder(qint64 own, qint64 second, int length, bool filling) const;
    // Whether the front frame, the bytes held ending where it ends and the line quiet behind it,
    // is shown whole by its own bytes: a frame of the idle status, its depth near the last scan's,
    // with no byte of it that could begin another frame. One in doubt waits for what follows it.
    bool wholeOnAQuietLine(int length) const;
    // Whether the frame of `length` whose length byte is held at `start` holds the idle status.
    bool idleStatusAt(int start, int length) const;
    // The byte number inside the front frame at which a frame of its length starts, its depth
    // near the scans' or broken off after two bytes of such a depth (0: none); with `lookBeyond`
    // the bytes after the frame count too, and a start whose depth has not all been read yet is
    // given negated until the stream is over.
    // Up to byte `headsUpTo`, a start may also be the head of a frame the box broke off after its
    // length byte or within its depth, the next frame's start right behind it (`headsAt`); one
    // the stream ended in is given negated (a frame in doubt).
    int frameStartInside(int length, bool lookBeyond, bool streamOver, int headsUpTo = 0) const;
    // What the bytes from byte `p` of what is held tell of a frame of `length` begun there, the
    // box having broken off the frame before it: shown, when it holds a depth near the scans'
    // (and, `statusToo`, the idle status or the next start inside it before its status byte), or
    // is broken off within its depth with such a frame behind; none, when its bytes read so
    // nowhere; open, when what is held ends before they tell. `looks` bounds the frames looked
    // at, a stream of length bytes reading as many heads; `frames`: the frames the box began
    // between the front frame and this one, each a step on.
    enum class Start { None, Shown, Open };
    Start chainAt(int p, int length, bool streamOver, int& looks, bool statusToo, int frames) const;
    // The frame at `p` broken off after its length byte or within its depth (the bytes behind the
    // length byte the head of a depth near the scans'), the next one starting behind them.
    Start headsAt(int p, int length, bool streamOver, int& looks, bool statusToo, int frames) const;
    // The frame at `p`, its depth near the scans', holds the idle status, or the box broke it off
    // behind its depth, the next frame's start inside it before its status byte (none: its status
    // changed, which a frame the box broke off before is not taken to show).
    Start statusBehind(int p, int length, bool streamOver, int& looks, int frames) const;
    // What a start's depth at byte `j` is asked to lie near: the frame's own counts once the
    // start lies behind it.
    NearTo nearTo(int j, int length) const;
    // Whether the length byte held at `j` begins a frame the box broke off after two bytes of its
    // depth, the next frame's length byte right behind them: those two bytes begin a depth near
    // the scans'.
    bool headCutShortAt(int j, int length) const;

    // Whether any of `depths` lies within `window` counts of what `to` names: the one question
    // every rule asks of a depth. Of the front frame's own depth only the first `ownBytes` may
    // count (those before a start found within it).
    bool near(DepthSpan depths, NearTo to, qint64 window, int ownBytes = 3) const;
    // How far from the scans' depth the next frames may lie, in the box's counts.
    qint64 slack() const;
    // How far from the scans' depth a frame `frames` frames on from the front one may lie.
    qint64 reach(int frames) const;
    void noteTaken(int length);
    void drop(int n);
    // When the byte `k` of what is held was read off the port.
    quint32 arrivalOf(size_t k) const;

    int backlogBytes_;
    std::vector<int> bytes_;
    size_t head_ = 0;
    bool tooMany_ = false;
    quint32 lastArrival_;
    int lastLength_ = -1;  // the length byte of the last scan taken (-1: none yet)
    // The last scan was taken on a quiet line: the front has not been shown to begin a frame.
    bool quietTaken_ = false;
    LineArrivals arrivals_;
    // The depth count of the last scan taken, when one with a depth was.
    qint32 lastDepth_ = 0;
    bool lastDepthKnown_ = false;
    // The widest step between two scans taken one after the other (-1: none yet).
    qint64 widestStep_ = -1;
};
