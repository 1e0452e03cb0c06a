/*
 * Exercises two checks made around a logging run: choosing the next run number from the names in a
 * folder, and deciding whether new scans may be appended to the latest run. The numbering tests
 * put empty files with chosen names and times in the project folder and read back the count, next
 * number and date text. The append tests record a real run, reset the rings, change one setting or
 * tool, then call CheckLatestRunSpecs and look at its verdict, the message shown and the live
 * rings. Settings, equipment state, decoded scan and rings are shared state reached through
 * accessors, so a test must set them before the check, and the run must be recorded before the
 * mismatch is introduced.
 */
#include "runs/RunNumbering.h"

#include "datafiles/RunFileFixture.h"
#include "display/LiveWindowIndexes.h"
#include "runs/LiveRingUpdates.h"
#include "state/LiveDisplayTable.h"
#include "support/FolderInputs.h"

// Numbering needs only a file's name, kind and modification time, so the files made here are empty
// and no run is recorded.
class RunNumberingTest : public RunFileTest {
  protected:
    // Opening for writing creates the file, and setFileTime needs it open. A failed ASSERT leaves
    // only this helper, not the test that called it, though the test is still marked as failed.
    void touch(const QString& name, const QDateTime& modified) {
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The hole id goes in unescaped, so any wildcard character in it reaches CheckLoggingRuns
    // exactly as typed; only the star before the extension is meant to stand for the run number.
    QString pattern(const QString& hole = "BH-7") const {
        return projectDir() + "/" + hole + "_GAMMA_*.trv";
    }
};

TEST_F(RunNumberingTest, RunNumberIsTheDigitsAfterTheLastUnderscore) {
    struct Case {
        const char* name;
        int run;
    };
    // The names with several underscores show that the search runs from the end:
    // "BH_7_GAMMA_12.trv" gives 12, not the 7 after the first underscore. Three digits are read
    // whole, the extension's case does not matter, and a name without a number gives 0.
    const Case cases[] = {{"BH-7_GAMMA_05.trv", 5},  {"BH_7_GAMMA_12.trv", 12},
                          {"A_B_C_GAMMA_03.TRV", 3}, {"BH-7_mergedlog_100.trv", 100},
                          {"BH-7_GAMMA_xx.trv", 0},  {"nounderscore.trv", 0}};
    for (const Case& c : cases) EXPECT_EQ(runNumberOf(c.name), c.run) << c.name;
}

TEST_F(RunNumberingTest, NoMatchingFileGivesRunOneAndKeepsTheText) {
    // Both start at -1, a value the check never reports here, so the 0 and 1 expected below must
    // have been written by the call.
    qint16 count = -1;
    qint16 next = -1;
    QString text = "unchanged";
    touch("BH-8_GAMMA_01.trv", QDateTime(QDate(2026, 1, 2), QTime(3, 4)));
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(next, 1);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(RunNumberingTest, CountsTheRunsAndNumbersPastTheHighest) {
    touch("BH-7_GAMMA_01.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    touch("BH-7_GAMMA_02.trv", QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    touch("BH-7_GAMMA_05.trv", QDateTime(QDate(2026, 3, 13), QTime(17, 45)));
    // This file has the highest number and the newest time but another log name. If it were
    // counted, the results would be 4 runs, next number 10 and a date of 14 March.
    touch("BH-7_SONIC_09.trv", QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 3);
    // The next number is the highest plus one, 5 + 1 = 6. It is neither the count plus one, 4, nor
    // the first gap, 3, so a removed run's number below the highest is not handed out again.
    EXPECT_EQ(next, 6);
    EXPECT_EQ(text, "Friday, 13-Mar-2026 at 17:45");
}

TEST_F(RunNumberingTest, AHoleIdWithAnUnderscoreNumbersRight) {
    touch("BH_7_GAMMA_01.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    touch("BH_7_GAMMA_11.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern("BH_7"), count, next, text));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(next, 12);
}

TEST_F(RunNumberingTest, RunOneHundredIsRefused) {
    // With 98 as the highest, 99 is still given out. Once 99 exists the next would be 100, which
    // does not fit the two-digit names, so the call returns false after a message. The count is
    // filled in even then.
    touch("BH-7_GAMMA_98.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(next, 99);
    touch("BH-7_GAMMA_99.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    msgbox.expect(vbOK, "run numbers have two digits");
    EXPECT_FALSE(CheckLoggingRuns(pattern(), count, next, text));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(msgbox.last().title, "Check previous run");
}

// Works on runs recorded through the fixture, since CheckLatestRunSpecs compares the present
// settings with what the file itself holds.
class LatestRunCheckTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        settings().SamplingInterval = 5.0f;  // the step the fixture's runs record
    }
    // Records the latest run and points the run at it for an append.
    void latestRun(const std::vector<float>& depths) {
        runState().RunFileName = recordRun("BH-7_GAMMA_01.trv", depths);
        // Resetting after the recording means that the ring counts and indexes a test reads come
        // from the check and not from a run handled before it.
        ringReset();
    }
    static std::vector<float> depthsFrom(float first, float step, int n) {
        std::vector<float> d;
        // Each depth is computed from the first rather than added to the one before, so float
        // rounding does not build up over thousands of scans. The last is first + step * (n - 1).
        for (int i = 0; i < n; ++i) d.push_back(first + step * float(i));
        return d;
    }
};

TEST_F(LatestRunCheckTest, AnAppendReplaysTheLastTwoThousandScansIntoTheRings) {
    EquipmentState& eq = equipmentState();
    // Gives sensor 2 a first-order fit of 5 + 2 * raw and leaves sensor 1 without one, so
    // calibrated and uncalibrated sensors can be told apart after the replay.
    eq.CurrentCalibration.FitOrder(1, 2) = 1;
    eq.CurrentCalibration.Coefficients(1, 2, 1) = 5.0;
    eq.CurrentCalibration.Coefficients(1, 2, 2) = 2.0;
    latestRun(depthsFrom(10.0f, 0.05f, 4500));
    // A run time planted here and not in the file: finding 777 in row 2 shows that the replay
    // stamps the current run time on old scans.
    decodedScan().RunTime = 777;

    bool ok = false;
    CheckLatestRunSpecs(ok);
    EXPECT_TRUE(ok);
    const LiveRings& r = liveRings();
    // The count covers the whole file, while the rings hold 2000 slots. Scan n lands in slot (n -
    // 1) % 2000 + 1, so scan 4500 is in slot 500 and scan 2501, the oldest kept, is in slot 501.
    EXPECT_EQ(r.RingCount, 4500);
    EXPECT_EQ(r.RingIndexFiltered, 500);
    EXPECT_EQ(r.RingIndex, 501);
    EXPECT_FLOAT_EQ(r.FirstScanDepth, 10.0f);
    EXPECT_FLOAT_EQ(r.LastScanDepth, 10.0f + 0.05f * 4499);
    EXPECT_FLOAT_EQ(decodedScan().LastRecordedDepth, r.LastScanDepth);

    // The newest slot holds the last scan: depth, the run time as it stands, the sensor values as
    // recorded (s x 1.5 + scan index) and their calibrated values.
    const int slot = 500;
    for (const std::vector<float>* ring :
         {&r.LiveRaw, &r.LiveCalibrated, &r.LiveRawFiltered, &r.LiveCalFiltered}) {
        EXPECT_FLOAT_EQ(LiveRings::cell(*ring, 1, slot), r.LastScanDepth);
        EXPECT_EQ(LiveRings::cell(*ring, 2, slot), 777.0f);
    }
    // Rows 1 and 2 are depth and time, so sensor s is in row s + 2. The scan index counts from 0:
    // sensor 1 reads 1.5 + 4499 = 4500.5, and sensor 2 reads 4502, which calibrates to 5 + 2 *
    // 4502 = 9009.
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveRaw, 3, slot), 1.5f + 4499);
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveRaw, 4, slot), 3.0f + 4499);
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveCalibrated, 4, slot), 5.0f + 2.0f * (3.0f + 4499));
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveCalibrated, 3, slot), 0.0f);  // uncalibrated sensor
    // The oldest slot held is the 2501st scan.
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveRaw, 3, 501), 1.5f + 2500);
    // Progress must end at 0, leaving no bar on the screen, and stay below 100 on the way. The
    // busy state is switched on and off exactly once.
    EXPECT_EQ(lastOf(screen.progress), 0);
    EXPECT_LE(*std::max_element(screen.progress.begin(), screen.progress.end()), 99);
    EXPECT_EQ(screen.busyOn, 1);
    EXPECT_EQ(screen.busyOff, 1);
}

