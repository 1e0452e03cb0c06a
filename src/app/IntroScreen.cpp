/*
 * Builds the program's main window, brings it up and keeps its widgets in step with shared state.
 * The constructor fills the toolbar model, creates the widgets and installs hooks through which
 * other subsystems draw on or question this screen; the destructor lets go of them. Form_Load sets
 * defaults, and the first Form_Activate runs startUp, which measures the display before placing
 * anything in twips. Afterwards status, progress, lamps and odometers travel one way: a method
 * changes LinkScreen, RunPanel or RunDisplays, the change notice fires, and showLinkScreen or
 * showRunDisplays copies the state into the widgets. Text set straight on a widget is therefore
 * lost at the next notice.
 */
#include "app/IntroScreen.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

#include "app/CalibTestWindows.h"
#include "app/DailyBackup.h"
#include "app/EquipmentWindows.h"
#include "app/IntroReviewScreen.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenImages.h"
#include "app/IntroScreenLive.h"
#include "app/IntroScreenLogView.h"
#include "app/IntroScreenNotepad.h"
#include "app/IntroScreenReview.h"
#include "app/IntroScreenRun.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/IntroScreenSonic.h"
#include "app/IntroSystemTestScreen.h"
#include "app/MainCaption.h"
#include "app/MainCode.h"
#include "app/MainToolbar.h"
#include "app/MotorWindows.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "app/Taskbar.h"
#include "app/WinchRunWindows.h"
#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmEventLog.h"
#include "app/frmExit.h"
#include "app/frmReadme.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/FileHelpers.h"
#include "core/RegistrySettings.h"
#include "core/SystemDetails.h"
#include "core/Version.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "link/LampLabel.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/frmDiagnostics.h"
#include "platform/ControlBarView.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/MsgBox.h"
#include "platform/NamedChild.h"
#include "platform/Numbers.h"
#include "platform/Odometer.h"
#include "platform/Paths.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "platform/SharedState.h"
#include "platform/StatusBar.h"
#include "platform/SystemInfo.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupHooks.h"
#include "setup/SetupModel.h"
#include "setup/frmSetup.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// The log picture's own colour, under the splash panel and between runs.
constexpr platform::COLORREF kLogBackColour = platform::RGB(214, 220, 228);
// Pixel sizes of the panels inside the log picture.
constexpr int kBullseyePanelWidth = 190;
// The height is used twice: to size framebullseye and as an input to layoutMainFrame, which
// returns the panel's position. Both have to see the same figure, or the panel would be placed for
// a size it does not have.
constexpr int kBullseyePanelHeight = 150;

// Holds the function that opens the help, so that it can be exchanged through setHelpViewer. Until
// then the desktop's own handler for the file type is asked.
struct HelpViewer {
    std::function<bool(const QUrl&)> open = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
};
HelpViewer& helpViewer() {
    return platform::ownedState<HelpViewer>();
}

// The parent owns the label and deletes it, so callers keep a plain pointer. The object name is
// what lookups by name go by, so renaming one can break code that searches for the widget.
QLabel* namedLabel(QWidget* parent, const char* name, const QString& text = QString()) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// Ties the label to one lamp of mainScreenLamps. The label is not told of a change by itself: the
// onChanged handler set in the constructor finds it through lampLabel and asks for a repaint.
QLabel* lamp(QWidget* parent, const char* name, Lamp which) {
    return lampLabel(parent, name, mainScreenLamps(), which);
}

// A gauge of the interface panel: a picture the status displays draw the reading on.
platform::PictureBox* gaugePicture(QWidget* parent, const char* name) {
    auto* p = new platform::PictureBox(parent);
    p->setObjectName(name);
    // Low enough for the taller Vek4 panel to hold both gauges under the lamps.
    p->setFixedHeight(13);
    p->setBackColor(platform::RGB(255, 255, 255));
    p->setFontSize(7);
    return p;
}

}  // namespace

// Takes effect at the next showHelp, which calls whatever is stored here. The function must be
// callable: an empty std::function would throw when the help is opened.
void setHelpViewer(std::function<bool(const QUrl&)> viewer) {
    helpViewer().open = std::move(viewer);
}

// Sizes in twips, turned into pixels by placeTwips. At 15 twips to the pixel the depth frame is
// 153 by 140 pixels, the hole name 21 high and the scroll bar 17 wide. buildSideFrame and
// layOutWindowFrame both read them here, so a change reaches both.
SideFrameDesign IntroScreen::sideFrameDesign() {
    SideFrameDesign d;
    d.DepframeWidth = 2300;
    d.DepframeHeight = 2100;
    d.holenameHeight = 315;
    d.logVScrollWidth = 255;
    d.pictlogLeft = 0;
    return d;
}

// Moves the line vertically and leaves its x as it is. With y1 = 40 and y2 = 100 it starts at 40
// and is 60 high; with y2 above y1 the height becomes 0 rather than negative. The width is kept at
// 1 or more so that the line does not vanish.
void IntroScreen::setLineBoundary(int y1, int y2) {
    const QRect r = line_boundary->geometry();
    line_boundary->setGeometry(r.x(), y1, std::max(r.width(), 1), std::max(y2 - y1, 0));
}

// Converts a rectangle in twips to the pixels Qt works in. Before startUp has measured the display
// the factors may not be set, so a value of zero or less is replaced by 15, which also rules out a
// division by zero. Each side is converted on its own: a left of 2300 at 15 gives 153. Negative
// widths and heights become 0, while a negative left or top is kept.
void IntroScreen::placeTwips(QWidget* control, const TwipsRect& r) {
    const AppState& app = appState();
    const int tx = app.TwipsPerPixelX > 0 ? app.TwipsPerPixelX : 15;
    const int ty = app.TwipsPerPixelY > 0 ? app.TwipsPerPixelY : 15;
    control->setGeometry(CLng(double(r.Left) / tx), CLng(double(r.Top) / ty),
                         qMax(0, int(CLng(double(r.Width) / tx))),
                         qMax(0, int(CLng(double(r.Height) / ty))));
}

