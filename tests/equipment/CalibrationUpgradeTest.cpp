// The upgrade of a calibration file of the older layout (whole-number point counts) to the
// current one, on real files in the test's program folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "equipment/CalibrationFile.h"
#include "equipment/OldCalibrationRecord.h"
#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "support/TarvikTest.h"

namespace {

// Text, counts and spare bytes depend on k, so a record upgraded into the wrong place shows up as
// a mismatch. The same k gives the same record again, which lets a test rebuild the expected
// values instead of keeping them.
OldCalibrationRecord oldRecord(int k) {
    OldCalibrationRecord r;
    CalibrationRecord& f = r.Fields;
    f.ToolID = "K120";
    f.Description = "Gamma tool " + QString::number(k);
    f.SerialNumber = "SN" + QString::number(k);
    f.SensorName = "GAMMA";
    f.CalSource = "Factory";
    f.CalType = "Linear fit";
    f.CalReference = "010299-0000" + QString::number(k);
    f.CalDate = "01-Feb-1999";
    f.CalTime = "10:11:12";
    f.CalPoints = 3;
    for (int p = 1; p <= 3; ++p) {
        r.PointCounts(p) = 1000 * p + k;
        f.PointValues(p) = 2.5f * float(p);
    }
    // Point 20 lies beyond the three points in use, so it shows that the conversion covers unused
    // slots too. The value is 2 to the power 24, up to which a float holds every whole number
    // exactly, so the later comparison needs no tolerance.
    r.PointCounts(20) = 16777216;
    f.Units = "API";
    f.CalUser = "J. Smith";
    f.CalPlace = "Bench";
    f.FitOrder = 1;
    f.Coefficients(1) = -1.25;
    f.Coefficients(2) = 0.0625 * k;
    f.CountMin = 10;
    f.CountMax = 3000;
    f.LatestFlag = -1;
    f.PrintedFlag = 0;
    f.Spare = QByteArray(42, char(k));
    return r;
}

class CalibrationUpgradeTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // QFile creates no missing folders, so this one must exist before writeOldFile opens a
        // file in it.
        QDir().mkpath(platform::programFolder());
    }

    // An old file of `records` records with header "150", its date and spare bytes.
    QByteArray writeOldFile(int records) {
        CalibrationFileHeader h;
        h.CalFileVersion = "150";
        h.CalFileDate = "12-Mar-1999";
        h.Spare = QByteArray(98, 'S');
        QByteArray bytes = h.toBytes();
        for (int k = 1; k <= records; ++k) bytes += oldRecord(k).toBytes();
        QFile f(calibrationFilePath());
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return bytes;
    }
};

}  // namespace

TEST_F(CalibrationUpgradeTest, OldRecordKeepsItsCountsAsLongsAtOffset162) {
    const QByteArray bytes = oldRecord(1).toBytes();
    ASSERT_EQ(bytes.size(), 600);
    // Count 1 of record 1 is 1000 * 1 + 1 = 1001, or 0x3E9, stored in four bytes with the lowest
    // first.
    const QByteArray first = bytes.mid(162, 4);
    EXPECT_EQ(first, QByteArray::fromHex("e9030000"));  // 1001
    EXPECT_EQ(CalibrationRecord::fromBytes(bytes).PointValues(1), 2.5f) << "values where they were";
    const OldCalibrationRecord back = OldCalibrationRecord::fromBytes(bytes);
    EXPECT_EQ(back.toBytes(), bytes);
}

