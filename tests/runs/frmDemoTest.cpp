// The demonstration window, opened from the main screen's Help menu as the operator opens it:
// which run files of the project it offers, what it tells about the one clicked, which it
// refuses, and what Start makes current before the program goes into demonstration mode.

#include "runs/frmDemo.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>

#include <functional>

#include "app/IntroScreen.h"
#include "app/MainCode.h"
#include "app/ProgramModes.h"
#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "datafiles/RunFileFixture.h"
#include "equipment/EquipmentState.h"
#include "equipment/frmEquipment.h"
#include "link/RunPanel.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/Settings.h"
#include "platform/StatusBar.h"
#include "platform/SystemInfo.h"
#include "runs/AcquireRun.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/FolderInputs.h"
#include "support/IntroScreenTestView.h"
#include "support/LoggedLines.h"

namespace {

class frmDemoTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
        // Two sensors calibrated as 10 + 2 x counts when the runs were logged.
        giveTool("K120", 2);
        for (int s = 1; s <= 2; ++s) {
            SensorCalibrationTable& cal = equipmentState().CurrentCalibration;
            cal.CalSource(1, s) = "Factory";
            cal.CalPoints(1, s) = 2;
            cal.PointCounts(1, s, 1) = 100;
            cal.PointCounts(1, s, 2) = 200;
            cal.PointValues(1, s, 1) = 210;
            cal.PointValues(1, s, 2) = 410;
            cal.FitOrder(1, s) = 1;
            cal.Coefficients(1, s, 1) = 10;
            cal.Coefficients(1, s, 2) = 2;
            cal.Units(1, s) = "API";
        }
    }
    void TearDown() override {
        platform::setScreenFacts(std::nullopt);
        RunFileTest::TearDown();
    }

    // Starts the program as its entry does, in this case's project.
    IntroScreen& startProgram() {
        const AppState before = appState();
        Main();
        appState().ProjectRoot = before.ProjectRoot;
        appState().Current_project = before.Current_project;
        return IntroScreen::instance();
    }

    // The hole being logged: BH-7, drillers depth 50, logged upwards, cased to 6.
    static SetupModel& operatorsHole() {
        SetupModel& setup = setupModel();
        setup.HoleID.setText("BH-7");
        setup.DrillerDepth.setText("50");
        setup.setup_logdirection.setText("UP");
        setup.CasingDepth.setText("6");
        return setup;
    }

    // The operator chooses "Demonstration mode" from the Help menu; `act` plays the window.
    void openDemo(IntroScreen& screen, const std::function<void(frmDemo&)>& act) {
        modal.expect("frmDemo", [act](QDialog& d) { act(static_cast<frmDemo&>(d)); });
        controls(screen).controlbar.click("Help-demo");
        EXPECT_EQ(modal.pending(), 0) << "the demonstration window was not shown";
        EXPECT_FALSE(frmDemo::isLoaded());
    }

    // The operator replays the named file from the demonstration window, answering Yes to the
    // equipment window.
    void replay(IntroScreen& screen, const QString& name) {
        openDemo(screen, [&](frmDemo& w) {
            w.filelist->setListIndex(rowOf(w, name));
            modal.expect("frmEquipment",
                         [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
            w.comstartdemo->click();
        });
    }

    // Changes one record of a run file in place.
    template <class R>
    static void patch(const QString& path, int offset, const std::function<void(R&)>& edit) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(offset);
        R r;
        r.fromBytes(f.read(R::Size));
        edit(r);
        f.seek(offset);
        f.write(r.toBytes());
    }
    static void patchHole(const QString& path, const std::function<void(RunHoleHeader&)>& edit) {
        patch<RunHoleHeader>(path, runfile::HoleHeaderOffset, edit);
    }
    static void patchTool(const QString& path, const std::function<void(RunToolRecord&)>& edit) {
        patch<RunToolRecord>(path, runfile::ToolRecordOffset, edit);
    }
    static void dated(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    static int rowOf(frmDemo& w, const QString& name) {
        for (int i = 0; i < w.filelist->ListCount(); ++i)
            if (QFileInfo(w.filelist->SecondValue(i)).fileName() == name) return i;
        ADD_FAILURE() << "not listed: " << name.toStdString();
        return -1;
    }
    static QStringList listed(const platform::SBList& list) {
        QStringList out;
        for (int i = 0; i < list.ListCount(); ++i) out << list.PlainText(i);
        return out;
    }

    // Depths from a to b (metres) in n scans.
    static std::vector<float> depths(float a, float b, int n) {
        std::vector<float> d;
        for (int i = 0; i < n; ++i) d.push_back(a + (b - a) * float(i) / float(n - 1));
        return d;
    }
};

TEST_F(frmDemoTest, OffersOnlyTheDepthRunsOfThisProgramInNameOrder) {
    const QString depthRun = recordRun("hole1_ABC_03.TRV", {10.0f, 10.05f, 10.1f});
    dated(depthRun, QDateTime(QDate(2026, 3, 16), QTime(10, 0)));
    dated(recordRun("Able_K120_01.trv", {5.0f, 5.05f}), QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
    // A run sampled by time, a sonic run (waveform scans), a LAS file, a hole's companion file,
    // and another program's file.
    patchHole(recordRun("hole1_ABC_04.trv", {1.0f, 2.0f}),
              [](RunHoleHeader& h) { h.SamplingMethod = "TIME"; });
    patchHole(recordRun("hole1_SON_01.trv", {1.0f, 2.0f}),
              [](RunHoleHeader& h) { h.ToolType = "SONIC"; });
    writeFile("hole1.las", "~Version information\n");
    writeFile("hole1_notes.trv", "TARVIK notes");
    writeFile("other.trv", "OTHER program's data");
    IntroScreen& screen = startProgram();

    openDemo(screen, [&](frmDemo& w) {
        EXPECT_EQ(w.windowTitle(), "  Select demonstration file");
        EXPECT_EQ(listed(*w.filelist),
                  QStringList({"Able_K120_01" + QString(12 + 6, ' ') + "01-Dec-26 ",
                               "hole1_ABC_03" + QString(12 + 6, ' ') + "16-Mar-26 "}));
        const int row = rowOf(w, "hole1_ABC_03.TRV");
        EXPECT_EQ(w.filelist->SecondValue(row), depthRun);
        EXPECT_EQ(w.filelist->ItemData(row), -1);
        // Columns line up in a fixed-pitch face.
        EXPECT_EQ(w.filelist->font().family(), "Liberation Mono");
        EXPECT_EQ(w.loglist->font().family(), "Liberation Mono");
        EXPECT_EQ(w.speedfactor.Text(), "2.0");
        EXPECT_FALSE(w.autorepeat->isChecked());
        EXPECT_FALSE(w.comstartdemo->isEnabled());
        EXPECT_FALSE(w.imginfo->isVisibleTo(&w));
        w.comcancel->click();
    });
}

// What the project folder holds beside its runs is not offered and ends nothing: a link named
// like a run whose file is gone, a link to a run elsewhere, a folder, a FIFO (never waited on) and
// a run the user may not read.
TEST_F(frmDemoTest, OffersNoEntryThatIsNoReadableRunFileAndEndsNothing) {
    const QString run = recordRun("hole1_ABC_01.trv", {10.0f, 10.05f, 10.1f});
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::copy(run, elsewhere + "/hole1_ABC_03.trv"));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("hole1_ABC_02.trv")));
    ASSERT_TRUE(QFile::link(elsewhere + "/hole1_ABC_03.trv", projectFile("hole1_ABC_03.trv")));
    ASSERT_TRUE(QDir().mkpath(projectFile("hole1_ABC_04.trv")));
    testing_support::WatchedFifo fifo(projectFile("hole1_ABC_05.trv"));
    ASSERT_TRUE(fifo.made());
    ASSERT_TRUE(QFile::copy(run, projectFile("hole1_ABC_06.trv")));
    ASSERT_TRUE(QFile::setPermissions(projectFile("hole1_ABC_06.trv"), {}));
    IntroScreen& screen = startProgram();
    {
        testing_support::PlainUserRights user;
        if (!user.held()) {
            QFile::setPermissions(projectFile("hole1_ABC_06.trv"), QFileDevice::ReadOwner);
            GTEST_SKIP() << user.why().toStdString();
        }
        openDemo(screen, [&](frmDemo& w) {
            ASSERT_EQ(w.filelist->ListCount(), 1);
            EXPECT_EQ(w.filelist->SecondValue(0), run);
            w.comcancel->click();
        });
    }
    QFile::setPermissions(projectFile("hole1_ABC_06.trv"), QFileDevice::ReadOwner);
    EXPECT_FALSE(fifo.opened());
}

