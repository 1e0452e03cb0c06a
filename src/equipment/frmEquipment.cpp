#include "equipment/frmEquipment.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <optional>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "datafiles/RunFileHelpers.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentState.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/MonitorTrace.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/DetailsPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Palette.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "platform/WrappingOption.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// A tool as the operator owns it: its model, its name and its serial number. Its record may be
// read again, and its texts in the lists and the status bar are made from these.
struct ToolInForce {
    QString code;
    QString description;
    QString serial;
    bool operator==(const ToolInForce&) const = default;
};

ToolInForce toolInForce(const ToolRecord& tool) {
    return {tool.ToolID.trimmed(), tool.Description.trimmed(), tool.SerialNumber.trimmed()};
}

// The alternation of the equipment window and the setup window in acquire mode.
struct EquipmentWindowFlow {
    bool running = false;      // showEquipmentWindow is running
    bool showAgain = false;    // the setup window's OK asked for the equipment window
    bool backToSetup = false;  // the equipment window's No or "Go to SETUP"
    // The tool that Yes or leaving without an answer last prepared the run and the run panel
    // for; none before the first.
    std::optional<ToolInForce> preparedTool;
};

EquipmentWindowFlow& flow() {
    return platform::ownedState<EquipmentWindowFlow>();
}

// A panel, frame or group that shows and hides with a control.
void bindVisibility(platform::Control& control, QWidget* widget, std::function<void()> paint = {}) {
    QPointer<QWidget> guard(widget);
    auto update = [&control, guard, paint] {
        if (!guard) return;
        guard->setVisible(control.Visible());
        guard->setEnabled(control.Enabled());
        if (paint) paint();
    };
    control.setViewUpdate(update);
    update();
}

using platform::boundWidget;

QLabel* separator(platform::Label& control, QWidget* parent, const char* name) {
    QLabel* bar = boundWidget<QLabel>(control, parent, name);
    bar->setFrameShape(QFrame::HLine);
    bar->setFrameShadow(QFrame::Sunken);
    return bar;
}

QString projectFile(const QString& name) {
    return platform::joinPath(projectFolder(), name.trimmed());
}

}  // namespace

frmEquipment::frmEquipment()
    : platform::Form("frmEquipment"),
      filelist(*new platform::SBList(this)),
      sensorlist(*new platform::SBList(this)),
      otherholelist(*new platform::SBList(this)) {
    setWindowTitle("  Logging Specifications .....");
    filelist.setObjectName("filelist");
    sensorlist.setObjectName("sensorlist");
    otherholelist.setObjectName("otherholelist");
    // The first mode is the one chosen when the window loads.
    optsensors[0].setValue(true);
    monitorwidth.setListIndex(1);
    filterlength.setListIndex(0);

    optsensors.onClick = [this](int index) { optsensors_Click(index); };
    comyes.onClick = [this] { comyes_Click(); };
    comno.onClick = [this] { comno_Click(); };
    comgosetup.onClick = [this] { comgosetup_Click(); };
    filelist.onClick = [this] { filelist_Click(); };
    sensorlist.onClick = [this] { sensorlist_Click(); };
    holetab.onClick = [this](int previous) { holetab_Click(previous); };
    otherholelist.onClick = [this] { otherholelist_Click(); };
    comswitchhole.onClick = [this] { comswitchhole_Click(); };
    buildView();
    // The window is on the screen before its pages fill: the calibration listing of a large tool
    // runs to hundreds of lines.
    setShownBeforeActivate(true);
    platform::setKeyButtons(*this, "comyes", "");
    platform::setEscapeRejects(*this);
}