IntroScreen::IntroScreen() : platform::Form("IntroScreen"), LoggingTime({}, 5000) {
    // A fixed border and no control box: the program is left through the toolbar.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Every other window of the program stands above this one, which covers the screen.
    platform::setMainWindow(this);
    setAutoFillBackground(true);
    // The toolbar model has to be filled before buildView, which binds widgets to its bands and
    // looks up the exit button among them.
    buildMainToolbar(controlbar);
    controlbar.ToolClick = [this](platform::BarTool& tool) { ControlBar_ToolClick(tool); };
    controlbar.ComboChange = [this](platform::BarTool& tool) { controlbar_ComboChange(tool); };
    controlbar.BeforeCustomize = [this](platform::BarTool& tool, bool& cancel) {
        controlbar_BeforeCustomize(tool, cancel);
    };
    // A command whose window is not part of this version shows so, rather than doing nothing.
    controlbar.UnavailableTip = "Not available in this version";
    // Goes from the tool's name to its key and then to commandAvailable, so the answer is worked
    // out at the time of asking and can change while the program runs, as when the help file
    // appears.
    controlbar.Available = [this](const platform::BarTool& tool) {
        return commandAvailable(toolbarKeyOf(tool.Name()));
    };
    buildView();

    // What other subsystems show on the main screen, or ask of it.
    setMainCaptionWindow(this);
    setRunFileScreen(this);
    // This is the receiving end of LinkScreen::changed(): showStatus, showProgress and the run
    // clock only alter the state and rely on this handler to paint it. It can only be set once
    // buildView has created the widgets it writes to.
    linkScreen().onChanged = [this] { showLinkScreen(); };
    mainScreenLamps().onChanged = [this](Lamp which) { lampLabel(which)->update(); };
    linkScreenHooks().showinformation = [](const QString& line1, const QString& line2) {
        showinformation(line1, line2);
    };
    linkScreenHooks().setmenustate = [](MenuState state) { setmenustate(state); };
    linkScreenHooks().showVekCurrent = [this] { Vek_ShowVekCurrent({probecurrent, probevoltage}); };
    runDisplays().onChanged = [this] { showRunDisplays(); };
    installRunPanel();
    // Reads the settings at each call instead of keeping a copy, so a depth or warning distance
    // changed in the setup counts from the next call. DrillerDepth is held as text and goes
    // through Val to become a number.
    runStatusHooks().setupDistances = [] {
        const Settings& now = settings();
        return SetupDistances{Val(now.Hole.DrillerDepth), now.WarningDistance};
    };
    // Gives the present width, not the one at installation, so a resized log picture is followed.
    // A picture 800 pixels wide at 15 twips to the pixel answers 12000.
    logPictureHooks().widthTwips = [this] { return pictlog->width() * appState().TwipsPerPixelX; };
    installReviewDisplay(*this);
    installEquipmentWindows();
    installMotorWindows();
    installCalibTestWindows();
    installStoredEquipment();
    installFileManager(*this);
    installNotepad(*this);
    installScaleFrame(*this);
    installBullseyeAndSonic(*this);
    installLogViewControls(*this);
    installAcquireRun(*this);
    installWinchRunWindows(*this);
    installSonicAndDemo(*this);
    liveLogHooks().drawacquiredepthlogs = [this] { drawacquiredepthlogs(*this); };
    liveLogHooks().drawacquiretimelogs = [this] { drawacquiretimelogs(*this); };
    liveLogHooks().drawgaugeslogs = [this] { drawgaugeslogs(*this); };
    introScreenHooks().drawbullseyereviewlogs = [this] { drawbullseyereviewlogs(*this); };
    // Loaded afresh at each showing, however it was closed.
    introScreenHooks().frmDiagnostics = [] {
        frmDiagnostics::instance().showModal();
        frmDiagnostics::unload();
    };
    acquireRunWindows().drawbullseyelogs = [this] { drawbullseyelogs(*this); };
    SetupHooks& setup = setupHooks();
    setup.clearlogdisplay = [] { clearlogdisplay(); };
    setup.setunitlabels = [](int which) { setunitlabels(which); };
    // Clearing the picture removes what was drawn but not the child widgets lying on it, so the
    // movelog controls have to be hidden separately. Otherwise they would stay behind above an
    // empty picture.
    setup.clearLogPicture = [this] {
        pictlog->Cls();
        for (QWidget* w : movelog) w->hide();
    };
    setup.showEquipment = [] { introScreenHooks().frmEquipment(); };
    setup.showCalibTest = [] { introScreenHooks().frmCalibTest(); };
    setup.showHoleName = [this](const QString& hole) { holename->setText(hole); };
    setup.showWinchAndTool = [this] { showEquipmentInForce(); };
    // The lambda owns the test screen through a shared pointer, because a std::function must be
    // copyable and a unique pointer would prevent that. The reference it returns is valid only as
    // long as a copy of the hook exists, and the object itself refers to this screen.
    setup.systemTestScreen = [test = std::make_shared<IntroSystemTestScreen>(
                                  *this)]() -> SystemTestScreen& { return *test; };
}

IntroScreen::~IntroScreen() {
    // The hooks and model bindings go back as they were with `hookScope_`; these also let go of
    // what the screen's parts keep of it.
    if (runFileScreen() == this) setRunFileScreen(nullptr);
    removeFileManager();
    removeReviewDisplay();
    removeNotepad();
    removeRunPanel();
    removeAcquireRun();
    removeSonicAndDemo();
    // The child widgets are deleted later, by the base class, when the members of this class are
    // already gone. A signal sent by a dying child, such as a changed value or selection, would
    // otherwise reach a handler that uses those members.
    for (QObject* child : findChildren<QObject*>()) child->blockSignals(true);
}

// ---------------------------------------------------------------------------------------------
// The view

