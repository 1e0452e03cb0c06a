#include "setup/frmSetup.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "display/LogPicture.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "link/RunPanel.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "setup/LogReviewTab.h"
#include "setup/SetupHooks.h"
#include "state/LinkState.h"

namespace {
const QColor kLightRed(255, 0, 0);
const QColor kLightYellow(255, 255, 0);
const QColor kGreen(0, 128, 0);
}  // namespace

frmSetup::frmSetup()
    : platform::Form("frmSetup"),
      model_(setupModel()),
      timerstandby([this] { timerstandby_Timer(); }, 350),
      toollist(*new platform::SBList(this)),
      winchlist(*new platform::SBList(this)),
      usertoollist(*new platform::SBList(this)),
      userwinchlist(*new platform::SBList(this)),
      paramtoollist(*new platform::SBList(this)),
      sensorlist(*new platform::SBList(this)),
      setup_projectlist(*new platform::SBList(this)),
      setup_projectnames(*new platform::SBList(this)),
      holelist(*new platform::SBList(this)),
      formationlist(*new platform::SBList(this)) {
    setWindowTitle("   Setup ");
    // The operator sees the standby indicator while the lists load.
    setShownBeforeActivate(true);
    lbstandby.setForeColor(kLightRed);
    TbSetup.onClick = [this](int previousTab) { TbSetup_Click(previousTab); };
    cmdclose.onClick = [this] { cmdclose_Click(); };
    comcancel.onClick = [this] { comcancel_Click(); };
    comruntests.onClick = [this] { comruntests_Click(); };
    comchkfirmware.onClick = [this] { comchkfirmware_Click(); };
    platform::OptionButton::group({&opt24v, &Option2});
    model_.filedrive.onClick = onWindow(&frmSetup::filedrive_Click);
    model_.ToolID.onClick = onWindow(&frmSetup::ToolID_Click);
    model_.WinchID.onClick = onWindow(&frmSetup::WinchID_Click);
    // The equipment routines set the model's winch controls themselves.
    connectWinchToolHandlers();
    wirePages();
    connectReviewHandlers(true);
    buildView();
    // The standby indicator blinks from the window's creation until its first loading ends.
    timerstandby.setEnabled(true);
    platform::setEscapeRejects(*this);
}