frmEquipment::~frmEquipment() {
    // The widgets go before the controls they show: nothing they signal on the way reaches them.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

void frmEquipment::buildView() {
    auto* outer = new QVBoxLayout(this);
    auto* middle = new QWidget(this);
    auto* stack = new QGridLayout(middle);
    stack->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(middle, 1);

    QTabWidget* tabs = platform::tabWidgetFor(equiptab, middle, "equiptab");
    stack->addWidget(tabs, 0, 0);

    // ---- Parameters
    {
        QWidget* page = tabs->widget(0);
        QVBoxLayout* l = platform::tabPage(tabs, 0);
        l->addWidget(boundWidget<QLabel>(lbhole, page, "lbhole"));
        l->addWidget(separator(lbline, page, "lbline"));
        l->addWidget(boundWidget<QLabel>(lbwinch, page, "lbwinch"));
        l->addWidget(boundWidget<QLabel>(lbtool, page, "lbtool"));
        l->addWidget(separator(Label2, page, "Label2"));
        l->addWidget(boundWidget<QLabel>(lbunits, page, "lbunits"));
        l->addWidget(boundWidget<QLabel>(lbcalibration, page, "lbcalibration"));
        l->addWidget(boundWidget<QLabel>(lbdirection, page, "lbdirection"));
        l->addWidget(boundWidget<QLabel>(lbmodeinterval, page, "lbmodeinterval"));
        l->addWidget(separator(Label4, page, "Label4"));
        framesensorsView_ = new QGroupBox(page);
        framesensorsView_->setObjectName("framesensors");
        auto* modes = new QVBoxLayout(framesensorsView_);
        for (int i = 0; i < optsensors.count(); ++i) {
            // A mode names all its sensors: a tool of many takes lines, not the screen's width.
            QRadioButton* option = boundWidget<platform::WrappingOption>(
                optsensors[i], framesensorsView_, i == 0 ? "optsensors0" : "optsensors1");
            modes->addWidget(option);
        }
        QPointer<QGroupBox> group(framesensorsView_);
        bindVisibility(framesensors, framesensorsView_, [this, group] {
            if (group) group->setTitle(framesensors.Caption());
        });
        l->addWidget(framesensorsView_);
        l->addStretch();
    }

    // ---- Options
    {
        QWidget* page = tabs->widget(1);
        QVBoxLayout* l = platform::tabPage(tabs, 1);
        l->addWidget(boundWidget<QLabel>(lbselected, page, "lbselected"));
        l->addWidget(boundWidget<QCheckBox>(chkmonitor, page, "chkmonitor"));
        QTabWidget* holes = platform::tabWidgetFor(holetab, page, "holetab");
        l->addWidget(holes);

        QWidget* runs = holes->widget(0);
        QVBoxLayout* r = platform::tabPage(holes, 0);
        r->addWidget(new QLabel("File identifier, run number, date", runs));
        filelist.setParent(runs);
        r->addWidget(&filelist);
        r->addWidget(boundWidget<QLabel>(lbdepthrange, runs, "lbdepthrange"));
        r->addWidget(new QLabel("Sensors available", runs));
        sensorlist.setParent(runs);
        r->addWidget(&sensorlist);
        auto* choices = new QFormLayout;
        choices->addRow("Screen width as %",
                        boundWidget<QComboBox>(monitorwidth, runs, "monitorwidth"));
        choices->addRow("Log filtering",
                        boundWidget<QComboBox>(filterlength, runs, "filterlength"));
        r->addLayout(choices);

        QWidget* others = holes->widget(1);
        QVBoxLayout* o = platform::tabPage(holes, 1);
        QLabel* note = boundWidget<QLabel>(Label10, others, "Label10");
        note->setWordWrap(true);
        o->addWidget(note);
        o->addWidget(new QLabel("Holes available", others));
        otherholelist.setParent(others);
        o->addWidget(&otherholelist);
        o->addWidget(boundWidget<QPushButton>(comswitchhole, others, "comswitchhole"));
    }

    // ---- Calibration details: the details panel, a picture scrolled inside a viewport
    {
        QWidget* page = tabs->widget(2);
        auto* row = new QHBoxLayout;
        picport = new platform::PictureBox(page);
        picport->setObjectName("picport");
        picport->setMinimumSize(400, 300);
        filedet = new platform::PictureBox(picport);
        filedet->setObjectName("filedet");
        // The point table and the coefficients are laid out in columns of characters: a
        // fixed-pitch face keeps them under their headings, and smoothing keeps 8-point letters
        // apart.
        filedet->setFontName("Courier New");
        filedet->setSmoothText(true);
        filedet->setGeometry(0, 0, 400, 300);
        filedetscroll = new QScrollBar(Qt::Vertical, page);
        filedetscroll->setObjectName("filedetscroll");
        filedetscroll->setEnabled(false);
        platform::onEvent(filedetscroll, &QScrollBar::valueChanged, this,
                          [this] { filedetscroll_Change(); });
        row->addWidget(picport, 1);
        row->addWidget(filedetscroll);
        platform::tabPage(tabs, 2)->addLayout(row);
    }

    // ---- The warning over the tabs
    {
        auto* frame = new QFrame(middle);
        frame->setObjectName("frwhoops");
        frame->setFrameShape(QFrame::Box);
        auto* l = new QVBoxLayout(frame);
        auto* pictures = new QHBoxLayout;
        for (const char* name : {"Image2", "Image3"}) {
            auto* p = new QLabel(frame);
            p->setObjectName(name);
            p->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
            pictures->addWidget(p);
        }
        l->addLayout(pictures);
        auto* text = new QLabel(frame);
        text->setWordWrap(true);
        l->addWidget(text);
        l->addWidget(boundWidget<QPushButton>(comgosetup, frame, "comgosetup"), 0,
                     Qt::AlignHCenter);
        l->addStretch();
        frwhoopsView_ = frame;
        QPointer<QLabel> guard(text);
        bindVisibility(frwhoops, frame, [this, guard] {
            if (guard) guard->setText(frwhoops.Caption());
        });
        stack->addWidget(frame, 0, 0);
    }

    // ---- The question and the answers
    auto* bottom = new QHBoxLayout;
    auto* important = new QLabel(this);
    important->setObjectName("Image1");
    important->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    bottom->addWidget(important);
    bottom->addWidget(boundWidget<QLabel>(Label1, this, "Label1"));
    bottom->addWidget(boundWidget<QLabel>(lbok, this, "lbok"), 1);
    bottom->addWidget(boundWidget<QPushButton>(comyes, this, "comyes"));
    bottom->addWidget(boundWidget<QPushButton>(comno, this, "comno"));
    outer->addLayout(bottom);
}

// ---------------------------------------------------------------------------------------------
// Showing

void frmEquipment::Form_Load() {
    // The warning covers the tab area when it is shown.
    if (frwhoopsView_) {
        frwhoopsView_->setMinimumSize(platform::twipsToPixelsX(6495),
                                      platform::twipsToPixelsY(5695));
    }
}

void frmEquipment::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("??");
}

