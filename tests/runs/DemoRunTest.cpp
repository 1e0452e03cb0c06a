// The demonstration run: a run file the main run recorded on the in-process box, replayed with no
// box on the virtual clock, through the real live depth display.

#include <QImage>

#include <functional>
#include <memory>

#include "AcquireRunSupport.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/GdiObjects.h"
#include "platform/PictureBox.h"
#include "runs/DemoRun.h"
#include "runs/DemoSetup.h"
#include "runs/LiveLogHooks.h"
#include "setup/SetupModel.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"
#include "support/ModeNames.h"

namespace {

class RecordingDemoScreen : public DemoScreen {
  public:
    int stops = 0;
    int restored = 0;
    QStringList elapsed;
    void comstoplogging_Click() override {
        ++stops;
        runState().LoggingActive = false;
    }
    void showElapsed(const QString& text) override { elapsed << text; }
    void restoreLogBackColour() override { ++restored; }
};

// The main screen's log picture, 1024 x 629, for the real live depth display.
class PictureScreen : public LiveDepthScreen {
  public:
    platform::PictureBox picture;
    QString scale = "1:200";
    platform::PictureBox& pictlog() override { return picture; }
    QString logScaleText() override { return scale; }
    QString percentDepthOffsetText() override { return "20"; }
    void hideBullseyeFrame() override {}
    void setBoundary(int, int) override {}
    void disableScroll() override {}
};

// A ring slot as a run left it: depth and the calibrated channels.
struct Slot {
    float depth = 0;
    std::vector<float> calibrated;
};

std::vector<Slot> ringSlots() {
    const LiveRings& r = liveRings();
    const int channels = decodedScan().ScanChannels;
    std::vector<Slot> out;
    for (int slot = 1; slot <= r.held(); ++slot) {
        Slot s;
        s.depth = LiveRings::cell(r.LiveRaw, 1, slot);
        for (int c = 1; c <= channels; ++c)
            s.calibrated.push_back(LiveRings::cell(r.LiveCalibrated, c + 2, slot));
        out.push_back(s);
    }
    return out;
}

class DemoRunTest : public AcquireRunTest {
  protected:
    // The depth (metres) of scan n of a run file.
    static float depthOfScan(const QString& path, int n) {
        return float(fileDepths(path).at(size_t(n - 1)));
    }
    static qint32 timeStepOfScan(const QString& path, int n) {
        const auto layout = readableRunFile(path);
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        return RecordReader(f.read(layout->dataStart + (n - 1) * layout->scanLength + 4, 4)).i32(0);
    }

    void SetUp() override {
        AcquireRunTest::SetUp();
        setDemoScreen(&demo);
        runPanelHooks().clearlogdisplay = [this] { events << "clear"; };
        runPanelHooks().setprogrammode = [this](ProgramMode m) {
            events << "mode " + testing_support::modeName(m);
        };
    }
    void TearDown() override {
        setDemoScreen(nullptr);
        liveLogHooks() = LiveLogHooks{};
        AcquireRunTest::TearDown();
    }

    // Sensors of the gamma tool calibrate as 10 + raw, so a calibrated value shows it went
    // through the file's calibration.
    static void calibrateTenPlus() {
        EquipmentState& eq = equipmentState();
        for (int s = 1; s <= eq.CurrentToolRec.SensorCount(1); ++s) {
            eq.CurrentCalibration.FitOrder(1, s) = 1;
            eq.CurrentCalibration.Coefficients(1, s, 1) = 10;
            eq.CurrentCalibration.Coefficients(1, s, 2) = 1;
        }
    }

    // A time run of the gamma tool recorded by the main run, one scan each `seconds`.
    QString recordTimeRun(float seconds, qint64 ms) {
        veksim::VekBox& box = boxFor("K101");
        calibrateTenPlus();
        timeSampling(seconds);
        setupModel().SamplingMethod.setText("TIME");
        stopAfter(box, ms);
        start();
        return runFile(1);
    }
    // A depth run going down at 12 m/min from 20 m, sampled every 5 cm.
    QString recordDepthRun(qint64 ms) {
        veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 12.0, 20.0);
        calibrateTenPlus();
        depthSampling(5.0f);
        // The setup window's sampling, which the run file's hole header keeps.
        setupModel().SamplingMethod.setText("DEPTH");
        setupModel().SamplingStep.setText("5");
        stopAfter(box, ms, [&box] { box.setWinchSpeed(0); });
        start();
        return runFile(1);
    }