void IntroScreen::buildView() {
    // The commands live in the controlbar model; the binding makes the menu bar and the button row
    // that show its two bands, with icons looked up by name. Later code reads the bands for their
    // heights and moves these widgets for their places.
    const platform::ControlBarView bar =
        platform::bindControlBar(controlbar, this, "trvmenu", "mainbuttons",
                                 [](const QString& name) { return QIcon(introScreenImage(name)); });
    trvmenu = bar.menuBar;
    mainbuttons = bar.toolRow;
    // The cast gives null when the action is shown by something other than a tool button, and the
    // bold face is then simply left out.
    if (QToolButton* exit = qobject_cast<QToolButton*>(
            mainbuttons->widgetForAction(platform::namedChild<QAction>(*mainbuttons, "MB-Exit")))) {
        QFont f = exit->font();
        f.setBold(true);
        exit->setFont(f);
    }

    // A plain sheet over the whole window. layOutWindowFrame shows and raises it while the parts
    // beneath are moved, and startUp hides it once the side frame is set up.
    framecover = new QFrame(this);
    framecover->setObjectName("framecover");
    framecover->setAutoFillBackground(true);
    framecover->hide();

    pictframe = new QFrame(this);
    pictframe->setObjectName("pictframe");
    pictframe->setFrameShape(QFrame::NoFrame);
    pictlog = new platform::PictureBox(pictframe);
    pictlog->setObjectName("pictlog");
    pictlog->setBackColor(kLogBackColour);
    Log_VScroll = new QScrollBar(Qt::Vertical, pictframe);
    Log_VScroll->setObjectName("Log_VScroll");
    Log_VScroll->hide();

    buildLogPicturePanels();
    buildSideFrame();

    StatusBar1 = new platform::StatusBar(
        3,
        [](const QString& name) {
            return introScreenImage(name).scaled(18, 18, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation);
        },
        this);
    StatusBar1->setObjectName("StatusBar1");
    // The box's line and the tool's name and serial number matter most during a run; on a small
    // screen the winch's panel is the one shortened.
    StatusBar1->setPanelGivesWayFirst(2);
    // Written straight to the panel, as LinkScreen does not hold this text yet. startUp later
    // reads it back and passes it to showStatus, so that the first repaint from LinkScreen does
    // not wipe it out.
    StatusBar1->setPanelText(1, "Data review mode");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName("ProgressBar1");
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Command1 = namedButton(this, "Command1", "Command1");
    Command1->hide();
    Command3 = namedButton(this, "Command3", "Command3");
    Command3->hide();
    platform::onEvent(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    platform::onEvent(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });

    // F1 anywhere on the main screen opens the help.
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    platform::onEvent(help, &QShortcut::activated, this, [this] { showHelp(); });

    platform::noDefaultButtons(this);
}

// The panels are children of the log picture, so their positions count from its top left corner
// and they lie above whatever is drawn there. Each one starts hidden and is shown when its
// function is called for.
void IntroScreen::buildLogPicturePanels() {
    framesplash = new QFrame(pictlog);
    framesplash->setObjectName("framesplash");
    framesplash->setFrameShape(QFrame::Box);
    framesplash->setLineWidth(1);
    framesplash->setAutoFillBackground(true);
    framesplash->hide();
    // The logo and the version are children of this label, not of the frame, so they lie on the
    // splash picture and their places count from its corner.
    picsplash = namedLabel(framesplash, "picsplash");
    picsplash->setScaledContents(true);
    imgcomplogo = namedLabel(picsplash, "imgcomplogo");
    imgcomplogo->setScaledContents(true);
    imgcomplogo->hide();
    lblVersion = namedLabel(picsplash, "lblVersion");
    lblVersion->setStyleSheet("color: rgb(215, 228, 245);");
    lblVersion->setFont(QFont("Arial", 12));

    line_boundary = new QFrame(pictlog);
    line_boundary->setObjectName("line_boundary");
    line_boundary->setFrameShape(QFrame::VLine);
    line_boundary->hide();

    framebullseye = new QFrame(pictlog);
    framebullseye->setObjectName("framebullseye");
    framebullseye->setFrameShape(QFrame::Box);
    framebullseye->setAutoFillBackground(true);
    framebullseye->resize(kBullseyePanelWidth, kBullseyePanelHeight);
    {
        auto* grid = new QGridLayout(framebullseye);
        // Narrow margins and boxes, so the captions fit whole beside the boxes while the panel
        // stays clear of the bullseye's ring-size text.
        grid->setContentsMargins(6, 6, 6, 6);
        grid->setHorizontalSpacing(4);
        const char* boxes[][2] = {{"bull_circlesize", "Circle size"},
                                  {"bull_startdepth", "Start depth"},
                                  {"bull_enddepth", "End depth"}};
        // The counter runs on after the loop: the three boxes take rows 0 to 2 and leave it at 3,
        // where the direction goes. Adding a box to the list therefore moves the direction down
        // without further change.
        int row = 0;
        for (const auto& b : boxes) {
            grid->addWidget(new QLabel(b[1], framebullseye), row, 0);
            auto* box = new QLineEdit(framebullseye);
            box->setObjectName(b[0]);
            box->setMaximumWidth(52);
            grid->addWidget(box, row++, 1);
        }
        grid->addWidget(new QLabel("Direction", framebullseye), row, 0);
        auto* direction = new QComboBox(framebullseye);
        direction->setObjectName("bull_direction");
        direction->addItems({"UP", "DOWN"});
        grid->addWidget(direction, row, 1);
    }
    framebullseye->hide();

    framewinch = new QFrame(pictlog);
    framewinch->setObjectName("framewinch");
    framewinch->setFrameShape(QFrame::Box);
    framewinch->setAutoFillBackground(true);
    framewinch->hide();

    framescale = new QFrame(pictlog);
    framescale->setObjectName("framescale");
    framescale->setFrameShape(QFrame::Box);
    framescale->setAutoFillBackground(true);
    {
        auto* v = new QVBoxLayout(framescale);
        notesholenames = new QComboBox(framescale);
        notesholenames->setObjectName("notesholenames");
        Txtnotes = new QPlainTextEdit(framescale);
        Txtnotes->setObjectName("Txtnotes");
        comprintnotes = namedButton(framescale, "comprintnotes", "Print");
        v->addWidget(notesholenames);
        v->addWidget(Txtnotes, 1);
        v->addWidget(comprintnotes);
    }
    framescale->hide();

    // Six arrow pairs, each tagged with its number from 0 to 5 in the name and in the Index
    // property. With no margins or spacing the two buttons of 12 pixels fill the 24 by 12 frame
    // exactly, so a change to the button size needs a change to the geometry below.
    for (int i = 0; i < 6; ++i) {
        auto* spin = new QFrame(pictlog);
        spin->setObjectName(QString("movelog%1").arg(i));
        spin->setProperty("Index", i);
        auto* h = new QHBoxLayout(spin);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        for (Qt::ArrowType arrow : {Qt::LeftArrow, Qt::RightArrow}) {
            auto* b = new QToolButton(spin);
            b->setArrowType(arrow);
            // Low enough to stand in the header's title row: the scale ends below stay clear.
            b->setFixedSize(12, 12);
            h->addWidget(b);
        }
        spin->setGeometry(4, 4, 24, 12);
        spin->hide();
        movelog[size_t(i)] = spin;
    }

    img_information = namedLabel(pictlog, "img_information");
    img_information->setPixmap(introScreenImage("img_information"));
    img_information->resize(32, 32);
    img_information->hide();
}

