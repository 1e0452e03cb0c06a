// The small windows of a logging run, of the start-up and of the set-up, each opened where the
// program opens it, on a 1024 x 768 screen: each control inside the screen and inside what holds
// it, each caption shown whole in its font.

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include <functional>
#include <initializer_list>

#include "../equipment/EquipmentFixtures.h"
#include "AcquireShellTest.h"
#include "ShellTestSupport.h"
#include "WindowFit.h"
#include "WorkbenchEquipment.h"
#include "app/IntroScreenHooks.h"
#include "app/ProgramModes.h"
#include "app/frmERROR.h"
#include "app/frmExit.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "core/ErrorExit.h"
#include "equipment/CalibrationFile.h"
#include "equipment/OldCalibrationRecord.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "link/frmDiagnostics.h"
#include "link/frmNoVekFound.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "review/frmEAL.h"
#include "runs/AcquireRun.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmCaliperControl.h"
#include "runs/frmContinue.h"
#include "runs/frmDataFileExists.h"
#include "runs/frmDepthChange.h"
#include "runs/frmDeviation.h"
#include "runs/frmFluidSampler.h"
#include "runs/frmSonicSetup.h"
#include "runs/frmTrip.h"
#include "runs/frmWinchRun.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"
#include "support/RunWorld.h"
#include "support/ShippedTool.h"

namespace {

class WindowFitEntriesTest : public AcquireShellTest {
  protected:
    // When `window` next shows, it is looked at on every tab and then closed by `close`.
    void lookWhenShown(const char* window, std::function<void(QDialog&)> close) {
        modal.expect(window, [this, window, close](QDialog& d) {
            d.show();
            found << windowfit::lookOnEveryTab(d, QString(window) + "-from-its-entry-1024x768");
            seen << window;
            close(d);
        });
    }
    void expectAllSeenAndFitting(const QStringList& windows) {
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_EQ(seen, windows);
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
    }

    // A motor window telling, for each of its two movements, a run the box ended: looked at
    // with each reason, a status with every error bit set the longest.
    void lookAtRunsTheBoxEnded(QWidget& window, MotorRunView& view, const char* name,
                               std::initializer_list<MotorAction> movements) {
        const std::pair<MotorRunFailure, const char*> reasons[] = {
            {MotorRunFailure::NoAnswer, "no-answer"},
            {MotorRunFailure::BrokenScan, "broken-scan"},
            {MotorRunFailure::Status, "status"}};
        for (MotorAction action : movements)
            for (const auto& [failure, reason] : reasons) {
                view.showStatus(motorNotConfirmedText(action, failure, 255));
                found << windowfit::look(window, QString("%1-%2-not-confirmed-%3-1024x768")
                                                     .arg(name, motorActionText(action), reason));
            }
    }

    QStringList found, seen;
};

}  // namespace

// Run winch opens the winch-run window, a double click on the odometer the depth preset; Start
// on a deviation tool asks the magnetic declination, on a sonic tool the sonic sampling.
TEST_F(WindowFitEntriesTest, TheRunPanelsWindowsFit) {
    IntroScreen& screen = start();
    // The runs themselves are not looked at here.
    runRoutines().Vek_AcquireData_Pulse = [] {};
    runRoutines().Vek_AcquireData_Sonic = [] {};
    appState().ProgramMode = ProgramMode::Acquire;
    appState().ProgramState = ProgramState::Standby;
    linkState().VekModel = VekBoxModel::Vek4;
    showSampleRunPanel("K289 Fluid conductivity - temperature - gamma");

    // Run winch on a box found on COM1.
    equipmentState().CurrentToolRec.ToolID = "K289";
    equipmentState().CurrentToolRec.ToolLength = 250;
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    ports.installBox(1, veksim::BoxConfig{});
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekPort, 1);
    setupModel().DrillerDepth.setText("100");
    lookWhenShown("frmWinchRun", [](QDialog& d) { static_cast<frmWinchRun&>(d).comready.Click(); });
    controls(screen).comrunwinch->click();

    runDisplays().Odometer[1].Value = 0;  // the winch stands still
    lookWhenShown("frmDepthChange", [](QDialog& d) { d.close(); });
    screen.Odometer_DblClick(0);

    appState().ProgramState = ProgramState::Standby;
    equipmentState().CurrentToolRec.ToolID = "K305";
    lookWhenShown("frmDeviation",
                  [](QDialog& d) { static_cast<frmDeviation&>(d).comcontinue->click(); });
    screen.comstartlogging_Click();

    equipmentState().CurrentToolRec.ToolID = "K318";
    appState().ProgramState = ProgramState::Standby;
    lookWhenShown("frmSonicSetup",
                  [](QDialog& d) { static_cast<frmSonicSetup&>(d).cmdOK->click(); });
    screen.comstartlogging_Click();

    expectAllSeenAndFitting({"frmWinchRun", "frmDepthChange", "frmDeviation", "frmSonicSetup"});
}

