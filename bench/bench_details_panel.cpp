// The details panel that the equipment window, the setup window, the file manager, the workbench
// and the editor carry, filled line by line as the equipment window lists the calibration of a
// tool of two modes with twenty calibrated sensors each (some 1,600 lines): the panel on the
// screen, 8-point lines in the fixed-pitch face, bold and plain, each line yielding once. The
// cost of a line is to stay the same however long the panel has grown: "per line" should read
// alike from 300 to 3,000 lines, and 1,600 lines should take well under a second.

#include <benchmark/benchmark.h>

#include <QScrollBar>
#include <QWidget>

#include "platform/DetailsPanel.h"
#include "platform/PictureBox.h"

namespace {

struct PanelOnScreen {
    QWidget window;
    platform::PictureBox* picport;
    platform::PictureBox* filedet;
    QScrollBar* filedetscroll;
    PanelOnScreen() {
        window.resize(640, 420);
        picport = new platform::PictureBox(&window);
        picport->setGeometry(0, 0, 600, 400);
        filedet = new platform::PictureBox(picport);
        filedet->setFontName("Courier New");
        filedet->setSmoothText(true);
        filedet->setGeometry(0, 0, 600, 400);
        filedetscroll = new QScrollBar(Qt::Vertical, &window);
        filedetscroll->setGeometry(600, 0, 17, 400);
        window.show();
    }
    DetailsPanel panel() const { return {picport, filedet, filedetscroll}; }
};

void fill(const DetailsPanel& panel, int lines) {
    resetfiledetails(panel);
    for (int i = 0; i < lines; ++i) {
        printfiledetail(panel,
                        i % 4 == 0 ? " GAMMA " + QString::number(i) + "  (Bench calibration)"
                                   : "    Coefficient 2  1.2345E-03",
                        i % 4 == 0 ? "B" : "N", 8, "BLK");
    }
}

void countPerLine(benchmark::State& state, int lines) {
    state.counters["per line"] =
        benchmark::Counter(double(state.iterations()) * lines,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Argument: the lines printed into an emptied panel, one listing replacing another as the file
// manager's panel does (the panel has held such a listing before).
void BM_DetailsPanel(benchmark::State& state) {
    PanelOnScreen screen;
    const int lines = int(state.range(0));
    fill(screen.panel(), lines);
    for (auto _ : state) fill(screen.panel(), lines);
    countPerLine(state, lines);
}
BENCHMARK(BM_DetailsPanel)->Arg(300)->Arg(900)->Arg(1600)->Arg(3000)->Unit(benchmark::kMillisecond);

// The first listing of a new panel, as the equipment window's: the panel's memory is taken up as
// it grows (large pictures on fresh pages of the system's, small ones on memory the program had
// given back).
void BM_DetailsPanelNew(benchmark::State& state) {
    const int lines = int(state.range(0));
    for (auto _ : state) {
        PanelOnScreen screen;
        fill(screen.panel(), lines);
    }
    countPerLine(state, lines);
}
BENCHMARK(BM_DetailsPanelNew)
    ->Arg(300)
    ->Arg(900)
    ->Arg(1600)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
