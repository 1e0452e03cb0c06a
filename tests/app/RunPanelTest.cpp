#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <optional>

#include "ShellTestSupport.h"
#include "WindowFit.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenRun.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/ToolDatabaseRecords.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/Odometer.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/StatusBar.h"
#include "runs/AcquireRun.h"
#include "runs/DemoRun.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmDataFileExists.h"
#include "runs/frmDeviation.h"
#include "runs/frmWinchRun.h"
#include "setup/frmSetup.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

// The panel's controls as the operator sees them, for comparing before and after.
QStringList controlsOf(const RunPanel& p) {
    QStringList out;
    for (const RunPanelButton* b :
         {&p.comrunwinch, &p.comstartlogging, &p.comstoplogging, &p.comabortdemo,
          &p.comcontrolwinch, &p.comcalipercontrol, &p.comwatersampler})
        out << QString("%1 %2 %3").arg(b->caption).arg(b->visible).arg(b->enabled);
    out << QString::number(p.chkrecording) << p.chkrecordingCaption
        << QString::number(p.lbrecording) << logDirectionField(p.direction)
        << QString::number(p.framewinchVisible) << QString::number(p.picstopwinchVisible)
        << QString::number(p.lbstopwinchVisible) << QString::number(p.LoggingframeVisible);
    return out;
}

class RunPanelTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        RunRoutines& r = runRoutines();
        r.Vek_AcquireData_Pulse = [this] { ran("pulse"); };
        r.Vek_AcquireData_Sonic = [this] { ran("sonic"); };
        r.Vek_AcquireData_Demo = [this] {
            ran("demo");
            return false;
        };
        IntroScreenHooks& h = introScreenHooks();
        h.frmSonicSetup = [this] { order << "frmSonicSetup"; };
        h.frmWinchRun = [this] { order << "frmWinchRun"; };
        h.frmCaliperControl = [this] { order << "frmCaliperControl"; };
        h.frmFluidSampler = [this] { order << "frmFluidSampler"; };
        h.frmDepthChange = [this] { order << "frmDepthChange"; };
        equipmentState().CurrentToolRec.ToolID = "K289";
        linkState().VekModel = VekBoxModel::Vek4;
        appState().ProgramMode = ProgramMode::Acquire;
        appState().ProgramState = ProgramState::Standby;
        runPanel().LoggingframeVisible = true;
        runPanel().changed();
    }

    // What the run routine finds when Start hands over to it.
    struct AtRun {
        QString routine;
        bool startEnabled = true;
        bool runWinchShown = true;
        bool stopHintShown = false;
        bool demoStopShown = false;
        QRect stopHint;    // where the shown hint stands on the screen
        QRect logPicture;  // and the log picture
        bool recordData = false;
        float lastRecordedDepth = 0;
        bool menusEnabled = true;
        platform::COLORREF logBack = 0;
        bool bannerShown = false;
        bool depthTimerOn = true;
        qint64 atMs = 0;
        bool caliperShown = true;
        bool winchFrameShown = true;
        bool firstFilterChosen = false;
        int lineThickness = 0;
    };
    void ran(const QString& routine) {
        order << routine;
        AtRun a;
        a.routine = routine;
        const RunPanel& p = runPanel();
        a.startEnabled = p.comstartlogging.enabled;
        a.runWinchShown = p.comrunwinch.visible;
        a.stopHintShown = !controls(screen).lbstopwinch->isHidden();
        a.demoStopShown = !controls(screen).picstopwinch->isHidden();
        for (QWidget* hint : {static_cast<QWidget*>(controls(screen).lbstopwinch),
                              static_cast<QWidget*>(controls(screen).picstopwinch)})
            if (hint->isVisible())
                a.stopHint = QRect(hint->mapToGlobal(QPoint(0, 0)), hint->size());
        a.logPicture = QRect(controls(screen).pictlog->mapToGlobal(QPoint(0, 0)),
                             controls(screen).pictlog->size());
        a.recordData = runState().RecordData;
        a.lastRecordedDepth = decodedScan().LastRecordedDepth;
        a.menusEnabled =
            controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled();
        a.logBack = controls(screen).pictlog->BackColor();
        a.bannerShown = !controls(screen).img_information->isHidden();
        a.depthTimerOn = depthPollOn();
        a.atMs = clock().elapsedMs();
        a.caliperShown = !controls(screen).comcalipercontrol->isHidden();
        a.winchFrameShown = !controls(screen).framewinch->isHidden();
        a.firstFilterChosen =
            controls(screen).framescale->findChild<QRadioButton*>("newoptfilter0")->isChecked();
        a.lineThickness = liveDisplayTable().AcqLineThickness;
        runs.push_back(a);
    }
    void setRecording(bool on) {
        controls(screen).chkrecording->click();
        if (runPanel().chkrecording != on) controls(screen).chkrecording->click();
        ASSERT_EQ(controls(screen).chkrecording->isChecked(), on);
    }

    IntroScreen* screen = nullptr;
    QStringList order;
    std::vector<AtRun> runs;
};

