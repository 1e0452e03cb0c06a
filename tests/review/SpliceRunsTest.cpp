#include "review/SpliceRuns.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>

#include <cmath>
#include <memory>
#include "ReviewFixture.h"

#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileReader.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/DrawingRecorder.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "review/SpliceDisplay.h"
#include "review/frmFile.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"

class SpliceRunsTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        spliceState() = SpliceState{};
    }
    static void setKind(const QString& path, const QString& kind) {
        QByteArray bytes = fileBytes(path);
        RunHoleHeader h = holeOf(path);
        h.FileKind = kind;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
        writeBytes(path, bytes);
    }
    static std::vector<float> metres(float from, float to, float step = 1.0f) {
        std::vector<float> d;
        for (float x = from; step > 0 ? x <= to + 1e-4f : x >= to - 1e-4f; x += step)
            d.push_back(x);
        return d;
    }
    // Lists the hole's runs and selects the runs of the given run-table entries in turn.
    static void choose(std::initializer_list<int> entries) {
        const SpliceState& s = spliceState();
        for (int e : entries)
            for (size_t i = 0; i < s.runLines.size(); ++i)
                if (s.runLines[i].entry == e) selectRunLine(int(i));
    }
    static void locate() {
        LocateDrillHoleRuns(appState().ProjectRoot + "Proj", "BH1");
        ShowRunDetails(false);
    }
    // Plots both runs whole and loads them.
    static void plot() {
        GetSpliceDepthLimits(true, false);
        ASSERT_TRUE(
            LoadSpliceData(spliceState().HoleRunFile[size_t(spliceState().SpliceRunA - 1)], 1));
        ASSERT_TRUE(
            LoadSpliceData(spliceState().HoleRunFile[size_t(spliceState().SpliceRunB - 1)], 2));
    }
    // Sets a splice point at depth d on a plot from 0 to 10 m, 100 units high.
    static void setPointAt(float d) {
        SpliceState& s = spliceState();
        s.SpliceTop = 0;
        s.SpliceBottom = 10;
        s.SpliceMarkerDepth = d * 10;
        setSplicePoint(100);
    }
    // Two Gamma runs of the hole over 0-5 m and 3-9 m, both plotted, with a splice point at 4 m.
    void plotTwoRunsWithAPointAt4m() {
        recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
        recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
        locate();
        choose({1, 2});
        plot();
        setPointAt(4);
    }
    // Plots the hole's two runs, sets a point at 4 m and splices them there averaging 3 scans.
    static void spliceTheRunsAt4m() {
        locate();
        choose({1, 2});
        plot();
        setPointAt(4);
        std::vector<ProcedureLine> lines;
        ASSERT_TRUE(spliceProcedure(true, 3, lines));
        writeSplicedRun(inputs(3));
    }
    static SpliceInputs inputs(int avg) {
        return {true, avg, "01-Apr-2026", "Wednesday",
                QDateTime(QDate(2026, 4, 1), QTime(14, 5, 9))};
    }
};

TEST_F(SpliceRunsTest, ListsTheHolesRunsAndClassifiesTheOverlapOfTwo) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 50, 10));    // 1
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(60, 100, 10));  // 2
    recordNamedRun("BH1_K120_03.trv", {"Gamma"}, metres(40, 100, 10));  // 3
    recordNamedRun("BH1_K120_04.trv", {"Gamma"}, metres(30, 20, -10));  // 4, logged upwards
    setKind(recordNamedRun("BH1_K120_05.trv", {"Gamma"}, metres(0, 50, 10)), "SPLICED");  // 5
    recordNamedRun("BH1_K121_01.trv", {"Gamma"}, metres(0, 100, 50));                     // 6
    recordNamedRun("BH1X_K120_01.trv", {"Gamma"}, metres(0, 1));
    recordNamedRun("BH1.trv", {"Gamma"}, metres(0, 1));
    locate();
    const SpliceState& s = spliceState();
    ASSERT_EQ(s.HoleRunCount, 6);
    ASSERT_EQ(s.tools.size(), 1u);
    EXPECT_EQ(s.tools[0].text(), "Test tool K120 (6)");
    ASSERT_EQ(s.runLines.size(), 6u);
    const QString time = holeOf(s.HoleRunFile[3]).LoggingTime.str();
    EXPECT_EQ(s.runLines[3].text, "Monday, 16-Mar-2026[t  " + time + "[t  20.000[t  30.000");
    EXPECT_EQ(s.runLines[3].sortKey, "20260316");
    EXPECT_TRUE(s.runLines[4].text.startsWith("[2Monday"));
    ShowRunDetails(true);
    EXPECT_EQ(s.runLines.size(), 5u);

    struct Case {
        int first, second;
        QString text;
        bool bold;
        int overlap, within, partial;
    } const cases[] = {
        {1, 2, "These runs do NOT overlap", true, 1, 0, 0},
        {2, 1, "These runs do NOT overlap", true, 2, 0, 0},
        {1, 3, "Runs PARTIALLY overlap by 10.000 metres", false, 0, 0, 1},
        {3, 1, "Runs PARTIALLY overlap by 10.000 metres", false, 0, 0, 2},
        {6, 4, "Runs FULLY overlap by 10.000 metres", false, 0, 2, 0},
        {4, 6, "Runs FULLY overlap by 10.000 metres", false, 0, 1, 0},
        {1, 5, "Runs FULLY overlap by 50.000 metres", false, 0, 2, 0},  // equal ranges
    };
    ShowRunDetails(false);
    for (const Case& c : cases) {
        ShowRunDetails(false);
        choose({c.first, c.second});
        bool bold = false;
        EXPECT_EQ(overlapText(bold), c.text) << c.first << " " << c.second;
        EXPECT_EQ(bold, c.bold);
        EXPECT_EQ(s.SpliceOverlap, c.overlap);
        EXPECT_EQ(s.SpliceOverlapB, c.within);
        EXPECT_EQ(s.SpliceOverlapA, c.partial);
    }

    // A click on a chosen run drops it; a third run replaces the oldest.
    ShowRunDetails(false);
    choose({1, 2, 3});
    EXPECT_EQ(s.SpliceRunA, 2);
    EXPECT_EQ(s.SpliceRunB, 3);
    choose({2});
    EXPECT_EQ(s.SpliceRunCount, 1);
    EXPECT_EQ(s.SpliceRunA, 0);
    choose({3});
    EXPECT_EQ(s.SpliceRunCount, 0);
}

// A run cut off while a scan was being written lists the depth of its last whole scan.
TEST_F(SpliceRunsTest, ACutShortRunEndsAtItsLastWholeScan) {
    const QString path = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 20, 10));
    writeBytes(path, fileBytes(path) + QByteArray(10, '\x7f'));
    locate();
    ASSERT_EQ(spliceState().HoleRunCount, 1);
    EXPECT_EQ(spliceState().RunTopDepth[0], 0.0f);
    EXPECT_EQ(spliceState().RunBottomDepth[0], 20.0f);
}

