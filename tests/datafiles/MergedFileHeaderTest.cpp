#include "datafiles/MergedFileHeader.h"

#include <QtEndian>

#include "RunFileFixture.h"
#include "platform/Numbers.h"

namespace {
qint32 longAt(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
}
}  // namespace

class MergedFileHeaderTest : public RunFileTest {
  protected:
    // Two runs of hole Hole7 in feet with different tools; the second has a calibrated sensor 2.
    MergeInputs twoRuns() {
        appState().DepthUnits = "Feet  ";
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

TEST_F(MergedFileHeaderTest, BlankScansFillTheDepthGrid) {
    MergeInputs m = twoRuns();
    struct Case {
        const char* top;
        const char* bottom;
        const char* step;
        int scans;
        qint32 lastDepth;
    };
    const Case cases[] = {{"10", "20", "5", 201, 20000}, {"10", "10.04", "2", 3, 10040}};
    int run = 1;
    for (const Case& c : cases) {
        m.mergeMINdepth = c.top;
        m.mergeMAXdepth = c.bottom;
        m.mergeinterval = c.step;
        const QString merged = projectFile("Hole7_mergedlog_0" + QString::number(run++) + ".trv");
        ASSERT_TRUE(merge_setupfileheader(m, merged));
        ASSERT_TRUE(setupblankmergedata(m, merged));
        const QByteArray b = fileBytes(merged);
        ASSERT_EQ(b.size(), 26188 + 40 * c.scans) << c.bottom;
        EXPECT_EQ(longAt(b, 26188), 10000);
        EXPECT_EQ(longAt(b, 26188 + 40), 10000 + 10 * Val(c.step));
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
    for (const char* step : {"0", "-5", ""}) {
        m.mergeinterval = step;
        msgbox.expect(vbOK, "more than 0");
        EXPECT_FALSE(merge_setupfileheader(m, merged));
        msgbox.expect(vbOK, "more than 0");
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
