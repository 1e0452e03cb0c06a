#pragma once
// Taking one length-framed scan off the box's serial port by its count (no loop of the program
// reads so any more: the main logging run reads its scans through `ScanStream`, the workbench,
// motor and diagnostics loops through `PolledScans`, so that a frame the box broke off is never
// made up into a scan by the next frames' bytes). The box sends a length byte L, then L bytes. A
// loop pass calls ReadScanFrame; when bytes are waiting it reads the length byte and what has
// arrived, then waits for the rest: blocking on the line for up to 200 ms (timed wait, nothing runs
// meanwhile), or polling up to 150 times with a 20 ms sleep after each (polled wait).
//
// The reader keeps count of the bytes still missing, so a frame never takes a byte of the next
// one. More bytes than the frame needs are an overflow, unless the caller lets a backlog wait
// behind it, since the box keeps sending while the program is held up (a message box, a slow
// draw); the scans wait on the port and the loop catches up with them. A frame that is complete
// when the wait ends is complete, even on the last look. Bytes beyond the caller's buffer are read
// off the port but not stored, and the frame is reported too long.
//
// With a backlog the count alone cannot tell a whole frame from a short one that the next frame's
// first bytes made up to its length: what follows the frame does. The scans of one run all have
// one length, so the byte behind a whole frame is the next frame's length byte, read at once to
// confirm it and held for the next read; a frame whose rest came late and with nothing behind it
// is taken once the line stays quiet for a moment, as it does between two frames.

#include <QtGlobal>

#include "platform/OneBasedBuffer.h"

enum class FrameWait {
    Timed,   // blocking on the line for up to 200 ms
    Polled,  // up to 150 polls, 20 ms apart
};

enum class FrameOutcome {
    NoData,                // no bytes waiting: no frame this pass
    Complete,              // count == length bytes stored
    OverflowAtStart,       // more waiting than the frame and the backlog allowed; nothing more read
    OverflowWhileWaiting,  // a look brought more than were missing and allowed behind
    TimeOut,               // the rest did not arrive in time
    // The box broke the frame off part-way and went on: the next frame begins inside it. Its bytes
    // are no scan.
    Cut,
    TooLong,  // the frame is longer than the buffer; its bytes were read, not kept
    // Complete by its count, but the byte behind it is no length byte of the run's scans: it may
    // be a short frame made up by what came next, so it is no scan to keep.
    NoScanBehind,
};

struct FrameRead {
    FrameOutcome outcome = FrameOutcome::NoData;
    int length = 0;   // L, the length byte
    int waiting = 0;  // bytes waiting at the last poll (the one that failed, for the reports)
    int count = 0;    // bytes of the frame read after the length byte
    // NoScanBehind: the byte that stood where the next length byte should (`waiting` then counts
    // it and the bytes behind it).
    int behind = -1;
};

constexpr int TimedFrameWaitMs = 200;
constexpr int PolledFrameWaitPolls = 150;
constexpr int PolledFrameSleepMs = 20;
// Buffers hold byte k of a frame at element k: the main run's ScanBuffer holds 1000, the polled
// loops' own buffers 50.
constexpr int PolledFrameBufferBytes = 50;

// How long the line must stay quiet behind a frame whose rest came late for the frame to count as
// whole. The bytes of one frame follow each other at the line's pace (a millisecond apart at 9600
// baud, a serial adapter passing them on in chunks of up to 16 ms); the next scan comes a sampling
// interval later.
constexpr int QuietBehindFrameMs = 20;

// The backlog a caller lets wait at the port, the frame being read included, and what a read
// confirming the frame before took of it.
struct FrameQueue {
    int backlogBytes = 0;  // bytes that may wait at the port, this frame's among them
    int heldLength = -1;   // the next frame's length byte, read behind the last frame; -1: none
};

// What the terminal driver holds for a reader (the Linux line discipline's buffer, 4096 bytes):
// it is what the port can keep while the program is held up, and FIONREAD never reports more.
// A program that lets more pile up may lose bytes, on a line without flow control, to the system.
constexpr int PortBufferBytes = 4096;
// The main run ends as an overflow when more than this waits: the driver's buffer less room for
// the largest frame (a length byte and 255 bytes) still on its way. At the fastest line (115200
// baud, about 11.5 bytes a millisecond) that is a third of a second of scans; at 10 scans a second
// of a one-channel tool, more than four minutes.
constexpr int MainRunBacklogBytes = PortBufferBytes - 256;

// Reads one frame from the box's port (`linkState().VekPort`) into buffer(1..). With a queue, up
// to `backlogBytes` may wait, this frame's included, and a complete frame is confirmed by what
// follows it; without, any byte more is an overflow.
FrameRead ReadScanFrame(FrameWait wait, OneBasedBuffer<qint32>& buffer,
                        FrameQueue* queue = nullptr);

// Frames of one fixed length with no length byte (the sonic tool's): a frame is taken only once
// all of it waits, and the reader never waits on the line for the rest (its caller looks again
// next pass). Bytes short of a frame are a frame still on its way however long they stand: a busy
// computer's line can pause inside a frame (a sonic frame takes over 3 s on a 9600-baud line), and
// the caller tells a line gone quiet by `lastArrival`, as it tells a stream that stopped.
class FixedFrameReader {
  public:
    explicit FixedFrameReader(int frameLength);
    // One look at the port: `Complete` with a whole frame in buffer(1..length) (the buffer grown
    // to hold it) and the bytes behind it left on the port; else `NoData` (`waiting` below 0: the
    // line hung up). `length` is the frame length, `count` the bytes read.
    FrameRead read(OneBasedBuffer<qint32>& buffer);
    // When the last bytes came, as seen by the looks (the reader's start before any came). A
    // frame of thousands of samples on a slow line comes in over seconds, byte after byte.
    quint32 lastArrival() const { return since_; }

  private:
    int length_;
    int standing_ = 0;  // bytes short of a frame at the last look (-1: a frame was just taken)
    quint32 since_;     // since when they have stood so
};