void frmEquipment::Form_Activate() {
    const platform::RoutineScope routineScope("Form activate", "Equipment");
    platform::setStep(0);
    const EquipmentState& eq = equipmentState();
    const AppState& app = appState();
    const PreRunSetup setup = preRunSetupFromHoleAndEquipment();
    MonitorTraceState& monitor = monitorTraceState();

    lbdepthrange.setCaption(" ");
    lbselected.setCaption(" ");
    equiptab.setTab(0);
    holetab.setTab(0);

    monitor.MonitorHole = setup.HoleID.trimmed();
    holetab.setTabCaption(0, "Hole " + monitor.MonitorHole);
    LoadFileRunList(monitor.MonitorHole);

    framesensors.setVisible(false);
    equiptab.setVisible(true);

    platform::setStep(1);
    monitor.MonitorTrackWidth = 0;
    monitor.MonitorFile.clear();
    chkmonitor.setValue(0);
    monitorwidth.setListIndex(1);
    filterlength.setListIndex(0);

    // Without a winch, a tool, a hole or a project there is nothing to log with or into: the
    // warning stands over the pages and the run cannot be accepted.
    if (equipmentMissing(eq.CurrentWinchRec, eq.CurrentToolRec, setup.HoleID,
                         app.Current_project)) {
        // A tool chosen and refused as damaged is named with why, not taken for none chosen.
        const bool refused =
            eq.CurrentToolRec.Description.trimmed().isEmpty() && !eq.ToolRefusal.isEmpty();
        frwhoops.setCaption(refused ? eq.ToolRefusal
                                    : missingEquipmentWarning(app.Current_project));
        frwhoops.setVisible(true);
        equiptab.setVisible(false);
        comyes.setEnabled(false);
        return;
    }
    frwhoops.setVisible(false);
    comyes.setEnabled(true);

    // The fluid sampler logs nothing: no options, no calibration, no sampling.
    const QString toolId = eq.CurrentToolRec.ToolID.trimmed();
    const ToolKind& kind = toolKindOf(toolId);
    const bool sampler = kind.fluidSampler;
    equiptab.setTabEnabled(1, !sampler);
    equiptab.setTabEnabled(2, !sampler);
    for (platform::Label* l : {&lbline, &lbcalibration, &lbunits, &lbdirection, &lbmodeinterval})
        l->setVisible(!sampler);

    platform::setStep(2);
    lbhole.setCaption(holeLine(setup.HoleID));
    lbwinch.setCaption(winchLine(eq.CurrentWinchRec));
    lbtool.setCaption(toolLine(eq.CurrentToolRec));
    lbunits.setCaption(unitsLine(settings().DepthUnits));

    const CalibrationState state = calibrationStateOf(eq.CurrentCalibration, toolId);
    platform::setStep(3);
    lbcalibration.setForeColor(platform::paletteColour(state.colour));
    lbcalibration.setCaption(state.caption);
    lbdirection.setCaption(directionLine(setup.logdirection));
    if (const std::optional<QString> sampling = samplingLine(setup, settings().DepthUnits))
        lbmodeinterval.setCaption(*sampling);

    platform::setStep(4);
    if (eq.CurrentToolRec.DualMode != 0) {
        framesensors.setVisible(true);
        const int points = kind.modeOptionPoints;
        for (QRadioButton* option : framesensorsView_->findChildren<QRadioButton*>()) {
            QFont f = option->font();
            f.setPointSize(points);
            option->setFont(f);
        }
        optsensors[0].setCaption(modeOptionCaption(eq.CurrentToolRec, 1));
        optsensors[1].setCaption(modeOptionCaption(eq.CurrentToolRec, 2));
    }

    platform::setStep(5);
    const RunState& run = runState();
    LinkState& link = linkState();
    if (run.DemoMode) {
        // A demo run can only be accepted, and replays the file in the tool mode it was logged
        // in: Yes takes the mode from the options, which start at the first.
        link.CurrentDepth = run.DemoStartDepth;
        comno.setEnabled(false);
        if (eq.ToolModeIndex == 2) optsensors[1].setValue(true);
    } else {
        // The box's depth; with no reply the last depth read stays, never 0, and the log says so.
        equipmentScreenHooks().pollDepth();
        platform::setStep(5);
        comno.setEnabled(true);
    }
    equipmentScreenHooks().showDepthSpeed();

    platform::setStep(6);
    ShowCalibrationDetails(detailsPanel());
}

