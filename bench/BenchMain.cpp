// The one main of the benchmarks, each bench_*.cpp a program of its own linked with it: the
// application object the program's code draws and yields to the event loop with (on the
// offscreen platform unless another is named), then Google Benchmark's run of the benchmarks the
// command line chooses.

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
