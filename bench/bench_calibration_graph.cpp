// The calibration workbench against its two time limits. A drag of a valid-range marker redraws
// the whole graph at every pointer move that changes the count: 20 points fitted with a 7th-order
// polynomial, the latest factory calibration and an earlier calibration from the history, each
// looked up again in a calibration file of 5000 records. `of_frame` is the share of one 60 Hz
// frame (16.7 ms) a redraw takes; above 1 the marker lags the pointer. A save of a three-sensor
// group into that file reads it whole and puts the new history in its place: `of_second` is its
// share of one second, beside a bare copy of the file's bytes in the same run.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include "calibration/CalibPoints.h"
#include "calibration/CalibState.h"
#include "calibration/CalibrationGraph.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

namespace {

constexpr int Records = 5000;
constexpr int Width = 560;
constexpr int Height = 340;

struct Fixture {
    QTemporaryDir dir;
    QByteArray history;
    CalibGraphInputs in;
    platform::VirtualClock clock;  // the save's closing pause takes no time here

    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        platform::setClock(&clock);
        QDir().mkpath(platform::programFolder());
        EquipmentState& eq = equipmentState();
        eq.CurrentToolRec.ToolID = "K210";
        eq.CurrentToolRec.SerialNumber = "D-77";
        const QStringList sensors = {"GAMMA", "SS DENSITY", "LS DENSITY"};
        history = freshCalibrationHeader().toBytes();
        for (int k = 1; k <= Records; ++k) {
            CalibrationRecord r;
            r.ToolID = k % 5 == 0 ? "K120" : "K210";
            r.SerialNumber = "D-77";
            r.SensorName = sensors[k % 3];
            r.CalSource = k % 7 == 0 ? "Factory" : "Field";
            r.CalDate = QString("%1-Jan-2024").arg(1 + k % 28, 2, 10, QLatin1Char('0'));
            r.CalTime = QString("10:%1:00").arg(k % 60, 2, 10, QLatin1Char('0'));
            r.CalPoints = 20;
            r.FitOrder = 3;
            for (int p = 1; p <= 20; ++p) {
                r.PointCounts(p) = 250.f * p;
                r.PointValues(p) = 3.f - 0.06f * p;
            }
            r.Coefficients(1) = 3.1;
            r.Coefficients(2) = -0.0004;
            r.Coefficients(3) = 3e-8;
            r.CountMin = 250;
            r.CountMax = 5000;
            r.LatestFlag = k > Records - 15 ? -1 : 0;
            history += r.toBytes();
        }
        restore();

        CalibState& state = calibState();
        state.CalibSensorCount = 3;
        for (int s = 1; s <= 3; ++s) {
            for (int p = 1; p <= 20; ++p) {
                state.CalibCounts(s, p) = 240.0 * p + s;
                state.CalibValues(s, p) = 3.0 - 0.055 * p;
            }
        }
        in.points = 20;
        in.sensorName = "SS DENSITY";
        in.units = "g/cc";
        in.polymaxcount = "5000";
        in.realminvalue = "1.5";
        in.realmaxvalue = "3";
        in.polyorderIndex = 6;  // "7th"
        in.minvalidcounts = "240";
        in.showFactory = true;
        in.historyRecord = Records - 4;
    }
    void restore() { platform::replaceFileAtomically(calibrationFilePath(), history); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_DragRedraw(benchmark::State& state) {
    Fixture& f = fixture();
    platform::Canvas picpoly(Width, Height);
    int count = 4000;
    for (auto _ : state) {
        // The MAX marker dragged one count further at each move.
        f.in.maxvalidcounts = QString::number(++count);
        drawcalibrationgraph(picpoly, Width, Height, f.in, 2);
    }
    state.counters["of_frame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DragRedraw)->Unit(benchmark::kMillisecond);

void BM_SaveGroup(benchmark::State& state) {
    Fixture& f = fixture();
    fitCalibrationGroup(calibState(), 2, 20);
    for (auto _ : state) {
        state.PauseTiming();
        f.restore();
        CalibrationWorkbench bench =
            calibrationWorkbenchOf(calibState(), 20, 1, "240", "4800", "Ann", "Bench 2", true);
        state.ResumeTiming();
        savecalibrationhistorydata({"GAMMA", "SS DENSITY", "LS DENSITY"}, "g/cc", bench);
    }
    state.counters["of_second"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SaveGroup)->Unit(benchmark::kMillisecond);

// The least a save can take: the file's bytes read and put in its place unchanged.
void BM_BareCopy(benchmark::State& state) {
    fixture().restore();
    const QString path = calibrationFilePath();
    for (auto _ : state) platform::replaceFileAtomically(path, platform::readWholeFile(path));
    state.counters["of_second"] = benchmark::Counter(
        double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareCopy)->Unit(benchmark::kMillisecond);

}  // namespace