TEST_F(SpliceRunsTest, PlotRangeGridAndZoom) {
    SpliceState& s = spliceState();
    s.HoleRunCount = 2;
    s.SpliceRunA = 1;
    s.SpliceRunB = 2;
    struct Case {
        float ta, ba, tb, bb;
        bool complete, overlap;
        float top, bottom;
    } const cases[] = {
        {10, 50, 40, 120, true, false, 10, 120},      {10, 50, 40, 120, false, true, 38.5f, 51.5f},
        {10, 50, 60, 100, false, true, 48.5f, 61.5f}, {10, 50, 60, 100, false, false, 0, 100},
        {0, 100, 20, 30, false, true, 18.5f, 31.5f},
    };
    for (const Case& c : cases) {
        s.RunTopDepth = {c.ta, c.tb};
        s.RunBottomDepth = {c.ba, c.bb};
        s.SpliceOverlap = c.tb > c.ba ? 1 : 0;
        s.SpliceOverlapA = c.tb > c.ta && c.bb > c.ba && !s.SpliceOverlap ? 1 : 0;
        s.SpliceOverlapB = c.tb >= c.ta && c.bb <= c.ba ? 2 : 0;
        GetSpliceDepthLimits(c.complete, c.overlap);
        EXPECT_FLOAT_EQ(s.SpliceTop, c.top);
        EXPECT_FLOAT_EQ(s.SpliceBottom, c.bottom);
    }
    EXPECT_EQ(spliceGridInterval(100), 10);
    EXPECT_EQ(spliceGridInterval(105), 10);  // 10.5 rounds to 10
    EXPECT_EQ(spliceGridInterval(120), 20);
    EXPECT_EQ(spliceGridInterval(3000), 200);
    s.SpliceTop = 0;
    s.SpliceBottom = 100;
    ASSERT_TRUE(zoomSplice(1, 200, 400));
    EXPECT_FLOAT_EQ(s.SpliceTop, 10);
    EXPECT_FLOAT_EQ(s.SpliceBottom, 90);
    EXPECT_EQ(s.SpliceOffset, 10);
    s.SpliceTop = 0;
    s.SpliceBottom = 100;
    ASSERT_TRUE(zoomSplice(2, 200, 400));
    EXPECT_FLOAT_EQ(s.SpliceTop, -10);
    EXPECT_FLOAT_EQ(s.SpliceBottom, 110);
    EXPECT_EQ(s.SpliceOffset, 20);
    s.SpliceTop = s.SpliceBottom = 5;
    EXPECT_FALSE(zoomSplice(1, 200, 400));
}

TEST_F(SpliceRunsTest, OnePointJoinsTheRunsAndBlendsFourScans) {
    plotTwoRunsWithAPointAt4m();
    const SpliceState& s = spliceState();
    EXPECT_EQ(s.SpliceUpperRun, 2);
    EXPECT_EQ(s.SegRun.v, (std::array<qint16, 3>{1, 2, 0}));
    EXPECT_EQ(s.SegStartScan(1), 1);
    EXPECT_EQ(s.SegEndScan(1), 5);
    EXPECT_EQ(s.SegStartScan(2), 3);
    EXPECT_EQ(s.SegEndScan(2), 7);

    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    QStringList texts;
    for (const ProcedureLine& l : lines) texts << l.text + l.end;
    EXPECT_EQ(
        texts,
        (QStringList{" ", "  Splice procedure :", " ", "  1) Start with file   ",
                     "        File name : BH1_K120_01", "        Scan 1 depth 0 to scan 5 depth 4",
                     "  ", "  2) Add data from file    ", "        File name : BH1_K120_02",
                     "        Scan 3 depth 5 to scan 7 depth 9", "  ", "  New file : ", " ",
                     "    Run number will be 03", "    File name : BH1_K120_03",
                     "    Header will be copied from file  ", " ",
                     "    Splices will be averaged over 3 data scans", " "}));
    EXPECT_EQ(lines[3].marker, 1);
    EXPECT_EQ(lines[7].marker, 2);
    EXPECT_EQ(s.SpliceFileName, projectFile("BH1_K120_03.trv"));

    const QStringList printed = writeSplicedRun(inputs(3));
    const QString out = projectFile("BH1_K120_03.trv");
    // Runs logged in metres splice to the bytes they always have.
    EXPECT_EQ(sha256Of(out), "bc5f76ded665debcb505c49d48390c4d0bd10c2518e3ee1c155df073d45109f2");
    EXPECT_EQ(printed,
              (QStringList{"", "    Reading first file....DONE", "    Reading second file....DONE",
                           "    Averaging data values at splice points ...DONE",
                           "    File output complete, new file size " +
                               Format(double(QFileInfo(out).size()), "###,###,##0") + " bytes"}));
    EXPECT_EQ(scanColumn(out, 0),
              (std::vector<qint32>{0, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000}));
    // Gamma as stored: 150 + 100 x the scan's place in its file; new scans 3 to 6 blend the first
    // run's scans 3 to 6 (80, 60, 40, 20 %) with the second's 1 to 4.
    EXPECT_EQ(scanColumn(out, 12),
              (std::vector<qint32>{150, 250, 310, 370, 430, 490, 450, 550, 650, 750}));
    const RunHoleHeader hole = holeOf(out);
    EXPECT_EQ(hole.FileKind.trimmed(), "SPLICED");
    EXPECT_EQ(hole.Loggingdate.trimmed(), "01-Apr-2026");
    EXPECT_EQ(hole.Loggingday.trimmed(), "Wednesday");
    EXPECT_EQ(hole.LoggingTime.trimmed(), "02:05 pm");
    const RunHistoryRecord history =
        recordOf<RunHistoryRecord>(out, runfile::HistoryOffset, runfile::HistoryRecordSize);
    EXPECT_EQ(history.EntryCount, 2);
    EXPECT_EQ(history.Entries[0].EntryText.trimmed(), "SPLICE, run BH1_K120_01 from depth 0 to 4");
    EXPECT_EQ(history.Entries[1].EntryText.trimmed(), "SPLICE, run BH1_K120_02 from depth 5 to 9");
    EXPECT_EQ(history.Entries[1].EntryDate.trimmed(), "01-Apr-26");
    EXPECT_EQ(history.Entries[1].EntryTime.trimmed(), "14:05:09");
    EXPECT_TRUE(history.Entries[2].EntryText.trimmed().isEmpty());

    // With one scan averaged the scans are copied; a second YES rewrites the same file.
    EXPECT_TRUE(loggedTexts().filter("splice file").isEmpty());
    const QByteArray first = fileBytes(out);
    const QString kept = QFileInfo(out).fileName() + ".replaced-" + Format(Now(), "dd-mmm-yyyy");
    const QStringList again = writeSplicedRun(inputs(1));
    EXPECT_EQ(itemOf(again, 1), "   NOTE : Deleting current splice file....");
    EXPECT_EQ(loggedTexts().filter("splice file"),
              QStringList{"The splice file " + out + " is kept as " + kept +
                          " before this splice writes it again."});
    EXPECT_EQ(fileBytes(projectFile(kept)), first);
    EXPECT_EQ(scanColumn(out, 12),
              (std::vector<qint32>{150, 250, 350, 450, 550, 350, 450, 550, 650, 750}));

    // A splice file marked read-only keeps its bytes, its mark and its name.
    platform::setReadOnly(out, true);
    const QByteArray second = fileBytes(out);
    const auto mode = QFile::permissions(out);
    msgbox.expect(vbOK, "The splice file " + QFileInfo(out).fileName() +
                            " is read-only and is not written again.");
    EXPECT_TRUE(writeSplicedRun(inputs(3)).isEmpty());
    EXPECT_EQ(fileBytes(out), second);
    EXPECT_EQ(QFile::permissions(out), mode);
    EXPECT_EQ(loggedTexts().filter("splice file").size(), 1);
    platform::setReadOnly(out, false);
}

