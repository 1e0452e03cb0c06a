// Loading an 80,000-scan, 16-channel run file into the loaded-log store (the header records, the
// values as read, the calibrated values, the ranges and the display copy, which shares LogData's
// cells until something changes it), beside the time to merely read the file's bytes.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <string>

#include "BenchRunFile.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "runs/RunFileWriter.h"
#include "state/RunState.h"

namespace {

using bench::makeRunFile;
using bench::Scans;
using bench::Sensors;

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        path = makeRunFile(dir.path());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LoadRunFile(benchmark::State& state) {
    const QString path = fixture().path;
    for (auto _ : state) {
        qint32 a = 0;
        qint32 b = 0;
        Tarvikfileopen(path, 1, a, b);
        benchmark::DoNotOptimize(loadedLogStore().logDataDisplayColumn(2, 20));
        if (a != Scans) {
            state.SkipWithError(("wrong scan count " + std::to_string(a) + " of a file of " +
                                 std::to_string(QFileInfo(path).size()) + " bytes")
                                    .c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(QFileInfo(path).size()));
}
BENCHMARK(BM_LoadRunFile)->Unit(benchmark::kMillisecond);

void BM_ReadFileBytes(benchmark::State& state) {
    const QString path = fixture().path;
    for (auto _ : state) {
        const QByteArray bytes = platform::readWholeFile(path);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * qint64(QFileInfo(path).size()));
}
BENCHMARK(BM_ReadFileBytes)->Unit(benchmark::kMillisecond);

// The least a load of this file must write into the store: the values as read of its 20 logs
// and the current values of its 8 calibrated channels.
void BM_StoreWritesAlone(benchmark::State& state) {
    LoadedLogStore& st = loadedLogStore();
    float fill = 0.0f;
    for (auto _ : state) {
        fill += 1.0f;
        for (int k = 1; k <= LoadedLogStore::MaxLogs; ++k) {
            std::fill_n(st.loadLogData(1, k), Scans, fill);
            if (k >= 3 && k <= Sensors + 2 && k % 2 == 1)
                std::fill_n(st.loadLogData(2, k), Scans, fill);
        }
        benchmark::DoNotOptimize(st.logDataColumn(2, 20));
    }
    state.SetBytesProcessed(state.iterations() * qint64(28 * Scans * sizeof(float)));
}
BENCHMARK(BM_StoreWritesAlone)->Unit(benchmark::kMillisecond);

}  // namespace
