#pragma once
// Taking one length-framed scan off the box's serial port. The box sends a length byte L, then L
// bytes. A loop pass calls ReadScanFrame once; when bytes are waiting it reads the length byte and
// what has arrived, then waits for the rest: the main logging run polls continuously for up to
// 200 ms (timed wait), the other loops poll up to 150 times with a 20 ms sleep after each (polled
// wait).
//
// The reader keeps count of the bytes still missing, so a frame never takes a byte of the next
// one. More bytes than the frame needs are an overflow, unless the caller allows some whole scans
// to queue behind it: the main run does, because a serial driver (a USB adapter, a
// pseudo-terminal) hands over two back-to-back scans at once now and then while the program is
// keeping up; those bytes stay on the port for the next pass. A frame that is complete when the
// wait ends is complete, even on the last poll. Bytes beyond the caller's buffer are read off the
// port but not stored, and the frame is reported too long.

#include <QtGlobal>

#include "platform/OneBasedBuffer.h"

enum class FrameWait {
    Timed,   // busy polling for up to 200 ms: the main logging run
    Polled,  // up to 150 polls, 20 ms apart: bench, motor and diagnostics loops
};

enum class FrameOutcome {
    NoData,                // no bytes waiting: no frame this pass
    Complete,              // count == length bytes stored
    OverflowAtStart,       // more waiting than the frame and the scans allowed behind it; nothing more read
    OverflowWhileWaiting,  // a poll brought more than were missing and allowed behind
    TimeOut,               // the rest did not arrive in time
    TooLong,               // the frame is longer than the buffer; its bytes were read, not kept
};

struct FrameRead {
    FrameOutcome outcome = FrameOutcome::NoData;
    int length = 0;   // L, the length byte
    int waiting = 0;  // bytes waiting at the last poll (the one that failed, for the reports)
    int count = 0;    // bytes of the frame read after the length byte
};

constexpr int TimedFrameWaitMs = 200;
constexpr int PolledFrameWaitPolls = 150;
constexpr int PolledFrameSleepMs = 20;
// Buffers hold byte k of a frame at element k: the main run's ScanBuffer holds 1000, the polled
// loops' own buffers 50.
constexpr int PolledFrameBufferBytes = 50;

// Scans that may wait behind the frame being read, for a caller that allows some. The scans of
// one run all have one length, so bytes left behind a frame must begin with that length again:
// junk behind a frame is still an overflow, found by the next read.
struct FrameQueue {
    int scansAllowed = 0;
    int nextLength = -1;  // the length the next frame must announce; -1: nothing was left behind
};

// Scans of the main run that may wait behind the one being read before the run ends as an
// overflow. A USB serial adapter hands over what it gathered every 16 ms by default, four scans
// of the fastest line, and a pseudo-terminal now and then two or three at once. A program that
// has really fallen behind soon has more waiting: the run still ends before the port's buffer
// could lose a byte.
constexpr int MainRunQueuedScans = 4;

// Reads one frame from the box's port (`linkState().VekPort`) into buffer(1..). With a queue,
// up to `scansAllowed` whole scans may wait behind it; without, any byte more is an overflow.
FrameRead ReadScanFrame(FrameWait wait, OneBasedBuffer<qint32>& buffer,
                        FrameQueue* queue = nullptr);
