// The calibration file: saving a bench calibration, the history lists, the details of a stored
// calibration, the curves the calibration graph loads, and the text listing.

#include <QComboBox>
#include <QImage>
#include <QPixmap>

#include "EquipmentFixtures.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "equipment/ToolWinchData.h"
#include "platform/MsgBox.h"
#include "platform/SBList.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

class CalibrationHistory : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        clock().setNow(QDateTime(QDate(2024, 3, 14), QTime(15, 4, 5)));
        QDir().mkpath(platform::programFolder());
        eq.CurrentToolRec = tool("K120", "Temperature - fluid conductivity", {}, "T-1");
        bench.CalibSensorCount = 3;
        bench.caliblistRows = 3;
        bench.polyorderIndex = 1;  // "2nd"
        bench.minvalidcounts = " -50 ";
        bench.maxvalidcounts = "1234.5";
        bench.username = "A. Operator";
        bench.location = "Perth workshop";
        bench.optfieldtype = true;
        for (int i = 1; i <= 3; ++i) {
            for (int p = 1; p <= 3; ++p) {
                bench.CalibCounts(i, p) = 100.0 * p + i;
                bench.CalibValues(i, p) = 10.0 * p;
            }
            for (int k = 1; k <= 3; ++k) bench.CalibCoefficients(i, k) = i + k / 10.0;
        }
    }
    bool save(const QStringList& sensors, const QString& units = "uS/cm") {
        return savecalibrationhistorydata(sensors, units, bench);
    }
    EquipmentState& eq = equipmentState();
    CalibrationWorkbench bench;
    platform::SBList list;
};

QImage tick() {
    QImage p(8, 8, QImage::Format_ARGB32);
    p.fill(Qt::green);
    return p;
}

}  // namespace

TEST_F(CalibrationHistory, ShowingTheHistoryCreatesTheFile) {
    QString caption;
    list.AddItem("old row");
    loadcalibrationhistorydata(caption, "K120", "T-1", "TEMPERATURE", list.rows(), tick());
    EXPECT_EQ(caption, "File Version : 201  date 31-Aug-2002  (no records)");
    EXPECT_EQ(list.ListCount(), 0);
    const QByteArray file = fileBytes(calibrationFilePath());
    ASSERT_EQ(file.size(), 128);
    EXPECT_EQ(file.left(30), QByteArray("201       31-Aug-2002         "));
    EXPECT_EQ(file.mid(30), QByteArray(98, '\0'));

    writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0)});
    loadcalibrationhistorydata(caption, "K120", "T-1", "TEMPERATURE", list.rows(), tick());
    EXPECT_TRUE(caption.endsWith("  (1 record)"));
}

TEST_F(CalibrationHistory, ASaveAppendsTheGroupAndMovesTheMarkInForce) {
    writeCalibrations({
        calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0, 0),
        calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0),
        calibration("K120", "T-1", "FLUID COND.", "uS/cm", 1.0),
        calibration("K120", "T-2", "TEMPERATURE", "Deg C", 1.0),  // another serial
        calibration("K120", "T-1", "GAMMA", "API", 1.0),          // not in this save
    });
    const qint64 before = clock().elapsedMs();
    ASSERT_TRUE(save({"TEMPERATURE", " FLUID COND. ", "SP"}));
    EXPECT_GE(clock().elapsedMs() - before, 1000);

    const auto records = readCalibrations();
    ASSERT_EQ(records.size(), 8u);
    const std::vector<int> latest = {0, 0, 0, -1, -1, -1, -1, -1};
    for (size_t k = 0; k < records.size(); ++k) EXPECT_EQ(records[k].LatestFlag, latest[k]) << k;

    const QStringList names = {"TEMPERATURE", "FLUID COND.", "SP"};
    for (int i = 0; i < 3; ++i) {
        const CalibrationRecord& r = records[size_t(5 + i)];
        EXPECT_EQ(r.CalReference.trimmed(), QString("140324-0010%1").arg(6 + i));
        EXPECT_EQ(r.SensorName.trimmed(), names[i]);
        EXPECT_EQ(r.CalTime.trimmed(), "15:04:05");
        EXPECT_EQ(r.CalDate.trimmed(), "14-Mar-2024");
        EXPECT_EQ(r.ToolID.str(), "K120    ");
        EXPECT_EQ(r.SerialNumber.trimmed(), "T-1");
        EXPECT_EQ(r.Description.trimmed(), "Temperature - fluid conductivity");
        EXPECT_EQ(r.CalSource.trimmed(), "Field");
        EXPECT_EQ(r.CalType.trimmed(), "2nd order polynomial");
        EXPECT_EQ(r.FitOrder, 2);
        EXPECT_EQ(r.CalPoints, 3);
        EXPECT_EQ(r.PointCounts(2), float(200 + i + 1));
        EXPECT_EQ(r.PointValues(3), 30.f);
        EXPECT_EQ(r.Coefficients(3), i + 1 + 0.3);
        EXPECT_EQ(r.Coefficients(4), 0.0);
        EXPECT_EQ(r.Units.trimmed(), "uS/cm");
        EXPECT_EQ(r.CountMin, -50);
        EXPECT_EQ(r.CountMax, 1234);  // 1234.5 rounds to the even neighbour
        EXPECT_EQ(r.CalUser.trimmed(), "A. Operator");
        EXPECT_EQ(r.CalPlace.trimmed(), "Perth workshop");
        EXPECT_EQ(r.PrintedFlag, 0);
    }
    EXPECT_EQ(records[5].CalTime, records[7].CalTime);
}

