// The main logging run where it departs from the old program to keep data and state sound:
// recording off, an append after a run cut short, and a mode no run file can hold.

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>

#include "AcquireRunSupport.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileScreen.h"
#include "state/LiveRings.h"

namespace {

TEST_F(AcquireRunTest, RecordingOffWritesNoFileAndNamesOnlyThisRunsRange) {
    runState().RecordData = false;
    // An earlier run left a range behind in the rings.
    liveRings().FirstScanDepth = 111;
    liveRings().LastScanDepth = 222;
    veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.0, 20.0);
    timeSampling(0.5f);
    stopAfter(box, 3000);
    start();

    EXPECT_EQ(loggedTexts().filter("NOTE : Data NOT saved to file").size(), 2);
    EXPECT_TRUE(QDir(projectFolder()).entryList({"*.trv"}).isEmpty());
    EXPECT_TRUE(loggedTexts().contains("Depth range tripped by tool   20.00 to   20.00") ||
                loggedTexts().contains("Depth range tripped by tool 20.00 to 20.00"))
        << loggedTexts().filter("tripped").join("|").toStdString();
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
}

TEST_F(AcquireRunTest, RecordingOffWithNoScanAcceptedTripsNothingOfAnEarlierRun) {
    // Stop as soon as the box streams (no scan accepted yet), and a tool outside the hole's
    // window (driller's depth 10 m, tool at 20 m): either way this run tripped nothing.
    for (const bool outsideHole : {false, true}) {
        SCOPED_TRACE(outsideHole ? "outside the hole" : "stopped at once");
        prepare();
        runState().RecordData = false;
        liveRings().FirstScanDepth = 111;
        liveRings().LastScanDepth = 222;
        veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.0, 20.0);
        if (outsideHole) {
            displayState().DrillerDepthValue = 10;
        }
        timeSampling(0.5f);
        stopAfter(box, outsideHole ? 3000 : 0);
        start();
        const QStringList tripped = loggedTexts().filter("Depth range tripped by tool");
        ASSERT_EQ(tripped.size(), 1);
        EXPECT_EQ(firstOf(tripped).simplified(), "Depth range tripped by tool 0.00 to 0.00");
        EXPECT_EQ(acquireRunState().RunScans, 0);
    }
}

TEST_F(AcquireRunTest, AnOverflowReportHoldsOnlyThisRunsBytes) {
    // The box overflows on this run's first frame.
    veksim::Faults faults;
    faults.fromFrame = 1;
    faults.extraAtStart = 3;
    veksim::VekBox& box = boxFor("K101", faults);
    // A run before this one left its frame state and bytes behind.
    DecodedScan& d = decodedScan();
    d.RxScanLength = 40;
    d.ScanBytesRead = 120;
    d.ScanBuffer = OneBasedBuffer<qint32>(DecodedScan::ScanBufferSize, 0xEE);
    timeSampling(0.5f);
    stopAfter(box, 3000);
    msgbox.expect(vbOK, "the box sent bytes that are not a scan");
    start();

    ASSERT_EQ(d.OverflowType, 1);
    // The report read what this run's box sent: the frame and the junk behind it, from the start.
    ASSERT_GT(d.ScanBytesRead, 3);
    EXPECT_LT(d.ScanBytesRead, 120);
    for (int i = 1; i <= d.ScanBytesRead; ++i) EXPECT_NE(d.ScanBuffer(i), 0xEE) << i;
    EXPECT_EQ(d.ScanBuffer(d.ScanBytesRead), 0x55);
    EXPECT_TRUE(loggedTexts().filter("Expected 40 chars").isEmpty());
}