TEST_F(RunPanelTest, StartPreparesThePanelAndHandsOverToThePulseRun) {
    const platform::COLORREF ownBack = controls(screen).pictlog->BackColor();
    setDepthPoll(true);
    // What the last run left: its speed reference and depth poll, and the depth of its last
    // recorded scan.
    runState().SpeedRefTick = 77;
    runState().LastPollTick = 55;
    decodedScan().LastRecordedDepth = 123.4f;
    // A caliper tool's arm button leaves the panel for the run; the winch frame goes too; the
    // live logs start unfiltered with the scale frame's line thickness.
    equipmentState().CurrentToolRec.CaliperArm = 1;
    runPanel().comcalipercontrol.visible = true;
    runPanel().framewinchVisible = true;
    runPanel().changed();
    controls(screen).framescale->findChild<QRadioButton*>("newoptfilter1")->setChecked(true);
    controls(screen).framescale->findChild<QLineEdit*>("newlinethickness")->setText("3");
    const qint64 t0 = clock().elapsedMs();

    controls(screen).comstartlogging->click();

    ASSERT_EQ(runs.size(), 1u);
    const AtRun& a = runs[0];
    EXPECT_EQ(a.routine, "pulse");
    EXPECT_FALSE(a.startEnabled);
    EXPECT_FALSE(a.runWinchShown);
    EXPECT_TRUE(a.stopHintShown);
    EXPECT_FALSE(a.demoStopShown);
    EXPECT_TRUE(a.recordData);
    EXPECT_EQ(a.lastRecordedDepth, -9999.0f);
    EXPECT_FALSE(a.menusEnabled);
    EXPECT_EQ(a.logBack, platform::QBColor(15));
    EXPECT_EQ(appState().SavedLogBackColor, ownBack);
    EXPECT_TRUE(a.bannerShown);
    // From standby the depth polling stops and the box is given its 1.5 s after the banner's.
    EXPECT_FALSE(a.depthTimerOn);
    EXPECT_GE(a.atMs - t0, 1700);
    EXPECT_EQ(runState().SpeedRefTick, 0);
    EXPECT_EQ(runState().LastPollTick, 0);
    EXPECT_FALSE(a.caliperShown);
    EXPECT_FALSE(a.winchFrameShown);
    EXPECT_TRUE(a.firstFilterChosen);
    EXPECT_EQ(a.lineThickness, 3);
    EXPECT_TRUE(controls(screen).comstartlogging->isHidden() == false &&
                !controls(screen).comstartlogging->isEnabled());

    // Stop, pressed inside the run, gives the picture its colour back and ends the loop.
    runState().LoggingActive = true;
    screen->comstoplogging_Click();
    EXPECT_FALSE(runState().LoggingActive);
    EXPECT_EQ(controls(screen).pictlog->BackColor(), ownBack);
}

// Stop shows the hourglass until the run it ends puts the pointer back. After a run that ended by
// a fault (a lost link, a buffer overflow) Stop stays enabled with no run to end: the pointer stays
// free there. A demonstration's pass, its scans over, calls Stop itself and pauses under the
// hourglass before the next pass.
TEST_F(RunPanelTest, StopShowsTheHourglassOnlyWhileARunIsThereToEnd) {
    struct Case {
        bool logging, routineGoing, hourglass;
    };
    for (const Case c :
         {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
        screen->setBusyPointer(false);
        runState().LoggingActive = c.logging;
        std::optional<RunGoingFlag> going;
        if (c.routineGoing) going.emplace();
        screen->comstoplogging_Click();
        EXPECT_FALSE(runState().LoggingActive);
        EXPECT_EQ(screen->cursor().shape() == Qt::WaitCursor, c.hourglass)
            << c.logging << c.routineGoing;
    }
}

TEST_F(RunPanelTest, EachToolAndModeRunsItsOwnWindowsAndRoutine) {
    struct Case {
        const char* tool;
        VekBoxModel model;
        bool demo;
        QStringList order;
    } cases[] = {
        {"K305", VekBoxModel::Vek4, false, {"frmDeviation", "pulse"}},
        {"K318", VekBoxModel::Vek4, false, {"frmSonicSetup", "sonic"}},
        {"K289", VekBoxModel::Vek2Plus, false, {"pulse"}},
        {"K289", VekBoxModel::Vek4, true, {"demo"}},
    };
    for (const Case& c : cases) {
        order.clear();
        runs.clear();
        // As the previous run's end leaves the panel.
        runPanel().lbstopwinchVisible = false;
        runPanel().picstopwinchVisible = false;
        runPanel().changed();
        equipmentState().CurrentToolRec.ToolID = c.tool;
        linkState().VekModel = c.model;
        runState().DemoMode = c.demo;
        runState().DemoRunCount = 0;
        if (QString(c.tool) == "K305")
            modal.expect("frmDeviation", [this](QDialog& d) {
                order << "frmDeviation";
                static_cast<frmDeviation&>(d).declination.setText("12.5");
                static_cast<frmDeviation&>(d).comcontinue->click();
            });
        screen->comstartlogging_Click();
        EXPECT_EQ(order, c.order) << c.tool << " " << vekBoxModelName(c.model).toStdString();
        if (c.demo) {
            ASSERT_EQ(runs.size(), 1u);
            EXPECT_TRUE(runs[0].demoStopShown);
            EXPECT_FALSE(runs[0].stopHintShown);
        }
    }
    EXPECT_FLOAT_EQ(runState().MagneticDeclination, 12.5f);
}

TEST_F(RunPanelTest, TheStopHintStandsBesideTheLogPictureNotOverIt) {
    setupsideframe(2530);
    showSampleRunPanel("K289 Fluid conductivity - temperature - gamma");
    for (const bool demo : {false, true}) {
        runs.clear();
        runState().DemoMode = demo;
        runPanel().lbstopwinchVisible = false;
        runPanel().picstopwinchVisible = false;
        runPanel().comstartlogging.enabled = true;
        runPanel().changed();
        screen->comstartlogging_Click();
        ASSERT_EQ(runs.size(), 1u);
        const AtRun& a = runs[0];
        ASSERT_FALSE(a.stopHint.isEmpty()) << demo;
        EXPECT_FALSE(a.stopHint.intersects(a.logPicture)) << demo;
        EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(a.stopHint)) << demo;
        EXPECT_TRUE(controls(screen).SideFrame->geometry().contains(
            controls(screen).SideFrame->parentWidget()->mapFromGlobal(a.stopHint.topLeft())))
            << demo;
    }
}