void frmEquipment::optsensors_Click(int Index) {
    equipmentState().ToolModeIndex = Index == 0 ? 1 : 2;
    getcurrentsensorfactors();
}

// ---------------------------------------------------------------------------------------------
// The answers

void frmEquipment::comyes_Click() {
    const platform::RoutineScope routineScope("comyes click");
    platform::setStep(0);
    // A mode of more sensors than a run file holds is told here, where the tool is taken for
    // logging, before a run panel offers a run the tool would be powered for; the window stays
    // for another mode or No. The workbench, which records no run, still takes such a tool.
    if (!checkRunSensorLimit(equipmentState().CurrentToolRec.SensorCount(chosenMode()))) return;
    const EquipmentScreenHooks& screen = equipmentScreenHooks();
    platform::setStep(1);
    prepareTool();

    const RunPanelSettings panel = takeRunFromSetup();
    DoEvents();
    screen.showRunPanel(panel);
    RunState& run = runState();
    run.LastPollTick = 0;
    run.SpeedRefTick = 0;
    platform::setStep(3);

    platform::setStep(4);
    MonitorTraceState& monitor = monitorTraceState();
    // A trace needs a sensor: ticked with none chosen, no track is drawn.
    const int chosen = sensorlist.ListIndex();
    if (chkmonitor.ticked() && chosen >= 0) {
        DoEvents();
        const double pictureWidth = screen.logPictureScaleWidth();
        monitor.MonitorTrackWidth = qint16(monitorTrackWidth(monitorwidth.Text(), pictureWidth));
        const int channel = sensorlist.ItemData(chosen);
        const int length = monitorSmoothLength(filterlength.ListIndex());
        // The window goes first; nothing of it is used below.
        unload();
        DoEvents();
        screen.showinformation("Loading monitor trace", " ");
        LoadMonitorData(channel, length);
        screen.showinformation("", "");
    } else {
        monitor.MonitorTrackWidth = 0;
        unload();
    }

    platform::setStep(5);
    screen.showWinchPanel();
}

