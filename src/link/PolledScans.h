#pragma once
// The scans of the workbench, motor and diagnostics loops, each taken off the box's line only once
// its bytes show it to be one frame the box sent whole, by the logging run's rule (`ScanStream`):
// a frame is taken only where every most economical reading of the bytes holds it whole, and the
// rest of a frame is awaited however long the line pauses, the loop going on meanwhile. A frame is
// therefore taken as it comes when no frame on its way may begin inside it, else once enough of the
// next one has come, or the stream is over. A loop takes one scan a pass; scans may wait at the
// port as in the logging run, since the operator's window can hold the loop for a while (a message
// box, a slow draw) while the box streams on, and the loop then takes one waiting scan a pass until
// it has caught up.

#include <QtGlobal>

#include "link/ScanFrame.h"
#include "link/ScanStream.h"
#include "platform/OneBasedBuffer.h"

// When the box is taken to have stopped sending: no byte for QuietLooks looks (some six seconds at
// a look every 20 ms), and for QuietLineMs longer than the longest quiet it has come back from,
// and no scan taken for as many looks. A line may stand still inside a scan for seconds and its
// rest still come (a busy box, a slow line), and a box told to sample every 4 s, or 8 s, stands
// quiet that long behind each scan, a broken one too, before the next shows it broken: the looks
// keep such pauses from being taken for a box that stopped, the box's own pauses (the first
// before its first scan) keep its pace from it, the time keeps a program held up for a while
// from it, and the byte count keeps a box sending only broken scans from it.
constexpr int QuietLineMs = 2000;
constexpr int QuietLooks = 300;

class PolledScans {
  public:
    // One scan into buffer(1..), `count` its bytes: `Complete`. Else `NoData` (no scan shown
    // whole yet); `TooLong` (a frame longer than the buffer); `OverflowAtStart` (more waited than
    // the logging run lets wait) or `OverflowWhileWaiting` (as much came while a frame's rest was
    // on its way); `NoScanBehind` (bytes that are no frame behind a frame, which may be a short
    // one they made up: it is not taken); `Cut` (the box broke the frame off and went on: the
    // next frame begins inside it); `TimeOut` (the box went quiet part-way through the frame: its
    // rest never came). `streamOver`: the box has stopped sending, so the frame the bytes end with
    // is a scan, and one they end part-way through is a `TimeOut` once the line has stood
    // TimedFrameWaitMs.
    FrameRead read(OneBasedBuffer<qint32>& buffer, bool streamOver = false);
    // When a look last found bytes (the start before any came).
    quint32 lastArrival() const { return stream_.lastArrival(); }
    // Reads since the last scan was taken.
    int looksWithoutScan() const { return looksWithoutScan_; }
    // Whether no byte has come for QuietLineMs.
    bool lineQuiet() const;
    // Whether the box has stopped sending: no byte for QuietLooks looks and the line quiet for
    // QuietLineMs longer than the box's longest pause, and no scan taken for QuietLooks looks. A
    // loop then reads with `streamOver`: the last scan it sent is taken, and a frame it left
    // part-way is a `TimeOut`.
    bool boxStopped() const;

  private:
    ScanStream stream_{MainRunBacklogBytes};
    int looksWithoutScan_ = 0;
    int looksWithoutByte_ = 0;
    quint32 arrivalSeen_ = stream_.lastArrival();
    // The longest the line stood quiet before bytes came again (from the start on).
    quint32 longestPauseMs_ = 0;
};
