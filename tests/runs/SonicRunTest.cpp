// The sonic logging run on the in-process box: the set-up the tool receives, the frames taken off
// the port whole, what is kept, recorded and drawn, and the ways the run ends.

#include <gtest/gtest.h>

#include "AcquireRunSupport.h"
#include "VekFrames.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "datafiles/RunFileReader.h"
#include "link/BoxWatch.h"
#include "link/SonicScan.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/SonicRun.h"
#include "runs/frmContinue.h"
#include "runs/frmSonicSetup.h"
#include "state/DisplayState.h"
#include "state/LiveRings.h"

namespace {

class SonicRunTest : public AcquireRunTest {
  protected:
    void SetUp() override {
        AcquireRunTest::SetUp();
        sonicWorld();
    }
    // The sonic display and a winch of 400 m, over the run's world.
    void sonicWorld() {
        setSonicScreen(&sonicScreen);
        eq().CurrentWinchRec.CableLength = 400;
    }
    // The world from fresh, for a table of runs.
    void prepareSonic() {
        prepare();
        sonicWorld();
    }
    void TearDown() override {
        setSonicScreen(nullptr);
        AcquireRunTest::TearDown();
    }
    static EquipmentState& eq() { return equipmentState(); }

    // A Vek4 at 115200 baud (a frame a second needs the fast line) playing the sonic tool.
    veksim::VekBox& sonicBox(veksim::Faults faults = {}, double winchSpeed = 0.0,
                             int baud = 115200) {
        veksim::BoxConfig config;
        config.tool = testing_support::useShippedTool("K318");
        config.baud = baud;
        config.faults = faults;
        config.winchSpeed = winchSpeed;
        config.startDepth = 100.0;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        box.clearCommands();
        return box;
    }
    // The run ends by itself after `ms` of virtual time however the screen stands, so that a run
    // whose Stop never comes back fails instead of hanging; `forced` tells.
    void forceEndAfter(qint64 ms) {
        auto at = std::make_shared<qint64>(-1);
        clock().addListener([this, at, ms](qint64 now) {
            if (*at < 0) *at = now + ms;
            if (now >= *at && runState().LoggingActive) {
                forced = true;
                runState().LoggingActive = false;
            }
        });
    }
    QString sonicFile(int n) const { return runFilePath(projectFolder(), "ABC-001", "SON", n); }

    RecordingSonicScreen sonicScreen;
    bool forced = false;
};

// The box's commands from the first one after the run's power-down to the stream's start.
QStringList setUpCommands(const veksim::VekBox& box) {
    const QStringList sent = box.commandTexts();
    const int from = 7;  // "X", "Q", "P", "Q", "ER0", "Q", "Q"
    const int to = int(sent.indexOf("#Sa"));
    return to > from ? sent.mid(from, to - from + 1) : QStringList{};
}

TEST_F(SonicRunTest, SetUpCommandsFollowTheSamplingCableAndTheChosenParameters) {
    struct Case {
        const char* method;
        float interval;
        int cable;
        int samples, gain;
        float rate;
        QStringList expected;
        int frameLength;
    };
    const Case cases[] = {
        {"DEPTH",
         5,
         400,
         1000,
         3,
         1.0f,
         {"TD+20", "Q", "TO600", "Q", "ER56", "Q", "PA60", "Q", "X", "Q", "#Sp,200,100,3,3,1000",
          "Q", "#Sa"},
         3024},
        {"TIME",
         1,
         400,
         1000,
         3,
         1.0f,
         {"TT100", "Q", "ER56", "Q", "PA60", "Q", "X", "Q", "#Sp,200,100,3,3,1000", "Q", "#Sa"},
         3024},
        {"DEPTH",
         5,
         501,
         1250,
         10,
         1.5f,
         {"TD+20", "Q", "TO600", "Q", "ER56", "Q", "PA65", "Q", "X", "Q", "#Sp,300,100,10,10,1250",
          "Q", "#Sa"},
         3774},
        {"DEPTH",
         5,
         3000,
         1000,
         3,
         1.0f,
         {"TD+20", "Q", "TO600", "Q", "ER56", "Q", "PA65", "Q", "X", "Q", "#Sp,200,100,3,3,1000",
          "Q", "#Sa"},
         3024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 m %3").arg(c.method).arg(c.cable).arg(c.samples).toStdString());
        prepare();
        setSonicScreen(&sonicScreen);
        runState().RecordData = false;
        eq().CurrentWinchRec.CableLength = c.cable;
        veksim::VekBox& box = sonicBox();
        settings().LoggingMethod = samplingMethodOfField(c.method).value();
        settings().SamplingInterval = c.interval;
        runState().SonicSampleCount = qint16(c.samples);
        runState().SonicGain = qint16(c.gain);
        runState().SonicFiringRate = c.rate;
        stopAfter(box, 0);
        startSonic();
        EXPECT_EQ(setUpCommands(box), c.expected);
        EXPECT_EQ(runState().SonicFrameLength, c.frameLength);
        const QStringList sent = box.commandTexts();
        EXPECT_EQ(sent.mid(sent.size() - 5), (QStringList{"#Sh", "X", "P", "ER0", "Q"}));
        EXPECT_FALSE(box.toolPowered());
    }
}

TEST_F(SonicRunTest, EveryDecodedFrameIsKeptRecordedAndDrawnWithTheRunsTime) {
    veksim::VekBox& box = sonicBox();
    timeSampling(1.0f);
    stopAfter(box, 6500);
    startSonic();

    const qint32 received = decodedScan().ScansReceived;
    ASSERT_GE(received, 5);
    // The first two frames are read but neither kept nor drawn.
    EXPECT_EQ(liveRings().RingCount, received - 2);
    EXPECT_EQ(sonicScreen.rows.size(), received - 2);
    EXPECT_EQ(sonicScreen.rows.filter("traces").size(), received - 2);
    EXPECT_FALSE(sonicScreen.panelShown);
    EXPECT_FLOAT_EQ(displayState().SonicNearGain, 500.0f);
    EXPECT_FLOAT_EQ(displayState().SonicFarGain, 700.0f);
    EXPECT_EQ(displayState().SonicMaxRowsTraces, 22);  // (400 - 70) / 15
    EXPECT_EQ(displayState().SonicMaxRowsColour, 110);

    // The file: one scan per kept frame, each with the run's time so far; the last scan's
    // waveforms are those of the last frame.
    const auto layout = readableRunFile(sonicFile(1));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->sonic);
    EXPECT_EQ(layout->scans, received - 2);
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(sonicFile(1), 0, a, b));
    const float span = runFileReader().FileTimeSpan;
    EXPECT_NEAR(span, (received - 2) * 1.0, 0.05);
    EXPECT_EQ(float(decodedScan().RunTime) * 0.0001f, span);
    platform::BinaryFile f(sonicFile(1), platform::BinaryFile::ReadOnly);
    RecordReader last(f.read(layout->dataStart + (layout->scans - 1) * layout->scanLength,
                             int(layout->scanLength)));
    for (int i : {1, 200, 500, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(last.i16(12 + 2 * (i - 1)), decodedScan().SonicWaveforms(1, i));
        EXPECT_EQ(last.i16(12 + 2000 + 2 * (i - 1)), decodedScan().SonicWaveforms(2, i));
    }

    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_TRUE(screen.startEnabled);
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
    EXPECT_TRUE(screen.tools.contains("MB-Sonic Colour"));
    EXPECT_EQ(lastOf(screen.tools), "MB-Sonic hidden");
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("Start run with tool Two receiver sonic  "));
    EXPECT_TRUE(log.contains("File : ABC-001_SON_01"));
    EXPECT_EQ(log.filter("Depth range on file ").size(), 1);
}