frmSetup::~frmSetup() {
    connectReviewHandlers(false);
    // The widgets go before the controls they show: nothing they signal on the way reaches them.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

QWidget* frmSetup::tabPage(int tab) const {
    return tabs_ ? tabs_->widget(tab) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// The view

namespace {
using platform::boundWidget;

QLineEdit* box(platform::TextBox& c, QWidget* parent) {
    return boundWidget<QLineEdit>(c, parent);
}
QLabel* label(platform::Label& c, QWidget* parent) {
    return boundWidget<QLabel>(c, parent);
}
QComboBox* combo(platform::ComboBox& c, QWidget* parent) {
    return boundWidget<QComboBox>(c, parent);
}
QCheckBox* check(platform::CheckBox& c, QWidget* parent) {
    return boundWidget<QCheckBox>(c, parent);
}
QRadioButton* option(platform::OptionButton& c, QWidget* parent) {
    return boundWidget<QRadioButton>(c, parent);
}
QPushButton* button(platform::CommandButton& c, QWidget* parent) {
    return boundWidget<QPushButton>(c, parent);
}

}  // namespace

void frmSetup::buildView() {
    auto* outer = new QVBoxLayout(this);
    tabs_ = platform::tabWidgetFor(TbSetup, this);
    outer->addWidget(tabs_);

    // ---- Project
    {
        QWidget* page = tabs_->widget(tabProject);
        auto* form = new QFormLayout;
        form->addRow("Drive", combo(model_.filedrive, page));
        form->addRow(check(model_.autobackup, page));
        platform::tabPage(tabs_, tabProject)->addLayout(form);
        buildProjectPage(platform::tabPage(tabs_, tabProject), page);
        platform::tabPage(tabs_, tabProject)->addStretch();
    }

    // ---- Hole
    {
        QWidget* page = tabs_->widget(tabHole);
        auto* top = new QFormLayout;
        top->addRow("Hole ID", mustFill(box(model_.HoleID, page)));
        auto* dates = new QHBoxLayout;
        dates->addWidget(label(model_.Loggingday, page));
        dates->addWidget(label(model_.Loggingdate, page));
        dates->addStretch();
        top->addRow("Logging date", dates);
        platform::tabPage(tabs_, tabHole)->addLayout(top);
        QTabWidget* hole = platform::tabWidgetFor(model_.TbHole, page);
        // Tab from "Hole ID" goes on to the first box of the page shown, not to the pages' tab
        // strip, where what the operator types next would be lost. A click still takes it.
        hole->tabBar()->setFocusPolicy(Qt::ClickFocus);
        platform::tabPage(tabs_, tabHole)->addWidget(hole);
        auto fill = [&](int tab, std::initializer_list<std::pair<const char*, QWidget*>> rows) {
            auto* form = new QFormLayout;
            for (const auto& [caption, w] : rows) form->addRow(caption, w);
            platform::tabPage(hole, tab)->addLayout(form);
            platform::tabPage(hole, tab)->addStretch();
        };
        QWidget* general = hole->widget(0);
        fill(0, {{"Company", mustFill(box(model_.Company, general))},
                 {"Area", mustFill(box(model_.Area, general))},
                 {"Operator", mustFill(box(model_.Operator, general))},
                 {"Drillers hole depth", mustFill(box(model_.DrillerDepth, general))},
                 {"Contractor", box(model_.Contractor, general)},
                 {"Prospect", box(model_.Prospect, general)}});
        QWidget* details = hole->widget(1);
        fill(1, {{"Hole diameter", box(model_.HoleDiameter, details)},
                 {"Coordinates", box(model_.HoleCoordinates, details)},
                 {"Collar elevation", box(model_.CollarElevation, details)},
                 {"Permanent datum", box(model_.PermanentDatum, details)},
                 {"Azimuth", box(model_.HoleAzimuth, details)},
                 {"Inclination", box(model_.HoleInclination, details)}});
        QWidget* casing = hole->widget(2);
        fill(2, {{"Casing type", combo(model_.CasingType, casing)},
                 {"Casing depth", box(model_.CasingDepth, casing)},
                 {"Casing diameter", box(model_.CasingDiameter, casing)},
                 {"Casing thickness", box(model_.CasingThickness, casing)},
                 {"Fluid type", combo(model_.FluidType, casing)},
                 {"Fluid level", box(model_.FluidLevel, casing)}});
        buildHolePageParts(hole, platform::tabPage(tabs_, tabHole), page);
    }

    // ---- Lithology
    buildLithologyPage(platform::tabPage(tabs_, tabLithology), tabs_->widget(tabLithology));

    // ---- Winch-Tool
    {
        QWidget* page = tabs_->widget(tabWinchTool);
        QTabWidget* wt = platform::tabWidgetFor(model_.WTTab, page);
        platform::tabPage(tabs_, tabWinchTool)->addWidget(wt);

        QWidget* current = wt->widget(0);
        auto* form = new QFormLayout;
        form->addRow("Tool", combo(model_.ToolID, current));
        form->addRow("Winch", combo(model_.WinchID, current));
        form->addRow(label(model_.lbscalefactor, current), box(model_.winchscalefactor, current));
        auto* units = new QHBoxLayout;
        units->addWidget(option(model_.optmetres, current));
        units->addWidget(option(model_.optfeet, current));
        units->addStretch();
        form->addRow("Record depth as", units);
        form->addRow("Sample by", combo(model_.SamplingMethod, current));
        // The inch list lies over the step box, covering it when shown.
        auto* step = new QGridLayout;
        step->addWidget(box(model_.SamplingStep, current), 0, 0);
        QComboBox* inches = combo(model_.loginches, current);
        step->addWidget(inches, 0, 0);
        inches->raise();
        step->addWidget(label(model_.lbintunits, current), 0, 1);
        form->addRow("at an interval of", step);
        form->addRow("Logging direction", combo(model_.setup_logdirection, current));
        form->addRow(check(model_.setup_allowlogging, current));
        form->addRow("Warning distance", box(model_.WarningDistance, current));
        form->addRow("Depth % offset", box(model_.PercentDepthOffset, current));
        platform::tabPage(wt, 0)->addLayout(form);
        platform::tabPage(wt, 0)->addStretch();

        buildWinchToolView(wt);
    }

    // ---- Log review
    {
        QWidget* page = tabs_->widget(tabLogReview);
        QTabWidget* review = platform::tabWidgetFor(model_.TbLogDisplay, page);
        buildReviewPage(review);
    }

    buildTestPages();

    // ---- Vek Comms
    {
        QWidget* page = tabs_->widget(tabVekComms);
        auto addText = [&](const char* text) {
            auto* l = new QLabel(text, page);
            l->setWordWrap(true);
            platform::tabPage(tabs_, tabVekComms)->addWidget(l);
        };
        addText("Communications with Vek system");
        addText(
            "This form allows the user to set options for which communications ports to use "
            "when searching for a Vek device.");
        addText(
            "If the user always has the Vek connected to a fixed COMs port then select a "
            "suitable single port option below to make searching for a Vek device faster.");
        addText(
            "Some computer systems now come only with USB (Universal Serial Bus) ports and "
            "the use of a USB-Serial Port adapter will enable the standard Vek to "
            "communicate.  These adapters usually use ports COM3 or COM4 for "
            "communications.");
        auto* frame = new QGroupBox("Select Communications Port search option", page);
        auto* grid = new QVBoxLayout(frame);
        grid->addWidget(new QLabel("Multiple ports", frame));
        for (int i = 0; i < 2; ++i) grid->addWidget(option(model_.optVeksearch[i], frame));
        grid->addWidget(new QLabel("Single port", frame));
        for (int i = 2; i < 6; ++i) grid->addWidget(option(model_.optVeksearch[i], frame));
        platform::tabPage(tabs_, tabVekComms)->addWidget(frame);
        platform::tabPage(tabs_, tabVekComms)->addStretch();
    }

    // ---- Standby indicator and buttons
    auto* bottom = new QHBoxLayout;
    QLabel* picture = label(imgstandby, this);
    picture->setPixmap(style()->standardPixmap(QStyle::SP_BrowserReload));
    bottom->addWidget(picture);
    bottom->addWidget(label(lbstandby, this));
    bottom->addStretch();
    bottom->addWidget(button(cmdclose, this));
    bottom->addWidget(button(comcancel, this));
    outer->addLayout(bottom);

    // Enter in a box presses no button: the first button of the window is a winch update.
    platform::noDefaultButtons(this);
}

// ---------------------------------------------------------------------------------------------
// Handlers

void frmSetup::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "Setup");

    // The project page shows the drive the settings hold (the first one until the store's load
    // chose another).
    filedrive_Click();

    TbSetup.setTab(tabProject);
    model_.TbLogDisplay.setTab(0);
    model_.TbHole.setTab(0);

    model_.setup_monthview = Now().date();
    model_.showLoggingDate(model_.setup_monthview);
}

