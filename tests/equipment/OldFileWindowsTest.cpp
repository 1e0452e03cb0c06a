// The windows that deal with equipment files of earlier versions: the outdated user database and
// the calibration file of the older layout.

#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>

#include <optional>

#include "app/EquipmentWindows.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/EquipmentState.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "support/FailingDisk.h"
#include "support/LoggedLines.h"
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

    // An old calibration file of `records` records, its version field holding `version`.
    void writeOldCalibrations(int records, const QByteArray& version = "150") {
        QDir().mkpath(platform::programFolder());
        CalibrationFileHeader h;
        h.CalFileDate = "12-Mar-1999";
        QByteArray bytes = h.toBytes();
        bytes.replace(0, 10, version.leftJustified(10, ' '));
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

// OK takes the database out of use: it leaves its name, its bytes kept beside it.
TEST_F(OldFileWindowsTest, OkTakesTheUserDatabaseOutOfUseAndOpensTheSetupWindow) {
    writeOutdatedUserDatabase();
    const QByteArray outdated = fixtures::fileBytes(userDatabasePath());
    const QString keptAs = "UserTools-Winches.dat.outdated-" + Format(Now(), "dd-mmm-yyyy");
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
    EXPECT_EQ(fixtures::fileBytes(platform::programFolder() + "/" + keptAs), outdated);
    EXPECT_TRUE(loggedTexts().contains("Your tools and winches database " + userDatabasePath() +
                                       " is kept as " + keptAs +
                                       ", out of use: its version 1.5 was out of date for the "
                                       "Tools and Winches database version 2."))
        << loggedTexts().join(" | ").toStdString();
    EXPECT_EQ(equipmentState().UserDBVersion, 1000.0f);
    EXPECT_FALSE(userdatabaseoutdated());
}

// Escape, or the window's close control, on the notice leaves the database as it is: the notice
// goes, and the setup window shows it again when it next opens.
TEST_F(OldFileWindowsTest, EscapeOnTheOutdatedDatabaseNoticeLeavesTheDatabase) {
    writeOutdatedUserDatabase();
    const QByteArray outdated = fixtures::fileBytes(userDatabasePath());
    installEquipmentWindows();
    QStringList mainScreen;
    testing_support::recordSetupHooks(mainScreen);
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "close");
        modal.expect("frmOldDatabase", [&](QDialog& d) {
            if (escape) {
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
                QCoreApplication::sendEvent(d.findChild<QPushButton*>("comOK"), &key);
            } else {
                d.close();
            }
        });
        frmOldDatabase::instance().showModal();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_FALSE(frmOldDatabase::isLoaded());
        EXPECT_EQ(fixtures::fileBytes(userDatabasePath()), outdated);
        EXPECT_TRUE(userdatabaseoutdated());
    }
    EXPECT_EQ(QDir(platform::programFolder()).entryList({"UserTools-Winches.dat*"}).size(), 1);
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
    EXPECT_TRUE(loggedTexts().contains("The calibration file " + calibrationFilePath() +
                                       " was converted from version 150 to version 201 (3 "
                                       "records)."))
        << loggedTexts().join(" | ").toStdString();
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    const std::vector<CalibrationRecord> records = readCalibrationRecords(file);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2].PointCounts(1), 300.0f);
}

// A disk that refuses the converted file part-way (full, or a file past the size this user may
// write) ends nothing: OK says once which file and why, the file stays in the older layout byte
// for byte with nothing kept beside it, and the window stays with OK to convert again once there
// is room.
TEST_F(OldFileWindowsTest, ACalibrationUpgradeTheDiskRefusesIsToldAndCanBeDoneAgain) {
    using namespace testing_support;
    writeOldCalibrations(3);
    const QByteArray old = platform::readWholeFile(calibrationFilePath());
    frmOLDCalibrations& w = frmOLDCalibrations::instance();
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        expectRefusalToldOnce(msgbox, r, 1000,
                              "The calibration file " +
                                  QDir::toNativeSeparators(calibrationFilePath()) +
                                  " is not converted: " + refusalWords(r) + ".",
                              platform::programFolder(), [&] { w.comOK.Click(); });
        EXPECT_EQ(platform::readWholeFile(calibrationFilePath()), old);
        ASSERT_TRUE(frmOLDCalibrations::isLoaded());
        EXPECT_TRUE(w.comOK.Enabled());
    }
    w.comOK.Click();
    EXPECT_FALSE(frmOLDCalibrations::isLoaded());
    EXPECT_EQ(calibrationFileVersion(), 201.0);
}

