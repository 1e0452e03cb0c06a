// A project folder of 5,000 run files, as the file manager lists it: the folder read entry by
// entry, each run's kind told from its signature, the rows built, and the list filled with them.
// One in ten names is odd as users' names are: bytes that are no UTF-8, a backslash, a newline.

#include <benchmark/benchmark.h>

#include <QDate>
#include <QTemporaryDir>

#include <fcntl.h>
#include <unistd.h>

#include "BenchRunFile.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "review/ProjectFiles.h"

namespace {

constexpr int Runs = 5000;

struct Folder {
    QTemporaryDir dir;
    QString folder;
    Folder() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        const QString first = bench::makeRunFile(dir.path(), "K120", 2);
        folder = appState().ProjectRoot + "Bench";
        // The runs' header and a few scans: the listing reads no further.
        const QByteArray run = platform::readWholeFile(first).left(runfile::DataStart + 400);
        for (int n = 0; n < Runs; ++n) {
            QByteArray name = "BH" + QByteArray::number(n % 50) + "_K120_" +
                              QByteArray::number(n).rightJustified(4, '0') + ".trv";
            if (n % 30 == 10) name.insert(2, char(0xE9));
            if (n % 30 == 20) name.insert(2, "\\4");
            if (n % 30 == 0) name.insert(4, '\n');
            const QByteArray path = folder.toUtf8() + '/' + name;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || ::write(fd, run.constData(), size_t(run.size())) != run.size()) ::abort();
            ::close(fd);
        }
    }
    // The temporary folder's own removal lists it through Qt, which cannot reach the names that
    // are no UTF-8.
    ~Folder() {
        for (const platform::FolderEntry& e : platform::folderEntries(folder))
            platform::removeEntry(platform::joinPath(folder, e.name));
    }
};

void listFolder(benchmark::State& state, bool fillList) {
    static Folder f;
    platform::SBList list;
    for (auto _ : state) {
        const std::vector<FileEntry> entries =
            listProjectFileEntries(f.folder, AllHoles, false, true, QDate(2026, 3, 16));
        if (entries.size() < size_t(Runs)) state.SkipWithError("runs left out of the list");
        if (fillList) {
            list.Clear();
            for (const FileEntry& e : entries)
                list.AddItem(platform::SBList::literal(e.text), e.sortKey);
        }
        benchmark::DoNotOptimize(entries.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(listFolder, read, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(listFolder, shown, true)->Unit(benchmark::kMillisecond);
