// Printing the single-panel log of bench_runfile_load's file (80,000 scans, 1 to 801 m, 8 logs at
// 1:200, about 15 pages) to the "PDF file" printer: the time per page (against 1 s a page) and
// the PDF's size per page (which should not grow with the page count). And one 80,000-scan
// trace filtered, placed and resampled, against a twentieth of a 60 Hz frame (0.835 ms): the
// page previews run it for every plot log. And the first page with the full header alone. The
// same strip in two panels, and the bullseye plan of the file written as a deviation run
// ("K305": its logs 12 and 13 are the path), each against 1 s a page.

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include "BenchRunFile.h"
#include "datafiles/DeviationPath.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "display/BullseyeDisplay.h"
#include "platform/BinaryFile.h"
#include "platform/Printer.h"
#include "printing/LogTrace.h"
#include "printing/PlotLogs.h"
#include "printing/PrintBullseye.h"
#include "printing/PrintLog.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        path = bench::makeRunFile(dir.path());
        {
            // The same file as a deviation tool's run, for the bullseye plan.
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            f.write(runfile::ToolRecordOffset, QByteArray("K305    "));
        }
        qint32 a = 0, b = 0;
        Tarvikfileopen(path, 1, a, b);
        loadedLogStore().FileOrigin = LoadedFileOrigin::Tarvik;
        PrintState& ps = printState();
        ps.PrintFileName = path;
        ps.PrintRangeStart = 1;
        ps.PrintRangeEnd = 801;
        ps.PrintVertUnits = PrintUnits::Cms;
        ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 200;
        ps.PrintPanelWidth1 = 16;
        ps.PrintMajorHorizDivn = 2, ps.PrintMinorHorizDivn = 0.4f;
        ps.PrintMajorVertDivn = 2, ps.PrintMinorVertDivn = 0.4f;
        ps.PrintVertAnnotation = 1;
        ps.PrintGridStyle = 1;
        ps.PrintPageNumbers = true;
        setLineColours();
        ps.PlotLogCount = 8;
        for (int i = 1; i <= 8; ++i) {
            ps.PlotLogName(i) = "S" + QString::number(i);
            ps.PlotLogUnits(i) = "API";
            ps.PlotLogChannel(i) = qint16(i + 1);
            ps.PlotLogCalibrated(i) = true;
            ps.PlotLogOffset(i) = "0";
            ps.PlotLogLeft(i) = float(2 * (i - 1));
            ps.PlotLogRight(i) = float(2 * i);
            ps.PlotLogLHS(i) = 0;
            ps.PlotLogRHS(i) = 2000;
            ps.PlotLogStyle(i) = 1 + (i - 1) % 5;
            ps.PlotLogWidth(i) = 1;
            ps.PlotLogColour(i) = 1 + (i - 1) % 5;
            ps.PlotLogWrap(i) = 1 + (i - 1) % 4;
            ps.PlotLogFilter(i) = i % 2 ? "None" : "  5";
        }
        printWindow().optsmallheader = 1;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

