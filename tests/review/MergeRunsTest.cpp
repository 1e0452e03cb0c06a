#include "review/MergeRuns.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtEndian>

#include "ReviewFixture.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "review/frmFile.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/NumberBoxCases.h"

class MergeRunsTest : public ReviewTest {
  protected:
    // Two runs of hole BH1 over 10 to 12 m, the second logged upwards, each of two sensors.
    void makeHole() {
        recordNamedRun("BH1_K120_01.trv", {"Gamma", "Density"}, {10, 10.5, 11, 11.5, 12});
        recordNamedRun("BH1_K120_02.trv", {"Gamma", "Density"}, {12, 11.5, 11, 10.5, 10});
    }
    static void setHoleField(const QString& path, const QString& method, const QString& kind) {
        QByteArray bytes = fileBytes(path);
        RunHoleHeader h = holeOf(path);
        if (!method.isEmpty()) h.SamplingMethod = method;
        if (!kind.isEmpty()) h.FileKind = kind;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
        writeBytes(path, bytes);
    }
    static void setToolMode(const QString& path, const QString& mode) {
        QByteArray bytes = fileBytes(path);
        RunFileHeader h = headerOf(path);
        h.ToolMode = mode;
        bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
        writeBytes(path, bytes);
    }
    // The stored Longs of merged channel c (1 = speed) in every scan.
    static std::vector<qint32> channel(const QString& path, int c) {
        return scanColumn(path, 4 + 4 * c);
    }
    // Stores the given Longs as the first sensor's (channel 2) of a run's scans, in file order.
    static void storeFirstSensor(const QString& path, const std::vector<qint32>& stored) {
        QByteArray bytes = fileBytes(path);
        const RunFileHeader h = headerOf(path);
        for (size_t n = 0; n < stored.size(); ++n)
            qToLittleEndian<qint32>(stored[n],
                                    bytes.data() + h.DataStart + qint64(n) * h.ScanLength + 12);
        writeBytes(path, bytes);
    }
    // Merges Gamma of a run at these depths whose Gamma stores these Longs, beside a second run
    // over the same range, onto the grid the fields give; gives the merged file.
    QString mergeStoredGamma(const std::vector<float>& depths, const std::vector<qint32>& stored,
                             const MergeFields& fields) {
        storeFirstSensor(recordNamedRun("BH1_K120_01.trv", {"Gamma"}, depths), stored);
        recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {depths.front(), depths.back()});
        locateMergeRuns(projectDir(), "BH1");
        tick({1, 2});
        const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", fields);
        EXPECT_TRUE(out.written);
        return out.path;
    }
    static void tick(std::initializer_list<int> entries) {
        for (int r : entries) mergeList().MergeRunSelected[size_t(r - 1)] = 1;
    }
    // The file manager on its merge page.
    static frmFile& mergePage() {
        appState().Project_drive = "";
        frmFile& f = frmFile::instance();
        f.Form_Activate();
        f.TBSelect->setCurrentIndex(2);
        f.TBSelect_Click(2);
        return f;
    }
};