TEST_F(frmDemoTest, ClickingAFileShowsItsLogsScansAndDepthRange) {
    recordRun("hole1_ABC_03.trv", depths(2.5f, 84.3f, 812));
    IntroScreen& screen = startProgram();
    openDemo(screen, [&](frmDemo& w) {
        w.filelist->setListIndex(rowOf(w, "hole1_ABC_03.trv"));
        // As stored in the file; the speed is not a log.
        EXPECT_EQ(listed(*w.loglist),
                  QStringList({"S1" + QString(18, ' '), "S2" + QString(18, ' ')}));
        EXPECT_EQ(w.lbfilesize->text(),
                  "Selected file has 812 scans.  Depth range 2.5  to  84.3  Metres");
        EXPECT_TRUE(w.imginfo->isVisibleTo(&w));
        EXPECT_TRUE(w.comstartdemo->isEnabled());
        // As the operator sees it: the window in the middle of the 1024 x 768 main screen.
        QImage picture = screen.grab().toImage();
        ASSERT_EQ(picture.size(), QSize(1024, 768));
        {
            QPainter p(&picture);
            p.drawImage(QPoint((1024 - w.width()) / 2, (768 - w.height()) / 2), w.grab().toImage());
        }
        picture.save(artefactFolder() + "/frmDemo-file-chosen.png");
        w.comcancel->click();
    });
    // Cancel changes nothing.
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_FALSE(runState().DemoMode);
    EXPECT_TRUE(runState().DemoFile.isEmpty());
}

