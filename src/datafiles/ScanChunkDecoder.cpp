#include "datafiles/ScanChunkDecoder.h"

// The calibration is evaluated as a multiply and then an add, each rounded on its own, at every
// width: never fused into one step where the processor offers it, which would change the last
// bit of some calibrated values between machines.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include <QtEndian>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "datafiles/RunFileRecords.h"

namespace scanchunk {

namespace {

namespace lanes4 {
#define SCAN_LANES 4
#include "datafiles/ScanChunkLanes.h"
#undef SCAN_LANES
}  // namespace lanes4

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define SCAN_WIDE_DECODING 1
#pragma GCC push_options
#pragma GCC target("avx2")
namespace lanes8 {
#define SCAN_LANES 8
#define SCAN_AVX2 1
#include "datafiles/ScanChunkLanes.h"
#undef SCAN_AVX2
#undef SCAN_LANES
}  // namespace lanes8
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f,avx512vl,avx512dq,avx512bw,prefer-vector-width=512")
namespace lanes16 {
#define SCAN_LANES 16
#define SCAN_AVX512 1
#include "datafiles/ScanChunkLanes.h"
#undef SCAN_AVX512
#undef SCAN_LANES
}  // namespace lanes16
#pragma GCC pop_options
#endif

int widestLanes() {
#ifdef SCAN_WIDE_DECODING
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
        __builtin_cpu_supports("avx512dq") && __builtin_cpu_supports("avx512bw"))
        return 16;
    if (__builtin_cpu_supports("avx2")) return 8;
#endif
    return 4;
}

int& chosenLanes() {
    static int lanes = widestLanes();
    return lanes;
}

}  // namespace

LogTotals::LogTotals() {
    storedLo.fill(none);
    storedHi.fill(-none);
    beyondLo.fill(none);
    beyondHi.fill(-none);
    currentLo.fill(none);
    currentHi.fill(-none);
}

std::pair<float, float> LogTotals::range(const PerLane& lo, const PerLane& hi) {
    float low = lo[0];
    float high = hi[0];
    for (int j = 1; j < MaxLanes; ++j) {
        low = std::min(low, lo[size_t(j)]);
        high = std::max(high, hi[size_t(j)]);
    }
    return {low, high};
}

bool LogTotals::any(const Marks& marks) {
    return std::any_of(marks.begin(), marks.end(), [](qint32 m) { return m != 0; });
}

int lanes() {
    return chosenLanes();
}

void setLanes(int lanes) {
    chosenLanes() = std::min(lanes >= 16 ? 16 : lanes >= 8 ? 8 : 4, widestLanes());
}

std::vector<int> keptWidths() {
    return {4, 8, 16};
}

std::string widthUnavailable(int lanes) {
    if (lanes == 4) return {};
#ifdef SCAN_WIDE_DECODING
    if (lanes <= widestLanes()) return {};
    return lanes == 8 ? "this processor has no AVX2"
                      : "this processor lacks one of AVX-512 F, VL, DQ and BW";
#else
    return "wide decoding is built only by GCC for x86-64";
#endif
}

void decodeLog(const LogDecoding& log, const qint32* row, const qint32* steps, int stored,
               int counted, float* asRead, float* current, LogTotals& totals) {
#ifdef SCAN_WIDE_DECODING
    if (chosenLanes() == 16)
        return lanes16::decode(log, row, steps, stored, counted, asRead, current, totals);
    if (chosenLanes() == 8)
        return lanes8::decode(log, row, steps, stored, counted, asRead, current, totals);
#endif
    lanes4::decode(log, row, steps, stored, counted, asRead, current, totals);
}

int turnScans(const char* scans, int count, int scanSize, int usedRows, ScanRows& rows) {
    bool skipped = false;
#ifdef SCAN_WIDE_DECODING
    if (chosenLanes() == 16)
        skipped = lanes16::turn(scans, count, scanSize, usedRows, rows);
    else if (chosenLanes() == 8)
        skipped = lanes8::turn(scans, count, scanSize, usedRows, rows);
    else
#endif
        skipped = lanes4::turn(scans, count, scanSize, usedRows, rows);
    if constexpr (std::endian::native != std::endian::little) {
        for (int r = 0; r < usedRows; ++r)
            for (int i = 0; i < count; ++i)
                rows.row[size_t(r)][size_t(i)] = qFromLittleEndian(rows.row[size_t(r)][size_t(i)]);
        skipped = std::any_of(rows.row[0].begin(), rows.row[0].begin() + count,
                              [](qint32 depth) { return depth >= runfile::SkippedDepth; });
    }
    rows.skipped = skipped;
    if (!skipped) return count;

    // Rare: scans marked as no scan are left out, and the others moved up.
    const qint32* depth = rows.row[0].data();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (depth[i] >= runfile::SkippedDepth) continue;
        for (int r = 0; r < usedRows; ++r)
            rows.row[size_t(r)][size_t(kept)] = rows.row[size_t(r)][size_t(i)];
        rows.scan[size_t(kept)] = i;
        ++kept;
    }
    return kept;
}

}  // namespace scanchunk