TEST_F(MergeRunsTest, ListsEveryLogOfTheHolesDepthRunsOnly) {
    makeHole();
    recordNamedRun("BH1X_K120_01.trv", {"Gamma"}, {1, 2});  // another hole, same start
    setHoleField(recordNamedRun("BH1_K120_03.trv", {"Gamma"}, {1, 2}), "TIME", "");
    setToolMode(recordNamedRun("BH1_mergedlog_01.trv", {"Gamma"}, {1, 2}), "MERGED");
    recordNamedRun("BH1_K120_04.trv", {"Gamma"}, {});  // no scan: no depths to offer
    locateMergeRuns(projectDir(), " BH1 ");
    const MergeList& m = mergeList();
    ASSERT_EQ(m.MergeRunCount, 4);
    EXPECT_EQ(m.MergeRunChannels, (std::vector<qint16>{2, 3, 2, 3}));
    EXPECT_EQ(m.MergeRunNumber, (std::vector<qint16>{1, 1, 2, 2}));
    EXPECT_EQ(m.MergeRunMinDepth[2], 10.0f);  // logged upwards: the shallower end
    EXPECT_EQ(m.MergeRunMaxDepth[2], 12.0f);
    EXPECT_EQ(m.tickedCount(), 0);
    EXPECT_EQ(mergeRowText(2),
              " Density             \\t  Test tool K120                          "
              "\\t  K120\\t    1\\t   10\\t   12\\t       5");

    // The fields: none ticked leaves them; the smallest depth shows to one decimal.
    MergeFields fields{"a", "b", "c"};
    EXPECT_FALSE(SetMergeParameters(fields));
    EXPECT_EQ(fields.mergeMINdepth, "a");
    mergeList().MergeRunMinDepth[1] = 12.36f;
    mergeList().MergeRunMaxDepth[1] = 13.04f;
    mergeList().MergeRunInterval[1] = 2.5f;
    tick({2, 3});
    ASSERT_TRUE(SetMergeParameters(fields));
    EXPECT_EQ(fields.mergeMINdepth, "10.0");
    EXPECT_EQ(fields.mergeMAXdepth, "13.0");
    EXPECT_EQ(fields.mergeinterval, "3");  // the pattern rounds a half up
    mergeList().MergeRunSelected[2] = 0;
    ASSERT_TRUE(SetMergeParameters(fields));
    EXPECT_EQ(fields.mergeMINdepth, "12.4");
}

// A disk that refuses the merged file part-way (full, or a file past the size this user may
// write) ends nothing: the merge says once which file and why, leaves the folder as it was (no
// merged file of 0 bytes or cut short taking the run number), and keeps the ticks to merge again:
// once there is room, the same merge writes the file it always writes, under the first number.
TEST_F(MergeRunsTest, AMergeTheDiskRefusesPartWayIsToldOnceAndCanBeMadeAgain) {
    using namespace testing_support;
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 4});
    clock().setNow(QDateTime(QDate(2026, 4, 1), QTime(14, 5, 0)));
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(
            msgbox, r, 16384,
            "The merged file BH1_mergedlog_01.trv is not written: " + refusalWords(r) + ".",
            projectDir(), [&] {
                EXPECT_FALSE(mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"}).written);
            });
        EXPECT_EQ(mergeList().tickedCount(), 2);
    }
    const MergeOutcome again = mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"});
    ASSERT_TRUE(again.written);
    EXPECT_EQ(again.path, projectFile("BH1_mergedlog_01.trv"));
    EXPECT_EQ(sha256Of(again.path),
              "1ea422dbdd92d11eb4d5d6ef01e8033af71207d633559da255b83d3bfbdd16ae");
}

// A run cut off while a scan was being written ends in part of a scan: its depth range ends at
// its last whole scan, not at bytes read from the middle of one.
TEST_F(MergeRunsTest, ACutShortRunEndsAtItsLastWholeScan) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {10, 11, 12});
    writeBytes(path, fileBytes(path) + QByteArray(10, '\x7f'));
    locateMergeRuns(projectDir(), "BH1");
    ASSERT_EQ(mergeList().MergeRunCount, 1);
    EXPECT_EQ(mergeList().MergeRunMinDepth[0], 10.0f);
    EXPECT_EQ(mergeList().MergeRunMaxDepth[0], 12.0f);
}

