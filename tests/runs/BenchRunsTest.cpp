// The bench runs on the in-process box: the test run, a calibration reading and the threshold
// sweep, as the box hears them and as the workbench is left by each way they end.

#include <gtest/gtest.h>

#include "AcquireRunSupport.h"
#include "link/PolledScans.h"
#include "platform/Numbers.h"
#include "runs/BenchRuns.h"
#include "runs/BenchState.h"

namespace {

// The workbench as the bench runs leave it.
class RecordingBenchScreen : public BenchScreen {
  public:
    LinkLamps& benchLamps() override { return lampSet; }
    void showVekCurrent() override {}
    void setBusyPointer(bool on) override { busy = on; }
    void setCloseEnabled(bool on) override { closeEnabled = on; }
    int warmUpSeconds() const override { return warmUp; }
    void frmEventLog() override { windows << "frmEventLog"; }
    void setTestStartEnabled(bool on) override { startEnabled = on; }
    void setTestStopEnabled(bool on) override { stopEnabled = on; }
    void setScaleBoxesEnabled(bool on) override { scaleBoxesEnabled = on; }
    std::optional<BenchTestStyle> testStyle() const override { return style; }
    bool testZoomed() const override { return zoomed; }
    int testSensorCount() const override { return 3; }
    int testSensorShown() const override { return 1; }
    int testPlotHeight() const override { return 229; }
    void clearTestPlot(bool) override {}
    void drawtestlogs() override {
        ++graphs;
        if (afterScan) afterScan();
    }
    void printListing(const BenchListing& l) override {
        listing = l;
        if (afterScan) afterScan();
    }
    void printStatusLine(const QString& text) override { status << text; }
    void setWarmUpCaption(const QString& text) override {
        if (!text.isEmpty()) captions << text;
    }
    void showReadingSoFar(const QString&, const QString& average, const QString&) override {
        averages << average;
    }
    void showCalibrationProgress(int done, int total) override {
        progress = QString("%1 of %2").arg(done).arg(total);
    }
    void setThresholdStartEnabled(bool on) override { thresholdStartEnabled = on; }
    void setThresholdStopEnabled(bool on) override { thresholdStopEnabled = on; }
    void showThresholdText(const QString& text) override { thresholdTexts << text; }
    void drawthreshholdgraph(int steps) override {
        graphSteps.push_back(steps);
        if (afterStep) afterStep(steps);
    }
    void showThresholdProgress(int, int) override {}