// A blend of two values at a splice point is a value: one whose Long would be the runs' null (-1,
// no data) is stored one apart from it, on its own side.
TEST_F(SpliceRunsTest, ABlendIsNeverStoredAsTheNull) {
    const QString upper = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    const QString lower = recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    // Gamma of the upper run's scans 3 to 6 is 0, of the lower run's 1 to 4 -0.02.
    const auto store = [&](const QString& path, int first, qint32 value) {
        QByteArray bytes = fileBytes(path);
        const RunFileHeader h = headerOf(path);
        for (int n = first; n < first + 4; ++n)
            qToLittleEndian<qint32>(value,
                                    bytes.data() + h.DataStart + (n - 1) * h.ScanLength + 12);
        writeBytes(path, bytes);
    };
    store(upper, 3, 0);
    store(lower, 1, -2);
    spliceTheRunsAt4m();
    const QString out = projectFile("BH1_K120_03.trv");
    ASSERT_EQ(holeOf(out).NullValue, -1);
    // The blends 80/20, 60/40, 40/60 and 20/80: -0.4, -0.8 (above the null), -1.2 (below), -1.6.
    const std::vector<qint32> gamma = scanColumn(out, 12);
    ASSERT_EQ(gamma.size(), 10u);
    EXPECT_EQ(std::vector<qint32>(gamma.begin() + 2, gamma.begin() + 6),
              (std::vector<qint32>{0, 0, -2, -2}));
}

// The splice is numbered among its hole's runs by their names as text: "[1]" in a hole id is no
// pattern, so the splice never takes the name of a run it splices (which YES would have moved
// aside as an "earlier splice file"). A name held by a link, to nothing or elsewhere, is taken
// too: the splice passes it, and nothing is written through it.
TEST_F(SpliceRunsTest, ASpliceTakesANewNameWhateverTheHoleIdHoldsAndPassesALinksName) {
    const QString a = recordNamedRun("BH[1]_K120_01.trv", {"Gamma"}, metres(0, 5));
    const QString b = recordNamedRun("BH[1]_K120_02.trv", {"Gamma"}, metres(3, 9));
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH[1]_K120_03.trv")));
    const QByteArray bytesA = fileBytes(a);
    const QByteArray bytesB = fileBytes(b);
    LocateDrillHoleRuns(appState().ProjectRoot + "Proj", "BH[1]");
    ShowRunDetails(false);
    ASSERT_EQ(spliceState().HoleRunCount, 2);
    choose({1, 2});
    plot();
    setPointAt(4);
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    EXPECT_EQ(spliceState().SpliceFileName, projectFile("BH[1]_K120_04.trv"));
    EXPECT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
    EXPECT_EQ(fileBytes(a), bytesA);
    EXPECT_EQ(fileBytes(b), bytesB);
    EXPECT_EQ(holeOf(projectFile("BH[1]_K120_04.trv")).FileKind.trimmed(), "SPLICED");
    EXPECT_TRUE(QFileInfo(projectFile("BH[1]_K120_03.trv")).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_EQ(
        QDir(projectDir()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size(),
        4);
    EXPECT_TRUE(loggedTexts().filter("kept as").isEmpty());
}

// The splice file is a new file of the runs' folder. Where the user may not write, YES says so,
// naming the folder, and leaves everything as it was; a name that came to be held by a link since
// the procedure named it is neither written through nor replaced.
TEST_F(SpliceRunsTest, YesInAFolderTheUserMayNotWriteOrOnALinksNameWritesNothing) {
    plotTwoRunsWithAPointAt4m();
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    const QString out = spliceState().SpliceFileName;
    const QStringList before = QDir(projectDir()).entryList(QDir::Files);
    {
        testing_support::UnwritableFolder closed(projectDir());
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "The splice file BH1_K120_03.trv is not written: this user may not "
                      "write in the folder " +
                          projectDir() + ".");
        EXPECT_TRUE(writeSplicedRun(inputs(3)).isEmpty());
        EXPECT_EQ(msgbox.last().title, "Splice");
    }
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), before);

    const QString target = root() + "/Elsewhere/BH1_K120_03.trv";
    ASSERT_TRUE(QDir().mkpath(root() + "/Elsewhere"));
    ASSERT_TRUE(QFile::link(target, out));
    msgbox.expect(vbOK,
                  "The splice file BH1_K120_03.trv is not written: its name is held by a "
                  "link to a file that is not there.");
    EXPECT_TRUE(writeSplicedRun(inputs(3)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(out).isSymLink());
}

// A disk that refuses the spliced run part-way (full, or a file past the size this user may
// write) ends nothing: YES says once which file and why, every file of the folder stays byte for
// byte as it was (the runs, an earlier splice file, no file cut short or left beside), and the
// splice as planned stays to make again: once there is room, YES writes the spliced run whole.
TEST_F(SpliceRunsTest, ASpliceTheDiskRefusesPartWayIsToldOnceAndCanBeMadeAgain) {
    using namespace testing_support;
    plotTwoRunsWithAPointAt4m();
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    const QString out = spliceState().SpliceFileName;
    ASSERT_EQ(QFileInfo(out).fileName(), "BH1_K120_03.trv");
    ASSERT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
    const QByteArray whole = fileBytes(out);
    ASSERT_GT(whole.size(), 26188);
    for (const Refusal r : kRefusals) {
        for (const bool earlier : {false, true}) {
            SCOPED_TRACE(std::string(refusalName(r)) + (earlier ? ", written again" : ", new"));
            QFile::remove(out);
            if (earlier) writeBytes(out, "an earlier splice file");
            expectRefusalToldOnce(
                msgbox, r, 16384,
                "The splice file BH1_K120_03.trv is not written: " + refusalWords(r) + ".",
                projectDir(), [&] { EXPECT_TRUE(writeSplicedRun(inputs(3)).isEmpty()); });
            const size_t told = msgbox.shown().size();
            EXPECT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
            EXPECT_EQ(fileBytes(out), whole);
            EXPECT_EQ(msgbox.shown().size(), told);
        }
    }
}

// Each run's no data is told by its own header: here the lower run is a Ruvo log converted
// earlier (null -9999, and -999900 for its no data), the upper one recorded (null -1), the header
// from the upper. The spliced file holds its null, -1, wherever the lower run has no data, and no
// value of it as the null (its -0.01, stored -1, as 0); no blend takes a no data for a value, and
// the plot leaves the lower run's no data out.
TEST_F(SpliceRunsTest, EachRunsNoDataIsTheSplicedFilesNullAndNoValueIs) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    const QString lower = recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    QByteArray bytes = fileBytes(lower);
    RunHoleHeader h = holeOf(lower);
    h.FileKind = runFileKindField(RunFileKind::OldRuvo);
    h.NullValue = -9999;
    bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
    const RunFileHeader f = headerOf(lower);
    // Gamma of the lower run's scans 4 to 7 (6 to 9 m): no data, no data, -0.01, no data.
    const qint32 stored[] = {-999900, -9999, -1, -999900};
    for (int n = 4; n <= 7; ++n)
        qToLittleEndian<qint32>(stored[n - 4],
                                bytes.data() + f.DataStart + (n - 1) * f.ScanLength + 12);
    writeBytes(lower, bytes);

    spliceTheRunsAt4m();
    const QString out = projectFile("BH1_K120_03.trv");
    ASSERT_EQ(holeOf(out).NullValue, -1);
    // New scans 3 to 5 blend as ever; scan 6 is not blended with the lower run's no data at 6 m
    // and keeps the lower run's 350.
    EXPECT_EQ(scanColumn(out, 12),
              (std::vector<qint32>{150, 250, 310, 370, 430, 350, -1, -1, 0, -1}));

    // Of the lower run's seven scans (3 to 9 m, 40 pixels a metre) the plot of the whole run
    // draws the four with data.
    spliceState().SplicePointDepth = 40;
    platform::Canvas picture(600, 400);
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    picture.setRecorder(recorder, "picsplice");
    drawsplicelogs(picture, 600, 400, SpliceView{});
    std::vector<int> drawnAt;
    for (const auto& c : recorder->calls("LineTo"))
        if (c.pen == platform::Pen{platform::PS_SOLID, 1, platform::QBColor(12)} &&
            c.args.size() == 2)
            drawnAt.push_back(c.args[1]);
    EXPECT_EQ(drawnAt, (std::vector<int>{120, 160, 200, 320}));
}

