/*
 * Keeps a run's newest scans in four rings sharing one pair of slot indexes. After a reset,
 * ringAdvance picks each scan's slot without writing to it. The raw and calibrated cells there
 * must be filled before ringFilterNewest derives the filtered ones.
 */
#include "runs/LiveRings.h"

#include "display/DisplayFrame.h"
#include "platform/SharedState.h"

LiveRings& liveRings() {
    return platform::ownedState<LiveRings>();
}

void ringReset() {
    LiveRings& r = liveRings();
    r.RingIndex = 0;
    r.RingIndexFiltered = 0;
    r.RingCount = 0;
    // A display that cannot make its frame during the new run says so once more.
    resetBitmapProblemReport();
}

void ringAdvance(float depth) {
    LiveRings& r = liveRings();
    r.RingCount = r.RingCount + 1;
    if (r.RingCount == 1) r.FirstScanDepth = depth;
    r.LastScanDepth = depth;
    if (r.RingCount <= LiveRings::UsedSlots) {
        r.RingIndex = 1;
        r.RingIndexFiltered = qint16(r.RingCount);
    } else {
        // Scan 2001 moves the oldest slot from 1 to 2 and wraps the newest from 2000 to 1, so the
        // newest stays just behind the oldest.
        r.RingIndex = qint16(r.RingIndex + 1);
        if (r.RingIndex > LiveRings::UsedSlots) r.RingIndex = 1;
        r.RingIndexFiltered = qint16(r.RingIndexFiltered + 1);
        if (r.RingIndexFiltered > LiveRings::UsedSlots) r.RingIndexFiltered = 1;
    }
}

namespace {
std::function<void()>& installedFilter() {
    static std::function<void()> filter;
    return filter;
}
}  // namespace

void setRingFilter(std::function<void()> filter) {
    installedFilter() = std::move(filter);
}

void ringFilterNewest(int channels) {
    if (installedFilter()) {
        installedFilter()();
        return;
    }
    LiveRings& r = liveRings();
    const int slot = r.RingIndexFiltered;
    // Channel c sits in row c + 2, so copying stops at channel 18; row 21 would be the next slot's
    // depth.
    for (int c = 1; c <= channels && c + 2 <= LiveRings::Rows; ++c) {
        LiveRings::cell(r.LiveRawFiltered, c + 2, slot) = LiveRings::cell(r.LiveRaw, c + 2, slot);
        LiveRings::cell(r.LiveCalFiltered, c + 2, slot) =
            LiveRings::cell(r.LiveCalibrated, c + 2, slot);
    }
}