void IntroScreen::buildSideFrame() {
    SideFrame = new QFrame(this);
    SideFrame->setObjectName("SideFrame");
    SideFrame->setFrameShape(QFrame::StyledPanel);
    SideFrame->hide();

    holename = namedLabel(SideFrame, "holename");
    holename->setAlignment(Qt::AlignCenter);
    QFont bold = holename->font();
    bold.setBold(true);
    holename->setFont(bold);

    Depframe = new QGroupBox(SideFrame);
    Depframe->setObjectName("Depframe");
    {
        auto* v = new QVBoxLayout(Depframe);
        v->setContentsMargins(8, 6, 8, 6);
        v->setSpacing(2);
        // The position in the array carries meaning: showRunDisplays fills widget i from entry i
        // of RunDisplays, and speedOdometerValue takes entry 1 as the speed.
        for (int i = 0; i < 2; ++i) {
            OdometerLabel[size_t(i)] =
                namedLabel(Depframe, i == 0 ? "OdometerLabel0" : "OdometerLabel1");
            auto* odo = new platform::Odometer(Depframe);
            odo->setObjectName(i == 0 ? "Odometer0" : "Odometer1");
            odo->setMinimumHeight(30);
            Odometer[size_t(i)] = odo;
            v->addWidget(OdometerLabel[size_t(i)]);
            v->addWidget(odo);
        }
    }

    Interfaceframe = new QGroupBox("Interface", SideFrame);
    Interfaceframe->setObjectName("Interfaceframe");
    {
        auto* grid = new QGridLayout(Interfaceframe);
        grid->setContentsMargins(4, 0, 4, 0);
        grid->setHorizontalSpacing(2);
        grid->setVerticalSpacing(0);
        QFont small = Interfaceframe->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        Status_Comms = lamp(Interfaceframe, "Status_Comms", Lamp::Status_Comms);
        Status_Vek = lamp(Interfaceframe, "Status_Vek", Lamp::Status_Vek);
        Status_Data = lamp(Interfaceframe, "Status_Data", Lamp::Status_Data);
        Status_Depth = lamp(Interfaceframe, "Status_Depth", Lamp::Status_Depth);
        const std::pair<QLabel*, const char*> lamps[] = {{Status_Comms, "Comms"},
                                                         {Status_Vek, "Vek"},
                                                         {Status_Data, "Data"},
                                                         {Status_Depth, "Depth"}};
        // Each lamp and its caption share a column, the lamp in row 0 and the caption in row 1;
        // the counter moves on only with the caption. The four columns also serve the gauges
        // below, which have their caption in column 0 and span columns 1 to 3.
        int column = 0;
        for (const auto& [l, caption] : lamps) {
            grid->addWidget(l, 0, column, Qt::AlignHCenter);
            auto* name = new QLabel(caption, Interfaceframe);
            name->setFont(small);
            grid->addWidget(name, 1, column++, Qt::AlignHCenter);
        }
        lbcurrent = namedLabel(Interfaceframe, "lbcurrent", "mA");
        lbcurrent->setFont(small);
        probecurrent = gaugePicture(Interfaceframe, "probecurrent");
        lbvoltage = namedLabel(Interfaceframe, "lbvoltage", "Volts");
        lbvoltage->setFont(small);
        probevoltage = gaugePicture(Interfaceframe, "probevoltage");
        lbTension = namedLabel(Interfaceframe, "lbTension", "Tension");
        lbTension->setFont(small);
        probetension = new QProgressBar(Interfaceframe);
        probetension->setObjectName("probetension");
        probetension->setTextVisible(false);
        probetension->setMaximumHeight(12);
        grid->addWidget(lbcurrent, 2, 0);
        grid->addWidget(probecurrent, 2, 1, 1, 3);
        grid->addWidget(lbvoltage, 3, 0);
        grid->addWidget(probevoltage, 3, 1, 1, 3);
        grid->addWidget(lbTension, 4, 0);
        grid->addWidget(probetension, 4, 1, 1, 3);
        // Voltage and tension stay hidden until showLinkScreen learns from the interface layout
        // whether they are to be shown. The casts are needed because a braced list of different
        // pointer types has no common type for the loop to deduce.
        for (QWidget* w : {static_cast<QWidget*>(lbvoltage), static_cast<QWidget*>(probevoltage),
                           static_cast<QWidget*>(lbTension), static_cast<QWidget*>(probetension)})
            w->hide();
    }

    buildRunPanel();
    // The hint on stopping stands under the run panel, beside the Stop button it is about, where
    // it hides none of the logs being drawn.
    lbstopwinch = namedLabel(SideFrame, "lbstopwinch", "Stop the winch before you stop logging");
    lbstopwinch->setWordWrap(true);
    lbstopwinch->hide();
    picstopwinch = namedLabel(SideFrame, "picstopwinch");
    picstopwinch->setPixmap(introScreenImage("img_stopwinch"));
    picstopwinch->resize(32, 32);
    picstopwinch->hide();
    // Its design place: below the interface panel as a box without a voltage gauge leaves it.
    const SideFrameDesign d = sideFrameDesign();
    // Adds up gaps and heights from the top of the side frame: 45 + 315 + 15 + 2100 + 45 = 2520
    // twips. The run panel then starts at 2520 + 855 + 75 = 3450, which is pixel 230 at 15 twips
    // to the pixel. showLinkScreen moves it again once the interface panel has been laid out.
    const int interfaceTop = 3 * 15 + d.holenameHeight + 15 + d.DepframeHeight + 3 * 15;
    placeTwips(Loggingframe, {0, interfaceTop + 855 + 5 * 15, d.DepframeWidth, 3000});
    Loggingframe->hide();
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void IntroScreen::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "Introscreen");
    helpFile_ =
        platform::joinPath(platform::joinPath(platform::programFolder(), "help"), "tarvik.chm");
    DoEvents();
    // Metres with a factor of 1 hold until startUp reads the stored settings, so that code running
    // in between finds a unit and a factor that agree.
    settings().DepthUnits = DepthUnits::Metres;
    settings().DepthUnitFactor = 1.0;
    setmaincaption(" ");
    // Not shown yet: the start-up shows it once, laid out and covering the screen. A window
    // shown small and then changed races the window manager, which may never map it.
}

