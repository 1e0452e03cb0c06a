/*
 * Smooths the scan just added to the live rings, channel by channel, by averaging back from it
 * through the ring. The widths set per log are first turned into widths per channel, afresh on
 * each call that finds a scan held. The sums then read the unfiltered rings and write only the
 * newest slot of the filtered ones, so smoothing never builds on smoothed values.
 */
#include "display/LiveFilter.h"

#include <algorithm>

#include "platform/ErrorTrap.h"
#include "state/DecodedScan.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

OneBased<int, 20> channelFilterWidths() {
    OneBased<int, 20> widths;
    const LiveDisplayTable& t = liveDisplayTable();
    const int logs = std::clamp<int>(t.AcqLogCount, 0, LiveDisplayTable::MaxLogs);
    // The operator picks a width per log, and a log may show another channel than its own
    // number (the EAL tool's first log shows sensor 5): the width goes to the channel shown.
    for (int k = 1; k <= logs; ++k) {
        const int channel = t.AcqLogChannel(k);
        if (channel >= 1 && channel <= widths.size())
            widths(channel) = std::max<int>(widths(channel), t.AcqLogFilter(k));
    }
    return widths;
}

void filteracquireddata() {
    static const QString routine = QStringLiteral("Logdisplay1-filteracquireddata");
    const platform::RoutineScope routineScope(routine);
    LiveRings& r = liveRings();
    // With no scan in the rings there is nothing to smooth.
    if (r.RingAdded <= 0) return;
    const int newest = r.RingIndexFiltered;
    // The rings are reached through plain pointers below, so the slot is checked here.
    if (newest < 1 || newest > LiveRings::UsedSlots) platform::raiseFault(platform::errSubscript);
    const bool wrapped = r.RingIndex > r.RingIndexFiltered;
    const int channels = LiveRings::heldChannels(decodedScan().ScanChannels);
    const OneBased<int, 20> widths = channelFilterWidths();

    const float* raw = r.LiveRaw.data();
    const float* cal = r.LiveCalibrated.data();
    auto at = [](int row, int slot) { return size_t((slot - 1) * LiveRings::Rows + (row - 1)); };
    for (int c = 1; c <= channels; ++c) {
        const int row = c + 2;
        const int w = widths(c);
        // Copying here also avoids dividing by a count of zero.
        if (w <= 0) {
            r.LiveRawFiltered[at(row, newest)] = raw[at(row, newest)];
            r.LiveCalFiltered[at(row, newest)] = cal[at(row, newest)];
            continue;
        }
        float rawSum = 0.0f;
        float calSum = 0.0f;
        float taken = 0.0f;
        int slot = newest;
        for (int step = 1; step <= w; ++step) {
            // With newest slot 2 and width 7, a wrapped ring gives slots 2, 1, 2000 and down to
            // 1996; before wrapping only 2 and 1 count, and the sums are divided by 2, not 7.
            if (slot < 1 && wrapped) slot = LiveRings::UsedSlots;
            if (slot >= 1) {
                rawSum += raw[at(row, slot)];
                calSum += cal[at(row, slot)];
                taken += 1.0f;
            }
            --slot;
        }
        r.LiveRawFiltered[at(row, newest)] = rawSum / taken;
        r.LiveCalFiltered[at(row, newest)] = calSum / taken;
    }
}
