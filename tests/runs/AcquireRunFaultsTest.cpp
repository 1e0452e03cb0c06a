// The main logging run against each way the box misbehaves: the run ends as its kind says, every
// accepted scan is in the run file, the tool is powered down and the program goes on.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <memory>

#include "AcquireRunSupport.h"
#include "datafiles/RunFileHelpers.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "runs/BufferOverflowReport.h"
#include "runs/frmBufferOverflow.h"

namespace {

struct FaultCase {
    const char* name;
    void (*set)(veksim::Faults&);
    bool depthRun;       // sampled by depth with the winch moving
    qint16 kind;         // OverflowType afterwards
    const char* window;  // the window the end opens
    QStringList lines;   // event-log lines the run must have written
    // Why the run ended, as the message and the end report name it (empty: Stop ended it, and
    // nothing is told).
    QString cause;
};

TEST_F(AcquireRunTest, EachBoxFaultEndsTheRunAsItsKindSays) {
    const FaultCase cases[] = {
        {"extra-start",
         [](veksim::Faults& f) { f.extraAtStart = 3; },
         false,
         1,
         "frmBufferOverflow",
         {"Buffer overflow type 1 acquiring Vek data"},
         "the box sent bytes that are not a scan after a scan of 14 bytes"},
        // Junk behind the rest of a frame is no scan of the run: found where the next scan should
        // start, it ends the run as kind 1, whose report reads it.
        {"extra-wait",
         [](veksim::Faults& f) {
             f.splitGapMs = 30;
             f.extraWhileAwaited = 80;
         },
         false,
         1,
         "frmBufferOverflow",
         {"Buffer overflow type 1 acquiring Vek data"},
         "the box sent bytes that are not a scan after a scan of 14 bytes"},
        {"wrong-channels",
         [](veksim::Faults& f) { f.channelDelta = 1; },
         false,
         3,
         "frmEventLog",
         {"Unexpected number channels of data from Vek = 2",
          "Contact CORVAN - possible problems with Tool/Winch file"},
         "the box sent scans of another channel count than the tool's"},
        // A scan of no bytes cannot be deciphered: it gives no channel.
        {"empty-frames",
         [](veksim::Faults& f) { f.emptyFrames = true; },
         false,
         3,
         "frmEventLog",
         {"Problems deciphering data from Vek", "Unexpected number channels of data from Vek = 0"},
         "the box sent a scan that could not be deciphered"},
        {"over-current",
         [](veksim::Faults& f) { f.currentMa = 350; },
         false,
         4,
         "frmEventLog",
         {"Tool current was 350 ma", "Exceeds factory recommended maximum of 300 ma",
          "Tool shut down."},
         "the tool current passed its limit and the tool was shut down"},
        // The box was still sending: nothing timed out or overflowed. The log tells the frame it
        // broke off, with the bytes it sent of it.
        {"missing-tail",
         [](veksim::Faults& f) { f.missingTail = 1; },
         false,
         0,
         "frmContinue",
         {"Scan broken off part-way by the Vek : the next scan began inside it",
          "Expected 14 chars.  Rec'd 13 chars"},
         "the box broke off a scan part-way (the next scan began inside it)"},
        // The report counts the frame's own bytes, not those of the next, read to show it whole.
        {"status",
         [](veksim::Faults& f) { f.frameStatus = 0x95; },
         false,
         0,
         "frmContinue",
         {"Buffer overflow type 0 acquiring Vek data", "Expected 14 chars.  Rec'd 14 chars",
          "Vek status changed during the run : status byte received 149, expected 145"},
         "the box's status changed: it sent status byte 149 (Vek receiver has timed out) where "
         "its idle status 145 was expected"},
        {"split", [](veksim::Faults& f) { f.splitGapMs = 40; }, false, 0, "frmContinue", {}, {}},
        {"stream-stops",
         [](veksim::Faults& f) {
             f.streamStops = true;
             f.fromFrame = 12;
         },
         true,
         0,
         "frmContinue",
         {},
         {}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        veksim::Faults faults;
        // Some scans are recorded before the trouble starts.
        faults.fromFrame = 8;
        c.set(faults);
        veksim::VekBox& box =
            boxFor("K101", faults, veksim::BoxModel::Vek4, c.depthRun ? 6.0 : 0.0, 20.0);
        equipmentState().CurrentToolRec.MaxCurrent = 250;
        if (c.depthRun)
            depthSampling(5.0f);
        else
            timeSampling(0.5f);
        stopAfter(box, 6000);
        // One message names the cause and the scans kept; the lamps stop saying all is well.
        if (!c.cause.isEmpty()) msgbox.expect(vbOK, c.cause);
        start();
        EXPECT_EQ(msgbox.pending(), 0);

        EXPECT_EQ(decodedScan().OverflowType, c.kind);
        ASSERT_EQ(screen.windows, QStringList{c.window});
        const QStringList log = loggedTexts();
        for (const QString& line : c.lines) EXPECT_TRUE(log.contains(line)) << line.toStdString();
        const bool normal = c.kind == 0;
        if (!c.lines.filter("Expected ").isEmpty() || c.kind == 1) {
            EXPECT_EQ(log.filter("Expected ").size(), 1);
        }
        if (c.lines.filter("Buffer overflow type").isEmpty() && c.kind != 1) {
            EXPECT_TRUE(log.filter("Buffer overflow type").isEmpty());
        }
        // Nothing waits a limited time for a frame's rest, so nothing times out.
        EXPECT_TRUE(log.filter("Time-out").isEmpty())
            << log.filter("Time-out").join("|").toStdString();
        EXPECT_TRUE(log.filter("Elapsed waiting time").isEmpty());
        // The end report says why the run ended when it was cut short, and only then; the
        // after-run choice heads "LOGGING RUN ENDED BEFORE STOP" by the same cause.
        EXPECT_EQ(log.filter("Run ended before Stop : ").size(), c.cause.isEmpty() ? 0 : 1);
        EXPECT_EQ(acquireRunState().EndCause, c.cause);
        if (!c.cause.isEmpty()) {
            EXPECT_TRUE(log.contains("Run ended before Stop : " + c.cause));
            EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
        }
        // The box answered the power-down with its idle status: its lamp says so.
        EXPECT_TRUE(log.contains("Vek powered down OK"));
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Vek), lampGreen());
        // Every scan the run accepted is in the file, whole. The current is the tool's from
        // power-on: that run ends on its first decoded scan, the run's reference, and leaves no
        // file of a header alone.
        const bool fileLeft = QString(c.name) != "over-current";
        EXPECT_EQ(QFileInfo::exists(runFile(1)), fileLeft);
        const qint32 scans = fileLeft ? scansOnFile(runFile(1)) : 0;
        EXPECT_EQ(scans, acquireRunState().RunScans);
        EXPECT_FALSE(box.toolPowered());
        EXPECT_FALSE(screen.loggingTime);
        EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
        EXPECT_EQ(appState().ProgramState, normal ? ProgramState::Off : ProgramState::Acquire);
        EXPECT_EQ(screen.startEnabled, normal);
        EXPECT_EQ(screen.stopEnabled, !normal);
        if (fileLeft) {
            EXPECT_GE(scans, 4);
        }
        if (QString(c.name) == "stream-stops") {
            // The box fell silent with the winch moving: Stop came 2 s after the last scan.
            EXPECT_GE(scans, 7);
            EXPECT_EQ(runState().LoggingActive, false);
        }
    }
}