TEST_F(CalibrationUpgradeTest, ThreeRecordsUpgradeInPlaceWithEveryValueKept) {
    const QByteArray old = writeOldFile(3);
    std::vector<std::pair<int, int>> told;
    upgradeCalibrationFile(calibrationFilePath(), [&](int i, int n) { told.push_back({i, n}); });
    EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));

    const QByteArray now = platform::readWholeFile(calibrationFilePath());
    ASSERT_EQ(now.size(), old.size());
    const CalibrationFileHeader h = CalibrationFileHeader::fromBytes(now.left(128));
    EXPECT_EQ(h.CalFileVersion.trimmed(), "201");
    EXPECT_EQ(h.CalFileDate.trimmed(), "12-Mar-1999");
    EXPECT_EQ(h.Spare, QByteArray(98, 'S'));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const int at = int(calibrationRecordOffset(k));
        const CalibrationRecord r = CalibrationRecord::fromBytes(now.mid(at, 600));
        const OldCalibrationRecord o = oldRecord(k);
        for (int p = 1; p <= 20; ++p) EXPECT_EQ(r.PointCounts(p), float(o.PointCounts(p)));
        EXPECT_EQ(r.PointCounts(20), 16777216.0f);
        // Everything but the counts is the old record byte for byte.
        EXPECT_EQ(now.mid(at, 162), old.mid(at, 162));
        // The twenty counts take 20 * 4 = 80 bytes from offset 162, so the unchanged remainder
        // starts at 242 and runs 358 bytes to the record's end at 600.
        EXPECT_EQ(now.mid(at + 242, 358), old.mid(at + 242, 358));
        EXPECT_EQ(r.Description.trimmed(), "Gamma tool " + QString::number(k));
        EXPECT_EQ(r.Coefficients(2), 0.0625 * k);
    }
}

TEST_F(CalibrationUpgradeTest, FileOfAHeaderAloneGetsTheNewVersion) {
    const QByteArray old = writeOldFile(0);
    upgradeCalibrationFile(calibrationFilePath());
    const QByteArray now = platform::readWholeFile(calibrationFilePath());
    ASSERT_EQ(now.size(), 128);
    EXPECT_EQ(CalibrationFileHeader::fromBytes(now).CalFileVersion.trimmed(), "201");
    // The version changes within the first ten bytes, so the comparison starts after them; the
    // rest of the header must stay as it was.
    EXPECT_EQ(now.mid(10), old.mid(10));
}

TEST_F(CalibrationUpgradeTest, BytesBeyondTheCountedRecordsAreKept) {
    QByteArray old = writeOldFile(2);
    {
        // The inner scope closes the file, so the appended bytes are on disk before the upgrade
        // reads it.
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(100, 'T'));
    }
    upgradeCalibrationFile(calibrationFilePath());
    const QByteArray now = platform::readWholeFile(calibrationFilePath());
    ASSERT_EQ(now.size(), old.size() + 100);
    EXPECT_EQ(now.right(100), QByteArray(100, 'T'));
}

TEST_F(CalibrationUpgradeTest, InterruptedUpgradeLeavesTheOldFileWhole) {
    const QByteArray old = writeOldFile(3);
    EXPECT_THROW(upgradeCalibrationFile(calibrationFilePath(),
                                        [](int i, int) {
                                            // The exception leaves the progress callback at the
                                            // second of three records, with the upgrade begun but
                                            // not finished. It must reach the caller, and the
                                            // folder listing below shows that no partly written
                                            // file stays beside the old one.
                                            if (i == 2) throw std::runtime_error("power cut");
                                        }),
                 std::runtime_error);
    EXPECT_EQ(platform::readWholeFile(calibrationFilePath()), old);
    EXPECT_EQ(QDir(platform::programFolder()).entryList(QDir::Files),
              QStringList({"Corvan-Calibrations.dat"}));
}

TEST_F(CalibrationUpgradeTest, PauseSpreadsFiveSecondsOverTheRecords) {
    // The expected pause is 5000 divided by the number of records, rounded to a whole number: 5000
    // / 3 gives 1667, 5000 / 8000 = 0.625 gives 1 and 5000 / 20000 = 0.25 gives 0. No records
    // gives 0 instead of a division by zero.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0}, {1, 5000}, {3, 1667}, {20000, 0}, {8000, 1}};
    for (const auto& [records, pause] : cases)
        EXPECT_EQ(calibrationUpgradePause(records), pause) << records;
}