// The first activation runs the whole start-up; later ones only make the window visible.
// StartupDone is kept in AppState and decides between the two.
void IntroScreen::Form_Activate() {
    const platform::RoutineScope routineScope("Form activate", "Introscreen");
    if (appState().StartupDone) {
        setVisible(true);
        return;
    }
    startUp();
}

void IntroScreen::startUp() {
    AppState& app = appState();
    setWindowState(Qt::WindowNoState);
    // Set before the first message box, DoEvents or Wait below. Those let events through, and an
    // activation arriving then would otherwise begin the start-up a second time inside the first.
    app.StartupDone = true;

    // The display checks.
    const platform::ScreenFacts screen = platform::screenFacts();
    // Both factors have to be stored before anything is placed, since placeTwips and the layout
    // calculations read them from AppState.
    app.TwipsPerPixelX = platform::twipsPerPixelX();
    app.TwipsPerPixelY = platform::twipsPerPixelY();
    // For the display check alone ScreenWidth holds pixels: a screen 1024 wide gives 1024 * 15 /
    // 15 = 1024. It is set again in twips after the check.
    app.ScreenWidth = CLng(double(screen.widthPx * app.TwipsPerPixelX) / app.TwipsPerPixelX);
    const DisplayCheck check =
        checkDisplay(app.ScreenWidth, app.TwipsPerPixelX, app.TwipsPerPixelY, screen.colourDepth);
    // Only a screen that is too narrow ends the program. The font and colour warnings further down
    // inform the user, and the start-up goes on.
    if (check.tooNarrow) {
        MsgBox("The Screen resolution must be at least 800 x 600 or better", vbOKOnly,
               "Quorimax-Corvan");
        unload();
        platform::EndProgram(0);
    }
    if (check.fontWarning) {
        MsgBox(
            "The FONT setting for your screen would appear to be incorrect.\r\n"
            "This will cause incorrect graphics scaling for images on your screen.\r\n"
            "Please review the HELP manual under Overview / System Requirements / Display.",
            vbOKOnly | vbExclamation, "Tarvik Display error");
    }
    platform::setStep(1);
    if (check.colourWarning) {
        MsgBox("The COLOUR DEPTH of " + CStr(screen.colourDepth) +
                   " bits for the screen is insufficient.\r\n"
                   "This will cause incorrect screen display and colour rendering.\r\n"
                   "Please review the HELP manual under Overview / System Requirements / Display.",
               vbOKOnly | vbExclamation, "Tarvik Display error");
    }

    // From here on both sizes are in twips, as the layout expects: 1024 by 768 pixels at 15 become
    // 15360 by 11520. coverScreen divides them by the same factors to get the pixels back.
    app.ScreenWidth = screen.widthPx * app.TwipsPerPixelX;
    app.ScreenHeight = screen.heightPx * app.TwipsPerPixelY;
    layOutWindowFrame();

    app.ProgramMode = ProgramMode::Review;
    app.ProgramState = ProgramState::Off;
    runState().DemoMode = false;
    app.BullseyeViewCycle = 1;
    app.LiveViewCycle = 1;
    app.SonicViewCycle = 1;

    setupsideframe(0);
    platform::setStep(2);

    // The splash panel, centred in the log picture.
    framecover->hide();
    const int tx = app.TwipsPerPixelX;
    const int ty = app.TwipsPerPixelY;
    const SplashLayout splash = layoutSplash(pictlog->width() * tx, pictlog->height() * tx, tx, ty);
    // layoutSplash answers in two units: the panel in pixels, which go straight to setGeometry,
    // and the picture inside it in twips, which go through placeTwips.
    framesplash->setGeometry(splash.leftPx, splash.topPx, splash.widthPx, splash.heightPx);
    placeTwips(picsplash, splash.picsplash);
    // The picture is made at the label's size, so the label must have been placed first. The same
    // holds for the version text and the company logo, which are measured against it.
    picsplash->setPixmap(
        QPixmap::fromImage(splashPicture(picsplash->width(), picsplash->height())));
    // The version under the program's name on the splash picture.
    const int versionHeight = lblVersion->sizeHint().height();
    // Uses the right half of the picture, less 10 pixels at the edge, and centres the text at 65
    // percent of the height. On a picture of 600 by 400 with text 20 high this gives x 300, y 260
    // - 10 = 250 and a width of 290.
    lblVersion->setGeometry(picsplash->width() / 2,
                            int(picsplash->height() * 0.65) - versionHeight / 2,
                            picsplash->width() / 2 - 10, versionHeight);
    framesplash->show();
    DoEvents();

    platform::setStep(3);
    showCompanyLogo();

    framewinch->resize(529, 335);
    for (int i = 1; i < 6; ++i) {
        movelog[size_t(i)]->hide();
        movelog[size_t(i)]->move(movelog[0]->pos());
    }

    // Worked out again from the same inputs as in layOutWindowFrame, this time for the vertical
    // places. That method set the left, width and height of the status and progress bars and kept
    // their tops; the lines below set the tops and keep the rest.
    const MainFrameLayout frame = layoutMainFrame(
        {tx, ty, app.ScreenWidth, app.ScreenHeight, 0, controlbar.Bands("trvmenu").Height(),
         controlbar.Bands("mainbuttons").Height()},
        kBullseyePanelHeight);
    placeTwips(StatusBar1, {StatusBar1->x() * tx, frame.StatusBar1.Top, StatusBar1->width() * tx,
                            StatusBar1->height() * ty});
    placeTwips(ProgressBar1, {ProgressBar1->x() * tx, frame.ProgressBar1.Top,
                              ProgressBar1->width() * tx, ProgressBar1->height() * ty});
    StatusBar1->setPanelWidths(CLng(double(frame.statusPanelWidth) / tx) - 2);
    // Puts the panel's starting text into LinkScreen together with a picture. From now on the
    // state holds the text, and showRunStatus can save it and bring it back after a run.
    showStatus(StatusBar1->panelText(1), "imgmap");
    StatusBar1->setPanelPicture(2, "imgwinch");
    StatusBar1->setPanelPicture(3, "imgtool");

    // The setup window is loaded here, hidden, so that its own load has run before the stored
    // settings are read. Its colour band and the scale frame's paint themselves whenever they
    // are shown.
    frmSetup::instance();
    DoEvents();

    placeTwips(SideFrame, {SideFrame->x() * tx, frame.SideFrame.Top, SideFrame->width() * tx,
                           frame.SideFrame.Height});
    DoEvents();
    Wait(50);

    platform::setStep(4);
    // What holds the names of the event log and the errors file is known before the first line
    // is written (a FIFO there once held the start-up for ever).
    checkRunHistoryFiles();
    loadregsettings();
    // Has to follow loadregsettings, or the setup would show the values from before the stored
    // ones were read.
    setupModel().showSettings();
    showSearchTick();
    // The odometers name the stored units from the start, not only after the setup's OK.
    setunitlabels(1);
    getdatabasecriticalversion();

    platform::setStep(5);
    loadedLogStore().FileOrigin = LoadedFileOrigin::None;
    platform::BarTool& scale = controlbar.Bands("mainbuttons").Tools("Log-scale");
    // Emptied first, so that the list holds just the entries added here. The selection further
    // down comes after the filling because an index needs its entry to exist.
    scale.Clear();
    for (const QString& entry : logScaleEntries()) scale.AddItem(entry);
    controlbar.Bands("mainbuttons").Refresh();
    scale.setListIndex(5);
    framescale->resize(269, 333);
    introScreenHooks().loadnotesholes();
    writeStartHeader();

    platform::setStep(6);
    clearcurrenttoolwinch();
    app.CurrentShutdown = true;
    app.ApplySensorOffset = true;
    app.ReviewSetupFlag = false;
    loadedLogStore().FileLoaded = false;
    app.LogsAgainstTime = false;

    // With error trapping off, a notice is printed on the log picture in large bold type. The
    // former font size is put back afterwards and bold is switched off, so that later drawing does
    // not take over the notice's style.
    if (!platform::errorContext().ErrorTrapping) {
        const double size = pictlog->FontSize();
        pictlog->setCurrentY(10);
        pictlog->setFontSize(16);
        pictlog->setFontBold(true);
        pictlog->Print("  ERROR CHECKING has been disabled");
        pictlog->setFontSize(size);
        pictlog->setFontBold(false);
    }

    // The menus are released only here, when the settings are loaded and the file and run flags
    // have their starting values, so a command cannot meet a half-prepared program.
    setmenustate(MenuState::Enabled);
    checkcalibrationdatabase();
    setVisible(true);
}

