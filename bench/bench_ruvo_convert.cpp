// Converting an 80,000-scan Ruvo file of 8 logs into a run file (the reader's load into the
// loaded-log store, the header records and every scan written through a temporary file), beside
// the time to merely copy the file's bytes. The target is a second at most.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "core/AppState.h"
#include "datafiles/RuvoConvert.h"
#include "datafiles/RuvoFileBuilder.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"

namespace {

constexpr int Scans = 80000;
constexpr int Logs = 8;

struct Fixture {
    QTemporaryDir dir;
    QString ruvo;
    QString converted;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        AppState& app = appState();
        app.ProjectRoot = dir.path() + "/";
        app.Current_project = "Proj";
        QDir().mkpath(dir.path() + "/Proj");
        std::vector<ruvofile::RuvoChannel> channels;
        for (int c = 1; c <= Logs; ++c) channels.push_back({"LOG" + QByteArray::number(c)});
        QByteArray bytes = ruvofile::ruvoFileHeader("BH1", channels, Logs);
        // The first two records never become scans.
        for (int k = 1; k <= Scans + 2; ++k) {
            std::vector<int> words(Logs);
            for (int c = 0; c < Logs; ++c) words[size_t(c)] = (k * (c + 3)) % 4000;
            bytes += ruvofile::dataRecord(1000 + 2 * k, 1000, words);
        }
        ruvo = dir.path() + "/BH1.DAT";
        QFile f(ruvo);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        converted = dir.path() + "/Proj/BH1_K101_01.trv";
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ConvertRuvoFile(benchmark::State& state) {
    Fixture& f = fixture();
    ruvoConvertState().PointReduction = 1;
    for (auto _ : state) {
        ruvoconvert(f.ruvo);
        const qint64 expected = 26188 + qint64(Scans) * (4 * (Logs + 1) + 28);
        if (QFileInfo(f.converted).size() != expected) {
            state.SkipWithError(("converted file of " +
                                 std::to_string(QFileInfo(f.converted).size()) + " bytes, not " +
                                 std::to_string(expected))
                                    .c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.ruvo).size());
}
BENCHMARK(BM_ConvertRuvoFile)->Unit(benchmark::kMillisecond);

void BM_CopyFileBytes(benchmark::State& state) {
    Fixture& f = fixture();
    const QString copy = f.dir.path() + "/copy.dat";
    for (auto _ : state) {
        const QByteArray bytes = platform::readWholeFile(f.ruvo);
        QFile out(copy);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(f.ruvo).size());
}
BENCHMARK(BM_CopyFileBytes)->Unit(benchmark::kMillisecond);

}  // namespace
