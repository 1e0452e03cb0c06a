#include "datafiles/MergedFileHeader.h"

#include <QtEndian>

#include <sys/resource.h>

#include "RunFileFixture.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileReader.h"
#include "platform/Numbers.h"

namespace {
qint32 longAt(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
}  // namespace

class MergedFileHeaderTest : public RunFileTest {
  protected:
    // The merge page's top and bottom depths (metres) and interval (centimetres).
    struct Grid {
        const char* top;
        const char* bottom;
        const char* step;
    };
    static MergeInputs withGrid(MergeInputs m, const Grid& g) {
        m.mergeMINdepth = g.top;
        m.mergeMAXdepth = g.bottom;
        m.mergeinterval = g.step;
        return m;
    }

    // Two runs of hole Hole7 in feet with different tools; the second has a calibrated sensor 2.
    MergeInputs twoRuns() {
        settings().DepthUnits = DepthUnits::Feet;
        giveTool("K120", 3);
        recordRun("Hole7_GAMMA_01.trv", {1.0f});
        giveTool("K147", 4);
        EquipmentState& eq = equipmentState();
        eq.CurrentCalibration.CalSource(1, 2) = "Field";
        eq.CurrentCalibration.CalReference(1, 2) = "REF-2";
        eq.CurrentCalibration.FitOrder(1, 2) = 1;
        eq.CurrentCalibration.Coefficients(1, 2, 1) = 5.0;
        eq.CurrentCalibration.Coefficients(1, 2, 2) = 2.0;
        recordRun("Hole7_GAMMA_02.trv", {2.0f});
        // The log editor later changes the current calibration and keeps the at-logging copy.
        {
            platform::BinaryFile f(projectFile("Hole7_GAMMA_02.trv"),
                                   platform::BinaryFile::ReadWrite);
            RunCalibrationRecord cal = calibrationOf(projectFile("Hole7_GAMMA_02.trv"));
            cal.CalReference[2] = "EDITED";
            f.write(runfile::CalibrationOffset, cal.toBytes());
        }
        MergeInputs m;
        m.mergeMINdepth = "10";
        m.mergeMAXdepth = "20";
        m.mergeinterval = "5";
        m.MergeRunCount = 3;
        m.MergeRunFile = {projectFile("Hole7_GAMMA_01.trv"), projectFile("Other_GAMMA_01.trv"),
                          projectFile("Hole7_GAMMA_02.trv")};
        m.MergeRunSelected = {1, 0, 1};
        m.MergeRunChannels = {2, 2, 3};
        m.MergeRunLogs = {" S1 (GAMMA run 1) ", "unused", "S2"};
        return m;
    }
};

TEST_F(MergedFileHeaderTest, TwoTickedRunsGiveThreeChannelsAndTwoHistoryEntries) {
    clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(15, 30, 0)));
    const MergeInputs m = twoRuns();
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    ASSERT_TRUE(merge_setupfileheader(m, merged));
    EXPECT_EQ(QFileInfo(merged).size(), 26188);

    const RunFileHeader h = headerOf(merged);
    EXPECT_EQ(h.ToolMode.trimmed(), "MERGED");
    EXPECT_EQ(h.InterfaceName.trimmed(), "Vek-MRG");
    EXPECT_EQ(h.ScanLength, 40);
    EXPECT_EQ(h.DataStart, 26188);

    const RunHoleHeader hole = holeOf(merged);
    EXPECT_EQ(hole.HoleID.trimmed(), "BH-7");  // the last ticked run's hole details
    EXPECT_EQ(hole.DepthUnits.str(), "Metres");
    EXPECT_EQ(hole.SamplingMethod.trimmed(), "DEPTH");
    EXPECT_EQ(hole.SamplingStep, 5.0f);
    EXPECT_EQ(hole.FileKind.trimmed(), "MERGED");
    EXPECT_EQ(hole.Loggingday.trimmed(), "Monday");
    EXPECT_EQ(hole.LoggingTime.trimmed(), "03:30 pm");

    const RunToolRecord tool = toolOf(merged);
    EXPECT_EQ(tool.Channels, 3);
    EXPECT_EQ(tool.ToolID.trimmed(), "TMERGE");
    EXPECT_EQ(tool.FileIdentifier.trimmed(), "MERGE");
    EXPECT_EQ(tool.ChannelUnits[0].trimmed(), "m/Min");
    EXPECT_EQ(tool.ChannelName[1].trimmed(), "S1");  // channel 2 of run 1
    EXPECT_EQ(tool.CpsMax[1], 100.0f);
    EXPECT_EQ(tool.ChannelName[2].trimmed(), "S2");  // channel 3 of run 2
    EXPECT_EQ(tool.SensorOffset[2], 20.0f);

    const RunCalibrationRecord cal = calibrationOf(merged);
    EXPECT_EQ(cal.CalSource[0].trimmed(), "None");
    EXPECT_EQ(cal.CalSource[2].trimmed(), "Field");
    EXPECT_EQ(cal.CalReference[2].trimmed(), "EDITED");
    EXPECT_EQ(cal.CalReferenceAtLogging[2].trimmed(), "EDITED");
    EXPECT_EQ(cal.FitOrder[2], 1);
    EXPECT_EQ(cal.Coefficients[2][1], 2.0);

    const RunHistoryRecord history =
        recordOf<RunHistoryRecord>(merged, runfile::HistoryOffset, runfile::HistoryRecordSize);
    EXPECT_EQ(history.EntryCount, 2);
    EXPECT_EQ(history.Entries[0].EntryDate.trimmed(), "16-Mar-26");
    EXPECT_EQ(history.Entries[0].EntryTime.trimmed(), "15:30");
    EXPECT_EQ(history.Entries[0].EntryText.trimmed(), "MERGE  S1 (GAMMA run 1) HOLE7_GAMMA_01");
    EXPECT_EQ(history.Entries[1].EntryText.trimmed(), "MERGE  S2 HOLE7_GAMMA_02");
    EXPECT_EQ(history.Entries[2].EntryText.trimmed(), "");
    EXPECT_EQ(recordOf<RunNotesRecord>(merged, runfile::NotesOffset, runfile::NotesRecordSize)
                  .NotesText.trimmed(),
              "");
}