// The window a run opens when the box sent more than a scan before it was read, as the run
// shows it on the main screen.
TEST_F(WindowFitEntriesTest, TheBufferOverflowReportFits) {
    start();
    ASSERT_NE(acquireScreen(), nullptr);
    lookWhenShown("frmBufferOverflow", [](QDialog& d) { d.close(); });
    acquireScreen()->frmBufferOverflow();
    expectAllSeenAndFitting({"frmBufferOverflow"});
}

// Acquire with no box on the line, and the exit question.
TEST_F(WindowFitEntriesTest, TheNoBoxWindowAndTheExitQuestionFit) {
    IntroScreen& screen = start();
    ports.installSilentLine(1);
    appState().VekComms = 1;
    lookWhenShown("frmNoVekFound",
                  [](QDialog& d) { static_cast<frmNoVekFound&>(d).comclose->click(); });
    setprogrammode(ProgramMode::Acquire);

    appState().ConfirmExit = true;
    lookWhenShown("frmExit", [](QDialog& d) { static_cast<frmExit&>(d).comno.Click(); });
    EXPECT_EQ(expectProgramEnd([&] { controls(screen).controlbar.click("File-exit"); }), -1);
    expectAllSeenAndFitting({"frmNoVekFound", "frmExit"});
}

// The start-up's conversion of a calibration file of the older layout, and the set-up window
// meeting an outdated user database.
TEST_F(WindowFitEntriesTest, TheOldFileWindowsFit) {
    CalibrationFileHeader old;
    old.CalFileVersion = "150";
    old.CalFileDate = "12-Mar-1999";
    OldCalibrationRecord record;
    record.Fields.ToolID = "K120";
    QFile f(calibrationFilePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old.toBytes() + record.toBytes());
    f.close();
    lookWhenShown("frmOLDCalibrations",
                  [](QDialog& d) { static_cast<frmOLDCalibrations&>(d).comOK.Click(); });
    start();

    ToolDatabaseHeader factory = fixtures::header("2", "1.6");
    fixtures::writeFactory({fixtures::tool("K120", "Gamma", {})}, {fixtures::winch("W1", "Slim")},
                           factory);
    fixtures::writeUser({fixtures::tool("K120", "Gamma", {}, "7")}, {}, fixtures::header("1.5"));
    getdatabasecriticalversion();
    lookWhenShown("frmOldDatabase", [](QDialog& d) { d.close(); });
    controls(IntroScreen::instance()).controlbar.click("MB-Setup");
    expectAllSeenAndFitting({"frmOLDCalibrations", "frmOldDatabase"});
}

// A new project on a drive that has no projects folder yet asks for the folder first.
TEST_F(WindowFitEntriesTest, TheDriveWindowFits) {
    IntroScreen& screen = start();
    const QString stick = root() + "/stick";
    QDir().mkpath(stick);
    platform::addDrive({stick, "STICK", 1234567890, 0, false});
    modal.expect("frmSetup", [&](QDialog& d) {
        auto& setup = static_cast<frmSetup&>(d);
        setupModel().filedrive.Clear();
        for (const platform::DriveInfo& drive : platform::drives())
            setupModel().filedrive.AddItem(drive.path);
        setupModel().filedrive.setText(stick);
        setup.setup_newproject.setText("Alpha");
        lookWhenShown("frmDrive", [](QDialog& drive) { drive.close(); });
        setup.comaddproject.Click();
        d.close();
    });
    controls(screen).controlbar.click("Setup-project");
    expectAllSeenAndFitting({"frmDrive"});
}

