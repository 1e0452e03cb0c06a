// Every window opened as a user opens it, on a 1024 x 768 screen: each control inside the screen
// and inside what holds it, each caption shown whole in its font.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTabBar>

#include "../datafiles/RuvoFileBuilder.h"
#include "../equipment/EquipmentFixtures.h"
#include "../review/ReviewFixture.h"
#include "ShellTestSupport.h"
#include "WindowFit.h"
#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "app/ProgramModes.h"
#include "core/AppState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmEquipment.h"
#include "link/RunPanel.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "printing/frmBatchProcessing.h"
#include "printing/frmLASexport.h"
#include "printing/frmPrint.h"
#include "printing/frmPrintTemplate.h"
#include "review/frmEdit.h"
#include "review/frmFile.h"
#include "runs/frmDemo.h"
#include "setup/SetupModel.h"
#include "setup/frmLogParams.h"
#include "setup/frmSetup.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

class WindowFitTest : public ReviewTest {
  protected:
    void SetUp() override {
        ReviewTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        ReviewTest::TearDown();
    }
    // The file manager, when it next shows, chooses the run file `name` and presses `button`
    // (Plot, Export, Edit).
    void expectFileManagerPress(const char* name, QPushButton* frmFile::*button) {
        modal.expect("frmFile", [name, button](QDialog& d) {
            auto& f = static_cast<frmFile&>(d);
            for (int row = 0; row < f.entryCount(); ++row)
                if (f.entry(row).path.endsWith(name)) f.filelist->setListIndex(row);
            (f.*button)->click();
        });
    }
    // What the equipment window meets on the screen on every tab (its pictures named after
    // `picture`), shown as acquire mode shows it once the box is found, for the current tool
    // logging hole BH9 by depth; then Yes. A tool whose first mode has more sensors than a run
    // file holds (`refused`) is told so at Yes, and the window is left for the setup.
    QStringList equipmentWindowProblems(const QString& picture, bool refused = false) {
        setupModel().HoleID.setText("BH9");
        setupModel().SamplingMethod.setText("DEPTH");
        setupModel().SamplingStep.setText("5");
        settings().LoggingMethod = SamplingMethod::Depth;
        testing_support::BoxPorts ports{clock()};
        ports.installBox(1, veksim::BoxConfig{});
        appState().VekComms = 1;
        QStringList found;
        modal.expect("frmEquipment", [&](QDialog& d) {
            d.show();
            found = windowfit::lookOnEveryTab(d, picture);
            auto& w = static_cast<frmEquipment&>(d);
            w.comyes.Click();
            if (refused) w.comno.Click();
        });
        if (refused) {
            msgbox.expect(vbOK, "A run file holds at most 15 sensors");
            modal.expect("frmSetup", [](QDialog&) { frmSetup::instance().comcancel.Click(); });
        }
        setprogrammode(ProgramMode::Acquire);
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(msgbox.pending(), 0);
        return found;
    }
    IntroScreen& start() {
        Main();
        appState().ProjectRoot = platform::projectsRoot(root());
        appState().Current_project = "Proj";
        return IntroScreen::instance();
    }
};

}  // namespace

