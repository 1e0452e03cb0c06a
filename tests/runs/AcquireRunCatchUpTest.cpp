// The main logging run on a busy computer: a program held up for a while catches up with the
// scans the port kept, writing exactly what it would have written scan by scan; one that can
// never keep up ends as an overflow with every scan it took on file.

#include <gtest/gtest.h>

#include <cmath>

#include <QFile>

#include "AcquireRunSupport.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "link/RunPanel.h"
#include "support/FifteenChannelTool.h"

namespace {

class AcquireRunCatchUpTest : public AcquireRunTest {
  protected:
    // The fastest line: 15 channels at 115200 baud, the winch at 150 m/min logged by 1 cm, a
    // frame every 4 ms.
    veksim::VekBox& fastestBox() {
        const QString db = root() + "/tools.dat";
        EXPECT_TRUE(testing_support::useFifteenChannelTool(db));
        veksim::BoxConfig config;
        QString error;
        EXPECT_TRUE(veksim::toolFromDatabase(db, "B15", 1, config.tool, error))
            << error.toStdString();
        config.model = veksim::BoxModel::Vek4;
        config.baud = 115200;
        config.winchSpeed = 150;
        config.startDepth = 20;
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_EQ(linkState().VekBaudRate, 115200);
        depthSampling(1.0f);
        return box;
    }
    // A time run of a one-channel tool, ten scans a second.
    veksim::VekBox& tenASecondBox() {
        veksim::VekBox& box = boxFor("K101");
        timeSampling(0.1f);
        return box;
    }

    // The operator's Stop (a plain flag here: the winch is moving) once `kept` scans are kept. A
    // listener of an earlier case with a larger count stays quiet in a shorter run.
    static void stopWhenKept(testing_support::TestClock& c, qint32 kept) {
        c.awaiting(QString("%1 scans kept, to press Stop").arg(kept));
        c.addListener([kept](qint64) {
            if (acquireRunState().RunScans >= kept) runState().LoggingActive = false;
        });
    }

    // The scans of a depth run in the order the winch went down (each deeper than the one before);
    // of a time run with the winch standing, all at one depth.
    static void expectDeeperEachScan(const QString& path, bool depthRun) {
        const std::vector<double> depths = fileDepths(path);
        for (size_t i = 1; i < depths.size(); ++i) {
            if (depthRun) {
                ASSERT_GT(depths[i], depths[i - 1]) << "scan " << i + 1;
            } else {
                ASSERT_EQ(depths[i], depths[0]) << "scan " << i + 1;
            }
        }
    }