void frmSetup::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("unload setup");
}

void frmSetup::enterLoadingState() {
    loading_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    lbstandby.setCaption("STANDBY .. loading data ..");
    lbstandby.setForeColor(kLightRed);
    lbstandby.setVisible(true);
    imgstandby.setVisible(true);
    timerstandby.setEnabled(true);
    comcancel.setEnabled(false);
    cmdclose.setEnabled(false);
    TbSetup.setEnabled(false);
    DoEvents();
}

void frmSetup::leaveLoadingState() {
    // The blink ends with the loading: the green " OK... " stays green for its half second.
    timerstandby.setEnabled(false);
    lbstandby.setForeColor(kGreen);
    lbstandby.setCaption(" OK... ");
    DoEvents();
    Wait(500);
    lbstandby.setVisible(false);
    imgstandby.setVisible(false);
    comcancel.setEnabled(true);
    cmdclose.setEnabled(true);
    TbSetup.setEnabled(true);
    loading_ = false;
}

void frmSetup::Form_Activate() {
    const platform::RoutineScope routineScope("Form activate", "Setup");

    // An outdated user database must be replaced before the window can be used.
    if (userdatabaseoutdated()) {
        // The settings stay: they are not the window's.
        unload();
        Beep();
        setupHooks().showOldDatabase();
        return;
    }

    enterLoadingState();

    // The setup shows the settings in force: a replayed file, the run panel's direction switch or
    // the winch routines may have changed them since the window was last shown.
    model_.showSettings();
    // The tool-current box shows the switch in force, so that OK keeps it unless the operator
    // changes it.
    model_.Checktoolcurrent.setValue(appState().CurrentShutdown ? 1 : 0);

    const EquipmentState& eq = equipmentState();
    shownEquipment_ = {eq.CurrentTool, eq.CurrentWinch,
                       !eq.CurrentToolRec.ToolID.trimmed().isEmpty(),
                       !eq.CurrentWinchRec.WinchID.trimmed().isEmpty()};
    clearcurrenttoolwinch();
    setupHooks().clearlogdisplay();
    DoEvents();
    platform::setStep(1);

    // Equipment lists; the factory lists are shown in green.
    toollist.setForeColour(kGreen);
    winchlist.setForeColour(kGreen);
    loadusertoollist(usertoollist, model_.ToolID);
    platform::setStep(2);
    updatecorvantoollist();
    platform::setStep(3);
    QString heading;
    loadcorvantoollist(toollist, model_.ToolID, heading);
    model_.databaseversion.setCaption(heading.trimmed());
    platform::setStep(4);
    loaduserwinchlist(userwinchlist, model_.WinchID);
    platform::setStep(5);
    updatecorvanwinchlist();
    platform::setStep(6);
    loadcorvanwinchlist(winchlist, model_.WinchID);
    platform::setStep(6);

    activateProjectPage();
    platform::setStep(6);
    activateReviewPage();

    // The advanced review options stay hidden until asked for.
    model_.TbLogDisplay.setTabVisible(3, false);
    DoEvents();

    platform::setStep(11);
    activateToolParameterPage();

    leaveLoadingState();

    // The current tool and winch chosen again in their boxes, then loaded.
    platform::setStep(12);
    chooseCurrentEquipment();
    platform::setStep(12);
    DoEvents();

    if (TbSetup.Tab() == tabLithology) activateLithologyPage();
    QApplication::restoreOverrideCursor();
}