TEST_F(RunPanelTest, SonicToolOnAVek2PlusNeverReachesTheRecordingQuestion) {
    equipmentState().CurrentToolRec.ToolID = "K318    ";
    linkState().VekModel = VekBoxModel::Vek2Plus;
    setRecording(false);
    const QStringList before = controlsOf(runPanel());
    msgbox.expect(vbOK, "The SONIC tool will only operate with\r\na Vek4 control box.");
    controls(screen).comstartlogging->click();
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Sonic tool compatability");
    EXPECT_TRUE(order.isEmpty());
    EXPECT_EQ(controlsOf(runPanel()), before);
}

TEST_F(RunPanelTest, NoToRecordingOffLeavesEveryControlAndDemoRestartsAskOnce) {
    setRecording(false);
    EXPECT_EQ(controls(screen).chkrecording->text(), "Record data - OFF");
    const QStringList before = controlsOf(runPanel());
    const platform::COLORREF back = controls(screen).pictlog->BackColor();
    msgbox.expect(vbNo,
                  "You currently have recording mode set to OFF.  No data will be written "
                  "to file.  Is this OK ? ");
    controls(screen).comstartlogging->click();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(controlsOf(runPanel()), before);
    EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
    EXPECT_EQ(controls(screen).pictlog->BackColor(), back);
    EXPECT_TRUE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());

    // A demo replay asks on its first start only; its restarts go straight on.
    runState().DemoMode = true;
    msgbox.expect(vbYes, "recording mode set to OFF");
    screen->comstartlogging_Click();
    screen->comstartlogging_Click();
    screen->comstartlogging_Click();
    EXPECT_EQ(msgbox.shown().size(), 2u);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_FALSE(runs[2].recordData);
    EXPECT_EQ(runState().DemoRunCount, 3);
}

TEST_F(RunPanelTest, ARepeatingDemoRunsEachPassFromStartsLoopNeverInsideThePassBefore) {
    setRecording(false);
    runState().DemoMode = true;
    equipmentState().CurrentToolRec.ToolID = "K101";
    int passes = 0;
    int depth = 0;
    int deepest = 0;
    runRoutines().Vek_AcquireData_Demo = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        ++passes;
        // Each pass finds Start's whole sequence done again: the panel prepared, menus off.
        EXPECT_FALSE(runPanel().comstartlogging.enabled);
        EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());
        --depth;
        return passes < 3;
    };
    msgbox.expect(vbYes, "recording mode set to OFF");
    screen->comstartlogging_Click();
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(runState().DemoRunCount, 3);
    EXPECT_EQ(msgbox.shown().size(), 1u);  // asked on the first pass only
}