TEST_F(CalibrationHistory, ASaveChangesNothingOfTheOlderRecordsButTheMarkInForce) {
    // Whatever an older record holds beyond its fields (spare bytes, unused points) stays as it
    // was: the save writes the whole file anew, and only the superseded flags differ.
    CalibrationRecord old = calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0);
    old.Spare = QByteArray(42, 'x');
    old.PointCounts(20) = 7.25f;
    // A damaged record of the same sensor, in force, is used by no reader: it keeps its mark.
    CalibrationRecord damaged = calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0);
    damaged.CalPoints = 999;
    writeCalibrations({old, calibration("K120", "T-1", "GAMMA", "API", 1.0), damaged});
    {
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(100);
        f.write("header spare");
    }
    const QByteArray before = fileBytes(calibrationFilePath());
    bench.CalibSensorCount = 1;
    ASSERT_TRUE(save({"TEMPERATURE"}));
    const QByteArray after = fileBytes(calibrationFilePath());
    ASSERT_EQ(after.size(), before.size() + 600);
    QByteArray expected = before;
    expected[128 + 554] = 0;  // record 1 superseded: its flag -1 becomes 0
    expected[128 + 555] = 0;
    EXPECT_EQ(after.left(before.size()), expected);
    EXPECT_EQ(after.mid(before.size()), lastOf(readCalibrations()).toBytes());
}

TEST_F(CalibrationHistory, ASaveAfterAnInterruptedOneStillLandsInWholeRecords) {
    // A save cut short leaves part of a record at the end of the file. That tail is no record,
    // however long: the file is read as holding its whole records, so the next save's records go
    // into the slots after them (over the tail), where they are read back, with references that
    // name their own positions.
    for (const int tailBytes : {200, 300, 450, 599}) {
        const int counted = 5;
        QFile::remove(calibrationFilePath());
        writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0),
                           calibration("K120", "T-1", "FLUID COND.", "uS/cm", 1.0),
                           calibration("K120", "T-1", "SP", "mV", 1.0),
                           calibration("K120", "T-1", "GAMMA", "API", 1.0),
                           calibration("K120", "T-1", "OTHER", "API", 1.0)});
        {
            QFile f(calibrationFilePath());
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(calibration("K120", "T-1", "CUT", "API", 1.0).toBytes().left(tailBytes));
        }
        ASSERT_TRUE(save({"TEMPERATURE", "FLUID COND.", "SP"}));
        const auto records = readCalibrations();
        ASSERT_EQ(records.size(), size_t(counted + 3)) << tailBytes;
        const QStringList names = {"TEMPERATURE", "FLUID COND.", "SP"};
        for (int i = 0; i < 3; ++i) {
            const CalibrationRecord& r = records[size_t(counted + i)];
            EXPECT_EQ(r.SensorName.trimmed(), names[i]) << tailBytes;
            EXPECT_EQ(r.LatestFlag, -1) << tailBytes;
            EXPECT_EQ(r.CalReference.trimmed(),
                      QString("140324-%1").arg(counted + i + 101, 5, 10, QLatin1Char('0')))
                << tailBytes;
        }
        EXPECT_EQ(records[0].LatestFlag, 0) << tailBytes;  // superseded
        EXPECT_EQ(records[3].LatestFlag, -1) << tailBytes;
    }
}

