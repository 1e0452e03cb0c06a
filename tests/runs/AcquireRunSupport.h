#pragma once
// What the main logging run's tests share: the run's screen as a recorder, a tool of the shipped
// database on the in-process box, a project and hole to record into, and the operator's Stop.

#include <QDir>
#include <QStringList>

#include <functional>
#include <vector>

#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "core/ErrorExit.h"
#include "core/FileHelpers.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileScreen.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/VekFunctions.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "platform/RecordCodec.h"
#include "platform/SharedState.h"
#include "runs/AcquireRun.h"
#include "runs/FaultEnd.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "runs/SonicRun.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/FileSizeLimit.h"
#include "support/LoggedLines.h"
#include "support/ModeNames.h"
#include "support/RunWorld.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

// The main screen as the run leaves it, and the windows it opened, in order.
class RecordingAcquireScreen : public AcquireScreen {
  public:
    bool startEnabled = false;
    bool stopEnabled = false;
    bool caliperShown = false;  // the caliper tool's button, which its run starts from
    bool loggingTime = false;
    QStringList windows;  // modal windows shown, in order
    QString lastRunLabel, depthRangeLabel;
    QString ealFile, elkFile;
    // The operator's answer in the run-file choice (sets AbortRun / AppendToLatestRun).
    std::function<void()> dataFileChoice;
    // What the operator does in the after-run choice.
    std::function<void()> continueChoice;

    void setStartEnabled(bool on) override { startEnabled = on; }
    void setStopEnabled(bool on) override { stopEnabled = on; }
    void resetBullseyeBoxes() override {}
    void prepareBarTool(const QString& key, const QString&, const QString& caption) override {
        tools.push_back(key + " " + caption);
    }
    void setBarToolEnabled(const QString& key, bool on) override {
        tools.push_back(key + (on ? " on" : " off"));
    }
    void hideBarTool(const QString& key) override { tools.push_back(key + " hidden"); }
    void activateBands() override {}
    QString logScaleText() const override { return "1:200"; }
    void hideBanner() override { bannerHidden = true; }
    void clearLogPicture() override { logPictureCleared = true; }
    void setLoggingTimeEnabled(bool on) override { loggingTime = on; }
    void showClock() override {}
    void changeacquirelogparameters(const QString& set) override { logSets.push_back(set); }
    void drawbullseyelogs() override { ++bullseyeDraws; }
    void showWinchControlsAfterRun() override {}
    void showCaliperButton() override { caliperShown = true; }
    void frmDataFileExists(const QString& last, const QString& range) override {
        windows << "frmDataFileExists";
        lastRunLabel = last;
        depthRangeLabel = range;
        if (dataFileChoice) dataFileChoice();
    }
    void frmBufferOverflow() override { windows << "frmBufferOverflow"; }
    void frmEventLog() override { windows << "frmEventLog"; }
    void frmEAL(const QString& f) override {
        windows << "frmEAL";
        ealFile = f;
    }
    void frmELK(const QString& f) override {
        windows << "frmELK";
        elkFile = f;
    }
    void frmCaliperControl() override { windows << "frmCaliperControl"; }
    void frmContinue() override {
        windows << "frmContinue";
        if (continueChoice) continueChoice();
    }

    QStringList tools;
    QStringList logSets;
    int bullseyeDraws = 0;
    bool bannerHidden = false;
    bool logPictureCleared = false;
};

// The sonic run's own screen as a recorder: the panel, and the rows drawn, in order.
class RecordingSonicScreen : public SonicScreen {
  public:
    int showSonicPanel() override {
        panelShown = true;
        return 400;
    }
    void hideSonicPanel() override { panelShown = false; }
    QString nearAmplitudeText() const override { return "500"; }
    QString farAmplitudeText() const override { return "700"; }
    void drawsonicwavelogs() override {
        rows << "traces";
        if (afterDraw) afterDraw();
    }
    void drawsonicdensitylogs() override {
        rows << "colour";
        if (afterDraw) afterDraw();
    }
    bool panelShown = false;
    QStringList rows;
    std::function<void()> afterDraw;
};