// Start with its run routine not installed is a fault naming the routine, never a message that
// the run is not in this version.
TEST_F(RunPanelTest, ARunRoutineNotInstalledIsAFaultNamingIt) {
    runRoutines().Vek_AcquireData_Pulse = nullptr;
    try {
        screen->comstartlogging_Click();
        ADD_FAILURE() << "no fault";
    } catch (const platform::RuntimeFault& fault) {
        EXPECT_EQ(fault.number(), platform::errApplicationDefined);
        EXPECT_EQ(fault.description(), "runRoutines.Vek_AcquireData_Pulse not installed");
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(RunPanelTest, LoggingTimeTexts) {
    const QDateTime now(QDate(2026, 12, 13), QTime(10, 0, 0));
    struct Case {
        qint16 toggle;
        float minutes;
        qint32 hours;
        float part;
        const char* text;
    } cases[] = {
        {1, 12.5f, 0, 12.5f, " Elapsed logging time  12.5 mins"},
        {1, 60.0f, 1, 0.0f, " Elapsed logging time  1hr  0 mins"},
        {1, 119.9f, 1, 60.0f, " Elapsed logging time  1hr  60 mins"},
        {1, 120.0f, 2, 0.0f, " Elapsed logging time  2hrs  0 mins"},
        {2, 0.0f, 0, 0.0f, " Time to completion unknown"},
        {2, -1.0f, 0, -1.0f, " Time to completion unknown"},
        {2, 45.3f, 0, 45.3f, " Finish in  45.3 mins at 10:45"},
        {2, 90.0f, 1, 30.0f, " Completed  1hr  30 mins at 11:30"},
        {2, 150.0f, 2, 30.0f, " Completed  2hrs  30 mins at 12:30"},
    };
    for (const Case& c : cases) {
        RunState run;
        run.TimeDisplayToggle = c.toggle;
        if (c.toggle == 1) {
            run.ElapsedMinutes = c.minutes;
            run.ElapsedHours = c.hours;
            run.ElapsedMinutesPart = c.part;
        } else {
            run.RemainingMinutes = c.minutes;
            run.RemainingHours = c.hours;
            run.RemainingMinutesPart = c.part;
        }
        EXPECT_EQ(loggingTimeText(run, now), c.text);
    }
}

TEST_F(RunPanelTest, TheFinishEstimateAlternatesOnDepthRunsOnly) {
    RunState& run = runState();
    run.ElapsedMinutes = run.ElapsedMinutesPart = 3.5f;
    run.RemainingMinutes = -1;
    run.TimeDisplayToggle = 1;
    controls(screen).LoggingTime.setEnabled(true);
    auto texts = [&](int ticks) {
        QStringList shown;
        for (int i = 0; i < ticks; ++i) {
            clock().advance(5000);
            shown << linkScreen().StatusText;
        }
        return shown;
    };
    settings().LoggingMethod = SamplingMethod::Depth;
    const QString elapsed = " Elapsed logging time  3.5 mins";
    const QString unknown = " Time to completion unknown";
    EXPECT_EQ(texts(3), QStringList({unknown, elapsed, unknown}));
    settings().LoggingMethod = SamplingMethod::Time;
    EXPECT_EQ(texts(2), QStringList({elapsed, elapsed}));
    controls(screen).LoggingTime.setEnabled(false);
}

TEST_F(RunPanelTest, DirectionDoubleClickActsOnlyWhenNothingRuns) {
    struct Case {
        ProgramState state;
        bool demo;
        bool stopEnabled;
        bool acts;
    } cases[] = {
        {ProgramState::Off, false, false, true},      {ProgramState::Off, false, true, false},
        {ProgramState::Off, true, false, false},      {ProgramState::RunWinch, false, false, false},
        {ProgramState::Acquire, false, false, false},
    };
    for (const Case& c : cases) {
        RunPanel& p = runPanel();
        p.direction = LogDirection::Down;
        p.comstoplogging.enabled = c.stopEnabled;
        p.changed();
        equipmentState().LogDirection = LogDirection::Down;
        appState().ProgramState = c.state;
        runState().DemoMode = c.demo;
        screen->imgdirection_DblClick();
        const LogDirection expected = c.acts ? LogDirection::Up : LogDirection::Down;
        EXPECT_EQ(p.direction, expected) << int(c.state);
        EXPECT_EQ(equipmentState().LogDirection, expected) << int(c.state);
        EXPECT_EQ(controls(screen).lbdirection->text(), c.acts ? "UP" : "DOWN") << int(c.state);
    }
    // Up and back down; the setup window's direction follows.
    appState().ProgramState = ProgramState::Off;
    screen->imgdirection_DblClick();
    EXPECT_EQ(settings().LogDirection, LogDirection::Up);
    screen->imgdirection_DblClick();
    EXPECT_EQ(controls(screen).lbdirection->text(), "DOWN");
    EXPECT_EQ(runPanel().direction, LogDirection::Down);
    EXPECT_EQ(settings().LogDirection, LogDirection::Down);
    setupModel().showSettings();
    EXPECT_EQ(setupModel().setup_logdirection.Text(), "DOWN");
}

TEST_F(RunPanelTest, SmallButtonsSwitchesAndOdometer) {
    // Recording lamp and counts.
    runPanel().ScansOnFile = "120";
    runPanel().LastValidDepth = "35.20";
    setRecording(false);
    EXPECT_EQ(runPanel().lbrecording, 12);
    EXPECT_TRUE(controls(screen).ScansOnFile->text().isEmpty());
    EXPECT_TRUE(controls(screen).LastValidDepth->text().isEmpty());
    setRecording(true);
    EXPECT_EQ(controls(screen).chkrecording->text(), "Record data - ON");
    EXPECT_EQ(runPanel().lbrecording, 10);

    // The demo's winch switch.
    runPanel().comcontrolwinch.visible = true;
    runPanel().changed();
    controls(screen).comcontrolwinch->click();
    EXPECT_TRUE(runState().WinchRunning);
    EXPECT_EQ(controls(screen).comcontrolwinch->text(), "Stop the winch");
    controls(screen).comcontrolwinch->click();
    EXPECT_FALSE(runState().WinchRunning);
    EXPECT_EQ(controls(screen).comcontrolwinch->text(), "Start the winch");

    // Abort.
    runState().LoggingActive = true;
    screen->comabortdemo_Click();
    EXPECT_TRUE(runState().AbortRun);
    EXPECT_FALSE(runState().LoggingActive);
    EXPECT_TRUE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());

    // The motor windows and the depth preset.
    runPanel().framewinchVisible = true;
    screen->comcalipercontrol_Click();
    EXPECT_FALSE(runPanel().framewinchVisible);
    screen->comwatersampler_Click();
    runDisplays().Odometer[1].Value = 12.5;
    screen->Odometer_DblClick(0);  // the winch moves: nothing
    runDisplays().Odometer[1].Value = 0;
    screen->Odometer_DblClick(1);
    EXPECT_EQ(order, QStringList({"frmCaliperControl", "frmFluidSampler", "frmDepthChange"}));
}

// The pre-run equipment window's Yes lays the panel out through the model; the screen shows it.
TEST_F(RunPanelTest, EquipmentYesForTheFluidSamplerShowsItsButtonAlone) {
    ToolRecord tool;
    tool.ToolID = "K135";
    PreRunSetup setup;
    setup.logdirection = LogDirection::Up;
    runPanel().LoggingframeVisible = false;
    equipmentScreenHooks().showRunPanel(
        runPanelFor(tool, setup, SamplingMethod::Depth, DepthUnits::Metres));
    EXPECT_FALSE(controls(screen).Loggingframe->isHidden());
    EXPECT_FALSE(controls(screen).comwatersampler->isHidden());
    for (QWidget* w : {static_cast<QWidget*>(controls(screen).comstartlogging),
                       static_cast<QWidget*>(controls(screen).comstoplogging),
                       static_cast<QWidget*>(controls(screen).comrunwinch),
                       static_cast<QWidget*>(controls(screen).lbdirection)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(controls(screen).Loggingframe->height(), platform::twipsToPixelsY(1000));
    EXPECT_EQ(controls(screen).comwatersampler->pos(),
              QPoint(platform::twipsToPixelsX(60), platform::twipsToPixelsY(240)));
}

// A caliper tool's panel keeps Start and "Caliper arm" off until steps are done, and says which:
// the winch run with its direction swapped to UP and Ready, then the arm's window and its OK.
TEST_F(RunPanelTest, ACaliperToolsPanelSaysWhichStepEnablesItsButtons) {
    ToolRecord tool;
    tool.ToolID = "K160";
    tool.CaliperArm = 1;
    equipmentState().CurrentToolRec = tool;
    PreRunSetup setup;
    setup.logdirection = LogDirection::Down;
    settings().LogDirection = LogDirection::Down;
    equipmentScreenHooks().showRunPanel(
        runPanelFor(tool, setup, SamplingMethod::Depth, DepthUnits::Metres));
    auto* steps = controls(screen).Loggingframe->findChild<QLabel*>("lbcalipersteps");
    ASSERT_NE(steps, nullptr);
    auto shown = [&] { return steps->isHidden() ? QString() : steps->text(); };
    EXPECT_FALSE(runPanel().comstartlogging.enabled);
    EXPECT_FALSE(runPanel().comcalipercontrol.enabled);
    EXPECT_EQ(shown(),
              "A caliper tool logs upwards: \"Run winch\", then \"Swap logging direction\" "
              "to UP and \"Ready to start logging\" enable \"Caliper arm\".");
    // The winch run: the direction swapped, then Ready.
    frmWinchRun::instance().comswap.Click();
    EXPECT_EQ(shown(), "\"Run winch\", then \"Ready to start logging\" enable \"Caliper arm\".");
    frmWinchRun::instance().comready.Click();
    EXPECT_TRUE(runPanel().comcalipercontrol.enabled);
    EXPECT_EQ(shown(), "Open the arm with \"Caliper arm\": OK in its window enables Start.");
    // The arm's window closed with OK: Start is on, nothing waits.
    runPanel().comstartlogging.enabled = true;
    runPanel().changed();
    EXPECT_EQ(shown(), "");
    // Another tool: never a word of it.
    equipmentState().CurrentToolRec.CaliperArm = 0;
    runPanel().comstartlogging.enabled = false;
    runPanel().changed();
    EXPECT_EQ(shown(), "");
}

// The winch-only run on the simulated box: the first powers the tool down, a second does not.
class WinchRunTest : public RunPanelTest {
  protected:
    testing_support::BoxPorts ports{clock()};
};

TEST_F(WinchRunTest, ASecondWinchRunSendsNoPowerDownAndTheTimerPollsTheDepth) {
    veksim::BoxConfig config;
    config.startDepth = 25.0;
    veksim::VekBox& box = ports.installBox(1, config);
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekPort, 1);
    box.clearCommands();
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;

    controls(screen).comrunwinch->click();
    EXPECT_EQ(appState().ProgramState, ProgramState::RunWinch);
    EXPECT_TRUE(depthPollOn());
    EXPECT_FALSE(runPanel().comstartlogging.enabled);
    EXPECT_FALSE(runPanel().comstoplogging.enabled);
    EXPECT_FALSE(runPanel().comcalipercontrol.enabled);
    EXPECT_TRUE(box.commandTexts().contains("X"));
    box.clearCommands();
    controls(screen).comrunwinch->click();
    EXPECT_FALSE(box.commandTexts().contains("X"));
    EXPECT_EQ(order, QStringList({"frmWinchRun", "frmWinchRun"}));

    // Each second the timer reads the depth onto the odometer.
    box.clearCommands();
    clock().advance(1000);
    EXPECT_TRUE(box.commandTexts().contains("D"));
    EXPECT_NEAR(controls(screen).Odometer[0]->Value(), 25.0, 0.01);
    // A tick without a reply keeps the last depth.
    box.faults().silent = true;
    clock().advance(1000);
    EXPECT_NEAR(linkState().CurrentDepth, 25.0f, 0.01f);
    EXPECT_NEAR(controls(screen).Odometer[0]->Value(), 25.0, 0.01);
    setDepthPoll(false);
}

// The box searched again with the winch standing: the one polled at 3.33 m gone, another found
// at 0 m. No speed is worked from a depth of each (the odometer read 6.4 m/min, the 3.33 m
// between the two boxes taken for the winch's travel).
TEST_F(WinchRunTest, ASpeedIsNeverWorkedAcrossTwoBoxes) {
    veksim::BoxConfig first;
    first.startDepth = 3.33;
    ports.installBox(1, first);
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekPort, 1);
    equipmentState().CurrentWinchRec.DepthFactor = 1.0;
    controls(screen).comrunwinch->click();
    const platform::Odometer& speed = *controls(screen).Odometer[1];
    for (int tick = 0; tick < 3; ++tick) clock().advance(1000);
    ASSERT_NEAR(controls(screen).Odometer[0]->Value(), 3.33, 0.01);
    ASSERT_EQ(speed.Value(), 0);

    ports.hangUp(1);
    clock().advance(1000);
    ports.installBox(1, veksim::BoxConfig{});
    Vek_Locate();
    ASSERT_NE(linkState().VekModel, VekBoxModel::None);
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        clock().advance(1000);
        EXPECT_NEAR(controls(screen).Odometer[0]->Value(), 0.0, 0.01);
        EXPECT_EQ(speed.Value(), 0);
    }
    setDepthPoll(false);
}

