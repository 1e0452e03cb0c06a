#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include "ShellTestSupport.h"
#include "app/DailyBackup.h"
#include "app/IntroScreenHooks.h"
#include "app/MainCode.h"
#include "app/ScreenHelpers.h"
#include "app/Taskbar.h"
#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "equipment/CalibrationFile.h"
#include "equipment/CalibrationRecords.h"
#include "platform/BinaryFile.h"
#include "platform/CursorClip.h"
#include "platform/DetailsPanel.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "support/FailingDisk.h"
#include "support/IntroScreenTestView.h"

namespace {

using platform::PictureBox;

class ScreenHelpersTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
    }
    IntroScreen* screen = nullptr;
};

TEST_F(ScreenHelpersTest, SideFrameHiddenOrBesideTheLogPicture) {
    setupsideframe(2530);
    EXPECT_TRUE(controls(screen).SideFrame->isVisible());
    EXPECT_EQ(controls(screen).SideFrame->width(), qRound(2530 / 15.0));
    EXPECT_EQ(controls(screen).SideFrame->x(), qRound((1024 * 15 - 2530 - 120) / 15.0));
    EXPECT_EQ(controls(screen).pictframe->width(), qRound((1024 * 15 - 2530 - 120) / 15.0));
    EXPECT_EQ(controls(screen).holename->y(), 3);
    EXPECT_EQ(controls(screen).Depframe->y(), 3 + 21 + 1);
    EXPECT_EQ(controls(screen).Interfaceframe->y(), controls(screen).Depframe->y() + 140 + 3);
    EXPECT_EQ(controls(screen).Interfaceframe->height(), 57);
    EXPECT_EQ(controls(screen).Interfaceframe->x(), controls(screen).Depframe->x());

    setupsideframe(0);
    EXPECT_FALSE(controls(screen).SideFrame->isVisible());
    EXPECT_EQ(controls(screen).pictframe->width(), 1024 - 8);
    EXPECT_EQ(controls(screen).Log_VScroll->x(),
              controls(screen).pictlog->x() + controls(screen).pictlog->width() + 1);
}

TEST_F(ScreenHelpersTest, UnitLabelsFollowTheDepthUnits) {
    settings().DepthUnits = DepthUnits::Metres;
    setunitlabels(1);
    EXPECT_EQ(controls(screen).OdometerLabel[0]->text(), "Depth (metres)");
    EXPECT_EQ(controls(screen).OdometerLabel[1]->text(), "Speed (m/min)");
    settings().DepthUnits = DepthUnits::Feet;
    setunitlabels(2);  // changes nothing
    EXPECT_EQ(controls(screen).OdometerLabel[0]->text(), "Depth (metres)");
    setunitlabels(1);
    EXPECT_EQ(controls(screen).OdometerLabel[0]->text(), " Depth (feet)");
    EXPECT_EQ(controls(screen).OdometerLabel[1]->text(), " Speed (ft/min)");
}

// Pixels of a colour in a band of the log picture.
int pixelsOf(PictureBox& pic, QRgb colour, int top, int bottom) {
    const QImage image = pic.Image();
    int n = 0;
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) ++n;
    return n;
}

TEST_F(ScreenHelpersTest, BannerShowsStandbyWithTwoLinesAndHidesAgain) {
    const QRgb red = platform::toQRgb(platform::QBColor(12));
    const QRgb black = platform::toQRgb(platform::QBColor(0));
    const qint64 before = clock().elapsedMs();
    showinformation("START WINCH WHEN THIS", "MESSAGE DISAPPEARS");
    EXPECT_GE(clock().elapsedMs() - before, 350);
    EXPECT_FALSE(controls(screen).framesplash->isVisible());
    EXPECT_TRUE(controls(screen).img_information->isVisible());
    EXPECT_EQ(controls(screen).img_information->y(), 80);
    EXPECT_GT(pixelsOf(*controls(screen).pictlog, red, 100, 160), 50);    // "STANDBY"
    EXPECT_GT(pixelsOf(*controls(screen).pictlog, black, 180, 240), 50);  // the two lines
    // The banner's font stays on the picture.
    EXPECT_EQ(controls(screen).pictlog->FontName(), "Courier New");
    EXPECT_TRUE(controls(screen).pictlog->FontBold());

    showinformation("", "whatever the second line holds");
    EXPECT_FALSE(controls(screen).img_information->isVisible());
    EXPECT_EQ(pixelsOf(*controls(screen).pictlog, red, 0, controls(screen).pictlog->height()), 0);
}

