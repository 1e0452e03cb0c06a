// The workbench against its time limits.
// - The printed calibration sheet: one sheet of a 20-point 7th-order calibration, read from a
//   calibration file of 5000 records, drawn and sent to the "PDF file" printer and marked
//   printed, against 1 s a sheet.
// - The bench test redraws its test plot at every scan; with the whole store of 2000 readings to
//   draw (a tall picture, or the zoom's first pass over a full store) a redraw must still fit one
//   60 Hz frame (16.7 ms): `of_frame` is the share of that frame a redraw takes.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

#include "calibration/CalibrationSheet.h"
#include "display/TestPlot.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/Paths.h"
#include "printing/ProgramLogo.h"

namespace {

struct SheetFixture {
    QTemporaryDir dir;
    SheetFixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        QDir().mkpath(platform::programFolder());
        createcalibrationhistoryfile();
        CalibrationRecord r;
        r.ToolID = "K210";
        r.Description = "Density - gamma - gamma";
        r.SerialNumber = "D-77";
        r.SensorName = "SS DENSITY";
        r.Units = "g/cc";
        r.CalSource = "Factory";
        r.CalType = "7th order polynomial";
        r.CalDate = "02-Feb-2024";
        r.CalTime = "10:11:12";
        r.CalUser = "Bench";
        r.CalPoints = 20;
        for (int i = 1; i <= 20; ++i) {
            r.PointCounts(i) = float(150 * i);
            r.PointValues(i) = float(1.5 + 0.05 * i);
        }
        r.FitOrder = 7;
        for (int j = 1; j <= 8; ++j) r.Coefficients(j) = 1.0 / (j * 1000.0);
        r.CountMin = 100;
        r.CountMax = 3000;
        QByteArray all;
        for (int k = 0; k < 5000; ++k) all += r.toBytes();
        platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
        f.append(all);
    }
};

void BM_CalibrationSheetToPdf(benchmark::State& state) {
    SheetFixture fixture;
    const QImage logo = programLogo();
    for (auto _ : state) {
        int record = 2500;
        if (!printselectedcalibration(logo, record))
            state.SkipWithError("the sheet was not printed");
    }
    // Seconds a sheet, against 1 s.
    state.counters["sPerSheet"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CalibrationSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TestPlot2000Rows(benchmark::State& state) {
    EquipmentState& eq = equipmentState();
    eq.ToolModeIndex = 1;
    eq.CurrentCalibration.FitOrder(1, 1) = 2;
    eq.CurrentToolRec.SensorUnits(1, 1) = "g/cc";
    std::vector<float> raw(2000);
    std::vector<float> calibrated(2000);
    for (int i = 0; i < 2000; ++i) {
        raw[size_t(i)] = float(2000 + 1500 * std::sin(i / 40.0));
        calibrated[size_t(i)] = float(2.3 + 0.4 * std::sin(i / 40.0));
    }
    TestPlotInputs in;
    in.sensor = 1;
    in.sensorName = "SS DENSITY";
    in.logscale = "4000";
    in.lhs = "1.5";
    in.rhs = "3";
    in.uncalibrated = raw.data();
    in.calibrated = calibrated.data();
    in.first = 1;
    in.last = 2000;
    const int height = 29 + 2 * 2000;
    platform::Canvas pictlog(600, height);
    for (auto _ : state) drawtestlogs(pictlog, 600, height, in);
    state.counters["of_frame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TestPlot2000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