// A scan whose time step is 0 has no readings, whatever its channels hold, as every reader of a
// run file takes it: copied into the spliced file it holds the null there, and it is no end of a
// blend. The upper run's scan at 1 m and the lower run's at 4 m have no time step.
TEST_F(SpliceRunsTest, AScanWithoutATimeStepIsNoDataInTheSplice) {
    const QString upper = recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    const QString lower = recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    for (const QString& run : {upper, lower}) {
        QByteArray bytes = fileBytes(run);
        const RunFileHeader f = headerOf(run);
        qToLittleEndian<qint32>(0, bytes.data() + f.DataStart + 1 * f.ScanLength + 4);  // scan 2
        writeBytes(run, bytes);
    }
    spliceTheRunsAt4m();
    const QString out = projectFile("BH1_K120_03.trv");
    EXPECT_EQ(scanColumn(out, 4)[1], 0);
    // New scan 4 (3 m) keeps the upper run's 450, not blended with the lower run's 4 m; scans 3,
    // 5 and 6 blend as ever.
    EXPECT_EQ(scanColumn(out, 12),
              (std::vector<qint32>{150, -1, 310, 450, 430, 490, 450, 550, 650, 750}));
}

TEST_F(SpliceRunsTest, RunsThatDoNotOverlapJoinAtTheUpperRunsBottomWithAGap) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(6, 9));
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(4, 0, -1));  // logged upwards
    locate();
    choose({1, 2});
    plot();
    setPointAt(7);  // the marker plays no part
    const SpliceState& s = spliceState();
    EXPECT_FLOAT_EQ(s.SplicePointsA(1), 4);
    EXPECT_EQ(s.SplicePointsB(1), 2);
    EXPECT_EQ(s.SegRun.v, (std::array<qint16, 3>{2, 1, 0}));
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    const QStringList printed = writeSplicedRun(inputs(3));
    EXPECT_EQ(printed.size(), 4);  // no averaging
    const QString out = spliceState().SpliceFileName;
    // The upward run is taken shallow to deep; the scans on each side of the join hold nulls.
    EXPECT_EQ(scanColumn(out, 0),
              (std::vector<qint32>{0, 1000, 2000, 3000, 4000, 6000, 7000, 8000, 9000}));
    EXPECT_EQ(scanColumn(out, 12),
              (std::vector<qint32>{550, 450, 350, 250, -1, -1, 250, 350, 450}));
    EXPECT_EQ(scanColumn(out, 8)[4], -1);
}

TEST_F(SpliceRunsTest, APointOutsideTheOverlapIsSetOnlyWhenTheOperatorSaysSo) {
    // The runs share 3 to 5 m.
    plotTwoRunsWithAPointAt4m();
    SpliceState& s = spliceState();
    ASSERT_FLOAT_EQ(s.SplicePointsA(1), 4.0f);
    const QString asked =
        "The splice point at 2.000 metres lies outside the overlap of the two "
        "runs (3.000 to 5.000 metres)";
    msgbox.expect(vbNo, asked);
    setPointAt(2);
    EXPECT_FLOAT_EQ(s.SplicePointsA(1), 4.0f);
    EXPECT_LT(s.SplicePointsA(2), 0.0f);
    msgbox.expect(vbYes, asked);
    setPointAt(2);
    EXPECT_FLOAT_EQ(s.SplicePointsA(1), 2.0f);
    EXPECT_FLOAT_EQ(s.SplicePointsA(2), 4.0f);
    EXPECT_EQ(msgbox.pending(), 0);
}

// A tool record whose scale is no number (a damaged tool header) draws its logs at the plot's left
// edge, where the program stopped on an overflow.
TEST_F(SpliceRunsTest, ALogScaleOfNoNumberIsDrawnAtTheLeftEdge) {
    plotTwoRunsWithAPointAt4m();
    spliceState().SpliceScaleLeft(1) = std::nanf("");
    spliceState().SplicePointDepth = 40;  // 400 pixels for the 10 m plotted, as the page sets it
    platform::Canvas picture(600, 400);
    auto recorder = std::make_shared<platform::DrawingRecorder>();
    picture.setRecorder(recorder, "picsplice");
    EXPECT_NO_THROW(drawsplicelogs(picture, 600, 400, SpliceView{}));
    int atTheEdge = 0;
    for (const auto& c : recorder->calls("LineTo"))
        if (c.pen.colour == platform::QBColor(12) && c.args.size() == 2 && c.args[0] == 0)
            ++atTheEdge;
    EXPECT_GT(atTheEdge, 0);
}

TEST_F(SpliceRunsTest, TwoPointsMakeThreeSegments) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 9));
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(0, 9));
    locate();
    choose({1, 2});
    plot();
    setPointAt(6);  // run 1 above 6
    setPointAt(2);  // run 2 above 2: becomes point 1
    setPointAt(8);  // a third point changes nothing
    const SpliceState& s = spliceState();
    EXPECT_FLOAT_EQ(s.SplicePointsA(1), 2);
    EXPECT_EQ(s.SplicePointsB(1), 2);
    EXPECT_FLOAT_EQ(s.SplicePointsA(2), 6);
    EXPECT_EQ(s.SplicePointsB(2), 1);
    EXPECT_EQ(s.SegRun.v, (std::array<qint16, 3>{2, 1, 2}));
    EXPECT_EQ(s.SegEndScan(1), 3);
    EXPECT_EQ(s.SegStartScan(2), 4);
    EXPECT_EQ(s.SegEndScan(2), 7);
    EXPECT_EQ(s.SegStartScan(3), 8);
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(false, 1, lines));
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[7].text + lines[7].end, "  2) Insert data from file    ");
    EXPECT_EQ(lines[11].text + lines[11].end, "  3) Add data from file   ");
    const QStringList printed = writeSplicedRun({false, 1, "d", "w", QDateTime::currentDateTime()});
    EXPECT_EQ(itemOf(printed, 3), "    Reading first file again ....DONE");
    EXPECT_EQ(scanColumn(s.SpliceFileName, 0).size(), 10u);
    EXPECT_EQ(recordOf<RunHistoryRecord>(s.SpliceFileName, runfile::HistoryOffset,
                                         runfile::HistoryRecordSize)
                  .EntryCount,
              3);
}