TEST_F(MergeRunsTest, InterpolatesEachTickedLogOntoTheGridOfANewRun) {
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 4});  // Gamma of run 1, Density of run 2 (logged upwards)
    clock().setNow(QDateTime(QDate(2026, 4, 1), QTime(14, 5, 0)));
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"});
    ASSERT_TRUE(out.written);
    // Runs logged in metres merge to the bytes they always have.
    EXPECT_EQ(sha256Of(out.path),
              "1ea422dbdd92d11eb4d5d6ef01e8033af71207d633559da255b83d3bfbdd16ae");
    EXPECT_EQ(out.path, projectFile("BH1_mergedlog_01.trv"));
    EXPECT_EQ(out.length, QFileInfo(out.path).size());
    const qint32 blank = holeOf(out.path).NullValue;
    EXPECT_EQ(headerOf(out.path).ScanLength, 40);
    EXPECT_EQ(channel(out.path, 1), (std::vector<qint32>{100, 100, 100, 100, 100}));
    // A grid depth at a scan's depth gets that scan's value, the run's first and last scans
    // included (Gamma 1.5 + scan, Density 3 + scan, in file order).
    EXPECT_EQ(channel(out.path, 2), (std::vector<qint32>{150, 250, 350, 450, 550}));
    EXPECT_EQ(channel(out.path, 3), (std::vector<qint32>{700, 600, 500, 400, 300}));

    // Between scans the value is interpolated; outside the runs the blank stays. A second merge
    // is the next run; the first is never written over.
    const MergeOutcome again = mergeTickedRuns(projectDir(), "BH1", {"9.0", "11.25", "25"});
    ASSERT_TRUE(again.written);
    EXPECT_EQ(again.path, projectFile("BH1_mergedlog_02.trv"));
    EXPECT_EQ(channel(again.path, 2),
              (std::vector<qint32>{blank, blank, blank, blank, 150, 200, 250, 300, 350, 400}));
    EXPECT_EQ(channel(out.path, 2).size(), 5u);
}

// A merge is numbered among its hole's merged files by their names as text ("[1]" in a hole id is
// no pattern) and passes a name held by a link, to nothing or elsewhere, writing nothing through
// it: no earlier merged file or link is written over.
TEST_F(MergeRunsTest, AMergeTakesANewNameWhateverTheHoleIdHoldsAndPassesALinksName) {
    recordNamedRun("BH[1]_K120_01.trv", {"Gamma", "Density"}, {10, 10.5, 11, 11.5, 12});
    const QString earlier = recordNamedRun("BH[1]_mergedlog_01.trv", {"Gamma"}, {10, 11});
    setToolMode(earlier, "MERGED");
    const QByteArray earlierBytes = fileBytes(earlier);
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH[1]_mergedlog_02.trv")));
    locateMergeRuns(projectDir(), "BH[1]");
    ASSERT_EQ(mergeList().MergeRunCount, 2);  // the merged file's log is not offered
    tick({1, 2});
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH[1]", {"10.0", "12.0", "50"});
    ASSERT_TRUE(out.written);
    EXPECT_EQ(out.path, projectFile("BH[1]_mergedlog_03.trv"));
    EXPECT_EQ(fileBytes(earlier), earlierBytes);
    EXPECT_TRUE(QFileInfo(projectFile("BH[1]_mergedlog_02.trv")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
}

// The merged file is a new file of the hole's folder: where the user may not write, the merge says
// so, naming the folder, and leaves the folder as it was.
TEST_F(MergeRunsTest, AMergeInAFolderTheUserMayNotWriteSaysSoNamingIt) {
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 4});
    const QStringList before = QDir(projectDir()).entryList(QDir::Files);
    MergeOutcome out;
    {
        testing_support::UnwritableFolder closed(projectDir());
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "The merged file BH1_mergedlog_01.trv is not written: this user may "
                      "not write in the folder " +
                          projectDir() + ".");
        out = mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"});
    }
    EXPECT_FALSE(out.written);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), before);
}

