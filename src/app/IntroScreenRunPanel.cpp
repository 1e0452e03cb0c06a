// The main screen's run panel: its controls, how they show the run-panel model, and their
// handlers. The logging run itself runs inside Start's handler; Stop, Abort, the winch switch,
// the odometer and the two timers then run nested inside the run's loop when it yields.

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenImages.h"
#include "app/IntroScreenLive.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "link/CaliperSteps.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Odometer.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "runs/AcquireRun.h"
#include "runs/RunStatusDisplays.h"
#include "runs/StartRules.h"
#include "runs/frmDeviation.h"
#include "setup/SetupModel.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/RunState.h"

namespace {

// Made without text: showButton fills in caption, visibility and enabled state from the model when
// installRunPanel first calls showRunPanel. The parent owns the button.
QPushButton* panelButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    return b;
}

// The object name matters for lbscanspacing and lbcalipersteps: buildRunPanel keeps only local
// pointers to them, and showRunPanel finds them again by name.
QLabel* panelLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

// Copies one way, from model to widget. A caption or enabled state set straight on the widget is
// lost at the next showRunPanel, so change the RunPanelButton instead.
void showButton(QPushButton* widget, const RunPanelButton& state) {
    widget->setText(state.caption);
    widget->setVisible(state.visible);
    widget->setEnabled(state.enabled);
}

// The direction picture: a label that tells of a double-click.
class DoubleClickLabel : public QLabel {
  public:
    using QLabel::QLabel;
    // May stay empty; the event handler tests it before the call.
    std::function<void()> DblClick;