// The merged file is in metres: the hole's depths and heights taken from a last run logged in feet
// are written in metres (the driller's depth of 120.5 ft as 36.7284 m); its diameters and angles
// are no lengths along the hole and stay as they were, as does every detail of a run in metres.
TEST_F(MergedFileHeaderTest, TheHoleDepthsOfARunInFeetAreWrittenInMetres) {
    const struct {
        DepthUnits units;
        float datum, collar, driller, casing;
    } cases[] = {{DepthUnits::Feet, 0.4572f, 106.68f, 36.7284f, 3.6576f},
                 {DepthUnits::Metres, 1.5f, 350.0f, 120.5f, 12.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.units));
        settings().DepthUnits = c.units;
        const QString run = projectFile("Hole7_GAMMA_01.trv");
        QFile::remove(run);
        recordRun("Hole7_GAMMA_01.trv", {1.0f, 2.0f});
        RunHoleHeader given = holeOf(run);
        given.FluidLevel = 40.0f;
        platform::BinaryFile(run, platform::BinaryFile::ReadWrite)
            .write(runfile::HoleHeaderOffset, given.toBytes());
        MergeInputs m;
        m.mergeMINdepth = "0";
        m.mergeMAXdepth = "1";
        m.mergeinterval = "5";
        m.MergeRunCount = 1;
        m.MergeRunFile = {run};
        m.MergeRunSelected = {1};
        m.MergeRunChannels = {2};
        m.MergeRunLogs = {"S1"};
        const QString merged = projectFile("Hole7_mergedlog_01.trv");
        QFile::remove(merged);
        ASSERT_TRUE(merge_setupfileheader(m, merged));
        const RunHoleHeader hole = holeOf(merged);
        EXPECT_EQ(hole.DepthUnits.str(), "Metres");
        EXPECT_EQ(hole.PermanentDatum, c.datum);
        EXPECT_EQ(hole.CollarElevation, c.collar);
        EXPECT_EQ(hole.DrillerDepth, c.driller);
        EXPECT_EQ(hole.CasingDepth, c.casing);
        EXPECT_EQ(hole.FluidLevel, c.units == DepthUnits::Feet ? 12.192f : 40.0f);
        EXPECT_EQ(hole.HoleDiameter, 96.0f);
        EXPECT_EQ(hole.CasingDiameter, 110.0f);
        EXPECT_EQ(hole.CasingThickness, 5.0f);
        EXPECT_EQ(hole.HoleAzimuth, 270.0f);
        EXPECT_EQ(hole.HoleInclination, -60.0f);
    }
}