TEST_F(frmDemoTest, AFileThatCannotBeReplayedIsRefusedByName) {
    // A tool mode the tool records do not have, and a run that holds no whole scan.
    patchTool(recordRun("hole1_MODE_01.trv", {1.0f, 2.0f}), [](RunToolRecord& t) { t.Mode = 3; });
    const QString cut = recordRun("hole1_CUT_01.trv", {1.0f});
    QFile::resize(cut, runfile::DataStart + 10);
    IntroScreen& screen = startProgram();
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {
        {"hole1_MODE_01.trv", "The file hole1_MODE_01.trv was logged in tool mode 3"},
        {"hole1_CUT_01.trv", "The file hole1_CUT_01.trv holds no whole scan"},
    };
    openDemo(screen, [&](frmDemo& w) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            msgbox.expect(vbOK, c.message);
            w.filelist->setListIndex(rowOf(w, c.name));
            EXPECT_EQ(msgbox.pending(), 0) << msgbox.transcript().toStdString();
            EXPECT_FALSE(w.comstartdemo->isEnabled());
            EXPECT_EQ(w.loglist->ListCount(), 0);
        }
        w.comcancel->click();
    });
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
}

TEST_F(frmDemoTest, StartMakesTheFilesEquipmentCurrentAndGoesIntoDemonstrationMode) {
    struct Case {
        const char* name;
        DepthUnits units;  // as the run was logged
        std::vector<float> depths;
        const char* speed;  // chosen, or nullptr to leave the list alone
        bool repeat;
        qint16 mode;
        float factor;
        const char* direction;
        const char* drillerDepth;
        float startDepth;  // metres
        double unitFactor;
    } cases[] = {
        {"down_K120_01.trv",
         DepthUnits::Metres,
         {10.0f, 10.5f, 11.0f, 20.0f},
         nullptr,
         false,
         1,
         2.0f,
         "DOWN",
         "20",
         10.0f,
         1.0},
        {"up_K120_01.trv",
         DepthUnits::Metres,
         {120.0f, 60.0f, 10.0f},
         "1.5",
         true,
         2,
         1.5f,
         "UP",
         "120",
         120.0f,
         1.0},
        {"feet_K120_01.trv",
         DepthUnits::Feet,
         {100.0f, 101.0f},
         "4.0",
         false,
         1,
         4.0f,
         "DOWN",
         "331.365",
         100.0f,
         3.28084},
    };
    for (const Case& c : cases) {
        settings().DepthUnits = c.units;
        const QString path = recordRun(c.name, c.depths);
        if (c.mode == 2) patchTool(path, [](RunToolRecord& t) { t.Mode = 2; });
    }
    IntroScreen& screen = startProgram();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whatever was current before: another tool, winch, box and calibration.
        giveTool("K999", 5);
        equipmentState().CurrentWinchRec = WinchRecord{};
        linkState().VekModel = VekBoxModel::Vek2Plus;
        settings().DepthUnits = DepthUnits::Metres;
        settings().DepthUnitFactor = 1.0;
        runState().DemoRunCount = 3;

        openDemo(screen, [&](frmDemo& w) {
            w.filelist->setListIndex(rowOf(w, c.name));
            if (c.speed) w.speedfactor.setText(c.speed);
            w.autorepeat->setChecked(c.repeat);
            modal.expect("frmEquipment", [](QDialog& d) {
                auto& e = static_cast<frmEquipment&>(d);
                EXPECT_FALSE(e.comno.Enabled());  // a demonstration can only be accepted
                e.comyes.Click();
            });
            w.comstartdemo->click();
        });
        EXPECT_EQ(modal.pending(), 0);

        const RunState& run = runState();
        EXPECT_TRUE(run.DemoMode);
        EXPECT_EQ(run.DemoFile, projectFile(c.name));
        EXPECT_FLOAT_EQ(run.DemoSpeedFactor, c.factor);
        EXPECT_EQ(run.DemoAutoRepeat, c.repeat);
        EXPECT_EQ(run.DemoScanCount, qint32(c.depths.size()));
        EXPECT_EQ(run.DemoScanIndex, 1);
        EXPECT_EQ(run.DemoRunCount, 0);
        EXPECT_NEAR(run.DemoStartDepth, c.startDepth, 1e-4);
        EXPECT_DOUBLE_EQ(settings().DepthUnitFactor, c.unitFactor);
        EXPECT_EQ(settings().DepthUnits, c.units);
        EXPECT_EQ(logDirectionField(settings().LogDirection), c.direction);
        EXPECT_EQ(settings().Hole.DrillerDepth, c.drillerDepth);
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Demo);
        EXPECT_TRUE(runPanel().LoggingframeVisible);

        // The hole's sampling and the box, winch and tool the run was logged with.
        EXPECT_EQ(settings().Hole.HoleID, "BH-7");
        EXPECT_EQ(settings().SamplingMethodShown, SamplingMethod::Depth);
        EXPECT_EQ(settings().SamplingStep, "5");
        EXPECT_EQ(settings().Hole.CasingDepth, "12");
        EXPECT_EQ(settings().LoggingMethod, SamplingMethod::Depth);
        EXPECT_FLOAT_EQ(settings().SamplingInterval, 5.0f);
        EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
        EXPECT_EQ(linkState().VekFirmwareVersion, "V4.12");
        const EquipmentState& eq = equipmentState();
        EXPECT_EQ(eq.CurrentWinchRec.WinchID.trimmed(), "W1");
        EXPECT_EQ(eq.CurrentWinchRec.Description.trimmed(), "Test winch");
        EXPECT_EQ(eq.CurrentWinchRec.CableLength, 600);
        EXPECT_DOUBLE_EQ(eq.CurrentWinchRec.DepthFactor, 1.25);
        const ToolRecord& tool = eq.CurrentToolRec;
        const int m = c.mode;
        EXPECT_EQ(eq.ToolModeIndex, m);
        EXPECT_EQ(tool.ToolID.trimmed(), "K120");
        EXPECT_EQ(tool.SerialNumber.trimmed(), "SN42");
        EXPECT_EQ(tool.FileIdentifier(m).trimmed(), "GAMMA");
        EXPECT_EQ(tool.SensorCount(m), 2);
        for (int s = 1; s <= 2; ++s) {
            EXPECT_EQ(tool.SensorName(m, s).trimmed(), "S" + QString::number(s));
            EXPECT_FLOAT_EQ(tool.CpsMax(m, s), float(100 * s));
            EXPECT_FLOAT_EQ(tool.CalMax(m, s), float(50 * s));
            // The run's bridle of 40 cm comes off the offsets here, and the live display is told
            // that it has: the sensors are drawn at their offset less the bridle, once.
            EXPECT_FLOAT_EQ(tool.SensorOffset(m, s), float(10 * s - 40));
            EXPECT_NE(tool.OffsetsCorrected, 0);
            const SensorCalibrationTable& cal = eq.CurrentCalibration;
            EXPECT_EQ(cal.CalSource(m, s).trimmed(), "Factory");
            EXPECT_EQ(cal.FitOrder(m, s), 1);
            EXPECT_DOUBLE_EQ(cal.Coefficients(m, s, 2), 2.0);
            EXPECT_EQ(cal.PointCounts(m, s, 2), 200);
            EXPECT_EQ(cal.Units(m, s).trimmed(), "API");
        }
    }
    // The odometer reads in the unit of the last file replayed.
    EXPECT_EQ(controls(screen).OdometerLabel[0]->text(), " Depth (feet)");
}