TEST_F(ScreenHelpersTest, ClearingTheLogDisplayForgetsTheReview) {
    AppState& app = appState();
    app.ConfirmExit = true;
    app.ReviewLogsShown = true;
    controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Print").setEnabled(true);
    controls(screen).movelog[0]->show();
    controls(screen).framebullseye->show();
    controls(screen).img_information->show();
    controls(screen).pictlog->setBackColor(platform::RGB(255, 255, 255));
    clearlogdisplay();
    EXPECT_FALSE(app.ConfirmExit);
    EXPECT_FALSE(app.ReviewLogsShown);
    EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Print").Enabled());
    EXPECT_FALSE(controls(screen).movelog[0]->isVisible());
    EXPECT_FALSE(controls(screen).framebullseye->isVisible());
    EXPECT_FALSE(controls(screen).img_information->isVisible());
    EXPECT_EQ(controls(screen).pictlog->BackColor(), app.SavedLogBackColor);
}

// A window with a details panel: a viewport 200 x 100 pixels with the content inside it.
struct PanelWindow : QWidget {
    PanelWindow() {
        picport = new PictureBox(this);
        picport->setObjectName("picport");
        picport->resize(200, 100);
        filedet = new PictureBox(picport);
        filedet->setObjectName("filedet");
        filedet->resize(200, 100);
        filedetscroll = new QScrollBar(Qt::Vertical, this);
        filedetscroll->setObjectName("filedetscroll");
    }
    PictureBox* picport;
    PictureBox* filedet;
    QScrollBar* filedetscroll;
    DetailsPanel panel() const { return {picport, filedet, filedetscroll}; }
};

TEST_F(ScreenHelpersTest, DetailsPanelGrowsAndScrolls) {
    PanelWindow w;
    w.filedet->resize(200, 400);
    resetfiledetails(w.panel());
    EXPECT_FALSE(w.filedetscroll->isEnabled());
    EXPECT_EQ(w.filedetscroll->maximum(), 1);
    EXPECT_EQ(w.filedet->height(), 100);

    // A line that fits leaves the scroll bar off.
    printfiledetail(w.panel(), "Run 01", "B", 10, "RED");
    EXPECT_FALSE(w.filedetscroll->isEnabled());
    EXPECT_TRUE(w.filedet->FontBold());
    EXPECT_EQ(w.filedet->ForeColor(), platform::QBColor(12));
    // Lines below the viewport grow the content; the scroll bar covers the rest.
    for (int i = 0; i < 50 && !w.filedetscroll->isEnabled(); ++i)
        printfiledetail(w.panel(), "Line", "", 10, "GRN");
    EXPECT_FALSE(w.filedet->FontBold());
    EXPECT_EQ(w.filedet->ForeColor(), platform::QBColor(2));
    ASSERT_GT(w.filedet->height(), 100);
    EXPECT_TRUE(w.filedetscroll->isEnabled());
    const int max = w.filedet->height() - 100;
    EXPECT_EQ(w.filedetscroll->maximum(), max);
    EXPECT_LT(max, 50);
    EXPECT_EQ(w.filedetscroll->singleStep(), 1);
    EXPECT_EQ(w.filedetscroll->pageStep(), 10);

    for (int i = 0; i < 150; ++i) printfiledetail(w.panel(), "Line", "", 10, "BLK");
    const int longer = w.filedet->height() - 100;
    EXPECT_EQ(w.filedetscroll->singleStep(), qRound(longer / 50.0));
    EXPECT_EQ(w.filedetscroll->pageStep(), 10 * qRound(longer / 50.0));

    EXPECT_EQ(faultNumberOf([&] { resetfiledetails(DetailsPanel{}); }), platform::errInvalidCall);
    EXPECT_EQ(faultNumberOf([&] {
                  printfiledetail({w.picport, nullptr, w.filedetscroll}, "x", "", 10, "BLK");
              }),
              platform::errInvalidCall);
}

