// The diagnostics window against the in-process box on the virtual clock, and what it computes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "LinkTestSupport.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "link/Diagnostics.h"
#include "link/PolledScans.h"
#include "link/ScanFrame.h"
#include "link/frmDiagnostics.h"
#include "platform/Clock.h"
#include "platform/Numbers.h"
#include "state/DecodedScan.h"
#include "state/RunState.h"
#include "support/NumberBoxCases.h"

using veksim::BoxModel;

namespace {

// A Vek2Plus scan of counts: depth count, time step, channels, status, current.
OneBasedBuffer<qint32> vek2Scan(qint32 depthCount, int timeStep, const std::vector<int>& channels,
                                int status, int current) {
    std::vector<qint32> bytes = {(depthCount >> 16) & 0xFF, (depthCount >> 8) & 0xFF,
                                 depthCount & 0xFF, timeStep >> 8, timeStep & 0xFF};
    for (int c : channels) {
        bytes.push_back(c >> 8);
        bytes.push_back(c & 0xFF);
    }
    bytes.push_back(status);
    bytes.push_back(current);
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    for (size_t i = 0; i < bytes.size(); ++i) buffer(int(i) + 1) = bytes[i];
    return buffer;
}

TEST(DiagnosticsText, StatusBitsHighestFirstAndDashesForNoStatus) {
    EXPECT_EQ(Diag_checkbits(0x91), "1 0 0 1 0 0 0 1 ");
    EXPECT_EQ(diagStatusBitsText(0xD1), "1 1 0 1 0 0 0 1 ");
    EXPECT_EQ(diagStatusBitsText(0), "- - - - - - - -");
    EXPECT_EQ(diagStatusBitsText(-1), "- - - - - - - -");
}

TEST(DiagnosticsText, ALogOfMoreThanItsLimitSaysSoOnceAndTakesNoMore) {
    QString log(DiagLogLimit, 'x');
    bool full = false;
    // At the limit a line still goes in, so the log passes it by a line.
    EXPECT_TRUE(diagAppendLog(log, "line\r\n", full));
    EXPECT_FALSE(full);
    EXPECT_TRUE(diagAppendLog(log, "line\r\n", full));
    EXPECT_TRUE(full);
    EXPECT_TRUE(log.endsWith("line\r\nLog file FULL - please clear\r\n"));
    const QString kept = log;
    EXPECT_FALSE(diagAppendLog(log, "line\r\n", full));
    EXPECT_EQ(log, kept);
}

TEST(DiagnosticsText, TheWinchTestButtonOffersTheOtherState) {
    const std::pair<WinchTest, const char*> cases[] = {{WinchTest::Stopped, "RUN Winch test"},
                                                       {WinchTest::Running, "STOP Winch test"}};
    for (const auto& [state, caption] : cases) EXPECT_EQ(winchTestCaption(state), caption);
}

class DiagnosticsTest : public LinkTest {
  protected:
    void SetUp() override {
        LinkTest::SetUp();
        appState().VekComms = 1;
    }
    veksim::VekBox& box(BoxModel model = BoxModel::Vek4, int channels = 1) {
        veksim::BoxConfig c;
        c.model = model;
        if (channels != 1) c.tool = veksim::ToolSpec::counting("T", channels);
        return ports.installBox(1, c);
    }
    // The window open with the box found.
    frmDiagnostics& found() {
        frmDiagnostics& w = frmDiagnostics::instance();
        w.comfindVek_Click();
        return w;
    }
    // The texts of the window's status list, without time and marks.
    static QStringList listed(const frmDiagnostics& w) {
        QStringList texts;
        for (const platform::ListRow& row : w.diagstat.rows()) texts << row.display.mid(14);
        return texts;
    }
    static void type(frmDiagnostics& w, const QString& command) {
        w.singlecommand.setText(command);
        int key = 13;
        w.singlecommand_KeyPress(key);
    }
    // Presses "Stop Data Acquire" once `ms` have passed inside the loop.
    void stopAfter(frmDiagnostics& w, int ms) {
        stop_.setOnTick([&w, this] {
            stop_.setEnabled(false);
            w.comreset_Click();
        });
        stop_.setInterval(ms);
        stop_.setEnabled(true);
    }
    platform::Timer stop_;
};

TEST_F(DiagnosticsTest, OpensWaitingForTheBoxThenShowsItsStatus) {
    box();
    frmDiagnostics& w = frmDiagnostics::instance();
    EXPECT_TRUE(linkState().DiagnosticsOpen);
    EXPECT_EQ(w.lbstatusbits.Caption(), "- - - - - - - -");
    EXPECT_EQ(w.acqstatus, 12);
    EXPECT_FALSE(w.frsingle.Visible());
    EXPECT_FALSE(w.frbatch.Visible());
    EXPECT_TRUE(listed(w).contains("Diagnostics mode activated"));

    w.comfindVek_Click();
    EXPECT_EQ(w.lbstatusbits.Caption(), "1 0 0 1 0 0 0 1 ");
    EXPECT_EQ(w.acqstatus, 10);
    EXPECT_EQ(w.CTSStatus, 10);
    EXPECT_TRUE(w.frsingle.Visible());
    EXPECT_TRUE(w.comreset.Enabled());
    EXPECT_TRUE(w.fracq[0].toolvoltage.Visible());
    EXPECT_TRUE(w.fracq[1].lbvoltage.Visible());
}

// A status read before the window opened (the box found for a run, say) is not this window's:
// the bits stay blank, as with no status, until "Locate Vek" or a command reads one.
TEST_F(DiagnosticsTest, TheBitsAreBlankUntilTheWindowReadsAStatus) {
    box();
    LinkState& link = linkState();
    link.VekStatusByte = 0x91;
    link.VekLastStatus = 0x91;
    link.VekExpectedStatus = 0x91;
    frmDiagnostics& w = frmDiagnostics::instance();
    EXPECT_EQ(w.lbstatusbits.Caption(), "- - - - - - - -");
    EXPECT_EQ(w.acqstatus, 12);
    w.comfindVek_Click();
    EXPECT_EQ(w.lbstatusbits.Caption(), "1 0 0 1 0 0 0 1 ");
    EXPECT_EQ(w.acqstatus, 10);
}

// "Locate Vek" and "Stop Data Acquire" stay where they are while the notes above them change: on
// opening, once the box is found, and once a command is being typed.
TEST_F(DiagnosticsTest, TheButtonsUnderTheNotesNeverMove) {
    box();
    frmDiagnostics& w = frmDiagnostics::instance();
    w.resize(1024, 740);
    w.show();
    const auto buttonsAt = [&w] {
        QApplication::processEvents();
        QList<QPoint> at;
        for (const char* name : {"comfindVek", "comreset"})
            at << w.findChild<QPushButton*>(name)->mapTo(&w, QPoint());
        return at;
    };
    const QList<QPoint> opened = buttonsAt();
    w.comfindVek_Click();
    ASSERT_TRUE(w.picopen[1].Visible());
    EXPECT_EQ(buttonsAt(), opened);
    int key = 'Q';
    w.singlecommand_KeyPress(key);
    ASSERT_FALSE(w.picopen[1].Visible());
    EXPECT_EQ(buttonsAt(), opened);
}

TEST_F(DiagnosticsTest, AVek2PlusHidesTheVoltageAndNoBoxLeavesTheWindowAsOpened) {
    ports.installSilentLine(1);
    ports.installSilentLine(2);
    frmDiagnostics& w = found();
    EXPECT_FALSE(w.frsingle.Visible());
    EXPECT_FALSE(w.comreset.Enabled());
    EXPECT_EQ(w.lbstatusbits.Caption(), "- - - - - - - -");

    frmDiagnostics::unload();
    box(BoxModel::Vek2Plus);
    frmDiagnostics& again = found();
    EXPECT_TRUE(again.frsingle.Visible());
    for (const auto& f : again.fracq) {
        EXPECT_FALSE(f.toolvoltage.Visible());
        EXPECT_FALSE(f.lbvoltage.Visible());
    }
}

TEST_F(DiagnosticsTest, CommandsGoAsTypedAndAFailedOneIsListedWithoutAMessageBox) {
    veksim::VekBox& b = box();
    frmDiagnostics& w = found();
    b.clearCommands();
    type(w, "q");
    EXPECT_EQ(firstOf(b.commandTexts()), "q");
    EXPECT_EQ(w.singlecommand.Text(), "");
    // "q" is no command the box knows: its error bit shows in the status that follows. Any
    // message box would fail the test.
    EXPECT_EQ(linkState().VekStatusByte, 209);
    EXPECT_EQ(w.lbstatusbits.Caption(), "1 1 0 1 0 0 0 1 ");
    EXPECT_EQ(w.acqstatus, 12);
    EXPECT_TRUE(listed(w).contains("....Error - Vek Command error"))
        << listed(w).join('\n').toStdString();

    type(w, "Q");
    EXPECT_TRUE(listed(w).contains("Sent status command"));
    EXPECT_EQ(lastOf(b.commandTexts()), "Q");
    EXPECT_EQ(w.lbstatusbits.Caption(), "1 0 0 1 0 0 0 1 ");
}

TEST_F(DiagnosticsTest, ABatchSendsWhatFollowsAVOnlyWhenItsScansHaveStopped) {
    veksim::VekBox& b = box();
    frmDiagnostics& w = found();
    for (const char* c : {"Q", "V", "X"}) {
        w.batchcommand.setText(c);
        int key = 13;
        w.batchcommand_KeyPress(key);
    }
    EXPECT_TRUE(w.comsend.Enabled());
    b.clearCommands();
    // A scan is shown once the next begins to come.
    stopAfter(w, 4000);
    w.comsend_Click();
    const QStringList sent = b.commandTexts();
    ASSERT_FALSE(sent.isEmpty());
    SCOPED_TRACE(sent.join(' ').toStdString());
    EXPECT_EQ(firstOf(sent), "Q");
    // The last entry, with its status check.
    EXPECT_EQ(sent.mid(sent.size() - 2), QStringList({"X", "Q"}));
    const QStringList lines = listed(w);
    EXPECT_LT(lines.indexOf("Data acquisition started"), lines.indexOf("Data acquisition STOPPED"));
    EXPECT_LT(lines.indexOf("Data acquisition STOPPED"),
              lines.lastIndexOf("Command X sent to Vek4 OK."));
    EXPECT_GT(w.fracq[1].acqpoints.Text().toInt(), 3);
    EXPECT_FALSE(w.comreset.Enabled());
}

TEST_F(DiagnosticsTest, AVek2PlusScanIsLoggedAsCounts) {
    box(BoxModel::Vek2Plus);
    found();
    decodedScan().RunTime = 0;
    diag_GetValues(11, vek2Scan(1234, 5000, {100, 2000}, 129, 45));
    EXPECT_EQ(diagLogLineOfScan(), " 12.34   500   100     2000     129   45    0    \r\n");
    EXPECT_EQ(Diag_setheading(2), " Depth   Time  Chan1   Chan2    Status/Current/Volt");
    EXPECT_EQ(decodedScan().RunTime, 5000);

    // A scan of more channels than a scan holds shows the first 20.
    std::vector<int> many(21, 7);
    diag_GetValues(49, vek2Scan(0, 10, many, 129, 45));
    EXPECT_EQ(decodedScan().ScanChannels, 20);
    EXPECT_EQ(linkState().VekLastStatus, 129);
}

TEST_F(DiagnosticsTest, AStreamOfTwoChannelsFillsTheLogUnderItsHeading) {
    box(BoxModel::Vek2Plus, 2);
    frmDiagnostics& w = found();
    stopAfter(w, 2600);
    type(w, "V");
    EXPECT_EQ(w.loglabel.Text(), " Depth   Time  Chan1   Chan2    Status/Current/Volt");
    const QStringList lines = w.veklogdata.Text().split("\r\n", Qt::SkipEmptyParts);
    EXPECT_GE(lines.size(), 4);
    EXPECT_EQ(w.fracq[0].bytesperscan.Text(), "11");
    EXPECT_TRUE(listed(w).contains("Data acquisition STOPPED"));
}

TEST_F(DiagnosticsTest, AVek4LogsTheDepthInTheBoxsMetres) {
    // A Vek4 counts quarter centimetres: a tool at 20 m is logged at 20.00, not 80.00.
    veksim::BoxConfig c;
    c.startDepth = 20.0;
    ports.installBox(1, c);
    frmDiagnostics& w = found();
    stopAfter(w, 2600);
    type(w, "V");
    const QStringList lines = w.veklogdata.Text().split("\r\n", Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(firstOf(lines).startsWith(" 20.00   ")) << firstOf(lines).toStdString();
}

TEST_F(DiagnosticsTest, FramingFaultsEndTheLoop) {
    struct Case {
        const char* name;
        BoxModel model;
        int channels;
        std::function<void(veksim::Faults&)> fault;
        QString line;
        QString sampling = "TT50";
    } cases[] = {
        {"extra bytes", BoxModel::Vek2Plus, 2, [](veksim::Faults& f) { f.extraAtStart = 3; },
         " Expecting 11 Number chars in "},
        // Scans 4 s apart, each a byte short: the box broke it off, which the next one shows.
        {"missing tail", BoxModel::Vek4, 1, [](veksim::Faults& f) { f.missingTail = 1; },
         brokenScanLine, "TT400"},
        // Each scan from the third broken off half-way: the next one's head makes up exactly
        // the missing bytes, and is never logged as a scan.
        {"scans broken off half-way", BoxModel::Vek2Plus, 1,
         [](veksim::Faults& f) { f.missingTail = 5; }, brokenScanLine},
        // A Vek4 scan of 21 channels is 54 bytes: more than the window's buffer.
        {"too long", BoxModel::Vek4, 21, [](veksim::Faults&) {},
         "Too many characters in buffer : exit code 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDiagnostics::unload();
        c.fault(box(c.model, c.channels).faults());
        frmDiagnostics& w = found();
        stopAfter(w, 60000);
        const qint64 t0 = clock().elapsedMs();
        type(w, c.sampling);
        type(w, "V");
        const QStringList lines = listed(w);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.startsWith(c.line);
        })) << lines.join('\n').toStdString();
        // The box never went quiet part-way through a scan.
        EXPECT_FALSE(lines.contains("Time-out waiting for Vek data"));
        EXPECT_FALSE(w.acquiring());
        // Ended by the fault, well before the operator's Stop.
        EXPECT_LT(clock().elapsedMs() - t0, 30000);
    }
}