TEST_F(frmDemoTest, FromTheHelpMenuToAReplayedRunAndBackToReview) {
    // 20 scans logged downwards from 10 m every 5 cm.
    const QString path = recordRun("hole1_ABC_03.trv", depths(10.0f, 10.95f, 20));
    IntroScreen& screen = startProgram();
    // The hole being logged, which the demonstration must give back untouched, and the tool set
    // up for it.
    operatorsHole();
    settings().SamplingInterval = 10.0f;
    equipmentState().CurrentTool = "K160    Three arm caliper  SN-7";
    openDemo(screen, [&](frmDemo& w) {
        w.filelist->setListIndex(rowOf(w, "hole1_ABC_03.trv"));
        w.speedfactor.setText("4.0");
        modal.expect("frmEquipment",
                     [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
        w.comstartdemo->click();
    });
    ASSERT_EQ(appState().ProgramMode, ProgramMode::Demo);
    EXPECT_EQ(settings().Hole.DrillerDepth, "10.95");
    EXPECT_TRUE(controls(screen).StatusBar1->panelText(3).startsWith("K120"));

    // The operator presses Stop a second after the replay reached the end of the file.
    qint64 endOfFile = -1;
    bool stopped = false;
    QString depthAtStop;
    clock().addListener([&](qint64 now) {
        if (stopped || !runState().LoggingActive) return;
        if (runState().WinchRunning) return;
        if (endOfFile < 0) endOfFile = now;
        if (now - endOfFile < 1000 || !runPanel().comstoplogging.enabled) return;
        stopped = true;
        depthAtStop = controls(screen).LastValidDepth->text();
        QMetaObject::invokeMethod(controls(screen).comstoplogging, "click", Qt::QueuedConnection);
    });
    clock().awaiting("the replay's end of file and Stop enabled, to press Stop");
    screen.comstartlogging_Click();
    EXPECT_TRUE(stopped);
    // The depth went as far as the last scan but one: the file's last scan is never shown. The
    // replay over, the panel's figures are empty.
    EXPECT_EQ(depthAtStop, "10.90");
    EXPECT_EQ(runPanel().LastValidDepth, "");
    EXPECT_EQ(runPanel().ScansOnFile, "");

    // The replay wrote nothing and closed into review with the equipment to be chosen again.
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), QStringList({"hole1_ABC_03.trv"}));
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_FALSE(runState().DemoMode);
    EXPECT_TRUE(equipmentState().CurrentToolRec.ToolID.trimmed().isEmpty());
    EXPECT_TRUE(equipmentState().CurrentWinchRec.WinchID.trimmed().isEmpty());
    // The status bar names the tool set up for logging again.
    EXPECT_EQ(controls(screen).StatusBar1->panelText(3), "K160    Three arm caliper  SN-7 ");
    // The hole is the operator's again, and so is what the settings keep of it; the setup window
    // shows it when next shown.
    const HoleSettings& hole = settings().Hole;
    EXPECT_EQ(hole.HoleID, "BH-7");
    EXPECT_EQ(hole.DrillerDepth, "50");
    EXPECT_EQ(settings().LogDirection, LogDirection::Up);
    EXPECT_EQ(hole.CasingDepth, "6");
    SetupModel& setup = setupModel();
    setup.showSettings();
    EXPECT_EQ(setup.DrillerDepth.Text(), "50");
    EXPECT_EQ(setup.setup_logdirection.Text(), "UP");
    EXPECT_EQ(settings().SamplingInterval, 10.0f);
    saveregsettings();
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "DrillerDepth", ""), "50");
    EXPECT_EQ(GetSetting("Tarvik", "Hole", "HoleID", ""), "BH-7");
}