    // The scan records of a run file, each as its bytes.
    static std::vector<QByteArray> scanRecords(const QString& path) {
        std::vector<QByteArray> out;
        const auto layout = runFileLayout(path);
        QFile f(path);
        if (!layout || !f.open(QIODevice::ReadOnly)) return out;
        const QByteArray all = f.readAll();
        for (qint64 n = 1; layout->scanOffset(n) + layout->scanLength <= all.size(); ++n)
            out.push_back(all.mid(layout->scanOffset(n), layout->scanLength));
        return out;
    }
};

TEST_F(AcquireRunCatchUpTest, AProgramHeldUpCatchesUpAndWritesWhatAScanByScanRunWrites) {
    struct StallCase {
        const char* name;
        bool fastest;  // else ten scans a second
        int stallMs;
        qint32 keptBeforeStall, keptToStop;
    };
    const StallCase cases[] = {
        {"a frame every 4 ms, held 0.3 s", true, 300, 100, 300},
        {"ten scans a second, held 3 s", false, 3000, 10, 60},
    };
    for (const StallCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QByteArray> unheld;
        for (const bool held : {false, true}) {
            SCOPED_TRACE(held ? "held" : "not held");
            prepare();
            veksim::VekBox& box = c.fastest ? fastestBox() : tenASecondBox();
            // The program is held up once, in a draw (the screen busy): no timer, no event, no
            // pass of the loop meanwhile; the box goes on sending.
            bool stalled = false;
            int sentByStallEnd = -1;
            qint64 stallEndMs = -1;
            std::vector<std::pair<qint64, qint32>> drawsAfter;  // time, scans kept then
            const auto draw = [&] {
                ++liveDraws;
                const qint32 kept = acquireRunState().RunScans;
                if (stalled && drawsAfter.empty())
                    drawsAfter.emplace_back(clock().elapsedMs(), kept);
                if (!held || stalled || kept < c.keptBeforeStall) return;
                stalled = true;
                clock().elapse(c.stallMs);
                stallEndMs = clock().elapsedMs();
                sentByStallEnd = int(box.dataFramesSent().size());
            };
            liveLogHooks().drawacquiredepthlogs = draw;
            liveLogHooks().drawacquiretimelogs = draw;
            stopWhenKept(clock(), c.keptToStop);
            start();

            // The run went on to Stop.
            EXPECT_EQ(decodedScan().OverflowType, 0);
            EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_TRUE(loggedTexts().filter("Buffer overflow").isEmpty());
            // Every scan taken is on file, in order.
            const std::vector<QByteArray> records = scanRecords(runState().RunFileName);
            EXPECT_EQ(qint32(records.size()), acquireRunState().RunScans);
            EXPECT_EQ(qint32(records.size()), decodedScan().ScansReceived - 3);
            ASSERT_GE(qint32(records.size()), c.keptToStop);
            expectDeeperEachScan(runState().RunFileName, c.fastest);
            if (!held) {
                unheld = records;
                continue;
            }
            ASSERT_TRUE(stalled);
            // The port kept what came meanwhile, below its bound.
            EXPECT_GT(acquireRunState().LongestBacklog, 0);
            EXPECT_LT(acquireRunState().LongestBacklog, MainRunBacklogBytes);
            // Byte for byte what the run not held up wrote.
            ASSERT_GE(unheld.size(), size_t(c.keptToStop));
            for (int n = 0; n < c.keptToStop; ++n) {
                SCOPED_TRACE(n + 1);
                ASSERT_EQ(records[size_t(n)], unheld[size_t(n)]);
            }
            // The next picture came soon and shows the scans that waited at the port (but the
            // first three, which are not kept, and the last, or the last two, the one on its
            // way and the one waiting for the start of the next).
            ASSERT_FALSE(drawsAfter.empty());
            EXPECT_LE(drawsAfter.front().first - stallEndMs, 300);
            EXPECT_GE(drawsAfter.front().second, sentByStallEnd - 3 - 2);
        }
    }
}

// Every scan on file carries the speed of the box's frames, however the program reads them: the
// winch goes down at 30 m/min logged by 2 cm, a frame every 40 ms, while the program, held up in
// its draws for up to 0.9 s at a time, reads them in bursts. From the run's second reading on (the
// first is the mean with no reading before it) each scan's speed is within 1 % of 30.
TEST_F(AcquireRunCatchUpTest, ScansReadInBurstsCarryTheSpeedOfTheBoxsFrames) {
    boxFor("K101", {}, veksim::BoxModel::Vek4, 30.0, 20.0);
    depthSampling(2.0f);
    const int heldMs[] = {900, 100, 600, 0, 300, 750, 40, 450};
    size_t draws = 0;
    liveLogHooks().drawacquiredepthlogs = [&] {
        ++liveDraws;
        clock().elapse(heldMs[draws++ % std::size(heldMs)]);
    };
    stopWhenKept(clock(), 300);
    start();

    EXPECT_EQ(decodedScan().OverflowType, 0);
    // The port kept many frames at times (15 bytes each).
    EXPECT_GT(acquireRunState().LongestBacklog, 15 * 10);
    const std::vector<double> speeds = fileSpeeds(runState().RunFileName);
    ASSERT_GE(speeds.size(), 300u);
    expectSpeedsFromTheSecondReading(speeds, 30.0, 60);
}

// On a line slower than the winch's frames the box sends those that find the line free (at 9600
// baud a K101 frame of 15 bytes takes 15.6 ms, and going down at 60 m/min by 1 cm one comes every
// 10 ms): each step it sends is the time since the frame it sent before, so that the steps add up
// to the run's time. Every scan on file carries 60 m/min from the run's second reading on.
TEST_F(AcquireRunCatchUpTest, ScansOfALineSlowerThanTheWinchsFramesCarryItsSpeed) {
    boxFor("K101", {}, veksim::BoxModel::Vek4, 60.0, 20.0);
    depthSampling(1.0f);
    stopWhenKept(clock(), 300);
    start();

    EXPECT_EQ(decodedScan().OverflowType, 0);
    const QString file = runState().RunFileName;
    const std::vector<double> depths = fileDepths(file);
    ASSERT_GE(depths.size(), 300u);
    // The line carried fewer frames than the winch gave: some 2 cm apart.
    EXPECT_GT(std::abs(depths.back() - depths.front()), 0.011 * double(depths.size()));
    expectSpeedsFromTheSecondReading(fileSpeeds(file), 60.0, 120);
}

// Going down at 150 m/min by 2 cm on a 9600-baud line the box sends what the line carries, every
// other step: the scans stand 4 cm apart. The operator is told so once, in the event log and on
// the run panel, while the header keeps the step the run asked for; the next run starts without
// the note.
TEST_F(AcquireRunCatchUpTest, ScansFurtherApartThanTheStepAreToldOnce) {
    boxFor("K101", {}, veksim::BoxModel::Vek4, 150.0, 20.0);
    depthSampling(2.0f);
    const int from = int(testing_support::loggedTexts().size());
    stopWhenKept(clock(), 200);
    start();

    const QStringList told = testing_support::loggedTexts().mid(from).filter(" apart at ");
    ASSERT_EQ(told.size(), 1) << told.join('\n').toStdString();
    EXPECT_TRUE(told[0].startsWith("Scans 4.0 cms apart at ")) << told[0].toStdString();
    EXPECT_TRUE(told[0].endsWith("Slow the winch to log every 2 cms")) << told[0].toStdString();
    EXPECT_EQ(runPanel().ScanSpacing, "Scans 4.0 cms apart, not 2 cms: slow the winch");
    const std::vector<double> depths = fileDepths(runState().RunFileName);
    ASSERT_GE(depths.size(), 200u);
    EXPECT_GT(depths[100] - depths[99], 0.035);
    qint32 a = 0, b = 0;
    ASSERT_TRUE(Tarvikfileopen(runState().RunFileName, 1, a, b));
    EXPECT_EQ(runFileRecords().HoleHeaderRec.SamplingStep, 2.0f);

    // A run the line keeps up with says nothing, and the note goes.
    prepare();
    boxFor("K101", {}, veksim::BoxModel::Vek4, 30.0, 20.0);
    depthSampling(2.0f);
    const int second = int(testing_support::loggedTexts().size());
    stopWhenKept(clock(), 100);
    start();
    EXPECT_TRUE(testing_support::loggedTexts().mid(second).filter(" apart at ").isEmpty());
    EXPECT_TRUE(runPanel().ScanSpacing.isEmpty());
}

TEST(ScanSpacingNotice, SaysHowFarApartInTheRunsUnits) {
    struct Case {
        float spacing, interval;
        double factor;
        DepthUnits units;
        const char* panel;  // "" for no notice
    } cases[] = {
        {0.02f, 2.0f, 1.0, DepthUnits::Metres, ""},
        {0.0299f, 2.0f, 1.0, DepthUnits::Metres, ""},
        {0.04f, 2.0f, 1.0, DepthUnits::Metres, "Scans 4.0 cms apart, not 2 cms: slow the winch"},
        // A winch of depth factor 1.25 steps 2.5 cm for every 2 cm the box counts.
        {0.035f, 2.0f, 1.25, DepthUnits::Metres, ""},
        {0.06096f, 3.048f, 1.0, DepthUnits::Feet,
         "Scans 2.4 ins apart, not 1.2 ins: slow the winch"},
        {0.5f, 0.0f, 1.0, DepthUnits::Metres, ""},
    };
    for (const Case& c : cases) {
        const ScanSpacingNotice n =
            scanSpacingNotice(c.spacing, c.interval, c.factor, 123.4f, c.units);
        EXPECT_EQ(n.panelNote, c.panel) << c.spacing;
        EXPECT_EQ(n.logLine.isEmpty(), QString(c.panel).isEmpty()) << c.spacing;
    }
    EXPECT_EQ(scanSpacingNotice(0.06096f, 3.048f, 1.0, 30.48f, DepthUnits::Feet).logLine,
              "Scans 2.4 ins apart at 100.00 ft where the run logs every 1.2 ins: the Vek sends "
              "no more scans than its line carries at this speed. Slow the winch to log every "
              "1.2 ins");
}

// Scans come faster than the program can ever handle them (each costs it 5 ms, one comes every
// 4 ms): the backlog grows until the run ends as an overflow, with its report; every scan taken
// before is on file.
TEST_F(AcquireRunCatchUpTest, ABoxFarTooFastEndsAsAnOverflowWithEveryScanTakenOnFile) {
    fastestBox();
    runDisplays().onChanged = [this] { clock().elapse(5); };
    stopWhenKept(clock(), 20000);  // should the run never end by itself
    msgbox.expect(vbOK, "The logging run ended before Stop was pressed: ");
    start();
    runDisplays().onChanged = {};

    EXPECT_EQ(decodedScan().OverflowType, 1);
    EXPECT_EQ(screen.windows, QStringList{"frmBufferOverflow"});
    EXPECT_EQ(msgbox.pending(), 0);
    const QStringList log = loggedTexts();
    EXPECT_TRUE(log.contains("Buffer overflow type 1 acquiring Vek data"));
    EXPECT_EQ(log.filter("Run ended before Stop : ").size(), 1);
    // The run took a good many scans before it fell too far behind, and kept each.
    const qint32 kept = acquireRunState().RunScans;
    EXPECT_GT(kept, 100);
    EXPECT_EQ(scansOnFile(runState().RunFileName), kept);
    EXPECT_EQ(kept, decodedScan().ScansReceived - 3);
    expectDeeperEachScan(runState().RunFileName, true);
    // The report has the last whole scan and what waited behind it.
    EXPECT_GT(decodedScan().ScanBytesRead, decodedScan().RxScanLength);
}

}  // namespace
