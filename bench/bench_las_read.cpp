// Reading an 80,000-row LAS file of 16 curves into the loaded-log store, as Plot does (the header,
// the curves, a look over every data line, then the load), beside a bare read of its bytes: what
// the reading costs over the disk itself. The target is a second.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "datafiles/LasReader.h"
#include "datafiles/LoadedLogStore.h"
#include "platform/BinaryFile.h"

namespace {

constexpr int Rows = 80000;
constexpr int Logs = 15;  // with the depth, 16 curves

// A LAS file as the program's export lays it out: the depth every centimetre from 10 m, then 15
// logs in 12-character columns, one of them with a null every 97th row.
QByteArray lasFile() {
    QByteArray text =
        "~Version Information Section\r\n"
        "VERS.           2.0     :   CWLS log ASCII Standard -VERSION 2.0\r\n"
        "WRAP.           NO      :   One line per depth step\r\n"
        "~Well Information Section\r\n"
        "#MNEM.UNIT      VALUE/NAME      DESCRIPTION\r\n"
        "#--------     --------------   ---------------------\r\n"
        "STRT.M            10.00         :START DEPTH\r\n"
        "STOP.M           809.99         :STOP DEPTH\r\n"
        "STEP.M             0.01         :STEP\r\n"
        "NULL.             -1.00         :NULL\r\n"
        "COMP.   ACME MINING                     :COMPANY\r\n"
        "WELL.   BH-1                            :WELL\r\n"
        "DATE.   16-Mar-2026                     :LOG DATE\r\n"
        "~CURVE INFORMATION\r\n"
        "Depth.M                                :  1   Depth\r\n";
    for (int k = 1; k <= Logs; ++k)
        text += QString("S%1.CPS").arg(k).leftJustified(38).toLatin1() + " :  " +
                QByteArray::number(k + 1) + "   S" + QByteArray::number(k) + "\r\n";
    text += "~A     Depth";
    for (int k = 1; k <= Logs; ++k) text += QString("S%1").arg(k).rightJustified(12).toLatin1();
    text += "\r\n";
    for (int r = 0; r < Rows; ++r) {
        QByteArray row = QByteArray::number(10.0 + r * 0.01, 'f', 2).rightJustified(12);
        for (int k = 1; k <= Logs; ++k) {
            const double v = k == 3 && r % 97 == 0 ? -1.0 : 100.0 * k + (r % 977) * 0.125;
            row += QByteArray::number(v, 'f', k % 2 ? 3 : 2).rightJustified(12);
        }
        text += row + "\r\n";
    }
    return text;
}

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        path = dir.path() + "/BH-1.LAS";
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(lasFile());
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_LasRead(benchmark::State& state) {
    const QString path = fixture().path;
    double readSeconds = 0.0;
    double bareSeconds = 0.0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint32 count = 0;
        const bool read = LASfileopen(path, 1, count);
        readSeconds += clock.nsecsElapsed() * 1e-9;
        if (!read || count != Rows || loadedLogStore().ScanCount != Rows) {
            state.SkipWithError(("read " + std::to_string(count) + " rows").c_str());
            return;
        }
        clock.restart();
        const QByteArray bytes = platform::readWholeFile(path);
        benchmark::DoNotOptimize(bytes.constData());
        bareSeconds += clock.nsecsElapsed() * 1e-9;
    }
    const double n = double(state.iterations());
    state.counters["read_s"] = readSeconds / n;
    state.counters["of_second"] = readSeconds / n;
    state.counters["bare_read_s"] = bareSeconds / n;
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_LasRead)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
