/*
 * Writes a report on the computer and times how fast the review display redraws a made-up run,
 * turning the redraw time into a logging speed. runSystemTest leads: it logs the system facts, has
 * loadSyntheticRun fill the shared log store, then for two depth scales lays out one track and
 * later six in the shared review table and times the drawing of each. The order matters, because
 * the track widths are worked out from the depth track width that loadSyntheticRun sets, and the
 * drawing reads both shared objects. The small text and arithmetic functions keep no state.
 */
#include "setup/SystemTest.h"

#include <QStringList>

#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"

namespace {
constexpr int kScans = 4000;
constexpr int kLogs = 6;
constexpr float kStep = 0.05f;
constexpr int kRedraws = 10;

QString whole(qint64 n) {
    return QString::number(n);
}
}  // namespace

// Dividing by 1048576 makes these binary megabytes: 3221225472 bytes gives 3072.
QString memoryLine(quint64 bytes) {
    const auto megabytes = qint64(roundHalfEven(double(bytes) / 1048576.0));
    return "Total memory : " + whole(megabytes) + " mbytes";
}

QString screenLine(const platform::ScreenFacts& screen, int twipsX, int twipsY) {
    return "Screen resolution " + whole(screen.widthPx) + " x " + whole(screen.heightPx) +
           ",  graphics twips/pixel " + whole(twipsX) + " x " + whole(twipsY) + ",  " +
           whole(screen.colourDepth) + " bit colour";
}

// No state at all gives a single line. Otherwise there are two, since whether the saver is running
// can be unknown even when its active setting is known.
QStringList screenSaverLines(const std::optional<platform::ScreenSaverState>& state) {
    if (!state) return {"Screen saver state cannot be told on this display"};
    QStringList lines{state->active ? "Screen saver active" : "Screen saver NOT active"};
    if (state->running.has_value())
        lines << (*state->running ? "Screen saver running" : "Screen saver NOT running");
    else
        lines << "Whether the screen saver is running cannot be told on this display";
    return lines;
}

// With a picture 1000 wide and a depth track of 100, 900 pixels are free: six tracks get 150 each,
// a single one 450. The division drops any remainder, leaving those few pixels unused.
int systemTestTrackWidth(double scaleWidth, int depthChannel, int logCount) {
    const auto free = qint64(roundHalfEven(scaleWidth - depthChannel));
    return int(free / (logCount == 1 ? 2 : logCount));
}

// The fixed terms keep the divisor above zero even for a redraw too quick to measure: 0 ms in pass
// 1 gives 3000 / 53, about 56.6, and in pass 2 3000 / 56, about 53.6.
float estimatedLoggingSpeed(float redrawMs, int pass) {
    return 3000.0f / (redrawMs + 50.0f + 3.0f * float(pass));
}

QString oneDecimalText(float value) {
    return Format(value, "###.0");
}

void loadSyntheticRun(SystemTestScreen& screen) {
    LoadedLogStore& st = loadedLogStore();
    st.FileStep = kStep;
    st.FileNullMark = -1;
    st.FileUnits = DepthUnits::Metres;
    st.FileDepthMin = 0;
    st.FileDepthMax = 200;
    reviewDisplayTable().DepthTrackWidth =
        2 * screen.pictureTextWidth(Format(st.FileDepthMax, "####0.00"));
    for (int i = 1; i <= kLogs; ++i) {
        st.ChanName(i) = "TEST" + whole(i);
        st.ChanTitle(i) = "TESTING" + whole(i);
        st.ChanUnits(i) = "cps";
    }
    platform::setStep(2);

    st.ChanCount = kLogs;
    st.ScanCount = kScans;
    // Written as a reader writes a file's logs, so the values as read, the current values and the
    // display copy all hold the run: the drawing finds its scans by the depths as read.
    float* depth = st.loadLogData(1, 1);
    // Scan numbers count from 1 but the array from 0. The depths run from 0.05 to 200 metres,
    // which agrees with the FileDepthMax set above.
    for (int i = 1; i <= kScans; ++i) depth[i - 1] = float(i) * kStep;
    st.currentIsAsRead(1);
    // Log 1 holds the depths, so the six channels lie in logs 2 to 7. Their sine swings between
    // 100 and 900, inside the 0 to 1000 range that layOutTracks gives each track.
    for (int log = 2; log <= kLogs + 1; ++log) {
        float* values = st.loadLogData(1, log);
        for (int i = 1; i <= kScans; ++i) values[i - 1] = float(std::sin(0.4 * i) * 400 + 500);
        st.currentIsAsRead(log);
    }
    // Comes after every log has been written and marked as read, so that the display copy takes in
    // the complete run.
    st.displayFollowsLogData();
    st.FileLoaded = true;
}