// The main screen's run-file labels, as the writer leaves them.
class RecordingRunFileScreen : public RunFileScreen {
  public:
    QString scansOnFile;
    void setLastValidDepth(const QString&) override {}
    void setScansOnFile(const QString& c) override { scansOnFile = c; }
    void setStatusPanel(const QString&) override {}
    void setProgress(int) override {}
    void setBusyPointer(bool) override {}
    void clearReviewDisplay() override {}
};

// A run whose box went before its first scan, as it leaves the screen: the message says so
// (`told`: before the run began, or during it when frames came), names no file, and the screen is
// back as Start found it (banner and picture cleared, nothing to stop, Start on, state "OFF").
inline void expectReadyAfterLinkLostBeforeRun(
    const RecordingAcquireScreen& screen, const QString& message,
    const QString& told = "The link to the Vek on COM1 was lost before the run began.") {
    EXPECT_TRUE(message.startsWith(told + "\r\n")) << message.toStdString();
    EXPECT_FALSE(message.contains("run file")) << message.toStdString();
    EXPECT_TRUE(screen.bannerHidden);
    EXPECT_TRUE(screen.logPictureCleared);
    EXPECT_FALSE(screen.stopEnabled);
    EXPECT_TRUE(screen.startEnabled);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
}

// A run whose line to the box hung up, as it leaves things: no window but the one message, the
// red line naming the port, one line that the power-down found the line gone, the run file holding
// every scan the run accepted (at least `atLeast`), and the screen following the link: lamps red
// and idle, no current, no speed.
inline void expectEndedAsLostLink(const RecordingAcquireScreen& screen, const QString& runFile,
                                  qint32 atLeast) {
    EXPECT_EQ(decodedScan().OverflowType, LinkLostKind);
    EXPECT_TRUE(screen.windows.isEmpty()) << screen.windows.join(",").toStdString();
    const QStringList log = testing_support::loggedTexts();
    EXPECT_TRUE(log.contains("The line to the Vek on COM1 hung up: the link to the box is lost"));
    // Nothing is sent to the dead line: one line says it is gone, none tells of failed sends.
    EXPECT_TRUE(log.contains("Vek not powered down : the line to the Vek on COM1 is gone"));
    EXPECT_TRUE(log.filter("Problem").isEmpty()) << log.filter("Problem").join("|").toStdString();
    EXPECT_TRUE(log.filter("sending").isEmpty());
    qint32 scans = -1;
    float first = 0;
    float last = 0;
    QString units;
    EXPECT_TRUE(checkfiledepthrange(runFile, scans, first, last, units));
    EXPECT_EQ(scans, acquireRunState().RunScans);
    EXPECT_GE(scans, atLeast);
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Comms), lampRed());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampRed());
    EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
    EXPECT_EQ(decodedScan().ToolCurrent, 0.0f);
    EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
    EXPECT_FALSE(linkState().ToolPowerOn);
    EXPECT_FALSE(linkState().LineLost);
    EXPECT_EQ(linkScreen().StatusPicture, "VeknotOK");
    EXPECT_EQ(linkScreen().StatusText, " Link to the Vek on COM1 lost ");
}

// A silent box's warning logged, then its end once data came again: one line each, the second
// naming the seconds from the box's last byte before the warning to its first after, which lie
// between the wait for the warning and that wait and one interval more (`intervalMs`). The lines
// logged from `from` on are read.
inline void expectSilenceEndLogged(qint64 warnedAfterMs, qint64 intervalMs, qsizetype from = 0) {
    const QStringList log = testing_support::loggedTexts().mid(from);
    const QStringList ends = log.filter("Data from the Vek again after ");
    ASSERT_EQ(ends.size(), 1) << log.join("|").toStdString();
    ASSERT_EQ(log.filter("No data from the Vek for ").size(), 1);
    EXPECT_LT(log.indexOf(log.filter("No data from the Vek for ").first()),
              log.indexOf(ends.first()));
    const QString seconds = ends.first().mid(30).chopped(2);
    EXPECT_TRUE(ends.first().endsWith(" s")) << ends.first().toStdString();
    const double silent = seconds.toDouble() * 1000.0;
    EXPECT_GE(silent, double(warnedAfterMs) - 100) << ends.first().toStdString();
    EXPECT_LE(silent, double(warnedAfterMs + intervalMs) + 100) << ends.first().toStdString();
}