// Stop gives the log picture back its colour while the stream still holds a frame, which the run
// takes and draws; the picture is then left as Stop left it, not with that one row drawn over it.
TEST_F(SonicRunTest, AfterStopTheLogPictureIsLeftAsStopLeftIt) {
    veksim::VekBox& box = sonicBox();
    timeSampling(1.0f);
    int drawnAfterStop = 0;
    sonicScreen.afterDraw = [&] {
        screen.logPictureCleared = false;
        if (!runState().LoggingActive) ++drawnAfterStop;
    };
    stopAfter(box, 6500);
    startSonic();
    ASSERT_GE(drawnAfterStop, 1) << "no frame was drawn after Stop: the case shows nothing";
    EXPECT_TRUE(screen.logPictureCleared);
}

TEST_F(SonicRunTest, TheEndReportFollowsRecordingAndWhatReachedTheFile) {
    {
        // Recording off: no file, the range the tool tripped.
        runState().RecordData = false;
        veksim::VekBox& box = sonicBox();
        timeSampling(1.0f);
        stopAfter(box, 4500);
        startSonic();
        EXPECT_FALSE(QFileInfo::exists(sonicFile(1)));
        // The tool stood at 100 m the whole run.
        EXPECT_EQ(loggedTexts().filter("Depth range tripped by tool ").size(), 1);
        EXPECT_TRUE(loggedTexts().contains("Depth range tripped by tool 100.00 to 100.00"));
        EXPECT_GT(liveRings().RingCount, 0);
    }
    {
        // Stopped before any frame: the file has its header only.
        prepare();
        setSonicScreen(&sonicScreen);
        const qsizetype before = loggedTexts().size();
        veksim::VekBox& box = sonicBox();
        timeSampling(1.0f);
        stopAfter(box, 0);
        QString heading, note;
        screen.continueChoice = [&] {
            heading = frmContinue::instance().Label1->text();
            note = frmContinue::instance().lbnoscans->text();
            frmContinue::unload();
        };
        startSonic();
        EXPECT_TRUE(QFileInfo::exists(sonicFile(1)));
        EXPECT_TRUE(loggedTexts().mid(before).contains("NOTE : No data scans written to file."));
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        // Not called complete: no scan is on file.
        EXPECT_EQ(heading, "LOGGING RUN ENDED");
        EXPECT_EQ(note, "No data scans written to file.");
    }
}

// A fault in a handler that runs while the tool shoots: before the error window the shots stop
// and the tool is powered down as Stop does it, the log says where and why the run ended, and the
// frames recorded stay on file.
TEST_F(SonicRunTest, AFaultDuringTheRunStopsTheShotsAndPowersTheToolDownBeforeTheErrorWindow) {
    veksim::VekBox& box = sonicBox();
    timeSampling(1.0f);
    QStringList sentBeforeTheWindow;
    installFaultEndWithoutWindow([&] { sentBeforeTheWindow = box.commandTexts(); });
    sonicScreen.afterDraw = [this] {
        if (acquireRunState().RunScans < 3) return;
        sonicScreen.afterDraw = nullptr;
        platform::handleEvent("nearamplitude change", [] { (void)CInt(1e9); });
    };
    forceEndAfter(60000);

    EXPECT_EQ(expectProgramEnd([this] { startSonic(); }), 0);

    EXPECT_FALSE(forced);
    const qsizetype shooting = sentBeforeTheWindow.lastIndexOf("#Sa");
    ASSERT_GE(shooting, 0);
    EXPECT_EQ(sentBeforeTheWindow.mid(shooting + 1), (QStringList{"#Sh", "X", "P", "ER0", "Q"}));
    EXPECT_FALSE(box.toolPowered());
    const QStringList log = loggedTexts();
    EXPECT_TRUE(
        log.contains("Run ended before Stop : a program fault in nearamplitude change at "
                     "level 0: error 6 Overflow"))
        << log.join("\n").toStdString();
    // Every frame kept before the fault is on file.
    EXPECT_GE(acquireRunState().RunScans, 3);
    EXPECT_EQ(scansOnFile(sonicFile(1)), acquireRunState().RunScans);
}