  protected:
    // Accepting the event keeps it from going on to the parent widget.
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        event->accept();
        if (DblClick) DblClick();
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// The view

void IntroScreen::buildRunPanel() {
    // Builds and lays out the widgets only. Apart from the direction picture's double-click,
    // handlers are connected in installRunPanel, which therefore has to run after this.
    Loggingframe = new QGroupBox("Logging", SideFrame);
    Loggingframe->setObjectName("Loggingframe");
    auto* grid = new QGridLayout(Loggingframe);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(3);
    grid->setVerticalSpacing(2);

    comrunwinch = panelButton(Loggingframe, "comrunwinch");
    comstartlogging = panelButton(Loggingframe, "comstartlogging");
    comstoplogging = panelButton(Loggingframe, "comstoplogging");
    comabortdemo = panelButton(Loggingframe, "comabortdemo");
    comcontrolwinch = panelButton(Loggingframe, "comcontrolwinch");
    comcalipercontrol = panelButton(Loggingframe, "comcalipercontrol");
    comwatersampler = panelButton(Loggingframe, "comwatersampler");
    chkrecording = new QCheckBox(Loggingframe);
    chkrecording->setObjectName("chkrecording");
    lbrecording = panelLabel(Loggingframe, "lbrecording");
    lbrecording->setFixedSize(12, 12);
    // Without the automatic fill the label would not paint its Window colour, and that colour is
    // how showRunPanel lights the lamp.
    lbrecording->setAutoFillBackground(true);
    lbrecording->setFrameShape(QFrame::Box);
    auto* direction = new DoubleClickLabel(Loggingframe);
    direction->setObjectName("imgdirection");
    // The double-click arrives as a plain callback and not as a Qt signal, so it is put through
    // handleEvent here by hand, as the odometers' double-clicks are in installRunPanel.
    direction->DblClick = [this] { platform::handleEvent([this] { imgdirection_DblClick(); }); };
    imgdirection = direction;
    imgdirection->setFixedSize(24, 24);
    imgdirection->setScaledContents(true);
    lbdirection = panelLabel(Loggingframe, "lbdirection");
    QFont bold = lbdirection->font();
    bold.setBold(true);
    lbdirection->setFont(bold);
    Logging_method = panelLabel(Loggingframe, "Logging_method");
    Logging_method->setWordWrap(true);
    LastValidDepth = panelLabel(Loggingframe, "LastValidDepth");
    ScansOnFile = panelLabel(Loggingframe, "ScansOnFile");
    QLabel* spacing = panelLabel(Loggingframe, "lbscanspacing");
    spacing->setWordWrap(true);
    QPalette red = spacing->palette();
    red.setColor(QPalette::WindowText, platform::paletteColour(12));
    spacing->setPalette(red);
    // Which step enables a caliper tool's Start and "Caliper arm".
    QLabel* caliperSteps = panelLabel(Loggingframe, "lbcalipersteps");
    caliperSteps->setWordWrap(true);

    // The counter moves on only with the last widget of a grid row: comrunwinch takes row 0, Start
    // and Stop share row 1, and comabortdemo gets row 2.
    int row = 0;
    grid->addWidget(comrunwinch, row++, 0, 1, 3);
    grid->addWidget(comstartlogging, row, 0, 1, 2);
    grid->addWidget(comstoplogging, row++, 2);
    // The demo's buttons each take the panel's width: "Start the winch" shows whole.
    grid->addWidget(comabortdemo, row++, 0, 1, 3);
    grid->addWidget(comcontrolwinch, row++, 0, 1, 3);
    grid->addWidget(comcalipercontrol, row++, 0, 1, 3);
    grid->addWidget(caliperSteps, row++, 0, 1, 3);
    grid->addWidget(comwatersampler, row++, 0, 1, 3);
    // The lamp and the switch share the panel's whole width: "Record data - OFF", the longer
    // caption (a demonstration shows it), shows whole.
    auto* recording = new QHBoxLayout;
    recording->setSpacing(2);
    recording->addWidget(lbrecording);
    recording->addWidget(chkrecording, 1);
    grid->addLayout(recording, row++, 0, 1, 3);
    grid->addWidget(imgdirection, row, 0, Qt::AlignCenter);
    grid->addWidget(lbdirection, row, 1);
    grid->addWidget(Logging_method, row++, 2);
    grid->addWidget(ScansOnFile, row++, 0, 1, 3);
    grid->addWidget(LastValidDepth, row++, 0, 1, 3);
    grid->addWidget(spacing, row++, 0, 1, 3);
    // By now row is 12, one below the scan spacing label in row 11. The empty row takes all spare
    // height, which keeps the controls together at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    // Spare width is shared one to two between columns 1 and 2, while column 0 gets none of it.
    grid->setColumnStretch(2, 2);
}

// Joins the built widgets to their handlers and the run-panel model to this screen, then shows the
// model once so that the panel does not start with empty buttons.
void IntroScreen::installRunPanel() {
    auto click = [this](QPushButton* b, void (IntroScreen::*handler)()) {
        platform::onEvent(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    click(comstartlogging, &IntroScreen::comstartlogging_Click);
    click(comstoplogging, &IntroScreen::comstoplogging_Click);
    click(comrunwinch, &IntroScreen::comrunwinch_Click);
    click(comabortdemo, &IntroScreen::comabortdemo_Click);
    click(comcontrolwinch, &IntroScreen::comcontrolwinch_Click);
    click(comcalipercontrol, &IntroScreen::comcalipercontrol_Click);
    click(comwatersampler, &IntroScreen::comwatersampler_Click);
    // The tick goes into the model first because chkrecording_Click reads it from there. The
    // signal is clicked, which setChecked does not raise, so showRunPanel can set the box without
    // running the handler again.
    platform::onEvent(chkrecording, &QCheckBox::clicked, this, [this](bool ticked) {
        runPanel().chkrecording = ticked;
        chkrecording_Click();
    });
    // Both odometers report to one handler, and i is captured by value so that each keeps its own
    // index.
    for (int i = 0; i < 2; ++i)
        Odometer[size_t(i)]->DblClick = [this, i] {
            platform::handleEvent([this, i] { Odometer_DblClick(i); });
        };
    depthPoll().onPolled = [] {
        Vek_ShowDepthSpeed();
        introScreenHooks().ShowDistanceLeft();
    };
    LoggingTime.setOnTick([this] { LoggingTime_Timer(); });

    // Code that changes the panel edits the RunPanel fields and then calls changed(); this
    // callback is what brings the edit to the screen.
    runPanel().onChanged = [this] { showRunPanel(); };
    runPanelHooks().clearlogdisplay = [] { clearlogdisplay(); };
    runPanelHooks().setprogrammode = [](ProgramMode mode) { setprogrammode(mode); };
    runPanelHooks().setunitlabels = [](int which) { setunitlabels(which); };
    showRunPanel();
}

// The onChanged callback holds this screen's pointer, so it has to go before the screen does: a
// later change of the model would otherwise call into a destroyed object.
void IntroScreen::removeRunPanel() {
    runPanel().onChanged = nullptr;
    runPanelHooks().clearlogdisplay = nullptr;
    runPanelHooks().setprogrammode = nullptr;
    runPanelHooks().setunitlabels = nullptr;
}

// Copies the whole model at every change, whichever field moved. The order counts: texts and
// visibility come first, because the frame's height is worked out from them, and the stop-winch
// notices are placed last, under the finished frame.
void IntroScreen::showRunPanel() {
    const RunPanel& p = runPanel();
    showButton(comrunwinch, p.comrunwinch);
    showButton(comstartlogging, p.comstartlogging);
    showButton(comstoplogging, p.comstoplogging);
    showButton(comabortdemo, p.comabortdemo);
    showButton(comcontrolwinch, p.comcontrolwinch);
    showButton(comcalipercontrol, p.comcalipercontrol);
    showButton(comwatersampler, p.comwatersampler);
    auto* caliperSteps = Loggingframe->findChild<QLabel*>("lbcalipersteps");
    caliperSteps->setText(caliperStepsText(p));
    // An empty text hides the label, so its grid row takes no height.
    caliperSteps->setVisible(!caliperSteps->text().isEmpty());
    // Tick, caption, enabled state and lamp colour come together from one function that also sees
    // DemoMode, so they are not simply the fields that chkrecording_Click wrote.
    const RecordingSwitchShown recording = recordingSwitchShown(p, runState().DemoMode);
    chkrecording->setChecked(recording.ticked);
    chkrecording->setText(recording.caption);
    chkrecording->setEnabled(recording.enabled);
    QPalette lamp = lbrecording->palette();
    lamp.setColor(QPalette::Window, platform::paletteColour(recording.lamp));
    lbrecording->setPalette(lamp);
    ScansOnFile->setText(p.ScansOnFile);
    LastValidDepth->setText(p.LastValidDepth);
    auto* spacing = Loggingframe->findChild<QLabel*>("lbscanspacing");
    spacing->setText(p.ScanSpacing);
    spacing->setVisible(!p.ScanSpacing.isEmpty());
    // The text and the picture both follow p.direction; a value other than Up gets the down
    // picture.
    lbdirection->setText(logDirectionField(p.direction));
    imgdirection->setPixmap(
        introScreenImage(p.direction == LogDirection::Up ? "imgup" : "imgdown"));
    Logging_method->setText(p.Logging_method);
    for (QWidget* w : {static_cast<QWidget*>(imgdirection), static_cast<QWidget*>(lbdirection),
                       static_cast<QWidget*>(Logging_method)})
        w->setVisible(p.directionVisible);
    // The panel's height, or more while the demo's buttons need it; the sampler's button alone
    // keeps the smaller panel.
    const QRect frame = Loggingframe->geometry();
    const bool samplerAlone = p.comwatersampler.visible && !p.comstartlogging.visible;
    // heightForWidth counts the wrapped labels at the present width. It gives -1 where a layout
    // has no such dependence, and the minimum size hint then wins the comparison.
    const int contents = samplerAlone ? 0
                                      : std::max(Loggingframe->heightForWidth(frame.width()),
                                                 Loggingframe->minimumSizeHint().height());
    // Position and width stay; only the height changes. With 200 pixels from the model and
    // contents needing 240, the frame gets 240; with the sampler alone contents is 0 and the
    // model's height stands.
    Loggingframe->setGeometry(frame.x(), frame.y(), frame.width(),
                              std::max(platform::twipsToPixelsY(p.LoggingframeHeight), contents));
    // The button has to leave the grid before it is moved, since the layout would put it back in
    // its cell at the next pass. It stays a child of Loggingframe.
    if (samplerAlone) {
        // The sampler's button alone in the smaller panel, at its own place.
        Loggingframe->layout()->removeWidget(comwatersampler);
        comwatersampler->move(platform::twipsToPixelsX(p.comwatersamplerLeft),
                              platform::twipsToPixelsY(p.comwatersamplerTop));
    }
    // A sampling operation records no run: the recording switch and the run's counts would
    // stand over the button.
    for (QWidget* w : {static_cast<QWidget*>(chkrecording), static_cast<QWidget*>(lbrecording),
                       static_cast<QWidget*>(ScansOnFile), static_cast<QWidget*>(LastValidDepth)})
        w->setVisible(!samplerAlone);
    Loggingframe->setVisible(p.LoggingframeVisible);
    // The winch panel's frame shows only with controls in it: an empty box would stand in the
    // middle of the log picture.
    framewinch->setVisible(
        p.framewinchVisible &&
        !framewinch->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    // The geometry is read again because the height may just have changed. For a frame at y 100
    // and 200 high, bottom() is 299, so the notices start at 307.
    const QRect under = Loggingframe->geometry();
    picstopwinch->move(under.x(), under.bottom() + 8);
    lbstopwinch->setGeometry(under.x(), under.bottom() + 8, under.width(),
                             lbstopwinch->heightForWidth(under.width()));
    picstopwinch->setVisible(p.picstopwinchVisible);
    lbstopwinch->setVisible(p.lbstopwinchVisible);
}

// ---------------------------------------------------------------------------------------------
// Start

void IntroScreen::comstartlogging_Click() {
    // A repeating demo starts each further pass as a press of Start does: one pass after the
    // other in this loop, never a pass from inside the one before, so the stack stays that of one.
    while (startLoggingSequence()) {
    }
}

// One press of Start, or one pass of a repeating demonstration, from the checks to the end of the
// run. True asks comstartlogging_Click for another pass; a refused start and the two real runs
// give false.
bool IntroScreen::startLoggingSequence() {
    const platform::RoutineScope routineScope("comstartlogging click");
    RunState& run = runState();
    RunPanel& panel = runPanel();
    EquipmentState& equipment = equipmentState();
    const ToolKind& kind = toolKindOf(equipment.CurrentToolRec.ToolID.trimmed());
    // Comes before any change to the panel or the run state, so a refused start returns with
    // nothing here to undo.
    if (!startRunChecks(kind)) return false;
    runFiguresShown_ = true;
    // The start's own yields below must not let anything else talk to the box meanwhile.
    struct StartUnderWay {
        // The object lives until this function returns, so the flag covers the run as well as the
        // preparation and is cleared on every way out, an exception included. Each further
        // demonstration pass sets it anew.
        StartUnderWay() { acquireRunState().StartUnderWay = true; }
        ~StartUnderWay() { acquireRunState().StartUnderWay = false; }
    } const startUnderWay;

    platform::setStep(4);
    // Start is disabled and the panel redrawn before the first DoEvents below; otherwise a second
    // press handled there could begin a start inside this one.
    panel.comstartlogging.enabled = false;
    if (equipment.CurrentToolRec.CaliperArm != 0) panel.comcalipercontrol.visible = false;
    panel.framewinchVisible = false;
    panel.changed();
    // Puts the filter options back to the first one at each start. The live table changes too, but
    // only if a live log has been selected.
    selectFirstFilterOption(*this);

    platform::setStep(5);
    pictlog->Cls();
    DoEvents();
    // The colour must be saved before the next line replaces it: comstoplogging_Click puts this
    // saved value back.
    appState().SavedLogBackColor = pictlog->BackColor();
    pictlog->setBackColor(platform::QBColor(15));

    platform::setStep(6);
    // Zeroed here and in comrunwinch_Click, so no tick from earlier work is carried into the new
    // one.
    run.SpeedRefTick = 0;
    run.LastPollTick = 0;
    setupacquirelogparameters();
    // The scale frame's line thickness as its Apply takes it: a text it would refuse leaves the
    // thickness in force.
    if (const std::optional<double> thickness =
            usableBoxNumber(BoxNumber::LineWidth, lineThicknessText(*this)))
        liveDisplayTable().AcqLineThickness = CInt(*thickness);

    platform::setStep(7);
    // The DoEvents after it lets the message appear before Wait holds up the sequence.
    showinformation("START WINCH WHEN THIS", "MESSAGE DISAPPEARS");
    DoEvents();
    Wait(200);

    platform::setStep(8);
    panel.comrunwinch.enabled = false;
    panel.comrunwinch.visible = false;
    panel.changed();

    platform::setStep(9);
    // The poll stops before the acquisition routine starts, so that the timer and the run do not
    // both talk to the box.
    stopDepthPollForOtherWork();

    platform::setStep(10);
    // Two notices for the same place under the panel: a demonstration shows the picture, a real
    // run the label.
    if (run.DemoMode) {
        panel.picstopwinchVisible = true;
    } else {
        panel.lbstopwinchVisible = true;
    }
    panel.changed();

    platform::setStep(11);
    // Replaces the depth left by the run before.
    decodedScan().LastRecordedDepth = -9999.0f;
    // Takes the tick as it stands at this moment. Later clicks go through chkrecording_Click,
    // which itself writes only to the panel model.
    run.RecordData = panel.chkrecording;

    platform::setStep(12);
    setmenustate(MenuState::Disabled);

    platform::setStep(13);
    // The deviation window is modal, so the run does not begin until it has been closed. A tool
    // that counts as both kinds gets this window and not the sonic one.
    if (kind.deviation) {
        Beep();
        frmDeviation::instance().showModal();
    } else if (kind.sonic) {
        Beep();
        introScreenHooks().frmSonicSetup();
    }

    platform::setStep(14);
    const RunRoutines& routines = runRoutines();
    // Just one routine runs, chosen by tool kind and DemoMode. Only the demonstration's answer is
    // handed back to the loop in comstartlogging_Click; the real runs fall through to false, which
    // ends the loop after one run.
    switch (startRoutineFor(kind, run.DemoMode)) {
        case StartRoutine::Demo:
            return routines.Vek_AcquireData_Demo();
        case StartRoutine::Sonic:
            routines.Vek_AcquireData_Sonic();
            break;
        case StartRoutine::Main:
            routines.Vek_AcquireData_Pulse();
            break;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// The other buttons

void IntroScreen::comrunwinch_Click() {
    pictlog->Cls();
    img_information->hide();
    DoEvents();
    AppState& app = appState();
    // Powering down and resetting is needed only when coming from another state; a press while the
    // state is already RunWinch goes straight to the window.
    if (app.ProgramState != ProgramState::RunWinch) {
        // The poll is switched off and waiting events are handled first, so that no poll falls
        // into the middle of the reset.
        setDepthPoll(false);
        DoEvents();
        Vek_PowerOFF_Reset();
        const LinkState& link = linkState();
        // A status other than the expected one ends the attempt: ProgramState and the buttons stay
        // as they were, and the poll remains off.
        if (link.VekLastStatus != link.VekExpectedStatus) {
            MsgBox("Problems powering down and resetting Vek.\r\nCheck power connections.",
                   vbOKOnly, "Vek error");
            return;
        }
    }
    RunPanel& panel = runPanel();
    panel.comstartlogging.enabled = false;
    panel.comstoplogging.enabled = false;
    panel.comcalipercontrol.enabled = false;
    panel.changed();
    runState().SpeedRefTick = 0;
    runState().LastPollTick = 0;
    setDepthPoll(true);
    // Set before the window opens, so that code running meanwhile sees the winch state;
    // imgdirection_DblClick, for one, then refuses to swap the direction.
    app.ProgramState = ProgramState::RunWinch;
    introScreenHooks().frmWinchRun();
}

// Stop only lowers LoggingActive and leaves the ending to the run, inside whose loop this handler
// is nested. The flag is tested for the hourglass before it is cleared.
void IntroScreen::comstoplogging_Click() {
    // The run that Stop ends puts the pointer back; a demonstration's pass calls Stop itself and
    // keeps the hourglass over its pause before the next pass. After a run that ended by a fault
    // Stop stays enabled with no run left to end, and nothing would take an hourglass away.
    if (runState().LoggingActive || acquireRunState().RunGoing) setBusyPointer(true);
    // Puts back the colour that startLoggingSequence saved in step 5.
    pictlog->setBackColor(appState().SavedLogBackColor);
    framebullseye->hide();
    runState().LoggingActive = false;
}

void IntroScreen::comabortdemo_Click() {
    // Stop and Abort both clear LoggingActive; AbortRun is what tells them apart.
    runState().AbortRun = true;
    runState().LoggingActive = false;
    setmenustate(MenuState::Enabled);
}

void IntroScreen::comcontrolwinch_Click() {
    RunState& run = runState();
    // Only the flag and the caption change here. The caption names what the next press will do, so
    // a running winch shows "Stop the winch".
    run.WinchRunning = !run.WinchRunning;
    runPanel().comcontrolwinch.caption = run.WinchRunning ? "Stop the winch" : "Start the winch";
    runPanel().changed();
}

void IntroScreen::comcalipercontrol_Click() {
    runPanel().framewinchVisible = false;
    runPanel().changed();
    introScreenHooks().frmCaliperControl();
}

void IntroScreen::comwatersampler_Click() {
    introScreenHooks().frmFluidSampler();
}

void IntroScreen::chkrecording_Click() {
    // Works from the model's tick, not the widget's, so a caller must set panel.chkrecording
    // first, as the check box's own connection does.
    RunPanel& panel = runPanel();
    if (panel.chkrecording) {
        panel.chkrecordingCaption = "Record data - ON";
        panel.lbrecording = 10;
    } else {
        panel.chkrecordingCaption = "Record data - OFF";
        panel.lbrecording = 12;
        // With recording off, the counts of an earlier recording would be misleading, so both
        // texts are emptied.
        panel.ScansOnFile.clear();
        panel.LastValidDepth.clear();
    }
    panel.changed();
}

void IntroScreen::imgdirection_DblClick() {
    RunPanel& panel = runPanel();
    // The direction can be swapped only outside a demonstration, with Stop disabled and the
    // program state Off; otherwise the double-click does nothing.
    if (runState().DemoMode || panel.comstoplogging.enabled ||
        appState().ProgramState != ProgramState::Off)
        return;
    swapLogDirection();
}

// Both odometers lead to the same window, so Index plays no part: the standstill test reads
// Odometer[1] whichever was clicked.
void IntroScreen::Odometer_DblClick(int Index) {
    (void)Index;
    // The box's depth is set only while the winch stands still.
    if (runDisplays().Odometer[1].Value != 0) return;
    introScreenHooks().frmDepthChange();
}

// ---------------------------------------------------------------------------------------------
// Timers

QString loggingTimeText(const RunState& run, const QDateTime& now) {
    // Toggle 2 asks for the remaining time, any other value for the elapsed time. ElapsedMinutes
    // is the total that picks the wording and the Part field is the minutes beside the hours: 75
    // minutes reads 1 "hr" and 15, 125 reads 2 "hrs" and 5.
    if (run.TimeDisplayToggle != 2) {
        const QString head = " Elapsed logging time ";
        if (run.ElapsedMinutes < 60) return head + Str(run.ElapsedMinutesPart) + " mins";
        return head + Str(run.ElapsedHours) + (run.ElapsedMinutes < 120 ? "hr " : "hrs ") +
               Str(run.ElapsedMinutesPart) + " mins";
    }
    // Zero or less counts as no estimate, so no finishing time is worked out from it.
    if (run.RemainingMinutes <= 0) return " Time to completion unknown";
    // The remaining time is rounded to whole minutes before it becomes seconds: 30.4 minutes gives
    // 30, or 1800 seconds, so at 10:15 the text says 10:45.
    const QString at =
        " mins at " +
        Format(now.addSecs(qint64(roundHalfEven(run.RemainingMinutes)) * 60), "hh:mm");
    if (run.RemainingMinutes < 60) return " Finish in " + Str(run.RemainingMinutesPart) + at;
    return " Completed " + Str(run.RemainingHours) + (run.RemainingMinutes < 120 ? "hr " : "hrs ") +
           Str(run.RemainingMinutesPart) + at;
}

void IntroScreen::LoggingTime_Timer() {
    // A time run's warning that the box has fallen silent stands until scans come again; the
    // time texts would cover it within seconds.
    if (acquireRunState().SilenceShown) return;
    RunState& run = runState();
    // A depth run alternates the two texts: from 0 the toggle goes 1, 2, then 3 is turned back to
    // 1. Other methods are held at 1 and show elapsed time only.
    if (settings().LoggingMethod == ::SamplingMethod::Depth) {
        if (++run.TimeDisplayToggle > 2) run.TimeDisplayToggle = 1;
    } else {
        run.TimeDisplayToggle = 1;
    }
    // The current status picture is passed along with the new text, so the tick changes the words
    // and not the picture.
    showRunStatus(loggingTimeText(run, Now()), linkScreen().StatusPicture);
}