// Moves the window and its main parts to the measured screen size, under cover of framecover.
// placeTwips sets all four sides at once, so a side that should stay is passed back as its present
// pixel value times the twips factor. In this way the tops of the status and progress bars and the
// widths of the log picture and its frame are left alone.
void IntroScreen::layOutWindowFrame() {
    AppState& app = appState();
    const int tx = app.TwipsPerPixelX;
    const int ty = app.TwipsPerPixelY;
    const qint32 w = app.ScreenWidth;
    const qint32 h = app.ScreenHeight;

    placeTwips(this, {0, 0, w, h});
    hidetaskbar();
    placeTwips(framecover, {0, 0, w, h});
    framecover->show();
    framecover->raise();

    // The two toolbar bands across the top.
    trvmenu->setGeometry(0, 0, CLng(double(w) / tx), trvmenu->sizeHint().height());
    mainbuttons->setGeometry(0, trvmenu->height(), CLng(double(w) / tx),
                             mainbuttons->sizeHint().height());
    // The bands are laid out before their heights are read just below, as those heights decide how
    // much room is left for the log picture.
    controlbar.RecalcLayout();

    // A full-screen window has no caption above its inside.
    const MainFrameLayout l =
        layoutMainFrame({tx, ty, w, h, 0, controlbar.Bands("trvmenu").Height(),
                         controlbar.Bands("mainbuttons").Height()},
                        kBullseyePanelHeight);
    app.ToolbarHeight = l.ToolbarHeight;
    placeTwips(ProgressBar1, {l.ProgressBar1.Left, ProgressBar1->y() * ty, l.ProgressBar1.Width,
                              l.ProgressBar1.Height});
    placeTwips(StatusBar1,
               {l.StatusBar1.Left, StatusBar1->y() * ty, l.StatusBar1.Width, l.StatusBar1.Height});
    placeTwips(pictframe,
               {l.pictframe.Left, l.pictframe.Top, pictframe->width() * tx, l.pictframe.Height});

    platform::setStep(2);
    app.SavedLogBackColor = pictlog->BackColor();
    placeTwips(pictlog, {l.pictlog.Left, l.pictlog.Top, pictlog->width() * tx, l.pictlog.Height});
    // The layout gives this position in pixels, unlike the rectangles around it, so it is not
    // passed through placeTwips.
    framebullseye->move(l.framebullseyeLeftPx, l.framebullseyeTopPx);
    Log_VScroll->hide();
    placeTwips(Log_VScroll, {Log_VScroll->x() * tx, l.pictlog.Top,
                             sideFrameDesign().logVScrollWidth, l.logVScrollHeight});
    // Raised a second time so that the cover is on top again after the parts beneath it have been
    // handled.
    framecover->raise();
}