TEST_F(CalibrationHistory, ATailLeftByASaveCutShortIsNoRecordOfTheHistory) {
    writeCalibrations({calibration("K120", "T-1", "SP", "mV", 1.0, 0),
                       calibration("K120", "T-1", "SP", "mV", 2.0)});
    {
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(400, '\0'));
    }
    for (const qint64 length : {128 + 1200 + 400, 128 + 1200 + 599, 128 + 1200 + 300})
        EXPECT_EQ(calibrationRecordCount(length), 2) << length;

    QString caption;
    loadcalibrationhistorydata(caption, "K120", "T-1", "SP", list.rows(), tick());
    EXPECT_EQ(caption, "File Version : 201  date 31-Aug-2002  (2 records)");
    // Two rows, neither of them a record of zeros.
    ASSERT_EQ(list.ListCount(), 2);
    for (int row = 0; row < 2; ++row) EXPECT_EQ(list.ItemData(row), row + 1);
}

TEST_F(CalibrationHistory, AFileLeftWithoutItsHeaderGetsOneBeforeUse) {
    QFile f(calibrationFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));  // left empty by an interrupted creation
    f.close();
    QString caption;
    loadcalibrationhistorydata(caption, "K120", "T-1", "TEMPERATURE", list.rows(), tick());
    EXPECT_EQ(caption, "File Version : 201  date 31-Aug-2002  (no records)");

    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    bench.CalibSensorCount = 1;
    ASSERT_TRUE(save({"TEMPERATURE"}));
    EXPECT_EQ(calibrationFileVersion(), 201.0);
    const auto records = readCalibrations();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].SensorName.trimmed(), "TEMPERATURE");
    EXPECT_EQ(records[0].CalReference.trimmed(), "140324-00101");
}

TEST_F(CalibrationHistory, TheFactoryQuestionIsAskedUntilTheAnswerIsNo) {
    bench.optfieldtype = false;
    msgbox.expect(vbYes, "Please confirm that this calibration is a FACTORY calibration");
    msgbox.expect(vbYes);
    msgbox.expect(vbYes);
    ASSERT_TRUE(save({"A", "B", "C"}));
    EXPECT_EQ(msgbox.last().title, "Calibration query");
    for (const auto& r : readCalibrations()) EXPECT_EQ(r.CalSource.trimmed(), "Factory");
    EXPECT_FALSE(bench.optfieldtype);

    msgbox.expect(vbNo);
    ASSERT_TRUE(save({"A", "B", "C"}));
    EXPECT_EQ(msgbox.shown().size(), 4u);  // asked once
    const auto records = readCalibrations();
    for (size_t k = 3; k < 6; ++k) EXPECT_EQ(itemOf(records, k).CalSource.trimmed(), "Field");
    EXPECT_TRUE(bench.optfieldtype);
}