TEST_F(WinchRunTest, APowerDownThatFailsStopsTheWinchRun) {
    veksim::VekBox& box = ports.installBox(1);
    appState().VekComms = 1;
    Vek_Locate();
    ASSERT_EQ(linkState().VekPort, 1);
    box.faults().statusBits = 0x08;
    // The link reports each command the box refuses, then the panel its own message.
    msgbox.expect(vbOK, "Problems sending this command to Vek > X");
    msgbox.expect(vbOK, "Problems sending this command to Vek > P");
    msgbox.expect(vbOK, "Problems powering down and resetting Vek.\r\nCheck power connections.");
    controls(screen).comrunwinch->click();
    EXPECT_EQ(msgbox.last().title, "Vek error");
    EXPECT_NE(appState().ProgramState, ProgramState::RunWinch);
    EXPECT_FALSE(depthPollOn());
    EXPECT_TRUE(order.isEmpty());
}

}  // namespace

namespace {

// The main screen in acquire mode as the operator sees it before a run: the run panel laid out
// by the equipment window's Yes, a Vek4 interface panel with a tool drawing 110 mA of its 100.
TEST_F(RunPanelTest, MainScreenPictureInAcquireModeWithTheRunPanel) {
    linkState().VekModel = VekBoxModel::Vek4;
    linkState().VekPort = 1;
    screen->showStatus(" Vek4 on COM1   (Version 4.02)", "VekOK");
    setupsideframe(2530);
    clearlogdisplay();
    // The box search's banner has taken the splash away.
    showinformation("Searching for Vek", " ");
    showinformation("", "");
    linkScreen().Interface = *interfaceFrameLayoutFor(VekBoxModel::Vek4);
    linkScreen().InterfaceLaidOut = true;
    linkScreen().changed();
    showSampleRunPanel("K289 Gamma");

    appState().CurrentShutdown = true;
    equipmentState().CurrentToolRec.MaxCurrent = 100;
    decodedScan().ToolCurrent = 110;
    decodedScan().ToolVoltage = 48.5f;
    linkScreenHooks().showVekCurrent();
    linkState().CurrentDepth = 12.34f;
    Vek_ShowDepthSpeed();
    DoEvents();

    const QPixmap picture = screen->grab();
    const QString path = artefactFolder() + "/main-screen-acquire-run-panel.png";
    ASSERT_TRUE(picture.save(path, "PNG"));

    // The gauge as drawn: magenta to 44 % (110 of 250), then the rest of the orange zone to
    // 48 %, the red zone beyond it.
    const QImage gauge = controls(screen).probecurrent->Image();
    const int w = gauge.width();
    const int y = gauge.height() - 2;
    EXPECT_EQ(QColor(gauge.pixel(int(w * 0.30), y)), QColor(255, 0, 255));
    EXPECT_EQ(QColor(gauge.pixel(int(w * 0.46), y)), QColor(255, 170, 30));
    EXPECT_EQ(QColor(gauge.pixel(int(w * 0.80), y)), QColor(255, 100, 60));
    for (QWidget* shown : {static_cast<QWidget*>(controls(screen).Loggingframe),
                           static_cast<QWidget*>(controls(screen).comstartlogging),
                           static_cast<QWidget*>(controls(screen).comrunwinch),
                           static_cast<QWidget*>(controls(screen).chkrecording),
                           static_cast<QWidget*>(controls(screen).probevoltage)})
        EXPECT_TRUE(shown->isVisible()) << shown->objectName().toStdString();
}

}  // namespace