TEST_F(WindowFitTest, TheFileManagerFitsOnEachTab) {
    makeProject();
    recordNamedRun("BH1_K120_02.trv", {"Gamma"}, {1, 2, 3});
    IntroScreen& screen = start();
    bool seen = false;
    modal.expect("frmFile", [&](QDialog& d) {
        seen = true;
        auto& f = static_cast<frmFile&>(d);
        f.show();  // the script plays the operator without showing the window
        const char* pictures[] = {"frmFile-files-1024x768", "frmFile-splice-1024x768",
                                  "frmFile-merge-1024x768"};
        for (int tab = 0; tab < 3; ++tab) {
            f.TBSelect->setCurrentIndex(tab);
            f.TBSelect_Click(tab);
            if (tab == 0) f.filelist->setListIndex(0);
            const QStringList found = windowfit::look(f, pictures[tab]);
            EXPECT_TRUE(found.isEmpty()) << "tab " << tab << windowfit::listed(found).toStdString();
        }
        d.close();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_TRUE(seen);
}

TEST_F(WindowFitTest, TheSetupWindowsToolPagesShowTheToolsWhole) {
    IntroScreen& screen = start();
    bool seen = false;
    modal.expect("frmSetup", [&](QDialog& d) {
        seen = true;
        auto& f = static_cast<frmSetup&>(d);
        f.show();
        setupModel().WTTab.setTab(2);
        // The operator adds the conductivity tool of the shipped database to the user's tools.
        int k289 = -1;
        for (int i = 0; i < f.toollist.ListCount(); ++i)
            if (f.toollist.PlainText(i).startsWith("K289")) k289 = i;
        ASSERT_GE(k289, 0);
        f.toollist.setListIndex(k289);
        // Three characters: ADD stays off, and the page says why, whole.
        for (QChar c : QString("F-1")) f.toolserialnumber.KeyPress(c.unicode());
        EXPECT_FALSE(f.comaddtool.Enabled());
        QStringList found = windowfit::look(f, "frmSetup-tools-short-serial-1024x768");
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
        f.toolserialnumber.KeyPress('2');
        f.comaddtool.Click();
        ASSERT_EQ(f.usertoollist.ListCount(), 1);
        f.usertoollist.setListIndex(0);
        f.toollist.setListIndex(k289);
        found = windowfit::look(f, "frmSetup-tools-1024x768");
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
        // The tool's details open in the factory list's place; the buttons beside keep theirs.
        QPushButton* remove = nullptr;
        for (auto* b : f.findChildren<QPushButton*>())
            if (b->text() == "REMOVE tool from user list") remove = b;
        ASSERT_TRUE(remove);
        const QRect before = remove->geometry();
        f.comabouttool.Click();
        QApplication::processEvents();
        found = windowfit::look(f, "frmSetup-about-tool-1024x768");
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
        EXPECT_EQ(remove->geometry(), before);
        // Every page with the user's tool and winch in the lists (the Winch-Tool options show
        // their values).
        f.cmdclosetool.Click();
        found = windowfit::lookOnEveryTab(f, "frmSetup-from-toolbar-1024x768");
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
        d.close();
    });
    controls(screen).controlbar.click("Setup-winch");
    EXPECT_TRUE(seen);
}

TEST_F(WindowFitTest, TheNotepadAndTheLogCharacteristicsShowWhole) {
    makeProject();
    IntroScreen& screen = start();
    setupModel().HoleID.setText("BH1");
    controls(screen).controlbar.click("MB-Notes");
    ASSERT_TRUE(controls(screen).framescale->isVisible());
    const QStringList found = windowfit::look(screen, "main-screen-notepad-1024x768");
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// The export and print windows as the engineer opens them: the LAS export from the file
// manager's Export, the batch export from the File menu through its pages, the print window from
// "MB-Print" on the file Plot loaded.
TEST_F(WindowFitTest, TheExportAndPrintWindowsFit) {
    makeProject();
    IntroScreen& screen = start();
    QStringList found;
    expectFileManagerPress("BH1_K305_01.trv", &frmFile::comexport);
    modal.expect("frmLASexport", [&](QDialog& d) {
        d.show();
        // Its help panel stands over the list until a click closes it.
        static_cast<frmLASexport&>(d).picmessage_Click();
        found << windowfit::lookOnEveryTab(d, "frmLASexport-1024x768");
    });
    controls(screen).controlbar.click("MB-Open");

    modal.expect("frmBatchProcessing", [&](QDialog& d) {
        auto& w = static_cast<frmBatchProcessing&>(d);
        w.show();
        found << windowfit::look(w, "frmBatchProcessing-tools-1024x768");
        w.toollist->setListIndex(0);
        w.comnext.Click();
        found << windowfit::look(w, "frmBatchProcessing-files-1024x768");
        w.comaddall.Click();
        w.comnext.Click();
        found << windowfit::look(w, "frmBatchProcessing-logs-1024x768");
        w.listlogs->setCurrentRow(0);
        w.listlogs_Click();
        w.comnext.Click();
        found << windowfit::look(w, "frmBatchProcessing-export-1024x768");
        w.cmdclose.Click();
    });
    controls(screen).controlbar.click("File-batch");

    expectFileManagerPress("BH1_K305_01.trv", &frmFile::complot);
    controls(screen).controlbar.click("MB-Open");
    modal.expect("frmPrint", [&](QDialog& d) {
        d.show();
        found << windowfit::lookOnEveryTab(d, "frmPrint-1024x768");
        // Its template window, to save the settings and to load them.
        auto& print = static_cast<frmPrint&>(d);
        for (QPushButton* button : {print.comsavesettings, print.comloadsettings}) {
            modal.expect("frmPrintTemplate", [&, button](QDialog& t) {
                t.show();
                found << windowfit::look(t, button == print.comsavesettings
                                                ? "frmPrintTemplate-save-1024x768"
                                                : "frmPrintTemplate-load-1024x768");
                static_cast<frmPrintTemplate&>(t).comcancel.Click();
            });
            button->click();
        }
    });
    controls(screen).controlbar.click("MB-Print");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(modal.shown(),
              std::vector<QString>({"frmFile", "frmLASexport", "frmBatchProcessing", "frmFile",
                                    "frmPrint", "frmPrintTemplate", "frmPrintTemplate"}));
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// The equipment window as acquire mode shows it once the box is found, for a tool with a long
// description, and the run panel its Yes lays out.
TEST_F(WindowFitTest, TheEquipmentWindowAndTheRunPanelFit) {
    makeProject();
    IntroScreen& screen = start();
    ASSERT_NO_FATAL_FAILURE(ownToolAndWinch("K286", "F-286"));
    QStringList found = equipmentWindowProblems("frmEquipment-1024x768");
    // Yes leaves the run panel for the tool on the main screen.
    ASSERT_TRUE(controls(screen).Loggingframe->isVisible());
    found << windowfit::look(screen, "main-screen-after-equipment-1024x768");
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// A tool of two modes with twenty sensors each: the modes' captions name every sensor, and the
// window still fits the screen, its answers on it.
TEST_F(WindowFitTest, TheEquipmentWindowOfAToolOfManySensorsFits) {
    makeProject();
    start();
    const ToolRecord large = fixtures::twoModesOfTwentySensors();
    fixtures::writeCalibrations(fixtures::fullCalibrations(large));
    fixtures::chooseUserEquipment({large}, fixtures::winch("W1", "Slimline 500", "W-12"));
    const QStringList found =
        equipmentWindowProblems("frmEquipment-two-modes-of-twenty-1024x768", true);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// Every window that names the sensors of a tool of two modes with twenty calibrated sensors each:
// the main screen's run panel after the equipment window's Yes, the setup window's pages and the
// tool's details there, the workbench with the tool chosen, and a run of twenty such logs in the
// file manager, the log picture, the run's details, the editor, the LAS export and the print
// window.
class ManySensorsWindowFitTest : public WindowFitTest {
  protected:
    void SetUp() override {
        WindowFitTest::SetUp();
        makeProject();
        const ToolRecord large = fixtures::twoModesOfTwentySensors();
        QStringList names;
        for (int s = 1; s <= 15; ++s) names << large.SensorName(1, s);
        recordNamedRun("BH9_K390_01.trv", names, {1, 2, 3, 4});
        start();
        fixtures::writeCalibrations(fixtures::fullCalibrations(large));
        fixtures::chooseUserEquipment({large}, fixtures::winch("W1", "Slimline 500", "W-12"));
    }
    // `window` when it next shows, on every tab, then closed.
    void lookWhenShown(const char* window, const QString& picture) {
        modal.expect(window, [this, picture](QDialog& d) {
            d.show();
            found << windowfit::lookOnEveryTab(d, picture);
            d.close();
        });
    }
    QStringList found;
};

TEST_F(ManySensorsWindowFitTest, TheEquipmentWindowAndTheRunPanelFit) {
    IntroScreen& screen = IntroScreen::instance();
    found << equipmentWindowProblems("frmEquipment-many-sensors-1024x768", true);
    EXPECT_FALSE(controls(screen).Loggingframe->isVisible());
    // The run panel of the most sensors a run logs: the same tool with fifteen in its first mode.
    ToolRecord logged = fixtures::twoModesOfTwentySensors();
    logged.SensorCount(1) = 15;
    fixtures::chooseUserEquipment({logged}, fixtures::winch("W1", "Slimline 500", "W-12"));
    found << equipmentWindowProblems("frmEquipment-fifteen-sensors-1024x768");
    ASSERT_TRUE(controls(screen).Loggingframe->isVisible());
    found << windowfit::look(screen, "main-screen-after-equipment-many-sensors-1024x768");
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

TEST_F(ManySensorsWindowFitTest, TheSetupWindowAndTheWorkbenchFit) {
    IntroScreen& screen = IntroScreen::instance();

    modal.expect("frmSetup", [&](QDialog& d) {
        auto& f = static_cast<frmSetup&>(d);
        f.show();
        found << windowfit::lookOnEveryTab(f, "frmSetup-many-sensors-1024x768");
        setupModel().WTTab.setTab(2);
        f.usertoollist.setListIndex(0);
        f.comabouttool.Click();
        QApplication::processEvents();
        found << windowfit::look(f, "frmSetup-about-many-sensors-1024x768");
        f.cmdclosetool.Click();
        // The tool's parameters: each threshold and power page names a mode's sensors.
        setupModel().WTTab.setTab(3);
        f.paramtoollist.setListIndex(0);
        for (int tab : {1, 2, 3, 4}) {
            setupModel().ToolParamTab.setTab(tab);
            QApplication::processEvents();
            found << windowfit::look(
                f, QString("frmSetup-parameters-%1-many-sensors-1024x768").arg(tab));
        }
        d.close();
    });
    controls(screen).controlbar.click("Setup-winch");

    testing_support::BoxPorts ports{clock()};
    ports.installBox(1, veksim::BoxConfig{});
    appState().VekComms = 1;
    lookWhenShown("frmCalibTest", "frmCalibTest-many-sensors-1024x768");
    controls(screen).controlbar.click("MB-CalibTest");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(modal.shown(), std::vector<QString>({"frmSetup", "frmCalibTest"}));
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

TEST_F(ManySensorsWindowFitTest, TheReviewAndPrintWindowsOfItsRunFit) {
    IntroScreen& screen = IntroScreen::instance();
    expectFileManagerPress("BH9_K390_01.trv", &frmFile::comexport);
    modal.expect("frmLASexport", [&](QDialog& d) {
        d.show();
        static_cast<frmLASexport&>(d).picmessage_Click();
        found << windowfit::lookOnEveryTab(d, "frmLASexport-many-sensors-1024x768");
    });
    controls(screen).controlbar.click("MB-Open");

    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        f.show();
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH9_K390_01.trv")) f.filelist->setListIndex(row);
        found << windowfit::look(f, "frmFile-many-sensors-1024x768");
        f.comedit->click();
    });
    lookWhenShown("frmEdit", "frmEdit-many-sensors-1024x768");
    controls(screen).controlbar.click("MB-Open");

    expectFileManagerPress("BH9_K390_01.trv", &frmFile::complot);
    controls(screen).controlbar.click("MB-Open");
    found << windowfit::look(screen, "main-screen-plot-many-sensors-1024x768");
    lookWhenShown("frmDetails", "frmDetails-many-sensors-1024x768");
    controls(screen).controlbar.click("MB-Details");
    lookWhenShown("frmPrint", "frmPrint-many-sensors-1024x768");
    controls(screen).controlbar.click("MB-Print");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(modal.shown(), std::vector<QString>({"frmFile", "frmLASexport", "frmFile", "frmEdit",
                                                   "frmFile", "frmDetails", "frmPrint"}));
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

TEST_F(WindowFitTest, TheLogEditorFitsOnEachTab) {
    makeProject();
    IntroScreen& screen = start();
    QStringList found;
    expectFileManagerPress("BH1_K305_01.trv", &frmFile::comedit);
    modal.expect("frmEdit", [&](QDialog& d) {
        d.show();
        found << windowfit::lookOnEveryTab(d, "frmEdit-1024x768");
        static_cast<frmEdit&>(d).cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// The small windows from their toolbar and menu entries: the file's details on the file Plot
// loaded, About, the release notes, the event log, the demonstration's file choice and the
// workbench without a tool.
TEST_F(WindowFitTest, TheSmallWindowsFitFromTheirEntries) {
    makeProject();
    IntroScreen& screen = start();
    expectFileManagerPress("BH1_K305_01.trv", &frmFile::complot);
    controls(screen).controlbar.click("MB-Open");
    QStringList found;
    struct Entry {
        const char* key;
        const char* window;
    } entries[] = {{"MB-Details", "frmDetails"},       {"Help-about", "frmAbout"},
                   {"Help-ReleaseNotes", "frmReadme"}, {"MB-Eventlog", "frmEventLog"},
                   {"Help-demo", "frmDemo"},           {"MB-CalibTest", "frmCalibTest"}};
    for (const Entry& e : entries) {
        bool seen = false;
        modal.expect(e.window, [&](QDialog& d) {
            seen = true;
            d.show();
            found << windowfit::lookOnEveryTab(d, QString(e.window) + "-from-its-entry-1024x768");
            d.close();
        });
        controls(screen).controlbar.click(e.key);
        EXPECT_TRUE(seen) << e.key;
    }
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// A right click on a track of the plotted run opens the track's settings beside it.
TEST_F(WindowFitTest, TheLogCharacteristicsFitFromATrack) {
    makeProject();
    IntroScreen& screen = start();
    expectFileManagerPress("BH1_K305_01.trv", &frmFile::complot);
    controls(screen).controlbar.click("MB-Open");
    QStringList found;
    bool seen = false;
    modal.expect("frmLogParams", [&](QDialog& d) {
        seen = true;
        d.show();
        found << windowfit::lookOnEveryTab(d, "frmLogParams-from-its-entry-1024x768");
        static_cast<frmLogParams&>(d).cmdclose.Click();
    });
    controls(screen).pictlog->MouseDown(vbRightButton, 0, 100, 50);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// A demonstration replay of a run of the project lays out its abort and winch buttons in the run
// panel: looked at while it plays, then aborted as the operator aborts it.
TEST_F(WindowFitTest, TheDemoReplaysPanelFits) {
    makeProject();
    IntroScreen& screen = start();
    modal.expect("frmDemo", [](QDialog& d) {
        auto& w = static_cast<frmDemo&>(d);
        for (int row = 0; row < w.filelist->ListCount(); ++row)
            if (w.filelist->SecondValue(row).endsWith("BA1_K120_01.trv"))
                w.filelist->setListIndex(row);
        w.filelist_Click();
        w.comstartdemo->click();
    });
    // The replay's equipment, shown as for a run, accepted.
    modal.expect("frmEquipment", [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
    controls(screen).controlbar.click("Help-demo");
    ASSERT_TRUE(runState().DemoMode);
    QStringList found;
    bool looked = false;
    clock().addListener([&](qint64) {
        if (looked || !runState().LoggingActive || !runPanel().comabortdemo.visible) return;
        looked = true;
        found << windowfit::look(screen, "main-screen-demo-replay-1024x768");
        screen.comabortdemo_Click();
    });
    clock().awaiting("the replay under way with its abort button shown, to look and press it");
    screen.comstartlogging_Click();
    EXPECT_TRUE(looked);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// The file manager's caliper and ELK buttons open their windows on the chosen run.
TEST_F(WindowFitTest, TheCaliperAndElkWindowsFitFromTheFileManager) {
    recordNamedRun("BH1_K160_01.trv", {"Gamma", "Caliper"}, {1, 2, 3});
    recordNamedRun("BH1_K327_01.trv", {"Gamma"}, {1, 2, 3});
    IntroScreen& screen = start();
    QStringList found, seen;
    const struct {
        const char* file;
        QPushButton* frmFile::*button;
        const char* window;
    } entries[] = {{"BH1_K160_01.trv", &frmFile::comcaliper, "frmCaliperFunctions"},
                   {"BH1_K327_01.trv", &frmFile::comELK, "frmELK"}};
    for (const auto& e : entries) {
        expectFileManagerPress(e.file, e.button);
        modal.expect(e.window, [&](QDialog& d) {
            seen << e.window;
            d.show();
            found << windowfit::lookOnEveryTab(d, QString(e.window) + "-from-its-entry-1024x768");
            d.close();
        });
        controls(screen).controlbar.click("MB-Open");
    }
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(seen, QStringList({"frmCaliperFunctions", "frmELK"}));
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}

// The file manager's Convert on a Ruvo file of the project opens the conversion's options.
TEST_F(WindowFitTest, TheRuvoConversionWindowFitsFromTheFileManager) {
    QDir().mkpath(projectDir());
    QByteArray bytes = ruvofile::ruvoFileHeader("bh 12/a", {{"GAMMA"}, {"RES"}}, 2);
    for (int k = 1; k <= 20; ++k) bytes += ruvofile::dataRecord(1000 + 5 * k, 1000, {k, 300 - k});
    writeBytes(projectFile("G101.DAT"), bytes);
    IntroScreen& screen = start();
    QStringList found;
    bool seen = false;
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        f.show_all->click();
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("G101.DAT")) f.filelist->setListIndex(row);
        modal.expect("frmRuvoConvert", [&](QDialog& w) {
            seen = true;
            w.show();
            found << windowfit::lookOnEveryTab(w, "frmRuvoConvert-from-its-entry-1024x768");
            w.close();  // closed without OK: nothing is converted
        });
        f.comconvert->click();
        d.close();
    });
    controls(screen).controlbar.click("MB-Open");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}