// The common error exit as the shell installs it, but for its window: what the fault left
// running ended first, then `atWindow` where the error window would show, then the program's end.
inline void installFaultEndWithoutWindow(std::function<void()> atWindow) {
    installErrorExit(
        {[] { endPoweredWorkOnFault(); }, std::move(atWindow), [] { platform::EndProgram(0); }});
    platform::errorContext().ErrorTrapping = true;
}

using testing_support::FileSizeLimit;

// The run's world without a box: the screen recorder, a project and hole, the sampling, Start.
class AcquireRunWorld : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        prepare();
    }
    // The run's world from fresh: shared state, screen, project folder (for a table of runs).
    void prepare() {
        // Stop's listener for the case before watches that case's box, which the next one replaces.
        if (stopToken) *stopToken = false;
        platform::resetAllState();
        screen = RecordingAcquireScreen{};
        menuStates.clear();
        stopPressedAtMs = -1;
        setAcquireScreen(&screen);
        linkScreenHooks().setmenustate = [this](MenuState s) { menuStates << s; };
        // No main screen here: the live pictures are drawn into nothing, and counted.
        liveDraws = 0;
        liveLogHooks().drawacquiredepthlogs = [this] { ++liveDraws; };
        liveLogHooks().drawacquiretimelogs = [this] { ++liveDraws; };
        liveLogHooks().drawgaugeslogs = [this] { ++liveDraws; };
        testing_support::prepareLoggingRun(root());
    }
    void TearDown() override {
        setAcquireScreen(nullptr);
        TarvikTest::TearDown();
    }

    void timeSampling(float seconds) {
        settings().LoggingMethod = SamplingMethod::Time;
        settings().SamplingInterval = seconds;
    }
    void depthSampling(float centimetres) {
        settings().LoggingMethod = SamplingMethod::Depth;
        settings().SamplingInterval = centimetres;
    }

    // What Start does just before it calls the run, then the run: the main one, or the sonic
    // tool's.
    static void beforeRun() {
        decodedScan().LastRecordedDepth = -9999;
        runState().SpeedRefTick = 0;
        runState().LastPollTick = 0;
    }
    void start() {
        beforeRun();
        Vek_AcquireData_Pulse();
    }
    void startSonic() {
        beforeRun();
        Vek_AcquireData_Sonic();
    }

    // Depths (file units) of every whole scan of a run file.
    static std::vector<double> fileDepths(const QString& path) {
        std::vector<double> out;
        const auto layout = readableRunFile(path);
        if (!layout) return out;
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        for (qint64 i = 0; i < layout->scans; ++i) {
            RecordReader r(f.read(layout->dataStart + i * layout->scanLength, 4));
            out.push_back(r.i32(0) * 0.001);
        }
        return out;
    }

    // The speed (depth units a minute) each whole scan of a run file carries, a sonic run's too.
    static std::vector<double> fileSpeeds(const QString& path) {
        std::vector<double> out;
        const auto layout = readableRunFile(path);
        if (!layout) return out;
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        for (qint64 n = 1; n <= layout->scans; ++n)
            out.push_back(RecordReader(f.read(layout->scanOffset(n), 12)).i32(8) / 100.0);
        return out;
    }

    // The speeds on file of a winch at `truth`, from the run's second reading on: the first is its
    // mean with no reading before it (half the truth), and comes in the first `firstReadingBy`
    // scans. Each later one is within 1 % of the truth.
    static void expectSpeedsFromTheSecondReading(const std::vector<double>& speeds, double truth,
                                                 size_t firstReadingBy) {
        size_t from = 0;
        while (from < speeds.size() && speeds[from] < 0.75 * truth) ++from;
        ASSERT_LT(from, firstReadingBy);
        for (size_t n = from; n < speeds.size(); ++n) {
            SCOPED_TRACE(n + 1);
            EXPECT_NEAR(speeds[n], truth, 0.01 * truth);
        }
    }

    // The whole scans of a run file as its reader counts them (-1: no readable run file).
    static qint32 scansOnFile(const QString& path) {
        qint32 scans = -1;
        float first = 0;
        float last = 0;
        QString units;
        return checkfiledepthrange(path, scans, first, last, units) ? scans : -1;
    }

    QString runFile(int n) const { return runFilePath(projectFolder(), "ABC-001", "GAM", n); }

    // A depth run's file: at least `atLeast` scans, each `step` metres after the one before.
    static void expectScansApart(const QString& path, size_t atLeast, double step) {
        const std::vector<double> depths = fileDepths(path);
        ASSERT_GE(depths.size(), atLeast);
        for (size_t i = 1; i < depths.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(depths[i] - depths[i - 1], step, 0.0051);
        }
    }

    RecordingAcquireScreen screen;
    QList<MenuState> menuStates;
    qint64 stopPressedAtMs = -1;
    int liveDraws = 0;  // live pictures the run asked for
    // Arms Stop's listener (stopAfter); false silences it.
    std::shared_ptr<bool> stopToken;
};