TEST_F(SonicRunTest, TheToolbarsSwitchChangesTheViewOfTheNextRows) {
    veksim::VekBox& box = sonicBox();
    timeSampling(1.0f);
    // After the second row the operator asks for the colour rows, as "MB-Sonic" does.
    sonicScreen.afterDraw = [this] {
        if (sonicScreen.rows.size() == 2) {
            appState().SonicViewCycle = 2;
            appState().SonicTraceView = false;
            appState().SonicColourView = true;
        }
    };
    stopAfter(box, 6500);
    startSonic();
    ASSERT_GE(sonicScreen.rows.size(), 4);
    EXPECT_EQ(sonicScreen.rows.mid(0, 4), (QStringList{"traces", "traces", "colour", "colour"}));
}

TEST_F(SonicRunTest, ATooHighToolCurrentShutsTheToolDownAndSaysSo) {
    veksim::Faults f;
    f.currentMa = 190;
    veksim::VekBox& box = sonicBox(f);
    timeSampling(1.0f);
    forceEndAfter(20000);
    const QString cause = "the tool current passed its limit and the tool was shut down";
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
    startSonic();
    EXPECT_FALSE(forced);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(loggedTexts().filter("Run ended before Stop : ").size(), 1);
    EXPECT_TRUE(loggedTexts().contains("Run ended before Stop : " + cause));
    EXPECT_EQ(decodedScan().OverflowType, 4);
    const QStringList log = loggedTexts();
    // The three lines together, naming the current the box gave (190 mA) and the limit, 1.2 x the
    // tool's 150 mA.
    const qsizetype at = log.indexOf("Tool current was 190 ma");
    ASSERT_GE(at, 0) << log.join("\n").toStdString();
    EXPECT_EQ(log.mid(at, 3),
              (QStringList{"Tool current was 190 ma",
                           "Exceeds factory recommended maximum of 180 ma", "Tool shut down."}));
    EXPECT_EQ(log.filter("Tool current was ").size(), 1);
    EXPECT_EQ(screen.windows, QStringList{"frmEventLog"});
    EXPECT_EQ(appState().ProgramState, ProgramState::Acquire);
    EXPECT_FALSE(box.toolPowered());
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
}