namespace {

// The main run asks its run-file choice through the shell, which shows the window with the run's
// two labels and leaves the choice in the run's flags.
TEST_F(RunPanelTest, TheRunsFileChoiceIsTheWindowWithTheRunsLabels) {
    runState().AppendToLatestRun = false;
    runState().AbortRun = false;
    modal.expect("frmDataFileExists", [](QDialog& d) {
        auto& w = static_cast<frmDataFileExists&>(d);
        EXPECT_EQ(w.lblastrundate.Caption(), "2 runs, last on 12-Dec-2026");
        EXPECT_EQ(w.lbdepthrange.Caption(), "Depth range 1.00 to 80.00 Metres");
        // As the operator meets it: every control inside, every caption whole.
        d.show();
        const QStringList found = windowfit::look(d, "frmDataFileExists-from-the-run-1024x768");
        EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
        w.optappend.setValue(true);
        w.comproceed.Click();
    });
    acquireRunWindows().frmDataFileExists("2 runs, last on 12-Dec-2026",
                                          "Depth range 1.00 to 80.00 Metres");
    EXPECT_TRUE(runState().AppendToLatestRun);
    EXPECT_FALSE(runState().AbortRun);
}

}  // namespace

// The run's time texts and its stop hint go with the run, however it ends: the status bar reads
// what it read before, unless the after-run review wrote its own text meanwhile.
TEST_F(RunPanelTest, TheRunsTimeTextsAndStopHintGoWithTheRun) {
    const QString before = " Vek2Plus on COM1   (Version 3.1)";
    struct Case {
        const char* ending;
        std::function<void()> run;  // shows the run's texts
        std::function<void()> end;
    } cases[] = {
        {"logging run", [this] { screen->LoggingTime_Timer(); },
         [] { acquireScreen()->setLoggingTimeEnabled(false); }},
        {"demo aborted", [] { demoScreen()->showElapsed(" Elapsed logging run time  0.2 mins"); },
         [this] { screen->comabortdemo_Click(); }},
    };
    for (const Case& c : cases) {
        screen->showStatus(before, "imgcomms");
        RunPanel& panel = runPanel();
        panel.lbstopwinchVisible = true;
        panel.picstopwinchVisible = true;
        panel.changed();
        c.run();
        ASSERT_NE(controls(screen).StatusBar1->panelText(1), before) << c.ending;
        c.end();
        EXPECT_EQ(controls(screen).StatusBar1->panelText(1), before) << c.ending;
        EXPECT_FALSE(controls(screen).lbstopwinch->isVisibleTo(screen)) << c.ending;
        EXPECT_FALSE(controls(screen).picstopwinch->isVisibleTo(screen)) << c.ending;
    }
    // The review chosen after the run has written its own text: it stays.
    screen->LoggingTime_Timer();
    screen->showStatus("Data review mode", "imgmap");
    setmenustate(MenuState::Enabled);
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), "Data review mode");
}

