// From start-up to a run ready to start: the program starts (converting an old calibration file
// first), acquire mode finds the simulated box, the equipment window shows the chosen tool and is
// answered Yes, and the main screen's run panel stands ready for that tool.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

#include "EquipmentFixtures.h"
#include "app/ProgramModes.h"
#include "app/ShellTestSupport.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "equipment/CalibrationFile.h"
#include "equipment/EquipmentState.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmOLDCalibrations.h"
#include "link/RunPanel.h"
#include "platform/BinaryFile.h"
#include "platform/MsgBox.h"
#include "platform/Settings.h"
#include "platform/StatusBar.h"
#include "runs/RunFileWriter.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

int factoryIndexOf(const ToolDatabase& db, const QString& code) {
    for (size_t i = 0; i < db.tools.size(); ++i)
        if (db.tools[i].ToolID.trimmed() == code) return int(i) + 1;
    return 0;
}

class AcquireEndToEndTest : public ShellTest {
  protected:
    // The operator's equipment: a gamma tool and a winch of the shipped database, current.
    void ownGammaToolAndWinch() { ownToolAndWinch("K120", "G-17"); }

    // Project "Kestrel" with hole BH1 current, and a box on COM1.
    void projectHoleAndBox() {
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Kestrel";
        QDir().mkpath(app.ProjectRoot + "Kestrel");
        setupModel().HoleID.setText("BH1");
        ports.installBox(1, veksim::BoxConfig{});
        app.VekComms = 1;
    }