TEST_F(SonicRunTest, AStatusChangeEndsTheRunCutShortWithEveryFrameBeforeItOnFile) {
    veksim::Faults f;
    f.fromFrame = 7;
    f.frameStatus = 0x93;
    veksim::VekBox& box = sonicBox(f);
    timeSampling(1.0f);
    forceEndAfter(20000);
    QString heading;
    screen.continueChoice = [&heading] {
        heading = frmContinue::instance().Label1->text();
        frmContinue::unload();
    };
    const QString cause =
        "the box's status changed: it sent status byte 147 (Vek has not got "
        "block) where its idle status 145 was expected";
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
    startSonic();
    EXPECT_FALSE(forced);
    EXPECT_EQ(msgbox.pending(), 0);
    ASSERT_EQ(msgbox.shown().size(), 1u);

    // The box sent frames 1 to 8, the seventh and eighth with the new status; the run read the
    // first seven, the seventh shown whole by the eighth, kept all but the first two and the
    // seventh, and the file holds every one it kept.
    std::vector<int> sent;
    for (const veksim::SentSonicFrame& frame : box.sonicFramesSent()) sent.push_back(frame.number);
    EXPECT_EQ(sent, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(decodedScan().ScansReceived, 7);
    EXPECT_EQ(acquireRunState().RunScans, 4);
    EXPECT_EQ(scansOnFile(sonicFile(1)), 4);
    EXPECT_EQ(sonicScreen.rows.size(), 4);
    EXPECT_TRUE(msgbox.at(0).prompt.endsWith(
        "The run file ABC-001_SON_01.trv keeps the 4 scans of this run received before it ended."))
        << msgbox.transcript().toStdString();

    const QStringList log = loggedTexts();
    EXPECT_EQ(log.filter("Vek status changed during the run : status byte received 147").size(), 1);
    EXPECT_EQ(log.filter("Run ended before Stop : ").size(), 1);
    EXPECT_TRUE(log.contains("Run ended before Stop : " + cause));
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_EQ(heading, "LOGGING RUN ENDED BEFORE STOP");
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    EXPECT_FALSE(box.toolPowered());
}

// A run the box ends before its first scan leaves no run file of a header alone, as one whose
// line hangs up then (ABoxGoneBeforeTheFirstFrameLeavesNoRunFileAndOneMessage): the sonic run and
// the main run alike. The after-run choice says that no scan was written. A run the operator stops
// before its first scan keeps its header (TheEndReportFollowsRecordingAndWhatReachedTheFile).
TEST_F(SonicRunTest, ARunTheBoxEndsBeforeItsFirstScanLeavesNoRunFile) {
    const struct {
        const char* name;
        bool sonic;
        int status;
        const char* file;
        const char* cause;
    } cases[] = {
        {"sonic", true, 0x93, "ABC-001_SON_01.trv",
         "the box's status changed: it sent status byte 147 (Vek has not got block) where its "
         "idle status 145 was expected"},
        {"main", false, 0x95, "ABC-001_GAM_01.trv",
         "the box's status changed: it sent status byte 149 (Vek receiver has timed out) where "
         "its idle status 145 was expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSonic();
        veksim::Faults f;
        f.fromFrame = 3;
        f.frameStatus = c.status;
        veksim::VekBox& box = c.sonic ? sonicBox(f) : boxFor("K101", f);
        timeSampling(1.0f);
        stopAfter(box, 20000);
        QString heading, note;
        screen.continueChoice = [&] {
            heading = frmContinue::instance().Label1->text();
            note = frmContinue::instance().lbnoscans->text();
            frmContinue::unload();
        };
        msgbox.expect(vbOK, QString("The logging run ended before Stop was pressed: ") + c.cause +
                                ".\r\nNo scan of this run reached the run file " + c.file +
                                ", which was removed.");
        if (c.sonic)
            startSonic();
        else
            start();

        EXPECT_EQ(stopPressedAtMs, -1);
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        EXPECT_EQ(decodedScan().ScansReceived, 3);
        EXPECT_EQ(acquireRunState().RunScans, 0);
        EXPECT_FALSE(QFileInfo::exists(projectFolder() + "/" + c.file));
        EXPECT_TRUE(runState().RunFileName.isEmpty());
        const QStringList log = loggedTexts();
        EXPECT_TRUE(log.contains(QString("NOTE : No data scans written - the run file ") + c.file +
                                 " was removed."))
            << log.filter("NOTE").join("|").toStdString();
        EXPECT_TRUE(log.contains(QString("Run ended before Stop : ") + c.cause));
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        EXPECT_EQ(heading, "LOGGING RUN ENDED BEFORE STOP");
        EXPECT_EQ(note, "No data scans written to file.");
        EXPECT_FALSE(box.toolPowered());
    }
}

// A box that reports status 147 from its first frame or its second on, as one whose tool sends
// nothing it can read: the run decodes neither frame, and the bytes alone cannot tell that from
// frames read out of step, so the end says both and names no status, where it said only that
// bytes were lost or added.
TEST_F(SonicRunTest, AStatusTheBoxReportsInItsFirstTwoFramesIsToldAsEitherAFaultOrFramesOutOfStep) {
    const QString cause =
        "the box's first two frames did not both hold its idle status 145 where the program reads "
        "it (a fault the box reports as it starts, or a byte lost or added on the line)";
    for (const int from : {1, 2}) {
        SCOPED_TRACE(from);
        prepareSonic();
        veksim::Faults f;
        f.fromFrame = from;
        f.frameStatus = 0x93;
        veksim::VekBox& box = sonicBox(f);
        timeSampling(1.0f);
        stopAfter(box, 20000);
        msgbox.answerAllWith(vbOK);
        startSonic();

        EXPECT_EQ(stopPressedAtMs, -1);
        EXPECT_EQ(acquireRunState().EndCause, cause);
        EXPECT_EQ(acquireRunState().RunScans, 0);
        const QStringList log = loggedTexts();
        EXPECT_TRUE(
            log.contains("Sonic frames 1 and 2 from the Vek do not both hold its idle "
                         "status 145 : a fault the Vek reports as it starts, or frames "
                         "read out of step"))
            << log.join("\n").toStdString();
        EXPECT_TRUE(log.filter("status byte").isEmpty());
        EXPECT_TRUE(log.filter("out of step with the Vek").isEmpty());
        EXPECT_FALSE(box.toolPowered());
    }
}

// The `scans` scans on file, each with the depth, time step and current of a frame the box sent,
// in order from the `first` it sent.
void expectSentFramesOnFile(const QString& path, const veksim::VekBox& box, int first,
                            qint64 scans) {
    const auto layout = readableRunFile(path);
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->scans, scans);
    const QByteArray all = platform::readWholeFile(path);
    for (qint64 n = 1; n <= layout->scans; ++n) {
        SCOPED_TRACE(n);
        ASSERT_GE(box.sonicFramesSent().size(), size_t(first + n - 1));
        const veksim::SentSonicFrame& sent = box.sonicFramesSent()[size_t(first + n - 2)];
        RecordReader r(all.mid(layout->scanOffset(n), int(layout->scanLength)));
        EXPECT_NEAR(r.i32(0) * 0.001, sent.depthCount * 0.0025, 0.0006);
        EXPECT_EQ(r.i32(4), sent.timeStep);
        EXPECT_NEAR(r.i16(int(layout->scanLength) - 20), box.config().tool.currentMa, 0.5);
    }
}

TEST_F(SonicRunTest, AFrameCutOffOrBytesBehindAFramePutTheNextOutOfStepWhichIsNeverOnFile) {
    // From the sixth frame on the box drops each frame's last byte (or its last 12 or 16, its
    // status byte among them), or sends three bytes more behind it; the seventh comes a second
    // after the sixth. Bytes short of a frame are a frame
    // on its way, and the run waits for them; the seventh frame's bytes make up the sixth, or
    // follow the three bytes. The seventh is then read out of step, and the sixth, which it does
    // not show whole, is not kept either (even where what it lacks is one of the ten bytes the
    // run does not decode): the run ends on frames out of step, naming no status (the byte read
    // for the seventh's, 0, is one of the unused word's or of the ten behind the status).
    struct Case {
        const char* name;
        void (*set)(veksim::Faults&);
    };
    const Case cases[] = {
        {"cut off", [](veksim::Faults& f) { f.missingTail = 1; }},
        // Cut across the status byte: the sixth frame's status place holds the seventh's first
        // byte, 0, which the run must not tell as the box's status.
        {"cut by 12 bytes", [](veksim::Faults& f) { f.missingTail = 12; }},
        {"cut by 16 bytes", [](veksim::Faults& f) { f.missingTail = 16; }},
        {"bytes behind", [](veksim::Faults& f) { f.extraAtStart = 3; }},
    };
    const QString cause =
        "the box's frames came out of step with the program (a byte lost or "
        "added on the line)";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepareSonic();
        veksim::Faults f;
        f.fromFrame = 6;
        c.set(f);
        veksim::VekBox& box = sonicBox(f);
        timeSampling(1.0f);
        // Stop comes 20 s into the stream, should the run not end by itself.
        stopAfter(box, 20000);
        msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
        startSonic();

        EXPECT_EQ(stopPressedAtMs, -1);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(decodedScan().ScansReceived, 5);
        // Frames 3 to 5 are on file, as the box sent them; the sixth and seventh are not.
        expectSentFramesOnFile(sonicFile(1), box, 3, 3);
        EXPECT_TRUE(msgbox.last().prompt.endsWith(
            "keeps the 3 scans of this run received before it ended."))
            << msgbox.last().prompt.toStdString();
        const QStringList log = loggedTexts();
        EXPECT_TRUE(log.contains("Run ended before Stop : " + cause));
        EXPECT_TRUE(
            log.contains("Sonic frame read out of step with the Vek : its depth and time "
                         "step do not follow the frame before"));
        EXPECT_TRUE(log.filter("Vek status changed").isEmpty());
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        EXPECT_FALSE(box.toolPowered());
    }
}