// When a run ends, however it ends, its data lamp rests grey (not green in the phase of its last
// scan) and the progress bar and the panel's counts are empty: nothing on the screen tells of
// scans still coming in.
TEST_F(RunPanelTest, AfterARunTheDataLampProgressAndCountsAreIdle) {
    struct Case {
        const char* ending;
        std::function<void()> end;
    } const cases[] = {
        {"logging run stopped", [] { acquireScreen()->setLoggingTimeEnabled(false); }},
        {"sonic or demo run, menus back", [] { setmenustate(MenuState::Enabled); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        runRoutines().Vek_AcquireData_Pulse = [&c] {
            LinkLamps& lamps = mainScreenLamps();
            lamps.setColour(Lamp::Status_Data, lampGreen());
            linkScreen().ProgressBar1 = 57;
            linkScreen().changed();
            RunPanel& panel = runPanel();
            panel.ScansOnFile = "120";
            panel.LastValidDepth = "12.00";
            panel.changed();
            c.end();
        };
        screen->comstartlogging_Click();
        EXPECT_EQ(mainScreenLamps().colour(Lamp::Status_Data), lampGrey());
        EXPECT_EQ(controls(screen).ProgressBar1->value(), 0);
        EXPECT_EQ(controls(screen).ScansOnFile->text(), "");
        EXPECT_EQ(controls(screen).LastValidDepth->text(), "");
    }
    // Menus coming back with no run started leave the progress of a file being loaded alone.
    linkScreen().ProgressBar1 = 40;
    linkScreen().changed();
    setmenustate(MenuState::Enabled);
    EXPECT_EQ(controls(screen).ProgressBar1->value(), 40);
}

// A time run whose box has fallen silent warns in the status bar; the time texts, every few
// seconds, leave the warning standing until the run takes it back when scans come again.
TEST_F(RunPanelTest, TheTimeTextsLeaveASilentBoxsWarningStanding) {
    screen->showStatus(" Vek4 on COM1", "imgcomms");
    screen->LoggingTime_Timer();
    const QString elapsed = controls(screen).StatusBar1->panelText(1);
    const QString warning = " No data from the Vek for 3 s - check the cable and the box";
    acquireRunState().SilenceShown = true;
    linkScreen().StatusText = warning;
    linkScreen().changed();
    screen->LoggingTime_Timer();
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), warning);

    acquireRunState().SilenceShown = false;
    linkScreen().StatusText = elapsed;
    linkScreen().changed();
    screen->LoggingTime_Timer();
    EXPECT_TRUE(controls(screen).StatusBar1->panelText(1).startsWith(" Elapsed logging time"));
}