// The sonic run lays out its amplitude panel at the foot of the log picture: looked at while
// the run streams, then stopped as the operator stops it.
TEST_F(WindowFitEntriesTest, TheSonicRunsPanelFits) {
    IntroScreen& screen = start();
    veksim::VekBox* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(box = &acquireWith("K318", 115200));
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);

    lookWhenShown("frmSonicSetup",
                  [](QDialog& d) { static_cast<frmSonicSetup&>(d).cmdOK->click(); });
    bool looked = false;
    clock().addListener([&](qint64) {
        if (looked || !runState().LoggingActive || !box->streaming()) return;
        looked = true;
        found << windowfit::look(screen, "main-screen-sonic-run-1024x768");
        screen.comstoplogging_Click();
    });
    clock().awaiting("the sonic run's stream, to look at the screen and press Stop");
    lookWhenShown("frmContinue", [](QDialog& d) { d.close(); });
    screen.comstartlogging_Click();
    EXPECT_TRUE(looked);
    expectAllSeenAndFitting({"frmSonicSetup", "frmContinue"});
}

// A run of the tool with work after the run: the window for that work, the choice after the run,
// its Run winch's trip window, and a second Start on the same hole asking what to do with the
// run already there (with its append options shown too).
TEST_F(WindowFitEntriesTest, TheWindowsAroundARunFit) {
    IntroScreen& screen = start();
    veksim::VekBox* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(box = &acquireWith("K273", 9600));

    bool stopped = false;
    clock().addListener([&](qint64) {
        if (stopped || !runState().LoggingActive || !box->streaming()) return;
        stopped = true;
        screen.comstoplogging_Click();
    });
    clock().awaiting("the EAL run's stream, to press Stop");
    lookWhenShown("frmEAL", [](QDialog& d) { static_cast<frmEAL&>(d).comcancel->click(); });
    lookWhenShown("frmContinue",
                  [](QDialog& d) { static_cast<frmContinue&>(d).comrunwinch->click(); });
    lookWhenShown("frmTrip", [](QDialog& d) { static_cast<frmTrip&>(d).cmdclose->click(); });
    screen.comstartlogging_Click();
    ASSERT_TRUE(stopped);

    lookWhenShown("frmDataFileExists", [this](QDialog& d) {
        auto& w = static_cast<frmDataFileExists&>(d);
        w.comadvanced.Click();
        found << windowfit::look(w, "frmDataFileExists-advanced-from-its-entry-1024x768");
        w.comabort.Click();
    });
    screen.comstartlogging_Click();
    expectAllSeenAndFitting({"frmEAL", "frmContinue", "frmTrip", "frmDataFileExists"});
}

// The box diagnostics from the Help menu, and the error window a fault in a handler opens.
TEST_F(WindowFitEntriesTest, TheDiagnosticsAndTheErrorWindowFit) {
    IntroScreen& screen = start();
    lookWhenShown("frmDiagnostics",
                  [](QDialog& d) { static_cast<frmDiagnostics&>(d).cmdclose_Click(); });
    controls(screen).controlbar.click("Help-diagnostics");

    installErrorExit(errorExitWindow());
    platform::errorContext().ErrorTrapping = true;
    lookWhenShown("frmERROR", [](QDialog& d) { static_cast<frmERROR&>(d).cmdclose->click(); });
    EXPECT_EQ(expectProgramEnd([] {
                  platform::handleEvent([] {
                      const platform::RoutineScope routine("comstartlogging click");
                      platform::raiseFault(platform::errFileNotFound);
                  });
              }),
              0);
    expectAllSeenAndFitting({"frmDiagnostics", "frmERROR"});
}

// The workbench as the engineer meets it with the box on the line and a tool chosen, every page
// of it, for a tool of one mode and for the dual-mode tool whose frame is the taller.
TEST_F(WindowFitEntriesTest, TheWorkbenchWithABoxAndAToolFits) {
    IntroScreen& screen = start();
    ports.installBox(1);
    appState().VekComms = 1;
    for (const char* tool : {"K210", "K252"}) {
        chooseBenchEquipment(tool);
        lookWhenShown("frmCalibTest",
                      [](QDialog& d) { static_cast<frmCalibTest&>(d).cmdclose.Click(); });
        controls(screen).controlbar.click("MB-CalibTest");
    }
    expectAllSeenAndFitting({"frmCalibTest", "frmCalibTest"});
}