    // The gamma tool K101 on the winch W-3, with `others` (code, serial) and the winch W-4 owned
    // beside them: the run prepared for the gamma tool with Yes, the status bar naming it.
    void gammaRunPrepared(std::initializer_list<std::pair<const char*, const char*>> others) {
        ASSERT_NO_FATAL_FAILURE(ownToolAndWinch("K101", "G-1"));
        const ToolDatabase factory = readToolDatabase(factoryDatabasePath());
        for (const auto& [code, serial] : others)
            addusertool(factoryIndexOf(factory, code), serial);
        adduserwinch(2, "W-4");
        frmSetup& setup = frmSetup::instance();
        loadusertoollist(setup.usertoollist, setupModel().ToolID);
        loaduserwinchlist(setup.userwinchlist, setupModel().WinchID);
        loadcurrentttoolwinch();

        projectHoleAndBox();

        modal.expect("frmEquipment",
                     [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
        setprogrammode(ProgramMode::Acquire);
        ASSERT_EQ(modal.pending(), 0);
        const platform::StatusBar& bar = *controls(IntroScreen::instance()).StatusBar1;
        ASSERT_TRUE(bar.panelText(3).startsWith("K101")) << bar.panelText(3).toStdString();
        ASSERT_TRUE(bar.panelText(2).contains("SN-W-3")) << bar.panelText(2).toStdString();
    }

    // The tool and the winch whose entries hold `tool` and `winch` chosen in the setup's boxes.
    static void choose(const QString& tool, const QString& winch) {
        for (platform::ComboBox* box : {&setupModel().ToolID, &setupModel().WinchID}) {
            const QString wanted = box == &setupModel().ToolID ? tool : winch;
            for (int i = 0; i < box->ListCount(); ++i)
                if (box->List(i).contains(wanted)) box->setListIndex(i);
        }
    }

    // The run prepared for the gamma tool; in the setup the user's winch or tool with that serial
    // number is removed, then Cancel. Whether the run panel still offers the run.
    bool runPanelAfterRemovingThenCancel(bool winch, const QString& serial) {
        IntroScreen& screen = start();
        gammaRunPrepared({{"K318", "S-2"}});
        EXPECT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
        modal.expect("frmSetup", [&](QDialog& d) {
            frmSetup& w = static_cast<frmSetup&>(d);
            platform::SBList& entries = winch ? w.userwinchlist : w.usertoollist;
            for (int i = 0; i < entries.ListCount(); ++i)
                if (entries.SecondValue(i) == serial) entries.setListIndex(i);
            (winch ? w.comremovewinch : w.comremovetool).Click();
            w.comcancel.Click();
        });
        frmSetup::instance().showModal();
        EXPECT_EQ(modal.pending(), 0);
        return controls(screen).Loggingframe->isVisibleTo(&screen);
    }

    // The run prepared for the gamma tool in hole BH1 of "Kestrel", the hole label naming it;
    // `change` made in the setup, then Cancel.
    void cancelAfter(const std::function<void(frmSetup&)>& change) {
        ASSERT_NO_FATAL_FAILURE(gammaRunPrepared({}));
        ASSERT_EQ(controls(IntroScreen::instance()).holename->text(), "BH1");
        modal.expect("frmSetup", [&](QDialog& d) {
            frmSetup& w = static_cast<frmSetup&>(d);
            change(w);
            w.comcancel.Click();
        });
        frmSetup::instance().showModal();
        ASSERT_EQ(modal.pending(), 0);
    }

    // Logging chosen from review shows the equipment window; left with Escape, the run it names
    // is there to start, as after Yes: the run panel shows, laid out for the tool `code` (a
    // caliper tool's run starts from its arm's window), whether a run was prepared with Yes
    // before the visit to review or not.
    void escapeOnTheWayFromReview(const char* code, bool preparedBefore, bool startEnabled,
                                  bool caliperShown) {
        IntroScreen& screen = start();
        ASSERT_NO_FATAL_FAILURE(ownToolAndWinch(code, "T-1"));
        projectHoleAndBox();
        if (preparedBefore) {
            modal.expect("frmEquipment",
                         [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
            setprogrammode(ProgramMode::Acquire);
            ASSERT_EQ(modal.pending(), 0);
            ASSERT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
        }
        setprogrammode(ProgramMode::Review);
        ASSERT_FALSE(controls(screen).Loggingframe->isVisibleTo(&screen));

        modal.expect("frmEquipment", [](QDialog& d) { d.reject(); });
        setprogrammode(ProgramMode::Acquire);
        ASSERT_EQ(modal.pending(), 0);
        EXPECT_FALSE(frmEquipment::isLoaded());
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Acquire);
        EXPECT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
        EXPECT_TRUE(controls(screen).comstartlogging->isVisibleTo(&screen));
        EXPECT_EQ(controls(screen).comstartlogging->isEnabled(), startEnabled);
        EXPECT_EQ(controls(screen).comcalipercontrol->isVisibleTo(&screen), caliperShown);
        EXPECT_FALSE(controls(screen).comstoplogging->isEnabled());
        EXPECT_EQ(controls(screen).holename->text(), "BH1");
    }

    testing_support::BoxPorts ports{clock()};
};

}  // namespace

TEST_F(AcquireEndToEndTest, BoxFoundEquipmentAcceptedRunPanelReadyForTheTool) {
    IntroScreen& screen = start();
    ASSERT_EQ(appState().ProgramMode, ProgramMode::Review);

    ASSERT_NO_FATAL_FAILURE(ownGammaToolAndWinch());

    AppState& app = appState();
    app.ProjectRoot = platform::projectsRoot(root());
    app.Current_project = "Kestrel";
    QDir().mkpath(app.ProjectRoot + "Kestrel");
    setupModel().HoleID.setText("BH1");
    setupModel().SamplingMethod.setText("DEPTH");
    setupModel().SamplingStep.setText("5");
    settings().LoggingMethod = SamplingMethod::Depth;

    // The box hangs the tool at 25 m on the same winch.
    veksim::BoxConfig box;
    box.startDepth = 25.0;
    box.depthFactor = equipmentState().CurrentWinchRec.DepthFactor;
    ports.installBox(1, box);
    appState().VekComms = 1;

    modal.expect("frmEquipment", [](QDialog& d) {
        auto& w = static_cast<frmEquipment&>(d);
        EXPECT_TRUE(w.lbtool.Caption().startsWith("Tool : "));
        EXPECT_TRUE(w.lbtool.Caption().contains("SN-G-17"));
        EXPECT_EQ(w.lbhole.Caption(), "HOLE : BH1");
        EXPECT_TRUE(w.comyes.Enabled());
        w.comyes.Click();
    });
    setprogrammode(ProgramMode::Acquire);

    EXPECT_EQ(modal.shown(), std::vector<QString>({"frmEquipment"}));
    EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    EXPECT_NEAR(linkState().CurrentDepth, 25.0, 0.01);
    EXPECT_EQ(equipmentState().ToolModeIndex, 1);
    EXPECT_FALSE(frmEquipment::isLoaded());

    EXPECT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
    EXPECT_TRUE(controls(screen).comstartlogging->isVisibleTo(&screen));
    EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
    EXPECT_TRUE(controls(screen).comrunwinch->isEnabled());
    EXPECT_FALSE(controls(screen).comstoplogging->isEnabled());
    EXPECT_EQ(controls(screen).StatusBar1->panelText(3), setupModel().ToolID.Text() + " ");
    EXPECT_EQ(controls(screen).StatusBar1->panelText(2), setupModel().WinchID.Text() + " ");
    EXPECT_EQ(controls(screen).holename->text(), "BH1");
    // The winch panel is up; its frame, with no controls in it yet, is not drawn.
    EXPECT_TRUE(runPanel().framewinchVisible);
    EXPECT_FALSE(controls(screen).framewinch->isVisibleTo(&screen));
}

// A tool of two modes of twenty sensors, more than a run file holds: acquire mode's equipment
// window tells so at Yes and lays out no run panel, so that no Start leads to the refusal after
// its banner with the tool about to be powered. The workbench, which records no run, takes it.
TEST_F(AcquireEndToEndTest, AToolOfMoreSensorsThanARunHoldsIsToldAtYesAndTheBenchTakesIt) {
    IntroScreen& screen = start();
    const ToolRecord large = fixtures::twoModesOfTwentySensors();
    fixtures::chooseUserEquipment({large}, fixtures::winch("W1", "Slimline 500", "W-12"));
    projectHoleAndBox();
    msgbox.expect(vbOK, "The current tool mode has 20 sensors.");
    modal.expect("frmEquipment", [](QDialog& d) {
        auto& w = static_cast<frmEquipment&>(d);
        w.comyes.Click();
        EXPECT_TRUE(w.isVisible()) << "Yes took the tool";
        w.comno.Click();
    });
    modal.expect("frmSetup", [](QDialog&) { frmSetup::instance().comcancel.Click(); });
    setprogrammode(ProgramMode::Acquire);
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_FALSE(controls(screen).Loggingframe->isVisibleTo(&screen));
    EXPECT_FALSE(controls(screen).comstartlogging->isVisibleTo(&screen));

    bool benchShown = false;
    modal.expect("frmCalibTest", [&](QDialog& d) {
        benchShown = true;
        EXPECT_EQ(equipmentState().CurrentToolRec.SensorCount(1), 20);
        static_cast<frmCalibTest&>(d).cmdclose.Click();
    });
    controls(screen).controlbar.click("MB-CalibTest");
    EXPECT_TRUE(benchShown);
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(AcquireEndToEndTest, EscapeAfterAToolChangeLeavesTheScreensNamingTheWinchAndToolTheRunUses) {
    IntroScreen& screen = start();
    // The run prepared for the gamma tool on the first winch: the status bar names both.
    ASSERT_NO_FATAL_FAILURE(gammaRunPrepared({{"K318", "S-2"}, {"K160", "C-3"}}));
    frmSetup& setup = frmSetup::instance();
    const platform::StatusBar& bar = *controls(screen).StatusBar1;

    // Another tool (and the other winch) chosen in the setup, OK, then Escape in the window
    // that names them: the sonic tool, whose run panel is the gamma tool's, and a caliper tool,
    // whose run starts from its arm's window.
    struct Case {
        const char* code;
        bool startEnabled;
        bool caliperShown;
    };
    for (const Case& c : {Case{"K318", true, false}, Case{"K160", false, true}}) {
        SCOPED_TRACE(c.code);
        modal.expect("frmSetup", [&](QDialog& d) {
            choose(c.code, "W-4");
            static_cast<frmSetup&>(d).cmdclose.Click();
        });
        modal.expect("frmEquipment", [&](QDialog& d) {
            EXPECT_TRUE(static_cast<frmEquipment&>(d).lbwinch.Caption().contains("SN-W-4"));
            d.reject();
        });
        setup.showModal();
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_FALSE(frmEquipment::isLoaded());

        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), c.code);
        EXPECT_TRUE(bar.panelText(3).startsWith(c.code)) << bar.panelText(3).toStdString();
        EXPECT_EQ(bar.panelText(3), setupModel().ToolID.Text() + " ");
        EXPECT_EQ(bar.panelText(2), setupModel().WinchID.Text() + " ");
        EXPECT_TRUE(bar.panelText(2).contains("SN-W-4")) << bar.panelText(2).toStdString();
        EXPECT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
        EXPECT_EQ(controls(screen).comstartlogging->isEnabled(), c.startEnabled);
        EXPECT_EQ(controls(screen).comcalipercontrol->isVisibleTo(&screen), c.caliperShown);
    }
}

TEST_F(AcquireEndToEndTest, CancelInTheSetupKeepsTheWinchAndToolTheRunWasPreparedFor) {
    IntroScreen& screen = start();
    ASSERT_NO_FATAL_FAILURE(gammaRunPrepared({{"K318", "S-2"}}));
    const platform::StatusBar& bar = *controls(screen).StatusBar1;
    const QString tool = bar.panelText(3);
    const QString winch = bar.panelText(2);

    // Cancelled with nothing chosen, and after choosing the sonic tool and the other winch.
    for (const bool pick : {false, true}) {
        SCOPED_TRACE(pick ? "K318 and W-4 chosen" : "nothing chosen");
        modal.expect("frmSetup", [&](QDialog& d) {
            if (pick) choose("K318", "W-4");
            EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), pick ? "K318" : "K101");
            static_cast<frmSetup&>(d).comcancel.Click();
        });
        frmSetup::instance().showModal();
        ASSERT_EQ(modal.pending(), 0);