    // The demo window's Start for this file, at a speed factor; the box is left alone from here.
    void setUpDemo(const QString& path, bool autoRepeat, float factor = 2.0f) {
        ASSERT_TRUE(demoFileUsable(path));
        takeDemoEquipment(path);
        RunState& run = runState();
        run.DemoMode = true;
        run.DemoSpeedFactor = factor;
        run.DemoAutoRepeat = autoRepeat;
        prepareDemoReplay(path);
        ASSERT_EQ(run.DemoScanCount, qint32(readableRunFile(path)->scans));
        appState().CurrentShutdown = true;
        menuStates.clear();
        ports.box(1).clearCommands();
    }

    // What Start does around one pass.
    bool pass() {
        ++runState().DemoRunCount;
        decodedScan().LastRecordedDepth = -9999;
        runState().SpeedRefTick = 0;
        return Vek_AcquireData_Demo();
    }

    // The operator presses Stop once the file has played to its end: the demo's winch stopped
    // itself and the last scan shown came round twice more; `atEnd` looks at the screen first.
    void stopAtEnd(std::function<void()> atEnd = {}) {
        clock().awaiting("the replay's end of file (its winch stopped), to press Stop");
        auto stoppedAt = std::make_shared<qint32>(-1);
        clock().addListener([this, atEnd, stoppedAt](qint64) {
            RunState& run = runState();
            if (!run.LoggingActive || run.WinchRunning || !acquireRunState().RunGoing) return;
            const qint32 received = decodedScan().ScansReceived;
            if (*stoppedAt < 0) *stoppedAt = received;
            if (received < *stoppedAt + 2) return;
            if (atEnd) atEnd();
            demo.comstoplogging_Click();
        });
    }

    RecordingDemoScreen demo;
    QStringList events;
};

TEST_F(DemoRunTest, ARecordedDepthRunReplaysThroughTheLiveDepthDisplay) {
    const QString path = recordDepthRun(8000);
    const std::vector<Slot> recorded = ringSlots();
    ASSERT_GE(recorded.size(), 10u);
    ASSERT_EQ(qint64(recorded.size()), readableRunFile(path)->scans);

    setUpDemo(path, false);
    PictureScreen live;
    live.scale = "1:20";  // 2 cm a pixel: the run's 1.6 m over some 80 rows
    live.picture.resize(1024, 629);
    // The demo has put the file's driller's and casing depths into the settings.
    setupacquirelogparameters(
        live.picture, {settings().Hole.DrillerDepth, settings().Hole.CasingDepth, true, false});
    liveLogHooks().drawacquiredepthlogs = [&live] { drawacquiredepthlogs(live); };
    QImage atEnd;
    float depthAtEnd = 0;
    stopAtEnd([&] {
        atEnd = live.picture.Image();
        depthAtEnd = linkState().CurrentDepth;
    });
    EXPECT_FALSE(pass());

    // The rings hold the file's scans 2 to N - 1: the first only arms the recording, the last is
    // never reached. Depths and calibrated values are those the run kept.
    const std::vector<Slot> replayed = ringSlots();
    ASSERT_EQ(replayed.size(), recorded.size() - 2);
    for (size_t i = 0; i < replayed.size(); ++i) {
        SCOPED_TRACE(i + 2);
        EXPECT_NEAR(replayed[i].depth, recorded[i + 1].depth, 0.0006);
        ASSERT_EQ(replayed[i].calibrated.size(), recorded[i + 1].calibrated.size());
        for (size_t c = 0; c < replayed[i].calibrated.size(); ++c)
            EXPECT_NEAR(replayed[i].calibrated[c], recorded[i + 1].calibrated[c], 0.006);
    }

    const QString png = artefactFolder() + "/demo-replay-live-depth.png";
    ASSERT_FALSE(atEnd.isNull());
    ASSERT_TRUE(atEnd.save(png));
    const QImage image(png);
    ASSERT_EQ(image.size(), QSize(1024, 629));
    EXPECT_EQ(image.pixelColor(1023, 628), QColor(Qt::white)) << "the picture's white ground";
    // The curve of log 1 in its colour in its track: as tall as the depths replayed at 2 cm a
    // pixel, its deepest point at the last value replayed on the track's scale.
    const LiveDisplayTable& t = liveDisplayTable();
    const QColor curve = platform::toQColor(platform::QBColor(t.AcqLogColour(1) - 1));
    int highest = -1;
    int lowest = -1;
    int leftAtLowest = -1;
    int rightAtLowest = -1;
    for (int y = 30; y < image.height(); ++y)
        for (int x = t.AcqLogStartOffset(1); x < t.AcqLogEndOffset(1) - 70; ++x)
            if (image.pixelColor(x, y) == curve) {
                if (highest < 0) highest = y;
                if (lowest != y) leftAtLowest = x;
                lowest = y;
                rightAtLowest = x;
            }
    ASSERT_GT(highest, 30);
    const LiveRings& rings = liveRings();
    EXPECT_NEAR(lowest - highest, (rings.LastScanDepth - rings.FirstScanDepth) / 0.02, 3);
    const float last = replayed.back().calibrated.at(size_t(t.AcqLogChannel(1) - 1));
    const double x = t.AcqLogStartOffset(1) + (last - t.AcqLogLeft(1)) /
                                                  (t.AcqLogRight(1) - t.AcqLogLeft(1)) *
                                                  (t.AcqLogEndOffset(1) - t.AcqLogStartOffset(1));
    EXPECT_GE(x, leftAtLowest - 2);
    EXPECT_LE(x, rightAtLowest + 2);

    // The driller's depth (the file's deepest, which the demo set) is the light red line across
    // the picture, as far below the green line of the depth reached as the depths lie apart.
    const auto rowAcross = [&image](int colour) {
        const QColor c = platform::toQColor(platform::QBColor(colour));
        for (int y = 30; y < image.height(); ++y)
            if (image.pixelColor(0, y) == c && image.pixelColor(image.width() - 1, y) == c)
                return y;
        return -1;
    };
    const int reached = rowAcross(2);
    const int drillers = rowAcross(12);
    ASSERT_GT(reached, 30);
    ASSERT_GT(drillers, 30) << "the driller's depth line";
    const float deepest = depthOfScan(path, int(readableRunFile(path)->scans));
    EXPECT_NEAR(drillers - reached, (deepest - depthAtEnd) / 0.02, 2);
}

}  // namespace

