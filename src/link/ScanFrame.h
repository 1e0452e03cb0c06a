#pragma once
// What a read of the box's frames comes to, and the waits and buffers of the loops that read
// them. The box sends a data scan as a length byte L, then L bytes: the main logging run reads
// them through `ScanStream`, the workbench, motor and diagnostics loops through `PolledScans`, each
// frame taken only once its bytes show it one the box sent whole. The sonic tool's frames have one
// fixed length and no length byte (`SonicStream`).

#include <QtGlobal>

#include <vector>

#include "platform/OneBasedBuffer.h"
#include "state/DecodedScan.h"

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

// How long a line stands quiet behind part of a frame, once the stream is over, before the frame
// counts as one the box stopped sending part-way.
constexpr int TimedFrameWaitMs = 200;
constexpr int PolledFrameWaitPolls = 150;  // looks for the rest of a single-scan reply
constexpr int PolledFrameSleepMs = 20;     // between two looks of a polling loop
// Buffers hold byte k of a frame at element k: the main run's ScanBuffer holds 1000, the polled
// loops' own buffers the longest scan the decoder takes whole: a Vek4 scan of its 20 channels,
// 2 x 20 + 12 bytes (a workbench of a tool of 20 sensors ended each reading as a buffer overflow
// when they held 50).
constexpr int PolledFrameBufferBytes = 2 * DecodedScan::MaxChannels + 12;

// What the terminal driver holds for a reader (the Linux line discipline's buffer, 4096 bytes):
// it is what the port can keep while the program is held up. A program that lets more pile up may
// lose bytes, on a line without flow control, to the system. The count the port reports
// (`ComStatus`) may pass it all the same: a look that finds the driver full takes its bytes into
// the port's own buffer and counts again, and what came meanwhile is counted on top (a
// pseudo-terminal, whose other end was held back by the full buffer, passes its bytes on at once).
constexpr int PortBufferBytes = 4096;
// The main run ends as an overflow when more than this waits: the driver's buffer less room for
// the largest frame (a length byte and 255 bytes) still on its way. At the fastest line (115200
// baud, about 11.5 bytes a millisecond) that is a third of a second of scans; at 10 scans a second
// of a one-channel tool, more than four minutes.
constexpr int MainRunBacklogBytes = PortBufferBytes - 256;

// Reads the `n` bytes waiting at `port` on behind `bytes`, as the stream readers keep what they
// have read (a read that finds no byte ends it).
void readWaitingBytes(int port, int n, std::vector<int>& bytes);