// A box that stops part-way through a scan is told as a time-out once it has stopped (no byte
// for 2 s and no whole scan for the looks), and the loop ends by itself, the scans before logged.
// A scan whose rest comes 4 s late is a scan, and a box that stops behind a whole scan (a depth
// stream, the winch standing) has that scan logged: neither is a time-out, and the loop goes on
// until Stop.
TEST_F(DiagnosticsTest, ABoxThatStopsPartWayThroughAScanIsATimeOut) {
    struct Case {
        const char* name;
        std::function<void(veksim::VekBox&)> fault;
        QString sampling;
        bool timeOut;
        int unlogged;  // frames the box began to send that are not logged (-1: not counted)
    } cases[] = {
        {"the box stops part-way through its third scan",
         [](veksim::VekBox& b) { b.faults().splitGapMs = 3600 * 1000; }, "TT50", true, 1},
        {"each scan's rest 4 s late", [](veksim::VekBox& b) { b.faults().splitGapMs = 4000; },
         "TT50", false, -1},
        // A scan every 10 cm at 6 m/min; the winch stands from 3.5 s on.
        {"a depth stream whose winch stops", [](veksim::VekBox& b) { b.setWinchSpeed(6.0); },
         "TD+40", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmDiagnostics::unload();
        veksim::VekBox& b = box();
        c.fault(b);
        platform::Timer winchStops([&b] { b.setWinchSpeed(0); }, 3500);
        frmDiagnostics& w = found();
        stopAfter(w, 30000);
        const qint64 t0 = clock().elapsedMs();
        type(w, c.sampling);
        winchStops.setEnabled(true);
        type(w, "V");
        winchStops.setEnabled(false);
        const QStringList lines = listed(w);
        EXPECT_EQ(lines.contains("Time-out waiting for Vek data"), c.timeOut)
            << lines.join('\n').toStdString();
        EXPECT_TRUE(lines.contains("Data acquisition STOPPED"));
        EXPECT_FALSE(w.acquiring());
        // A time-out ends the loop; otherwise Stop does.
        const qint64 elapsed = clock().elapsedMs() - t0;
        EXPECT_EQ(elapsed < 30000, c.timeOut) << elapsed;
        const int logged = w.fracq[1].acqpoints.Text().toInt();
        EXPECT_GE(logged, 2);
        if (c.unlogged >= 0) {
            EXPECT_EQ(logged, int(b.dataFramesSent().size()) - c.unlogged);
        }
    }
}

TEST_F(DiagnosticsTest, ALostLineIsLoggedAndSoIsItsReturn) {
    veksim::VekBox& b = box();
    frmDiagnostics& w = found();
    platform::Timer silence([&] { b.faults().silent = !b.faults().silent; }, 1500);
    silence.setEnabled(true);
    stopAfter(w, 4000);
    type(w, "V");
    silence.setEnabled(false);
    const QStringList lines = listed(w);
    EXPECT_GE(lines.indexOf("Communications re-established"), lines.indexOf("Communications lost"));
    EXPECT_GE(lines.indexOf("Communications lost"), 0);
}

TEST_F(DiagnosticsTest, ADepthPresetMustReadBackTheCountSent) {
    veksim::VekBox& b = box();
    frmDiagnostics& w = found();
    b.clearCommands();
    w.cominitdepth_Click();
    EXPECT_TRUE(b.commandTexts().contains("D200000"));
    EXPECT_TRUE(listed(w).contains("Depth successfully set to 500.00 metres"));
    EXPECT_DOUBLE_EQ(w.odometerValue(), 500.0);

    // The winch moves: the count read back is not the one sent.
    b.setWinchSpeed(30);
    w.cominitdepth_Click();
    EXPECT_EQ(lastOf(listed(w)), "Unable to set depth - is winch running ??");

    // A preset of 0 with no reply is no success either.
    b.setWinchSpeed(0);
    b.faults().unansweredDepth = 1;
    w.initdepth.setText("0");
    w.cominitdepth_Click();
    EXPECT_EQ(lastOf(listed(w)), "Unable to set depth - is winch running ??");

    // A depth beyond the box's counter is never sent, and ends nothing.
    b.faults().unansweredDepth = 0;
    b.clearCommands();
    w.initdepth.setText("100000");
    w.cominitdepth_Click();
    const QStringList lines = listed(w);
    EXPECT_EQ(lines.at(lines.size() - 2),
              "Depth preset not sent to Vek - depth beyond the Vek depth counter");
    EXPECT_EQ(lastOf(lines), "Unable to set depth - is winch running ??");
    for (const QString& c : b.commandTexts())
        EXPECT_FALSE(c.contains(QRegularExpression("^D-?[0-9]"))) << c.toStdString();
}

TEST_F(DiagnosticsTest, TheWinchTestShowsTheDepthAsARunDoes) {
    veksim::BoxConfig c;
    c.depthFactor = 1.02;
    veksim::VekBox& b = ports.installBox(1, c);
    equipmentState().CurrentWinchRec.DepthFactor = 1.02f;
    frmDiagnostics& w = found();
    w.cominitdepth_Click();
    ASSERT_TRUE(listed(w).contains("Depth successfully set to 500.00 metres"));
    w.comwinchtest_Click();
    EXPECT_EQ(w.comwinchtest.Caption(), "STOP Winch test");
    EXPECT_FALSE(w.cominitdepth.Enabled());
    clock().advance(1100);
    EXPECT_NEAR(w.odometerValue(), 500.0, 0.01);
    b.setWinchSpeed(60);
    clock().advance(2000);
    EXPECT_GT(w.odometerValue(), 500.5);
    w.comwinchtest_Click();
    EXPECT_EQ(w.comwinchtest.Caption(), "RUN Winch test");
    EXPECT_TRUE(w.cominitdepth.Enabled());
    EXPECT_FALSE(w.comwinchtest.Enabled());
    EXPECT_FALSE(w.depth_timer.Enabled());
}

TEST_F(DiagnosticsTest, WithNoWinchChosenTheWinchTestShowsTheBoxsMetres) {
    veksim::BoxConfig c;
    c.startDepth = 20.0;
    ports.installBox(1, c);
    equipmentState().CurrentWinchRec.DepthFactor = 0;
    frmDiagnostics& w = found();
    w.comwinchtest_Click();
    clock().advance(1100);
    EXPECT_NEAR(w.odometerValue(), 20.0, 0.01);
}

TEST_F(DiagnosticsTest, InFeetThePresetAndTheWinchTestSpeakFeet) {
    box();
    settings().DepthUnits = DepthUnits::Feet;
    settings().DepthUnitFactor = 3.28084;
    frmDiagnostics& w = found();
    EXPECT_EQ(w.findChild<QLabel*>("lbdepthheading")->text(), "DEPTH (feet)");
    EXPECT_EQ(w.findChild<QLabel*>("lbdepthunit")->text(), "feet");
    w.initdepth.setText("100.00");
    w.cominitdepth_Click();
    EXPECT_TRUE(listed(w).contains("Depth successfully set to 100.00 feet"));
    w.comwinchtest_Click();
    clock().advance(1100);
    EXPECT_NEAR(w.odometerValue(), 100.0, 0.01);
}

TEST_F(DiagnosticsTest, ClosingMidStreamEndsTheStreamFirstAndPutsTheProgramBack) {
    veksim::VekBox& b = box();
    linkState().CheckStatusAfterCommand = true;
    frmDiagnostics& w = found();
    w.optcheckstatus.setValue(0);
    w.comwinchtest_Click();
    platform::Timer closer([&w] { w.cmdclose_Click(); }, 2000);
    closer.setEnabled(true);
    type(w, "V");
    closer.setEnabled(false);
    EXPECT_FALSE(frmDiagnostics::isLoaded());
    EXPECT_FALSE(b.streaming());
    const QStringList lines = loggedTexts();
    EXPECT_LT(lines.indexOf("Data acquisition STOPPED"), lines.indexOf("Diagnostics mode closed"));
    EXPECT_LT(lines.indexOf("Winch test stopped"), lines.indexOf("Diagnostics mode closed"));
    // The winch test's depth requests wait while scans stream.
    EXPECT_FALSE(lines.contains("Obtaining depth - failed !"));
    EXPECT_FALSE(linkState().DiagnosticsOpen);
    EXPECT_TRUE(linkState().CheckStatusAfterCommand);
    // The event log no longer feeds the window's list.
    logstatus("after", false, "BLK");
    EXPECT_EQ(lastOf(loggedTexts()), "after");
}

TEST_F(DiagnosticsTest, TheCloseBoxClosesAsCloseDoes) {
    box();
    linkState().CheckStatusAfterCommand = true;
    frmDiagnostics& w = found();
    w.optcheckstatus.setValue(0);
    type(w, "Q");
    w.close();
    EXPECT_FALSE(frmDiagnostics::isLoaded());
    EXPECT_FALSE(linkState().DiagnosticsOpen);
    EXPECT_TRUE(linkState().CheckStatusAfterCommand);
    EXPECT_EQ(lastOf(loggedTexts()), "Diagnostics mode closed");
}

}  // namespace

TEST_F(DiagnosticsTest, TheDepthSetupValueRefusesWhatNoDepthCanBe) {
    box();
    frmDiagnostics* w = nullptr;
    const NumberBox boxes[] = {
        {"Diagnostics", "Depth setup value", "for the depth setup value.", "12.5", "12.5",
         [&] {
             if (!w) w = &found();
         },
         [&](const QString& text) { w->initdepth.setText(text); }, [&] { w->cominitdepth_Click(); },
         [&] { return CStr(w->odometerValue()); }},
    };
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}