// A file of the older layout whose version was never written (its field zero-filled) is
// converted as any other, every count kept, and the event log says from what.
TEST_F(OldFileWindowsTest, CalibrationUpgradeConvertsAFileWithoutAVersion) {
    writeOldCalibrations(2, QByteArray(10, '\0'));
    ASSERT_EQ(calibrationFileVersion(), 0.0);
    frmOLDCalibrations& w = frmOLDCalibrations::instance();
    EXPECT_EQ(w.lbfilename.Caption(), "Your file : Corvan-Calibrations.dat  (version )");
    w.comOK.Click();
    EXPECT_TRUE(loggedTexts().contains("The calibration file " + calibrationFilePath() +
                                       " was converted from a file without a version to version "
                                       "201 (2 records)."))
        << loggedTexts().join(" | ").toStdString();
    const std::vector<CalibrationRecord> records = fixtures::readCalibrations();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].PointCounts(1), 100.0f);
    EXPECT_EQ(records[1].PointCounts(1), 200.0f);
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

// A calibration file's version that is no version number reads as none, with the reason: the
// start-up's check neither takes the file for the older layout nor for the current one. A version
// never written (blanks, or zeros) is version 0, the older layout.
TEST_F(OldFileWindowsTest, ACalibrationVersionThatIsNoVersionNumberReadsAsNone) {
    const struct {
        const char* version;
        std::optional<double> expected;
        const char* why;
    } cases[] = {
        {"1E400", std::nullopt, "its version \"1E400\" is not a version number"},
        {"-1E400", std::nullopt, "its version \"-1E400\" is not a version number"},
        {"-1E39", std::nullopt, "its version \"-1E39\" is not a version number"},
        {"nan", std::nullopt, "its version \"nan\" is not a version number"},
        {"", 0.0, nullptr},
        {"150abc", 150.0, nullptr},
        {" 2 01", 201.0, nullptr},
        {"1e-400", 0.0, nullptr},
    };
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
        EXPECT_EQ(calibrationFileProblem(),
                  c.why ? std::optional<QString>(c.why) : std::optional<QString>())
            << c.version;
    }
    QFile f(calibrationFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(600 + 128, '\0'));
    f.close();
    EXPECT_EQ(calibrationFileVersion(), 0.0);
    EXPECT_EQ(calibrationFileProblem(), std::nullopt);
}

// The version says how the records keep their count rates: whole numbers below 200 (a blank
// version is 0), Singles from 200 on. Records that keep them the other way, or a version below 0,
// mark the file damaged: it is neither upgraded nor read. A count rate of 0 reads alike in both.
TEST_F(OldFileWindowsTest, AVersionTheRecordsDoNotBearOutMarksTheCalibrationFileDamaged) {
    const QString older =
        "the older layout, but its records hold count rates of the current layout";
    const QString current =
        "the current layout, but its records hold count rates of the older layout";
    const struct {
        const char* version;
        std::optional<float> single;  // a current record's count rate
        std::optional<qint32> whole;  // an older record's count rate
        std::optional<double> read;   // the version read, none for a damaged file
        QString why;
    } cases[] = {
        {"", 50.5f, {}, {}, "its version is blank, which marks " + older},
        {"150", 150.25f, {}, {}, "its version \"150\" marks " + older},
        {"201", {}, 150, {}, "its version \"201\" marks " + current},
        {"201", 250.0f, 150, {}, "its version \"201\" marks " + current},
        {"-5", {}, 150, {}, "its version \"-5\" is below any version a calibration file has"},
        {"-0.5", 50.5f, {}, {}, "its version \"-0.5\" is below any version a calibration file has"},
        {"", {}, 150, 0.0, {}},
        {"199", {}, 16777216, 199.0, {}},
        // Beyond a Single's whole numbers the upgrade still converts it, no longer exactly.
        {"150", {}, 20000000, 150.0, {}},
        {"201", 50.5f, {}, 201.0, {}},
        {"201", 0.0f, {}, 201.0, {}},
        {"", {}, 0, 0.0, {}},
    };
    QDir().mkpath(platform::programFolder());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.why.toStdString());
        CalibrationFileHeader h;
        h.CalFileDate = "31-Aug-2002";
        QByteArray bytes = h.toBytes();
        bytes.replace(0, 10, QByteArray(c.version).leftJustified(10, ' '));
        if (c.single) {
            CalibrationRecord r;
            r.CalPoints = 2;
            r.PointCounts(1) = 0;
            r.PointCounts(2) = *c.single;
            bytes += r.toBytes();
        }
        if (c.whole) {
            OldCalibrationRecord r;
            r.Fields.CalPoints = 1;
            r.PointCounts(1) = *c.whole;
            bytes += r.toBytes();
        }
        QFile f(calibrationFilePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        EXPECT_EQ(calibrationFileProblem(),
                  c.why.isEmpty() ? std::optional<QString>() : std::optional<QString>(c.why));
        EXPECT_EQ(calibrationFileVersion(), c.read);
    }
}