// A busy computer's line stands still inside a frame: from the fifth frame on, each frame's second
// half comes a second after its first, or four seconds. The run waits for the rest, and a line
// silent for three shots is told as a stream that stopped is, until bytes come again; the frame
// that then comes whole is kept, and the run goes on to Stop.
TEST_F(SonicRunTest, AFrameWhoseBytesStopMidFrameIsKeptOnceTheRestComes) {
    for (const int pauseMs : {1000, 4000}) {
        SCOPED_TRACE(pauseMs);
        prepareSonic();
        veksim::Faults f;
        f.fromFrame = 5;
        f.splitGapMs = pauseMs;
        veksim::VekBox& box = sonicBox(f);
        timeSampling(1.0f);
        linkScreen().StatusText = " Vek4 on COM1";
        const auto seen = watchForSilence(
            box, " No data from the Vek for 3 s - check the cable and the box", " Vek4 on COM1");
        stopAfter(box, 16000);
        startSonic();

        EXPECT_GE(stopPressedAtMs, 0);
        EXPECT_TRUE(acquireRunState().EndCause.isEmpty())
            << acquireRunState().EndCause.toStdString();
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
        // Frames past the fifth came, each after its pause, and each is on file as sent.
        const qint32 received = decodedScan().ScansReceived;
        ASSERT_GE(received, 6);
        expectSentFramesOnFile(sonicFile(1), box, 3, received - 2);
        EXPECT_EQ(seen->warnedAt >= 0, pauseMs > 3000);
        if (seen->warnedAt >= 0) {
            EXPECT_TRUE(seen->cleared);
        }
        EXPECT_EQ(linkScreen().StatusText, " Vek4 on COM1");
    }
}

// Three bytes that are no frame come behind the fifth frame while the program is held up (the
// screen busy for 3.5 s from the third frame's row on): the frames wait back to back, and the frame
// read after the fifth begins with those bytes. Its status byte comes from another place: neither
// it nor the fifth, which it does not show whole, is kept, and the run ends on frames out of step,
// naming no status. Every scan on file is a frame the box sent, as it sent it.
TEST_F(SonicRunTest, AFrameReadOutOfStepIsNeverOnFile) {
    veksim::Faults f;
    f.fromFrame = 5;
    f.extraAtStart = 3;
    veksim::VekBox& box = sonicBox(f, 6.0);
    timeSampling(1.0f);
    sonicScreen.afterDraw = [this] {
        if (sonicScreen.rows.size() == 1) clock().elapse(3500);
    };
    forceEndAfter(30000);
    msgbox.expect(vbOK, "the box's frames came out of step with the program");
    startSonic();
    EXPECT_FALSE(forced);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(loggedTexts().contains(
        "Run ended before Stop : the box's frames came out of step with the program (a byte "
        "lost or added on the line)"));
    EXPECT_TRUE(loggedTexts().filter("status byte").isEmpty());

    // Frames 3 and 4 are on file, each with the depth, time step and current the box sent.
    const auto layout = readableRunFile(sonicFile(1));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->scans, 2);
    const QByteArray all = platform::readWholeFile(sonicFile(1));
    for (qint64 n = 1; n <= layout->scans; ++n) {
        SCOPED_TRACE(n);
        ASSERT_GE(box.sonicFramesSent().size(), size_t(n + 2));
        const veksim::SentSonicFrame& sent = box.sonicFramesSent()[size_t(n + 1)];
        ASSERT_EQ(sent.number, n + 2);
        RecordReader r(all.mid(layout->scanOffset(n), int(layout->scanLength)));
        EXPECT_NEAR(r.i32(0) * 0.001, sent.depthCount * 0.0025, 0.0006);
        EXPECT_EQ(r.i32(4), sent.timeStep);
        EXPECT_NEAR(r.i16(int(layout->scanLength) - 20), box.config().tool.currentMa, 0.5);
    }
    EXPECT_TRUE(
        msgbox.last().prompt.endsWith("keeps the 2 scans of this run received before it ended."))
        << msgbox.transcript().toStdString();
}

TEST_F(SonicRunTest, AScanTheDiskRefusesEndsTheRunCutShortWithTheScansBeforeItOnFile) {
    FileSizeLimit limit;
    veksim::VekBox& box = sonicBox();
    timeSampling(1.0f);
    forceEndAfter(30000);
    const QString path = sonicFile(1);
    // The disk fills once three scans are on file; the limit goes once the run has seen it.
    clock().addListener([&limit, path](qint64) {
        if (acquireRunState().WriteFailed)
            limit.lift();
        else if (acquireRunState().RunScans == 3)
            limit.set(QFileInfo(path).size() + 10);
    });
    const QString cause = "the disk refused a scan of the run file";
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: " + cause + ".");
    startSonic();
    limit.lift();

    EXPECT_FALSE(forced);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(decodedScan().OverflowType, WriteRefusedKind);
    EXPECT_EQ(screen.windows, QStringList{"frmEventLog"});
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("The disk refused the scan of the run file " + path));
    EXPECT_TRUE(log.contains("Run ended before Stop : " + cause));
    // The fourth scan was refused and cut off; the three before it are whole.
    EXPECT_EQ(scansOnFile(path), 3);
    EXPECT_TRUE(msgbox.transcript().contains("keeps the 3 scans of this run"))
        << msgbox.transcript().toStdString();
    EXPECT_FALSE(box.toolPowered());
}