TEST_F(AcquireRunTest, BytesThatAreNoScanAreReportedAgainstTheRunsScanLength) {
    // Junk (0x55, taken for a length of 85) right behind a whole 14-byte scan, or with the second
    // half of a split one: the report names the scans' length and says what followed the last.
    struct Case {
        const char* name;
        void (*set)(veksim::Faults&);
    } cases[] = {
        {"extra-start", [](veksim::Faults& f) { f.extraAtStart = 3; }},
        {"extra-wait",
         [](veksim::Faults& f) {
             f.splitGapMs = 30;
             f.extraWhileAwaited = 80;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        veksim::Faults faults;
        faults.fromFrame = 8;
        c.set(faults);
        veksim::VekBox& box = boxFor("K101", faults);
        timeSampling(0.5f);
        stopAfter(box, 6000);
        msgbox.expect(vbOK, "the box sent bytes that are not a scan after a scan of 14 bytes");
        start();
        EXPECT_EQ(msgbox.pending(), 0);
        ASSERT_EQ(decodedScan().OverflowType, 1);

        const DecodedScan& scan = decodedScan();
        EXPECT_EQ(scan.RxScanLength, 14);
        const QStringList log = loggedTexts();
        ASSERT_EQ(log.filter("Expected ").size(), 1);
        EXPECT_TRUE(log.filter("Expected ").first().startsWith("Expected 14 chars.  Rec'd "))
            << log.filter("Expected ").first().toStdString();
        // The byte taken for a length follows the last whole scan in the report's bytes.
        ASSERT_GE(scan.ScanBytesRead, 15);
        EXPECT_EQ(scan.ScanBuffer(15), 0x55);

        const OverflowAnalysis a = analyseOverflow();
        const QStringList window =
            bufferOverflowWindowLines(a, scan.RxBytesWaiting, 0.0f, "f", "e", scan.RxNotAScan);
        EXPECT_TRUE(window.contains("  Buffer should have contained 14 characters however there"));
        EXPECT_TRUE(window.contains("  The bytes that followed the last scan were not a scan."));
        // The first 14 bytes are the last scan the run took, at the tool's depth.
        EXPECT_TRUE(
            window.contains("  Initial buffer bytes give values :  Depth 20.00  time 500 "
                            "msecs"))
            << window.join("|").toStdString();
        const QStringList report = bufferOverflowReport("t");
        EXPECT_TRUE(
            report.filter("   Buffer overflow type 1 expected 14 chars, received ").size() == 1)
            << report.join("|").toStdString();
        EXPECT_TRUE(report.contains("   The bytes that followed the last scan were not a scan."));
    }
}

// A scan that arrives short is made up to its length by the next frames' first bytes (10 m/min by
// 2 cm: a frame every 120 ms). It is not kept: the run ends on it as a scan the box broke off (the
// next frame's start is inside it), and every scan on file is one the box sent, as it sent it.
TEST_F(AcquireRunTest, AShortScanMadeUpByTheNextFrameIsNeverOnFile) {
    constexpr int shortFrame = 30;
    // Every frame from the thirtieth on is short; one short of eight bytes is made up by two of
    // the next frames, which the box sends within the wait when the winch goes faster.
    const struct {
        int tail;
        double speed;  // metres a minute
    } cases[] = {{1, 10.0}, {8, 20.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        prepare();
        veksim::Faults faults;
        faults.fromFrame = shortFrame;
        faults.missingTail = c.tail;
        veksim::VekBox& box = boxFor("K101", faults, veksim::BoxModel::Vek4, c.speed, 20.0);
        depthSampling(2.0f);
        stopAfter(box, 20000);
        const size_t before = msgbox.shown().size();
        msgbox.expect(vbOK, "the box broke off a scan part-way (the next scan began inside it)");
        start();
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(stopPressedAtMs, -1);
        EXPECT_EQ(decodedScan().OverflowType, 0);
        EXPECT_EQ(screen.windows, QStringList{"frmContinue"});

        // The file holds the frames the box sent before the short one, from the first recorded
        // (the third decoded arms the depth step), each at the depth the box sent.
        const std::vector<double> depths = fileDepths(runFile(1));
        std::vector<double> sent;
        for (const veksim::SentDataFrame& f : box.dataFramesSent())
            if (f.number >= 4 && f.number < shortFrame) sent.push_back(f.depthCount * 0.0025);
        ASSERT_EQ(depths.size(), sent.size());
        for (size_t i = 0; i < sent.size(); ++i) ASSERT_NEAR(depths[i], sent[i], 0.0006) << i;
        // Each with the current and voltage the box sent: those of the first.
        const auto layout = readableRunFile(runFile(1));
        ASSERT_TRUE(layout);
        const QByteArray all = platform::readWholeFile(runFile(1));
        const qint64 trailer = 8 + 4 * qint64(layout->channels);
        const QByteArray first = all.mid(layout->scanOffset(1) + trailer, 4);
        for (qint64 n = 1; n <= layout->scans; ++n)
            ASSERT_EQ(all.mid(layout->scanOffset(n) + trailer, 4), first) << "scan " << n;
        // The message counts the scans on file.
        EXPECT_EQ(acquireRunState().RunScans, qint32(sent.size()));
        ASSERT_EQ(msgbox.shown().size(), before + 1);
        EXPECT_TRUE(msgbox.last().prompt.endsWith("keeps the " + QString::number(sent.size()) +
                                                  " scans of this run received before it ended."))
            << msgbox.transcript().toStdString();
    }
}

TEST_F(AcquireRunTest, ABoxPulledMidRunEndsTheRunAsALostLinkAndKeepsTheFile) {
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    // The box is pulled once ten scans were recorded; no Stop is pressed.
    auto pulled = std::make_shared<bool>(false);
    clock().addListener([this, pulled](qint64) {
        if (*pulled || acquireRunState().RunScans < 10) return;
        *pulled = true;
        ports.hangUp(1);
    });
    // Stop much later, should the run not see the line gone.
    stopAfter(box, 30000);
    // One message names the lost link and the file kept; the power-down adds none.
    msgbox.expect(vbOK, "The link to the Vek on COM1 was lost during the run.");
    const qint64 began = clock().elapsedMs();
    auto pulledAt = std::make_shared<qint64>(-1);
    clock().addListener([pulled, pulledAt](qint64 now) {
        if (*pulled && *pulledAt < 0) *pulledAt = now;
    });
    start();

    EXPECT_TRUE(*pulled);
    expectEndedAsLostLink(screen, runFile(1), 10);
    // Nothing is sent to the dead line: the end follows at once, not after seconds of waits.
    ASSERT_GE(*pulledAt, began);
    EXPECT_LT(clock().elapsedMs() - *pulledAt, 500);
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
}

TEST_F(AcquireRunTest, ABoxGoneBeforeTheFirstScanLeavesNoNewRunFileAndOneMessage) {
    // The box stops answering at the set-up's first command, or its line hangs up as soon as the
    // stream was asked for, or once the frames that start a new run came (the third, the run's
    // reference, is not kept); into a new run, or appended to the latest, which keeps its bytes.
    struct Case {
        const char* name;
        bool append;
        bool afterStream;
        int framesBefore;  // frames read before the line hangs up
    } cases[] = {
        {"new run, set-up", false, false, 0},    {"new run, stream", false, true, 0},
        {"new run, two frames", false, true, 2}, {"append, set-up", true, false, 0},
        {"append, stream", true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        QByteArray latest;
        if (c.append) {
            // Logging down slowly, sampled by time, as the append will.
            veksim::VekBox& first = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.6, 20.0);
            timeSampling(0.5f);
            stopAfter(first, 3000, [&first] { first.setWinchSpeed(0); });
            start();
            ASSERT_GT(scansOnFile(runFile(1)), 0);
            latest = platform::readWholeFile(runFile(1));
            screen.windows.clear();
            screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
        }
        veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.6, 21.0);
        timeSampling(0.5f);
        if (c.afterStream) {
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
        // The frames that start the run came: it began, but nothing of it was kept.
        const QString told =
            c.framesBefore > 0
                ? "The link to the Vek on COM1 was lost during the run, before its first scan."
                : "The link to the Vek on COM1 was lost before the run began.";
        clock().awaiting("the run's own end on the lost link");
        msgbox.expect(vbOK, told);
        start();

        EXPECT_EQ(msgbox.pending(), 0);
        ASSERT_FALSE(msgbox.shown().empty());
        expectReadyAfterLinkLostBeforeRun(screen, msgbox.last().prompt, told);
        EXPECT_EQ(decodedScan().OverflowType, LinkLostKind);
        EXPECT_GE(decodedScan().ScansReceived, c.framesBefore);
        EXPECT_EQ(acquireRunState().RunScans, 0);
        // No window but the choice of the run file.
        EXPECT_EQ(screen.windows, c.append ? QStringList{"frmDataFileExists"} : QStringList{});
        EXPECT_TRUE(boxWatch().BoxLost);
        // A box that did not answer is sent nothing after the power-down but the closing one.
        if (!c.afterStream) {
            EXPECT_FALSE(box.commandTexts().contains("V"));
            EXPECT_FALSE(box.commandTexts().contains("PA35"));
            // Its line is still open and the tool may still be powered: it gets the power-down.
            QStringList sent = box.commandTexts();
            sent.removeAll("Q");  // the status questions between commands
            ASSERT_GE(sent.size(), 2);
            EXPECT_EQ(sent.mid(sent.size() - 2), (QStringList{"X", "P"}));
            EXPECT_TRUE(loggedTexts().filter("Vek not powered down").isEmpty());
        }
        if (c.append) {
            EXPECT_EQ(platform::readWholeFile(runFile(1)), latest);
        } else {
            EXPECT_FALSE(QFileInfo::exists(runFile(1)));
            EXPECT_TRUE(runState().RunFileName.isEmpty());
        }
        EXPECT_FALSE(QFileInfo::exists(runFile(2)));
        // The lines for a file that is not there are not written.
        EXPECT_FALSE(loggedTexts().contains("NOTE : No data scans written to file."));
        // The end says what became of the box: silent, or its line hung up.
        const QString silent = "The Vek on COM1 does not answer: the link to the box is lost";
        const QString hungUp = "The line to the Vek on COM1 hung up: the link to the box is lost";
        EXPECT_EQ(loggedTexts().contains(silent), !c.afterStream);
        EXPECT_EQ(loggedTexts().contains(hungUp), c.afterStream);
    }
}

// A caliper tool's run starts from its arm's window: a box gone before the first scan leaves
// the caliper button to start from, as a fresh run panel for the tool does, and Start off.
TEST_F(AcquireRunTest, ACaliperToolsBoxGoneBeforeTheFirstScanLeavesItsArmsButton) {
    veksim::VekBox& box = boxFor("K160");
    timeSampling(0.5f);
    box.faults().silent = true;
    clock().awaiting("the run's own end on the lost link");
    msgbox.expect(vbOK, "The link to the Vek on COM1 was lost before the run began.");
    start();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(decodedScan().OverflowType, LinkLostKind);
    EXPECT_TRUE(screen.caliperShown);
    EXPECT_FALSE(screen.startEnabled);
    EXPECT_FALSE(screen.stopEnabled);
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
}

TEST_F(AcquireRunTest, ALinkLostInARunLooksOnEveryLampAsOneLostBetweenRuns) {
    // A box that stops answering on a line still up (its CTS asserted, as a hung box's is), or
    // whose line hangs up mid-run: the lamps and the status bar end as the watch between runs
    // leaves them when it finds the box gone.
    struct Case {
        const char* name;
        bool hangUp;
    } cases[] = {{"no answer, line up", false}, {"line hung up", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        veksim::VekBox& box = boxFor("K101");
        timeSampling(0.5f);
        if (c.hangUp) {
            auto pulled = std::make_shared<bool>(false);
            clock().addListener([this, pulled](qint64) {
                if (*pulled || acquireRunState().RunScans < 3) return;
                *pulled = true;
                ports.hangUp(1);
            });
        } else {
            box.faults().unansweredStatus = 1000;
        }
        stopAfter(box, 30000);
        // A box silent from the set-up on is lost before the run began.
        msgbox.expect(vbOK, c.hangUp
                                ? "The link to the Vek on COM1 was lost during the run."
                                : "The link to the Vek on COM1 was lost before the run began.");
        start();
        EXPECT_EQ(msgbox.pending(), 0);
        ASSERT_EQ(decodedScan().OverflowType, LinkLostKind);

        const LinkLamps& lamps = mainScreenLamps();
        EXPECT_EQ(lamps.colour(Lamp::Status_Comms), lampRed());
        EXPECT_EQ(lamps.colour(Lamp::Status_Vek), lampRed());
        EXPECT_EQ(lamps.colour(Lamp::Status_Data), lampGrey());
        EXPECT_EQ(lamps.colour(Lamp::Status_Depth), lampGrey());
        EXPECT_EQ(linkScreen().StatusPicture, "VeknotOK");
        EXPECT_EQ(linkScreen().StatusText, " Link to the Vek on COM1 lost ");
    }
}

TEST_F(AcquireRunTest, ASetUpCommandTheBoxAnswersWithAnErrorIsToldForThatCommand) {
    // The box answers every status question with its command-error bit: each command of the
    // set-up shows its own message with the status the box answered to it, and the run goes on
    // to its stream; the box did answer, so the link is not lost.
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    box.faults().statusBits = 0x40;
    stopAfter(box, 2000);
    msgbox.answerAllWith(vbOK);
    start();

    const auto& shown = msgbox.shown();
    ASSERT_GE(shown.size(), 2u) << msgbox.transcript().toStdString();
    EXPECT_EQ(shown[0].prompt, "Problems sending this command to Vek > X\r\nError : 209");
    EXPECT_EQ(shown[1].prompt, "Problems sending this command to Vek > P\r\nError : 209");
    for (const auto& call : shown) {
        if (!call.prompt.startsWith("Problems sending")) continue;
        EXPECT_TRUE(call.prompt.startsWith("Problems sending this command to Vek > "))
            << call.prompt.toStdString();
        EXPECT_TRUE(call.prompt.endsWith("\r\nError : 209")) << call.prompt.toStdString();
    }
    EXPECT_TRUE(box.commandTexts().contains("V"));
    EXPECT_NE(decodedScan().OverflowType, LinkLostKind);
    EXPECT_FALSE(boxWatch().BoxLost);
}

TEST_F(AcquireRunTest, ASilentBoxInATimeRunIsShownUntilScansComeAgain) {
    veksim::Faults faults;
    faults.streamStops = true;
    faults.fromFrame = 8;
    veksim::VekBox& box = boxFor("K101", faults);
    timeSampling(1.0f);
    linkScreen().StatusText = " Vek4 on COM1";
    // Once the warning shows, the stream comes back.
    const auto seen = watchForSilence(box, " No data from the Vek for 3 s", " Vek4 on COM1");
    stopAfter(box, 20000);
    start();

    ASSERT_GE(seen->warnedAt, 0) << "no warning";
    // Three sampling intervals after the last scan, not before.
    EXPECT_GE(seen->warnedAt - seen->lastScanAt, 2900);
    EXPECT_LE(seen->warnedAt - seen->lastScanAt, 3700);
    EXPECT_TRUE(seen->cleared);
    EXPECT_EQ(linkScreen().StatusText, " Vek4 on COM1");
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    // The silence's end is logged as its start was, with how long the box was silent: from its
    // last byte to the first of the next scan, which came with the next sampling interval.
    expectSilenceEndLogged(seen->warnedAt - seen->lastScanAt, 1000);
}

// A silence that goes on is counted on in the status bar, a whole second at a time, in the
// warning's own words (it said "3 s" through a silence of ten); the event log tells its start and
// its end once each.
TEST_F(AcquireRunTest, ASilentBoxsWarningCountsTheSilenceOn) {
    veksim::Faults faults;
    faults.streamStops = true;
    faults.fromFrame = 8;
    veksim::VekBox& box = boxFor("K101", faults);
    timeSampling(1.0f);
    linkScreen().StatusText = " Vek4 on COM1";
    const qsizetype logBefore = loggedTexts().size();
    // The seconds each warning counted, and when it first showed.
    std::vector<std::pair<int, qint64>> counted;
    clock().addListener([&box, &counted](qint64 now) {
        static const QRegularExpression warning(
            "^ No data from the Vek for (\\d+) s - check the cable and the box$");
        const QRegularExpressionMatch m = warning.match(linkScreen().StatusText);
        if (!m.hasMatch()) return;
        const int seconds = m.captured(1).toInt();
        if (counted.empty() || counted.back().first != seconds) counted.emplace_back(seconds, now);
        // Ten seconds of silence, then the stream comes back.
        if (seconds >= 10) box.faults().streamStops = false;
    });
    stopAfter(box, 25000);
    start();

    std::vector<int> seconds;
    for (const auto& c : counted) seconds.push_back(c.first);
    EXPECT_EQ(seconds, (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10}));
    // Each next second shows when it has come, within a pass of the run's loop.
    for (size_t i = 1; i < counted.size(); ++i) {
        EXPECT_GE(counted[i].second - counted[i - 1].second, 850) << counted[i].first;
        EXPECT_LE(counted[i].second - counted[i - 1].second, 1150) << counted[i].first;
    }
    EXPECT_EQ(linkScreen().StatusText, " Vek4 on COM1");
    const QStringList log = loggedTexts().mid(logBefore);
    EXPECT_EQ(log.filter("No data from the Vek for ").size(), 1);
    EXPECT_EQ(log.filter("Data from the Vek again after ").size(), 1);
}

TEST_F(AcquireRunTest, OnlyAVek4ToolDrawingMoreThanItsFactoryMaximumIsShutDown) {
    struct CurrentCase {
        const char* name;
        veksim::BoxModel model;
        int maxCurrent;
        double currentMa;
        qint16 kind;
    };
    // The factory maximum is 1.2 times the tool's, and only a current above it counts.
    const CurrentCase cases[] = {
        {"Vek4 at the maximum", veksim::BoxModel::Vek4, 250, 300, 0},
        {"Vek4 above it", veksim::BoxModel::Vek4, 250, 301, 4},
        {"Vek2Plus far above it", veksim::BoxModel::Vek2Plus, 100, 200, 0},
    };
    for (const CurrentCase& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        veksim::Faults faults;
        faults.currentMa = c.currentMa;
        veksim::VekBox& box = boxFor("K101", faults, c.model);
        equipmentState().CurrentToolRec.MaxCurrent = c.maxCurrent;
        timeSampling(0.5f);
        stopAfter(box, 3000);
        // The current the run saw while the tool was on.
        auto seen = std::make_shared<float>(0.0f);
        clock().addListener([seen](qint64) { *seen = std::max(*seen, decodedScan().ToolCurrent); });
        if (c.kind == 4) msgbox.expect(vbOK, "the tool current passed its limit");
        start();
        EXPECT_NEAR(*seen, c.currentMa, 0.5);
        EXPECT_EQ(decodedScan().OverflowType, c.kind);
        EXPECT_EQ(screen.windows, QStringList{c.kind == 0 ? "frmContinue" : "frmEventLog"});
        EXPECT_EQ(loggedTexts().contains("Tool shut down."), c.kind == 4);
        if (c.kind == 0) {
            EXPECT_GT(acquireRunState().RunScans, 0);
        }
    }
}

}  // namespace