// The logo is optional: without the file beside the program the label stays hidden. The space
// offered to layoutLogo is the width of the splash picture, so this must run after startUp has
// placed that picture.
void IntroScreen::showCompanyLogo() {
    const QString path = platform::joinPath(platform::programFolder(), "complogo.bmp");
    if (!QFileInfo::exists(path)) {
        imgcomplogo->hide();
        return;
    }
    imgcomplogo->show();
    const QImage logo(path);
    imgcompany = logo.size();
    const TwipsRect r = layoutLogo(imgcompany.width(), imgcompany.height(),
                                   picsplash->width() * appState().TwipsPerPixelX);
    placeTwips(imgcomplogo, r);
    imgcomplogo->setPixmap(QPixmap::fromImage(logo));
}

void IntroScreen::writeStartHeader() {
    logstatus("==========================================", true, "BLK");
    logstatus("Tarvik program started - Version " + versionAndBuildText(), true, "BLK");
    appState().ConfirmExit = false;
    QString os;
    QString memory;
    GetSystemDetails(os, memory);
    logstatus("Operating system : " + os.trimmed(), false, "BLK");
    logstatus(memory.trimmed(), false, "BLK");
}

// Leaves cancel untouched, so this handler does not hold up the closing. A port number of zero or
// less means there is nothing to close.
void IntroScreen::Form_Unload(int& cancel) {
    platform::setFormContext("unload introscreen");
    const qint32 port = linkState().VekPort;
    if (port > 0) ComClose(port);
}

void IntroScreen::Form_Terminate() {
    const qint32 port = linkState().VekPort;
    if (port > 0) ComClose(port);
}

// Switching off removes only the full-screen flag and keeps the window's other states. Switching
// on turns the stored twips back into pixels, for example 28800 / 15 = 1920, and compares that
// with the screen the window is on. The factors are held at 1 or more because a call before the
// measuring could otherwise divide by zero.
void IntroScreen::coverScreen(bool on) {
    if (!on) {
        setWindowState(windowState() & ~Qt::WindowFullScreen);
        return;
    }
    // The window takes the screen the start-up measured: as a full-screen window when that is
    // the window system's screen, otherwise (a screen given in its place) at its size.
    const AppState& app = appState();
    const QSize measured(CLng(double(app.ScreenWidth) / qMax(1, app.TwipsPerPixelX)),
                         CLng(double(app.ScreenHeight) / qMax(1, app.TwipsPerPixelY)));
    const QScreen* shown = screen();
    if (!shown || shown->geometry().size() == measured) {
        setWindowState(windowState() | Qt::WindowFullScreen);
    } else {
        setGeometry(QRect(QPoint(0, 0), measured));
    }
}

// The tick is a picture chosen from the flag at the moment of the call, not bound to it. Code that
// changes VekSearch has to call this again, or the menu goes on showing the old state.
void IntroScreen::showSearchTick() {
    controlbar.Bands("ch-setup")
        .Tools("Setup-Veksearch")
        .setPicture(appState().VekSearch ? "img_tickyes" : "img_tickno");
}

// The disk is asked at each call, so a help file added or removed later is noticed. An empty key,
// from a tool with no known name, does not equal HelpContents and counts as available, like the
// other commands.
bool IntroScreen::commandAvailable(std::optional<ToolbarKey> key) const {
    if (key == ToolbarKey::HelpContents) return QFileInfo::exists(helpFile_);
    return true;
}

// Reached by F1 as well as from the menu, and the shortcut does not pass through commandAvailable.
// Hence the file is tested here too, and a missing one means that nothing happens.
void IntroScreen::showHelp() {
    if (QFileInfo::exists(helpFile_)) helpViewer().open(QUrl::fromLocalFile(helpFile_));
}

void IntroScreen::keyPressEvent(QKeyEvent* event) {
    // The main screen is not left with Escape; an open notepad is, as with its Cancel.
    if (event->key() == Qt::Key_Escape) {
        if (notepadOpen(*this))
            platform::handleEvent("Form keypress", [this] { comcancelnotes_Click(*this); });
        // Returns whether or not a notepad was open, so Escape does not reach the base form's own
        // key handling.
        return;
    }
    platform::Form::keyPressEvent(event);
}

void IntroScreen::closeEvent(QCloseEvent* event) {
    // While a run goes the tool is powered: the run must end first (Stop), not the program.
    if (acquireRunState().RunGoing) {
        event->ignore();
        return;
    }
    // Closed by the window system: unloaded, which only closes the serial port; the program then
    // has no window left and ends.
    event->accept();
    platform::handleEvent([] {
        unload();
        platform::EndProgram(0);
    });
}

// ---------------------------------------------------------------------------------------------
// What the run-file readers and writer show

double IntroScreen::speedOdometerValue() const {
    return runDisplays().Odometer[1].Value;
}

// Called at each change notice of RunDisplays and copies everything anew, without looking for what
// differs. The loop runs over the widgets, so the state must hold at least one entry for each of
// them.
void IntroScreen::showRunDisplays() {
    const RunDisplays& d = runDisplays();
    for (size_t i = 0; i < Odometer.size(); ++i) {
        const OdometerDisplay& shown = d.Odometer[i];
        Odometer[i]->setValue(shown.Value);
        Odometer[i]->setDigitColour(shown.DigitColour);
        Odometer[i]->setBackColour(shown.BackColour);
        Odometer[i]->setRollSettings(shown.Roll27, shown.Roll28);
    }
}

