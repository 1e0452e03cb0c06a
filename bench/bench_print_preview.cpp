// The print window's page preview of bench_runfile_load's file (80,000 scans, 1 to 801 m) with 4
// plot logs at 1:200, on the window's page picture (300 pixels across a 200 x 287 mm page),
// against one 60 Hz frame (16.7 ms): every refresh of the preview (a settings update, a style or
// lithology change) draws it afresh. Single panel and two panels; and the bullseye preview.

#include <benchmark/benchmark.h>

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
#include "platform/PictureBox.h"
#include "printing/BullseyePreview.h"
#include "printing/PagePreview.h"
#include "printing/PlotLogs.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    platform::PictureBox picpage;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        const QString path = bench::makeRunFile(dir.path());
        {
            // The same file as a deviation tool's run, for the bullseye preview.
            platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
            f.write(runfile::ToolRecordOffset, QByteArray("K305    "));
        }
        qint32 a = 0, b = 0;
        Tarvikfileopen(path, 1, a, b);
        loadedLogStore().FileOrigin = LoadedFileOrigin::Tarvik;
        picpage.resize(300, 430);
        picpage.Scale(0, 0, 200, 287);
        PrintState& ps = printState();
        ps.PrintFileName = path;
        ps.PrintDepthEnd = 801;
        ps.PrintRangeStart = 1;
        ps.PrintRangeEnd = 801;
        ps.PrintVertUnits = ps.PrintHorizUnits = PrintUnits::Cms;
        ps.PrintVertScale = 200;
        PrintWindowModel& w = printWindow();
        w.vertscale = "200";
        w.majorvertdivn = "2.0";
        w.minorvertdivn = "0.4";
        w.vertannotation = "1";
        w.majorhorizdivn = "2.0";
        w.minorhorizdivn = "0.4";
        w.printstartvalue = "1";
        w.printendvalue = "801";
        setLineColours();
        ps.PlotLogCount = 4;
        for (int i = 1; i <= 4; ++i) {
            ps.PlotLogName(i) = "S" + QString::number(i);
            ps.PlotLogUnits(i) = "API";
            ps.PlotLogChannel(i) = qint16(i + 1);
            ps.PlotLogCalibrated(i) = true;
            ps.PlotLogOffset(i) = "0";
            ps.PlotLogLHS(i) = 0;
            ps.PlotLogRHS(i) = 2000;
            ps.PlotLogWidth(i) = 1 + i % 2;
            ps.PlotLogColour(i) = qint16(i);
            ps.PlotLogWrap(i) = qint16(i);
            ps.PlotLogFilter(i) = i % 2 ? "None" : "  5";
        }
    }
    // Single panel of 16 cm, 4 cm a log; or panels of 4 and 10 cm, the first log in panel 1.
    void layout(int style) {
        PrintState& ps = printState();
        PrintWindowModel& w = printWindow();
        ps.PrintStyle = qint16(style);
        w.widthpanel1 = style == 0 ? "16" : "4";
        w.widthpanel2 = "10";
        for (int i = 1; i <= 4; ++i) {
            ps.PlotLogPanel(i) = qint16(style == 0 || i == 1 ? 1 : 2);
            ps.PlotLogLeft(i) = style == 0 ? float(4 * (i - 1))
                                : i == 1   ? 0.0f
                                           : float(2 * (i - 2));
            ps.PlotLogRight(i) = ps.PlotLogLeft(i) + (style == 0 || i == 1 ? 4.0f : 2.0f);
        }
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void frames(benchmark::State& state) {
    state.counters["frames"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument: the page style (0 single panel, 1 two panels).
void BM_PagePreview(benchmark::State& state) {
    Fixture& f = fixture();
    f.layout(int(state.range(0)));
    for (auto _ : state) drawpagepreview(printWindow(), f.picpage);
    frames(state);
}
BENCHMARK(BM_PagePreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The bullseye of the bench file as the deviation tool's run: every one of its 80,000 scans on
// the path, the outer ring as far out as the path goes.
void BM_BullseyePreview(benchmark::State& state) {
    Fixture& f = fixture();
    if (!reviewHoldsDeviationPath() || loadedLogStore().ScanCount != bench::Scans) {
        state.SkipWithError("the bench file holds no deviation path of 80,000 scans");
        return;
    }
    float farthest = 0, east = 0, north = 0;
    for (qint32 n = 1; n <= bench::Scans; ++n)
        if (deviationPoint(n, east, north))
            farthest = std::max({farthest, std::fabs(east), std::fabs(north)});
    printWindow().deviation_circlesize = QString::number(double(farthest) * 1.01, 'f', 2);
    for (auto _ : state) drawpreviewbullseye(printWindow(), f.picpage);
    frames(state);
}
BENCHMARK(BM_BullseyePreview)->Unit(benchmark::kMillisecond);

}  // namespace