// The caliper-arm window from the run panel's caliper button: idle, while the arm opens (graph,
// status and arm picture shown) and after the operator turned the power off.
TEST_F(WindowFitEntriesTest, TheCaliperArmWindowFitsIdleAndWhileTheArmMoves) {
    IntroScreen& screen = start();
    veksim::VekBox* box = nullptr;
    setupModel().setup_logdirection.setText("UP");  // a caliper logs upwards, arm open
    ASSERT_NO_FATAL_FAILURE(box = &acquireWith("K160", 9600));
    linkState().CaliperOpen = false;
    bool looked = false;
    clock().addListener([&](qint64) {
        if (looked || !frmCaliperControl::isLoaded() || !box->streaming()) return;
        frmCaliperControl& w = frmCaliperControl::instance();
        if (!w.comshutdown.Enabled()) return;
        looked = true;
        found << windowfit::look(w, "frmCaliperControl-opening-1024x768");
        w.comshutdown.Click();
    });
    clock().awaiting("the arm's stream with TURN OFF caliper power enabled, to look and press it");
    lookWhenShown("frmCaliperControl", [this](QDialog& d) {
        auto& w = static_cast<frmCaliperControl&>(d);
        w.cmdopen.Click();
        found << windowfit::look(w, "frmCaliperControl-stopped-1024x768");
        // A run the box ended says why, whole.
        lookAtRunsTheBoxEnded(w, w, "frmCaliperControl", {MotorAction::Open, MotorAction::Close});
        w.comOK.Click();
    });
    controls(screen).comcalipercontrol->click();
    EXPECT_TRUE(looked);
    expectAllSeenAndFitting({"frmCaliperControl"});
}

// The fluid-sampler window from the run panel's sampler button, at each kind of step: a striker
// run (graph and status), the trip down (chamber depth and distance to TD), the manual steps with
// their ticks, and the end view.
TEST_F(WindowFitEntriesTest, TheFluidSamplerWindowFitsAtEveryKindOfStep) {
    IntroScreen& screen = start();
    veksim::VekBox* box = nullptr;
    ASSERT_NO_FATAL_FAILURE(box = &acquireWith("K135", 9600));
    // The run panel holds the sampler's button alone.
    found << windowfit::look(screen, "main-screen-sampler-panel-1024x768");
    setupModel().DrillerDepth.setText("1234.5");
    // During each striker run: looked at once the stream runs, then the step's second press.
    QStringList runs;
    clock().addListener([&](qint64) {
        if (!frmFluidSampler::isLoaded() || !box->streaming()) return;
        frmFluidSampler& w = frmFluidSampler::instance();
        platform::CommandButton& step = w.cmdaction[size_t(w.SamplerStep)];
        if (!step.Enabled() || runs.contains(QString::number(w.SamplerStep))) return;
        runs << QString::number(w.SamplerStep);
        found << windowfit::look(
            w, QString("frmFluidSampler-striker-step%1-1024x768").arg(w.SamplerStep + 1));
        step.Click();
    });
    clock().awaiting("each striker step's stream with its button enabled, to look and press it");
    lookWhenShown("frmFluidSampler", [this](QDialog& d) {
        auto& w = static_cast<frmFluidSampler&>(d);
        // A striker run the box ended says why, whole.
        lookAtRunsTheBoxEnded(w, w, "frmFluidSampler",
                              {MotorAction::Reset, MotorAction::TakeSample});
        w.cmdaction[0].Click();  // the striker resets until "Next"
        w.cmdaction[1].Click();
        w.cmdaction[2].Click();  // down to the sampling depth
        linkState().CurrentDepth = 1111.11f;
        w.ShowSamplerDepth();
        found << windowfit::look(w, "frmFluidSampler-trip-down-1024x768");
        w.cmdaction[2].Click();
        w.cmdaction[3].Click();  // the sample taken
        w.cmdaction[4].Click();  // back to the surface
        w.ShowSamplerDepth();
        found << windowfit::look(w, "frmFluidSampler-trip-up-1024x768");
        w.cmdaction[4].Click();
        w.cmdaction[5].Click();
        w.cmdaction[6].Click();  // the last reset, ended by "Done"
        found << windowfit::look(w, "frmFluidSampler-complete-1024x768");
        w.cmdclose.Click();
    });
    controls(screen).comwatersampler->click();
    EXPECT_EQ(runs, QStringList({"0", "3", "6"}));
    expectAllSeenAndFitting({"frmFluidSampler"});
}
