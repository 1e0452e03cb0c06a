// A recorded run exported to LAS and read back by the program's own LAS reader: what the reader
// finds is what the export wrote, and the file manager plots it.

#include <QFile>
#include <QtEndian>

#include <algorithm>

#include "LasChecker.h"
#include "LasExportFixture.h"
#include "datafiles/LasReader.h"
#include "datafiles/RunFileFixture.h"
#include "printing/LasExportList.h"
#include "review/MergeRuns.h"
#include "review/ReviewPlot.h"
#include "state/PrintState.h"

namespace {

class LasRoundTripTest : public RunFileTest {
  protected:
    // The run file exported from start to stop with every log of its list ticked, as the export
    // window does it.
    LasExportOutcome exportEveryLog(const QString& path, float start, float stop) {
        EXPECT_TRUE(prepareExport(path));
        GetLogList();
        tickAllLogs(true);
        LasExportSettings& s = lasExportSettings();
        s.ExportStart = decimalOf(start);
        s.ExportStop = decimalOf(stop);
        RecordedStatus status;
        const LasExportOutcome out = exportLASfile(status);
        EXPECT_TRUE(out.written) << out.message.toStdString();
        return out;
    }
    // The lines of the file the export writes from 10 m to `stop` at every scan, with 2 decimals.
    static QStringList exportedLines(double stop) {
        LasExportSettings& s = lasExportSettings();
        s.ExportStart = 10.0;
        s.ExportStop = stop;
        s.ExportStep = 1;
        s.ExportDecimals = 2;
        RecordedStatus status;
        const LasExportOutcome out = exportLASfile(status);
        EXPECT_TRUE(out.written) << out.message.toStdString();
        return QString::fromLatin1(platform::readWholeFile(out.path)).split("\r\n");
    }
    // Its data rows.
    static QStringList dataRows(const QStringList& lines) {
        QStringList rows = lines.mid(lines.indexOf(QRegularExpression("^~A.*")) + 1);
        rows.removeAll(QString());
        return rows;
    }
    // Export settings of the counts of S1 and S2 (store logs 3 and 4), S2 filtered over
    // `s2Filter` points.
    static LasExportSettings& tickS1AndS2(int s2Filter) {
        LasExportSettings& s = lasExportSettings();
        s.ExportLogCount = 2;
        s.ExportLogSelected(1) = s.ExportLogSelected(2) = 1;
        s.ExportLogName(1) = "S1";
        s.ExportLogName(2) = "S2";
        s.ExportLogUnits(1) = s.ExportLogUnits(2) = "CPS";
        s.ExportLogChannel(1) = 3;
        s.ExportLogChannel(2) = 4;
        s.ExportLogFilter(1) = 1;
        s.ExportLogFilter(2) = qint16(s2Filter);
        return s;
    }
};

}  // namespace