// The history of a spliced run names the runs spliced by their files, whatever their lines in the
// hole's run table: here a run of another tool stands first in it.
TEST_F(SpliceRunsTest, TheHistoryNamesTheRunsSplicedByTheirFiles) {
    recordNamedRun("BH1_ELK_01.trv", {"Gamma"}, metres(0, 9));
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    locate();
    const SpliceState& s = spliceState();
    ASSERT_EQ(s.HoleRunCount, 3);
    ASSERT_EQ(s.HoleRunFile[0], projectFile("BH1_ELK_01.trv"));
    choose({2, 3});
    plot();
    setPointAt(4);
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    ASSERT_EQ(s.SpliceFileName, projectFile("BH1_K120_03.trv"));
    writeSplicedRun(inputs(3));
    const RunHistoryRecord history = recordOf<RunHistoryRecord>(
        s.SpliceFileName, runfile::HistoryOffset, runfile::HistoryRecordSize);
    ASSERT_EQ(history.EntryCount, 2);
    EXPECT_EQ(history.Entries[0].EntryText.trimmed(), "SPLICE, run BH1_K120_01 from depth 0 to 4");
    EXPECT_EQ(history.Entries[1].EntryText.trimmed(), "SPLICE, run BH1_K120_02 from depth 5 to 9");
}

// A run whose file was renamed by hand may have a name too long for the history's 80 characters:
// the name is shortened, never the depths ("to 9" cut to "to ").
TEST_F(SpliceRunsTest, ALongFileNameIsShortenedInTheHistoryAndTheDepthsStayWhole) {
    const QString longName =
        "BH1_K120_02 logged again after the winch was serviced and the tool cleaned";
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    recordNamedRun(longName + ".trv", {"Gamma"}, metres(3, 9));
    spliceTheRunsAt4m();
    const RunHistoryRecord history = recordOf<RunHistoryRecord>(
        spliceState().SpliceFileName, runfile::HistoryOffset, runfile::HistoryRecordSize);
    ASSERT_EQ(history.EntryCount, 2);
    EXPECT_EQ(history.Entries[0].EntryText.trimmed(), "SPLICE, run BH1_K120_01 from depth 0 to 4");
    const QString second = history.Entries[1].EntryText.trimmed();
    EXPECT_EQ(second.size(), 80);
    EXPECT_TRUE(second.startsWith("SPLICE, run BH1_K120_02 logged again")) << second.toStdString();
    EXPECT_TRUE(second.endsWith("... from depth 5 to 9")) << second.toStdString();
}

// A run file replaced after the plot by a damaged copy whose tool record and header disagree on
// the scan's size would have its scans read and blended at the wrong places: YES refuses it with
// the run-file message, and the earlier spliced file and both runs stay byte for byte.
TEST_F(SpliceRunsTest, YesRefusesARunDamagedOrReplacedSinceThePlot) {
    plotTwoRunsWithAPointAt4m();
    std::vector<ProcedureLine> lines;
    ASSERT_TRUE(spliceProcedure(true, 3, lines));
    ASSERT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
    const QString out = spliceState().SpliceFileName;
    const QByteArray written = fileBytes(out);

    // A damaged header, or a sound run copied over a plotted one since the plot.
    struct Case {
        int run;  // 1 the header source
        qint16 channels;
        qint32 scanLength;
        QStringList copiedLogs;
        std::vector<float> copiedDepths;
        QString message;
    } const cases[] = {
        {1,
         3,
         0,
         {},
         {},
         "BH1_K120_01.trv cannot be read: its ScanLength is 36 (a scan of 3 channels"},
        {2,
         9,
         0,
         {},
         {},
         "BH1_K120_02.trv cannot be read: its ScanLength is 36 (a scan of 9 channels"},
        {1,
         0,
         32,
         {},
         {},
         "BH1_K120_01.trv cannot be read: its ScanLength is 32 (a scan of 2 channels"},
        {2,
         0,
         0,
         {"Gamma", "SP"},
         metres(3, 9),
         "The selected runs do not hold the same number of logs"},
        {1,
         0,
         0,
         {"Gamma"},
         metres(0, 1),
         "The run file BH1_K120_01.trv has changed since the runs were plotted. Plot them again"},
        {2,
         0,
         0,
         {"Gamma"},
         metres(3, 12),
         "The run file BH1_K120_02.trv has changed since the runs were plotted. Plot them again"},
    };
    for (const Case& c : cases) {
        const QString path = spliceState().HoleRunFile[size_t(spliceState().entryOf(c.run) - 1)];
        const QByteArray sound = fileBytes(path);
        QByteArray damaged = sound;
        if (!c.copiedLogs.isEmpty()) {
            const QString copied =
                QString("OTHER_K120_%1.trv").arg(&c - cases + 1, 2, 10, QChar('0'));
            damaged = fileBytes(recordNamedRun(copied, c.copiedLogs, c.copiedDepths));
        } else {
            RunToolRecord tool = toolOf(path);
            if (c.channels) tool.Channels = c.channels;
            damaged.replace(runfile::ToolRecordOffset, runfile::ToolRecordSize, tool.toBytes());
            RunFileHeader header = headerOf(path);
            if (c.scanLength) header.ScanLength = c.scanLength;
            damaged.replace(0, runfile::FileHeaderSize, header.toBytes());
        }
        writeBytes(path, damaged);
        const size_t boxes = msgbox.shown().size();
        msgbox.expect(vbOK, c.message);
        EXPECT_TRUE(writeSplicedRun(inputs(3)).isEmpty()) << c.message.toStdString();
        EXPECT_EQ(msgbox.shown().size(), boxes + 1);
        EXPECT_TRUE(fileBytes(out) == written) << c.message.toStdString();
        EXPECT_TRUE(fileBytes(path) == damaged);
        writeBytes(path, sound);
    }
    // Mended, the same YES writes the same file again.
    ASSERT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
    EXPECT_TRUE(fileBytes(out) == written);
}

// Runs in the same depth unit splice as they always have, the spliced run's depths in that unit,
// and their overlap is told in that unit; runs in different units are not compared or spliced,
// and say why.
TEST_F(SpliceRunsTest, RunsInDifferentDepthUnitsAreRefusedAndRunsInFeetSpliceInFeet) {
    const struct {
        const char* hole;
        DepthUnits first, second;
        QString text;
    } cases[] = {
        {"BHM", DepthUnits::Metres, DepthUnits::Metres, "Runs PARTIALLY overlap by 2.000 metres"},
        {"BHF", DepthUnits::Feet, DepthUnits::Feet, "Runs PARTIALLY overlap by 6.561 feet"},
        {"BHX", DepthUnits::Metres, DepthUnits::Feet,
         "These runs are in different depth units (Metres and Feet) and cannot be spliced"},
        {"BHY", DepthUnits::Feet, DepthUnits::Metres,
         "These runs are in different depth units (Feet and Metres) and cannot be spliced"},
    };
    std::vector<qint32> gamma;  // of the runs spliced in metres
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        spliceState() = SpliceState{};
        const QString hole = c.hole;
        settings().DepthUnits = c.first;
        recordNamedRun(hole + "_K120_01.trv", {"Gamma"}, metres(0, 5));
        settings().DepthUnits = c.second;
        recordNamedRun(hole + "_K120_02.trv", {"Gamma"}, metres(3, 9));
        LocateDrillHoleRuns(projectDir(), hole);
        ShowRunDetails(false);
        choose({1, 2});
        const SpliceState& s = spliceState();
        bool bold = false;
        EXPECT_EQ(overlapText(bold), c.text);
        if (c.first != c.second) {
            EXPECT_TRUE(bold);
            EXPECT_TRUE(s.unitsDiffer);
            EXPECT_EQ(s.SpliceOverlap + s.SpliceOverlapA + s.SpliceOverlapB, 0);
            // Plotted all the same, the second run is refused with the reason.
            ASSERT_TRUE(LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunA - 1)], 1));
            msgbox.expect(vbOK,
                          "The selected runs are in different depth units and cannot be spliced.");
            EXPECT_FALSE(LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunB - 1)], 2));
            EXPECT_EQ(msgbox.pending(), 0);
            continue;
        }
        EXPECT_FALSE(s.unitsDiffer);
        plot();
        // A point at 4 m, in the runs' own unit, on a plot of 0 to 10 m.
        const double unit = c.first == DepthUnits::Feet ? MetresPerFoot : 1.0;
        SpliceState& w = spliceState();
        w.SpliceTop = 0;
        w.SpliceBottom = float(10 / unit);
        w.SpliceMarkerDepth = 40;
        setSplicePoint(100);
        std::vector<ProcedureLine> lines;
        ASSERT_TRUE(spliceProcedure(true, 3, lines));
        ASSERT_FALSE(writeSplicedRun(inputs(3)).isEmpty());
        const QString out = s.SpliceFileName;
        // Read back by the program's reader: the depths of both runs in the runs' unit.
        qint32 inFile = 0;
        qint32 loaded = 0;
        ASSERT_TRUE(Tarvikfileopen(out, 1, inFile, loaded));
        const LoadedLogStore& st = loadedLogStore();
        ASSERT_EQ(st.ScanCount, 10);
        EXPECT_EQ(holeOf(out).DepthUnits.trimmed(), depthUnitsField(c.first).trimmed());
        for (int n = 1; n <= 10; ++n)
            EXPECT_EQ(st.logData(1, 1, n),
                      storedDepthValue(qint32(roundHalfEven(double(n - 1) * 1000.0 / unit))))
                << n;
        if (gamma.empty())
            gamma = scanColumn(out, 12);
        else
            EXPECT_EQ(scanColumn(out, 12), gamma);
    }
}