// Whichever way a run was logged and in whichever unit, a grid depth at or between its scans, its
// first and last included, takes its value, and one above or below them the blank. The four runs
// lie at the same true depths, 9.906 to 12.192 m (32.5 to 40 ft) every 0.762 m (2.5 ft), and the
// grid steps half as far from one step above them to one below.
TEST_F(MergeRunsTest, AGridDepthAtOrBetweenARunsScansTakesItsValueAndOneOutsideThemTheBlank) {
    const std::vector<float> down{9.906f, 10.668f, 11.43f, 12.192f};
    const std::vector<float> up(down.rbegin(), down.rend());
    const struct {
        const char* run;
        DepthUnits units;
        const std::vector<float>& depths;
    } runs[] = {{"BH1_K120_01.trv", DepthUnits::Metres, down},
                {"BH1_K120_02.trv", DepthUnits::Metres, up},
                {"BH1_K120_03.trv", DepthUnits::Feet, down},
                {"BH1_K120_04.trv", DepthUnits::Feet, up}};
    for (const auto& r : runs) {
        settings().DepthUnits = r.units;
        recordNamedRun(r.run, {"Gamma"}, r.depths);
    }
    locateMergeRuns(projectDir(), "BH1");
    ASSERT_EQ(mergeList().MergeRunCount, 4);
    tick({1, 2, 3, 4});
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"9.525", "12.573", "38.1"});
    ASSERT_TRUE(out.written);
    const qint32 blank = holeOf(out.path).NullValue;
    ASSERT_EQ(scanColumn(out.path, 0),
              (std::vector<qint32>{9525, 9906, 10287, 10668, 11049, 11430, 11811, 12192, 12573}));
    // Gamma 1.5 + the scan's place in its file from 0: the first scan of a run logged down is its
    // shallowest, of one logged up its deepest.
    const std::vector<qint32> loggedDown{blank, 150, 200, 250, 300, 350, 400, 450, blank};
    const std::vector<qint32> loggedUp{blank, 450, 400, 350, 300, 250, 200, 150, blank};
    for (int c = 2; c <= 5; ++c) {
        SCOPED_TRACE(runs[c - 2].run);
        EXPECT_EQ(channel(out.path, c), c % 2 == 0 ? loggedDown : loggedUp);
    }
}

TEST_F(MergeRunsTest, TheGridCountRoundsApartFromTheBlankScans) {
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 2});
    // 0.25 m every 10 cm: 4 blank scans, of which the merge fills 3.
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10.4", "10.65", "10"});
    ASSERT_TRUE(out.written);
    const qint32 blank = holeOf(out.path).NullValue;
    EXPECT_EQ(channel(out.path, 2), (std::vector<qint32>{230, 250, 270, blank}));
    // A maximum an interval below the minimum gives no grid: refused, and no file is begun.
    msgbox.expect(vbOK, "The bottom depth of the merge, 10.8 m, is above its top depth, 11 m.");
    const MergeOutcome none = mergeTickedRuns(projectDir(), "BH1", {"11", "10.8", "10"});
    EXPECT_FALSE(none.written);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH1_mergedlog_02.trv")));
}

// Runs logged in feet are merged at their depths in metres, alone or with runs logged in metres:
// the list and the boxes show metres, and the merged file, in metres, holds what the same runs
// logged in metres give, read back by the program's own reader. The runs' depths are every 1.25 ft
// (0.381 m), whole in thousandths of either unit, so the runs lie at the same true depths.
TEST_F(MergeRunsTest, RunsLoggedInFeetAreMergedAtTheirDepthsInMetres) {
    std::vector<float> down;
    for (int i = 0; i <= 40; ++i) down.push_back(float((9906 + 381 * i) / 1000.0));  // to 25.146
    const std::vector<float> up(down.rbegin(), down.rend());
    const struct {
        const char* hole;
        DepthUnits first, second;
    } cases[] = {{"BHM", DepthUnits::Metres, DepthUnits::Metres},
                 {"BHF", DepthUnits::Feet, DepthUnits::Feet},
                 {"BHX", DepthUnits::Metres, DepthUnits::Feet},
                 {"BHY", DepthUnits::Feet, DepthUnits::Metres}};
    std::vector<qint32> depths, gamma, density;  // of the runs logged in metres
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        const QString hole = c.hole;
        settings().DepthUnits = c.first;
        recordNamedRun(hole + "_K120_01.trv", {"Gamma", "Density"}, down);
        settings().DepthUnits = c.second;
        recordNamedRun(hole + "_K120_02.trv", {"Gamma", "Density"}, up);
        locateMergeRuns(projectDir(), hole);
        const MergeList& m = mergeList();
        ASSERT_EQ(m.MergeRunCount, 4);
        EXPECT_EQ(m.MergeRunMinDepth, std::vector<float>(4, 9.906f));
        EXPECT_EQ(m.MergeRunMaxDepth, std::vector<float>(4, 25.146f));
        EXPECT_TRUE(mergeRowText(4).endsWith("\\t   9.906\\t   25.146\\t       5"))
            << mergeRowText(4).toStdString();
        tick({1, 4});  // Gamma logged down, Density logged up
        MergeFields fields;
        ASSERT_TRUE(SetMergeParameters(fields));
        EXPECT_EQ(fields.mergeMINdepth, "9.9");
        EXPECT_EQ(fields.mergeMAXdepth, "25.1");
        // Three grid depths to each scan: one on it, two between it and the next.
        fields = {"9.906", "25.146", "12.7"};
        const MergeOutcome out = mergeTickedRuns(projectDir(), hole, fields);
        ASSERT_TRUE(out.written);

        qint32 inFile = 0;
        qint32 loaded = 0;
        ASSERT_TRUE(Tarvikfileopen(out.path, 1, inFile, loaded));
        const LoadedLogStore& st = loadedLogStore();
        EXPECT_EQ(holeOf(out.path).DepthUnits.trimmed(), "Metres");
        ASSERT_EQ(st.ScanCount, 121);
        EXPECT_EQ(st.logData(1, 1, 1), 9.906f);
        EXPECT_EQ(st.logData(1, 1, 121), 25.146f);
        // At 10.287 m (grid scan 4): Gamma of the run's second scan, 1.5 + 1; Density of the
        // upward run's 40th, 3 + 39. A third of the way to the next scan (grid scan 5), Gamma
        // 2.5 + 1/3.
        EXPECT_EQ(st.logData(1, 3, 4), 2.5f);
        EXPECT_EQ(st.logData(1, 4, 4), 42.0f);
        EXPECT_EQ(channel(out.path, 2).at(4), 283);
        if (depths.empty()) {
            depths = scanColumn(out.path, 0);
            gamma = channel(out.path, 2);
            density = channel(out.path, 3);
            continue;
        }
        EXPECT_EQ(scanColumn(out.path, 0), depths);
        EXPECT_EQ(channel(out.path, 2), gamma);
        EXPECT_EQ(channel(out.path, 3), density);
    }
}

