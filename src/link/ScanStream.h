#pragma once
// The main logging run's scans off the box's line (the workbench, motor and diagnostics loops read
// theirs through it too), each taken only once its bytes show it to be one frame the box sent
// whole.
//
// The rule. The box sends a scan as a length byte L and L bytes. It may break a frame off at any
// byte and go on with the next one, send bytes that are no frame, or change its status; a busy
// computer reads all of it late and in pieces, which says nothing of where frames end. So the
// reader keeps the bytes it has read from the stream's first length byte on and reads them in
// every way as a row of whole frames, frames broken off and bytes in no frame. Any bytes can be
// read as bytes in no frame, so only the most economical readings count: those leaving the fewest
// bytes in no frame, and of those the fewest outside sound frames; of two readings of sound frames
// alone, the one with fewer frames of another channel count that the box does not keep to (a box
// sending whole frames keeps one channel count through a run). One pass over the bytes finds
// them. The frame at the front is taken when every such reading holds it whole, the same first
// byte and the same bytes; it is told broken off (or bytes that are no scan) when none does, or
// when the readings that hold it whole have met those that do not, so that no byte still to come
// can part them (it is in doubt); else it waits for more bytes, as long as that takes. The frame
// behind settles it: a front frame whole and sound with a whole and sound frame of the run's
// length right behind it is taken. Once the stream is over (Stop, a line that hung up) and the
// readings still disagree on it, no more bytes can settle it: it is in doubt, and not kept.
//
// The readings in detail:
//   - a whole frame: a length byte of the box (of any channel count, or 0), its L bytes, its depth
//     near the stream's as the box moves, and on a Vek4 a voltage and a current of 12 bits; one of
//     another channel count than the run's lies in order between the last scan and the frame
//     behind it, and is on its way until that frame has come as far as its depth (the stream over,
//     nothing behind it shows it out of order). A sound one holds the idle status at its status
//     byte; the bytes of any other (a status changed, no bytes) count as outside sound frames.
//     The box does not keep to a frame of another channel count that one of another length (the
//     run's) or the stream's end follows.
//   - a frame broken off: the run's length byte (the last scan's; before the first, that of the
//     frame whose depth is the stream's, else the front's) and fewer bytes, as far as they go a
//     sound frame's, with the start of a frame of bytes behind them, or the stream's end. Its
//     bytes count as outside sound frames, but right before a sound frame (the box broke it off to
//     send that one).
//   - the readings of the bytes read so far end where a frame ends, right behind a frame broken
//     off, or inside a frame still on its way (of the run's channel count, or one near it behind a
//     whole frame or a frame broken off, or of any at the front), which may still come sound unless
//     its status byte has come and is another. Those that count leave no more bytes in no frame
//     than the fewest a reading leaves that no byte still to come can undo (one ending where a
//     frame ends, or inside a frame whose checked bytes have all come).
//   - whether a frame none holds whole was broken off or is bytes in no frame, the readings that
//     leave the fewest bytes in no frame tell, once a frame's worth of bytes has come behind it;
//     how many of its bytes the box sent, the fewest they have it send, once those of them that
//     have not met agree on it.
//   - the stream's depth is the last scan's. Before the run takes a scan, it is that of the first
//     frame holding the idle status that another of its length follows near it, within its bytes
//     or a frame behind them (failing any, of the front frame when another of its length follows
//     right behind it, near it: a box whose status changed before the run began); until then the
//     front waits (the stream over: it is the front's own). Near is ten metres until two scans
//     have shown a step (16 cm on a Vek4 for a frame begun inside the front one), then four of the
//     widest step and 16 cm, and a widest step more for each byte behind the front.
//
// What follows from it. A frame is taken as it comes unless a frame still on its way may begin
// inside it (one of its last bytes a length byte of the run's count or one near it, a near depth
// behind it), then once enough of the next frame has come, at the latest once a whole and sound
// frame of the run's length has come right behind it. A frame of a good box (whole frames of one
// channel count, the idle status) is so never told broken off and never lost: the reading of its
// frames as sent costs nothing and holds it whole, the frame behind settles it, and a last frame
// at the stream's end no other reading holds otherwise at no cost (within its bytes only frames of
// another channel count fit, the last of them with the stream's end behind it). A frame whose
// status changed is taken, and the run ends on it, only where no reading of its bytes as frames
// broken off is as economical.
//
// What no reader can tell from the bytes, and so is read as the rule says:
//   - a frame broken off whose missing bytes the next frames' bytes make up exactly, the idle
//     status where its status byte stands (and on a Vek4 12-bit words where its voltage and
//     current do): byte for byte a sound frame, it is kept (frames broken off within their last
//     five bytes and the winch standing or creeping among them);
//   - before two scans have shown a step, a depth within ten metres is near (within 64 counts
//     for a frame begun inside the front one): a frame broken off among the stream's first
//     frames whose rest the bytes behind it make up with such a depth is as a sound one, and is
//     kept (the main run decodes neither of its first two scans; the workbench's test run and
//     the diagnostics window show them as read);
//   - a frame whose bytes read as the heads of frames broken off as well as a frame whose status
//     changed: in doubt, told broken off, and its status not acted on;
//   - bytes that are no frame behind a whole frame whose last bytes hold the run's length byte,
//     a near depth behind it (its own last bytes and the first bytes behind): read as that frame
//     broken off for one begun there, which the box broke off in turn, no byte is in no frame;
//     the frame is told broken off, and not kept;
//   - a frame broken off whose rest is a sound frame of another channel count ending where a
//     frame of the run's would, near the stream's depth: byte for byte a sound frame of the run's
//     count (as a good box's frame one of whose bytes begins such a frame is), it is kept where
//     the box does not keep to that count (the run's count or the stream's end behind it), and
//     in doubt and told broken off where it does.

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
    Cut,       // the box broke the frame off part-way (or the bytes leave it in doubt): no scan
    NotAScan,  // bytes that are no frame stand behind the last scan (or begin the stream)
    TooMany,   // more bytes waited than the backlog allows
};