namespace {

TEST_F(DemoRunTest, APassPlaysAtTheFactorsPaceAndTheReplayClosesIntoReview) {
    const QString path = recordTimeRun(0.5f, 6000);
    const qint64 scans = readableRunFile(path)->scans;
    ASSERT_GE(scans, 8);
    const QStringList filesBefore = QDir(projectFolder()).entryList(QDir::Files);
    setUpDemo(path, false);
    std::vector<qint64> drawnAt;
    liveLogHooks().drawacquiretimelogs = [&] { drawnAt.push_back(clock().elapsedMs()); };
    stopAtEnd();
    clock().setYieldCostMs(0);  // the replay's own waits alone
    EXPECT_FALSE(pass());

    // The first draw clears the picture; then one per scan kept from scan 2 on, half the
    // recorded step (0.5 s as the box timed it) and the loop's own 20 ms apart while the winch
    // runs (the scan that stops it does not wait).
    ASSERT_GE(qint64(drawnAt.size()), scans - 2);
    for (qint64 i = 2; i < scans - 3; ++i) {
        const qint32 step = timeStepOfScan(path, int(i + 1));
        EXPECT_NEAR(step, 5000, 50);
        EXPECT_EQ(drawnAt[size_t(i)] - drawnAt[size_t(i - 1)], qRound(step / 20.0) + 20) << i;
    }
    EXPECT_FLOAT_EQ(liveRings().FirstScanDepth, depthOfScan(path, 2));
    EXPECT_EQ(demo.elapsed.value(0), " Elapsed logging run time 0 mins");

    // Closed once: Stop (the operator's, then the pass's own), then review mode with the replay's
    // equipment forgotten, the tool-current check as the operator had it, the menus back; nothing
    // sent, nothing written.
    EXPECT_EQ(demo.stops, 2);
    EXPECT_EQ(demo.restored, 1);
    EXPECT_EQ(events, QStringList{"mode Review"});
    EXPECT_FALSE(runState().DemoMode);
    EXPECT_TRUE(equipmentState().CurrentToolRec.ToolID.trimmed().isEmpty());
    EXPECT_TRUE(equipmentState().CurrentWinchRec.WinchID.trimmed().isEmpty());
    EXPECT_TRUE(appState().CurrentShutdown);
    EXPECT_EQ(menuStates.value(menuStates.size() - 1), MenuState::Enabled);
    EXPECT_TRUE(ports.box(1).commandTexts().isEmpty());
    EXPECT_EQ(QDir(projectFolder()).entryList(QDir::Files), filesBefore);
    EXPECT_FALSE(runState().RecordData);
    EXPECT_FALSE(acquireRunState().RunGoing);
    QStringList log = loggedTexts();
    const qsizetype header = log.indexOf("============ DEMO logging run ============");
    ASSERT_GE(header, 0);
    log = log.mid(header);
    EXPECT_EQ(log.count("NOTE : Data NOT saved to file"), 2);
    EXPECT_EQ(log.filter("Logging run finished - time elapsed ").size(), 1);
    EXPECT_EQ(log.filter("Depth range tripped by tool ").size(), 1);
}

TEST_F(DemoRunTest, AutoRepeatStartsAgainAfterStopOrTheEndAndOnlyAbortEndsIt) {
    // Long enough for five scans on file: the first pass stops after three kept ones.
    const QString path = recordTimeRun(0.5f, 4500);
    const qint64 scans = readableRunFile(path)->scans;
    ASSERT_GE(scans, 5);
    setUpDemo(path, true);
    std::vector<qint32> keptPerPass;
    qint64 clearedAt = -1;
    runPanelHooks().clearlogdisplay = [&] {
        events << "clear";
        clearedAt = clock().elapsedMs();
        keptPerPass.push_back(liveRings().RingAdded);
    };
    // Pass 1: Stop after three kept scans. Pass 2 plays to its end. Pass 3: the abort button at
    // its end.
    clock().addListener([&](qint64) {
        RunState& run = runState();
        if (!run.LoggingActive || !acquireRunState().RunGoing) return;
        if (run.DemoRunCount == 1 && liveRings().RingAdded == 3) demo.comstoplogging_Click();
        if (run.DemoRunCount == 3 && !run.WinchRunning) {
            run.AbortRun = true;
            run.LoggingActive = false;
        }
    });
    clock().awaiting("three kept scans of pass 1 and the end of pass 3, to press Stop and abort");
    int passes = 1;
    while (pass()) {
        ++passes;
        // The ended pass cleared the display 1.5 s before Start's next pass.
        EXPECT_EQ(clock().elapsedMs() - clearedAt, 1500);
        // A further pass asks nothing about recording: Start knows it from the pass count.
        EXPECT_EQ(runState().DemoRunCount, passes - 1);
    }
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(keptPerPass, (std::vector<qint32>{3, qint32(scans - 2)}));
    EXPECT_EQ(events, (QStringList{"clear", "clear", "mode Review"}));
    EXPECT_EQ(demo.stops, 3);
    // Each pass found the check off (the one before had turned it off); the first pass's is back.
    EXPECT_TRUE(appState().CurrentShutdown);
    EXPECT_EQ(menuStates.value(menuStates.size() - 1), MenuState::Enabled);
    EXPECT_FALSE(runState().DemoMode);
}

TEST(DemoElapsedText, MinutesHoursAndMinutes) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, " Elapsed logging run time 0 mins"},
        {7.5f, " Elapsed logging run time 7.5 mins"},
        {59.9f, " Elapsed logging run time 59.9 mins"},
        {75.4f, " Elapsed logging run time 1hr 15 mins"},
        {130.0f, " Elapsed logging run time 2hrs 10 mins"},
    };
    for (const auto& [minutes, text] : cases) EXPECT_EQ(demoElapsedText(minutes), text) << minutes;
}