int frmEquipment::chosenMode() const {
    return optsensors[1].Value() ? 2 : 1;
}

void frmEquipment::prepareTool() {
    EquipmentState& eq = equipmentState();
    eq.ToolModeIndex = chosenMode();
    getcurrentsensorfactors();
    LinkState& link = linkState();
    link.CaliperOpen = false;
    link.CaliperClosed = eq.CurrentToolRec.CaliperArm != 0;
}

RunPanelSettings frmEquipment::takeRunFromSetup() {
    EquipmentState& eq = equipmentState();
    const PreRunSetup setup = preRunSetupFromHoleAndEquipment();
    eq.LogDirection = setup.logdirection;
    eq.AllowLogging = setup.allowlogging;
    flow().preparedTool = toolInForce(eq.CurrentToolRec);
    return runPanelFor(eq.CurrentToolRec, setup, settings().LoggingMethod, settings().DepthUnits);
}

void frmEquipment::comno_Click() {
    backToSetup();
}

void frmEquipment::comgosetup_Click() {
    backToSetup();
}

void frmEquipment::backToSetup() {
    // The setup window is shown by the loop that showed this one, once this one has closed.
    flow().backToSetup = true;
    unload();
    equipmentScreenHooks().hideRunPanel();
}

void frmEquipment::reject() {
    platform::handleEvent([this] {
        // Left without an answer, as Escape and the close box leave it: the run keeps its set-up,
        // but logs in the direction the setup window holds and this window showed, at the
        // sampling the setup window's OK set, past the driller's depth or not as its OK left it,
        // and with the winch and tool this window named. The run panel and the status bar say
        // so, as Start will log them. A tool other than the one the run was prepared for is
        // prepared as Yes would (in the mode shown here, the first unless another was chosen):
        // its run is never decoded, nor its panel laid out, by the set-up of the tool before.
        // With the warning up there is nothing to log with or into: the run panel goes, as No
        // takes it away, and no run is left to start.
        if (frwhoops.Visible()) {
            equipmentScreenHooks().hideRunPanel();
            unload();
            return;
        }
        const EquipmentState& eq = equipmentState();
        const bool anotherTool = flow().preparedTool != toolInForce(eq.CurrentToolRec);
        if (anotherTool) prepareTool();
        // A mode of more sensors than a run file holds, chosen here, leaves no run to start
        // either: told as Yes tells it.
        if (!checkRunSensorLimit(eq.CurrentToolRec.SensorCount(eq.ToolModeIndex))) {
            equipmentScreenHooks().hideRunPanel();
            unload();
            return;
        }
        equipmentScreenHooks().showRunLeftUnanswered(takeRunFromSetup(), anotherTool);
        unload();
    });
}

void frmEquipment::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

void frmEquipment::filedetscroll_Change() {
    filedet->move(filedet->x(), -filedetscroll->value());
    filedet->Refresh();
}

void frmEquipment::ShowCalibrationDetails(const DetailsPanel& panel) {
    const platform::RoutineScope routineScope("showcalibrationdetails");
    platform::setStep(0);
    panel.filedet->Cls();
    panel.filedetscroll->setValue(0);
    panel.filedetscroll->setEnabled(false);
    const EquipmentState& eq = equipmentState();
    platform::setStep(1);
    for (const DetailLine& line :
         calibrationListing(eq.CurrentCalibration, eq.CurrentToolRec.DualMode != 0))
        printfiledetail(panel, line.text, line.bold, line.size, line.colour);
}

// ---------------------------------------------------------------------------------------------
// The monitor trace's choices

void frmEquipment::LoadFileRunList(const QString& hole) {
    const platform::RoutineScope routineScope("loadfilerunlist");
    platform::setStep(0);
    filelist.Clear();
    monitorRuns_ = monitorRunEntries(projectFolder(), hole);
    for (const MonitorRunEntry& entry : monitorRuns_)
        filelist.AddItem(platform::SBList::literal(entry.text), entry.key);
}