void frmSetup::ToolID_Click() {
    if (model_.ToolID.ListIndex() < 0) return;
    equipmentState().CurrentTool = model_.ToolID.Text();
    loadcurrentttoolwinch();
    showNoRefusedTool();
}

void frmSetup::WinchID_Click() {
    if (model_.WinchID.ListIndex() < 0) return;
    equipmentState().CurrentWinch = model_.WinchID.Text();
    loadcurrentttoolwinch();
}

void frmSetup::TbSetup_Click(int previousTab) {
    (void)previousTab;
    const platform::RoutineScope routineScope("tbsetup click");
    switch (TbSetup.Tab()) {
        case tabHole:
            model_.TbHole.setTab(0);
            // The hole in force: a caller may choose this tab before the window shows it.
            appState().CurrentHole = settings().Hole.HoleID.trimmed();
            if (model_.Loggingdate.Caption().trimmed().isEmpty()) {
                model_.setup_monthview = Now().date();
                model_.showLoggingDate(model_.setup_monthview);
            }
            break;
        case tabWinchTool:
            model_.WTTab.setTab(0);
            break;
        case tabLithology:
            prepareLithologyTab();
            break;
        case tabLogReview:
            prepareLogReviewTab();
            break;
        case tabFirmware:
            model_.infofirm.setText("");
            break;
        default:
            break;
    }
}

void frmSetup::timerstandby_Timer() {
    lbstandby.setForeColor(lbstandby.ForeColor() == kLightRed ? kLightYellow : kLightRed);
    DoEvents();
}

void frmSetup::keepSettings() {
    EquipmentState& eq = equipmentState();
    eq.CurrentTool = model_.ToolID.Text();
    eq.CurrentWinch = model_.WinchID.Text();
    AppState& app = appState();
    settings().LoggingMethod = settings().SamplingMethodShown;
    settings().SamplingInterval = float(Val(settings().SamplingStep));
    app.CurrentShutdown = model_.Checktoolcurrent.ticked();
}

