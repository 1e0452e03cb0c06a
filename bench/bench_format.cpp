// Format throughput: the number texts of a live display redraw and a LAS export row, and the
// time stamp of an event-log line.
#include <benchmark/benchmark.h>

#include <QDateTime>

#include "platform/Format.h"
#include "platform/Numbers.h"

namespace {

// The pattern becomes a QString once, before the timed loop, so a pass costs one Format call and
// one addition.
void numberPattern(benchmark::State& state, const char* pattern) {
    const QString p = QString::fromLatin1(pattern);
    double value = 1234.5678;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(value, p));
        // The number changes on each pass (1234.5678, 1234.9378, 1235.3078), and its whole part
        // lengthens in a long run: past 371,000 after a million passes.
        value += 0.37;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatDecimals(benchmark::State& s) {
    numberPattern(s, "##0.0");
}
void BM_FormatGrouped(benchmark::State& s) {
    numberPattern(s, "#,##0.00");
}
void BM_FormatLasCell(benchmark::State& s) {
    numberPattern(s, "#######0.000");
}
void BM_FormatExponent(benchmark::State& s) {
    numberPattern(s, "0.0000E+00");
}

void BM_FormatTimeStamp(benchmark::State& state) {
    QDateTime when(QDate(2025, 1, 5), QTime(13, 4, 9));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Format(when, QStringLiteral("hh:mm:ss")));
        // The time stays the same throughout, so the compiler is told that memory may have
        // changed, which keeps it from carrying work over between passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_StrDouble(benchmark::State& state) {
    double value = 0.125;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Str(value));
        // From 0.125 the values go to 1.495, 2.865 and 4.235, so the digits to convert vary.
        value += 1.37;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_FormatDecimals);
BENCHMARK(BM_FormatGrouped);
BENCHMARK(BM_FormatLasCell);
BENCHMARK(BM_FormatExponent);
BENCHMARK(BM_FormatTimeStamp);
BENCHMARK(BM_StrDouble);