TEST_F(SonicRunTest, ABoxThatStopsSendingShowsSpeedZeroSoThatStopWorks) {
    veksim::Faults f;
    f.fromFrame = 7;
    f.streamStops = true;
    veksim::VekBox& box = sonicBox(f, 6.0);
    depthSampling(5.0f);
    // The operator tries Stop from 6.5 s on: the frames showed the winch moving, the sixth (6 s)
    // is the last.
    stopAfter(box, 6500);
    forceEndAfter(60000);
    startSonic();
    EXPECT_FALSE(forced);
    // Stop came two firing intervals after the last frame.
    EXPECT_GE(stopPressedAtMs, 1300);
    EXPECT_LE(stopPressedAtMs, 2000);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
}

// The speed each scan carries to the file is the winch's as the box's frames time it, though a
// frame is taken only once the next one's marks came: the frame before a pause of the stream once
// frames come again, the last at Stop. Down at 6 m/min all the while, the box goes quiet for 10 s
// once 6 scans are on file and then sends on, its clock counting only the shot before the next
// frame it sends; once 14 are on file, it goes quiet for good as the winch stands, and Stop is
// pressed 5 s later.
TEST_F(SonicRunTest, EachScanCarriesTheSpeedOfTheBoxsFramesThoughTakenLate) {
    veksim::VekBox& box = sonicBox({}, 6.0);
    depthSampling(5.0f);
    struct Quiet {
        qint64 pausedAt = -1, resumedAt = -1, stoppedAt = -1;
    };
    auto quiet = std::make_shared<Quiet>();
    clock().addListener([&box, quiet, this](qint64 now) {
        const qint32 scans = acquireRunState().RunScans;
        if (quiet->pausedAt < 0 && scans >= 6) {
            quiet->pausedAt = now;
            box.faults().streamStops = true;
        } else if (quiet->pausedAt >= 0 && quiet->resumedAt < 0 && now >= quiet->pausedAt + 10000) {
            quiet->resumedAt = now;
            box.faults().streamStops = false;
        } else if (quiet->resumedAt >= 0 && quiet->stoppedAt < 0 && scans >= 14) {
            quiet->stoppedAt = now;
            box.faults().streamStops = true;
            box.setWinchSpeed(0);
        } else if (quiet->stoppedAt >= 0 && now >= quiet->stoppedAt + 5000 && screen.stopEnabled) {
            runState().LoggingActive = false;
        }
    });
    forceEndAfter(60000);
    startSonic();

    EXPECT_FALSE(forced);
    ASSERT_GE(quiet->stoppedAt, 0);
    // Every frame the box sent is on file but the first two, which the run does not decode; the
    // box skipped the numbers of the shots it kept quiet through.
    const std::vector<veksim::SentSonicFrame>& sent = box.sonicFramesSent();
    const auto layout = readableRunFile(sonicFile(1));
    ASSERT_TRUE(layout);
    ASSERT_EQ(layout->scans, qint64(sent.size()) - 2);
    ASSERT_GE(layout->scans, 14);
    const QByteArray all = platform::readWholeFile(sonicFile(1));
    // What a scan is to the pauses, by the numbers of the frames the box sent around it.
    const auto placeOf = [&sent, &layout](qint64 n) -> QString {
        const int frame = sent[size_t(n + 1)].number;
        if (n == layout->scans) return "the last";
        if (sent[size_t(n + 2)].number > frame + 1) return "before the pause";
        if (sent[size_t(n)].number < frame - 1) return "after the pause";
        return "";
    };
    // From the third scan on the speed is measured through two intervals: each came with the
    // winch at 6 m/min, the one before the pause, the one after it and the last among them.
    QStringList places;
    for (qint64 n = 3; n <= layout->scans; ++n) {
        const QString place = placeOf(n);
        if (!place.isEmpty()) places << place;
        SCOPED_TRACE(QString("scan %1 %2").arg(n).arg(place).toStdString());
        EXPECT_NEAR(RecordReader(all.mid(layout->scanOffset(n), 12)).i32(8) / 100.0, 6.0, 0.2);
    }
    EXPECT_EQ(places, (QStringList{"before the pause", "after the pause", "the last"}));
}

// Every scan on file carries the speed of the box's frames, however the program reads them: down
// at 6 m/min, a shot a second, the program is held up in its draws for up to 1.8 s at a time and
// reads the frames in bursts. At 9600 baud a frame takes 3.15 s on the line, and the box sends
// every fourth shot, its time step counting from the frame it sent before. From the run's second
// reading on (the first is the mean with no reading before it) each scan's speed is within 1 %
// of 6.
TEST_F(SonicRunTest, ScansReadInBurstsCarryTheSpeedOfTheBoxsFrames) {
    for (const int baud : {115200, 9600}) {
        SCOPED_TRACE(baud);
        prepareSonic();
        sonicBox({}, 6.0, baud);
        depthSampling(5.0f);
        const int heldMs[] = {1800, 0, 700, 1300, 0, 200};
        size_t draws = 0;
        sonicScreen.afterDraw = [&] { clock().elapse(heldMs[draws++ % std::size(heldMs)]); };
        const qint32 scans = baud == 9600 ? 12 : 30;
        clock().addListener([scans](qint64) {
            if (acquireRunState().RunScans >= scans) runState().LoggingActive = false;
        });
        forced = false;
        forceEndAfter(200000);
        startSonic();

        EXPECT_FALSE(forced);
        const std::vector<double> speeds = fileSpeeds(sonicFile(1));
        ASSERT_GE(speeds.size(), size_t(scans));
        expectSpeedsFromTheSecondReading(speeds, 6.0, 3);
    }
}