// The refusal names the box and why: a text that is no number is told as such, not as a count
// out of range.
TEST_F(CalibrationHistory, ACountRangeTheRecordCannotHoldRefusesTheWholeSave) {
    writeCalibrations({calibration("K120", "T-1", "A", "uS/cm", 1.0)});
    const QByteArray before = fileBytes(calibrationFilePath());
    const struct {
        QString CalibrationWorkbench::*box;
        const char* text;
        const char* refusal;
    } cases[] = {
        {&CalibrationWorkbench::maxvalidcounts, "40000",
         "Please enter a number of at most 32767 for the MAX valid counts."},
        {&CalibrationWorkbench::maxvalidcounts, "-32769",
         "Please enter a number of at least -32768 for the MAX valid counts."},
        {&CalibrationWorkbench::maxvalidcounts, "3,5",
         "Please enter a number from -32768 to 32767 for the MAX valid counts."},
        {&CalibrationWorkbench::maxvalidcounts, "1E400",
         "Please enter a number of at most 32767 for the MAX valid counts."},
        {&CalibrationWorkbench::minvalidcounts, "99.5 counts",
         "Please enter a number from -32768 to 32767 for the MIN valid counts."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString kept = bench.*c.box;
        bench.*c.box = c.text;
        msgbox.expect(vbOK, QString(c.refusal) + "\r\nThe calibration has not been saved.");
        EXPECT_FALSE(save({"A", "B", "C"}));
        ASSERT_FALSE(msgbox.shown().empty());
        EXPECT_EQ(msgbox.shown().back().prompt,
                  QString(c.refusal) + "\r\nThe calibration has not been saved.");
        EXPECT_EQ(msgbox.shown().back().title, "Calibration error");
        EXPECT_EQ(fileBytes(calibrationFilePath()), before);
        bench.*c.box = kept;
    }
    bench.minvalidcounts = "99.5";  // kept to the whole count
    bench.maxvalidcounts = "32767";
    bench.CalibSensorCount = 1;
    EXPECT_TRUE(save({"A"}));
    EXPECT_EQ(lastOf(readCalibrations()).CountMin, 100);
    EXPECT_EQ(lastOf(readCalibrations()).CountMax, 32767);
}

TEST_F(CalibrationHistory, SensorNamesAreListedInAnyCaseButMatchedExactlyElsewhere) {
    writeCalibrations({calibration("K120", "T-1", "gamma", "API", 1.0, -1, "Factory")});
    bench.CalibSensorCount = 1;
    ASSERT_TRUE(save({"GAMMA"}, "API"));
    const auto records = readCalibrations();
    EXPECT_EQ(firstOf(records).LatestFlag, -1);  // "GAMMA" does not supersede "gamma"

    QString caption;
    loadcalibrationhistorydata(caption, "K120", "T-1", "GAMMA", list.rows(), tick());
    EXPECT_EQ(list.ListCount(), 2);
    showhistsensorcalibrations("GAMMA", "API", "K120", "T-1", list);
    EXPECT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.PlainText(0), "02-Feb-2024, ");
    EXPECT_EQ(list.SecondValue(0), " ");
    EXPECT_EQ(list.ItemData(1), 2);
    showhistsensorcalibrations("GAMMA", "cps", "K120", "T-1", list);
    EXPECT_EQ(list.ListCount(), 0);

    eq.FactoryCalPoints = 9;
    getlatestfactorycalibdata("GAMMA");  // only the Field record of "GAMMA" exists
    EXPECT_EQ(eq.FactoryCalPoints, 0);
}

TEST_F(CalibrationHistory, HistoryRowsMarkTheCalibrationInForce) {
    CalibrationRecord old = calibration("K120", "T-1", "SP", "mV", 1.0, 0, "Factory");
    old.CalUser = "Maker";
    old.CalPlace = "Plant";
    CalibrationRecord now = calibration("K120", "T-1", "SP", "mV", 2.0, -1, "Field");
    now.CalUser = "Field crew";
    now.CalPlace = "Hole 7";
    writeCalibrations({old, calibration("K999", "T-1", "SP", "mV", 1.0), now});
    QString caption;
    loadcalibrationhistorydata(caption, " K120 ", "T-1", "sp", list.rows(), tick());
    EXPECT_EQ(caption, "File Version : 201  date 31-Aug-2002  (3 records)");
    ASSERT_EQ(list.ListCount(), 2);
    EXPECT_EQ(list.DisplayText(0), "\\BFactory \\t02-Feb-2024, Maker, Plant");
    EXPECT_EQ(list.SecondValue(0), "Factory");
    EXPECT_EQ(list.ItemData(0), 1);
    EXPECT_TRUE(list.Picture(0).isNull());
    EXPECT_TRUE(list.item(0)->icon().isNull());
    EXPECT_EQ(list.DisplayText(1), "\\B\\1Field \\t02-Feb-2024, Field crew, Hole 7");
    EXPECT_EQ(list.ItemData(1), 3);
    EXPECT_EQ(list.Picture(1), tick());
    EXPECT_FALSE(list.item(1)->icon().isNull());
}

