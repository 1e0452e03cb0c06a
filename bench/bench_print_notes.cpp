// Printing a full notepad (3,900 characters: day headings and paragraphs that wrap) to the
// "PDF file" printer: the time per page against 1 s. The 250 ms pause after the program's logo on
// each page runs on a virtual clock here and is counted apart.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "printing/PrintNotes.h"
#include "state/PrintState.h"

namespace {

// Repeats a numbered day heading and one paragraph until the text reaches 3900 bytes, then trims
// it so that the size is exact and the last line still ends in CR LF. One round is 284 bytes, so
// 14 rounds give 3976; the cut to 3898 plus the two end bytes gives 3900.
QByteArray fullNotepad() {
    const QByteArray paragraph =
        "Logged down to 120 m with the gamma and density tools; water struck at 12 m and again at "
        "47 m, "
        "casing to 18 m, the hole caving a little between 60 and 65 m where the driller lost "
        "circulation. "
        "Calibration checked before and after the run, both within tolerance.\r\n";
    QByteArray text;
    int day = 1;
    while (text.size() < 3900) {
        text +=
            "\r\nMon, " + QByteArray::number(day++).rightJustified(2, '0') + "-Mar-2026\r\n\r\n";
        text += paragraph;
    }
    return text.left(3898) + "\r\n";
}

void BM_PrintNotesToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
    platform::VirtualClock clock;
    platform::setClock(&clock);
    platform::setCurrentPrinter(platform::kPdfPrinterName);
    const QString notes = dir.path() + "/BH1_notes.trv";
    platform::replaceFileAtomically(notes, fullNotepad());
    printState().PrintFileName = notes;
    const QString pdf = platform::printoutsFolder() + "/Tarvik - BH1_notes.pdf";

    QElapsedTimer timer;
    qint64 ns = 0;
    for (auto _ : state) {
        timer.start();
        if (!printnotes()) {
            state.SkipWithError("the notes were not printed");
            break;
        }
        ns += timer.nsecsElapsed();
    }
    QFile file(pdf);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    // The page mark also matches inside the page tree's mark, so those matches are subtracted:
    // three matches with one tree node make two pages. A file that could not be read counts as 0
    // and is raised to 1, which keeps the division below valid.
    const int pages =
        std::max<int>(1, int(bytes.count("/Type /Page")) - int(bytes.count("/Type /Pages")));
    // The clock is a local object, so the global pointer to it must be dropped before the function
    // returns. A failed print leaves the loop by break, not return, and so still reaches this
    // line.
    platform::setClock(nullptr);
    const double perPage =
        double(ns) * 1e-9 / double(std::max<qint64>(state.iterations(), 1)) / pages;
    state.counters["pages"] = pages;
    state.counters["sPerPageLessPause"] = perPage;
    state.counters["sPerPage"] = perPage + 0.25;
}
BENCHMARK(BM_PrintNotesToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
