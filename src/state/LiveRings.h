#pragma once
// The live ring buffers: the last 2000 accepted scans of a run, which the live displays draw.
// Each ring is 20 rows by 2010 slots (slots 2001 to 2010 exist and are never written): row 1 the
// depth in metres, row 2 the run time (0.0001 s), rows 3 to C + 2 the scan's C channels, row C + 3
// the scan's auxiliary value (the magnetic marker). A slot has room for 17 channels; a scan with
// more keeps its first 17 and its auxiliary value in row 20.
//
// Every run resets the rings at its start and adds each scan it keeps (runs/LiveRingUpdates.h).

#include <QtGlobal>

#include <algorithm>
#include <vector>

struct LiveRings {
    static constexpr int Rows = 20;
    static constexpr int Slots = 2010;
    static constexpr int UsedSlots = 2000;
    // Channels a slot holds beside depth, time and the auxiliary value.
    static constexpr int MaxChannels = Rows - 3;

    std::vector<float> LiveRaw = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveCalibrated = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveRawFiltered = std::vector<float>(Rows * Slots, 0.0f);
    std::vector<float> LiveCalFiltered = std::vector<float>(Rows * Slots, 0.0f);

    qint16 RingIndex = 0;          // slot of the oldest scan: 1 until the ring is full
    qint16 RingIndexFiltered = 0;  // slot of the newest scan (serves all four rings)
    // Scans of the run: those added since the reset, and for an append to a deviation run the
    // scans already on file too (the scans-on-file label and the deviation maths count them).
    qint32 RingCount = 0;
    // Scans really added since the reset: the ring holds the last min(RingAdded, 2000) of them, and
    // the indexes, the window searches and the filter go by it.
    qint32 RingAdded = 0;
    float FirstScanDepth = 0.0f;  // depth of the first scan added in the run
    float LastScanDepth = 0.0f;   // depth of the scan added (or written to file) last

    // Row (1 to 20) of slot (1 to 2010) of one of the four rings.
    static float& cell(std::vector<float>& ring, int row, int slot) {
        return ring.at(size_t((slot - 1) * Rows + (row - 1)));
    }
    static float cell(const std::vector<float>& ring, int row, int slot) {
        return ring.at(size_t((slot - 1) * Rows + (row - 1)));
    }
    // The channels of a scan of `channels` that a slot holds, and the row of its auxiliary value.
    static int heldChannels(int channels) {
        return channels < 0 ? 0 : std::min(channels, MaxChannels);
    }
    static int auxRow(int channels) { return heldChannels(channels) + 3; }
    // Scans held: the last 2000 at most.
    int held() const { return std::min<qint32>(RingAdded, UsedSlots); }
};

LiveRings& liveRings();