TEST_F(LasRoundTripTest, TheLasReaderReadsBackWhatTheExportWrote) {
    std::vector<float> depths;
    for (int n = 0; n <= 40; ++n) depths.push_back(10.0f + 0.05f * float(n));
    const QString path = recordRun("BH-7_GAMMA_01.trv", depths);
    ASSERT_TRUE(prepareExport(path));
    EXPECT_EQ(printState().ExportFileName, path);

    // Store log 3 is the first sensor S1 (10 cm above the tool's reference), log 4 S2 (20 cm).
    LasExportSettings& s = tickS1AndS2(3);
    s.ExportStart = 10.0f;
    s.ExportStop = 12.0f;
    s.ExportStep = 2;
    s.ExportDecimals = 2;
    // A field whose name holds another key: the date is still the log date.
    runFileRecords().HoleHeaderRec.Prospect = "UPDATE CREEK";
    screen.progress.clear();
    RecordedStatus status;
    const LasExportOutcome out = exportLASfile(status);
    // The main screen's progress bar moved and was left at 0.
    ASSERT_GE(screen.progress.size(), 2u);
    EXPECT_GT(*std::max_element(screen.progress.begin(), screen.progress.end()), 50);
    EXPECT_EQ(lastOf(screen.progress), 0);
    ASSERT_TRUE(out.written) << out.message.toStdString();
    EXPECT_EQ(out.path, projectFile("BH-7_GAMMA_01.LAS"));
    const QByteArray bytes = platform::readWholeFile(out.path);
    EXPECT_EQ(las_check::check(bytes), QStringList());
    // No made-up well id: the UWI line is there with an empty value.
    const auto lines = las_check::parse(bytes);
    const las_check::HeaderLine* uwi = las_check::find(lines, "~W", "UWI");
    ASSERT_NE(uwi, nullptr);
    EXPECT_EQ(uwi->value, "");
    EXPECT_EQ(uwi->description, "UNIQUE WELL ID");

    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(out.path, 1, count));
    const LasReaderState& las = lasReader();
    EXPECT_EQ(las.LASStart, 10.0f);
    EXPECT_EQ(las.LASStop, 12.2f);  // the grid reaches 20 cm past the end for S2
    EXPECT_EQ(las.LASStep, 0.1f);
    EXPECT_EQ(las.LASUnits, "M");
    EXPECT_EQ(las.LASNull, -1.0f);
    EXPECT_EQ(las.LASCompany, "Acme Drilling");
    EXPECT_EQ(las.LASWell, "BH-7");
    EXPECT_EQ(las.LASDate, "16-Mar-2026");
    ASSERT_EQ(las.LASCurveCount, 3);
    const QStringList names{"Depth", "S1", "S2"};
    const QStringList units{"M", "CPS", "CPS"};
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(las.LASCurveName(c), names[c - 1]);
        EXPECT_EQ(las.LASCurveUnits(c), units[c - 1]);
        EXPECT_EQ(las.LASCurveTitle(c), names[c - 1]);
    }

    // Each column as written, the nulls included.
    QStringList rows = QString::fromLatin1(bytes).split("\r\n");
    rows = rows.mid(rows.indexOf(QRegularExpression("^~A.*")) + 1);
    rows.removeAll(QString());
    ASSERT_EQ(count, rows.size());
    ASSERT_EQ(rows.size(), 23);  // 10.0 to 12.2 every 10 cm
    const LoadedLogStore& st = loadedLogStore();
    int nulls = 0;
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList cells = rows[r].split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cells.size(), 3) << "row " << r;
        for (int c = 1; c <= 3; ++c) {
            EXPECT_EQ(st.logData(1, c, r + 1), cells[c - 1].toFloat())
                << "row " << r << " curve " << c;
            if (cells[c - 1] == "-1.00") ++nulls;
        }
    }
    // Before the first scan the offset sensors read nothing: one row for S1, two for S2; past the
    // last scan, the last row for S1.
    EXPECT_EQ(nulls, 4) << rows.join("\n").toStdString();

    const PlotOutcome plot =
        plotLasFile(out.path, 1000, [](const QString& t) { return 6 * int(t.size()); });
    ASSERT_TRUE(plot.loaded);
    EXPECT_EQ(plot.lists.logavailable_list, QStringList({"S1", "S2"}));
}

