// A full redraw of the review display (6 tracks at "1:1000", the window full of the file's last
// scans: the longest scan searches and the most points) of the 80,000-scan, 16-channel run file
// on a 1024 x 768 picture, against depth and against time, beside a bare clear of the same
// picture timed in the same run. One 60 Hz frame is 16.7 ms.

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "BenchRunFile.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/ReviewDepthDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewScreen.h"
#include "display/ReviewTimeDisplay.h"
#include "display/ReviewTracks.h"
#include "platform/Canvas.h"

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

// Takes the place of the review window: drawing goes to a canvas in memory, the settings are fixed
// texts, and the calls that would change window controls do nothing. The scroll position chooses
// which part of the file is drawn.
class BenchScreen : public ReviewScreen {
  public:
    platform::Canvas picture{Width, Height};
    int value = 0;
    // The depth benchmark scales its scroll position by this same 5000, so the two must change
    // together.
    int max = 5000;
    platform::Canvas& pictureSurface() override { return picture; }
    int pictureScaleWidth() const override { return Width; }
    int pictureScaleHeight() const override { return Height; }
    // The factor 1000 in both window lengths below belongs to this scale; changing one without the
    // other moves the window away from the file's last scans.
    QString logScaleText() const override { return "1:1000"; }
    QString depthChannelText() const override { return "2"; }
    QString lineThickText() const override { return "1"; }
    int scrollValue() const override { return value; }
    int scrollMax() const override { return max; }
    void setScrollEnabled(bool) override {}
    void setScrollMax(int m) override { max = m; }
    void setScrollSteps(int, int) override {}
    bool splashVisible() const override { return false; }
    void hideSplash() override {}
    void showSplash() override {}
    void setLineBoundary(int, int) override {}
    int moveLogWidth(int) const override { return 32; }
    void placeMoveLog(int, int, int) override {}
    void showMoveLog(int) override {}
    void setBullseyeToolVisible(bool) override {}
    void enableReviewTools(bool) override {}
    void yield() override {}
};

struct Fixture {
    QTemporaryDir dir;
    Fixture() {
        qputenv("TARVIK_ROOT", dir.path().toLocal8Bit());
        const QString path = bench::makeRunFile(dir.path());
        qint32 a = 0, b = 0;
        Tarvikfileopen(path, 1, a, b);
        LoadedLogStore& st = loadedLogStore();
        const RunFileReaderState& fi = runFileReader();
        st.FileLoaded = true;
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        // The units and depth range are copied from the reader's state, so the file has to be
        // opened first. Scan numbers start at 1, which makes ScanCount the last scan.
        st.FileUnits = fi.FileUnitsLetter;
        st.FileDepthMin = fi.FileFirstDepth;
        st.FileDepthMax = fi.FileLastDepth;
        st.FileTimeStart = st.ScanTimes(1);
        st.FileTimeEnd = st.ScanTimes(st.ScanCount);
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 6;
        t.DepthTrackWidth = 60;
        for (int k = 1; k <= 6; ++k) {
            ReviewTrack& r = t.Track(k);
            r.DispName = "S" + QString::number(k);
            r.DispTitle = r.DispName;
            r.DispUnits = "cps";
            r.DispChannel = qint16(k + 1);
            r.DispColour = k;
            r.DispLeftValue = 0;
            r.DispRightValue = 2000;
            r.DispCalibrated = k % 2 == 0;
        }
        spaceTracks(Width);
    }
};

// A function static: the file is built at the first call, whichever benchmark runs first, and its
// temporary folder lasts until the program ends.
Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ReviewRedrawAgainstDepth(benchmark::State& state) {
    fixture();
    // The flag is global and the two redraws need opposite values, so each sets its own and does
    // not depend on the order they run in.
    appState().LogsAgainstTime = false;
    const LoadedLogStore& st = loadedLogStore();
    BenchScreen screen;
    // The window's top one window above the file's end.
    const double span = (Height - 29) * 1000 * 0.001;
    // The window spans 739 m, so on a file from 1 to 801 m the position is 5000 * 61 / 800 =
    // 381.25, cut to 381. Cutting down starts the window slightly early, not past the end. The
    // file must be longer than the window, or the position turns negative.
    screen.value = int(5000 * (st.FileDepthMax - span - st.FileDepthMin) /
                       (st.FileDepthMax - st.FileDepthMin));
    for (auto _ : state) drawreviewdepthlogs(screen);
    // The inverted rate gives time per redraw divided by 16.7 ms: 1 means a redraw fills the whole
    // frame, and 8.35 ms would show as 0.5.
    state.counters["x60HzFrame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReviewRedrawAgainstDepth)->Unit(benchmark::kMillisecond);

void BM_ReviewRedrawAgainstTime(benchmark::State& state) {
    fixture();
    appState().LogsAgainstTime = true;
    const LoadedLogStore& st = loadedLogStore();
    BenchScreen screen;
    const double length = (Height - 29) * 0.001 * 1000;
    // Whole windows of 739 in the end time, plus one for the remainder. If a file ran from 0 to
    // 8000, this would give 10 + 1 = 11 pages, and the position below would be 11 * 7261 / 8000 =
    // 9.98, cut to 9.
    const int pages = int(st.FileTimeEnd) / int(length) + 1;
    screen.max = pages;
    screen.value = int(pages * (st.FileTimeEnd - length - st.FileTimeStart) /
                       (st.FileTimeEnd - st.FileTimeStart));
    for (auto _ : state) drawreviewtimelogs(screen);
    state.counters["x60HzFrame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReviewRedrawAgainstTime)->Unit(benchmark::kMillisecond);

void BM_BareClear(benchmark::State& state) {
    platform::Canvas picture(Width, Height);
    // The brush is made anew in each pass, so its cost is part of the measured clear.
    for (auto _ : state)
        picture.FillRect(0, 0, Width, Height,
                         platform::CreateSolidBrush(platform::RGB(255, 255, 255)));
    state.counters["x60HzFrame"] =
        benchmark::Counter(double(state.iterations()) * 16.7e-3,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareClear)->Unit(benchmark::kMillisecond);

}  // namespace