// A damaged calibration no longer in force is read by no other act: the history lists that
// would show it tell it, once, and leave it out; another tool's damaged record is not theirs.
TEST_F(CalibrationHistory, ADamagedCalibrationOfTheHistoryIsToldOnceAndNotListed) {
    CalibrationRecord old = calibration("K120", "T-1", "SP", "mV", 1.0, 0, "Factory");
    old.CalPoints = 999;
    CalibrationRecord other = calibration("K999", "T-1", "SP", "mV", 1.0, 0, "Factory");
    other.FitOrder = -5;
    writeCalibrations({old, other, calibration("K120", "T-1", "SP", "mV", 2.0, -1, "Field")});
    msgbox.expect(vbOK,
                  "Calibration 1 (tool K120 SN-T-1, sensor SP) in Corvan-Calibrations.dat cannot "
                  "be used: it has 999 calibration points (0 to 20 are read).");
    QString caption;
    loadcalibrationhistorydata(caption, "K120", "T-1", "SP", list.rows(), tick());
    EXPECT_EQ(msgbox.pending(), 0);
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ItemData(0), 3);
    showhistsensorcalibrations("SP", "mV", "K120", "T-1", list);
    ASSERT_EQ(list.ListCount(), 1);
    EXPECT_EQ(list.ItemData(0), 3);
    loadcalibrationhistorydata(caption, "K120", "T-1", "SP", list.rows(), tick());
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    EXPECT_EQ(testing_support::loggedTexts().filter("Calibration 1 ").size(), 1);
}

TEST_F(CalibrationHistory, GraphCurvesOfTheChosenSaveAndOfTheLatestFactoryCalibration) {
    bench.CalibSensorCount = 2;
    bench.optfieldtype = false;
    msgbox.expect(vbYes);
    msgbox.expect(vbYes);
    ASSERT_TRUE(save({"TEMPERATURE", "FLUID COND."}));  // Factory save of the group, records 1-2
    clock().advance(60000);
    bench.CalibSensorCount = 1;
    bench.optfieldtype = true;
    bench.CalibCoefficients(1, 1) = 42;
    ASSERT_TRUE(save({"TEMPERATURE"}));  // a Field save of one sensor, record 3

    // The latest factory calibration is found although a Field one is now in force.
    getlatestfactorycalibdata("TEMPERATURE");
    EXPECT_EQ(eq.FactoryCalPoints, 3);
    EXPECT_EQ(eq.FactoryCalOrder, 2);
    EXPECT_EQ(eq.FactoryCalCoefficients(1), 1.1);
    EXPECT_EQ(eq.FactoryCalCountLow, -50);
    EXPECT_EQ(eq.FactoryCalDate.trimmed(), "14-Mar-2024");
    EXPECT_EQ(eq.FactoryCalCounts(1), 101.f);

    QString caption;
    loadcalibrationhistorydata(caption, "K120", "T-1", "TEMPERATURE", list.rows(), tick());
    ASSERT_EQ(list.ListCount(), 2);
    // Chosen: the group save. The other sensor's curve is its record of that same save.
    list.setListIndex(0);
    getselectedpreviouscalibdata("FLUID COND.", list);
    EXPECT_EQ(eq.PrevCalPoints, 3);
    EXPECT_EQ(eq.PrevCalCoefficients(1), 2.1);
    EXPECT_EQ(eq.PrevCalCounts(3), 302.f);
    // Chosen: the one-sensor save, which did not include "FLUID COND.": no previous curve.
    list.setListIndex(1);
    getselectedpreviouscalibdata("FLUID COND.", list);
    EXPECT_EQ(eq.PrevCalPoints, 0);
    getselectedpreviouscalibdata("TEMPERATURE", list);
    EXPECT_EQ(eq.PrevCalCoefficients(1), 42.0);
    // Nothing chosen: nothing changes.
    list.setListIndex(-1);
    eq.PrevCalPoints = 5;
    getselectedpreviouscalibdata("TEMPERATURE", list);
    EXPECT_EQ(eq.PrevCalPoints, 5);
}