// A run's -1.00 (stored -100) is exported as a value, apart from the LAS null's text, and so are
// the values between it and its neighbours; the run's no data (stored -1) is the null, and so is
// every row between it and a neighbour. S1 lies on the tool's reference, S2 2.5 cm below it, so
// that its rows fall half-way between the scans.
TEST_F(LasRoundTripTest, ARunsValueOfMinusOneIsExportedAsAValueAndItsNoDataAsTheNull) {
    giveTool("K120", 2);
    equipmentState().CurrentToolRec.SensorOffset(1, 1) = 0.0f;
    equipmentState().CurrentToolRec.SensorOffset(1, 2) = 2.5f;
    const QString path =
        recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f, 10.1f, 10.15f, 10.2f, 10.25f});
    QByteArray bytes = platform::readWholeFile(path);
    const qint32 stored[] = {50, -100, 50, -1, 50, 50};
    for (int n = 0; n < 6; ++n)
        for (const int channel : {2, 3})
            qToLittleEndian<qint32>(stored[n], bytes.data() + 26188 + 40 * n + 4 + 4 * channel);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    ASSERT_TRUE(prepareExport(path));
    tickS1AndS2(1);
    EXPECT_EQ(dataRows(exportedLines(10.25)),
              (QStringList{
                  "       10.00        0.50       -1.00", "       10.05      -1.001       -0.25",
                  "       10.10        0.50       -0.25", "       10.15       -1.00       -1.00",
                  "       10.20        0.50       -1.00", "       10.25        0.50        0.50"}));
}

// In a run whose null is 0 (a colleague's or a converted file), a standing winch's speed of 0.00 is
// a value: held apart from the null and exported as one, one thousandth apart from the LAS null's
// text as every value of its text is; a sensor's stored 0 is that run's no data, and the null.
TEST_F(LasRoundTripTest, AStandingWinchsSpeedInARunWhoseNullIsZeroIsExportedAsAValue) {
    giveTool("K120", 2);
    equipmentState().CurrentToolRec.SensorOffset(1, 1) = 0.0f;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f, 10.1f, 10.15f});
    QByteArray bytes = platform::readWholeFile(path);
    RunHoleHeader hole = holeOf(path);
    hole.NullValue = 0;
    bytes.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, hole.toBytes());
    const qint32 speed[] = {0, 50, -30, 0};  // a negative speed reads 0 too
    const qint32 s1[] = {75, 0, 120, 75};
    for (int n = 0; n < 4; ++n) {
        qToLittleEndian<qint32>(speed[n], bytes.data() + 26188 + 40 * n + 8);
        qToLittleEndian<qint32>(s1[n], bytes.data() + 26188 + 40 * n + 12);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    ASSERT_TRUE(prepareExport(path));
    const LoadedLogStore& st = loadedLogStore();
    ASSERT_EQ(st.LoadedNullValue, 0.0f);
    for (int scan : {1, 3, 4}) {
        EXPECT_NE(st.logData(1, 2, scan), st.LoadedNullValue) << scan;
        EXPECT_FLOAT_EQ(st.logData(1, 2, scan), 0.0f) << scan;
    }
    LasExportSettings& s = tickS1AndS2(1);
    s.ExportLogName(2) = "SPEED";
    s.ExportLogUnits(2) = "M/MIN";
    s.ExportLogChannel(2) = 2;
    const QStringList lines = exportedLines(10.15);
    EXPECT_TRUE(lines.contains("NULL.              0.00         :NULL"))
        << lines.join('|').toStdString();
    EXPECT_EQ(dataRows(lines),
              (QStringList{
                  "       10.00        0.75       0.001", "       10.05        0.00        0.50",
                  "       10.10        1.20       0.001", "       10.15        0.75       0.001"}));
}