// The equipment window's calibration details of a tool of two modes, twenty calibrated sensors
// each, take some 1,600 lines: on a screen of 192 dots an inch they pass the 32,767 pixels an
// Integer holds. Lines of a large font reach there in a few dozen.
TEST_F(ScreenHelpersTest, DetailsPanelGrowsPastTheHeightAnIntegerHolds) {
    PanelWindow w;
    resetfiledetails(w.panel());
    int lines = 0;
    EXPECT_EQ(faultNumberOf([&] {
                  while (w.filedet->height() <= 40000 && lines < 500) {
                      printfiledetail(w.panel(), "Line " + QString::number(++lines), "", 200,
                                      "BLK");
                  }
              }),
              0);
    ASSERT_GT(w.filedet->height(), 40000);
    EXPECT_EQ(w.filedetscroll->maximum(), w.filedet->height() - 100);
    // The last line stands at the bottom of the content, drawn like the first.
    const QImage picture = w.filedet->Image();
    ASSERT_EQ(picture.height(), w.filedet->height());
    const auto inked = [&](int top, int bottom) {
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != picture.pixel(0, 0)) return true;
        return false;
    };
    const int lineHeight = w.filedet->height() / lines;
    EXPECT_TRUE(inked(0, lineHeight));
    EXPECT_TRUE(inked(w.filedet->height() - lineHeight, w.filedet->height()));
}

TEST_F(ScreenHelpersTest, PointerConfinementRectangleOfAControl) {
    controls(screen).pictlog->resize(300, 200);
    clipcursortocontrol(*controls(screen).pictlog);
    const QRect r = cursorClipRect();
    EXPECT_EQ(r.topLeft(), controls(screen).pictlog->mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(r.size(), QSize(300, 200));
    releasecursorclip();
    EXPECT_TRUE(cursorClipRect().isNull());
}

TEST_F(ScreenHelpersTest, DailyBackupToTheDataRootsBackupDrives) {
    // Neither backup drive there: each is said so.
    // Each named with the folder it stands for.
    msgbox.expect(
        vbOK, "Backup drive F is not available (" + QDir::toNativeSeparators(root() + "/F") + ")");
    msgbox.expect(
        vbOK, "Backup drive G is not available (" + QDir::toNativeSeparators(root() + "/G") + ")");
    dailybackup();

    // Drive F there: its folder of the day is made (saying so) and filled.
    QDir().mkpath(root() + "/F");
    msgbox.expect(vbOK, "Daily backup directory being created");
    msgbox.expect(vbOK, "Backup drive G is not available");
    dailybackup();
    const QString folder = dailyBackupFolder("F", Now());
    EXPECT_EQ(QFileInfo(folder).fileName(), "Tarvik-" + Now().toString("ddd-ddMMyy"));
    EXPECT_TRUE(QFile::exists(folder + "/CorvanTools-Winches.dat"));

    // The next backup of the day goes into the same folder without a word about it.
    QDir().mkpath(root() + "/G");
    msgbox.expect(vbOK, "Second daily backup directory being created");
    dailybackup();
    EXPECT_TRUE(QFile::exists(dailyBackupFolder("G", Now()) + "/CorvanTools-Winches.dat"));
}

// A copy of the day's backup the user marked read-only keeps its bytes and its mark; the other
// files are copied, and the message names the copy left.
TEST_F(ScreenHelpersTest, DailyBackupLeavesACopyMarkedReadOnlyAndCopiesTheRest) {
    QDir().mkpath(root() + "/F");
    msgbox.expect(vbOK, "Daily backup directory being created");
    msgbox.expect(vbOK, "Backup drive G is not available");
    dailybackup();
    const QString folder = dailyBackupFolder("F", Now());
    const QString marked = folder + "/CorvanTools-Winches.dat";
    {
        QFile f(marked);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("the user's own copy");
    }
    platform::setReadOnly(marked, true);
    const QString added = platform::programFolder() + "/added.txt";
    {
        QFile f(added);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("new");
    }

    msgbox.expect(vbOK, "Backup drive F: 1 copy in " + QDir::toNativeSeparators(folder) +
                            " is read-only and left as it was (CorvanTools-Winches.dat).");
    msgbox.expect(vbOK, "Backup drive G is not available");
    dailybackup();
    EXPECT_EQ(platform::readWholeFile(marked), QByteArray("the user's own copy"));
    EXPECT_TRUE(platform::isReadOnly(marked));
    EXPECT_EQ(platform::readWholeFile(folder + "/added.txt"), QByteArray("new"));
    platform::setReadOnly(marked, false);
}

// A backup disk that refuses a copy part-way (full, or a file past the size this user may write)
// ends nothing: the backup of that drive says once which copy and why and stops there, every
// copy made before stays whole, and the next backup, with room, copies everything.
TEST_F(ScreenHelpersTest, ABackupTheDiskRefusesIsToldOnceAndLeavesTheCopiesWhole) {
    using namespace testing_support;
    QDir().mkpath(root() + "/F");
    msgbox.expect(vbOK, "Daily backup directory being created");
    msgbox.expect(vbOK, "Backup drive G is not available");
    dailybackup();
    const QString folder = dailyBackupFolder("F", Now());
    const QString added = platform::programFolder() + "/added.txt";
    platform::replaceFileAtomically(added, QByteArray(20000, 'a'));
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        const auto before = folderSnapshot(folder);
        const size_t told = msgbox.shown().size();
        {
            RefusingDisk disk(r, 16384);
            msgbox.expect(vbOK, " is not written: " + refusalWords(r) +
                                    ". The backup stops there; the copies already made are whole.");
            msgbox.expect(vbOK, "Backup drive G is not available");
            EXPECT_NO_THROW(dailybackup());
            EXPECT_EQ(msgbox.pending(), 0);
            EXPECT_EQ(msgbox.shown().size(), told + 2) << msgbox.transcript().toStdString();
        }
        // Each copy there is whole: the program file's bytes, or the copy before as it was.
        const auto after = folderSnapshot(folder);
        for (const auto& [name, bytes] : after) {
            const QString ownPath = platform::programFolder() + "/" + name;
            if (platform::entryKind(ownPath) != platform::EntryKind::File) continue;  // a folder
            const QByteArray own = platform::readWholeFile(ownPath);
            EXPECT_TRUE(bytes == own || (before.count(name) && bytes == before.at(name)))
                << name.toStdString() << " " << bytes.size();
        }
    }
    msgbox.expect(vbOK, "Backup drive G is not available");
    dailybackup();
    EXPECT_EQ(platform::readWholeFile(folder + "/added.txt"), QByteArray(20000, 'a'));
}