TEST_F(MergedFileHeaderTest, BlankScansFillTheDepthGrid) {
    MergeInputs m = twoRuns();
    struct Case {
        Grid g;
        int scans;
        qint32 lastDepth;
    };
    const Case cases[] = {{{"10", "20", "5"}, 201, 20000}, {{"10", "10.04", "2"}, 3, 10040}};
    int run = 1;
    for (const Case& c : cases) {
        m = withGrid(m, c.g);
        const QString merged = projectFile("Hole7_mergedlog_0" + QString::number(run++) + ".trv");
        ASSERT_TRUE(merge_setupfileheader(m, merged));
        ASSERT_TRUE(setupblankmergedata(m, merged));
        const QByteArray b = fileBytes(merged);
        ASSERT_EQ(b.size(), 26188 + 40 * c.scans) << c.g.bottom;
        EXPECT_EQ(longAt(b, 26188), 10000);
        EXPECT_EQ(longAt(b, 26188 + 40), 10000 + 10 * Val(c.g.step));
        const int last = 26188 + 40 * (c.scans - 1);
        EXPECT_EQ(longAt(b, last), c.lastDepth);
        EXPECT_EQ(longAt(b, last + 4), 5000);
        EXPECT_EQ(longAt(b, last + 8), 100);
        EXPECT_EQ(longAt(b, last + 12), -1);
        EXPECT_EQ(longAt(b, last + 16), -1);
        EXPECT_EQ(qFromLittleEndian<qint16>(b.constData() + last + 20), 0);
        EXPECT_EQ(longAt(b, last + 26), 5000 * c.scans);
    }
}

TEST_F(MergedFileHeaderTest, RefusesWhatCannotMakeAMergedFile) {
    MergeInputs m = twoRuns();
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    const std::pair<const char*, const char*> steps[] = {
        {"0", "more than 0"}, {"-5", "more than 0"}, {"", "is not a number"}};
    for (const auto& [step, message] : steps) {
        m.mergeinterval = step;
        msgbox.expect(vbOK, message);
        EXPECT_FALSE(merge_setupfileheader(m, merged));
        msgbox.expect(vbOK, message);
        EXPECT_FALSE(setupblankmergedata(m, merged));
    }
    EXPECT_FALSE(QFileInfo::exists(merged));

    m.mergeinterval = "5";
    m.MergeRunSelected = {0, 0, 0};
    msgbox.expect(vbOK, "0 are ticked");
    EXPECT_FALSE(merge_setupfileheader(m, merged));

    // Sixteen runs would make seventeen channels.
    m.MergeRunCount = 16;
    m.MergeRunFile.assign(16, projectFile("Hole7_GAMMA_01.trv"));
    m.MergeRunSelected.assign(16, 1);
    m.MergeRunChannels.assign(16, 2);
    m.MergeRunLogs.assign(16, "S1");
    msgbox.expect(vbOK, "16 are ticked");
    EXPECT_FALSE(merge_setupfileheader(m, merged));
    EXPECT_FALSE(QFileInfo::exists(merged));
    m.MergeRunSelected[15] = 0;
    EXPECT_TRUE(merge_setupfileheader(m, merged));
    EXPECT_EQ(toolOf(merged).Channels, 16);

    // A merged file that already holds scans is not written over.
    ASSERT_TRUE(setupblankmergedata(m, merged));
    const QByteArray before = fileBytes(merged);
    msgbox.expect(vbOK, "already exists");
    EXPECT_FALSE(merge_setupfileheader(m, merged));
    EXPECT_EQ(fileBytes(merged), before);
}