struct StreamRead {
    StreamOutcome outcome = StreamOutcome::Nothing;
    int length = 0;   // the frame's length byte (NotAScan: the last scan's)
    int count = 0;    // its bytes put in the buffer (Cut: those the box sent of it; NotAScan:
                      // the last scan's)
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

class ScanStream {
  public:
    explicit ScanStream(int backlogBytes = MainRunBacklogBytes);

    // One look at the box's port (`linkState().VekPort`): the bytes waiting are read on behind
    // those held. Returns the bytes held then, or -1 when the line has hung up. When more would be
    // held than the backlog allows, nothing is read and the next `take` gives `TooMany`.
    int look();
    // The frame at the front of what has been read, when what was read decides it.
    StreamRead take(OneBasedBuffer<qint32>& buffer);
    // The stream is over (Stop, a line that hung up): the frame at the front with nothing more to
    // come. A frame every reading holds whole is a scan (with the status check of a scan). When
    // `tellPart`, one none holds whole is `Cut` or `NotAScan`, but for the bytes of a frame on its
    // way or one in doubt while bytes came in the last TimedFrameWaitMs (the run stopped as they
    // came): those are dropped untold, as they are without `tellPart`.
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
    // The cost of a reading so far: its bytes in no frame, then its bytes outside sound frames,
    // then its frames of another channel count than the run's that the box does not keep to
    // (which tell two readings of sound frames alone apart).
    struct Cost {
        int loose = 0;
        int outside = 0;
        int odd = 0;
    };
    static bool cheaper(const Cost& a, const Cost& b);
    // What the cheapest readings up to a point hold at the front: whole, broken off after `sent`
    // bytes (the fewest), a byte in no frame, or a frame still on its way.
    struct Mark {
        bool whole = false;
        bool broken = false;
        bool loose = false;
        bool open = false;
        int sent = 0;
    };
    struct Cheapest {
        bool reached = false;
        Cost cost;
        Mark front;
    };
    static void offer(Cheapest& to, Cost cost, const Mark& front);

