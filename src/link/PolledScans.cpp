/*
 * Turns the stream's answer at each pass into the outcome a loop acts on, and keeps the counts and
 * pauses that tell a slow box from a stopped one. read() updates these figures, so boxStopped()
 * can turn true only while a loop goes on calling read().
 */
#include "link/PolledScans.h"

#include <algorithm>

#include "platform/Clock.h"

FrameRead PolledScans::read(OneBasedBuffer<qint32>& buffer, bool streamOver) {
    // A scan the stream can already give is taken before look() is called, so a backlog drains one
    // scan a pass.
    StreamRead s = stream_.take(buffer);
    if (s.outcome == StreamOutcome::Nothing && stream_.look() > 0) s = stream_.take(buffer);
    if (s.outcome == StreamOutcome::Nothing && streamOver) s = stream_.takeLast(buffer, true);
    FrameRead r;
    r.length = s.length;
    r.waiting = s.waiting;
    r.count = s.count;
    switch (s.outcome) {
        case StreamOutcome::Nothing:
            r.outcome = FrameOutcome::NoData;
            break;
        case StreamOutcome::Scan:
            r.outcome = s.length > buffer.size() ? FrameOutcome::TooLong : FrameOutcome::Complete;
            break;
        case StreamOutcome::NotAScan:
            r.outcome = FrameOutcome::NoScanBehind;
            r.behind = s.behind;
            break;
        case StreamOutcome::TooMany:
            r.outcome =
                s.awaited ? FrameOutcome::OverflowWhileWaiting : FrameOutcome::OverflowAtStart;
            break;
        case StreamOutcome::Cut:
            // The bytes end part-way through the frame only once the box has gone quiet (the
            // stream over): its rest never came. Otherwise the next frame began inside it.
            r.outcome = s.waiting <= s.length ? FrameOutcome::TimeOut : FrameOutcome::Cut;
            break;
    }
    looksWithoutScan_ = r.outcome == FrameOutcome::Complete ? 0 : looksWithoutScan_ + 1;
    const bool bytesCame = lastArrival() != arrivalSeen_;
    // The subtraction is unsigned, so a pause stays right when the tick count wraps to 0.
    if (bytesCame) longestPauseMs_ = std::max(longestPauseMs_, lastArrival() - arrivalSeen_);
    arrivalSeen_ = lastArrival();
    looksWithoutByte_ = bytesCame ? 0 : looksWithoutByte_ + 1;
    return r;
}

bool PolledScans::boxStopped() const {
    // After a longest pause of 4000 ms the line must stand quiet for 4000 + 2000 = 6000 ms,
    // besides both counts reaching 300.
    return looksWithoutScan_ >= QuietLooks && looksWithoutByte_ >= QuietLooks &&
           GetTickCount() - lastArrival() >= longestPauseMs_ + quint32(QuietLineMs);
}

bool PolledScans::lineQuiet() const {
    return GetTickCount() - lastArrival() >= quint32(QuietLineMs);
}