// Argument: the printed range in metres below its start (400 or 800): the page count follows.
void BM_PrintLogToPdf(benchmark::State& state) {
    fixture();
    PrintState& ps = printState();
    ps.PrintRangeEnd = ps.PrintRangeStart + float(state.range(0));
    const int pages = int((ps.PrintRangeEnd - ps.PrintRangeStart) / 0.2f + 34 + 64) / 287 + 1;
    qint64 bytes = 0;
    for (auto _ : state) {
        if (!printlog_1()) {
            state.SkipWithError("the log was not printed");
            return;
        }
        bytes = QFileInfo(platform::printoutsFolder() + "/Tarvik - BH-1_BENCH_01.pdf").size();
    }
    state.counters["pages"] = pages;
    state.counters["sPerPage"] =
        benchmark::Counter(double(state.iterations()) * pages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["kBPerPage"] = double(bytes) / 1024.0 / pages;
}
BENCHMARK(BM_PrintLogToPdf)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same strip in two panels of 8 cm with four logs each and the automatic depth track.
void BM_PrintLog2ToPdf(benchmark::State& state) {
    fixture();
    PrintState& ps = printState();
    ps.PrintRangeEnd = ps.PrintRangeStart + float(state.range(0));
    ps.PrintPanelWidth1 = ps.PrintPanelWidth2 = 8;
    ps.PrintTrackWidth = -1;
    for (int i = 1; i <= 8; ++i) {
        ps.PlotLogPanel(i) = qint16(i <= 4 ? 1 : 2);
        ps.PlotLogLeft(i) = float(2 * ((i - 1) % 4));
        ps.PlotLogRight(i) = ps.PlotLogLeft(i) + 2;
    }
    const int pages = int((ps.PrintRangeEnd - ps.PrintRangeStart) / 0.2f + 34 + 32) / 287 + 1;
    for (auto _ : state) {
        if (!printlog_2()) {
            state.SkipWithError("the log was not printed");
            break;
        }
    }
    for (int i = 1; i <= 8; ++i) {
        ps.PlotLogPanel(i) = 1;
        ps.PlotLogLeft(i) = float(2 * (i - 1));
        ps.PlotLogRight(i) = float(2 * i);
    }
    ps.PrintPanelWidth1 = 16;
    state.counters["pages"] = pages;
    state.counters["sPerPage"] =
        benchmark::Counter(double(state.iterations()) * pages,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrintLog2ToPdf)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond)->Iterations(2);

// The bullseye plan of all 80,000 scans on one page of its own to "PDF file", against 1 s.
void BM_BullseyePage(benchmark::State& state) {
    fixture();
    if (!reviewHoldsDeviationPath() || loadedLogStore().ScanCount != 80000) {
        state.SkipWithError("the bench file holds no deviation path of 80,000 scans");
        return;
    }
    // The outer ring as far out as the path goes, so the whole path lies on the page.
    float farthest = 0, east = 0, north = 0;
    for (qint32 n = 1; n <= 80000; ++n)
        if (deviationPoint(n, east, north))
            farthest = std::max({farthest, std::fabs(east), std::fabs(north)});
    printWindow().deviation_circlesize = QString::number(double(farthest) * 1.01, 'f', 2);
    platform::LOGFONT lf;
    lf.lfFaceName = "Arial";
    for (auto _ : state) {
        auto job = platform::CreateDC(platform::currentPrinter());
        float top = 10;
        if (!job || !job->StartDoc("Tarvik - bullseye") || !job->StartPage() ||
            !printbullseye(*job, lf, top) || !job->EndPage() || !job->EndDoc()) {
            state.SkipWithError("the bullseye was not printed");
            break;
        }
    }
    state.counters["ringSize"] = farthest;
    state.counters["sPage"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BullseyePage)->Unit(benchmark::kMillisecond)->Iterations(3);

// Page 1 with the full header alone (the file's tool, size and scans read from the file on disk,
// eight channel and calibration rows), against 1 s; the 250 ms pause after the program's logo is
// counted apart.
void BM_FullHeaderPage(benchmark::State& state) {
    fixture();
    PrintWindowModel& w = printWindow();
    w.optsmallheader = 0;
    w.optNOTprintlogs = 1;
    QElapsedTimer timer;
    qint64 ns = 0;
    for (auto _ : state) {
        timer.start();
        if (!printlog_1()) {
            state.SkipWithError("the header was not printed");
            break;
        }
        ns += timer.nsecsElapsed();
    }
    w.optsmallheader = 1;
    w.optNOTprintlogs = 0;
    const double perPage = double(ns) * 1e-9 / double(std::max<qint64>(state.iterations(), 1));
    state.counters["sPage1"] = perPage;
    state.counters["sPage1LessLogoPause"] = perPage - 0.25;
}
BENCHMARK(BM_FullHeaderPage)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_TraceOf80000Scans(benchmark::State& state) {
    fixture();
    PrintState& ps = printState();
    ps.PrintRangeEnd = 801;
    ps.PlotLogFilter(2) = "  5";
    for (auto _ : state) {
        filterlogdata(2);
        interplogdata(2);
        benchmark::DoNotOptimize(ps.PlotPointCount);
    }
    state.counters["points"] = ps.PlotPointCount;
    state.counters["x20thFrame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3 / 20,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TraceOf80000Scans)->Unit(benchmark::kMillisecond);

}  // namespace