        // The status bar, the settings and the records Start logs and decodes by agree.
        const EquipmentState& eq = equipmentState();
        EXPECT_EQ(bar.panelText(3), tool);
        EXPECT_EQ(bar.panelText(2), winch);
        EXPECT_EQ(eq.CurrentTool + " ", tool);
        EXPECT_EQ(eq.CurrentWinch + " ", winch);
        EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K101");
        EXPECT_EQ(listPlainText(userToolEntry(eq.CurrentToolRec)) + " ", tool);
        EXPECT_EQ(listPlainText(userWinchEntry(eq.CurrentWinchRec)) + " ", winch);
        saveregsettings();
        EXPECT_EQ(GetSetting("Tarvik", "WinchTool", "CurrentTool", "") + " ", tool);
        EXPECT_EQ(GetSetting("Tarvik", "WinchTool", "CurrentWinch", "") + " ", winch);
        EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
    }
}

TEST_F(AcquireEndToEndTest, EscapeOnTheWayFromReviewShowsTheRunPanelOfTheRunPreparedBefore) {
    escapeOnTheWayFromReview("K101", true, true, false);
}

TEST_F(AcquireEndToEndTest, EscapeOnTheWayFromReviewShowsTheRunPanelWithNoRunPreparedBefore) {
    escapeOnTheWayFromReview("K101", false, true, false);
}