// On a line slower than the shots the box sends one in four (at 9600 baud a frame of 1000 samples
// takes 3.15 s, a shot a second): the winch going down steadily at 6 m/min, the speed shown stays
// 6 from the run's first full reading until Stop, and Stop stays off, as on a fast line.
TEST_F(SonicRunTest, OnASlowLineTheSpeedShownStaysWhileTheWinchMoves) {
    prepareSonic();
    sonicBox({}, 6.0, 9600);
    depthSampling(5.0f);
    bool read = false;
    int fell = 0;
    clock().addListener([&](qint64) {
        if (!runState().LoggingActive) return;
        const double shown = runDisplays().Odometer[1].Value;
        if (std::abs(shown - 6.0) < 0.06) read = true;
        if (read && (shown == 0 || screen.stopEnabled)) ++fell;
        if (acquireRunState().RunScans >= 10) runState().LoggingActive = false;
    });
    forced = false;
    forceEndAfter(200000);
    startSonic();

    EXPECT_FALSE(forced);
    EXPECT_TRUE(read);
    EXPECT_EQ(fell, 0);
}

// The depth odometer shows the box's newest depth, though a frame is taken only once the next
// one's marks came: down at 6 m/min, a shot a second, the box goes quiet once 5 scans are on file;
// 3 s later the odometer shows the depth of the last frame it sent, not of the one before (10 cm
// higher). Its digits keep the colour the run's frames give them: the sonic run records every frame
// wherever the tool stands, here past the driller's depth, with no depth window of its own.
TEST_F(SonicRunTest, TheDepthOdometerShowsTheNewestFrameTheBoxSent) {
    veksim::VekBox& box = sonicBox({}, 6.0);
    depthSampling(5.0f);
    displayState().DrillerDepthValue = 50.0f;
    platform::COLORREF colour = statuscolour::warningRed;
    qint64 quietAt = -1;
    double shown = -1.0, newest = -1.0, before = -1.0;
    clock().addListener([&](qint64 now) {
        if (quietAt < 0 && acquireRunState().RunScans >= 5) {
            quietAt = now;
            box.faults().streamStops = true;
        } else if (quietAt >= 0 && shown < 0 && now >= quietAt + 3000) {
            const std::vector<veksim::SentSonicFrame>& sent = box.sonicFramesSent();
            if (sent.size() >= 2) {
                newest = sent.back().depthCount * 0.0025;
                before = sent[sent.size() - 2].depthCount * 0.0025;
            }
            shown = runDisplays().Odometer[0].Value;
            colour = runDisplays().Odometer[0].DigitColour;
            runState().LoggingActive = false;
        }
    });
    forceEndAfter(60000);
    startSonic();

    EXPECT_FALSE(forced);
    ASSERT_GE(newest, 0.0) << "the box sent no two frames before it went quiet";
    ASSERT_GT(std::abs(newest - before), 0.05) << "the winch did not move between the last shots";
    EXPECT_NEAR(shown, newest, 0.005);
    EXPECT_EQ(colour, statuscolour::white);
}

// The tool shoots every firing interval however the run is sampled: a stream silent for three
// shots is told as a time run's silent box is, until frames come again.
TEST_F(SonicRunTest, AStreamThatStopsIsShownUntilFramesComeAgain) {
    for (const bool depth : {false, true}) {
        SCOPED_TRACE(depth ? "depth" : "time");
        prepareSonic();
        veksim::Faults faults;
        faults.streamStops = true;
        faults.fromFrame = 5;
        veksim::VekBox& box = sonicBox(faults, depth ? 6.0 : 0.0);
        if (depth)
            depthSampling(5.0f);
        else
            timeSampling(0.5f);
        linkScreen().StatusText = " Vek4 on COM1";
        const qsizetype logBefore = loggedTexts().size();
        // Once the warning shows, the stream comes back.
        const auto seen = watchForSilence(
            box, " No data from the Vek for 3 s - check the cable and the box", " Vek4 on COM1");
        stopAfter(box, 20000, [&box] { box.setWinchSpeed(0); });
        startSonic();

        ASSERT_GE(seen->warnedAt, 0) << "no warning";
        // Three shots of a second after the last frame (not three sampling intervals), not before.
        EXPECT_GE(seen->warnedAt - seen->lastScanAt, 2900);
        EXPECT_LE(seen->warnedAt - seen->lastScanAt, 3200);
        EXPECT_TRUE(seen->cleared);
        EXPECT_EQ(loggedTexts().mid(logBefore).filter("No data from the Vek for 3 s").size(), 1);
        // Its end is logged too, with how long the stream stood: to the next shot at most.
        expectSilenceEndLogged(seen->warnedAt - seen->lastScanAt, 1000, logBefore);
        EXPECT_EQ(linkScreen().StatusText, " Vek4 on COM1");
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    }
}

// At 9600 baud a frame of 1000 samples takes 3.15 s on the line and a whole one comes every 4 s,
// three shots and more after the one before: its bytes come all the while, so the stream is not
// silent, and nothing says that no data comes. Stopped once three frames are taken.
TEST_F(SonicRunTest, AFrameOnTheSlowLineForLongerThanThreeShotsIsNoSilence) {
    veksim::BoxConfig config;
    config.tool = testing_support::useShippedTool("K318");
    config.startDepth = 100.0;
    ASSERT_EQ(config.baud, 9600);
    veksim::VekBox& box = ports.installBox(1, config);
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(1.0f);
    const QString bar = linkScreen().StatusText;
    QStringList shown;
    clock().addListener([&shown, this](qint64) {
        if (shown.isEmpty() || shown.last() != linkScreen().StatusText)
            shown << linkScreen().StatusText;
        if (decodedScan().ScansReceived >= 3 && screen.stopEnabled)
            runState().LoggingActive = false;
    });
    forceEndAfter(60000);
    startSonic();

    EXPECT_FALSE(forced);
    EXPECT_GE(decodedScan().ScansReceived, 3);
    // Frames a second apart by the box's clock, each four seconds after the one before.
    ASSERT_GE(box.sonicFramesSent().size(), 3u);
    EXPECT_EQ(box.sonicFramesSent()[1].number, 5);
    EXPECT_EQ(shown, QStringList{bar});
    EXPECT_TRUE(loggedTexts().filter("No data from the Vek").isEmpty())
        << loggedTexts().join("\n").toStdString();
}

