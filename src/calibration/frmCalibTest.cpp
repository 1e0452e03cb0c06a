/*
 * Builds the Qt window of the workbench and ties its widgets to control objects, rows and drawing
 * surfaces held outside the widgets. User actions pass from the widgets to the workbench's click
 * routines; changes come back through callbacks such as lamps.onChanged, onFiledetChanged and
 * onPrintIconChanged, which refresh the widgets. The callbacks hold pointers to widgets made in
 * buildView, so that has to run first. Notices and option panels lie over the grids, the graph and
 * the history list instead of taking room in a layout. Closing by the close box or by reject()
 * ends in the same routine as the Close button.
 */
#include "calibration/frmCalibTest.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <tuple>
#include <utility>

#include "calibration/CalibPoints.h"
#include "link/LampLabel.h"
#include "link/LinkScreen.h"
#include "platform/ControlBinding.h"
#include "platform/CursorClip.h"
#include "platform/DetailsPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/ListRows.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "platform/WrappingOption.h"
#include "runs/RunStatusDisplays.h"

using platform::boundWidget;

namespace {

// The letters a line of a mode's caption asks room for: about the window's width.
constexpr int kModeCaptionCharacters = 125;

// A frame of the workbench as a plain box (a panel laid over a grid, or a group of controls).
QGroupBox* panel(platform::Frame& frame, QWidget* parent, const char* name,
                 const QString& text = {}) {
    // The box gets a vertical layout whether or not there is text. Callers rely on this when they
    // cast layout() to QVBoxLayout or add to it without a test. The text, when given, is the first
    // row, and whatever a caller adds stands below it.
    auto* box = boundWidget<QGroupBox>(frame, parent, name);
    auto* layout = new QVBoxLayout(box);
    if (!text.isEmpty()) {
        auto* label = new QLabel(text, box);
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    return box;
}

// Panels laid over a place of the window (a points grid, the graph): each covers its host whole,
// above what the host shows, however the host is sized.
class Overlays : public QObject {
  public:
    // The host becomes the parent of this object, so Qt deletes it with the host and callers need
    // not keep the pointer.
    explicit Overlays(QWidget* host) : QObject(host), host_(host) {
        host->installEventFilter(this);
    }
    void add(QWidget* panel) {
        // The panel changes parent first because the geometry set below is in the host's
        // coordinates.
        panel->setParent(host_);
        // Painted whole, so grid rows or graph lines do not show through it.
        panel->setAutoFillBackground(true);
        panel->setGeometry(host_->rect());
        panels_.push_back(panel);
        raise();
    }
    // Above any view the host gained since.
    void raise() {
        // Panels are raised in the order they were added, so where two are visible at once, the
        // later one lies on top.
        for (QWidget* p : panels_) p->raise();
    }
    // The host is at least as tall as the tallest panel needs.
    int neededHeight() const {
        // Hidden panels count too, so the host does not have to grow when one of them appears. The
        // answer covers the panels added so far and is 0 with none, so ask for it after the last
        // add.
        int h = 0;
        for (QWidget* p : panels_) h = std::max(h, p->minimumSizeHint().height());
        return h;
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            for (QWidget* p : panels_) p->setGeometry(host_->rect());
        // False lets the host handle the event itself as well; true would keep the resize from it.
        return false;
    }

  private:
    QWidget* host_;
    std::vector<QWidget*> panels_;
};

// A panel's Click: the left button pressed anywhere on it, its text included (a press the text
// leaves reaches the panel).
class PanelClick : public QObject {
  public:
    // The routine's name is taken from the panel's object name here, once, so the panel must
    // already be named. The panel owns this object, which lives as long as the panel does.
    PanelClick(QWidget* panel, std::function<void()> click)
        : QObject(panel), routine_(panel->objectName() + " click"), click_(std::move(click)) {
        panel->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // Other events and other buttons go on to the panel as usual. A left press is used up
        // here: true stops Qt from passing it further.
        if (event->type() != QEvent::MouseButtonPress ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        platform::handleEvent(routine_, click_);
        return true;
    }

  private:
    QString routine_;
    std::function<void()> click_;
};

// A column of captioned choices, one a row, and buttons across both columns.
struct ChoiceGrid {
    // The grid is made without a parent and is handed over by done(), whose result the caller must
    // put into a layout.
    explicit ChoiceGrid(QWidget* parent) : parent(parent) {}
    void add(const char* caption, QWidget* w) {
        // Caption and widget share a row, so the row number moves on only with the second of them.
        grid->addWidget(new QLabel(caption, parent), row, 0);
        grid->addWidget(w, row++, 1);
    }
    void addAcross(QWidget* w) { grid->addWidget(w, row++, 0, 1, 2); }
    // The grid, its free space below the last row.
    QGridLayout* done() {
        // To be called after the last add. With three rows filled, `row` is 3, and that empty row
        // takes the spare height, so the choices stay together at the top.
        grid->setRowStretch(row, 1);
        return grid;
    }
    QWidget* parent;
    QGridLayout* grid = new QGridLayout;
    int row = 0;
};

}  // namespace

frmCalibTest::frmCalibTest() : platform::Form("frmCalibTest") {
    setWindowTitle("  Test or calibrate current tool");
    unloadWindow = [] { frmCalibTest::unload(); };
    // Set before buildView for grids added later on; buildView itself makes the views of the grids
    // that already exist.
    onGridAdded = [this](int k) { addGridView(k); };
    buildView();
    confinePointer = [this](platform::Frame& frame) {
        const auto found = panelWidgets_.find(&frame);
        // Only frames entered in panelWidgets_ can hold the pointer; buildView enters picoptions
        // and picpolyoptions. For another frame the call does nothing.
        if (found == panelWidgets_.end()) return;
        QWidget* panel = found->second;
        // The panel's place on the screen as it is now shown: its layouts are settled first.
        std::vector<QLayout*> layouts;
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
            if (w->layout()) layouts.push_back(w->layout());
        // The layouts were collected from the inside out and are activated from the outside in,
        // since an inner layout can settle only in the space the outer one has given it. Clipping
        // before this could use a place the panel is about to leave.
        for (auto l = layouts.rbegin(); l != layouts.rend(); ++l) (*l)->activate();
        clipcursortocontrol(*panel);
    };
    releasePointer = [] { releasecursorclip(); };
    platform::setEscapeRejects(*this);
}

frmCalibTest::~frmCalibTest() {
    // Both callbacks capture this window, and the link screen's hook lies outside it. They are
    // cleared before the widgets go, so that a late change of current or lamp does not reach a
    // deleted picture or label.
    linkScreenHooks().showWorkbenchCurrent = nullptr;
    lamps.onChanged = nullptr;
    // The widgets go before the controls and rows they show, which the window's other base
    // holds and gives up first.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Builds the window from top to bottom: tool information, the tab pages, the row with Close, and
// last the no-tool notice. The order matters in places: overlays need their host, callbacks need
// the widgets they capture, and placeControls at the end needs both the notice and the Close
// button.
void frmCalibTest::buildView() {
    auto* root = new QVBoxLayout(this);

    // The tool, its modes, the gauges and lamps, kept low so the window fits a small screen.
    auto* info = boundWidget<QGroupBox>(frtoolinfo, this, "frtoolinfo");
    auto* infoRows = new QVBoxLayout(info);
    infoRows->setContentsMargins(8, 4, 8, 4);
    infoRows->setSpacing(2);
    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(boundWidget<QLabel>(lbtool, info, "lbtool"));
    toolRow->addStretch();
    // The lamps, each over its caption.
    for (const auto& [lamp, name, caption] :
         {std::tuple{Lamp::Status_Data, "Status_Data", "Data"},
          std::tuple{Lamp::Status_Vek, "Status_Vek", "Vek status"}}) {
        auto* column = new QVBoxLayout;
        column->setSpacing(1);
        // The label is also kept in the member for its lamp, chosen by the conditional on the left
        // of the assignment below, so that lamps.onChanged can repaint that one label.
        QLabel* l = lampLabel(info, name, lamps, lamp);
        (lamp == Lamp::Status_Data ? Status_Data : Status_Vek) = l;
        column->addWidget(l, 0, Qt::AlignHCenter);
        column->addWidget(new QLabel(caption, info), 0, Qt::AlignHCenter);
        toolRow->addSpacing(8);
        toolRow->addLayout(column);
    }
    infoRows->addLayout(toolRow);
    auto* gauges = new QHBoxLayout;
    gauges->addWidget(new QLabel("Current", info));
    probecurrentPicture = new platform::PictureBox(info);
    probecurrentPicture->setObjectName("probecurrent");
    probecurrentPicture->setFixedSize(120, 16);
    gauges->addWidget(probecurrentPicture);
    // The label and gauge are children of this box, so hiding the box hides both. Its border and
    // margins are taken away so that it does not look like a frame within the row.
    auto* voltage = boundWidget<QGroupBox>(probevoltage, info, "probevoltageframe");
    voltage->setFlat(true);
    voltage->setStyleSheet("QGroupBox { border: 0; margin: 0; padding: 0; }");
    auto* voltageRow = new QHBoxLayout(voltage);
    voltageRow->setContentsMargins(12, 0, 0, 0);
    voltageRow->addWidget(boundWidget<QLabel>(lbvoltage, voltage, "lbvoltage"));
    probevoltagePicture = new platform::PictureBox(voltage);
    probevoltagePicture->setObjectName("probevoltage");
    probevoltagePicture->setFixedSize(120, 16);
    voltageRow->addWidget(probevoltagePicture);
    gauges->addWidget(voltage);
    gauges->addStretch();
    infoRows->addLayout(gauges);
    auto* dual = boundWidget<QGroupBox>(frdual, info, "frdual");
    dual->setTitle(frdual.Caption());
    auto* modes = new QVBoxLayout(dual);
    modes->setContentsMargins(8, 2, 8, 2);
    // Each mode names all its sensors: a tool of many takes lines, not the screen's width. The
    // modes stand one above the other, each about the window's width, so that they take as few
    // lines as they can and the window stays within the screen's height.
    for (int i = 0; i < 2; ++i) {
        auto* option = boundWidget<platform::WrappingOption>(
            optsensors[i], dual, i == 0 ? "optsensors0" : "optsensors1");
        option->setPreferredCharacters(kModeCaptionCharacters);
        modes->addWidget(option);
    }
    infoRows->addWidget(dual);
    // Set after the loop above has filled both pointers, which are used here without a test.
    lamps.onChanged = [this](Lamp which) {
        if (which == Lamp::Status_Data) Status_Data->update();
        if (which == Lamp::Status_Vek) Status_Vek->update();
    };
    root->addWidget(info);

    QTabWidget* tabs = platform::tabWidgetFor(Tbtest, this, "Tbtest");
    root->addWidget(tabs);

    // "Test": the picture of the bench test beside its choices.
    QVBoxLayout* testPage = platform::tabPage(tabs, 0);
    auto* test = new QHBoxLayout;
    testPage->addLayout(test);
    // The tab widget is only the first parent. When a layout is placed on a page, Qt moves the
    // widgets in it to that page, so they show and hide with it.
    pictlogPicture = new platform::PictureBox(tabs);
    pictlogPicture->setObjectName("pictlog");
    pictlogPicture->setFixedSize(PictlogWidth, PictlogHeight);
    pictlog = pictlogPicture;
    test->addWidget(pictlogPicture, 0, Qt::AlignTop);
    ChoiceGrid testChoices(tabs);
    testChoices.add("Sensor", boundWidget<QComboBox>(sensornames, tabs, "sensornames"));
    testChoices.add("Counts scale", boundWidget<QComboBox>(logscale, tabs, "logscale"));
    testChoices.add("Display", boundWidget<QComboBox>(showstyle, tabs, "showstyle"));
    testChoices.add("Calibrated from", boundWidget<QLineEdit>(dataLHSvalue, tabs, "dataLHSvalue"));
    testChoices.add("to", boundWidget<QLineEdit>(dataRHSvalue, tabs, "dataRHSvalue"));
    testChoices.addAcross(boundWidget<QCheckBox>(chkzoom, tabs, "chkzoom"));
    testChoices.addAcross(boundWidget<QPushButton>(comstart, tabs, "comstart"));
    testChoices.addAcross(boundWidget<QPushButton>(comstop, tabs, "comstop"));
    testChoices.addAcross(boundWidget<QPushButton>(comcaliper2, tabs, "comcaliper2"));
    // done() comes after the last choice, as it gives the stretch to the row below.
    test->addLayout(testChoices.done());

    // "Calibrate"
    QTabWidget* calib = platform::tabWidgetFor(TbCalib, tabs, "TbCalib");
    platform::tabPage(tabs, 1)->addWidget(calib);

    QVBoxLayout* step1 = platform::tabPage(calib, 0);
    auto* choice = new QHBoxLayout;
    choice->addWidget(new QLabel("Select sensor", calib));
    choice->addWidget(boundWidget<QComboBox>(sensornamescal, calib, "sensornamescal"));
    choice->addWidget(boundWidget<QLabel>(lbunits, calib, "lbunits"));
    step1->addLayout(choice);
    auto* pointsRow = new QHBoxLayout;
    auto* gridsColumn = new QVBoxLayout;
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(platform::upDownWidget(calibspin, calib, "calibspin"));
    topRow->addWidget(boundWidget<QLabel>(lbtop, calib, "lbtop"));
    gridsColumn->addLayout(topRow);
    // The grids share one place, and the notices and the options lie over it.
    auto* gridArea = new QWidget(calib);
    gridArea->setObjectName("gridArea");
    // Must exist before the first addGridView, which puts its box into this layout.
    gridsLayout_ = new QVBoxLayout(gridArea);
    gridsLayout_->setContentsMargins(0, 0, 0, 0);
    gridsColumn->addWidget(gridArea, 1);
    auto* gridOverlays = new Overlays(gridArea);
    // Lets addGridView lift the panels again when a grid arrives later. It is set before the loop
    // below, which already calls it while there are no panels to lift.
    raiseGridOverlays_ = [gridOverlays] { gridOverlays->raise(); };
    // Grids are numbered from 1. This covers those present now; the constructor's onGridAdded
    // covers the rest.
    for (int k = 1; k <= int(caliblist.size()); ++k) addGridView(k);
    gridOverlays->add(
        panel(picmessage, calib, "picmessage",
              "Thanks\nPlease enter a name of not less than 3 characters.\nIt is also "
              "suggested that a location be entered though this is optional.\nA user "
              "name is required to save a calibration point. "));
    auto* gamma =
        panel(picgamma, calib, "picgamma",
              "You have chosen to calibrate a gamma sensor.  This requires only 2 readings "
              "both taken at the same API setting.  The readings will be automatically "
              "subtracted to get an appropriate slope for API conversion.\nPlease proceed "
              "with the two readings.");
    // Needs no pointer kept, as the panel owns the handler.
    new PanelClick(gamma, [this] { picgamma_Click(); });
    gridOverlays->add(gamma);
    auto* multichannel =
        panel(picmultichannel, calib, "picmultichannel",
              "This sensor combination requires a simultaneous calibration on several "
              "channels.  Hence multiple channels will be recorded.");
    new PanelClick(multichannel, [this] { picmultichannel_Click(); });
    gridOverlays->add(multichannel);
    auto* options = panel(picoptions, calib, "picoptions");
    // The two groups of buttons differ only in caption, control array and name, so one loop builds
    // both. The position is added to the name, giving "optnumread0", "optnumread1" and so on, and
    // the temporary bytes of that name last until the call that uses them has ended.
    for (auto [caption, buttons, name] :
         {std::tuple{"Number of seconds to average", &optnumread, "optnumread"},
          std::tuple{"Warm up period", &optwarmperiod, "optwarmperiod"}}) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(caption, options));
        for (int i = 0; i < buttons->count(); ++i)
            row->addWidget(boundWidget<QRadioButton>((*buttons)[i], options,
                                                     QString("%1%2").arg(name).arg(i).toLatin1()));
        row->addStretch();
        static_cast<QVBoxLayout*>(options->layout())->addLayout(row);
    }
    options->layout()->addWidget(boundWidget<QPushButton>(comoptpic, options, "comoptpic"));
    gridOverlays->add(options);
    // The reading's status over the grids while it runs.
    auto* status = panel(picstatus, calib, "picstatus");
    // The cast holds because panel() gives its box a QVBoxLayout.
    auto* statusRows = static_cast<QVBoxLayout*>(status->layout());
    statusRows->addWidget(boundWidget<QLabel>(picstatusText, status, "picstatusText"));
    statusRows->addWidget(boundWidget<QLabel>(lbwarmup, status, "lbwarmup"));
    // The three boxes are read-only: they show the progress of a reading and take no entry from
    // the user.
    for (auto [caption, box, name] : {std::tuple{"Last data reading", &lastreading, "lastreading"},
                                      std::tuple{"Average so far", &avgsofar, "avgsofar"},
                                      std::tuple{"Variation % so far", &varsofar, "varsofar"}}) {
        statusRows->addWidget(new QLabel(caption, status));
        auto* edit = boundWidget<QLineEdit>(*box, status, name);
        edit->setReadOnly(true);
        statusRows->addWidget(edit);
    }
    picprogcalPicture = new platform::PictureBox(status);
    picprogcalPicture->setObjectName("picprogcal");
    picprogcalPicture->setFixedSize(200, 16);
    picprogcal = picprogcalPicture;
    statusRows->addWidget(picprogcalPicture);
    statusRows->addStretch();
    gridOverlays->add(status);
    // Asked for after the last panel is added, since neededHeight() knows only those added before
    // the call. Without it the grids could leave less height than a notice needs for its text.
    gridArea->setMinimumHeight(gridOverlays->neededHeight());
    // Enters the panel for confinePointer, which finds the widget by the address of its frame.
    panelWidgets_[&picoptions] = options;
    pointsRow->addLayout(gridsColumn, 1);
    auto* entry = new QGridLayout;
    int row = 0;
    // Uses `row` by reference, as do the lines that place buttons between its calls, so rows
    // follow the order of the statements. It must not be called once `row` has been set back for
    // the settings grid below.
    auto labelled = [&](const char* caption, QWidget* w) {
        entry->addWidget(new QLabel(caption, calib), row, 0);
        entry->addWidget(w, row++, 1);
    };
    labelled("Real value", boundWidget<QLineEdit>(realvalue, calib, "realvalue"));
    labelled("Counts", boundWidget<QLineEdit>(countsvalue, calib, "countsvalue"));
    entry->addWidget(boundWidget<QPushButton>(comstartcal, calib, "comstartcal"), row++, 0, 1, 2);
    auto* result = boundWidget<QLineEdit>(finalresult, calib, "finalresult");
    result->setReadOnly(true);
    // The result box takes the column's whole width under its caption: a group's result line
    // is longer than the entry boxes are wide.
    auto* resultRow = new QVBoxLayout;
    resultRow->setSpacing(2);
    auto* resultCaption = new QLabel("RESULT - Final calibration point reading", calib);
    resultCaption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    resultRow->addWidget(resultCaption);
    // Measures sample results and the no-reading text in the box's own font and keeps the widest,
    // so the width follows the font of the screen. If the longest text takes 400 pixels, the
    // minimum width becomes 416.
    int widest = 0;
    for (const QString& text : {readingResultText(10, 99999, 99.9f, 199, 200),
                                readingResultText(0, 99999, 99.9f, 199, 200), noReadingText()})
        widest = std::max(widest, result->fontMetrics().horizontalAdvance(text));
    result->setMinimumWidth(widest + 16);
    resultRow->addWidget(result);
    entry->addLayout(resultRow, row++, 0, 1, 2);
    // Takes alignment and background from finalresultCentred and finalresultBackColour at the time
    // of the call, so these must be set before it is called. Base is the palette role a line edit
    // paints its background with.
    finalresultLookChanged = [this, result] {
        result->setAlignment(finalresultCentred ? Qt::AlignCenter : Qt::AlignLeft);
        QPalette p = result->palette();
        p.setColor(QPalette::Base, platform::paletteColour(finalresultBackColour));
        result->setPalette(p);
    };
    entry->addWidget(boundWidget<QPushButton>(comaccept, calib, "comaccept"), row++, 0, 1, 2);
    entry->addWidget(boundWidget<QPushButton>(comremove, calib, "comremove"), row++, 0, 1, 2);
    labelled("Enter user name", boundWidget<QLineEdit>(username, calib, "username"));
    labelled("Location or Comment", boundWidget<QLineEdit>(location, calib, "location"));
    // Both buttons stand in one row, so `row` moves on only with the second.
    entry->addWidget(boundWidget<QPushButton>(comoptions, calib, "comoptions"), row, 0);
    entry->addWidget(boundWidget<QPushButton>(comcaliper, calib, "comcaliper"), row++, 1);
    pointsRow->addLayout(entry);
    step1->addLayout(pointsRow);

    QVBoxLayout* step2 = platform::tabPage(calib, 1);
    auto* graphRow = new QHBoxLayout;
    auto* graphColumn = new QVBoxLayout;
    picpolyPicture = new platform::PictureBox(calib);
    picpolyPicture->setObjectName("picpoly");
    picpolyPicture->setFixedSize(PicpolyWidth, PicpolyHeight);
    // Drawing for the graph goes to the surface of this widget through the pointer, which is
    // therefore valid only as long as the widget.
    picpoly = &picpolyPicture->hdc();
    picpolyPicture->MouseMove = [this](int button, int, double x, double) {
        // Runs before the cursor is chosen, so that the cursor follows the value of picpolySizing
        // left by this very move. The fraction of x is dropped.
        picpoly_MouseMove(button, int(x));
        picpolyPicture->setCursor(picpolySizing ? Qt::SizeHorCursor : Qt::ArrowCursor);
    };
    graphColumn->addWidget(picpolyPicture);
    // The two-points notice and the history panel lie over the graph.
    auto* graphOverlays = new Overlays(picpolyPicture);
    graphOverlays->add(panel(picnopoly, calib, "picnopoly",
                             "At least two points are required to obtain a calibration.   Please "
                             "acquire or enter more data points."));
    auto* history = panel(picpolyoptions, calib, "picpolyoptions");
    history->layout()->addWidget(boundWidget<QLabel>(lbhistory, history, "lbhistory"));
    calibhistoryView = new platform::SBList(history);
    calibhistoryView->setObjectName("calibhistory");
    calibhistoryView->bindRows(calibhistory);
    calibhistoryView->setColumnStops({65});
    // The calibration in force shows in green, with the tick the legend below explains.
    calibhistoryView->setCodeColour(1, platform::paletteColour(2));
    // Only notes the chosen row; nothing is loaded or redrawn by the click itself.
    calibhistoryView->onClick = [this] { calibhistoryIndex = calibhistoryView->ListIndex(); };
    history->layout()->addWidget(calibhistoryView);
    auto* legend = new QHBoxLayout;
    auto* legendTick = new QLabel(history);
    legendTick->setPixmap(QPixmap::fromImage(platform::tickPicture(true)));
    legend->addWidget(legendTick);
    auto* legendText = new QLabel("Currently used for logging", history);
    legendText->setObjectName("historyLegend");
    legend->addWidget(legendText, 1);
    // layout() returns a plain QLayout, which offers addItem but no addLayout. The tick and its
    // text were made as children of the history panel, so they need no new parent.
    history->layout()->addItem(legend);
    history->layout()->addWidget(boundWidget<QLabel>(lbcalibvers, history, "lbcalibvers"));
    history->layout()->addWidget(boundWidget<QCheckBox>(chkfactory, history, "chkfactory"));
    history->layout()->addWidget(
        boundWidget<QPushButton>(comclosepolyopt, history, "comclosepolyopt"));
    graphOverlays->add(history);
    panelWidgets_[&picpolyoptions] = history;
    auto* member = new QHBoxLayout;
    member->addWidget(platform::upDownWidget(polyspin, calib, "polyspin"));
    member->addWidget(boundWidget<QLabel>(lbpoly, calib, "lbpoly"));
    graphColumn->addLayout(member);
    graphRow->addLayout(graphColumn);
    auto* settings = new QGridLayout;
    // Starts again at the top for the settings grid, with the same variable the entry column used.
    row = 0;
    // A spin control, where there is one, goes into a third column of the same row, so the row
    // moves on only after it. Rows without one leave that column empty, and the wide buttons below
    // span all three.
    auto setting = [&](const char* caption, QWidget* w, QWidget* spin = nullptr) {
        settings->addWidget(new QLabel(caption, calib), row, 0);
        settings->addWidget(w, row, 1);
        if (spin) settings->addWidget(spin, row, 2);
        ++row;
    };
    setting("Polynomial order", boundWidget<QComboBox>(polyorder, calib, "polyorder"));
    setting("Max counts", boundWidget<QComboBox>(polymaxcount, calib, "polymaxcount"));
    setting("Real value minimum", boundWidget<QLineEdit>(realminvalue, calib, "realminvalue"));
    setting("Real value maximum", boundWidget<QLineEdit>(realmaxvalue, calib, "realmaxvalue"));
    setting("MIN valid counts", boundWidget<QLineEdit>(minvalidcounts, calib, "minvalidcounts"),
            platform::upDownWidget(updownMIN, calib, "updownMIN"));
    setting("MAX valid counts", boundWidget<QLineEdit>(maxvalidcounts, calib, "maxvalidcounts"),
            platform::upDownWidget(updownMAX, calib, "updownMAX"));
    auto* redraw = boundWidget<QPushButton>(comredraw, calib, "comredraw");
    redraw->setToolTip("Redraw the graph");
    settings->addWidget(redraw, row++, 0, 1, 3);
    settings->addWidget(boundWidget<QPushButton>(compolyhistory, calib, "compolyhistory"), row++, 0,
                        1, 3);
    auto* type = panel(frtypecalib, calib, "frtypecalib");
    type->setTitle(frtypecalib.Caption());
    type->layout()->addWidget(boundWidget<QRadioButton>(optfactorytype, type, "optfactorytype"));
    type->layout()->addWidget(boundWidget<QRadioButton>(optfieldtype, type, "optfieldtype"));
    type->layout()->addWidget(boundWidget<QPushButton>(comsavecalib, type, "comsavecalib"));
    settings->addWidget(type, row++, 0, 1, 3);
    auto* print = panel(frprintcalib, calib, "frprintcalib", "Would you like a printout ??");
    print->setTitle(frprintcalib.Caption());
    auto* printButtonRow = new QHBoxLayout;
    imgprint = new QLabel(print);
    imgprint->setObjectName("imgprint");
    // The icon starts with frame 1. Later frames come through onPrintIconChanged, which reads
    // PrintIconFrame when called, so the number must be changed before the call.
    imgprint->setPixmap(QPixmap::fromImage(printerIconFrame(1)));
    printButtonRow->addWidget(imgprint);
    printButtonRow->addWidget(boundWidget<QPushButton>(comprintcalib, print, "comprintcalib"), 1);
    static_cast<QVBoxLayout*>(print->layout())->addLayout(printButtonRow);
    onPrintIconChanged = [this] {
        imgprint->setPixmap(QPixmap::fromImage(printerIconFrame(PrintIconFrame)));
    };
    settings->addWidget(print, row++, 0, 1, 3);
    // The empty row after the last takes the spare height, which keeps the settings together at
    // the top.
    settings->setRowStretch(row, 1);
    graphRow->addLayout(settings);
    step2->addLayout(graphRow);

    QVBoxLayout* layoutPage = platform::tabPage(calib, 2);
    layoutPage->addWidget(new QLabel("Tool and sensor layout", calib));
    pictoolsensorPicture = new platform::PictureBox(calib);
    pictoolsensorPicture->setObjectName("pictoolsensor");
    pictoolsensorPicture->setFixedSize(PictoolsensorWidth, PictoolsensorHeight);
    pictoolsensorPicture->setBackColor(platform::RGB(255, 255, 255));
    // Turns the drawing of the tool layout page from its own canvas to this widget's surface. The
    // diagram and the help pictures are both drawn through this pointer.
    pictoolsensor = &pictoolsensorPicture->hdc();
    layoutPage->addWidget(pictoolsensorPicture);
    auto* helpRow = new QHBoxLayout;
    auto* sensorsView = new platform::SBList(calib);
    sensorsView->setObjectName("toolsensor");
    // These are the same rows the diagram is drawn from, so list and picture name the same
    // sensors.
    sensorsView->bindRows(toolsensor);
    sensorsView->setMaximumHeight(90);
    helpRow->addWidget(sensorsView, 1);
    auto* helpButtons = new QVBoxLayout;
    helpButtons->addWidget(boundWidget<QPushButton>(comcalibhelp, calib, "comcalibhelp"));
    auto* paging = new QHBoxLayout;
    paging->addWidget(boundWidget<QPushButton>(comhelpback, calib, "comhelpback"));
    paging->addWidget(boundWidget<QPushButton>(comhelpnext, calib, "comhelpnext"));
    helpButtons->addLayout(paging);
    auto* sorry = boundWidget<QLabel>(lbsorry, calib, "lbsorry");
    sorry->setStyleSheet("color: red; font-weight: bold;");
    helpButtons->addWidget(sorry);
    helpRow->addLayout(helpButtons);
    layoutPage->addLayout(helpRow);
    layoutPage->addStretch();

    // "Calibrations history"
    QVBoxLayout* hist = platform::tabPage(tabs, 2);
    auto* toolRowHist = new QHBoxLayout;
    toolRowHist->addWidget(new QLabel("User tools", tabs));
    toolRowHist->addWidget(boundWidget<QComboBox>(usertools, tabs, "usertools"), 1);
    hist->addLayout(toolRowHist);
    auto* histLists = new QHBoxLayout;
    auto* sensorsColumn = new QVBoxLayout;
    sensorsColumn->addWidget(new QLabel("Sensors", tabs));
    histsensorsView = new platform::SBList(tabs);
    histsensorsView->setObjectName("histsensors");
    histsensorsView->bindRows(histsensors);
    // showHistory sets the selected row from code. Were that taken for a click, it would run
    // chooseHistSensor again, so selections made by code are kept quiet here, and likewise in the
    // list of users.
    histsensorsView->setCodeSelectionQuiet(true);
    histsensorsView->onClick = [this] {
        platform::handleEvent([this] { chooseHistSensor(histsensorsView->ListIndex()); });
    };
    sensorsColumn->addWidget(histsensorsView);
    histLists->addLayout(sensorsColumn, 2);
    auto* usersColumn = new QVBoxLayout;
    usersColumn->addWidget(new QLabel("Calibration dates and users", tabs));
    histusersView = new platform::SBList(tabs);
    histusersView->setObjectName("histusers");
    histusersView->bindRows(histusers);
    histusersView->setCodeSelectionQuiet(true);
    histusersView->onClick = [this] {
        // The row number is handed over as it stands at the click; what follows from the choice
        // comes back through onFiledetChanged.
        platform::handleEvent([this] { chooseHistUser(histusersView->ListIndex()); });
    };
    usersColumn->addWidget(histusersView);
    // The notices lie over the list of calibrations.
    auto* usersOverlays = new Overlays(histusersView);
    usersOverlays->add(
        panel(picnodata, tabs, "picnodata", "No calibrations yet done for this sensor"));
    usersOverlays->add(panel(picspecial, tabs, "picspecial",
                             "Special sensor - no calibration required or is already factory "
                             "calibrated."));
    histLists->addLayout(usersColumn, 2);
    auto* detailsRow = new QHBoxLayout;
    historyDetails.picport = new platform::PictureBox(tabs);
    historyDetails.picport->setObjectName("picport");
    historyDetails.picport->setFixedSize(340, 300);
    // A child of picport and in no layout, so it can be moved freely inside it, and picport cuts
    // off what lies outside. The scroll bar does this below: at value 40 the sheet stands at y =
    // -40, and its text appears 40 pixels higher.
    historyDetails.filedet = new platform::PictureBox(historyDetails.picport);
    historyDetails.filedet->setObjectName("filedet");
    historyDetails.filedet->setGeometry(0, 0, 340, 300);
    historyDetails.filedet->setFontName("Courier New");
    historyDetails.filedetscroll = new QScrollBar(Qt::Vertical, tabs);
    historyDetails.filedetscroll->setObjectName("filedetscroll");
    platform::onEvent(historyDetails.filedetscroll, &QScrollBar::valueChanged, this,
                      [this](int v) { historyDetails.filedet->move(0, -v); });
    historyDetails.filedetscroll->setFixedHeight(300);
    detailsRow->addWidget(historyDetails.picport, 0, Qt::AlignTop);
    detailsRow->addWidget(historyDetails.filedetscroll, 0, Qt::AlignTop);
    histLists->addLayout(detailsRow);
    hist->addLayout(histLists, 1);
    auto* printRow = new QHBoxLayout;
    auto* logo = new QLabel(tabs);
    logo->setObjectName("imglogo");
    // The width follows in proportion: a logo of 200 by 100 is shown as 128 by 64.
    logo->setPixmap(QPixmap::fromImage(imglogo).scaledToHeight(64, Qt::SmoothTransformation));
    printRow->addWidget(logo);
    auto* selection = new QGroupBox("Printout selection", tabs);
    selection->setObjectName("frprintselection");
    auto* selectionRow = new QHBoxLayout(selection);
    auto* printOptions = new QVBoxLayout;
    // The options are placed in the reverse of their index order, number 2 at the top. The index
    // stays part of the object name, so code must go by the index and not by the place on the
    // screen.
    for (int i : {2, 1, 0})
        printOptions->addWidget(boundWidget<QRadioButton>(
            optprint[i], selection, qPrintable(QString("optprint%1").arg(i))));
    selectionRow->addLayout(printOptions);
    selectionRow->addWidget(
        boundWidget<QPushButton>(comprintselcalib, selection, "comprintselcalib"));
    printRow->addWidget(selection);
    printRow->addStretch();
    hist->addLayout(printRow);
    // Set here because showHistory uses both history lists and the details pictures, which exist
    // by now.
    onFiledetChanged = [this] { showHistory(); };

    // "Threshhold setup" is never selectable: the window makes it unavailable each time it is
    // activated.
    QVBoxLayout* thresholdPage = platform::tabPage(tabs, 3);
    auto* threshold = new QHBoxLayout;
    thresholdPage->addLayout(threshold);
    pictthreshPicture = new platform::PictureBox(tabs);
    pictthreshPicture->setObjectName("pictthresh");
    pictthreshPicture->setFixedSize(PictthreshWidth, PictthreshHeight);
    pictthresh = pictthreshPicture;
    threshold->addWidget(pictthreshPicture, 0, Qt::AlignTop);
    ChoiceGrid thresholdChoices(tabs);
    thresholdChoices.add("Sensor", boundWidget<QComboBox>(sensornamesth, tabs, "sensornamesth"));
    thresholdChoices.add("Seconds a step", boundWidget<QComboBox>(readtime, tabs, "readtime"));
    thresholdChoices.add("Full scale", boundWidget<QComboBox>(logscaleth, tabs, "logscaleth"));
    thresholdChoices.add("Step size", boundWidget<QComboBox>(thlevel, tabs, "thlevel"));
    thresholdChoices.addAcross(boundWidget<QPushButton>(comstartth, tabs, "comstartth"));
    thresholdChoices.addAcross(boundWidget<QPushButton>(comstopth, tabs, "comstopth"));
    // The progress picture sits inside the bound panel, so it appears and disappears together with
    // the panel.
    auto* progress = panel(picprog, tabs, "picprog");
    picprogPicture = new platform::PictureBox(progress);
    picprogPicture->setObjectName("picprogPicture");
    picprogPicture->setFixedSize(200, 16);
    progress->layout()->addWidget(picprogPicture);
    thresholdChoices.addAcross(progress);
    threshold->addLayout(thresholdChoices.done());

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(boundWidget<QLabel>(lbstandby, this, "lbstandby"));
    bottom->addStretch();
    // Kept because placeControls reads the button's position to find where the notice must end.
    cmdcloseWidget_ = boundWidget<QPushButton>(cmdclose, this, "cmdclose");
    bottom->addWidget(cmdcloseWidget_);
    root->addLayout(bottom);

    // The no-tool notice lies over the whole window.
    auto* whoops = panel(frwhoops, this, "frwhoops",
                         "You have not yet selected a tool and winch combination.");
    whoops->layout()->addWidget(boundWidget<QPushButton>(comgosetup, whoops, "comgosetup"));
    whoops->setAutoFillBackground(true);
    // No layout holds the notice, so it keeps whatever geometry placeControls gives it and lies
    // over the other widgets.
    frwhoopsWidget_ = whoops;
    // Comes after the last button is made, because it is handed only the window and has to find
    // the buttons in it.
    platform::noDefaultButtons(this);
    placeControls();
}

void frmCalibTest::showHistory() {
    // The lists show the rows the workbench chose, without choosing them again.
    histsensorsView->setListIndex(histsensorsIndex);
    histusersView->setListIndex(histusersIndex);
    // Scrolls only to a row that exists. A negative index, or one left from a longer list, leaves
    // the list where it is; item() would give a null pointer for it.
    if (histusersTopIndex >= 0 && histusersTopIndex < histusersView->count())
        histusersView->scrollToItem(histusersView->item(histusersTopIndex),
                                    QAbstractItemView::PositionAtTop);
    // Clears the sheet before printing, as the lines are added one after another and would
    // otherwise follow those of the calibration shown before.
    resetfiledetails(historyDetails);
    for (const DetailLine& l : filedet)
        printfiledetail(historyDetails, l.text, l.bold, l.size, l.colour);
}

// Makes the view of grid `k`, counted from 1: a list bound to the grid's rows, inside a flat box
// bound to the control that shows or hides the grid. The window is the parent of both at first;
// the layouts they join then take them over. Needs gridsLayout_ to be set.
void frmCalibTest::addGridView(int k) {
    auto* list = new platform::SBList(this);
    list->setObjectName(QString("caliblist%1").arg(k));
    PointsGrid& g = grid(k);
    list->bindRows(g.rows);
    list->onClick = [this, list, k] {
        // The choice is stored in the grid before caliblist_Click runs, so that the routine finds
        // the new row there and not the one before. The grid is looked up by its number at the
        // click.
        grid(k).ListIndex = list->ListIndex();
        caliblist_Click(k);
    };
    auto* box = boundWidget<QGroupBox>(g.shown, this);
    box->setFlat(true);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    // The grids share one place: the one on show is the only one visible.
    gridsLayout_->addWidget(box);
    // A widget added later lies above its older neighbours, so the notices are lifted over the new
    // grid again.
    if (raiseGridOverlays_) raiseGridOverlays_();
    // With grids added in the order of their numbers, the view of grid `k` is entry k - 1.
    caliblistViews.push_back(list);
}

void frmCalibTest::placeControls() {
    // The window is as tall as the workbench makes it, or as its controls need on this screen.
    resize(std::max(sizeHint().width(), platform::twipsToPixelsX(8800)),
           std::max(sizeHint().height(), platform::twipsToPixelsY(Height)));
    // The notice keeps its place and covers the window down to the Close row however large this
    // screen's fonts made it, so no half of a control stands beside or below it.
    if (layout()) layout()->activate();  // the Close row where this size puts it
    // The place is kept in twips and turned into pixels here. Width and height are the larger of
    // the stored size and what covers the window: 900 wide with left = 50 gives at least 800, and
    // a Close button at y = 700 with top = 40 gives at least 658, ending 2 pixels above the
    // button.
    const int left = platform::twipsToPixelsX(frwhoopsPlace.Left);
    const int top = platform::twipsToPixelsY(frwhoopsPlace.Top);
    frwhoopsWidget_->setGeometry(
        left, top, std::max(platform::twipsToPixelsX(frwhoopsPlace.Width), width() - 2 * left),
        std::max(platform::twipsToPixelsY(frwhoopsPlace.Height), cmdcloseWidget_->y() - top - 2));
    // Widgets added or raised since the last call could otherwise lie above the notice.
    frwhoopsWidget_->raise();
}

// The workbench loads first, then the link screen is given a way to draw current and voltage on
// this window's two gauges. The hook stays set until the destructor clears it, not just while the
// window is in front.
void frmCalibTest::Form_Load() {
    CalibTestControls::Form_Load();
    linkScreenHooks().showWorkbenchCurrent = [this] {
        Vek_ShowVekCurrent({probecurrentPicture, probevoltagePicture});
    };
}

// The size is worked out after the workbench's own activation, so that it takes account of any
// change of Height or captions made there.
void frmCalibTest::Form_Activate() {
    CalibTestControls::Form_Activate();
    placeControls();
}

// Leaves `cancel` as it came, so the unload is not refused here.
void frmCalibTest::Form_Unload(int& cancel) {
    platform::setFormContext("??");
}

void frmCalibTest::closeEvent(QCloseEvent* event) {
    // The close box is Close: the tool is powered down and the program goes back to review.
    event->ignore();
    // While Close is disabled the close box does nothing at all: the event has already been
    // ignored, so the window stays open.
    if (!cmdclose.Enabled()) return;
    platform::handleEvent([this] { cmdclose_Click(); });
}

// Follows the same rule as the close box: it does nothing while Close is disabled and otherwise
// runs the Close routine. The base's reject() is not called, so the window is not hidden before
// cmdclose_Click has done its work.
void frmCalibTest::reject() {
    if (!cmdclose.Enabled()) return;
    platform::handleEvent([this] { cmdclose_Click(); });
}