// The export of every log of a calibrated 8-sensor run writes more curves than the store holds:
// plotted, the file says which it leaves out (the voltage and the magnetic marker), where it lost
// them without a word.
TEST_F(LasRoundTripTest, AnExportOfEveryLogOfAnEightSensorRunIsPlottedSayingWhatIsLeftOut) {
    giveTool("K120", 8);
    for (int s = 1; s <= 8; ++s) {
        equipmentState().CurrentCalibration.FitOrder(1, s) = 1;
        equipmentState().CurrentCalibration.Coefficients(1, s, 1) = 10;
        equipmentState().CurrentCalibration.Coefficients(1, s, 2) = 2;
    }
    const QString path = recordRun("BH-7_GAMMA_01.trv", {10.0f, 10.05f, 10.1f, 10.15f});
    const LasExportOutcome out = exportEveryLog(path, 10.0f, 10.2f);
    ASSERT_TRUE(out.written);
    const QByteArray bytes = platform::readWholeFile(out.path);
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(out.path, 0, count));
    ASSERT_EQ(lasReader().LASCurveCount, 22);
    EXPECT_EQ(lasReader().LASCurveName(21), "Voltage");
    EXPECT_EQ(lasReader().LASCurveName(22), "Magnetic_Marker");

    msgbox.expect(vbOK);
    const PlotOutcome plot =
        plotLasFile(out.path, 1000, [](const QString& t) { return 6 * int(t.size()); });
    ASSERT_TRUE(plot.loaded);
    EXPECT_EQ(plot.lists.logavailable_list.size(), 19);
    ASSERT_EQ(msgbox.shown().size(), 1u);
    const qsizetype voltage = bytes.indexOf("\r\nVoltage") + 2;
    EXPECT_EQ(msgbox.last().prompt,
              "The LAS file BH-7_GAMMA_01.LAS is shown without some of its data: 2 curves past "
              "the 20th were left out; the first is Voltage, on line " +
                  QString::number(bytes.left(voltage).count('\n') + 1) + ".");
}

// The logs of a merged file come from several runs and may share their names: a second run's are
// named as its own ("S1_GAMMA_02"), where they read as counts copies of the first run's ("S1_CPS"),
// and where names repeat each log's description names its run, so that the file's details and
// Plot's list tell them apart.
TEST_F(LasRoundTripTest, AMergedFilesLogsAreNamedAsTheirRunsWhereTheirNamesRepeat) {
    giveTool("K120", 2);
    // S1 calibrated: its calibrated values and its counts are two logs of each run.
    equipmentState().CurrentCalibration.FitOrder(1, 1) = 1;
    equipmentState().CurrentCalibration.Coefficients(1, 1, 1) = 10;
    equipmentState().CurrentCalibration.Coefficients(1, 1, 2) = 2;
    std::vector<float> depths;
    for (int n = 0; n <= 40; ++n) depths.push_back(10.0f + 0.05f * float(n));
    recordRun("BH-7_GAMMA_01.trv", depths);
    recordRun("BH-7_GAMMA_02.trv", depths);
    locateMergeRuns(projectDir(), "BH-7");
    MergeList& merge = mergeList();
    ASSERT_EQ(merge.MergeRunCount, 4);
    for (qint16& ticked : merge.MergeRunSelected) ticked = 1;
    const MergeOutcome merged = mergeTickedRuns(projectDir(), "BH-7", {"10.0", "12.0", "5"});
    ASSERT_TRUE(merged.written);

    const LasExportOutcome out = exportEveryLog(merged.path, 10.0f, 12.0f);
    ASSERT_TRUE(out.written);
    EXPECT_EQ(las_check::check(platform::readWholeFile(out.path)), QStringList());
    qint32 count = 0;
    ASSERT_TRUE(LASfileopen(out.path, 0, count));
    QStringList names;
    for (int c = 1; c <= lasReader().LASCurveCount; ++c) names << lasReader().LASCurveName(c);
    EXPECT_EQ(names, QStringList({"Depth", "S1", "S1_CPS", "S2", "S1_GAMMA_02", "S1_GAMMA_02_CPS",
                                  "S2_GAMMA_02", "Current", "Current_CPS", "Speed", "Voltage",
                                  "Magnetic_Marker"}));
    QStringList titles;
    for (int c = 1; c <= lasReader().LASCurveCount; ++c) titles << lasReader().LASCurveTitle(c);
    EXPECT_EQ(titles, QStringList({"Depth", "S1 (GAMMA_01)", "S1 (GAMMA_01)", "S2 (GAMMA_01)",
                                   "S1 (GAMMA_02)", "S1 (GAMMA_02)", "S2 (GAMMA_02)", "Current",
                                   "Current", "Speed", "Voltage", "Magnetic Marker"}));
}