    LinkLamps lampSet;
    bool busy = true, closeEnabled = false, startEnabled = false, stopEnabled = true;
    bool scaleBoxesEnabled = false, thresholdStartEnabled = false, thresholdStopEnabled = true;
    int warmUp = 5;
    std::optional<BenchTestStyle> style = BenchTestStyle::Graph;
    bool zoomed = false;
    int graphs = 0;
    BenchListing listing;
    QStringList windows, status, captions, averages, thresholdTexts;
    QString progress;
    std::vector<int> graphSteps;
    std::function<void()> afterScan;
    std::function<void(int)> afterStep;
};

const QStringList powerDown{"X", "Q", "P", "Q", "ER0", "Q", "Q"};

TEST(BenchTestStyle, EachDisplayEntryNamesItsStyle) {
    const std::pair<BenchTestStyle, const char*> cases[] = {
        {BenchTestStyle::Graph, "Graph"},
        {BenchTestStyle::Values, "Values"},
        {BenchTestStyle::FullScan, "Full scan"}};
    for (const auto& [style, entry] : cases) {
        EXPECT_EQ(benchTestStyleCaption(style), entry);
        EXPECT_EQ(benchTestStyleOfCaption(entry), style) << entry;
        EXPECT_EQ(benchTestStyleOfCaption(QString(" %1 ").arg(entry)), style) << entry;
    }
    // No entry chosen, or another case: the picture shows nothing.
    for (const char* other : {"", "graph", "Full Scan", "Fullscan"})
        EXPECT_FALSE(benchTestStyleOfCaption(other).has_value()) << other;
}

class BenchRunsTest : public AcquireRunTest {
  protected:
    void SetUp() override {
        AcquireRunTest::SetUp();
        setBenchScreen(&bench);
    }
    void TearDown() override {
        setBenchScreen(nullptr);
        AcquireRunTest::TearDown();
    }
    // K210 on the bench of a Vek4, reading steadily.
    veksim::VekBox& k210(veksim::Faults faults = {},
                         veksim::BoxModel model = veksim::BoxModel::Vek4) {
        veksim::VekBox& box = boxFor("K210", faults, model);
        box.setBenchCounts({1200, 800, 4400});
        return box;
    }
    // The test run, stopped as the operator would after `scans` scans.
    void testRun(int scans) {
        bench.afterScan = [this, scans] {
            if (benchState().BenchIndex >= scans && runState().LoggingActive) stopBenchTest(bench);
        };
        Vek_AcquireData_Test();
    }
    static QStringList withoutStatusRequests(QStringList sent) {
        sent.removeAll("Q");
        return sent;
    }
    RecordingBenchScreen bench;
};

TEST_F(BenchRunsTest, TheTestRunPowersTheToolStreamsAndLeavesTheWorkbenchIdle) {
    veksim::VekBox& box = k210();
    equipmentState().CurrentWinchRec.CableLength = 400;
    testRun(6);
    const QStringList sent = box.commandTexts();
    const QStringList setUp{"TT50", "Q", "PA50", "Q", "!35,250", "Q", "iA1,B1,C1", "Q", "V", "Q"};
    EXPECT_EQ(sent.mid(0, 17), powerDown + setUp);
    EXPECT_EQ(sent.mid(sent.size() - 7), powerDown);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(benchState().BenchIndex, 6);
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_TRUE(bench.startEnabled);
    EXPECT_FALSE(bench.stopEnabled);
    EXPECT_TRUE(bench.closeEnabled);
    EXPECT_TRUE(bench.scaleBoxesEnabled);
    EXPECT_FALSE(bench.busy);
    EXPECT_TRUE(bench.windows.isEmpty());
    // The first two scans are not decoded: their raw values are 0, their counts real.
    BenchState& b = benchState();
    for (int row : {1, 2}) {
        EXPECT_EQ(b.BenchData(1, 1, row), 0.0f) << row;
        EXPECT_GT(b.BenchData(3, 3, row), 0.0f) << row;
    }
    EXPECT_NEAR(b.BenchData(1, 1, 3), 1212.0f, 0.5f);
    EXPECT_NEAR(b.BenchData(2, 1, 4), 792.0f, 0.5f);
    EXPECT_EQ(bench.graphs, 6);
}

// A fault in a handler that runs during the bench test: before the error window the stream stops
// and the tool is powered down, and the log says where and why the test ended.
TEST_F(BenchRunsTest, AFaultDuringTheTestRunPowersTheToolDownBeforeTheErrorWindow) {
    veksim::VekBox& box = k210();
    QStringList sentBeforeTheWindow;
    installFaultEndWithoutWindow([&] { sentBeforeTheWindow = box.commandTexts(); });
    bench.afterScan = [this] {
        if (benchState().BenchIndex < 4) return;
        bench.afterScan = nullptr;
        platform::handleEvent("dataLHSvalue change", [] { (void)Val("1E400"); });
    };

    EXPECT_EQ(expectProgramEnd([] { Vek_AcquireData_Test(); }), 0);

    const qsizetype streaming = sentBeforeTheWindow.lastIndexOf("V");
    ASSERT_GE(streaming, 0);
    EXPECT_EQ(sentBeforeTheWindow.mid(streaming + 2), powerDown);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_TRUE(
        loggedTexts().contains("Run ended before Stop : a program fault in "
                               "dataLHSvalue change at level 0: error 6 Overflow"));
}

// The threshold sweep streams with the tool powered, and a calibration reading leaves the tool
// powered for the next one: a fault in a handler then powers it down before the error window too.
class BenchFaultTest : public BenchRunsTest {
  protected:
    void SetUp() override {
        BenchRunsTest::SetUp();
        appState().ProgramMode = ProgramMode::CalibTest;
    }
    static void fault() {
        platform::handleEvent("comOK click", [] { (void)Val("1E400"); });
    }
    void expectPowerDownBeforeTheWindow(const std::function<void()>& run) {
        veksim::VekBox& box = k210();
        QStringList sentBeforeTheWindow;
        installFaultEndWithoutWindow([&] { sentBeforeTheWindow = box.commandTexts(); });

        EXPECT_EQ(expectProgramEnd(run), 0);

        EXPECT_EQ(sentBeforeTheWindow.mid(sentBeforeTheWindow.size() - 7), powerDown)
            << sentBeforeTheWindow.join(' ').toStdString();
        EXPECT_FALSE(box.toolPowered());
        EXPECT_TRUE(loggedTexts().contains(
            "Run ended before Stop : a program fault in comOK click at level 0: error 6 Overflow"));
    }
    OneBased<qint16, 10> channels;
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
};

TEST_F(BenchFaultTest, AFaultDuringTheThresholdSweepPowersTheToolDown) {
    bench.afterStep = [this](int j) {
        if (j < 2) return;
        bench.afterStep = nullptr;
        fault();
    };
    benchState().ThresholdRunning = true;
    expectPowerDownBeforeTheWindow([] { Vek_AcquireData_Threshhold(11, 25.4f, 1, 500); });
}

TEST_F(BenchFaultTest, AFaultWhileAReadingLeavesTheToolPoweredPowersItDown) {
    channels(1) = 1;
    expectPowerDownBeforeTheWindow([this] {
        Vek_AcquireData_Calibration(1, channels, 10, averages, variations);
        fault();
    });
}

// The workbench powered the tool down as it closed; a later fault outside it sends nothing.
TEST_F(BenchFaultTest, AFaultAfterTheWorkbenchClosedLeavesTheBoxAlone) {
    veksim::VekBox& box = k210();
    installFaultEndWithoutWindow([] {});
    channels(1) = 1;
    Vek_AcquireData_Calibration(1, channels, 10, averages, variations);
    ASSERT_TRUE(benchState().CalibToolWarmedUp);
    Vek_PowerOFF_Reset();
    appState().ProgramMode = ProgramMode::Review;
    box.clearCommands();

    EXPECT_EQ(expectProgramEnd([] { fault(); }), 0);

    EXPECT_TRUE(box.commandTexts().isEmpty()) << box.commandTexts().join(' ').toStdString();
    for (const QString& line : loggedTexts())
        EXPECT_FALSE(line.startsWith("Run ended before Stop")) << line.toStdString();
}

TEST_F(BenchRunsTest, TheDataLampRestsAfterATestRunWhateverTheScansLeftIt) {
    // Each scan blinks the lamp: an odd number of them leaves it green.
    for (const int scans : {5, 6}) {
        SCOPED_TRACE(scans);
        prepare();
        setBenchScreen(&bench);
        bench = RecordingBenchScreen{};
        k210();
        testRun(scans);
        EXPECT_EQ(benchState().BenchIndex, scans);
        EXPECT_EQ(bench.lampSet.colour(Lamp::Status_Data), lampGrey());
    }
}

TEST_F(BenchRunsTest, TheTestRunEndsEveryWayWithStartOnAndStopOff) {
    struct Case {
        const char* name;
        veksim::Faults faults;
        int maxCurrent;
        veksim::BoxModel model;
        QString line;  // the red line it ends with (empty: none)
        bool eventLog;
        bool dataError;
    };
    veksim::Faults overCurrent;
    overCurrent.currentMa = 500;
    veksim::Faults atLimit;
    atLimit.currentMa = 96;
    veksim::Faults longFrame;
    longFrame.channelDelta = 20;  // a length byte of 58
    veksim::Faults twentyChannels;
    twentyChannels.channelDelta = 17;  // 20 channels, the most a tool has: a length byte of 52
    veksim::Faults lateRest;
    lateRest.splitGapMs = 4000;  // each scan's rest comes 4 s after its first half
    veksim::Faults cutFrames;
    cutFrames.missingTail = 10;  // the box breaks each scan off 10 bytes short
    veksim::Faults stopsPartWay;
    stopsPartWay.splitGapMs = 3600 * 1000;  // the third scan's rest never comes
    const Case cases[] = {
        {"over current", overCurrent, 80, veksim::BoxModel::Vek4, "Tool current was 500 ma", true,
         false},
        {"at 1.2 x the maximum", atLimit, 80, veksim::BoxModel::Vek4, "", false, false},
        {"over current on a Vek2Plus", overCurrent, 80, veksim::BoxModel::Vek2Plus, "", false,
         false},
        {"a length byte above 52", longFrame, 80, veksim::BoxModel::Vek4,
         "Buffer overflow acquiring Vek data", true, true},
        {"a scan of twenty channels", twentyChannels, 80, veksim::BoxModel::Vek4, "", false, false},
        {"a scan whose rest comes late", lateRest, 80, veksim::BoxModel::Vek4, "", false, false},
        {"scans broken off", cutFrames, 80, veksim::BoxModel::Vek4, brokenScanLine, false, false},
        // Told once the box has stopped; the run ends there, neither window shown.
        {"the box stops part-way through a scan", stopsPartWay, 80, veksim::BoxModel::Vek4,
         "Time-out waiting for Vek data", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        setBenchScreen(&bench);
        bench = RecordingBenchScreen{};
        k210(c.faults, c.model);
        equipmentState().CurrentToolRec.MaxCurrent = qint16(c.maxCurrent);
        const size_t boxesBefore = msgbox.shown().size();
        if (c.dataError) msgbox.expect(vbOK, "buffer overrun");
        // The rest of a split scan reaches the line while the tool is being powered down, so
        // the power-down's own status check may complain; that is the link's business.
        if (QString(c.name) == "a scan whose rest comes late") msgbox.answerAllWith(vbOK);
        // A run that faults ends by itself; one that does not is stopped after 6 scans.
        testRun(6);
        const QStringList logged = loggedTexts();
        if (c.line.isEmpty()) {
            EXPECT_EQ(benchState().BenchIndex, 6);
        } else {
            EXPECT_TRUE(logged.contains(c.line)) << logged.join(" | ").toStdString();
        }
        if (QString(c.name) == "over current") {
            EXPECT_TRUE(logged.contains("Exceeds factory recommended maximum of 96 ma"));
            EXPECT_TRUE(logged.contains("Tool shut down."));
        }
        EXPECT_EQ(bench.windows.contains("frmEventLog"), c.eventLog);
        EXPECT_EQ(msgbox.pending(), 0);
        bool dataError = false;
        for (size_t i = boxesBefore; i < msgbox.shown().size(); ++i)
            dataError = dataError || msgbox.at(i).title == "Data error";
        EXPECT_EQ(dataError, c.dataError) << msgbox.transcript().toStdString();
        EXPECT_TRUE(bench.startEnabled);
        EXPECT_FALSE(bench.stopEnabled);
        EXPECT_FALSE(bench.busy);
        EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    }
}

TEST_F(BenchRunsTest, TheDisplaysShowTheRowsThatFit) {
    EXPECT_EQ(testGraphRows(229, false), 97);
    EXPECT_EQ(testGraphRows(229, true), 47);
    EXPECT_EQ(firstRowShown(150, 97), 54);
    EXPECT_EQ(firstRowShown(40, 97), 1);
    BenchState& b = benchState();
    b.BenchData(2, 1, 1) = 800.5f;
    b.BenchData(2, 2, 1) = 100.0f;
    b.BenchData(2, 1, 2) = -3.0f;
    b.BenchData(2, 2, 2) = 100.5f;
    const BenchListing plain = valuesListing(false, 2, 1, 2);
    EXPECT_EQ(plain.points, 8);
    ASSERT_EQ(plain.lines.size(), 3u);
    EXPECT_TRUE(plain.lines[0].bold);
    EXPECT_FALSE(plain.lines[1].bold);
    EXPECT_EQ(plain.lines[1].pieces[1].x, 65);
    EXPECT_EQ(plain.lines[1].pieces[1].text, " 800.5 ");
    EXPECT_EQ(plain.lines[1].pieces[2].x, 150);
    EXPECT_EQ(plain.lines[1].pieces[2].text, "100.000");
    EXPECT_EQ(plain.lines[2].pieces[1].text, "-3 ");
    EXPECT_EQ(plain.lines[2].pieces[2].text, "100.5");
    const BenchListing zoomed = valuesListing(true, 2, 1, 1);
    EXPECT_EQ(zoomed.points, 12);
    EXPECT_TRUE(zoomed.lines[1].bold);
    EXPECT_EQ(zoomed.lines[1].pieces[1].x, 90);
    EXPECT_EQ(zoomed.lines[1].pieces[2].x, 205);
    for (int c = 1; c <= 4; ++c) b.BenchData(c, 3, 7) = float(c == 2 ? 1234567 : 10 * c);
    const BenchListing full = fullScanListing(7, 7, 4);
    const ListingLine& row = full.lines[1];
    ASSERT_EQ(row.pieces.size(), 5u);
    for (int c = 1; c <= 4; ++c) EXPECT_EQ(row.pieces[size_t(c)].x, 30 + 40 * (c - 1));
    EXPECT_EQ(row.pieces[1].text, " 10   ");
    EXPECT_EQ(row.pieces[2].text, " 12345");  // cut to six
    EXPECT_EQ(row.pieces[4].text, " 40");     // the last is not
}

TEST_F(BenchRunsTest, ACalibrationReadingAveragesItsScansAndTheNextSkipsTheWarmUp) {
    veksim::VekBox& box = k210();
    equipmentState().CurrentWinchRec.CableLength = 400;
    OneBased<qint16, 10> channels;
    channels(1) = 2;
    channels(2) = 3;
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
    const qint64 t0 = clock().elapsedMs();
    EXPECT_EQ(Vek_AcquireData_Calibration(2, channels, 10, averages, variations), 10);
    EXPECT_FLOAT_EQ(averages(1), 800);
    EXPECT_FLOAT_EQ(averages(2), 4400);
    EXPECT_NEAR(variations(1), 1.0, 1e-4);
    EXPECT_NEAR(variations(2), 1.0, 1e-4);
    EXPECT_EQ(bench.progress, "10 of 10");
    EXPECT_EQ(bench.captions.count("Standby...."), 2);
    EXPECT_TRUE(bench.captions.contains("Warm up - standby 5 secs..."));
    EXPECT_TRUE(bench.status.contains(" Reset the Vek"));
    EXPECT_EQ(
        withoutStatusRequests(box.commandTexts()),
        (QStringList{"X", "P", "ER0", "PA50", "!35,250", "iA1,B1,C1", "U", "U", "TT50", "V", "X"}));
    EXPECT_TRUE(benchState().CalibToolWarmedUp);
    EXPECT_TRUE(box.toolPowered());
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_TRUE(bench.closeEnabled);
    // About 5 s of warm-up and 12 scans half a second apart.
    EXPECT_GE(clock().elapsedMs() - t0, 11000);

    box.clearCommands();
    bench.status.clear();
    bench.captions.clear();
    EXPECT_EQ(Vek_AcquireData_Calibration(2, channels, 10, averages, variations), 10);
    EXPECT_EQ(box.commandTexts(), (QStringList{"TT50", "Q", "V", "X", "Q", "Q"}));
    EXPECT_FALSE(bench.status.contains(" Reset the Vek"));
    EXPECT_FALSE(bench.captions.contains("Warm up - standby 5 secs..."));
}

TEST_F(BenchRunsTest, AReadingAfterATestRunOrSweepPowersTheToolUpAgain) {
    veksim::VekBox& box = k210();
    OneBased<qint16, 10> channels;
    channels(1) = 1;
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
    const QStringList setUp{"PA50", "!35,250", "iA1,B1,C1", "U", "U", "TT50", "V", "X"};
    const std::function<void()> runs[] = {[this] { testRun(3); },
                                          [] {
                                              benchState().ThresholdRunning = false;
                                              Vek_AcquireData_Threshhold(11, 25.4f, 1, 500);
                                          }};
    for (const auto& run : runs) {
        Vek_AcquireData_Calibration(1, channels, 10, averages, variations);
        run();
        ASSERT_FALSE(box.toolPowered());
        box.clearCommands();
        EXPECT_EQ(Vek_AcquireData_Calibration(1, channels, 10, averages, variations), 10);
        const QStringList sent = withoutStatusRequests(box.commandTexts());
        EXPECT_EQ(sent.mid(sent.size() - setUp.size()), setUp) << sent.join(' ').toStdString();
        EXPECT_TRUE(box.toolPowered());
    }
}

TEST_F(BenchRunsTest, AReadingFromABoxThatFallsSilentEndsWithTheReadingsTaken) {
    veksim::Faults faults;
    faults.streamStops = true;
    faults.fromFrame = 6;  // scans 3 to 5 are read
    k210(faults);
    OneBased<qint16, 10> channels;
    channels(1) = 1;
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
    EXPECT_EQ(Vek_AcquireData_Calibration(1, channels, 10, averages, variations), 3);
    EXPECT_TRUE(loggedTexts().contains("Time-out waiting for Vek data"));
    EXPECT_NEAR(averages(1), 1200 * (1.01 + 0.99 + 1.01) / 3, 0.01);
    EXPECT_TRUE(bench.closeEnabled);
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
}

// From the fifth scan on the box breaks each scan off, so that the heads of the next ones could
// make up its missing bytes: on a Vek4 each 10 bytes short, on a Vek2Plus each cut to its first 7
// bytes. A bench reading takes only the scans the box sent whole: the test run shows the four
// before the first cut one and ends on it; a calibration reading averages the two of them it
// decodes, as the box sent them.
TEST_F(BenchRunsTest, AReadingNeverTakesAScanMadeUpOfScansTheBoxBrokeOff) {
    struct Case {
        const char* name;
        veksim::BoxModel model;
        int missingTail;
    };
    const Case cases[] = {{"Vek4, each 10 bytes short", veksim::BoxModel::Vek4, 10},
                          {"Vek2Plus, each cut to 7 bytes", veksim::BoxModel::Vek2Plus, 7}};
    const float counts[] = {1200, 800, 4400};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        veksim::Faults cut;
        cut.fromFrame = 5;
        cut.missingTail = c.missingTail;
        prepare();
        setBenchScreen(&bench);
        bench = RecordingBenchScreen{};
        k210(cut, c.model);
        testRun(8);
        EXPECT_EQ(benchState().BenchIndex, 4);
        for (int row = 3; row <= 4; ++row)
            for (int s = 1; s <= 3; ++s)
                EXPECT_NEAR(benchState().BenchData(s, 1, row), counts[s - 1], counts[s - 1] * 0.011)
                    << row << " " << s;
        EXPECT_TRUE(loggedTexts().contains(brokenScanLine));
        EXPECT_FALSE(loggedTexts().contains("Time-out waiting for Vek data"));

        prepare();
        setBenchScreen(&bench);
        bench = RecordingBenchScreen{};
        k210(cut, c.model);
        OneBased<qint16, 10> channels;
        for (int s = 1; s <= 3; ++s) channels(s) = qint16(s);
        OneBased<float, 10> averages;
        OneBased<float, 10> variations;
        EXPECT_EQ(Vek_AcquireData_Calibration(3, channels, 10, averages, variations), 2);
        for (int s = 1; s <= 3; ++s) {
            EXPECT_FLOAT_EQ(averages(s), counts[s - 1]) << s;
            EXPECT_NEAR(variations(s), 1.0, 1e-4) << s;
        }
        // Each broken scan is told as such; the box went on sending to the end, so nothing
        // timed out.
        EXPECT_TRUE(loggedTexts().contains(brokenScanLine));
        EXPECT_FALSE(loggedTexts().contains("Time-out waiting for Vek data"));
        EXPECT_TRUE(bench.closeEnabled);
    }
}

// The line stands still inside every scan: each one's rest comes 4 s after its first half, longer
// than a reading once waited for it. A calibration reading takes every scan whole and averages
// them all.
TEST_F(BenchRunsTest, AReadingWaitsForTheRestOfAScanHoweverLongTheLinePauses) {
    veksim::Faults late;
    late.splitGapMs = 4000;
    k210(late);
    OneBased<qint16, 10> channels;
    channels(1) = 2;
    OneBased<float, 10> averages;
    OneBased<float, 10> variations;
    EXPECT_EQ(Vek_AcquireData_Calibration(1, channels, 10, averages, variations), 10);
    EXPECT_FLOAT_EQ(averages(1), 800);
    EXPECT_NEAR(variations(1), 1.0, 1e-4);
    EXPECT_FALSE(loggedTexts().contains("Time-out waiting for Vek data"));
    EXPECT_EQ(bench.progress, "10 of 10");
}

TEST_F(BenchRunsTest, ThresholdStepsCoverTheBoxsRange) {
    int steps = 0;
    float width = 0;
    thresholdSteps("10%", "2%", steps, width);
    EXPECT_EQ(steps, 11);
    std::vector<int> tens;
    for (int j = 1; j <= steps; ++j) tens.push_back(thresholdOfStep(j, width));
    EXPECT_EQ(tens, (std::vector<int>{5, 25, 51, 76, 102, 127, 152, 178, 203, 229, 254}));
    thresholdSteps("2%", "2%", steps, width);
    EXPECT_EQ(steps, 51);
    EXPECT_EQ(thresholdOfStep(1, width), 5);
    EXPECT_EQ(thresholdOfStep(2, width), 5);
    thresholdSteps("5%", "2%", steps, width);
    EXPECT_EQ(steps, 21);
    EXPECT_FLOAT_EQ(width, 12.7f);
    // A step size that is no positive number takes the list's first entry.
    for (const char* bad : {"0%", "x", ""}) {
        thresholdSteps(bad, "2%", steps, width);
        EXPECT_EQ(steps, 51) << bad;
    }
    std::vector<int> scans;
    for (int ms : {500, 1000, 2000, 5000, 10000}) scans.push_back(thresholdScansWanted(ms));
    EXPECT_EQ(scans, (std::vector<int>{4, 6, 10, 22, 42}));
}

TEST_F(BenchRunsTest, TheSweepSendsEachThresholdAndMeasuresThePlateau) {
    veksim::VekBox& box = k210();
    equipmentState().CurrentWinchRec.CableLength = 400;
    benchState().ThresholdRunning = true;
    int steps = 0;
    float width = 0;
    thresholdSteps("10%", "2%", steps, width);
    Vek_AcquireData_Threshhold(steps, width, 1, 500);
    QStringList levels;
    for (const QString& c : box.commandTexts())
        if (c.startsWith('!')) levels << c;
    EXPECT_EQ(levels,
              (QStringList{"!30,30", "!5,5", "!25,25", "!51,51", "!76,76", "!102,102", "!127,127",
                           "!152,152", "!178,178", "!203,203", "!229,229", "!254,254"}));
    EXPECT_EQ(bench.graphSteps.size(), 11u);
    const BenchState& b = benchState();
    for (int j = 1; j <= 11; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(b.ThresholdSteps(j), qint16(thresholdOfStep(j, width)));
        // Two decoded scans a step, one 1 % above and one below: the plateau's own rate.
        EXPECT_NEAR(b.ThresholdValues(j), 1200 * veksim::discriminatorFactor(b.ThresholdSteps(j)),
                    1200 * 0.011);
    }
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_TRUE(bench.thresholdStartEnabled);
    EXPECT_FALSE(bench.thresholdStopEnabled);
}

TEST_F(BenchRunsTest, AStoppedOrSilentSweepEndsWithTheToolPoweredDown) {
    // Stopped in the warm-up: no step.
    veksim::VekBox& box = k210();
    benchState().ThresholdRunning = false;
    Vek_AcquireData_Threshhold(11, 25.4f, 1, 500);
    EXPECT_TRUE(bench.graphSteps.empty());
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
    EXPECT_TRUE(bench.thresholdStartEnabled);

    // A silent box: each step gives up after its passes, measuring 0.
    prepare();
    setBenchScreen(&bench);
    bench = RecordingBenchScreen{};
    veksim::Faults silent;
    silent.streamStops = true;
    silent.fromFrame = 1;
    veksim::VekBox& quiet = k210(silent);
    benchState().ThresholdRunning = true;
    bench.afterStep = [](int j) {
        if (j == 2) benchState().ThresholdRunning = false;
    };
    const qint64 t0 = clock().elapsedMs();
    Vek_AcquireData_Threshhold(11, 25.4f, 1, 500);
    EXPECT_EQ(bench.graphSteps, (std::vector<int>{1, 2}));
    EXPECT_EQ(benchState().ThresholdValues(1), 0.0f);
    // 300 passes of at least 20 ms a step.
    EXPECT_GE(clock().elapsedMs() - t0, 5000 + 2 * 300 * 20);
    EXPECT_FALSE(quiet.toolPowered());
}

TEST_F(BenchRunsTest, ASingleScanReplyIsKeptWholeHoweverLong) {
    // A Vek2Plus answers "U" with a whole data scan: 30 channels make 67 bytes.
    veksim::BoxConfig config;
    config.model = veksim::BoxModel::Vek2Plus;
    config.tool = veksim::ToolSpec::counting("K999", 30);
    config.tool.currentMa = 61;
    ports.installBox(1, config);
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek2Plus);
    Vek_Command("PA50");
    OneBasedBuffer<qint32> reply;
    int bytes = 0;
    int fault = 0;
    Vek_AcquireData_SingleScan(reply, bytes, fault);
    EXPECT_EQ(bytes, 67);
    EXPECT_EQ(reply.size(), 67);
    EXPECT_EQ(fault, 0);
    EXPECT_EQ(decodedScan().ToolCurrent, 61.0f);
}

TEST_F(BenchRunsTest, AReadingTakesTwoScansASecondForItsSeconds) {
    std::vector<int> wanted;
    for (int option : {0, 1, 2, 3, -1}) wanted.push_back(readingsWanted(option));
    EXPECT_EQ(wanted, (std::vector<int>{10, 20, 100, 200, 0}));
    float average = 0;
    float variation = 0;
    const float readings[] = {99, 101, 99, 101};
    averageAndVariation(readings, 4, average, variation);
    EXPECT_FLOAT_EQ(average, 100);
    EXPECT_FLOAT_EQ(variation, 1);
    const float none[] = {0, 0};
    averageAndVariation(none, 2, average, variation);
    EXPECT_EQ(variation, 0);
}

}  // namespace