// The main screen of a demonstration tells its story: the status bar names the tool of the
// replayed run, not the one chosen for logging before, and the recording switch reads
// "Record data - OFF" (a replay writes nothing) and cannot be turned on. The operator's own
// recording choice stays for the runs after it.
TEST_F(frmDemoTest, TheMainScreenNamesTheReplayedToolAndRecordsNothing) {
    recordRun("hole1_ABC_03.trv", depths(10.0f, 10.95f, 20));
    IntroScreen& screen = startProgram();
    operatorsHole();
    equipmentState().CurrentTool = "K160    Three arm caliper  SN-7";
    ASSERT_TRUE(runPanel().chkrecording);
    replay(screen, "hole1_ABC_03.trv");
    ASSERT_EQ(appState().ProgramMode, ProgramMode::Demo);
    const QString tool = controls(screen).StatusBar1->panelText(3);
    EXPECT_TRUE(tool.startsWith("K120")) << tool.toStdString();
    EXPECT_TRUE(tool.contains("Test tool K120")) << tool.toStdString();
    EXPECT_FALSE(tool.contains("K160"));
    const QCheckBox& recording = *controls(screen).chkrecording;
    EXPECT_FALSE(recording.isChecked());
    EXPECT_EQ(recording.text(), "Record data - OFF");
    EXPECT_FALSE(recording.isEnabled());
    EXPECT_EQ(controls(screen).lbrecording->palette().color(QPalette::Window),
              platform::paletteColour(12));
    EXPECT_TRUE(runPanel().chkrecording);
}