namespace {
// The six tracks side by side, each `w` pixels wide; the table shows `logCount` of them.
void layOutTracks(int w, int logCount) {
    // All six tracks are filled in even when one is shown; DisplayLogCount alone decides how many
    // count. At 150 pixels wide, track 2 covers 149 + 1 = 150 to 299 and track 3 starts at 300, so
    // neighbours never share a pixel.
    ReviewDisplayTable& table = reviewDisplayTable();
    table.DisplayLogCount = qint16(logCount);
    for (int t = 1; t <= kLogs; ++t) {
        ReviewTrack& track = table.Track(t);
        track.DispName = "TEST" + whole(t);
        track.DispTitle = "TESTING" + whole(t);
        track.DispUnits = "cps";
        track.DispChannel = qint16(t);
        track.DispLeftPixel = (t - 1) * w;
        track.DispRightPixel = (t - 1) * w + w - 1;
        track.DispLeftValue = 0;
        track.DispRightValue = 1000;
        track.DispColour = 2 * t - 1;
        track.DispFilter = 0;
        track.DispPlotType = 0;
    }
}
}  // namespace

void runSystemTest(SystemTestScreen& screen, const std::function<void(const QString&)>& log) {
    platform::setStep(0);
    log(platform::operatingSystemText());
    platform::setStep(1);
    log(memoryLine(platform::totalMemoryBytes()));
    log(screenLine(platform::screenFacts(), platform::twipsPerPixelX(),
                   platform::twipsPerPixelY()));
    for (const QString& line : screenSaverLines(platform::screenSaverState())) log(line);
    for (const char* line :
         {" ", "Testing graphics .. standby ..", " ",
          "Depth sampling interval set at 5 cms for these tests",
          "Lowering depth sampling rate e.g. 2 cms, will further degrade performance.", " "})
        log(line);

    loadSyntheticRun(screen);

    struct Pass {
        const char* scale;
        const char* span;
    };
    bool timed = false;
    for (const Pass pass : {Pass{"1:20", "12 metres"}, Pass{"1:200", "120 metres"}}) {
        screen.clearLogDisplay();
        screen.setLogScale(pass.scale);
        log("Log scale " + screen.logScale() + "  (" + pass.span + " of log displayed)");
        for (int j = 1; j <= 2; ++j) {
            const int logCount = j == 1 ? 1 : kLogs;
            layOutTracks(systemTestTrackWidth(screen.pictureScaleWidth(),
                                              reviewDisplayTable().DepthTrackWidth, logCount),
                         logCount);
            // The step moves to 3 just before the first timing and stays there for the later ones.
            if (!timed) platform::setStep(3);
            timed = true;
            // The tick count is unsigned, so the difference stays right if the counter wraps to
            // zero during the redraws. Averaging ten redraws gives fractions of a millisecond: 174
            // ticks make 17.4 msec.
            const quint32 start = GetTickCount();
            for (int k = 0; k < kRedraws; ++k) screen.drawReview();
            const float t = float(GetTickCount() - start) / kRedraws;
            log("  Time for " + whole(logCount) + " channel(s) is " + oneDecimalText(t) + " msec");
            log("    Estimated maximum logging speed possible " +
                oneDecimalText(estimatedLoggingSpeed(t, j)) + " m/min");
        }
        log(" ");
        // Lets the event loop run between the scales, outside the timed stretch, so that handling
        // events does not lengthen a measured redraw.
        screen.yield();
    }

    Wait(100);
    screen.clearLogDisplay();
    loadedLogStore().FileLoaded = false;
}