TEST_F(AcquireRunTest, AnAppendCutsTheLatestRunsPartialScanSoItsScansStayAligned) {
    // Logging down slowly, sampled by time.
    veksim::VekBox& first = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.6, 20.0);
    timeSampling(0.5f);
    stopAfter(first, 3000, [&first] { first.setWinchSpeed(0); });
    start();
    const QString path = runFile(1);
    qint32 scans = 0;
    float a = 0;
    float b = 0;
    QString units;
    ASSERT_TRUE(checkfiledepthrange(path, scans, a, b, units));
    ASSERT_GT(scans, 0);
    // A run cut short mid-write left part of a scan behind.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(7, '\x11'));
    }

    screen.windows.clear();
    screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
    veksim::VekBox& second = boxFor("K101", {}, veksim::BoxModel::Vek4, 0.6, 21.0);
    stopAfter(second, 3000, [&second] { second.setWinchSpeed(0); });
    start();

    const auto layout = readableRunFile(path);
    ASSERT_TRUE(layout.has_value());
    EXPECT_EQ(layout->length, layout->dataStart + layout->scans * layout->scanLength);
    EXPECT_EQ(layout->scans, scans + acquireRunState().RunScans);
    EXPECT_GT(acquireRunState().RunScans, 0);
    const std::vector<double> depths = fileDepths(path);
    for (size_t i = 1; i < depths.size(); ++i) EXPECT_GE(depths[i], depths[i - 1]) << i;
    EXPECT_FALSE(QFileInfo::exists(runFile(2)));
    EXPECT_EQ(loggedTexts().filter("were cut off"),
              QStringList{"The last 7 bytes of the run file " + path +
                          ", a scan cut short, were cut off before the append."});
}

TEST_F(AcquireRunTest, AnAppendToAFileOfAHeaderAloneRecordsEveryScanOfTheRun) {
    // Logging down by depth at 20 m. A run whose program was killed just after the box began
    // to stream left its header alone on file.
    depthSampling(5.0f);
    settings().SamplingStep = "5.0";  // as the setup window shows it, and the header keeps it
    veksim::VekBox& first = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    stopAfter(first, 3000, [&first] { first.setWinchSpeed(0); });
    start();
    const QString path = runFile(1);
    const auto cut = readableRunFile(path);
    ASSERT_TRUE(cut.has_value());
    ASSERT_GT(cut->scans, 0);
    ASSERT_TRUE(QFile::resize(path, cut->dataStart));
    ASSERT_EQ(scansOnFile(path), 0);

    // The next run appends to it, the tool again at 20 m: no depth on file to go on from.
    screen.windows.clear();
    screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
    veksim::VekBox& second = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    stopAfter(second, 10000, [&second] { second.setWinchSpeed(0); });
    start();

    EXPECT_EQ(firstOf(screen.windows), "frmDataFileExists");
    EXPECT_GE(acquireRunState().RunScans, 10);
    EXPECT_EQ(scansOnFile(path), acquireRunState().RunScans);
    expectScansApart(path, 10, 0.05);
    EXPECT_FALSE(QFileInfo::exists(runFile(2)));
}

TEST_F(AcquireRunTest, AnAppendToAFileOfTheFirstFormatIsRefusedAndWritesNothing) {
    veksim::VekBox& first = boxFor("K101");
    timeSampling(0.5f);
    stopAfter(first, 3000);
    start();
    const QString path = runFile(1);
    ASSERT_GT(scansOnFile(path), 0);
    // The file as the first format wrote it: version 1.50, sensor values unscaled.
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(18));
        f.write(QByteArray("\x01\x00\x32\x00", 4));
    }
    const QByteArray before = platform::readWholeFile(path);

    screen.windows.clear();
    screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
    veksim::VekBox& second = boxFor("K101");
    msgbox.expect(vbOK,
                  "The latest run file is of the older file format (version 1.50).\r\n\r\n"
                  "Record a NEW logging run for this data.");
    start();

    EXPECT_EQ(platform::readWholeFile(path), before);
    EXPECT_EQ(screen.windows, QStringList{"frmDataFileExists"});
    EXPECT_TRUE(second.commands().empty());
    EXPECT_FALSE(QFileInfo::exists(runFile(2)));
    EXPECT_TRUE(screen.startEnabled);
}