TEST_F(frmDemoTest, SetupOkDuringADemonstrationStoresTheOperatorsHoleNotTheReplayedOne) {
    recordRun("hole1_ABC_03.trv", depths(10.0f, 10.95f, 20));
    IntroScreen& screen = startProgram();
    SetupModel& setup = operatorsHole();
    replay(screen, "hole1_ABC_03.trv");
    ASSERT_EQ(appState().ProgramMode, ProgramMode::Demo);
    ASSERT_EQ(settings().Hole.DrillerDepth, "10.95");

    // In the demonstration the operator opens the setup window, notes the company and presses OK.
    modal.expect("frmSetup", [&](QDialog& d) {
        setup.Company.setText("Kestrel Drilling");
        static_cast<frmSetup&>(d).cmdclose.Click();
    });
    controls(screen).controlbar.click("Setup-hole");
    EXPECT_EQ(modal.pending(), 0);

    // What OK stored is the operator's hole with the company noted; the replay's stays on screen.
    const auto stored = [](const char* section, const char* key) {
        return GetSetting("Tarvik", section, key, "<missing>");
    };
    EXPECT_EQ(stored("Hole", "Company"), "Kestrel Drilling");
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-7");
    EXPECT_EQ(stored("Hole", "DrillerDepth"), "50");
    EXPECT_EQ(stored("Hole", "CasingDepth"), "6");
    EXPECT_EQ(stored("WinchTool", "LogDirection"), "UP");
    EXPECT_EQ(setup.DrillerDepth.Text(), "10.95");

    // Once the demonstration is over, a save stores what the screen shows again.
    setprogrammode(ProgramMode::Review);
    setup.DrillerDepth.setText("60");
    saveregsettings();
    EXPECT_EQ(stored("Hole", "DrillerDepth"), "60");
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-7");
}

