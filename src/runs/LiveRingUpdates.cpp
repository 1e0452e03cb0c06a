#include "runs/LiveRingUpdates.h"

#include "display/DisplayFrame.h"
#include "display/LiveFilter.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"

void ringReset() {
    LiveRings& r = liveRings();
    r.RingIndex = 0;
    r.RingIndexFiltered = 0;
    r.RingCount = 0;
    r.RingAdded = 0;
    // A display that cannot make its frame during the new run says so once more.
    resetBitmapProblemReport();
}

namespace {

// Counts a scan at `depth` and moves the indexes to the slot it goes into; writes its depth and
// time there in all four rings. Returns the slot.
int advance(float depth, float runTime) {
    LiveRings& r = liveRings();
    r.RingCount = r.RingCount + 1;
    if (r.RingCount == 1) r.FirstScanDepth = depth;
    r.LastScanDepth = depth;
    // An append to a deviation run counts the file's scans in RingCount without holding them:
    // the slots follow the scans really added, so the ring never passes slot 2000 and never takes
    // an earlier run's slots for this run's scans.
    r.RingAdded = r.RingAdded + 1;
    if (r.RingAdded <= LiveRings::UsedSlots) {
        r.RingIndex = 1;
        r.RingIndexFiltered = qint16(r.RingAdded);
    } else {
        r.RingIndex = qint16(r.RingIndex % LiveRings::UsedSlots + 1);
        r.RingIndexFiltered = qint16(r.RingIndexFiltered % LiveRings::UsedSlots + 1);
    }
    const int slot = r.RingIndexFiltered;
    for (std::vector<float>* ring :
         {&r.LiveRaw, &r.LiveCalibrated, &r.LiveRawFiltered, &r.LiveCalFiltered}) {
        LiveRings::cell(*ring, 1, slot) = depth;
        LiveRings::cell(*ring, 2, slot) = runTime;
    }
    return slot;
}

}  // namespace

void ringAddScan() {
    LiveRings& r = liveRings();
    const DecodedScan& scan = decodedScan();
    const int slot = advance(linkState().CurrentDepth, float(scan.RunTime));
    const int channels = LiveRings::heldChannels(scan.ScanChannels);
    for (int c = 1; c <= channels; ++c) {
        LiveRings::cell(r.LiveRaw, c + 2, slot) = scan.ScanRaw(c);
        LiveRings::cell(r.LiveCalibrated, c + 2, slot) = scan.ScanCalibrated(c);
    }
    filteracquireddata();
    const int aux = LiveRings::auxRow(scan.ScanChannels);
    for (std::vector<float>* ring :
         {&r.LiveRaw, &r.LiveCalibrated, &r.LiveRawFiltered, &r.LiveCalFiltered})
        LiveRings::cell(*ring, aux, slot) = float(scan.ScanAux);
}

void ringAddDepthAndTime() {
    advance(linkState().CurrentDepth, float(decodedScan().RunTime));
}