TEST_F(AcquireEndToEndTest, EscapeOnTheWayFromReviewLaysTheRunPanelOutForACaliperTool) {
    escapeOnTheWayFromReview("K160", true, false, true);
}

// Outside logging mode the winch and tool chosen in the setup are in force at OK, with no run
// prepared: the workbench and the next run use them, and the status bar names them (it kept
// naming those of the run prepared before).
TEST_F(AcquireEndToEndTest, OkInReviewLeavesTheStatusBarNamingTheWinchAndToolInForce) {
    IntroScreen& screen = start();
    ASSERT_NO_FATAL_FAILURE(gammaRunPrepared({{"K318", "S-2"}}));
    setprogrammode(ProgramMode::Review);
    modal.expect("frmSetup", [&](QDialog& d) {
        choose("K318", "W-4");
        static_cast<frmSetup&>(d).cmdclose.Click();
    });
    frmSetup::instance().showModal();
    ASSERT_EQ(modal.pending(), 0);

    const platform::StatusBar& bar = *controls(screen).StatusBar1;
    const EquipmentState& eq = equipmentState();
    EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K318");
    EXPECT_EQ(bar.panelText(3), listPlainText(userToolEntry(eq.CurrentToolRec)) + " ");
    EXPECT_EQ(bar.panelText(2), listPlainText(userWinchEntry(eq.CurrentWinchRec)) + " ");
    EXPECT_TRUE(bar.panelText(3).startsWith("K318")) << bar.panelText(3).toStdString();
    EXPECT_TRUE(bar.panelText(2).contains("SN-W-4")) << bar.panelText(2).toStdString();
}

