// Post-processing of an 80,000-scan run file: the ELK results of 10 channels and the EAL sum of 8
// (each reading, changing and writing the whole file anew, against 1 s), beside a bare read and
// write of the same bytes. And the motor run's current graph drawn again whole with its 200 bars,
// as each scan of a caliper or sampler run does (against the run's 20 ms pass).

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchRunFile.h"
#include "link/MotorRun.h"
#include "platform/BinaryFile.h"
#include "platform/PictureBox.h"
#include "review/PostProcessing.h"

namespace {

struct Files {
    QTemporaryDir elkDir, ealDir;
    QString elk, eal;
    Files() {
        qputenv("TARVIK_ROOT", elkDir.path().toLocal8Bit());
        // Inputs about 1500 counts above the tool's zero of 32768, stored x 100.
        elk = bench::makeRunFile(elkDir.path(), "K327", 9, 3427000);
        eal = bench::makeRunFile(ealDir.path(), "K273", 7);
    }
};

Files& files() {
    static Files f;
    return f;
}

void BM_ElkOf80000Scans(benchmark::State& state) {
    const QString path = files().elk;
    for (auto _ : state) {
        PostProcessCount count;
        if (processElkFile(path, ElkParameters{}, count) != RunFileChangeResult::Written)
            state.SkipWithError("ELK processing refused the file");
        state.counters["withoutData"] = count.withoutData;
        state.counters["outOfRange"] = count.outOfRange;
    }
}
BENCHMARK(BM_ElkOf80000Scans)->Unit(benchmark::kMillisecond);

void BM_EalOf80000Scans(benchmark::State& state) {
    const QString path = files().eal;
    for (auto _ : state) {
        PostProcessCount count;
        if (processEalFile(path, count) != RunFileChangeResult::Written)
            state.SkipWithError("EAL processing refused the file");
        state.counters["withoutData"] = count.withoutData;
        state.counters["outOfRange"] = count.outOfRange;
    }
}
BENCHMARK(BM_EalOf80000Scans)->Unit(benchmark::kMillisecond);

void BM_BareReadAndWrite(benchmark::State& state) {
    const QString path = files().elk;
    for (auto _ : state) {
        const QByteArray bytes = platform::readWholeFile(path);
        platform::replaceFileAtomically(path + ".copy", bytes);
    }
}
BENCHMARK(BM_BareReadAndWrite)->Unit(benchmark::kMillisecond);

void BM_MotorGraphOf200Bars(benchmark::State& state) {
    platform::PictureBox graph;
    graph.resize(300, 123);
    MotorCurrentGraph bars;
    bars.start(graph);
    for (int t = 1; t <= MotorCurrentGraph::MaxBars; ++t) bars.addSecond(graph, t, t % 60, 60, 300);
    int t = MotorCurrentGraph::MaxBars;
    for (auto _ : state) {
        ++t;
        bars.addSecond(graph, t, t % 60, 60, 300);
    }
}
BENCHMARK(BM_MotorGraphOf200Bars)->Unit(benchmark::kMicrosecond);

}  // namespace