TEST_F(LatestRunCheckTest, MismatchesAreShownAndRefuseTheAppend) {
    struct Case {
        const char* name;
        std::vector<float> depths;
        bool up;
        DepthUnits units;
        float interval;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"down", {1, 2, 3}, false, DepthUnits::Metres, 5.0f, true, nullptr},
        {"up", {3, 2, 1}, true, DepthUnits::Metres, 5.0f, true, nullptr},
        {"no scans", {}, true, DepthUnits::Metres, 5.0f, true, nullptr},
        {"against the run",
         {1, 2, 3},
         true,
         DepthUnits::Metres,
         5.0f,
         false,
         "Logging direction NOT the same as latest run file."},
        // One scan has no direction: it is continued either way.
        {"one scan", {4}, false, DepthUnits::Metres, 5.0f, true, nullptr},
        {"one scan up", {4}, true, DepthUnits::Metres, 5.0f, true, nullptr},
        {"one depth", {4, 4, 4}, true, DepthUnits::Metres, 5.0f, false, "Logging direction NOT"},
        {"units",
         {1, 2},
         false,
         DepthUnits::Feet,
         5.0f,
         false,
         "Current depth units NOT the same as latest run file.\r\n\r\n"
         "Change depth units if you wish to append data."},
        {"interval",
         {1, 2},
         false,
         DepthUnits::Metres,
         5.00001f,
         false,
         "Current sampling interval NOT the same as latest run file."},
    };
    for (const Case& c : cases) {
        // The file is recorded in metres first and the case's units are applied afterwards; set
        // earlier, they would go into the file as well and no mismatch would arise.
        settings().DepthUnits = DepthUnits::Metres;
        latestRun(c.depths);
        settings().DepthUnits = c.units;
        // The interval has no tolerance: 5.00001 is already a different float from 5.0 and is
        // refused.
        settings().SamplingInterval = c.interval;
        equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
        if (c.message) msgbox.expect(vbOK, c.message);
        // Starts as the opposite of the expected verdict, so a check that returned without setting
        // it would fail the case.
        bool ok = !c.ok;
        CheckLatestRunSpecs(ok);
        EXPECT_EQ(ok, c.ok) << c.name;
        // The number of scans on file is reported for refused runs too, not just for those that
        // can be continued.
        EXPECT_EQ(liveRings().RingCount, qint32(c.depths.size())) << c.name;
        if (c.message) {
            EXPECT_EQ(msgbox.last().title, "Check previous run");
        }
        // Every case records under the same file name, so the run is removed before the next one
        // is written.
        QFile::remove(runState().RunFileName);
    }
}

