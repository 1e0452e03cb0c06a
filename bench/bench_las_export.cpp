// The LAS export of an 80,000-scan run file with 16 logs ticked, on its 1 cm spacing (80,000
// rows), beside a bare write of the same bytes in the same run: what the resampling, formatting
// and checked writing cost over the disk itself.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "BenchRunFile.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "printing/LasExport.h"
#include "state/PrintState.h"

namespace {

class SilentStatus : public LasExportStatus {
  public:
    void clear() override {}
    void printAt(int, int, const QString&) override {}
};

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        path = bench::makeRunFile(dir.path());
        qint32 a = 0;
        qint32 b = 0;
        Tarvikfileopen(path, 1, a, b);
        // The scans lie 1 cm apart: the grid takes every one.
        runFileRecords().HoleHeaderRec.SamplingStep = 1.0f;
        printState().ExportFileName = path;
        LasExportSettings& s = lasExportSettings();
        s.ExportLogCount = 16;
        for (int k = 1; k <= 16; ++k) {
            s.ExportLogSelected(k) = 1;
            s.ExportLogName(k) = k == 1 ? QStringLiteral("Speed") : "S" + QString::number(k - 1);
            s.ExportLogUnits(k) = QStringLiteral("CPS");
            s.ExportLogChannel(k) = qint16(k + 1);
            s.ExportLogCalibrated(k) = k % 2 ? -1 : 0;
            s.ExportLogFilter(k) = k % 4 ? 1 : 5;
        }
        s.ExportStart = 1.0f;
        s.ExportStop = 801.0f;  // 1.00 to 800.99: 80,000 rows
        s.ExportStep = 1;
        s.ExportDecimals = 3;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LasExport(benchmark::State& state) {
    Fixture& f = fixture();
    SilentStatus status;
    double exportSeconds = 0.0;
    double writeSeconds = 0.0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const LasExportOutcome out = exportLASfile(status);
        exportSeconds += clock.nsecsElapsed() * 1e-9;
        if (!out.written) {
            state.SkipWithError(out.message.toStdString().c_str());
            return;
        }
        bytes = out.length;

        // The same bytes written bare, as one block.
        state.PauseTiming();
        const QByteArray text = platform::readWholeFile(out.path);
        state.ResumeTiming();
        clock.restart();
        QFile bare(f.dir.path() + "/bare.LAS");
        bare.open(QIODevice::WriteOnly);
        bare.write(text);
        bare.close();
        writeSeconds += clock.nsecsElapsed() * 1e-9;
    }
    const double n = double(state.iterations());
    state.counters["export_s"] = exportSeconds / n;
    state.counters["bare_write_s"] = writeSeconds / n;
    state.counters["ratio"] = writeSeconds > 0 ? exportSeconds / writeSeconds : 0.0;
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_LasExport)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