// The run on the in-process box, on the virtual clock.
class AcquireRunTest : public AcquireRunWorld {
  protected:
    // Makes `code` the current tool (mode 1) and puts a box playing it on COM1, found.
    veksim::VekBox& boxFor(const char* code, veksim::Faults faults = {},
                           veksim::BoxModel model = veksim::BoxModel::Vek4, double winchSpeed = 0.0,
                           double startDepth = 20.0) {
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool(code);
        config.model = model;
        config.faults = faults;
        config.winchSpeed = winchSpeed;
        config.startDepth = startDepth;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_NE(linkState().VekModel, VekBoxModel::None);
        box.clearCommands();
        return box;
    }

    // The operator presses Stop once it is enabled, from `afterMs` after the box began to stream
    // on; `before` runs just then (stopping the winch, say). A run that never offers Stop is ended
    // by the test clock's limit, which names what was awaited.
    void stopAfter(const veksim::VekBox& box, qint64 afterMs, std::function<void()> before = {}) {
        // A listener armed for an earlier run of the same case stays quiet.
        if (stopToken) *stopToken = false;
        stopToken = std::make_shared<bool>(true);
        auto token = stopToken;
        auto at = std::make_shared<qint64>(-1);
        auto pressed = std::make_shared<bool>(false);
        auto prepared = std::make_shared<bool>(false);
        const QString stop = QString("Stop enabled from %1 ms into the box's stream").arg(afterMs);
        clock().awaiting("the box's stream, then " + stop);
        clock().addListener(
            [this, &box, afterMs, at, pressed, prepared, before, token, stop](qint64 now) {
                if (*pressed || !*token) return;
                if (*at < 0) {
                    if (!box.streaming()) return;
                    *at = now + afterMs;
                    clock().awaiting(stop);
                    return;
                }
                if (now < *at) return;
                if (!*prepared) {
                    *prepared = true;
                    if (before) before();
                }
                if (screen.stopEnabled && runState().LoggingActive) {
                    *pressed = true;
                    stopPressedAtMs = now - *at;
                    runState().LoggingActive = false;
                }
            });
    }

    // What a watch of the status bar saw of a box that fell silent (times on the test clock).
    struct SilenceSeen {
        qint64 warnedAt = -1;    // the warning showed (the data lamp idle with it)
        qint64 lastScanAt = -1;  // the last scan before it
        bool cleared = false;    // the bar's text came back with the next scans
    };
    // Watches the status bar of a run whose box falls silent: once a text starting with
    // `warning` shows, the box sends again; the bar showed `before` until then.
    std::shared_ptr<SilenceSeen> watchForSilence(veksim::VekBox& box, const QString& warning,
                                                 const QString& before) {
        // A watch of an earlier run of the same case stays quiet.
        if (silenceToken) *silenceToken = false;
        silenceToken = std::make_shared<bool>(true);
        auto seen = std::make_shared<SilenceSeen>();
        auto scansBefore = std::make_shared<qint32>(0);
        clock().addListener(
            [&box, seen, scansBefore, warning, before, token = silenceToken](qint64 now) {
                if (!*token) return;
                const qint32 scans = decodedScan().ScansReceived;
                if (seen->warnedAt < 0) {
                    if (scans != *scansBefore) seen->lastScanAt = now;
                    *scansBefore = scans;
                    if (linkScreen().StatusText.startsWith(warning)) {
                        seen->warnedAt = now;
                        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
                        box.faults().streamStops = false;
                    }
                } else if (!seen->cleared && linkScreen().StatusText == before) {
                    seen->cleared = scans > *scansBefore;
                }
            });
        return seen;
    }

    testing_support::BoxPorts ports{clock()};
    std::shared_ptr<bool> silenceToken;
};
