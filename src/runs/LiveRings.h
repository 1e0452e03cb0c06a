#pragma once
// The live ring buffers: the last 2000 accepted scans of a run, which the live displays draw.
// Each ring is 20 rows by 2010 slots (slots 2001 to 2010 exist and are never written): row 1 the
// depth in metres, row 2 the run time, rows 3 onward the channels, the row after the last channel
// the scan's auxiliary value.

#include <QtGlobal>

#include <functional>
#include <vector>

struct LiveRings {
    static constexpr int Rows = 20;
    static constexpr int Slots = 2010;
    static constexpr int UsedSlots = 2000;

    std::vector<float> LiveRaw = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveCalibrated = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveRawFiltered = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveCalFiltered = std::vector<float>(Rows * Slots, 0.0f);

    qint16 RingIndex = 0;          // slot of the oldest scan: 1 until the ring is full
    qint16 RingIndexFiltered = 0;  // slot of the newest scan (serves all four rings)
    qint32 RingCount = 0;          // scans added since the run's reset
    float FirstScanDepth = 0.0f;   // depth of the first scan added in the run
    float LastScanDepth = 0.0f;    // depth of the scan added (or written to file) last

    // Row (1 to 20) of slot (1 to 2010) of one of the four rings.
    static float& cell(std::vector<float>& ring, int row, int slot) {
        return ring.at(size_t((slot - 1) * Rows + (row - 1)));
    }
    static float cell(const std::vector<float>& ring, int row, int slot) {
        return ring.at(size_t((slot - 1) * Rows + (row - 1)));
    }
};

LiveRings& liveRings();

// The reset each run does at its start: no scan held, both indexes 0. The slots keep what earlier
// runs left in them until they are written again.
void ringReset();

// The first two steps of adding a scan: counts it, keeps the first and last depth, and moves the
// slot indexes (the oldest slot stays 1 while the ring fills; once full both indexes advance
// together and the newest scan overwrites the oldest).
void ringAdvance(float depth);

// Brings the filtered rings up to date for the newest slot, for `channels` channels. The live
// display installs its moving-average filter here; until it does, the channel rows are copied
// unsmoothed (the filter with every width 0).
void ringFilterNewest(int channels);
void setRingFilter(std::function<void()> filter);
