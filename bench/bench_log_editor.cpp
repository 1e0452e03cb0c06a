// The log editor on an 80,000-scan, 16-channel run file: one frame of the trace display at the
// widest zoom with the cursor on the last scan (against a 60 Hz frame, 16.7 ms), and a saved value
// and a bulk depth shift, each writing the whole file anew (against 1 s), beside a bare copy of
// the file's bytes to a new file in the same folder.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchRunFile.h"
#include "datafiles/LoadedLogStore.h"
#include "display/EditDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "platform/BinaryFile.h"
#include "platform/Canvas.h"
#include "platform/MsgBox.h"
#include "review/FileDetails.h"
#include "review/LogEditor.h"

namespace {

struct Fixture {
    QTemporaryDir dir;
    QString path;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        path = bench::makeRunFile(dir.path());
        fileManagerState().EditFileName = path;
        loadFileForEditing(path);
        // Every question is answered OK.
        platform::setMessageBoxHandler([](const platform::MessageBoxCall&) { return int(vbOK); });
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

class BenchScreen : public EditScreen {
  public:
    BenchScreen() : picture(420, 520) {}
    platform::Canvas& pictureSurface() override { return picture; }
    int pictureScaleWidth() const override { return picture.width(); }
    int pictureScaleHeight() const override { return picture.height(); }
    void yield() override {}
    platform::Canvas picture;
};

void BM_DrawEditLogsWidestZoomLastScan(benchmark::State& state) {
    fixture();
    const LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& t = reviewDisplayTable();
    t.DisplayLogCount = 1;
    t.DepthTrackWidth = 60;
    t.Track(1).DispName = st.ChanName(2);
    t.Track(1).DispTitle = st.ChanName(2);
    t.Track(1).DispUnits = "CPS";
    t.Track(1).DispColour = 1;
    t.Track(1).DispLeftPixel = 0;
    t.Track(1).DispRightPixel = 359;
    EditDisplayState& ed = editDisplay();
    ed.controls.countscaleMIN = "0";
    ed.controls.countscaleMAX = "1000";
    ed.EditZoom = 320;
    BenchScreen screen;
    for (auto _ : state) {
        ed.EditScan = st.ScanCount;
        draw_editlogs(screen);
        benchmark::DoNotOptimize(ed.EditCursorY);
    }
}
BENCHMARK(BM_DrawEditLogsWidestZoomLastScan)->Unit(benchmark::kMillisecond);

void BM_SaveOneValue(benchmark::State& state) {
    fixture();
    LoadedLogStore& st = loadedLogStore();
    float v = 1;
    for (auto _ : state) {
        st.setLogData(2, 3, 40000, v++);
        saveTraceEdits(2);
    }
}
BENCHMARK(BM_SaveOneValue)->Unit(benchmark::kMillisecond);

void BM_BulkShift(benchmark::State& state) {
    fixture();
    int sign = 1;
    for (auto _ : state) {
        applyBulkShift(sign > 0 ? "1" : "-1");
        sign = -sign;
    }
}
BENCHMARK(BM_BulkShift)->Unit(benchmark::kMillisecond);

void BM_BareCopyOfTheFile(benchmark::State& state) {
    const QString path = fixture().path;
    for (auto _ : state) {
        const QByteArray bytes = platform::readWholeFile(path);
        platform::replaceFileAtomically(path + ".copy", bytes);
    }
}
BENCHMARK(BM_BareCopyOfTheFile)->Unit(benchmark::kMillisecond);

}  // namespace