TEST_F(ScreenHelpersTest, OldCalibrationFileOpensTheUpgradeWindow) {
    int opened = 0;
    introScreenHooks().frmOLDCalibrations = [&] { ++opened; };
    struct Case {
        const char* version;  // nullptr: no file
        bool opens;
    } cases[] = {{nullptr, false}, {"199.9", true}, {"200", false},
                 {"0", true},      {"", true},  // a version never written: the older layout
                 {"201", false}};
    for (const Case& c : cases) {
        QFile::remove(calibrationFilePath());
        if (c.version) {
            CalibrationFileHeader header;
            header.CalFileVersion = c.version;
            platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::Create);
            f.write(0, header.toBytes());
        }
        opened = 0;
        checkcalibrationdatabase();
        EXPECT_EQ(opened, c.opens ? 1 : 0) << (c.version ? c.version : "none");
    }
    // An empty file is left alone too.
    QFile::resize(calibrationFilePath(), 0);
    opened = 0;
    checkcalibrationdatabase();
    EXPECT_EQ(opened, 0);
}

// A version that is no version number never takes the file for the older layout: the upgrade,
// which would rewrite every record, is not offered; the operator is told which file and why, once,
// and the file keeps every byte.
TEST_F(ScreenHelpersTest, ADamagedCalibrationVersionIsToldAndNeverOffersTheUpgrade) {
    int opened = 0;
    introScreenHooks().frmOLDCalibrations = [&] { ++opened; };
    const struct {
        const char* version;
        const char* why;
    } cases[] = {
        {"-1E400", "its version \"-1E400\" is not a version number"},
        {"-1E39", "its version \"-1E39\" is not a version number"},
        {"nan", "its version \"nan\" is not a version number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        CalibrationFileHeader header;
        header.CalFileVersion = c.version;
        header.CalFileDate = "31-Aug-2002";
        CalibrationRecord record;
        record.ToolID = "K120";
        record.CalPoints = 1;
        record.PointCounts(1) = 50.5f;
        {
            platform::BinaryFile f(calibrationFilePath(), platform::BinaryFile::Create);
            f.write(0, header.toBytes() + record.toBytes() + record.toBytes());
        }
        const QByteArray before = platform::readWholeFile(calibrationFilePath());
        msgbox.expect(vbOK, "The calibration file Corvan-Calibrations.dat cannot be used: " +
                                QString(c.why) + ".");
        checkcalibrationdatabase();
        checkcalibrationdatabase();  // told once
        EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
        EXPECT_EQ(int(msgbox.shown().size()), int(&c - cases) + 1)
            << msgbox.transcript().toStdString();
        EXPECT_EQ(msgbox.last().title, "Calibration error");
        EXPECT_EQ(opened, 0);
        EXPECT_EQ(platform::readWholeFile(calibrationFilePath()), before);
        EXPECT_TRUE(loggedTexts().contains("The calibration file " + calibrationFilePath() +
                                           " cannot be used: " + c.why +
                                           ". The file is left as it is."))
            << loggedTexts().join(" | ").toStdString();
    }
}

}  // namespace