TEST_F(CalibrationHistory, DetailsOfAStoredCalibration) {
    CalibrationRecord r = calibration("K120", "T-1", "TEMPERATURE", "Deg C", 0.01);
    r.CalReference = "020224-00101";
    r.CalUser = "  A. Operator ";
    r.CalPlace = "Workshop";
    r.CountMin = 0;
    r.CountMax = 5000;
    r.CalPoints = 3;
    r.PointValues(1) = 12.5f;
    r.PointValues(2) = 0.5f;
    r.PointValues(3) = 0.05f;
    r.PointCounts(1) = 1250.4f;
    r.PointCounts(2) = 50;
    r.PointCounts(3) = 5;
    writeCalibrations({r});

    const QList<DetailLine> lines = showcalibsensordata(1);
    EXPECT_EQ(eq.SelCalSensor.str(), "020224-00101" + QString(8, ' '));
    EXPECT_EQ(eq.SelCalRec.CalUser.str(), r.CalUser.str());
    const QStringList expected = {
        " Type of calibration : Factory   ",
        "  Date and time : 02-Feb-2024, 10:11:12",
        "  User : A. Operator",
        "  Place/comment : Workshop",
        "  Calibration reference ID : 020224-00101",
        " Curve type : Linear fit",
        "  Coefficient 1  5.0000E-01",
        "  Coefficient 2  1.0000E-02",
        "  Valid real value range 0.50 to 50.50",
        " Original calibration point data",
        "   Real value      Vek Counts/sec",
        "        12.5           1250",
        "        0.50           50",
        "       0.050           5",
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].text, expected[i]) << i;
    EXPECT_EQ(lines[0].bold, "B");
    EXPECT_EQ(lines[0].colour, "GRN");
    EXPECT_EQ(lines[1].bold, "N");
    EXPECT_EQ(lines[1].colour, "BLK");
    EXPECT_EQ(lines[5].colour, "GRN");
    EXPECT_EQ(lines[9].colour, "GRN");
    EXPECT_EQ(lines[2].size, 8);

    QFile::remove(calibrationFilePath());
    EXPECT_TRUE(showcalibsensordata(1).isEmpty());
}

TEST_F(CalibrationHistory, TheListingHasOneLinePerRecord) {
    listcalibrationfile();
    EXPECT_EQ(fileBytes(calibrationListingPath()), QByteArray());
    writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 1.0),
                       calibration("K305", "D-7", "MAG X", "Gauss", 1.0)});
    listcalibrationfile();
    const QByteArray text = fileBytes(calibrationListingPath());
    const QList<QByteArray> lines = text.split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], " 1   K120      T-1" + QByteArray(17, ' ') + "  Deg C" +
                            QByteArray(11, ' ') + "  TEMPERATURE" + QByteArray(9, ' ') + "\r");
    EXPECT_TRUE(lines[1].startsWith(" 2   K305      D-7"));
    EXPECT_TRUE(lines[2].isEmpty());
}