// A run logged in feet is interpolated at its scans' true depths in metres, not at each depth
// rounded to the millimetre first (which put 9.99744 m at 9.997 and 10.0584 m at 10.058, and a
// steep log 0.7 off); a grid depth on one of its scans takes that scan's value.
TEST_F(MergeRunsTest, ARunLoggedInFeetIsInterpolatedAtItsTrueDepths) {
    settings().DepthUnits = DepthUnits::Feet;
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {9, 9.5, 10, 10.5, 11, 12});
    const qint32 blank = holeOf(path).NullValue;
    // Thousandths of a foot and Gamma in hundredths: 9.525 m, 9.906 m, 9.99744 m, 10.0584 m,
    // 10.11936 m and 10.18032 m; the first scan without data.
    const std::pair<qint32, qint32> scans[] = {{31250, blank}, {32500, 777},   {32800, 0},
                                               {33000, 10000}, {33200, 20000}, {33400, 30000}};
    QByteArray bytes = fileBytes(path);
    const RunFileHeader h = headerOf(path);
    for (int s = 0; s < 6; ++s) {
        char* scan = bytes.data() + h.DataStart + s * h.ScanLength;
        qToLittleEndian<qint32>(scans[s].first, scan);
        qToLittleEndian<qint32>(scans[s].second, scan + 12);
    }
    writeBytes(path, bytes);
    locateMergeRuns(projectDir(), "BH1");
    tick({1});
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"9.906", "10.106", "5"});
    ASSERT_TRUE(out.written);
    EXPECT_EQ(channel(out.path, 2), (std::vector<qint32>{777, 352, 1404, 9606, 17808}));
}

// An interval whose step in thousandths no Long holds is refused before a merged file is begun;
// the largest step a run file holds still merges.
TEST_F(MergeRunsTest, AnIntervalNoRunFileCanStepIsRefusedBeforeAnythingIsWritten) {
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 2});
    msgbox.expect(vbOK, "The depth interval of the merge, 214748365 cms, is out of range");
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10", "10", "214748365"});
    EXPECT_FALSE(out.written);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH1_mergedlog_01.trv")));
    const MergeOutcome one = mergeTickedRuns(projectDir(), "BH1", {"10", "10", "214748364.6"});
    ASSERT_TRUE(one.written);
    EXPECT_EQ(channel(one.path, 1), (std::vector<qint32>{100}));
}