// A run whose depth unit is neither word has depths of no unit: it is spliced with no run, told
// why, where it was taken as feet.
TEST_F(SpliceRunsTest, ARunOfADepthUnitOfNeitherWordIsNotSpliced) {
    for (const char* word : {"Yards", "", "metres"}) {
        SCOPED_TRACE(word);
        spliceState() = SpliceState{};
        for (const QString& name : QDir(projectDir()).entryList(QDir::Files))
            QFile::remove(projectFile(name));
        recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
        const QString path = recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
        QByteArray bytes = fileBytes(path);
        RunHoleHeader h = holeOf(path);
        h.DepthUnits = word;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
        writeBytes(path, bytes);
        locate();
        // Listed with no unit of its own: its depths are named neither metres nor feet.
        EXPECT_EQ(spliceState().runListUnit, "");
        ASSERT_EQ(spliceState().runLines.size(), 2u);
        EXPECT_TRUE(spliceState().runLines[0].text.endsWith(" m"));
        EXPECT_TRUE(spliceState().runLines[1].text.endsWith("9.000 ?"))
            << spliceState().runLines[1].text.toStdString();
        choose({1, 2});
        const SpliceState& s = spliceState();
        bool bold = false;
        EXPECT_EQ(overlapText(bold), "Depth units not Metres or Feet: no splice");
        EXPECT_TRUE(bold);
        EXPECT_TRUE(s.unitsDiffer);
        msgbox.expect(vbOK, "BH1_K120_02.trv\r\nDepth units not Metres or Feet: no splice");
        EXPECT_FALSE(LoadSpliceData(path, 1));
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(fileBytes(path), bytes);
    }
}

class SplicePageTest : public SpliceRunsTest {
  protected:
    // The file manager on its splice page with runs 1 and 2 of the hole chosen.
    static frmFile& twoRunsChosen() {
        appState().Project_drive = "";
        frmFile& f = frmFile::instance();
        f.Form_Activate();
        f.TBSelect_Click(1);
        f.DrillHoles_Click();
        f.runlist->setListIndex(0);
        f.runlist->setListIndex(1);
        return f;
    }
};

TEST_F(SplicePageTest, ChoosePlotSetAndSpliceTwoRuns) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, metres(0, 5));
    recordNamedRun("BH1_K120_02.trv", {"Gamma", "SP"}, metres(3, 9));
    appState().Project_drive = "";
    frmFile& f = frmFile::instance();
    f.Form_Activate();
    f.TBSelect->setCurrentIndex(1);
    f.TBSelect_Click(1);
    EXPECT_FALSE(f.complotsplice->isEnabled());
    f.DrillHoles_Click();
    ASSERT_EQ(f.tooldesc->ListCount(), 1);
    EXPECT_EQ(f.tooldesc->PlainText(0), "Test tool K120 (2)");
    ASSERT_EQ(f.runlist->ListCount(), 2);
    f.runlist->setListIndex(0);
    EXPECT_FALSE(f.complotsplice->isEnabled());
    f.runlist->setListIndex(1);
    EXPECT_TRUE(f.complotsplice->isEnabled());
    EXPECT_FALSE(f.picoverlap->isHidden());
    EXPECT_EQ(f.lboverlap->text(), "Runs PARTIALLY overlap by 2.000 metres");
    EXPECT_TRUE(f.lbsamplerate1->isHidden());

    f.complotsplice_Click();
    const SpliceState& s = spliceState();
    EXPECT_FALSE(s.SpliceReload);
    EXPECT_FLOAT_EQ(s.SpliceTop, 0);
    EXPECT_FLOAT_EQ(s.SpliceBottom, 9);
    EXPECT_EQ(s.SpliceOffset, 1);
    // The marker runs from 17 below the top to 17 above the bottom.
    f.PtScroll->setValue(0);
    EXPECT_FLOAT_EQ(s.SpliceMarkerDepth, 17);
    f.PtScroll->setValue(f.PtScroll->maximum());
    EXPECT_FLOAT_EQ(s.SpliceMarkerDepth, float(f.picsplice->ScaleHeight() - 17));
    f.chkoffset->setChecked(true);
    f.complotsplice_Click();
    EXPECT_FLOAT_EQ(s.SpliceTrackLeft(2) - s.SpliceTrackLeft(1), s.SpliceTrackWidth(1));
    EXPECT_FLOAT_EQ(s.SpliceTrackWidth(1) * 4 + s.SpliceTrackLeft(1) + 2,
                    float(f.picsplice->ScaleWidth()));

    // The marker half way down a plot of 0 to 9 m sets a point at 4.5 m with run 1 above it.
    f.PtScroll->setValue(f.PtScroll->maximum() / 2);
    f.comsetsplicept_Click();
    EXPECT_FLOAT_EQ(s.SplicePointsA(1), 4.5f);
    EXPECT_EQ(s.SegRun(1), 1);
    EXPECT_EQ(s.SegEndScan(1), 5);
    EXPECT_TRUE(f.comsplice->isEnabled());
    f.picsplice->SavePicture(artefactFolder() + "/splice-plot.png");
    f.comsplice_Click();
    EXPECT_FALSE(f.picproceed->isHidden());
    ASSERT_GT(f.splicePrinted().size(), 14);
    EXPECT_EQ(f.splicePrinted()[14], "    File name : BH1_K120_03");
    f.show();
    f.grab().save(artefactFolder() + "/frmFile-splice.png");
    f.comproceedNO_Click();
    EXPECT_TRUE(s.SpliceFileName.isEmpty());
    f.comsplice_Click();
    const int listed = f.entryCount();
    f.comproceedYES_Click();
    EXPECT_TRUE(f.picproceed->isHidden());
    EXPECT_TRUE(lastOf(f.splicePrinted()).startsWith("    File output complete, new file size "));
    EXPECT_EQ(holeOf(projectFile("BH1_K120_03.trv")).FileKind.trimmed(), "SPLICED");
    EXPECT_EQ(f.entryCount(), listed + 1);
    EXPECT_EQ(s.HoleRunCount, 3);
}