TEST_F(AcquireRunTest, AnAppendTimesOnlyItsOwnScansAndCountsTheWholeFileOnTheLabel) {
    // A deviation tool's append does not replay the file into the rings: it counts it.
    for (const char* tool : {"K101", "K305"}) {
        SCOPED_TRACE(tool);
        prepare();
        RecordingRunFileScreen files;
        setRunFileScreen(&files);
        struct Uninstall {
            ~Uninstall() { setRunFileScreen(nullptr); }
        } uninstall;
        // The first run logs about a metre down.
        veksim::VekBox& first = boxFor(tool, {}, veksim::BoxModel::Vek4, 6.0, 20.0);
        timeSampling(0.5f);
        stopAfter(first, 10000, [&first] { first.setWinchSpeed(0); });
        start();
        const QString path = runState().RunFileName;
        qint32 scans = 0;
        float a = 0;
        float b = 0;
        QString units;
        ASSERT_TRUE(checkfiledepthrange(path, scans, a, b, units));
        ASSERT_GT(b - a, 0.5f);

        // The append records with the tool standing where the first run ended.
        screen.windows.clear();
        screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
        veksim::VekBox& second = boxFor(tool, {}, veksim::BoxModel::Vek4, 0.0, double(b));
        stopAfter(second, 10000);
        start();

        ASSERT_GT(acquireRunState().RunScans, 0);
        ASSERT_GT(runState().ElapsedMinutes, 0.0f);
        // This run went nowhere: its speed is 0, whatever the range on file.
        EXPECT_EQ(lastOf(loggedTexts().filter("Average logging speed")),
                  "Average logging speed 0.0");
        qint32 total = 0;
        ASSERT_TRUE(checkfiledepthrange(path, total, a, b, units));
        EXPECT_EQ(total, scans + acquireRunState().RunScans);
        EXPECT_EQ(files.scansOnFile, QString::number(total));
    }
}

// An append that moves reports as its speed its own distance, from its first scan on file to its
// last, over its own minutes.
TEST_F(AcquireRunTest, AMovingAppendReportsItsOwnDistanceOverItsTime) {
    veksim::VekBox& first = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    timeSampling(0.5f);
    stopAfter(first, 10000, [&first] { first.setWinchSpeed(0); });
    start();
    const QString path = runState().RunFileName;
    const size_t before = fileDepths(path).size();
    ASSERT_GT(before, 0u);

    // The append goes on down at 6 m/min from where the first run ended.
    screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
    veksim::VekBox& second =
        boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, fileDepths(path).back());
    stopAfter(second, 20000, [&second] { second.setWinchSpeed(0); });
    start();

    const std::vector<double> depths = fileDepths(path);
    ASSERT_GT(depths.size(), before + 10);
    const double distance = depths.back() - depths[before];
    ASSERT_GT(distance, 1.5);
    ASSERT_GT(runState().ElapsedMinutes, 0.0f);
    const QString line = lastOf(loggedTexts().filter("Average logging speed"));
    ASSERT_TRUE(line.startsWith("Average logging speed ")) << line.toStdString();
    EXPECT_NEAR(line.mid(22).toDouble(), distance / runState().ElapsedMinutes, 0.051)
        << line.toStdString();
}

TEST_F(AcquireRunTest, AModeNoRunFileHoldsIsRefusedBeforeTheToolIsPowered) {
    veksim::VekBox& box = boxFor("K101");
    equipmentState().CurrentToolRec.SensorCount(1) = 16;
    timeSampling(0.5f);
    msgbox.expect(1, "at most");
    start();
    EXPECT_TRUE(box.commandTexts().isEmpty());
    EXPECT_TRUE(QDir(projectFolder()).entryList({"*.trv"}).isEmpty());
    EXPECT_TRUE(screen.startEnabled);
    EXPECT_EQ(lastOf(menuStates), MenuState::Enabled);
    EXPECT_FALSE(loggedTexts().contains("============ NEW logging run ============"));
}

TEST_F(AcquireRunTest, AbortLeavesTheBoxAloneAndLogsNoRun) {
    {
        veksim::VekBox& first = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(first, 2000);
        start();
    }
    screen.windows.clear();
    screen.dataFileChoice = [] { runState().AbortRun = true; };
    veksim::VekBox& box = boxFor("K101");
    start();
    EXPECT_EQ(screen.windows, QStringList{"frmDataFileExists"});
    EXPECT_TRUE(box.commandTexts().isEmpty());
    // Only the first run's header.
    EXPECT_EQ(loggedTexts().filter("============ NEW logging run ============").size(), 1);
    EXPECT_TRUE(screen.startEnabled);
    EXPECT_FALSE(acquireRunState().RunGoing);
}

}  // namespace
