// The merge of two runs of 80,000 scans each, one log of each on a grid of about 80,000 depths:
// both runs read, the merged file's header and blank scans written, and each log interpolated
// onto the grid. Once with both runs logged in metres (1 to 800.99 m, the grid every 1 cm), once
// with both in feet (1 to 800.99 ft), which are laid on the grid at their depths in metres (1 to
// 240 m every 3 mm, 79,667 depths).

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchRunFile.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "review/MergeRuns.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString folder;
    // Two runs of hole BH-1, the second a copy of the first with other values: in metres, or
    // marked as logged in feet.
    explicit Fixture(bool feet) {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        const QString second = bench::makeRunFile(dir.path(), "K120", bench::Sensors, 500);
        folder = appState().ProjectRoot + "Bench";
        QFile::rename(second, folder + "/BH-1_BENCH_02.trv");
        const QString first = bench::makeRunFile(dir.path());
        for (const QString& path : {first, folder + "/BH-1_BENCH_02.trv"}) {
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            RunHoleHeader hole;
            hole.fromBytes(f.read(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
            hole.DepthUnits = feet ? "Feet" : "Metres";
            f.write(runfile::HoleHeaderOffset, hole.toBytes());
        }
    }
};

void merge(benchmark::State& state, bool feet) {
    static Fixture metres(false);
    static Fixture inFeet(true);
    Fixture& f = feet ? inFeet : metres;
    locateMergeRuns(f.folder, "BH-1");
    // S1 of each run.
    MergeList& m = mergeList();
    if (m.MergeRunCount != 2 * bench::Sensors) {
        state.SkipWithError("the two runs are not listed");
        return;
    }
    m.MergeRunSelected[0] = 1;
    m.MergeRunSelected[size_t(bench::Sensors)] = 1;
    const MergeFields fields{"1.0", feet ? "240.0" : "800.9", feet ? "0.3" : "1"};
    double seconds = 0.0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const MergeOutcome out = mergeTickedRuns(f.folder, "BH-1", fields);
        seconds += clock.nsecsElapsed() * 1e-9;
        if (!out.written) {
            state.SkipWithError("no merged file");
            return;
        }
        bytes = out.length;
        state.PauseTiming();
        QFile::remove(out.path);
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["merge_s"] = seconds / n;
    state.counters["of_second"] = seconds / n;
    state.counters["bytes"] = double(bytes);
}

void BM_MergeMetres(benchmark::State& state) {
    merge(state, false);
}
void BM_MergeFeet(benchmark::State& state) {
    merge(state, true);
}
BENCHMARK(BM_MergeMetres)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MergeFeet)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
