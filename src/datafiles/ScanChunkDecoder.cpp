#include "datafiles/ScanChunkDecoder.h"

// The calibration is evaluated as a multiply and then an add, each rounded on its own: never fused
// into one step where the processor offers it, which would change the last bit of some calibrated
// values between machines.
#if defined(__clang__)
#pragma STDC FP_CONTRACT OFF
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#include <QtEndian>

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#include "datafiles/RunFileRecords.h"

namespace scanchunk {

namespace {

constexpr int W = Lanes;

template <class T, int N>
using Vec [[gnu::vector_size(sizeof(T) * N)]] = T;
using Ints = Vec<qint32, W>;
using Floats = Vec<float, W>;
using HalfInts = Vec<qint32, W / 2>;
using HalfFloats = Vec<float, W / 2>;
using Doubles = Vec<double, W / 2>;

#define SCAN_INLINE [[gnu::always_inline]] inline

// Every lane x exactly (adding x to a vector of zeros would turn -0 into 0).
template <class V, class T>
SCAN_INLINE V splat(T x) {
    V v;
    for (size_t j = 0; j < sizeof(V) / sizeof(T); ++j) v[j] = x;
    return v;
}

// Scans i to i + lanes - 1 of a row; the lanes beyond repeat scan i, which leaves every range
// and mark as it is. The rows have room for a whole vector past their last scan.
SCAN_INLINE Ints load(const qint32* p, int lanes) {
    Ints v;
    std::memcpy(&v, p, sizeof v);
    if (lanes < W) {
        Ints lane;
        for (int j = 0; j < W; ++j) lane[j] = j;
        v = lane < lanes ? v : splat<Ints>(v[0]);
    }
    return v;
}
SCAN_INLINE void store(float* p, Floats v, int lanes) {
    if (lanes == W)
        std::memcpy(p, &v, sizeof v);
    else
        for (int j = 0; j < lanes; ++j) p[j] = v[j];
}
template <class V, class T>
SCAN_INLINE V fetch(const std::array<T, Lanes>& lanes) {
    V v;
    std::memcpy(&v, lanes.data(), sizeof v);
    return v;
}
template <class V, class T>
SCAN_INLINE void keep(V v, std::array<T, Lanes>& lanes) {
    std::memcpy(lanes.data(), &v, sizeof v);
}
template <class To, class From>
SCAN_INLINE To bitsOf(From v) {
    To to;
    std::memcpy(&to, &v, sizeof to);
    return to;
}

template <class Half, class V, size_t... J>
SCAN_INLINE void split(V v, Half& low, Half& high, std::index_sequence<J...>) {
    low = __builtin_shufflevector(v, v, J...);
    high = __builtin_shufflevector(v, v, (J + W / 2)...);
}
// Each lane as a double, the first half of the lanes into low.
template <class Half, class V>
SCAN_INLINE void toDoubles(V v, Doubles& low, Doubles& high) {
    Half a, b;
    split(v, a, b, std::make_index_sequence<W / 2>());
    low = __builtin_convertvector(a, Doubles);
    high = __builtin_convertvector(b, Doubles);
}
template <size_t... J>
SCAN_INLINE Floats join(HalfFloats low, HalfFloats high, std::index_sequence<J...>) {
    return __builtin_shufflevector(low, high, J...);
}
// Each double rounded to a single.
SCAN_INLINE Floats toSingles(Doubles low, Doubles high) {
    return join(__builtin_convertvector(low, HalfFloats), __builtin_convertvector(high, HalfFloats),
                std::make_index_sequence<W>());
}

// The smallest and largest of each lane, as std::min and std::max take them: a NaN is passed
// over.
SCAN_INLINE void take(Floats& lo, Floats& hi, Floats x) {
    lo = x < lo ? x : lo;
    hi = hi < x ? x : hi;
}

// Log 1, the depth in metres, and log 2, the speed (a negative one reads 0). The speed is a
// value, never no data: one equal to the null (0.00 in a run whose null is 0) is held apart from
// it; its range takes it as read. The depth, which no reader takes for no data, is held as read.
template <bool Speed, bool Store>
SCAN_INLINE void decodeMotion(const LogDecoding& log, const qint32* __restrict row, int begin,
                              int end, float* __restrict asRead, LogTotals::PerLane& low,
                              LogTotals::PerLane& high) {
    const Doubles factor = splat<Doubles>(Speed ? 0.01 : 0.001);
    const Floats n0 = splat<Floats>(log.n0);
    const Floats n0Apart = splat<Floats>(log.n0Apart);
    Floats lo = fetch<Floats>(low);
    Floats hi = fetch<Floats>(high);
    const auto body = [&](int i, int lanes) __attribute__((always_inline)) {
        Ints v = load(row + i, lanes);
        if (Speed) v &= ~(v >> 31);
        Doubles a, b;
        toDoubles<HalfInts>(v, a, b);
        const Floats x = toSingles(a * factor, b * factor);
        take(lo, hi, x);
        if (!Store) return;
        if (Speed)
            store(asRead + i, heldApartFromNull(x, n0, n0Apart), lanes);
        else
            store(asRead + i, x, lanes);
    };
    int i = begin;
    for (; i + W <= end; i += W) body(i, W);
    if (i < end) body(i, end - i);
    keep(lo, low);
    keep(hi, high);
}

// A log that may be null: a channel, or a trailer value. Whether a value is no data is decided
// on the value as stored, before any scaling: a stored null reads as null in every version, and
// a real value that equals the marker only after scaling (-1.00, stored as -100) stays a value,
// held apart from the null as read and as calibrated, so that nothing downstream takes it for one.
// `Terms`: the length of the calibration polynomial (0 none, -1 as the log says).
template <Field F, bool Hundredths, int Terms, bool Store>
SCAN_INLINE void decodeValues(const LogDecoding& log, const qint32* __restrict row,
                              const qint32* __restrict steps, int begin, int end,
                              float* __restrict asRead, float* __restrict current,
                              LogTotals& totals) {
    LogTotals::PerLane& low = Store ? totals.storedLo : totals.beyondLo;
    LogTotals::PerLane& high = Store ? totals.storedHi : totals.beyondHi;
    const Ints negativeZero = splat<Ints>(std::numeric_limits<qint32>::min());
    const Floats n0 = splat<Floats>(log.n0);
    const Floats fileNull = splat<Floats>(log.fileNull);
    const Floats n0Apart = splat<Floats>(log.n0Apart);
    const Floats fileNullApart = splat<Floats>(log.fileNullApart);
    Floats lo = fetch<Floats>(low);
    Floats hi = fetch<Floats>(high);
    Floats currentLo = fetch<Floats>(totals.currentLo);
    Floats currentHi = fetch<Floats>(totals.currentHi);
    Ints anyNull = fetch<Ints>(totals.storedNull);
    Ints anyNegativeZero = fetch<Ints>(totals.negativeZero);
    const int terms = Terms >= 0 ? Terms : log.terms;
    // The coefficients spread over the lanes, numbered as the calibration's (1 to terms). Taken
    // through the checked table once a chunk; the polynomial below reads them for every lane, so
    // they stay a plain array here, within the 20 terms just read.
    Doubles coef[21];
    for (int j = 1; j <= terms; ++j) coef[j] = splat<Doubles>((*log.coef)(j));

    const auto body = [&](int i, int lanes) __attribute__((always_inline)) {
        Ints v = load(row + i, lanes);
        if (F == Field::Low) v = (v << 16) >> 16;
        if (F == Field::High) v >>= 16;
        const Ints isNull = isNoData(v, load(steps + i, lanes), log.noData);
        Floats x = __builtin_convertvector(v, Floats);
        if (Hundredths) x = x / 100.0f;
        const Floats held = heldApartFromNull(x, n0, n0Apart);
        // The range leaves the nulls out: as NaN, min and max pass them over.
        take(lo, hi, bitsOf<Floats>(bitsOf<Ints>(held) | isNull));
        if (!Store) return;
        anyNull |= isNull;
        store(asRead + i, isNull ? n0 : held, lanes);
        if (Terms == 0) return;
        // The calibration takes the value itself, not the one held apart from the null.
        const Floats read = isNull ? n0 : x;
        // The current value: the polynomial in double precision, highest power first.
        Doubles a, b;
        toDoubles<HalfFloats>(read, a, b);
        Doubles sa = coef[terms];
        Doubles sb = sa;
#pragma GCC unroll 20
        for (int j = terms - 1; j >= 1; --j) {
            sa = sa * a + coef[j];
            sb = sb * b + coef[j];
        }
        const Floats value = toSingles(sa, sb);
        const Floats calibrated =
            isNull ? fileNull : heldApartFromNull(value, fileNull, fileNullApart);
        store(current + i, calibrated, lanes);
        take(currentLo, currentHi, calibrated);
        anyNegativeZero |= bitsOf<Ints>(calibrated) == negativeZero;
    };
    int i = begin;
    for (; i + W <= end; i += W) body(i, W);
    if (i < end) body(i, end - i);

    keep(lo, low);
    keep(hi, high);
    if (!Store) return;
    keep(anyNull, totals.storedNull);
    if (Terms == 0) return;
    keep(currentLo, totals.currentLo);
    keep(currentHi, totals.currentHi);
    keep(anyNegativeZero, totals.negativeZero);
}

template <Field F, bool Hundredths>
SCAN_INLINE void decodeValueLog(const LogDecoding& log, const qint32* row, const qint32* steps,
                                int stored, int counted, float* asRead, float* current,
                                LogTotals& totals) {
    const auto storedScans = [&]<int Terms>() __attribute__((always_inline)) {
        decodeValues<F, Hundredths, Terms, true>(log, row, steps, 0, stored, asRead, current,
                                                 totals);
    };
    switch (log.terms) {
        case 0:
            storedScans.template operator()<0>();
            break;
        case 2:
            storedScans.template operator()<2>();
            break;
        case 3:
            storedScans.template operator()<3>();
            break;
        case 4:
            storedScans.template operator()<4>();
            break;
        default:
            storedScans.template operator()<-1>();
            break;
    }
    if (stored < counted)
        decodeValues<F, Hundredths, 0, false>(log, row, steps, stored, counted, nullptr, nullptr,
                                              totals);
}

template <bool Speed>
SCAN_INLINE void decodeMotionLog(const LogDecoding& log, const qint32* row, int stored, int counted,
                                 float* asRead, LogTotals& totals) {
    decodeMotion<Speed, true>(log, row, 0, stored, asRead, totals.storedLo, totals.storedHi);
    if (stored < counted)
        decodeMotion<Speed, false>(log, row, stored, counted, nullptr, totals.beyondLo,
                                   totals.beyondHi);
}

void decode(const LogDecoding& log, const qint32* row, const qint32* steps, int stored, int counted,
            float* asRead, float* current, LogTotals& totals) {
    switch (log.field) {
        case Field::Depth:
            decodeMotionLog<false>(log, row, stored, counted, asRead, totals);
            break;
        case Field::Speed:
            decodeMotionLog<true>(log, row, stored, counted, asRead, totals);
            break;
        case Field::Channel:
            if (log.hundredths)
                decodeValueLog<Field::Channel, true>(log, row, steps, stored, counted, asRead,
                                                     current, totals);
            else
                decodeValueLog<Field::Channel, false>(log, row, steps, stored, counted, asRead,
                                                      current, totals);
            break;
        case Field::Low:
            decodeValueLog<Field::Low, false>(log, row, steps, stored, counted, asRead, current,
                                              totals);
            break;
        case Field::High:
            decodeValueLog<Field::High, false>(log, row, steps, stored, counted, asRead, current,
                                               totals);
            break;
    }
}

// Lanes of the first (Half 0) or second (Half 1) halves of a and b, interleaved: a[h], b[h],
// a[h + 1], b[h + 1], ...
template <size_t Half, size_t... J>
SCAN_INLINE Ints zip(Ints a, Ints b, std::index_sequence<J...>) {
    return __builtin_shufflevector(a, b, (Half * W / 2 + J / 2 + (J % 2) * W)...);
}

// Longs `first` to first + W - 1 of W scans from p, turned: t[r] holds Long first + r of each
// scan. Each round of interleaving moves one bit of a Long's place from scan to Long.
SCAN_INLINE void turnTile(const char* p, int scanSize, int first, Ints (&t)[W]) {
#pragma GCC unroll 16
    for (int s = 0; s < W; ++s) std::memcpy(&t[s], p + s * scanSize + 4 * first, sizeof(Ints));
#pragma GCC unroll 4
    for (int round = 1; round < W; round *= 2) {
        Ints out[W];
#pragma GCC unroll 8
        for (int i = 0; i < W / 2; ++i) {
            out[2 * i] = zip<0>(t[i], t[i + W / 2], std::make_index_sequence<W>());
            out[2 * i + 1] = zip<1>(t[i], t[i + W / 2], std::make_index_sequence<W>());
        }
#pragma GCC unroll 16
        for (int i = 0; i < W; ++i) t[i] = out[i];
    }
}

// Longs `first` to first + 3 of four scans, turned.
SCAN_INLINE void turnFour(const char* p, int scanSize, int first, qint32* (&rows)[4]) {
    using Four = Vec<qint32, 4>;
    Four a, b, c, d;
    std::memcpy(&a, p + 4 * first, sizeof a);
    std::memcpy(&b, p + scanSize + 4 * first, sizeof b);
    std::memcpy(&c, p + 2 * scanSize + 4 * first, sizeof c);
    std::memcpy(&d, p + 3 * scanSize + 4 * first, sizeof d);
    const Four ab01 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Four ab23 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Four cd01 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Four cd23 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    const Four turned[4] = {__builtin_shufflevector(ab01, cd01, 0, 1, 4, 5),
                            __builtin_shufflevector(ab01, cd01, 2, 3, 6, 7),
                            __builtin_shufflevector(ab23, cd23, 0, 1, 4, 5),
                            __builtin_shufflevector(ab23, cd23, 2, 3, 6, 7)};
    for (int r = 0; r < 4; ++r) std::memcpy(rows[r], &turned[r], sizeof(Four));
}

// Turns the scans into rows, whole tiles of W Longs of W scans while they last, the rest four
// Longs of four scans at a time. Returns whether any scan is marked as no scan.
bool turn(const char* scans, int count, int scanSize, int usedRows, ScanRows& rows) {
    const int tiles = usedRows / W;
    for (int i = 0; i < count; i += W) {
        const char* p = scans + qsizetype(i) * scanSize;
        for (int tile = 0; tile < tiles; ++tile) {
            Ints t[W];
            turnTile(p, scanSize, tile * W, t);
#pragma GCC unroll 16
            for (int r = 0; r < W; ++r)
                std::memcpy(&rows.row[size_t(tile * W + r)][size_t(i)], &t[r], sizeof(Ints));
        }
    }
    for (int first = tiles * W; first < usedRows; first += 4)
        for (int i = 0; i < count; i += 4) {
            qint32* out[4];
            for (int r = 0; r < 4; ++r) out[r] = &rows.row[size_t(first + r)][size_t(i)];
            turnFour(scans + qsizetype(i) * scanSize, scanSize, first, out);
        }
    const Ints skipped = splat<Ints>(runfile::NoScanDepth);
    Ints any{};
    for (int i = 0; i < count; i += W) any |= load(&rows.row[0][size_t(i)], count - i) == skipped;
    for (int j = 0; j < W; ++j)
        if (any[j]) return true;
    return false;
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
    for (int j = 1; j < Lanes; ++j) {
        low = std::min(low, lo[size_t(j)]);
        high = std::max(high, hi[size_t(j)]);
    }
    return {low, high};
}

bool LogTotals::any(const Marks& marks) {
    return std::any_of(marks.begin(), marks.end(), [](qint32 m) { return m != 0; });
}

void decodeLog(const LogDecoding& log, const qint32* row, const qint32* steps, int stored,
               int counted, float* asRead, float* current, LogTotals& totals) {
    decode(log, row, steps, stored, counted, asRead, current, totals);
}

int turnScans(const char* scans, int count, int scanSize, int usedRows, ScanRows& rows) {
    bool skipped = false;
    skipped = turn(scans, count, scanSize, usedRows, rows);
    if constexpr (std::endian::native != std::endian::little) {
        for (int r = 0; r < usedRows; ++r)
            for (int i = 0; i < count; ++i)
                rows.row[size_t(r)][size_t(i)] = qFromLittleEndian(rows.row[size_t(r)][size_t(i)]);
        skipped = std::any_of(rows.row[0].begin(), rows.row[0].begin() + count,
                              [](qint32 depth) { return depth == runfile::NoScanDepth; });
    }
    rows.skipped = skipped;
    if (!skipped) return count;

    // Rare: scans marked as no scan are left out, and the others moved up.
    const qint32* depth = rows.row[0].data();
    int kept = 0;
    for (int i = 0; i < count; ++i) {
        if (depth[i] == runfile::NoScanDepth) continue;
        for (int r = 0; r < usedRows; ++r)
            rows.row[size_t(r)][size_t(kept)] = rows.row[size_t(r)][size_t(i)];
        rows.scan[size_t(kept)] = i;
        ++kept;
    }
    return kept;
}

}  // namespace scanchunk
