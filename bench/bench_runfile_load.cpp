// Loading an 80,000-scan, 16-channel run file into the loaded-log store (the header records, the
// values as read, the calibrated values, the ranges and the display copy, which shares LogData's
// cells until something changes it), beside the time to merely read the file's bytes.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileWriter.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "runs/RunState.h"

namespace {

constexpr int Scans = 80000;
constexpr int Sensors = 15;  // with the speed, 16 channels

// A run file written by the run-file writer's header and a block of scans.
QString makeRunFile(const QString& folder) {
    AppState& app = appState();
    app.ProjectRoot = platform::projectsRoot(folder);
    app.Current_project = "Bench";
    QDir().mkpath(app.ProjectRoot + "Bench");
    EquipmentState& eq = equipmentState();
    ToolRecord& tool = eq.CurrentToolRec;
    tool.ToolID = "K120";
    tool.ModeName(1) = "MUX";
    tool.FileIdentifier(1) = "BENCH";
    tool.SensorCount(1) = Sensors;
    eq.ToolModeIndex = 1;
    for (int s = 1; s <= Sensors; ++s) {
        tool.SensorName(1, s) = "S" + QString::number(s);
        tool.CpsMax(1, s) = 1000;
        tool.CalMax(1, s) = 100;
        // Half the sensors calibrated with a cubic.
        eq.CurrentCalibration.FitOrder(1, s) = s % 2 ? 3 : 0;
        for (int k = 1; k <= 4; ++k) eq.CurrentCalibration.Coefficients(1, s, k) = 0.5 / k;
    }
    const QString path = app.ProjectRoot + "Bench/BH-1_BENCH_01.trv";
    runState().RunFileName = path;
    RunSetupFields setup;
    setup.HoleID = "BH-1";
    setup.SamplingMethod = "DEPTH";
    setup.SamplingStep = "5";
    Vek_SetupFileHeader(setup);

    const int scanSize = 4 * (Sensors + 1) + 28;
    QByteArray scans(qsizetype(Scans) * scanSize, ' ');
    for (int n = 0; n < Scans; ++n) {
        char* p = scans.data() + qsizetype(n) * scanSize;
        qToLittleEndian<qint32>(1000 + 10 * n, p);
        qToLittleEndian<qint32>(2500, p + 4);
        qToLittleEndian<qint32>(1200, p + 8);
        for (int s = 1; s <= Sensors; ++s)
            qToLittleEndian<qint32>(100 * s + n % 977, p + 8 + 4 * s);
        char* t = p + 8 + 4 * (Sensors + 1);
        qToLittleEndian<qint16>(85, t);
        qToLittleEndian<qint16>(48, t + 2);
        qToLittleEndian<qint16>(qint16(n % 3), t + 4);
        qToLittleEndian<qint32>(2500 * (n + 1), t + 6);
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
    f.append(scans);
    return path;
}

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

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