TEST_F(SonicRunTest, ABoxPulledMidRunEndsTheRunAsALostLinkAndKeepsTheFile) {
    sonicBox();
    timeSampling(1.0f);
    // The box is pulled once three frames were recorded; no Stop is pressed.
    auto pulled = std::make_shared<bool>(false);
    clock().addListener([this, pulled](qint64) {
        if (*pulled || acquireRunState().RunScans < 3) return;
        *pulled = true;
        ports.hangUp(1);
    });
    forceEndAfter(30000);
    // One message names the lost link and the file kept; the power-down adds none.
    msgbox.expect(vbOK, "The link to the Vek on COM1 was lost during the run.");
    startSonic();

    EXPECT_TRUE(*pulled);
    EXPECT_FALSE(forced);
    expectEndedAsLostLink(screen, sonicFile(1), 3);
    EXPECT_FALSE(sonicScreen.panelShown);
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
    // Start is refused until a search finds the box again.
    EXPECT_TRUE(boxWatch().BoxLost);
}

TEST_F(SonicRunTest, ABoxGoneBeforeTheFirstFrameLeavesNoRunFileAndOneMessage) {
    // The box answers nothing from the set-up's first command, or its line hangs up as soon as
    // the stream was asked for, or as the frames that start the run come (none kept: a frame is
    // taken once the next one's marks came, the first two are never kept).
    const struct {
        const char* name;
        bool afterStream;
        int framesBefore;
    } cases[] = {{"set-up", false, 0}, {"stream", true, 0}, {"first frames", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool afterStream = c.afterStream;
        prepareSonic();
        veksim::VekBox& box = sonicBox();
        timeSampling(1.0f);
        if (afterStream) {
            auto pulled = std::make_shared<bool>(false);
            const int frames = c.framesBefore;
            clock().addListener([this, &box, pulled, frames](qint64) {
                if (*pulled || !box.streaming() || decodedScan().ScansReceived < frames) return;
                *pulled = true;
                ports.hangUp(1);
            });
        } else {
            box.faults().silent = true;
        }
        forceEndAfter(30000);
        const QString told =
            c.framesBefore > 0
                ? "The link to the Vek on COM1 was lost during the run, before its first scan."
                : "The link to the Vek on COM1 was lost before the run began.";
        msgbox.expect(vbOK, told);
        startSonic();

        EXPECT_EQ(msgbox.pending(), 0);
        ASSERT_FALSE(msgbox.shown().empty());
        // The screen is ready for the next run: nothing to stop, Start on.
        expectReadyAfterLinkLostBeforeRun(screen, msgbox.last().prompt, told);
        EXPECT_GE(decodedScan().ScansReceived, c.framesBefore);
        EXPECT_FALSE(forced);
        EXPECT_EQ(decodedScan().OverflowType, LinkLostKind);
        EXPECT_EQ(acquireRunState().RunScans, 0);
        EXPECT_TRUE(screen.windows.isEmpty()) << screen.windows.join(",").toStdString();
        EXPECT_FALSE(QFileInfo::exists(sonicFile(1)));
        EXPECT_TRUE(runState().RunFileName.isEmpty());
        EXPECT_TRUE(boxWatch().BoxLost);
        EXPECT_FALSE(sonicScreen.panelShown);
        if (!afterStream) {
            // Nothing after the first command left unanswered.
            EXPECT_FALSE(box.commandTexts().contains("#Sa"));
            EXPECT_TRUE(loggedTexts().contains(
                "The Vek on COM1 does not answer: the link to the box is lost"));
            // Its line is still open and the tool may still be powered: it gets the power-down.
            QStringList sent = box.commandTexts();
            sent.removeAll("Q");  // the status questions between commands
            ASSERT_GE(sent.size(), 2);
            EXPECT_EQ(sent.mid(sent.size() - 2), (QStringList{"X", "P"}));
            EXPECT_TRUE(loggedTexts().filter("Vek not powered down").isEmpty());
        }
    }
}

TEST_F(SonicRunTest, SetUpWindowWritesItsChoicesOnOkAndKeepsTheLastOnesOtherwise) {
    // Before any set-up the values are the window's first entries.
    EXPECT_EQ(runState().SonicSampleCount, 1000);
    EXPECT_EQ(runState().SonicGain, 3);
    EXPECT_FLOAT_EQ(runState().SonicFiringRate, 1.0f);
    EXPECT_EQ(sonicSetupCommand(runState().SonicFiringRate, runState().SonicGain,
                                runState().SonicSampleCount),
              "#Sp,200,100,3,3,1000");

    frmSonicSetup& w = frmSonicSetup::instance();
    EXPECT_EQ(w.windowTitle(), "  Sonic parameters");
    modal.expect("frmSonicSetup", [&](QDialog&) {
        EXPECT_EQ(w.numsamples.Text(), "1000");
        w.numsamples.setText("1500");
        w.firingrate.setText("2.0");
        w.softwaregain.setText("5");
        w.cmdOK->click();
    });
    w.showModal();
    EXPECT_EQ(runState().SonicSampleCount, 1500);
    EXPECT_EQ(runState().SonicGain, 5);
    EXPECT_FLOAT_EQ(runState().SonicFiringRate, 2.0f);
    EXPECT_FALSE(frmSonicSetup::isLoaded());

    // Closed without OK: the last run's values stay.
    frmSonicSetup& again = frmSonicSetup::instance();
    modal.expect("frmSonicSetup", [&](QDialog& d) {
        EXPECT_EQ(again.numsamples.Text(), "1000");  // each showing starts from the first entries
        d.close();
    });
    again.showModal();
    EXPECT_EQ(runState().SonicSampleCount, 1500);
    EXPECT_FLOAT_EQ(runState().SonicFiringRate, 2.0f);
}

}  // namespace
