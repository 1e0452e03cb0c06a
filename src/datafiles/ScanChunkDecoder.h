#pragma once
// Decoding of run-file scans into the columns of the loaded-log store, a chunk of scans at a
// time. The chunk's scan records are first turned into rows, one per Long of the record; then
// each log is decoded from its row in one tight pass, four scans side by side in the processor's
// vector registers. Every value, null and range is exactly what decoding one scan at a time gives.

#include <QtGlobal>

#include <array>
#include <limits>
#include <utility>
#include <vector>

#include "datafiles/NoData.h"
#include "platform/OneBased.h"

namespace scanchunk {

constexpr int ChunkScans = 1024;
constexpr int MaxRows = 20;  // Channels + 4 Longs of a scan of at most 16 channels
constexpr int Lanes = 4;     // scans decoded side by side

// A chunk of scans as rows: row r holds the r-th Long of every scan, scan i of the chunk at [i].
// Row 0 is the depth, 1 the time step, 2 to C + 1 the channels (C the file's Channels), C + 2 the
// trailer's current (low half) and voltage (high half), C + 3 its aux value (low half).
struct ScanRows {
    // Each row has room for a whole vector past its last scan, and is a cache line longer than
    // 4 KB, so that rows start on cache lines and do not all fall on the same cache sets.
    alignas(64) std::array<std::array<qint32, ChunkScans + 16>, MaxRows> row;
    // Whether scans marked as no scan were left out, and then where each scan left came from.
    bool skipped = false;
    std::array<int, ChunkScans> scan;
    int from(int i) const { return skipped ? scan[size_t(i)] : i; }
};

// Turns `count` (at most ChunkScans) scans of `scanSize` bytes into `usedRows` rows, and leaves
// out the scans whose depth marks them as no scan (runfile::NoScanDepth). Returns the scans left.
// Reads up to Lanes - 1 scans beyond the last: the caller's buffer must hold them.
int turnScans(const char* scans, int count, int scanSize, int usedRows, ScanRows& rows);

// How a log is decoded from its row.
enum class Field {
    Depth,    // the stored depth in thousandths of a metre; never null
    Speed,    // hundredths, a negative speed reads 0; never null (held apart from it)
    Channel,  // the whole Long
    Low,      // the low half of the Long (a trailer value)
    High,     // its high half
};
struct LogDecoding {
    Field field = Field::Channel;
    bool hundredths = false;  // a channel of a file that stores hundredths
    RunFileNoData noData;     // a stored value that is no data by the file's marks (isNoData)
    float n0 = 0;             // reads n0,
    float fileNull = 0;       // and its current value is fileNull.
    // What a value is held as where it reads n0, and where its current value is fileNull: no
    // value is held as the null (heldApartFromNull). The speed, never no data, is held apart from
    // n0 alike (a standing winch's 0.00 in a run whose null is 0).
    float n0Apart = 0;
    float fileNullApart = 0;
    // (j): coefficient of x^(j - 1) of the calibration, j = 1 to terms (at most 20); terms 0 when
    // the current values are those as read.
    const OneBased<double, 20>* coef = nullptr;
    int terms = 0;
};

// What the decoding of one log gathers over the scans, lane by lane of the scans decoded side by
// side; the functions give the totals.
struct LogTotals {
    static constexpr float none = std::numeric_limits<float>::infinity();
    using PerLane = std::array<float, Lanes>;
    using Marks = std::array<qint32, Lanes>;
    alignas(64) PerLane storedLo, storedHi;  // values as read of the stored scans, no nulls
    PerLane beyondLo, beyondHi;              // the same of the scans beyond the store
    PerLane currentLo, currentHi;            // own current values, nulls taken in
    Marks storedNull{};                      // a stored scan holds the null value
    Marks negativeZero{};                    // an own current value is -0

    LogTotals();
    // Lowest and highest; the lowest is above the highest when there was nothing.
    std::pair<float, float> stored() const { return range(storedLo, storedHi); }
    std::pair<float, float> beyond() const { return range(beyondLo, beyondHi); }
    std::pair<float, float> current() const { return range(currentLo, currentHi); }
    bool anyStoredNull() const { return any(storedNull); }
    bool anyNegativeZero() const { return any(negativeZero); }

  private:
    static std::pair<float, float> range(const PerLane& lo, const PerLane& hi);
    static bool any(const Marks& marks);
};

// Decodes a log from its row (`steps` the time-step row): scans 0 to stored - 1 into asRead[i]
// and, with a calibration, current[i], and their ranges; scans stored to counted - 1, beyond
// the store, for the range only.
void decodeLog(const LogDecoding& log, const qint32* row, const qint32* steps, int stored,
               int counted, float* asRead, float* current, LogTotals& totals);

}  // namespace scanchunk
