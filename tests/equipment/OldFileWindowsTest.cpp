// The windows that deal with equipment files of earlier versions: the outdated user database and
// the calibration file of the older layout.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QProgressBar>

#include <limits>

#include "app/EquipmentWindows.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/EquipmentState.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "platform/BinaryFile.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {

class OldFileWindowsTest : public TarvikTest {
  protected:
    void writeOutdatedUserDatabase() {
        ToolDatabaseHeader factory = fixtures::header("2", "1.6");
        factory.DatabaseDate = "10-Jan-2005";
        fixtures::writeFactory({fixtures::tool("K120", "Gamma", {})},
                               {fixtures::winch("W1", "Slim")}, factory);
        fixtures::writeUser({fixtures::tool("K120", "Gamma", {}, "7")}, {},
                            fixtures::header("1.5"));
        getdatabasecriticalversion();
    }

    // An old calibration file of `records` records.
    void writeOldCalibrations(int records) {
        QDir().mkpath(platform::programFolder());
        CalibrationFileHeader h;
        h.CalFileVersion = "150";
        h.CalFileDate = "12-Mar-1999";
        QByteArray bytes = h.toBytes();
        for (int k = 1; k <= records; ++k) {
            OldCalibrationRecord r;
            r.Fields.ToolID = "K120";
            r.Fields.CalPoints = 1;
            r.PointCounts(1) = 100 * k;
            bytes += r.toBytes();
        }
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

}  // namespace

TEST_F(OldFileWindowsTest, OutdatedDatabaseNoticeNamesBothVersions) {
    writeOutdatedUserDatabase();
    ASSERT_TRUE(userdatabaseoutdated());
    frmOldDatabase& w = frmOldDatabase::instance();
    EXPECT_TRUE(w.lbfilename.Caption().endsWith("(version 1.5)"));
    EXPECT_EQ(w.lbfilename.Caption(), "Your file : UserTools-Winches.dat  (version 1.5)");
    EXPECT_EQ(w.lbdirectory.Caption(), "stored in directory " + platform::programFolder());
    EXPECT_EQ(w.lbversion.Caption(), "Current Corvan version 2 date 10-Jan-2005" + QString(9, ' '));
    EXPECT_EQ(w.windowTitle(), "  Database problems");
}

TEST_F(OldFileWindowsTest, OkDeletesTheUserDatabaseAndOpensTheSetupWindow) {
    writeOutdatedUserDatabase();
    installEquipmentWindows();  // as the shell does: the notice opens the setup window
    QStringList mainScreen;
    testing_support::recordSetupHooks(mainScreen);
    bool setupShown = false;
    modal.expect("frmSetup", [&](QDialog&) {
        setupShown = true;
        EXPECT_FALSE(frmOldDatabase::isLoaded());
    });
    frmOldDatabase::instance().comOK.Click();
    EXPECT_TRUE(setupShown);
    EXPECT_FALSE(QFile::exists(userDatabasePath()));
    EXPECT_EQ(equipmentState().UserDBVersion, 1000.0f);
    EXPECT_FALSE(userdatabaseoutdated());
}

TEST_F(OldFileWindowsTest, CalibrationUpgradeWindowConvertsTheFileOnOk) {
    writeOldCalibrations(3);
    const qint64 length = QFileInfo(calibrationFilePath()).size();
    const int beeps = platform::beepCount();
    frmOLDCalibrations& w = frmOLDCalibrations::instance();
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(w.lbfilename.Caption(), "Your file : Corvan-Calibrations.dat  (version 150)");
    EXPECT_EQ(w.lbversion.Caption(), "The new Corvan Calibrations file version is 201");

    const qint64 before = clock().elapsedMs();
    w.comOK.Click();
    // About five seconds for the records, then half a second.
    EXPECT_GE(clock().elapsedMs() - before, 3 * 1667 + 500);
    EXPECT_FALSE(frmOLDCalibrations::isLoaded());

    EXPECT_EQ(QFileInfo(calibrationFilePath()).size(), length);
    EXPECT_EQ(calibrationFileVersion(), 201.0);
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].PointCounts(1), 300.0f);
}

TEST_F(OldFileWindowsTest, CalibrationUpgradeWindowClosesOnlyThroughOk) {
    writeOldCalibrations(1);
    frmOLDCalibrations& w = frmOLDCalibrations::instance();
    modal.expect("frmOLDCalibrations", [&](QDialog& d) {
        QCloseEvent close;
        QCoreApplication::sendEvent(&d, &close);
        EXPECT_FALSE(close.isAccepted());
        d.reject();
        EXPECT_TRUE(frmOLDCalibrations::isLoaded());
        EXPECT_EQ(calibrationFileVersion(), 150.0) << "nothing converted yet";
        w.comOK.Click();
    });
    w.showModal();
    EXPECT_EQ(calibrationFileVersion(), 201.0);
}

// A calibration file's version no Double holds reads as the largest Double of its sign, so the
// start-up's check sees the layout its size says, and the program starts.
TEST_F(OldFileWindowsTest, ACalibrationVersionBeyondADoubleReadsAsTheLargestNumberOfItsSign) {
    const double most = std::numeric_limits<double>::max();
    const struct {
        const char* version;
        double expected;
    } cases[] = {{"1E400", most}, {"-1E400", -most}, {"201", 201.0}};
    QDir().mkpath(platform::programFolder());
    for (const auto& c : cases) {
        CalibrationFileHeader h;
        h.CalFileVersion = c.version;
        h.CalFileDate = "31-Aug-2002";
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(h.toBytes());
        f.close();
        EXPECT_EQ(calibrationFileVersion(), c.expected) << c.version;
    }
}