// The tool in force, or its winch, removed from the user's lists in the setup, then Cancel: the
// run prepared for them cannot start (Start logged the sonic tool's leftover record, with no
// identifier, under the gamma tool's status bar).
TEST_F(AcquireEndToEndTest, CancelAfterRemovingTheToolInForceLeavesNoRunToStart) {
    EXPECT_FALSE(runPanelAfterRemovingThenCancel(false, "G-1"));
}

TEST_F(AcquireEndToEndTest, CancelAfterRemovingTheWinchInForceLeavesNoRunToStart) {
    EXPECT_FALSE(runPanelAfterRemovingThenCancel(true, "W-3"));
}

// A hole typed in the setup stays in force after Cancel, and the next run records into it: the
// main screen names it (it kept naming BH1 while Start recorded into BH2).
TEST_F(AcquireEndToEndTest, CancelAfterAHoleChangeLeavesTheMainScreenNamingTheHoleTheRunUses) {
    IntroScreen& screen = start();
    ASSERT_NO_FATAL_FAILURE(cancelAfter([](frmSetup& w) {
        w.TbSetup.setTab(frmSetup::tabHole);
        setupModel().HoleID.setText("BH2");
    }));
    EXPECT_EQ(controls(screen).holename->text(), "BH2");
    EXPECT_EQ(runSetupFieldsFromHoleAndSampling().HoleID.trimmed(), "BH2");
    EXPECT_TRUE(controls(screen).Loggingframe->isVisibleTo(&screen));
    EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
}

// Another project made current in the setup stays so after Cancel, with no hole chosen in it:
// no run is left to start (Start recorded a run with no hole id into the other project, under
// the label of the hole before).
TEST_F(AcquireEndToEndTest, CancelAfterAProjectChangeLeavesNoHoleNamedAndNoRunToStart) {
    IntroScreen& screen = start();
    QDir().mkpath(platform::projectsRoot(root()) + "Tern");
    ASSERT_NO_FATAL_FAILURE(cancelAfter([&](frmSetup& w) {
        w.TbSetup.setTab(frmSetup::tabProject);
        setupModel().filedrive.setText(root());
        for (int i = 0; i < w.setup_projectnames.ListCount(); ++i)
            if (w.setup_projectnames.PlainText(i) == "Tern") w.setup_projectlist.setListIndex(i);
        w.comselect.Click();
    }));
    EXPECT_EQ(appState().Current_project, "Tern");
    EXPECT_EQ(controls(screen).holename->text().trimmed(), "");
    EXPECT_FALSE(controls(screen).Loggingframe->isVisibleTo(&screen));
}

TEST_F(AcquireEndToEndTest, StartUpWaitsForTheUpgradeOfAnOldCalibrationFile) {
    CalibrationFileHeader old;
    old.CalFileVersion = "150";
    old.CalFileDate = "12-Mar-1999";
    OldCalibrationRecord record;
    record.Fields.ToolID = "K120";
    record.PointCounts(1) = 4321;
    QFile f(calibrationFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old.toBytes() + record.toBytes());
    f.close();

    // Shown by the start-up, which goes on only once the file is converted.
    modal.expect("frmOLDCalibrations",
                 [](QDialog& d) { static_cast<frmOLDCalibrations&>(d).comOK.Click(); });
    start();
    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(calibrationFileVersion(), 201.0);
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    EXPECT_EQ(readCalibrationRecord(file, 1).PointCounts(1), 4321.0f);
}