    // What the readings say of the front.
    struct Front {
        enum Decision { Wait, Whole, NotWhole } decision = Wait;
        bool broken = false;   // NotWhole: a reading holds it broken off (else bytes in no frame)
        bool inDoubt = false;  // NotWhole: a reading holds it whole as well
        int sent = 0;          // broken: the bytes the box sent of it behind its length byte
    };
    Front readFront(bool streamOver) const;
    StreamRead takeFront(OneBasedBuffer<qint32>& buffer, bool streamOver, bool tellPart);

    int at(int k) const { return bytes_[head_ + size_t(k)]; }
    // Whether the bytes from `p` of what is held begin a whole frame, and whether it is sound.
    bool wholeAt(int p, int length) const;
    bool soundAt(int p, int length) const;
    // The last byte behind a frame's length byte that its checks look at.
    int lastCheckedByte(int length) const;
    // Before a scan with a depth was taken: the depth (and length byte) of the first frame that
    // the start of another of its length follows within its bytes or right behind them, the two
    // depths near each other, the first holding the idle status (failing any, the front frame):
    // the stream's depth as far as the bytes tell.
    void findAnchor() const;
    qint64 startSlack() const;
    // Whether the frame of another channel count at `p` lies in order between the last scan and
    // the frame behind it, as the frames of a box turning to another count do: shown so, out
    // of order, or awaited (the frame behind has not come as far as its depth).
    enum class Order { Shown, Out, Awaited };
    Order orderOf(int p, int length, bool streamOver) const;
    // Whether a frame of `length` at `p` may be read as one of the stream's.
    bool countKnown(int p, int length, int runLength) const;
    // Whether the front and the frame right behind it are whole and sound, of the run's length.
    bool wholeAndSoundBehindIt(int runLength) const;
    // How many bytes behind the length byte at `p` read as a frame of `length` as far as they go
    // (`status`: its status byte, when among them, the idle one; `depth`: its depth near), up to
    // `most`.
    int readsAsFrameFor(int p, int length, int most, bool status, bool depth = true) const;
    // The depths whose first `bytes` bytes are held from `k`: from the lowest to the highest they
    // begin.
    struct DepthSpan {
        qint64 low;
        qint64 high;
    };
    DepthSpan depthsAt(int k, int bytes) const;
    // Whether the depth whose first `bytes` bytes are held from `k` may be that of a frame begun
    // `p` bytes behind the front: near the last scan's, a step on for every byte before it.
    bool depthNear(int k, int bytes, int p) const;
    // The run's length byte: the last scan's; before the run takes one, that of the frame whose
    // depth is the stream's (`findAnchor`), else the front's own.
    int streamLength(int n) const;
    bool boxKnown() const;
    void noteTaken(int length);
    void drop(int n);
    // When the byte `k` of what is held was read off the port.
    quint32 arrivalOf(size_t k) const;

    int backlogBytes_;
    std::vector<int> bytes_;
    size_t head_ = 0;
    bool tooMany_ = false;
    quint32 lastArrival_;
    int lastLength_ = -1;         // the length byte of the last scan taken (-1: none yet)
    std::vector<int> lastFrame_;  // its bytes behind the length byte
    int streamLength_ = -1;       // that of the last scan of any bytes taken (-1: none yet)
    LineArrivals arrivals_;
    // The depth count of the last scan taken, when one with a depth was.
    qint32 lastDepth_ = 0;
    bool lastDepthKnown_ = false;
    // The widest step between two scans taken one after the other (-1: none yet).
    qint64 widestStep_ = -1;
    // The readings' cells, kept from one read to the next: at each byte, after a frame or a byte
    // in no frame, and after a frame broken off (a sound frame next, or anything else).
    mutable std::vector<Cheapest> cells_;
    mutable qint64 anchor_ = 0;
    mutable int anchorLength_ = 0;  // the length byte of the frame it is the depth of
    mutable bool anchorKnown_ = false;
    // The readings of all the bytes held, each with what it holds at the front, and whether no
    // byte still to come can undo what it leaves in no frame.
    struct End {
        Cost cost;
        Mark front;
        bool settled = false;
    };
    mutable std::vector<End> ends_;
};