TEST_F(frmDemoTest, FromTheHelpMenuStartReplaysOnTheMainScreenUntilTheAbortButton) {
    recordRun("down_K120_01.trv", depths(10.0f, 10.95f, 20));
    IntroScreen& screen = startProgram();
    appState().CurrentShutdown = true;
    openDemo(screen, [&](frmDemo& w) {
        w.filelist->setListIndex(rowOf(w, "down_K120_01.trv"));
        w.speedfactor.setText("4.0");
        w.autorepeat->setChecked(true);
        modal.expect("frmEquipment",
                     [](QDialog& d) { static_cast<frmEquipment&>(d).comyes.Click(); });
        w.comstartdemo->click();
    });
    ASSERT_TRUE(runState().DemoMode);
    const platform::COLORREF ownBack = controls(screen).pictlog->BackColor();
    if (!runPanel().chkrecording) msgbox.expect(vbYes, "recording mode set to OFF");

    // The first pass plays to the end of the file and starts again by itself; in the second the
    // operator presses the abort button once the file's end is reached.
    QString elapsed;
    bool abortOffered = false;
    clock().addListener([&](qint64) {
        RunState& run = runState();
        if (!run.LoggingActive || run.WinchRunning || !acquireRunState().RunGoing) return;
        if (run.DemoRunCount < 2) return;
        elapsed = controls(screen).StatusBar1->panelText(1);
        abortOffered = runPanel().comabortdemo.visible && runPanel().comabortdemo.enabled &&
                       runPanel().comcontrolwinch.visible && runPanel().comcontrolwinch.enabled;
        screen.comabortdemo_Click();
    });
    clock().awaiting("the second pass's end of file, to press the abort button");
    screen.comstartlogging_Click();

    EXPECT_EQ(runState().DemoRunCount, 2);
    EXPECT_TRUE(abortOffered);
    EXPECT_TRUE(elapsed.startsWith(" Elapsed logging run time ")) << elapsed.toStdString();
    // Scans 2 to 18 of the second pass were drawn; its winch stopped after scan 18.
    EXPECT_EQ(liveRings().RingAdded, 17);
    EXPECT_EQ(loggedTexts().count("============ DEMO logging run ============"), 2);
    // Back in review, the replay's tool and winch forgotten, the operator's tool-current check and
    // the log picture's colour back, the menus usable.
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_FALSE(runState().DemoMode);
    EXPECT_TRUE(equipmentState().CurrentToolRec.ToolID.trimmed().isEmpty());
    EXPECT_TRUE(appState().CurrentShutdown);
    // Nothing moves and no tool is on: no speed, no current, no voltage left from the file.
    EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
    EXPECT_EQ(decodedScan().ToolCurrent, 0.0f);
    EXPECT_EQ(decodedScan().ToolVoltage, 0.0f);
    // No run goes on: a later depth poll, the box's depth not where the replay left it, still
    // reads no speed.
    clock().advance(2000);
    linkState().CurrentDepth += 0.5f;
    Vek_ShowDepthSpeed();
    EXPECT_EQ(runDisplays().Odometer[1].Value, 0.0);
    EXPECT_EQ(controls(screen).pictlog->BackColor(), ownBack);
    EXPECT_TRUE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());
    EXPECT_FALSE(runPanel().comabortdemo.visible);
    EXPECT_FALSE(runPanel().comcontrolwinch.visible);
    EXPECT_FALSE(acquireRunState().RunGoing);
}

}  // namespace