// The merged file is made new in its folder: a name held by a link, to nothing or to a file
// elsewhere, is not written through, and the link stays.
TEST_F(MergedFileHeaderTest, ANameHeldByALinkIsNotWrittenThrough) {
    const MergeInputs m = twoRuns();
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    QFile other(elsewhere + "/theirs.trv");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("another folder's file");
    other.close();
    const struct {
        const char* name;
        QString target;
        QString says;
    } cases[] = {
        {"Hole7_mergedlog_01.trv", elsewhere + "/gone.trv", "a link to a file that is not there"},
        {"Hole7_mergedlog_02.trv", elsewhere + "/theirs.trv",
         "a link to " + elsewhere + "/theirs.trv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::link(c.target, projectFile(c.name)));
        msgbox.expect(vbOK, QString("The merged file ") + c.name +
                                " is not written: its name is held by " + c.says + ".");
        EXPECT_FALSE(merge_setupfileheader(m, projectFile(c.name)));
        EXPECT_TRUE(QFileInfo(projectFile(c.name)).isSymLink());
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_EQ(fileBytes(elsewhere + "/theirs.trv"), "another folder's file");
}

// A run's depths are in metres or in feet only by those words; a ticked run of any other word
// (a damaged header) is refused before anything is written, as the LAS export refuses it.
TEST_F(MergedFileHeaderTest, ATickedRunOfADepthUnitOfNeitherWordIsRefused) {
    const struct {
        const char* word;
        bool refused;
    } cases[] = {{"Metres", false}, {"Feet  ", false}, {" Feet", false}, {"Yards", true},
                 {"", true},        {"FEET", true},    {"metres", true}};
    const MergeInputs m = twoRuns();
    const QString run = projectFile("Hole7_GAMMA_02.trv");
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        QFile::remove(merged);
        EXPECT_EQ(depthUnitsRefusal(c.word, "merge"),
                  c.refused ? "Depth units not Metres or Feet: no merge" : "");
        QByteArray bytes = fileBytes(run);
        RunHoleHeader h = holeOf(run);
        h.DepthUnits = c.word;
        bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, h.toBytes());
        platform::replaceFileAtomically(run, bytes);
        if (c.refused) msgbox.expect(vbOK, run + "\r\nDepth units not Metres or Feet: no merge");
        EXPECT_EQ(merge_setupfileheader(m, merged), !c.refused);
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(QFileInfo::exists(merged), !c.refused);
        EXPECT_EQ(fileBytes(run), bytes);
    }
}