TEST_F(DemoRunTest, AStartRefusedAtTheRecordingQuestionKeepsTheOperatorsCurrentCheck) {
    const QString path = recordTimeRun(0.5f, 3000);
    setUpDemo(path, false);
    appState().CurrentShutdown = false;
    ++runState().DemoRunCount;  // the first Start, refused at the recording question
    stopAtEnd();
    EXPECT_FALSE(pass());
    EXPECT_FALSE(appState().CurrentShutdown);
}

TEST_F(DemoRunTest, AGaugesToolOffersTheGaugesAndShowsNoProgress) {
    const QString path = recordTimeRun(0.5f, 3000);
    setUpDemo(path, false);
    equipmentState().CurrentToolRec.ToolID = "K286";
    screen.tools.clear();
    linkScreen().ProgressBar1 = 0;
    int gauges = 0;
    liveLogHooks().drawgaugeslogs = [&] { ++gauges; };
    stopAtEnd();
    EXPECT_FALSE(pass());
    EXPECT_TRUE(screen.tools.contains("MB-Fluid Gauges")) << screen.tools.join("|").toStdString();
    EXPECT_TRUE(screen.tools.contains("MB-Fluid on")) << screen.tools.join("|").toStdString();
    EXPECT_EQ(linkScreen().ProgressBar1, 0);
    EXPECT_EQ(gauges, 0);
}

}  // namespace