TEST_F(LatestRunCheckTest, AnAppendToARunInFeetTakesUpFromItsLastDepthInMetres) {
    settings().DepthUnits = DepthUnits::Feet;
    settings().DepthUnitFactor = 1 / 0.3048;
    // The last depth is 10.0 + 0.05 * 19 = 10.95 m, held in the file as about 35.93 ft. Taking the
    // stored number as metres would put the resume point some 25 m too deep.
    latestRun(depthsFrom(10.0f, 0.05f, 20));  // stored in feet
    bool ok = false;
    CheckLatestRunSpecs(ok);
    ASSERT_TRUE(ok);
    // The decoder compares metres: the next scan 5 cm below 10.95 m is recorded, none above it.
    EXPECT_NEAR(decodedScan().LastRecordedDepth, 10.95, 0.001);
}

TEST_F(LatestRunCheckTest, ScansOfAnotherLengthAreNotAppended) {
    latestRun({1, 2, 3});
    // The tool is changed after recording, so the file keeps its shorter scans. Appending longer
    // ones would break the fixed scan length by which a file's scans are found.
    giveTool("K120", 6);  // a sensor more than the file's scans hold
    msgbox.expect(vbOK,
                  "Current tool channels or waveform samples NOT the same as latest run file.\r\n"
                  "\r\nRecord a NEW logging run for this data.");
    bool ok = true;
    CheckLatestRunSpecs(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(msgbox.last().title, "Check previous run");
    EXPECT_EQ(liveRings().RingCount, 3);
    QFile::remove(runState().RunFileName);

    // A sonic run appends only scans of the file's waveform samples.
    giveTool("K318", 6);
    runState().SonicSampleCount = 1000;
    latestRun({1, 2, 3});
    runState().SonicSampleCount = 1250;
    msgbox.expect(vbOK, "Current tool channels or waveform samples NOT");
    CheckLatestRunSpecs(ok);
    EXPECT_FALSE(ok);
    // Going back to the recorded sample count makes the same file acceptable again, so the earlier
    // refusal left it usable.
    runState().SonicSampleCount = 1000;
    CheckLatestRunSpecs(ok);
    EXPECT_TRUE(ok);
}

TEST_F(LatestRunCheckTest, TheDeviationToolIsNotReplayed) {
    giveTool("K305", 12);
    latestRun(depthsFrom(1.0f, 1.0f, 30));
    // A marker planted after the reset. It must survive the check, which takes the count of 30
    // from the file but writes no scans into the rings for this tool.
    LiveRings::cell(liveRings().LiveRaw, 1, 1) = -5.0f;
    bool ok = false;
    CheckLatestRunSpecs(ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(liveRings().RingCount, 30);
    EXPECT_EQ(liveRings().RingIndexFiltered, 0);
    EXPECT_EQ(LiveRings::cell(liveRings().LiveRaw, 1, 1), -5.0f);
}

TEST_F(LatestRunCheckTest, TheReplayHoldsMetresAndTheFilesMarkerReadings) {
    settings().DepthUnits = DepthUnits::Feet;
    latestRun(depthsFrom(30.0f, 0.25f, 40));  // stored in thousandths of feet
    LiveRings& r = liveRings();
    // Row 8 is filled with a wrong value first, so the 7 read below must come from the replay.
    for (int slot = 1; slot <= 40; ++slot) LiveRings::cell(r.LiveRawFiltered, 8, slot) = -5.0f;
    bool ok = false;
    CheckLatestRunSpecs(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(r.RingCount, 40);
    for (int slot : {1, 40}) {
        const float metres = 30.0f + 0.25f * float(slot - 1);
        // A thousandth of a foot is about 0.0003 m, so the tolerance covers rounding in the file
        // but not a depth left in feet. Slot 40 should hold 30 + 0.25 * 39 = 39.75 m.
        EXPECT_NEAR(LiveRings::cell(r.LiveRaw, 1, slot), metres, 0.0005f) << slot;
        EXPECT_NEAR(LiveRings::cell(r.LiveCalFiltered, 1, slot), metres, 0.0005f) << slot;
        // Five sensors: the marker reading of the file's scan trailer in row 8.
        EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, 8, slot), 7.0f) << slot;
    }
    EXPECT_NEAR(r.FirstScanDepth, 30.0f, 0.0005f);
}

TEST_F(LatestRunCheckTest, ADeviationAppendHoldsOnlyTheScansItAdds) {
    giveTool("K305", 12);
    latestRun(depthsFrom(1.0f, 1.0f, 500));
    bool ok = false;
    CheckLatestRunSpecs(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(liveRings().RingCount, 500);

    // Slots an earlier run left behind.
    LiveRings& r = liveRings();
    // These slots surround 500, where the file's scan count would point. A filter reaching into
    // them would pull its result far from 7.
    for (int slot = 490; slot <= 510; ++slot)
        for (int row = 1; row <= LiveRings::Rows; ++row)
            LiveRings::cell(r.LiveRaw, row, slot) = -1e6f;
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogCount = 1;
    // Channel 7 with a filter length of 7 asks for more scans than the rings hold. Only the one
    // added scan may be used, and since each channel reads its own number the result in row 9 (7 +
    // 2) is 7.
    t.AcqLogChannel(1) = 7;
    t.AcqLogFilter(1) = 7;

    DecodedScan& scan = decodedScan();
    scan.ScanChannels = 12;
    for (int c = 1; c <= 12; ++c) scan.ScanRaw(c) = float(c);
    linkState().CurrentDepth = 501.0f;
    ringAddScan();

    EXPECT_EQ(r.RingCount, 501);  // the scans-on-file count goes on from the file's
    EXPECT_EQ(r.RingIndex, 1);
    EXPECT_EQ(r.RingIndexFiltered, 1);
    qint16 start = 0, end = 0, count = 0;
    // The depth range is wide enough to take in every scan, so a start, end and count of 1 show
    // that only the added scan is held, although the run's count is 501.
    GetLogStartEndIndex(0, 9999999, start, end, count);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 1);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, 9, 1), 7.0f);
}