TEST_F(MergedFileHeaderTest, GridsBeyondTheFileOrTheStoreAreRefusedAndLeaveNoFile) {
    MergeInputs m = twoRuns();
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    struct Case {
        Grid g;
        const char* message;
    };
    const Case cases[] = {
        // A huge range and a tiny interval: more scans than a run file can count.
        {{"0", "1e9", "5"}, "more scans than a run file can count (2147483647)"},
        {{"0", "10", "1e-9"}, "more scans than a run file can count"},
        {{"-1e12", "0", "5"}, "more scans than a run file can count"},
        // 500,001 scans of 0.5 s: the last elapsed time is past 2^31 ten-thousandths.
        {{"0", "500", "0.1"}, "past the longest time a run file holds (214748.3647 s)"},
        // 100,001 scans fit the file but not a loaded log.
        {{"0", "100", "0.1"}, "a log holds at most 80000"},
        {{"3e6", "3e6", "5"}, "top depth of the merge, 3e6 m, is out of range"},
        {{"-2147484", "-2147484", "5"}, "top depth of the merge, -2147484 m, is out of range"},
        {{"2147483.647", "2147483.647", "5"},
         "top depth of the merge, 2147483.647 m, is out of range"},
        {{"2147483", "2147484", "5"},
         "ends at 2147484 m, out of range: a run file holds depths from "
         "-2147483.646 m to 2147483.646 m"},
        {{"0", "10", "0.04"}, "at least 0.1 cms"},
        // A bottom above the top: no scan to merge into, or one at the top only.
        {{"20.2", "3", "5"}, "The bottom depth of the merge, 3 m, is above its top depth, 20.2 m."},
        {{"11", "10.97", "10"}, "bottom depth of the merge, 10.97 m, is above its top depth, 11 m"},
        // A step no depth of the file holds, however few scans the grid has.
        {{"10", "10", "214748365"},
         "depth interval of the merge, 214748365 cms, is out of range: it must be at most "
         "214748364.6 cms (2147483.646 m)"},
        {{"10", "20", "214748364.7"},
         "depth interval of the merge, 214748364.7 cms, is out of range"},
        // Texts that are no number, or an infinite one.
        {{"abc", "20", "5"}, "top depth of the merge, \"abc\", is not a number"},
        {{"10", "", "5"}, "bottom depth of the merge, \"\", is not a number"},
        {{"10", "1e400", "5"}, "\"1e400\", is not a number"},
        {{"10", "20", "inf"}, "depth interval of the merge, \"inf\", is not a number"},
        {{"nan", "20", "5"}, "\"nan\", is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.g.top) + " " + c.g.bottom + " " + c.g.step);
        const MergeInputs bad = withGrid(m, c.g);
        msgbox.expect(vbOK, c.message);
        EXPECT_FALSE(merge_setupfileheader(bad, merged));
        EXPECT_FALSE(QFileInfo::exists(merged));
        // Refused after a header was written: the header alone is removed.
        ASSERT_TRUE(merge_setupfileheader(m, merged));
        msgbox.expect(vbOK, c.message);
        EXPECT_FALSE(setupblankmergedata(bad, merged));
        EXPECT_FALSE(QFileInfo::exists(merged));
    }
}

TEST_F(MergedFileHeaderTest, AGridJustInsideEveryLimitIsWrittenWholeAndReadsBack) {
    // 80,000 scans 1 mm apart ending at the deepest depth a run file holds.
    const MergeInputs m = withGrid(twoRuns(), {"2147403.647", "2147483.646", "0.1"});
    const QString merged = projectFile("Hole7_mergedlog_01.trv");
    ASSERT_TRUE(merge_setupfileheader(m, merged));
    ASSERT_TRUE(setupblankmergedata(m, merged));
    const QByteArray b = fileBytes(merged);
    ASSERT_EQ(b.size(), 26188 + 40 * 80000);
    EXPECT_EQ(longAt(b, 26188), 2147403647);
    const int last = 26188 + 40 * 79999;
    EXPECT_EQ(longAt(b, last), 2147483646);
    EXPECT_EQ(longAt(b, last + 26), 5000 * 80000);

    qint32 scansA = 0, scansB = 0;
    ASSERT_TRUE(Tarvikfileopen(merged, 1, scansA, scansB));
    EXPECT_EQ(scansA, 80000);
    EXPECT_FLOAT_EQ(runFileReader().FileFirstDepth, 2147403.647f);
    EXPECT_FLOAT_EQ(runFileReader().FileLastDepth, 2147483.646f);
}

TEST_F(MergedFileHeaderTest, BlankScansGoOutInBlocksSoMemoryStaysFlat) {
    // 400,000 scans of 16 channels are 36.8 MB of scans; written in blocks the program's peak
    // memory grows by far less than that.
    const QString path = projectFile("blank.trv");
    const MergeGrid grid{10000, 50, 400000};
    ScanTrailer trailer;
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    {
        platform::BinaryFile f(path, platform::BinaryFile::Create);
        writeBlankMergeScans(f, 26188, grid, 16, -1, trailer);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 4 * 1024) << "kB";

    const int length = 4 * 16 + 28;
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    ASSERT_EQ(f.length(), 26188 + qint64(length) * 400000);
    // The first scan, both sides of the first block edge, and the last.
    for (const qint64 n : {qint64(1), qint64(712), qint64(713), qint64(400000)}) {
        const QByteArray scan = f.read(26188 + (n - 1) * length, length);
        EXPECT_EQ(longAt(scan, 0), 10000 + 50 * (n - 1)) << n;
        EXPECT_EQ(longAt(scan, 4), 5000) << n;
        EXPECT_EQ(longAt(scan, 8), 100) << n;
        EXPECT_EQ(longAt(scan, 4 + 4 * 16), -1) << n;
        EXPECT_EQ(longAt(scan, 4 * 16 + 8 + 6), 5000 * n) << n;
    }
}