// A splice is made of the runs chosen from the list shown: once the list is chosen again, or other
// runs are, "Splice now" waits for this splice's runs and point. It ran the splice before again
// with no run chosen and wrote its file once more.
TEST_F(SplicePageTest, SpliceNowWaitsForTheRunsOfTheListChosenAgain) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "the list chosen again" : "a run chosen again");
        frmFile& f = twoRunsChosen();
        f.complotsplice_Click();
        f.PtScroll->setValue(f.PtScroll->maximum() / 2);
        f.comsetsplicept_Click();
        ASSERT_TRUE(f.comsplice->isEnabled());
        if (again) {
            // The splice made, its file written.
            f.comsplice_Click();
            f.comproceedYES_Click();
            ASSERT_TRUE(QFileInfo::exists(projectFile("BH1_K120_03.trv")));
            f.tooldesc_Click();
            EXPECT_EQ(spliceState().SpliceRunCount, 0);
            // Nor do the run markers of its procedure stay on the picture.
            for (const auto* markers : {&f.imgrun1, &f.imgrun2})
                for (const QLabel* m : *markers) EXPECT_TRUE(m->isHidden());
        } else {
            f.runlist->setListIndex(0);
        }
        EXPECT_FALSE(f.comsplice->isEnabled());
        EXPECT_FALSE(f.comspliceoption->isEnabled());
        const QStringList files = QDir(projectDir()).entryList(QDir::Files);
        const QStringList printed = f.splicePrinted();
        f.comsplice_Click();
        EXPECT_TRUE(f.picproceed->isHidden());
        EXPECT_EQ(f.splicePrinted(), printed);
        EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), files);
    }
}

// YES refused by the disk leaves the window as it was before YES: the procedure with the run
// number it will write, and YES and NO to make the splice again once there is room. The procedure
// stayed printed but YES and NO were gone, so the splice had to be planned again.
TEST_F(SplicePageTest, ASpliceTheDiskRefusedStaysInTheWindowToMakeAgain) {
    using namespace testing_support;
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    frmFile& f = twoRunsChosen();
    f.complotsplice_Click();
    f.PtScroll->setValue(f.PtScroll->maximum() / 2);
    f.comsetsplicept_Click();
    f.comsplice_Click();
    ASSERT_FALSE(f.picproceed->isHidden());
    const QStringList planned = f.splicePrinted();
    ASSERT_TRUE(planned.contains("    Run number will be 03"));
    const QImage picture = f.picsplice->Image();
    const int listed = f.entryCount();
    expectRefusalToldOnce(msgbox, Refusal::FullDisk, 16384,
                          "The splice file BH1_K120_03.trv is not written: the disk is full.",
                          projectDir(), [&] { f.comproceedYES_Click(); });
    EXPECT_FALSE(f.picproceed->isHidden());
    EXPECT_EQ(f.splicePrinted(), planned);
    EXPECT_TRUE(f.picsplice->Image() == picture);
    EXPECT_EQ(f.entryCount(), listed);
    f.comproceedYES_Click();
    EXPECT_TRUE(f.picproceed->isHidden());
    EXPECT_TRUE(lastOf(f.splicePrinted()).startsWith("    File output complete, new file size "));
    EXPECT_EQ(holeOf(projectFile("BH1_K120_03.trv")).FileKind.trimmed(), "SPLICED");
}

TEST_F(SplicePageTest, DifferentToolsAskBeforeThePlot) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    equipmentState().CurrentToolRec.SerialNumber = "SN43";
    giveTool("K120", 1);
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    QByteArray bytes = fileBytes(projectFile("BH1_K120_02.trv"));
    RunToolRecord tool = toolOf(projectFile("BH1_K120_02.trv"));
    tool.SerialNumber = "SN43";
    bytes.replace(runfile::ToolRecordOffset, runfile::ToolRecordSize, tool.toBytes());
    writeBytes(projectFile("BH1_K120_02.trv"), bytes);
    frmFile& f = twoRunsChosen();
    msgbox.expect(vbNo, "do NOT match");
    f.complotsplice_Click();
    EXPECT_TRUE(spliceState().SpliceReload);
    msgbox.expect(vbYes, "do NOT match");
    f.complotsplice_Click();
    EXPECT_FALSE(spliceState().SpliceReload);
    f.comdetails_Click();
    EXPECT_FALSE(f.picdetails->isHidden());
    QStringList details;
    for (const ProcedureLine& l : LoadRunDetails()) details << l.text;
    EXPECT_TRUE(details.contains("    Tool serial number SN43" + QString(16, ' ')));
    EXPECT_TRUE(details.contains("     NOTE : Runs have been done with"));
    EXPECT_FALSE(details.contains("     NOTE : Runs do NOT have the same"));
    f.cmdclosedetails_Click();
    EXPECT_TRUE(f.picdetails->isHidden());
}

// Two runs in different depth units show why they are not spliced, in bold, and offer their
// details (each run's depth units) but no plot.
TEST_F(SplicePageTest, RunsInDifferentDepthUnitsSayWhyAndOfferNoPlot) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma"}, metres(0, 5));
    settings().DepthUnits = DepthUnits::Feet;
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, metres(3, 9));
    frmFile& f = twoRunsChosen();
    EXPECT_FALSE(f.picoverlap->isHidden());
    EXPECT_EQ(f.lboverlap->text(),
              "These runs are in different depth units (Metres and Feet) and cannot be spliced");
    // Told within the window: a 1024-pixel screen still shows all of it.
    EXPECT_LE(f.minimumSizeHint().width(), 1024);
    EXPECT_TRUE(f.lboverlap->font().bold());
    for (QWidget* w : std::initializer_list<QWidget*>{f.complotsplice, f.comsetsplicept,
                                                      f.optcomplete, f.optoverlap, f.chkoffset})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    ASSERT_TRUE(f.comdetails->isEnabled());
    f.comdetails_Click();
    QStringList details;
    for (const ProcedureLine& l : LoadRunDetails()) details << l.text;
    EXPECT_TRUE(details.contains("    Depth units Metres"));
    EXPECT_TRUE(details.contains("    Depth units Feet  "));
    f.cmdclosedetails_Click();
}