void IntroScreen::setLastValidDepth(const QString& caption) {
    runPanel().LastValidDepth = caption;
    runPanel().changed();
}

void IntroScreen::setScansOnFile(const QString& caption) {
    runPanel().ScansOnFile = caption;
    runPanel().changed();
}

// Changes the text alone: the picture now in LinkScreen is passed back so that it stays beside the
// new text.
void IntroScreen::setStatusPanel(const QString& text) {
    showStatus(text, linkScreen().StatusPicture);
}

void IntroScreen::setProgress(int percent) {
    showProgress(percent);
}

// The common way to the first status panel. It changes LinkScreen and gives one notice after both
// fields are set, so the panel is not painted with a new text beside an old picture.
void IntroScreen::showStatus(const QString& text, const QString& picture) {
    LinkScreen& s = linkScreen();
    s.StatusText = text;
    s.StatusPicture = picture;
    s.changed();
}

// The first call of a run saves the text and picture that stood before; later calls only replace
// the run's text. If "Data review mode" is followed by two run texts, the saved one is still "Data
// review mode". The saving must come before showStatus, because s refers to the very state that
// showStatus overwrites.
void IntroScreen::showRunStatus(const QString& text, const QString& picture) {
    const LinkScreen& s = linkScreen();
    if (!runStatusShown_) {
        beforeRunStatus_ = s.StatusText;
        beforeRunPicture_ = s.StatusPicture;
        runStatusShown_ = true;
        StatusBar1->setSteady(true);
    }
    runStatus_ = text;
    showStatus(text, picture);
}

void IntroScreen::showRunClock() {
    LinkScreen& s = linkScreen();
    // Repeated calls during a run end here, which spares a repaint of the whole link display each
    // time.
    if (s.RunClock) return;
    s.RunClock = true;
    s.changed();
}

// Puts back what a run changed on the screen. Each part has its own flag or condition and clears
// it, so the method can be called twice, or after a run that showed only some of the indicators,
// without disturbing the rest.
void IntroScreen::endRunIndicators() {
    RunPanel& panel = runPanel();
    // The run's clock goes with it: the panel shows the link's picture again.
    if (linkScreen().RunClock) {
        linkScreen().RunClock = false;
        linkScreen().changed();
    }
    if (panel.lbstopwinchVisible || panel.picstopwinchVisible) {
        panel.lbstopwinchVisible = false;
        panel.picstopwinchVisible = false;
        panel.changed();
    }
    // The run's own figures go with it: the data lamp rests grey, not in the phase of its last
    // scan, and the progress bar and the panel's counts are empty until the next run fills them.
    if (runFiguresShown_) {
        runFiguresShown_ = false;
        ShowDataActivity(mainScreenLamps(), false);
        showProgress(0);
        panel.ScansOnFile.clear();
        panel.LastValidDepth.clear();
        panel.changed();
    }
    if (!runStatusShown_) return;
    runStatusShown_ = false;
    StatusBar1->setSteady(false);
    // A text written since (the review chosen after the run) stays.
    if (linkScreen().StatusText == runStatus_) showStatus(beforeRunStatus_, beforeRunPicture_);
}

// Held between 0 and 100, the range given to the bar in buildView: 120 becomes 100 and -5 becomes
// 0. The value is kept in LinkScreen, and showLinkScreen moves the bar.
void IntroScreen::showProgress(int value) {
    linkScreen().ProgressBar1 = float(qBound(0, value, 100));
    linkScreen().changed();
}

QLabel* IntroScreen::lampLabel(Lamp which) const {
    switch (which) {
        case Lamp::Status_Comms:
            return Status_Comms;
        case Lamp::Status_Vek:
            return Status_Vek;
        case Lamp::Status_Data:
            return Status_Data;
        case Lamp::Status_Depth:
            return Status_Depth;
    }
    // Reached only by a value outside the four named lamps. It gives the caller a valid label, as
    // the onChanged handler uses the result without testing it for null.
    return Status_Comms;
}

// Copies LinkScreen into the widgets at each change notice. The status text, picture and progress
// are shown in any case; the interface panel is touched only once its layout has been worked out,
// since its height and gauges are not settled before that.
void IntroScreen::showLinkScreen() {
    const LinkScreen& s = linkScreen();
    StatusBar1->setPanelText(1, s.StatusText);
    StatusBar1->setPanelPicture(1, s.panelPicture());
    ProgressBar1->setValue(CInt(s.ProgressBar1));
    if (!s.InterfaceLaidOut) return;
    const int t = appState().TwipsPerPixelX;
    const QRect frame = Interfaceframe->geometry();
    Interfaceframe->setTitle(s.Interface.caption);
    placeTwips(Interfaceframe,
               {frame.x() * t, frame.y() * t, frame.width() * t, s.Interface.heightTwips});
    lbvoltage->setVisible(s.Interface.voltageShown);
    probevoltage->setVisible(s.Interface.voltageShown);
    lbTension->setVisible(s.Interface.tensionShown);
    probetension->setVisible(s.Interface.tensionShown);
    // The run panel just below the interface panel.
    const QRect logging = Loggingframe->geometry();
    // The top is computed from the interface panel's own top, so the run panel moves up or down as
    // that panel changes height. Its left, width and height are passed back as they were.
    placeTwips(Loggingframe, {logging.x() * t, s.loggingFrameTop(frame.y() * t),
                              logging.width() * t, logging.height() * t});
}

// Calls are not counted: a single call with false brings back the normal pointer, however many
// calls with true came before it. Nested work should therefore leave the switching to the
// outermost caller.
void IntroScreen::setBusyPointer(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

// Hands over to the global function of the program, the same one that the setup's clearlogdisplay
// hook calls, so both ways clear the display alike.
void IntroScreen::clearReviewDisplay() {
    ::clearlogdisplay();
}