TEST_F(AcquireEndToEndTest, AfterTheEditorChangesTheListsOkStillFindsTheToolAndWinch) {
    start();
    const ToolDatabase factory = readToolDatabase(factoryDatabasePath());
    const int gamma = factoryIndexOf(factory, "K120");
    ASSERT_GT(gamma, 0);
    addusertool(gamma, "G-17");
    adduserwinch(1, "W-3");
    adduserwinch(2, "W-4");
    frmSetup& setup = frmSetup::instance();
    loadusertoollist(setup.usertoollist, setupModel().ToolID);
    loaduserwinchlist(setup.userwinchlist, setupModel().WinchID);
    setupModel().WinchID.setListIndex(0);
    ASSERT_EQ(equipmentState().CurrentWinchIndex, 1);

    projectHoleAndBox();
    appState().ProgramMode = ProgramMode::Acquire;
    linkState().VekModel = VekBoxModel::Vek4;

    // Each change of the user lists made on the window, then OK.
    const std::vector<std::pair<const char*, std::function<void(frmSetup&)>>> changes = {
        {"add a tool",
         [](frmSetup& w) {
             setupModel().WTTab.setTab(2);
             w.toollist.setListIndex(0);
             for (QChar c : QString("NEW-1")) w.toolserialnumber.KeyPress(c.unicode());
             w.comaddtool.Click();
         }},
        {"remove a winch",
         [](frmSetup& w) {
             setupModel().WTTab.setTab(1);
             w.userwinchlist.setListIndex(1);  // not the current one
             w.comremovewinch.Click();
         }},
        {"open tool parameters", [](frmSetup& w) { setupModel().WTTab.setTab(3); }},
    };
    for (const auto& [what, change] : changes) {
        modal.expect("frmSetup", [&, change = change](QDialog& d) {
            auto& w = static_cast<frmSetup&>(d);
            w.TbSetup.setTab(frmSetup::tabWinchTool);
            change(w);
            w.cmdclose.Click();
        });
        modal.expect("frmEquipment", [what = what](QDialog& d) {
            auto& w = static_cast<frmEquipment&>(d);
            EXPECT_TRUE(w.comyes.Enabled()) << what;
            EXPECT_TRUE(w.lbtool.Caption().contains("SN-G-17")) << what;
            EXPECT_TRUE(w.lbwinch.Caption().contains("SN-W-3")) << what;
        });
        setup.showModal();
        EXPECT_EQ(modal.pending(), 0) << what;
        frmEquipment::unload();
        EXPECT_EQ(equipmentState().CurrentToolRec.SerialNumber.trimmed(), "G-17") << what;
    }
}

TEST_F(AcquireEndToEndTest, AcquireWithoutAProjectLeadsThroughProjectAndHoleToTheEquipment) {
    start();
    ASSERT_NO_FATAL_FAILURE(ownGammaToolAndWinch());
    ASSERT_TRUE(appState().Current_project.trimmed().isEmpty());
    ports.installBox(1, veksim::BoxConfig{});
    appState().VekComms = 1;

    const QString drive = root();
    QDir().mkpath(platform::projectsRoot(drive));
    msgbox.expect(vbOK, "You must select a project");
    modal.expect("frmSetup", [&](QDialog& d) {
        auto& w = static_cast<frmSetup&>(d);
        EXPECT_EQ(w.TbSetup.Tab(), frmSetup::tabProject);
        setupModel().filedrive.setText(drive);
        w.setup_newproject.setText("Kestrel");
        msgbox.expect(vbOK, "Are you sure you wish to create this new project  Kestrel");
        w.comaddproject.Click();
        ASSERT_EQ(w.setup_projectlist.ListCount(), 1);
        w.setup_projectlist.setListIndex(0);
        w.comselect.Click();

        w.TbSetup.setTab(frmSetup::tabHole);
        for (QChar c : QString("bh-1")) setupModel().HoleID.KeyPress(c.unicode());
        setupModel().Company.setText("Ridge Drilling");
        w.comsavehole.Click();
        w.cmdclose.Click();
    });
    // OK resumes acquire mode and shows the equipment window once; one YES prepares the run.
    modal.expect("frmEquipment", [](QDialog& d) {
        auto& w = static_cast<frmEquipment&>(d);
        EXPECT_EQ(w.lbhole.Caption(), "HOLE : BH-1");
        EXPECT_TRUE(w.comyes.Enabled());
        w.comyes.Click();
    });
    setprogrammode(ProgramMode::Acquire);

    EXPECT_EQ(modal.pending(), 0);
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(modal.shown(), std::vector<QString>({"frmSetup", "frmEquipment"}));
    const QString details = platform::projectsRoot(drive) + "Kestrel/BH-1_holedetails.trv";
    EXPECT_EQ(QFileInfo(details).size(), 512);
    EXPECT_EQ(GetSetting("Tarvik", "Project", "Project_drive", "?"), drive);
    EXPECT_EQ(GetSetting("Tarvik", "Project", "Current_project", "?"), "Kestrel");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "HoleID", "?"), "BH-1");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "Company", "?"), "Ridge Drilling");
}