// A name is matched as text: "[", "]", "*", "?", "\" and a leading "." in a hole id are its own
// letters, never a pattern, so the runs of "BH[1]" are not those of "BH1" and the next run of a
// hole never takes a name a run of it holds.
TEST_F(RunNumberingTest, AHoleIdIsMatchedAsTextNeverAsAPattern) {
    const QDateTime day(QDate(2026, 3, 1), QTime(8, 0));
    // Treated as wildcards, "BH[1]" would pick up BH1 and give 8, and "B*" would also take in BX
    // and give 10. Letter case is still ignored, so the lower-case 06 belongs to "BH[1]" and makes
    // its next number 7.
    for (const char* name :
         {"BH[1]_GAMMA_01.trv", "BH1_GAMMA_07.trv", "B*_GAMMA_02.trv", "BX_GAMMA_09.trv",
          "B?_GAMMA_03.trv", "B\\1_GAMMA_04.trv", ".B_GAMMA_05.trv", "bh[1]_gamma_06.TRV"})
        touch(name, day);
    const struct {
        const char* hole;
        qint16 count;
        qint16 next;
    } cases[] = {{"BH[1]", 2, 7}, {"BH1", 1, 8}, {"B*", 1, 3},  {"B?", 1, 4},
                 {"B\\1", 1, 5},  {".B", 1, 6},  {"BH[", 0, 1}, {"B", 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        qint16 count = -1;
        qint16 next = -1;
        QString text;
        EXPECT_TRUE(CheckLoggingRuns(pattern(c.hole), count, next, text));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(next, c.next);
    }
}

// A name held by anything (a link to nothing or to a file elsewhere, a folder, a FIFO) is taken:
// the next run passes it, and only files are counted as runs; the latest run is the file of the
// highest number, as the folder names it.
TEST_F(RunNumberingTest, ANameHeldByALinkOrAnythingElseIsTakenButIsNoRun) {
    const QString elsewhere = projectDir() + "/../Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    touch("bh-7_gamma_02.trv", QDateTime(QDate(2026, 3, 2), QTime(9, 30)));
    touch("BH-7_GAMMA_01.trv", QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH-7_GAMMA_03.trv")));
    // The link's target is newer than both real runs, so the 2 March date expected below shows
    // that the link is not followed for the latest run.
    touch("../Elsewhere/real.trv", QDateTime(QDate(2026, 3, 5), QTime(8, 0)));
    ASSERT_TRUE(QFile::link(elsewhere + "/real.trv", projectFile("BH-7_GAMMA_04.trv")));
    qint16 count = 0;
    qint16 next = 0;
    QString text;
    QString latest = "planted";
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text, &latest));
    EXPECT_EQ(count, 2);
    // Run 02 is the highest file, but the links hold 03 and 04, so the next number is 4 + 1 = 5.
    // The broken link counts as well, although an existence test that follows links would call
    // that name free.
    EXPECT_EQ(next, 5);
    EXPECT_EQ(text, "Monday, 02-Mar-2026 at 09:30");
    EXPECT_EQ(latest, projectFile("bh-7_gamma_02.trv"));
    ASSERT_TRUE(QDir().mkpath(projectFile("BH-7_GAMMA_05.trv")));
    testing_support::WatchedFifo fifo(projectFile("BH-7_GAMMA_06.trv"));
    ASSERT_TRUE(fifo.made());
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text, &latest));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(next, 7);
    // Opening a FIFO for reading can block until something writes to it, so its name must be
    // judged without opening it.
    EXPECT_FALSE(fifo.opened());
    // No file at all: nothing to append to, and the new run still passes the held names.
    for (const char* name : {"bh-7_gamma_02.trv", "BH-7_GAMMA_01.trv"})
        ASSERT_TRUE(QFile::remove(projectFile(name)));
    EXPECT_TRUE(CheckLoggingRuns(pattern(), count, next, text, &latest));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(next, 7);
    EXPECT_EQ(latest, "");
}