QString frmEquipment::chosenMonitorRun() const {
    const int chosen = filelist.ListIndex();
    return chosen >= 0 && chosen < int(monitorRuns_.size()) ? monitorRuns_[size_t(chosen)].fileName
                                                            : QString();
}

void frmEquipment::LoadOtherHoleList() {
    const platform::RoutineScope routineScope("loadotherholelist");
    platform::setStep(0);
    otherholelist.Clear();
    for (const QString& hole : monitorOtherHoles(projectFolder(), monitorTraceState().MonitorHole))
        otherholelist.AddItem(platform::SBList::literal(hole));
}

void frmEquipment::filelist_Click() {
    LoadSensorList();
    if (sensorlist.ListCount() > 0) sensorlist.setListIndex(0);
}

void frmEquipment::LoadSensorList() {
    const platform::RoutineScope routineScope("loadsensorlist");
    platform::setStep(0);
    sensorlist.Clear();
    if (filelist.ListIndex() < 0) return;
    MonitorTraceState& monitor = monitorTraceState();
    monitor.MonitorFile = projectFile(chosenMonitorRun());
    platform::setStep(1);
    const MonitorRunSensors run = readMonitorRunSensors(monitor.MonitorFile);
    for (const MonitorSensorEntry& sensor : run.sensors)
        sensorlist.AddItem(sensor.name, monitor.MonitorFile, sensor.channel);
    platform::setStep(2);
    lbdepthrange.setCaption(run.depthRange);
}

void frmEquipment::sensorlist_Click() {
    const int chosen = sensorlist.ListIndex();
    if (chosen < 0) return;
    MonitorTraceState& monitor = monitorTraceState();
    lbselected.setCaption("Monitor log from hole " + monitor.MonitorHole.trimmed() +
                          ",  sensor - " + sensorlist.DisplayText(chosen));
    monitor.MonitorChannel = qint16(sensorlist.ItemData(chosen));
    GetSensorValues(monitor.MonitorChannel);
}

void frmEquipment::GetSensorValues(int channel) {
    const platform::RoutineScope routineScope("Getsensorvalues");
    platform::setStep(0);
    if (filelist.ListIndex() < 0) return;
    MonitorTraceState& monitor = monitorTraceState();
    monitor.MonitorFile = projectFile(chosenMonitorRun());
    platform::setStep(1);
    getMonitorSensorValues(monitor.MonitorFile, channel);
}

void frmEquipment::holetab_Click(int previousTab) {
    (void)previousTab;
    if (holetab.Tab() == 1) {
        LoadOtherHoleList();
        comswitchhole.setEnabled(false);
    }
}

void frmEquipment::otherholelist_Click() {
    comswitchhole.setEnabled(true);
}

void frmEquipment::comswitchhole_Click() {
    const int chosen = otherholelist.ListIndex();
    if (chosen < 0) return;
    MonitorTraceState& monitor = monitorTraceState();
    monitor.MonitorHole = otherholelist.PlainText(chosen).trimmed();
    holetab.setTabCaption(0, "Hole " + monitor.MonitorHole);
    LoadFileRunList(monitor.MonitorHole);
    holetab.setTab(0);
}

// ---------------------------------------------------------------------------------------------

void showEquipmentWindow() {
    EquipmentWindowFlow& f = flow();
    if (f.running) {
        // The setup window's OK inside the loop below: the loop shows the window again.
        f.showAgain = true;
        return;
    }
    // The setup window's OK, outside the loop below: the setup window that No opens again
    // cannot be shown inside its own showing, so the loop runs once that showing has ended.
    if (equipmentScreenHooks().afterSetupShowing([] { showEquipmentWindow(); })) return;
    struct Running {
        EquipmentWindowFlow& f;
        explicit Running(EquipmentWindowFlow& flow) : f(flow) { f.running = true; }
        ~Running() {
            f.running = false;
            f.showAgain = false;
            f.backToSetup = false;
        }
    } running(f);
    do {
        f.showAgain = false;
        f.backToSetup = false;
        frmEquipment::instance().showModal();
        if (f.backToSetup) equipmentScreenHooks().showSetupOnWinchTool();
    } while (f.showAgain);
}