void frmSetup::cmdclose_Click() {
    const platform::RoutineScope routineScope("cmdclose click");
    platform::setStep(0);
    SetupHooks& hooks = setupHooks();

    // A number no run can use stays out of the settings: the window stays, showing the box.
    if (!takeTypedNumbers()) return;
    keepReviewDisplay();
    keepSettings();
    hideForm();
    DoEvents();

    hooks.setunitlabels(1);
    hooks.clearLogPicture();
    hooks.showWinchAndTool();

    const ProgramMode mode = appState().ProgramMode;
    const bool boxFound = linkState().VekModel != VekBoxModel::None;
    if (mode == ProgramMode::Review) {
        // The review is drawn again through the log picture's one "picture changed" notice.
        redrawReviewDisplay();
        DoEvents();
    } else if (mode == ProgramMode::Acquire && boxFound) {
        hooks.showEquipment();
    } else if (mode == ProgramMode::CalibTest && boxFound) {
        hooks.showCalibTest();
    }

    stopReviewMarker();
    hooks.showHoleName(model_.HoleID.Text());
    closeLithologyPage();
    saveregsettings();
    DoEvents();
}

bool frmSetup::takeTypedNumbers() {
    if (!reviewRangesUsable()) {
        TbSetup.setTab(tabLogReview);
        model_.TbLogDisplay.setTab(1);  // "Range"
        return false;
    }
    platform::TextBox* refused = model_.refuseUnusableNumber();
    if (!refused) return true;
    for (const SetupNumberBox& n : setupNumberBoxes()) {
        if (&(model_.*n.box) != refused) continue;
        TbSetup.setTab(n.tab);
        if (n.tab == tabHole || n.tab == tabWinchTool)
            (n.tab == tabHole ? model_.TbHole : model_.WTTab).setTab(n.page);
    }
    return false;
}

void frmSetup::comcancel_Click() {
    model_.putBackUnusableNumbers();
    stopReviewMarker();
    restoreReviewDisplay();
    hideForm();
    if (appState().ProgramMode == ProgramMode::Review) redrawReviewDisplay();
    const bool equipmentKept = putBackShownEquipment();
    // A hole or project chosen here stays in force, and the next run records into it: the main
    // screen names that hole, as after OK. With the winch or tool in force removed here, or with
    // no hole or project left to record into, no run is left to start: the run panel goes as the
    // equipment window's No takes it away.
    setupHooks().showHoleName(model_.HoleID.Text());
    const bool nowhereToRecord = settings().Hole.HoleID.trimmed().isEmpty() ||
                                 appState().Current_project.trimmed().isEmpty();
    if (!equipmentKept || nowhereToRecord) {
        RunPanel& panel = runPanel();
        panel.LoggingframeVisible = false;
        panel.changed();
    }
}

bool frmSetup::putBackShownEquipment() {
    // A winch or tool chosen here and then cancelled is not taken: the names in force when the
    // window was shown stay in force, for the next showing to choose and the settings to keep.
    // One whose record was loaded then is loaded again, with what was changed in it here, so
    // that the status bar, the run panel and the next run name the same winch and tool; one
    // whose record was not loaded (the first showing after start-up) counts as not chosen until
    // the window loads it.
    EquipmentState& eq = equipmentState();
    const EquipmentInForce& shown = shownEquipment_;
    eq.CurrentTool = shown.tool;
    eq.CurrentWinch = shown.winch;
    if (shown.toolLoaded || shown.winchLoaded) {
        clearcurrenttoolwinch();
        loadcurrentttoolwinch();
    }
    if (!shown.toolLoaded) eq.CurrentToolRec.ToolID = "";
    if (!shown.winchLoaded) eq.CurrentWinchRec.WinchID = "";
    // One removed from the user's lists here is in force no longer.
    const bool toolGone = shown.toolLoaded && eq.CurrentToolIndex == 0;
    const bool winchGone = shown.winchLoaded && eq.CurrentWinchIndex == 0;
    return !toolGone && !winchGone;
}

void frmSetup::reject() {
    // Not while it loads, when Cancel is not offered either, nor while a test or check runs.
    if (comcancel.Enabled() && !busy_) platform::handleEvent([this] { comcancel_Click(); });
}

void frmSetup::closeEvent(QCloseEvent* event) {
    event->ignore();
    reject();
}

// ---------------------------------------------------------------------------------------------
// Where the pages meet the frame. The pages of projects, lithology, review display and tool
// parameters fill these in as they are built; until then the frame runs without them.