// A file shorter than its header whose version reads as a number holds no record: the listing
// and the readers of the history find none (the listing faulted, error 62), the file as it was.
TEST_F(CalibrationHistory, AFileShorterThanItsHeaderListsNoRecord) {
    writeUser({tool("K120", "Temp", {{"TEMPERATURE", "Deg C"}}, "T-1")}, {});
    eq.CurrentTool = "K120    Temp  SN-T-1";
    for (const int length : {1, 10, 127}) {
        SCOPED_TRACE(length);
        const QByteArray bytes =
            QByteArray("150       01-Jan-2000").leftJustified(length, ' ', true);
        {
            QFile f(calibrationFilePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        listcalibrationfile();
        EXPECT_EQ(fileBytes(calibrationListingPath()), QByteArray());
        eq.FactoryCalPoints = 7;
        getlatestfactorycalibdata("TEMPERATURE");
        EXPECT_EQ(eq.FactoryCalPoints, 0);
        loadcurrentttoolwinch();
        EXPECT_EQ(eq.CurrentCalibration.CalSource(1, 1), "None");
        list.AddItem("old row");
        showhistsensorcalibrations("TEMPERATURE", "Deg C", "K120", "T-1", list);
        EXPECT_EQ(list.ListCount(), 0);
        EXPECT_EQ(fileBytes(calibrationFilePath()), bytes);
    }
}

TEST_F(CalibrationHistory, TheLoadedCalibrationsFollowASave) {
    // After a save the workbench reloads the current tool, so the new calibrations are in force.
    ToolRecord t =
        tool("K120", "Temp", {{"TEMPERATURE", "uS/cm"}, {"FLUID COND.", "uS/cm"}}, "T-1");
    writeUser({t}, {});
    eq.CurrentTool = "K120    Temp  SN-T-1";
    bench.CalibSensorCount = 2;
    ASSERT_TRUE(save({"TEMPERATURE", "FLUID COND."}));
    loadcurrentttoolwinch();
    EXPECT_EQ(eq.CurrentCalibration.FitOrder(1, 1), 2);
    EXPECT_EQ(eq.CurrentCalibration.Coefficients(1, 2, 3), 2.3);
    EXPECT_EQ(eq.CurrentCalibration.CalSource(1, 2).trimmed(), "Field");
}

TEST_F(CalibrationHistory, TheVersionReadAtStartUp) {
    EXPECT_FALSE(calibrationFileVersion().has_value());  // no file
    QFile f(calibrationFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(calibrationFileVersion().has_value());  // empty file
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("150       01-Jan-2000");  // an older file, its header cut short
    f.close();
    EXPECT_EQ(calibrationFileVersion(), 150.0);
    QFile::remove(calibrationFilePath());
    createcalibrationhistoryfile();
    EXPECT_EQ(calibrationFileVersion(), 201.0);
}

// A file whose version is no version number is damaged: nothing of it is read (the tool's
// sensors go uncalibrated, the lists stay empty), and the history shown or a calibration saved
// starts a new file only once the damaged one is kept beside it, byte for byte, under a name
// that says so and never over a copy kept before.
TEST_F(CalibrationHistory, ADamagedFileIsReadAsNoneAndKeptBesideTheNewOne) {
    writeUser({tool("K120", "Temp", {{"TEMPERATURE", "Deg C"}}, "T-1")}, {});
    eq.CurrentTool = "K120    Temp  SN-T-1";
    bench.CalibSensorCount = 1;
    const QString kept = calibrationFilePath() + ".damaged-14-Mar-2024";
    // Where the new file comes from: a save, the graph's history panel or the history tab.
    enum class Way { Save, Panel, Tab };
    const struct {
        const char* version;
        Way way;
        QString keptAs;
    } cases[] = {{"-1E400", Way::Panel, kept},
                 {"-1E39", Way::Save, kept + "-2"},
                 {"nan", Way::Tab, kept + "-3"},
                 {"1E400", Way::Save, kept + "-4"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 3.0)});
        {
            platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::ReadWrite);
            f.write(0, QByteArray(c.version).leftJustified(10, ' '));
        }
        const QByteArray damaged = fileBytes(calibrationFilePath());
        msgbox.expect(vbOK,
                      "The calibration file Corvan-Calibrations.dat cannot be used: its "
                      "version \"" +
                          QString(c.version) + "\" is not a version number.");
        loadcurrentttoolwinch();
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        EXPECT_EQ(eq.CurrentCalibration.CalSource(1, 1), "None");
        EXPECT_TRUE(showcalibsensordata(1).isEmpty());
        eq.FactoryCalPoints = 7;
        getlatestfactorycalibdata("TEMPERATURE");
        EXPECT_EQ(eq.FactoryCalPoints, 7);
        listcalibrationfile();
        EXPECT_EQ(fileBytes(calibrationListingPath()), QByteArray());
        EXPECT_EQ(fileBytes(calibrationFilePath()), damaged);

        msgbox.expect(vbOK, "The damaged file Corvan-Calibrations.dat is kept as " +
                                QFileInfo(c.keptAs).fileName() +
                                ", and a new one is started in its place.");
        if (c.way == Way::Save) {
            ASSERT_TRUE(save({"TEMPERATURE"}));
        } else if (c.way == Way::Panel) {
            QString caption;
            loadcalibrationhistorydata(caption, "K120", "T-1", "TEMPERATURE", list.rows(), tick());
            EXPECT_EQ(caption, "File Version : 201  date 31-Aug-2002  (no records)");
        } else {
            showhistsensorcalibrations("TEMPERATURE", "Deg C", "K120", "T-1", list);
            EXPECT_EQ(list.ListCount(), 0);
        }
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        EXPECT_EQ(fileBytes(c.keptAs), damaged);
        EXPECT_EQ(calibrationFileVersion(), 201.0);
        EXPECT_EQ(readCalibrations().size(), c.way == Way::Save ? 1u : 0u);
        EXPECT_TRUE(loggedTexts().contains("The damaged file " + calibrationFilePath() +
                                           " is kept as " + QFileInfo(c.keptAs).fileName() +
                                           ", and a new one is started in its place."))
            << loggedTexts().join(" | ").toStdString();
    }
}