// Entering the tab lists the tools and runs of the hole it shows as chosen, the first one, and
// each run's date, time, start and end depth stand under their headings. The headings name the
// unit of the depths listed: feet for runs logged in feet; with runs of both units, each line
// names its own.
TEST_F(SplicePageTest, TheFirstHolesRunsAreListedUnderTheirHeadings) {
    recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, metres(0.2f, 5));
    recordNamedRun("BH1_K120_02.trv", {"Gamma", "SP"}, metres(123, 119, -1));
    settings().DepthUnits = DepthUnits::Feet;
    recordNamedRun("BH2_K120_01.trv", {"Gamma", "SP"}, metres(0.2f, 5));
    recordNamedRun("BH3_K120_02.trv", {"Gamma", "SP"}, metres(123, 119, -1));
    recordNamedRun("BH4_K120_02.trv", {"Gamma", "SP"}, metres(600, 609));
    settings().DepthUnits = DepthUnits::Metres;
    recordNamedRun("BH3_K120_01.trv", {"Gamma", "SP"}, metres(0.2f, 5));
    recordNamedRun("BH4_K120_01.trv", {"Gamma", "SP"}, metres(1995, 1999));
    appState().Project_drive = "";
    frmFile& f = frmFile::instance();
    f.show();
    f.Form_Activate();
    f.TBSelect->setCurrentIndex(1);
    f.TBSelect_Click(1);
    EXPECT_EQ(f.DrillHoles->currentText(), "BH1");
    const struct {
        const char* hole;
        int runs;
        QString start, end;
        const char* firstStart;  // the first line's start depth
        const char* firstEnd;    // its end depth, as the line ends
        const char* secondEnd;   // the second line's
    } cases[] = {{"BH1", 2, "Start (m)", "End (m)", "0.200", "4.200", "123.000"},
                 {"BH2", 1, "Start (ft)", "End (ft)", "0.656", "13.780", ""},
                 {"BH3", 2, "Start", "End", "0.200", "4.200 m", "403.543 ft"},
                 // Depths of four figures: each line's unit is in the list's width.
                 {"BH4", 2, "Start", "End", "1995.000", "1999.000 m", "1998.031 ft"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        f.DrillHoles->setCurrentText(c.hole);
        f.DrillHoles_Click();
        ASSERT_EQ(f.tooldesc->ListCount(), 1);
        ASSERT_EQ(f.runlist->ListCount(), c.runs);
        for (int i = 0; i < c.runs; ++i) f.runlist->setListIndex(i);  // the runs marked
        QApplication::processEvents();
        const QStringList first = f.runlist->PlainText(0).split('\t');
        ASSERT_EQ(first.size(), 4);
        EXPECT_EQ(first[2].trimmed(), c.firstStart);
        EXPECT_EQ(first[3].trimmed(), c.firstEnd);
        EXPECT_EQ(f.runlist->PlainText(1).split('\t').value(3).trimmed(), c.secondEnd);
        expectValuesUnderHeadings(*f.runlist, *f.runHeadings,
                                  {{0, "Date"}, {1, "Time"}, {2, c.start}, {3, c.end}});
    }
}

class SpliceNoticeTest : public SplicePageTest {
  protected:
    // The splice page with both runs of BH1 chosen and plotted.
    frmFile& plotted() {
        recordNamedRun("BH1_K120_01.trv", {"Gamma", "SP"}, metres(0, 5));
        recordNamedRun("BH1_K120_02.trv", {"Gamma", "SP"}, metres(3, 9));
        frmFile& f = frmFile::instance();
        f.Form_Activate();
        f.TBSelect->setCurrentIndex(1);
        f.TBSelect_Click(1);
        f.DrillHoles_Click();
        f.runlist->setListIndex(0);
        f.runlist->setListIndex(1);
        f.complotsplice_Click();
        return f;
    }
    static std::vector<QLabel*> markers(const frmFile& f) {
        std::vector<QLabel*> all(f.imgrun1.begin(), f.imgrun1.end());
        all.insert(all.end(), f.imgrun2.begin(), f.imgrun2.end());
        return all;
    }
    static int shownMarkers(const frmFile& f) {
        int shown = 0;
        for (QLabel* m : markers(f)) shown += m->isHidden() ? 0 : 1;
        return shown;
    }
};

TEST_F(SpliceNoticeTest, StandbyShowsWhileThePlotIsDrawnAndGoesAfterOrOnABitmapFailure) {
    frmFile& f = plotted();
    EXPECT_TRUE(f.picstandby->isHidden());
    bool seen = false;
    QTimer::singleShot(
        0, [&] { seen = !f.picstandby->isHidden() && f.picstandby->text() == "STANDBY ..."; });
    f.redrawSplice();
    EXPECT_TRUE(seen);
    EXPECT_TRUE(f.picstandby->isHidden());

    platform::Canvas::setMemoryLimitForTests(100);
    msgbox.expect(vbOK, "Problem creating Bitmap ");
    f.redrawSplice();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_TRUE(f.picstandby->isHidden());
    platform::Canvas::setMemoryLimitForTests(0);
}

TEST_F(SpliceNoticeTest, AMarkerMovedWhileThePlotIsDrawnIsTheOneShown) {
    frmFile& f = plotted();
    f.PtScroll->setValue(f.PtScroll->maximum());
    // The operator drags the marker to the top while the plot is being drawn.
    QTimer::singleShot(0, [&] { f.PtScroll->setValue(0); });
    f.redrawSplice();
    const SpliceState& s = spliceState();
    EXPECT_FLOAT_EQ(s.SpliceMarkerDepth, 17);
    const QImage picture = f.picsplice->Image();
    const QRgb cyan = platform::toQColor(platform::QBColor(3)).rgb();
    int cyanAtMarker = 0;
    int cyanAtBottom = 0;
    for (int x = 0; x < picture.width(); ++x) {
        cyanAtMarker += picture.pixel(x, 17) == cyan ? 1 : 0;
        cyanAtBottom += picture.pixel(x, f.picsplice->ScaleHeight() - 17) == cyan ? 1 : 0;
    }
    EXPECT_GT(cyanAtMarker, 10);
    EXPECT_EQ(cyanAtBottom, 0);
}

TEST_F(SpliceNoticeTest, ProcedureMarkersFollowTheirLinesAndGoOnNoRunDetailsAndARunPick) {
    frmFile& f = plotted();
    f.PtScroll->setValue(f.PtScroll->maximum() / 2);
    f.comsetsplicept_Click();
    f.optheader2->setChecked(true);
    f.comsplice_Click();
    // Segment 1 from run 1, segment 2 from run 2, the header from run 2.
    EXPECT_EQ(shownMarkers(f), 3);
    EXPECT_FALSE(f.imgrun1[0]->isHidden());
    EXPECT_FALSE(f.imgrun2[1]->isHidden());
    EXPECT_FALSE(f.imgrun2[3]->isHidden());
    // Each marker stands where its line's heading ends, before the blank that closes the line.
    EXPECT_NEAR(f.imgrun1[0]->x(), f.picsplice->TextWidth("  1) Start with file  "), 1);
    EXPECT_NEAR(f.imgrun2[1]->x(), f.picsplice->TextWidth("  2) Add data from file   "), 1);
    EXPECT_LT(f.imgrun1[0]->y(), f.imgrun2[1]->y());
    EXPECT_LT(f.imgrun2[1]->y(), f.imgrun2[3]->y());
    f.show();
    f.grab().save(artefactFolder() + "/frmFile-splice-markers.png");

    f.comproceedNO_Click();
    EXPECT_EQ(shownMarkers(f), 0);
    f.comsplice_Click();
    EXPECT_EQ(shownMarkers(f), 3);
    f.comdetails_Click();
    EXPECT_EQ(shownMarkers(f), 0);
    f.cmdclosedetails_Click();
    f.comsplice_Click();
    EXPECT_EQ(shownMarkers(f), 3);
    f.chkrundisplay_Click();
    EXPECT_EQ(shownMarkers(f), 0);

    f.runlist->setListIndex(0);
    f.runlist->setListIndex(1);
    f.complotsplice_Click();
    f.comsetsplicept_Click();
    f.comsplice_Click();
    EXPECT_EQ(shownMarkers(f), 3);
    f.runlist->setListIndex(0);
    EXPECT_EQ(shownMarkers(f), 0);
}