// Values of an old file stored unscaled whose hundredths no Long holds leave the blank, counted.
TEST_F(MergeRunsTest, AValueTooLargeForTheMergedFileLeavesTheBlankAndIsCounted) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {10, 11, 12});
    QByteArray bytes = fileBytes(path);
    RunFileHeader h = headerOf(path);
    h.VersionMajor = 1;
    h.VersionMinor = 99;
    bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
    for (int scan = 2; scan <= 3; ++scan)
        qToLittleEndian<qint32>(2000000000,
                                bytes.data() + h.DataStart + (scan - 1) * h.ScanLength + 12);
    writeBytes(path, bytes);
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {10, 12});
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 2});
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10", "12", "50"});
    ASSERT_TRUE(out.written);
    // From 10.5 m to the last scan at 12 m every value is too large; at the first scan it is not.
    EXPECT_EQ(out.unstorable, 4);
    const qint32 blank = holeOf(out.path).NullValue;
    const std::vector<qint32> merged = channel(out.path, 2);
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_NE(merged[0], blank);
    for (size_t g = 1; g < 5; ++g) EXPECT_EQ(merged[g], blank) << g;
}

// A scan without data is no end of an interpolation; a grid depth on the scan after it takes that
// scan's value, as on any scan.
TEST_F(MergeRunsTest, AScanWithoutDataIsNoEndOfAnInterpolation) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, {10, 10.5, 11, 11.5, 12});
    // Scan 3 of Gamma holds the null value.
    QByteArray bytes = fileBytes(path);
    const RunFileHeader h = headerOf(path);
    qToLittleEndian<qint32>(holeOf(path).NullValue,
                            bytes.data() + h.DataStart + 2 * h.ScanLength + 12);
    writeBytes(path, bytes);
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {10, 12});
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 2});
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10", "12", "25"});
    ASSERT_TRUE(out.written);
    const qint32 blank = holeOf(out.path).NullValue;
    EXPECT_EQ(channel(out.path, 2),
              (std::vector<qint32>{150, 200, 250, blank, blank, blank, 450, 500, 550}));
}

// The merged file's blank is its null, -1 (a value of -0.01 would be stored so): an interpolated
// value whose hundredths round to it is stored one hundredth apart, on its own side, as a value.
TEST_F(MergeRunsTest, AValueWhoseHundredthsWouldBeTheBlankIsStoredApartFromIt) {
    // -0.02 and 0.00.
    const QString merged = mergeStoredGamma({10, 10.5}, {-2, 0}, {"10", "10.5", "10"});
    ASSERT_EQ(holeOf(merged).NullValue, -1);
    // -0.02, -0.016, -0.012 (below the blank), -0.008 (above it), -0.004, 0.
    EXPECT_EQ(channel(merged, 2), (std::vector<qint32>{-2, -2, -2, 0, 0, 0}));
}

// A run's -1.00 (stored -100) is a value like any other, not the run's no data (stored -1): the
// grid takes it, and the line to it from each neighbour.
TEST_F(MergeRunsTest, ARunsValueOfMinusOneIsMergedAsAValue) {
    const QString merged =
        mergeStoredGamma({10, 10.5, 11, 11.5, 12}, {50, -100, 50, -1, 50}, {"10", "12", "25"});
    const qint32 blank = holeOf(merged).NullValue;
    EXPECT_EQ(channel(merged, 2),
              (std::vector<qint32>{50, -25, -100, -25, 50, blank, blank, blank, 50}));
}

// A ticked run replaced by a damaged copy after the listing (its tool record names more channels
// than its scans hold) is refused with the run-file message before any merged file is made.
TEST_F(MergeRunsTest, ATickedRunWhoseChannelsAndScanLengthDisagreeIsRefused) {
    makeHole();
    locateMergeRuns(projectDir(), "BH1");
    tick({1, 4});
    const QString path = projectFile("BH1_K120_02.trv");
    QByteArray damaged = fileBytes(path);
    RunToolRecord tool = toolOf(path);
    tool.Channels = 5;
    damaged.replace(runfile::ToolRecordOffset, runfile::ToolRecordSize, tool.toBytes());
    writeBytes(path, damaged);
    msgbox.expect(vbOK,
                  "BH1_K120_02.trv cannot be read: its ScanLength is 40 (a scan of 5 channels");
    const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"});
    EXPECT_FALSE(out.written);
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH1_mergedlog_01.trv")));
    EXPECT_TRUE(fileBytes(path) == damaged);
}