// The run's note that its scans stand further apart than its step shows on the run panel, in light
// red, while it has one.
TEST_F(RunPanelTest, TheScanSpacingNoteShowsOnThePanel) {
    setupsideframe(2530);
    QGroupBox* panel = controls(screen).Loggingframe;
    auto* note = panel->findChild<QLabel*>("lbscanspacing");
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->isVisibleTo(panel));
    runPanel().ScanSpacing = "Scans 4.0 cms apart, not 2 cms: slow the winch";
    runPanel().changed();
    EXPECT_TRUE(note->isVisibleTo(panel));
    EXPECT_EQ(note->text(), runPanel().ScanSpacing);
    EXPECT_EQ(note->palette().color(QPalette::WindowText), platform::paletteColour(12));
    // Inside the panel, whole.
    EXPECT_TRUE(panel->contentsRect().contains(note->geometry()));
    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
    runPanel().ScanSpacing.clear();
    runPanel().changed();
    EXPECT_FALSE(note->isVisibleTo(panel));
}

namespace {
// The warnings Qt prints while it lives.
struct QtWarnings {
    QtWarnings() {
        seen().clear();
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg) seen() << text;
            });
    }
    ~QtWarnings() { qInstallMessageHandler(previous); }
    static QStringList& seen() {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};
}  // namespace

// A run's time texts stand beside the clock picture, in the run of the main tools and of the
// sonic tool alike.
TEST_F(RunPanelTest, TheRunsTimeShowsBesideItsClock) {
    platform::StatusBar& bar = *controls(screen).StatusBar1;
    QtWarnings warnings;
    ASSERT_TRUE(acquireScreen());
    acquireScreen()->showClock();
    EXPECT_EQ(bar.panelPicture(1), "imgclock");
    const QImage clock = bar.panelPixmap(1).toImage();
    ASSERT_FALSE(clock.isNull()) << "a gap where the clock should be";
    int inked = 0;
    for (int y = 0; y < clock.height(); ++y)
        for (int x = 0; x < clock.width(); ++x) inked += qAlpha(clock.pixel(x, y)) > 0;
    EXPECT_GT(inked, clock.width() * clock.height() / 3);
    screen->showRunStatus(" Elapsed logging time  1 mins", "imgclock");
    EXPECT_FALSE(bar.panelPixmap(1).isNull());
    EXPECT_TRUE(QtWarnings::seen().isEmpty()) << QtWarnings::seen().join('\n').toStdString();
}

// Once a run shows its clock, nothing that writes the status bar's first panel during the run
// puts the box's lamp back over it: a scan's progress, the time texts, a silent box's warning. The
// run's end takes it away, and the lamp is back.
TEST_F(RunPanelTest, TheRunsClockStandsOverEveryWriteUntilTheRunEnds) {
    platform::StatusBar& bar = *controls(screen).StatusBar1;
    const struct {
        const char* ending;
        std::function<void()> end;
    } endings[] = {
        {"logging run stopped", [] { acquireScreen()->setLoggingTimeEnabled(false); }},
        {"menus back", [] { setmenustate(MenuState::Enabled); }},
    };
    for (const auto& e : endings) {
        SCOPED_TRACE(e.ending);
        screen->showStatus(" Vek4 on COM1", "VekOK");
        acquireScreen()->showClock();
        const std::pair<const char*, std::function<void()>> writes[] = {
            {"a scan's progress",
             [] {
                 linkScreen().ProgressBar1 = 40;
                 linkScreen().changed();
             }},
            {"the time text", [this] { screen->LoggingTime_Timer(); }},
            {"a silent box's warning",
             [] {
                 linkScreen().StatusText = " No data from the Vek for 3 s - check the cable";
                 linkScreen().changed();
             }},
            {"the clock asked again", [] { acquireScreen()->showClock(); }},
        };
        for (const auto& [what, write] : writes) {
            write();
            EXPECT_EQ(bar.panelPicture(1), "imgclock") << what;
        }
        e.end();
        EXPECT_EQ(bar.panelPicture(1), "VekOK");
        linkScreen().ProgressBar1 = 10;
        linkScreen().changed();
        EXPECT_EQ(bar.panelPicture(1), "VekOK") << "the clock came back after the run";
    }
}

// During a run the status bar's panels keep their widths as the time texts change every few
// seconds; after it, a panel fits its text again.
TEST_F(RunPanelTest, TheStatusPanelsStandStillDuringARun) {
    screen->show();
    platform::StatusBar& bar = *controls(screen).StatusBar1;
    screen->showStatus(" Vek4 on COM1", "imgcomms");
    DoEvents();
    const int before = bar.panelWidth(1);
    screen->showRunStatus(" Finish in  45.3 mins at 10:45 and a long way to go", "imgclock");
    DoEvents();
    const int widest = bar.panelWidth(1);
    ASSERT_GT(widest, before);
    const int others = bar.panelWidth(2);
    screen->showRunStatus(" Elapsed logging time  1 mins", "imgclock");
    DoEvents();
    EXPECT_EQ(bar.panelWidth(1), widest);
    EXPECT_EQ(bar.panelWidth(2), others);
    screen->endRunIndicators();
    DoEvents();
    EXPECT_LT(bar.panelWidth(1), widest);
}