// A ticked run whose depth unit is neither word has depths of no unit: the merge is refused
// before anything is written, where the run was laid on the grid as feet.
TEST_F(MergeRunsTest, ATickedRunOfADepthUnitOfNeitherWordIsRefused) {
    for (const char* word : {"Yards", "", "metres"}) {
        SCOPED_TRACE(word);
        for (const QString& name : QDir(projectDir()).entryList(QDir::Files))
            QFile::remove(projectFile(name));
        makeHole();
        const QString path = projectFile("BH1_K120_02.trv");
        QByteArray bytes = fileBytes(path);
        RunHoleHeader h = holeOf(path);
        h.DepthUnits = word;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
        writeBytes(path, bytes);
        locateMergeRuns(projectDir(), "BH1");
        // Listed with its depths as held, not taken as feet.
        EXPECT_EQ(mergeList().MergeRunMinDepth.at(2), 10.0f);
        EXPECT_EQ(mergeList().MergeRunMaxDepth.at(2), 12.0f);
        tick({1, 3});
        msgbox.expect(vbOK, "BH1_K120_02.trv\r\nDepth units not Metres or Feet: no merge");
        const MergeOutcome out = mergeTickedRuns(projectDir(), "BH1", {"10.0", "12.0", "50"});
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_FALSE(out.written);
        EXPECT_FALSE(QFileInfo::exists(projectFile("BH1_mergedlog_01.trv")));
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

TEST_F(MergeRunsTest, ThePageTicksRowsAndMergesWhenTwoOrMoreAreTicked) {
    makeHole();
    frmFile& f = mergePage();
    ASSERT_EQ(f.listmerge->ListCount(), 4);
    EXPECT_FALSE(f.commerge->isEnabled());
    f.show();
    QApplication::processEvents();
    expectValuesUnderHeadings(*f.listmerge, *f.mergeHeadings,
                              {{0, "Log"},
                               {1, "Tool description"},
                               {2, "File ID"},
                               {3, "Run   No."},
                               {4, "MIN"},
                               {5, "MAX"},
                               {6, "Interval    (cms)"}});
    f.listmerge->setListIndex(0);
    EXPECT_EQ(f.mergeMINdepth->text(), "10.0");
    EXPECT_EQ(f.mergeinterval->text(), "5");
    EXPECT_FALSE(f.commerge->isEnabled());  // one tick is no merge
    f.listmerge->setListIndex(3);
    EXPECT_TRUE(f.commerge->isEnabled());
    f.listmerge->setListIndex(3);  // a second click unticks
    EXPECT_FALSE(f.commerge->isEnabled());
    EXPECT_EQ(mergeList().MergeRunSelected, (std::vector<qint16>{1, 0, 0, 0}));
    f.comdelectall_Click();
    f.comselectall_Click();
    EXPECT_TRUE(f.commerge->isEnabled());
    EXPECT_EQ(mergeList().tickedCount(), 4);

    f.mergeinterval->setText("50");
    const int listed = f.entryCount();
    f.commerge_Click();
    ASSERT_EQ(f.mergeReport().size(), 2);
    EXPECT_EQ(f.mergeReport()[0], "File created OK.");
    EXPECT_EQ(
        f.mergeReport()[1],
        "Size " +
            Format(double(QFileInfo(projectFile("BH1_mergedlog_01.trv")).size()), "#,###,##0") +
            " bytes");
    EXPECT_FALSE(f.picmerge->isHidden());
    EXPECT_EQ(mergeList().tickedCount(), 0);
    EXPECT_FALSE(f.commerge->isEnabled());
    EXPECT_EQ(f.entryCount(), listed + 1);
    f.show();
    f.grab().save(artefactFolder() + "/frmFile-merge.png");
}

// A conductivity tool's long sensor names and description keep clear of the next column, and the
// headings follow their columns.
TEST_F(MergeRunsTest, LongLogNamesAndToolDescriptionsKeepToTheirColumns) {
    giveTool("K286", 2);
    ToolRecord& tool = equipmentState().CurrentToolRec;
    tool.Description = "Fluid conductivity - temperature - gamma";
    tool.SensorName(1, 1) = "DIFFERENTIAL TEMP.";
    tool.SensorName(1, 2) = "COND. AT 25 DEG C";
    recordRun("BH1_K286_01.trv", {10, 10.5, 11});
    appState().Project_drive = "";
    frmFile& f = frmFile::instance();
    f.Form_Activate();
    f.show();
    f.TBSelect->setCurrentIndex(2);
    f.TBSelect_Click(2);
    ASSERT_EQ(f.listmerge->ListCount(), 2);
    QApplication::processEvents();
    expectValuesUnderHeadings(*f.listmerge, *f.mergeHeadings,
                              {{0, "Log"},
                               {1, "Tool description"},
                               {2, "File ID"},
                               {3, "Run   No."},
                               {4, "MIN"},
                               {5, "MAX"},
                               {6, "Interval    (cms)"}});
    f.grab().save(artefactFolder() + "/frmFile-merge-long-names.png");
}

// A bottom depth above the top on the page is refused with its reason: no file is written, the
// page says nothing was created and the file list gains nothing.
TEST_F(MergeRunsTest, ThePageRefusesABottomAboveTheTop) {
    makeHole();
    frmFile& f = mergePage();
    f.comselectall_Click();
    f.mergeMINdepth->setText("20.2");
    f.mergeMAXdepth->setText("3");
    const int listed = f.entryCount();
    msgbox.expect(vbOK, "The bottom depth of the merge, 3 m, is above its top depth, 20.2 m.");
    f.commerge_Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(f.mergeReport().isEmpty());
    EXPECT_TRUE(f.picmerge->isHidden());
    EXPECT_EQ(f.entryCount(), listed);
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH1_mergedlog_01.trv")));
}

// The merge page's three boxes, typed into and merged as the operator does: a text the merge
// cannot use is refused naming the box, and nothing is written; a sound number merges as always.
TEST_F(MergeRunsTest, TheMergeBoxesTakeOnlyNumbersTheMergeCanUse) {
    makeHole();
    frmFile& f = mergePage();
    const QString merged = projectFile("BH1_mergedlog_01.trv");
    const auto open = [&] {
        QFile::remove(merged);
        f.comselectall_Click();
        f.mergeMINdepth->setText("10.0");
        f.mergeMAXdepth->setText("12.0");
        f.mergeinterval->setText("50");
    };
    // The merged file's first and last depth (thousandths of a metre) and its scans, or "none".
    const auto value = [&]() -> QString {
        if (!QFileInfo::exists(merged)) return "none";
        const std::vector<qint32> depths = scanColumn(merged, 0);
        if (depths.empty()) return "no scans";
        return CStr(depths.front()) + " to " + CStr(depths.back()) + ", " +
               CStr(qint64(depths.size())) + " scans";
    };
    const auto merge = [&] { f.commerge_Click(); };
    const auto into = [](QLineEdit* box) { return [box](const QString& t) { box->setText(t); }; };
    const NumberBox boxes[] = {
        {"File manager > Merge logs",
         "Minimum depth",
         "for the minimum depth.",
         "10.5",
         "10500 to 12000, 4 scans",
         open,
         into(f.mergeMINdepth),
         merge,
         value,
         {"100001"}},
        {"File manager > Merge logs",
         "Maximum depth",
         "for the maximum depth.",
         "11.5",
         "10000 to 11500, 4 scans",
         open,
         into(f.mergeMAXdepth),
         merge,
         value,
         {"-100001"}},
        {"File manager > Merge logs",
         "Interval",
         "for the interval.",
         "25",
         "10000 to 12000, 9 scans",
         open,
         into(f.mergeinterval),
         merge,
         value,
         {"0", "0.05", "200000"}},
    };
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}
