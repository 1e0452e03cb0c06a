/*
 * Runs the editor of one run file, with tabs for the header, trace values, depth shifts, tool,
 * calibration, edit history and statistics. The constructor builds and wires the controls, the
 * first activation loads the file, and a tab click refreshes what that tab shows. Scan, channel
 * and zoom live in the shared display state, spike position and calibration reference in the log
 * editor state, and trace values in the loaded log store, so the order in which handlers set and
 * read them matters. Unsaved trace values are settled before closing, shifting, undoing history or
 * changing sensor.
 */
#include "review/frmEdit.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>

#include <algorithm>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "display/EditDisplay.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/Utilities.h"
#include "platform/WindowKeys.h"
#include "printing/ExportWindowParts.h"
#include "review/FileDetails.h"
#include "review/FileManagerHooks.h"
#include "review/LogEditor.h"
#include "review/ReviewPlot.h"

using platform::PictureBox;

namespace {

// The window's size and the place of the Close button follow from these pixels: the window is 2 *
// 8 + 884 = 900 wide and 8 + 600 + 52 = 660 high.
constexpr int TabLeft = 8;
constexpr int TabTop = 8;
constexpr int TabWidth = 884;
constexpr int TabHeight = 600;

// The parent owns the frame, so the caller may drop the pointer. The position counts from the
// parent's corner, as it does for the controls placed inside the frame.
QGroupBox* frameAt(QWidget* parent, const QString& caption, int x, int y, int w, int h) {
    auto* g = new QGroupBox(caption, parent);
    g->setGeometry(x, y, w, h);
    return g;
}

QLabel* labelAt(QWidget* parent, const QString& text, int x, int y, int w, int h = 20) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    return l;
}

// The sensor's tool channel held by a combo's entry, beside it.
int channelAt(const QList<int>& channels, int index) {
    // The file's channels count from 1, so 0 can stand for "none" and the callers leave on it.
    // With the list {1, 3}, index 1 gives channel 3, while index 2 and the -1 of an empty
    // selection give 0.
    return index >= 0 && index < channels.size() ? channels[index] : 0;
}

}  // namespace

// The editor's trace picture as the edit display draws on it.
class frmEdit::Screen : public EditScreen {
  public:
    // Keeps a reference only, so the picture must exist first and live longer. The form makes this
    // object after pictlog, and as a member of the form it is gone before Qt deletes the child
    // widgets.
    explicit Screen(PictureBox& picture) : picture_(picture) {}
    platform::Canvas& pictureSurface() override { return picture_.hdc(); }
    int pictureScaleWidth() const override { return int(picture_.ScaleWidth()); }
    int pictureScaleHeight() const override { return int(picture_.ScaleHeight()); }
    // Lets the drawing code give way to pending events without knowing the window. Other handlers
    // may therefore run in the middle of a draw.
    void yield() override { DoEvents(); }

  private:
    PictureBox& picture_;
};

// Builds the seven pages in tab order and connects their handlers. No file is read here; the lists
// are filled by Form_Activate.
frmEdit::frmEdit() : platform::Form("frmEdit") {
    setWindowTitle("  Edit a Log");
    setFixedSize(TabLeft * 2 + TabWidth, TabTop + TabHeight + 52);
    tabs_ = platform::tabWidgetFor(tbMain, this, "tbMain");
    tabs_->setGeometry(TabLeft, TabTop, TabWidth, TabHeight);
    // The member is a wrapper and placed makes the Qt widget behind it. The widget is also
    // returned, for settings made on it directly, such as the tooltip of the undo button.
    placed<QPushButton>(cmdclose, this, "cmdclose", TabLeft + TabWidth - 110,
                        TabTop + TabHeight + 10, 110, 32);

    // ---- Header
    QWidget* page = tabs_->widget(0);
    QGroupBox* info = frameAt(page, " File information ", 10, 8, 860, 74);
    placed<QLabel>(lbproject, info, "lbproject", 12, 20, 400, 20);
    placed<QLabel>(lbfname, info, "lbfname", 12, 44, 400, 20);
    placed<QLabel>(lbfsize, info, "lbfsize", 430, 20, 400, 20);
    placed<QLabel>(lbdate, info, "lbdate", 430, 44, 400, 20);
    QGroupBox* general = frameAt(page, " General ", 10, 90, 860, 250);
    // Ties a text box member to its object name and caption, so that a loop can place a whole
    // column. The loops below use fixed counts (7, 6 and 4), which must change with the arrays.
    struct Box {
        platform::TextBox* box;
        const char* name;
        const char* caption;
    };
    const Box left[] = {{&holename, "holename", "Hole name"},
                        {&Company, "Company", "Company"},
                        {&Area, "Area", "Area "},
                        {&Operator, "Operator", "Operator"},
                        {&Contractor, "Contractor", "Contractor"},
                        {&Prospect, "Prospect", "Prospect"},
                        {&HoleCoordinates, "HoleCoordinates", "Hole coordinates "}};
    // Rows are 31 pixels apart: the seventh box starts at 22 + 31 * 6 = 208 and ends at 232,
    // inside the frame's 250. An eighth row would need a taller frame.
    for (int i = 0; i < 7; ++i) {
        labelAt(general, left[i].caption, 12, 24 + 31 * i, 120);
        placed<QLineEdit>(*left[i].box, general, left[i].name, 136, 22 + 31 * i, 270, 24);
    }
    const Box right[] = {{&PermanentDatum, "PermanentDatum", "Permanent datum"},
                         {&CollarElevation, "CollarElevation", "Collar elevation"},
                         {&HoleDiameter, "HoleDiameter", "Hole diameter"},
                         {&DrillerDepth, "DrillerDepth", "Drillers hole depth"},
                         {&HoleAzimuth, "HoleAzimuth", "Hole azimuth"},
                         {&HoleInclination, "HoleInclination", "Hole inclination"}};
    for (int i = 0; i < 6; ++i) {
        labelAt(general, right[i].caption, 440, 24 + 31 * i, 140);
        placed<QLineEdit>(*right[i].box, general, right[i].name, 590, 22 + 31 * i, 120, 24);
    }
    QGroupBox* casing = frameAt(page, " Casing ", 10, 348, 420, 150);
    const Box casingBoxes[] = {{&CasingType, "CasingType", "Type"},
                               {&CasingDepth, "CasingDepth", "Depth"},
                               {&CasingDiameter, "CasingDiameter", "Diameter"},
                               {&CasingThickness, "CasingThickness", "Thickness"}};
    for (int i = 0; i < 4; ++i) {
        labelAt(casing, casingBoxes[i].caption, 12, 24 + 30 * i, 100);
        placed<QLineEdit>(*casingBoxes[i].box, casing, casingBoxes[i].name, 120, 22 + 30 * i, 200,
                          24);
    }
    QGroupBox* fluid = frameAt(page, " Fluid ", 450, 348, 420, 90);
    labelAt(fluid, "Type", 12, 24, 100);
    placed<QLineEdit>(FluidType, fluid, "FluidType", 120, 22, 200, 24);
    labelAt(fluid, "Level", 12, 54, 100);
    placed<QLineEdit>(FluidLevel, fluid, "FluidLevel", 120, 52, 200, 24);
    placed<QPushButton>(comupdateheader, page, "comupdateheader", 720, 520, 150, 34);
    // The key is applied by hand: the text it would give is worked out and passed through
    // holeNameKey, and the cursor is put at the end. Clearing the key then keeps the box from
    // inserting the same character a second time.
    holename.onKeyPress = [this](int& key) {
        const int typed = key;
        holename.setText(holename.textAfterKey(
            typed, [typed](const QString& name) { return holeNameKey(name, typed); }));
        holename.setSelStart(int(holename.Text().size()));
        key = 0;
    };
    // The header's number boxes take the keys of a number; a paste the keys would not type is
    // refused whole, as the header's Update refuses its text.
    const struct {
        platform::TextBox* box;
        BoxNumber kind;
        const char* name;
    } numberBoxes[] = {{&CasingDepth, BoxNumber::HoleDepth, "the casing depth"},
                       {&CasingDiameter, BoxNumber::HoleMeasure, "the casing diameter"},
                       {&CasingThickness, BoxNumber::HoleMeasure, "the casing thickness"},
                       {&CollarElevation, BoxNumber::HoleDepth, "the collar elevation"},
                       {&DrillerDepth, BoxNumber::HoleDepth, "the drillers hole depth"},
                       {&FluidLevel, BoxNumber::HoleDepth, "the fluid level"},
                       {&HoleDiameter, BoxNumber::HoleMeasure, "the hole diameter"},
                       {&PermanentDatum, BoxNumber::HoleDepth, "the permanent datum"}};
    // Keys and pasted text come in by different ways, so each box gets two guards: a filter for
    // single keys, and a refusal that judges the pasted text by the box's own kind.
    for (const auto& b : numberBoxes) {
        b.box->onKeyPress = [](int& key) { numerickeyfilter(key); };
        b.box->onPasteRefused = pasteRefuser(b.kind, b.name, "Data error");
    }
    comupdateheader.onClick = [this] { comupdateheader_Click(); };

    // ---- Trace data
    page = tabs_->widget(1);
    labelAt(page, "Sensor", 10, 10, 60);
    placed<QComboBox>(sensornames, page, "sensornames", 70, 6, 200, 26);
    pictlog = new PictureBox(page);
    pictlog->setObjectName("pictlog");
    pictlog->setGeometry(10, 40, 420, 520);
    pictlog->MouseDown = [this](int b, int s, double x, double y) {
        pictlog_MouseDown(b, s, x, y);
    };
    Log_VScroll = new QScrollBar(Qt::Vertical, page);
    Log_VScroll->setObjectName("Log_VScroll");
    Log_VScroll->setGeometry(432, 40, 18, 520);
    // Set before the handler is connected, so that setting the range cannot start a draw while no
    // file is loaded.
    Log_VScroll->setRange(0, editDisplay().controls.scrollMax);
    // The new position is stored before the handler runs, because redraw works from the stored
    // value and not from the scroll bar.
    platform::onEvent(Log_VScroll, &QScrollBar::valueChanged, this, [this](int v) {
        editDisplay().controls.scrollValue = v;
        Log_VScroll_Change();
    });
    labelAt(page, "Zoom", 470, 44, 50);
    placed<QPushButton>(zoomup, page, "zoomup", 520, 40, 36, 28);
    placed<QPushButton>(zoomdown, page, "zoomdown", 560, 40, 36, 28);
    labelAt(page, "Scale MIN", 470, 84, 80);
    placed<QLineEdit>(countscaleMIN, page, "countscaleMIN", 550, 82, 90, 24);
    labelAt(page, "Scale MAX", 470, 114, 80);
    placed<QLineEdit>(countscaleMAX, page, "countscaleMAX", 550, 112, 90, 24);
    placed<QPushButton>(comreplot, page, "comreplot", 650, 96, 130, 30);
    labelAt(page, "Depth and Counts", 470, 150, 200);
    datavalues = new platform::SBList(page);
    datavalues->setObjectName("datavalues");
    datavalues->setGeometry(470, 172, 220, 270);
    QWidget* steps = platform::upDownWidget(changescan, page, "changescan");
    steps->setGeometry(696, 172, 26, 60);
    placed<QLineEdit>(newvalue, page, "newvalue", 470, 452, 110, 26);
    placed<QPushButton>(changecounts, page, "changecounts", 590, 450, 130, 30);
    placed<QPushButton>(comsave, page, "comsave", 470, 496, 120, 34);
    QPushButton* undo =
        placed<QPushButton>(comundochanges, page, "comundochanges", 600, 496, 120, 34);
    undo->setToolTip("Undo all changes not saved");
    placed<QPushButton>(comspike, page, "comspike", 740, 496, 120, 34);
    zoomup.onClick = [this] { zoomup_Click(); };
    zoomdown.onClick = [this] { zoomdown_Click(); };
    comreplot.onClick = [this] { comreplot_Click(); };
    changescan.onUpClick = [this] { changescan_UpClick(); };
    changescan.onDownClick = [this] { changescan_DownClick(); };
    changecounts.onClick = [this] { changecounts_Click(); };
    comsave.onClick = [this] { comsave_Click(); };
    comundochanges.onClick = [this] { comundochanges_Click(); };
    comspike.onClick = [this] { comspike_Click(); };
    sensornames.onClick = [this] { sensornames_Click(); };

    // ---- Depth shift
    page = tabs_->widget(2);
    QGroupBox* bulk = frameAt(page, " Bulk shift ", 10, 10, 860, 110);
    labelAt(bulk, "This will change ALL the depth values on file which will move ALL logs.", 12, 24,
            700);
    labelAt(bulk, "Apply shift of", 12, 62, 100);
    placed<QLineEdit>(bulkshift, bulk, "bulkshift", 116, 60, 80, 24);
    labelAt(bulk, "cms to the depth values", 204, 62, 200);
    placed<QPushButton>(comapplybulk, bulk, "comapplybulk", 700, 56, 120, 32);
    QGroupBox* single = frameAt(page, " Individual sensor shift ", 10, 130, 860, 170);
    labelAt(single,
            "This option re-interpolates a particular channel such that only this sensor "
            "is depth shifted.",
            12, 24, 800);
    labelAt(single, "Apply shift of", 12, 62, 100);
    placed<QLineEdit>(sensorshift, single, "sensorshift", 116, 60, 80, 24);
    labelAt(single, "cms to sensor", 204, 62, 110);
    placed<QComboBox>(shiftsensors, single, "shiftsensors", 318, 58, 200, 26);
    placed<QPushButton>(comapplysensor, single, "comapplysensor", 700, 56, 120, 32);
    prbar1 = new QProgressBar(single);
    prbar1->setObjectName("prbar1");
    prbar1->setGeometry(12, 110, 500, 20);
    prbar1->hide();
    placed<QLabel>(lbstatus, single, "lbstatus", 12, 136, 500, 20);
    lbstatus.setVisible(false);
    bulkshift.onKeyPress = [](int& key) { numerickeyfilter(key); };
    sensorshift.onKeyPress = [](int& key) { numerickeyfilter(key); };
    bulkshift.onPasteRefused = pasteRefuser(BoxNumber::DepthShift, "the bulk shift", "Error");
    sensorshift.onPasteRefused = pasteRefuser(BoxNumber::DepthShift, "the sensor shift", "Error");
    comapplybulk.onClick = [this] { comapplybulk_Click(); };
    comapplysensor.onClick = [this] { comapplysensor_Click(); };

    // ---- Tool
    page = tabs_->widget(3);
    placed<QLabel>(lb_description, page, "lb_description", 10, 10, 600, 20);
    placed<QLabel>(lb_identifier, page, "lb_identifier", 10, 34, 600, 20);
    labelAt(page, "Serial number", 10, 64, 110);
    placed<QLineEdit>(serialnumber, page, "serialnumber", 124, 62, 200, 24);
    placed<QPushButton>(cmd_serial, page, "cmd_serial", 340, 58, 150, 32);
    placed<QLabel>(lb_message, page, "lb_message", 510, 64, 300, 20);
    lb_message.setVisible(false);
    pictoolinfo = new PictureBox(page);
    pictoolinfo->setObjectName("pictoolinfo");
    pictoolinfo->setGeometry(10, 100, 420, 300);
    cmd_serial.onClick = [this] { cmd_serial_Click(); };

    // ---- Calibration
    page = tabs_->widget(4);
    labelAt(page, "Sensor", 10, 10, 60);
    placed<QComboBox>(histsensors, page, "histsensors", 70, 6, 200, 26);
    // Disabled for the user. It serves as a list of units in step with histsensors, and
    // histsensors_Click reads it by the sensor's index.
    placed<QComboBox>(sensorunits, page, "sensorunits", 280, 6, 140, 26)->setEnabled(false);
    calibTabs_ = platform::tabWidgetFor(TbCalib, page, "TbCalib");
    calibTabs_->setGeometry(10, 40, 860, 520);
    QWidget* now = calibTabs_->widget(0);
    picnow = new PictureBox(now);
    picnow->setObjectName("picnow");
    picnow->setGeometry(40, 10, 790, 400);
    picnow->setFontName("Arial");
    picnow->setFontSize(9);
    // This mark and the tick below stand for two states of the calibration. showcurrentcalibration
    // hides both and then shows one.
    imgexclaim = labelAt(now, "!", 12, 14, 20, 24);
    imgexclaim->setObjectName("imgexclaim");
    imgexclaim->setStyleSheet("color: rgb(255, 0, 0); font-weight: bold; font-size: 16pt");
    imgOK = labelAt(now, QString::fromUtf8("\u2714"), 10, 14, 24, 24);
    imgOK->setObjectName("imgOK");
    imgOK->setStyleSheet("color: rgb(0, 128, 0); font-size: 14pt");
    placed<QPushButton>(comremovecalib, now, "comremovecalib", 620, 424, 200, 32);
    QWidget* stored = calibTabs_->widget(1);
    labelAt(stored, "Calibration dates and users", 10, 6, 260);
    histusers = new platform::SBList(stored);
    histusers->setObjectName("histusers");
    histusers->setGeometry(10, 28, 260, 380);
    histusers->onClick = [this] { platform::handleEvent([this] { histusers_Click(); }); };
    // The notice stands over the whole list while there is nothing to list.
    QLabel* nodata = placed<QLabel>(picnodata, stored, "picnodata", 10, 28, 260, 380);
    nodata->setAlignment(Qt::AlignCenter);
    nodata->setWordWrap(true);
    nodata->setAutoFillBackground(true);
    details.picport = new PictureBox(stored);
    details.picport->setObjectName("picport");
    details.picport->setGeometry(280, 28, 546, 380);
    // The details picture is a child of picport, which shows only the part inside its own frame.
    // Scrolling moves the child up by the bar's value: at 100 its top lies at -100.
    details.filedet = new PictureBox(details.picport);
    details.filedet->setObjectName("filedet");
    details.filedet->setGeometry(0, 0, 546, 380);
    details.filedet->setFontName("Courier New");
    details.filedetscroll = new QScrollBar(Qt::Vertical, stored);
    details.filedetscroll->setObjectName("filedetscroll");
    details.filedetscroll->setGeometry(828, 28, 18, 380);
    platform::onEvent(details.filedetscroll, &QScrollBar::valueChanged, this,
                      [this](int v) { details.filedet->move(0, -v); });
    placed<QPushButton>(comchangecalib, stored, "comchangecalib", 620, 424, 200, 32);
    placed<QLabel>(lbchangecalib, stored, "lbchangecalib", 10, 430, 560, 20);
    histsensors.onClick = [this] { histsensors_Click(); };
    comchangecalib.onClick = [this] { comchangecalib_Click(); };
    comremovecalib.onClick = [this] { comremovecalib_Click(); };

    // ---- Edit history
    page = tabs_->widget(5);
    QLabel* heading = labelAt(page, "  Date     Time       Action", 10, 8, 600);
    edithist = new platform::SBList(page);
    edithist->setObjectName("edithist");
    edithist->setGeometry(10, 30, 860, 400);
    QFont courier("Courier New", 9);
    edithist->setFont(courier);
    heading->setFont(courier);
    edithist->onClick = [this] { platform::handleEvent([this] { edithist_Click(); }); };
    // Made after the list, with the same place and size, so it covers the list while it is
    // visible.
    QLabel* noedit = placed<QLabel>(picnoedit, page, "picnoedit", 10, 30, 860, 400);
    noedit->setAlignment(Qt::AlignCenter);
    noedit->setWordWrap(true);
    noedit->setAutoFillBackground(true);
    labelAt(page,
            "Highlight an action above and then click the button to UNDO the change made "
            "to the file.",
            10, 446, 640);
    placed<QPushButton>(comundoedit, page, "comundoedit", 700, 440, 160, 32);
    comundoedit.onClick = [this] { comundoedit_Click(); };

    // ---- Options, statistics
    page = tabs_->widget(6);
    QGroupBox* spikes = frameAt(page, " Spike detection ", 10, 8, 860, 100);
    placed<QRadioButton>(optspikeadjacent, spikes, "optspikeadjacent", 12, 26, 250, 24);
    placed<QLineEdit>(adjfactor, spikes, "adjfactor", 266, 26, 40, 24);
    labelAt(spikes, "times the value of adjacent data samples", 314, 28, 400);
    placed<QRadioButton>(optspikeavg, spikes, "optspikeavg", 12, 60, 250, 24);
    placed<QLineEdit>(avgfactor, spikes, "avgfactor", 266, 60, 40, 24);
    labelAt(spikes, "times the average value of the entire trace", 314, 62, 400);
    // One group, so that choosing one button clears the other. comspike_Click reads only the first
    // button and takes the second as its opposite.
    platform::OptionButton::group({&optspikeadjacent, &optspikeavg});
    adjfactor.onKeyPress = [](int& key) { integerkeyfilter(key); };
    avgfactor.onKeyPress = [](int& key) { integerkeyfilter(key); };
    adjfactor.onPasteRefused =
        pasteRefuser(BoxNumber::SpikeFactor, "the factor of adjacent samples", "Data error");
    avgfactor.onPasteRefused =
        pasteRefuser(BoxNumber::SpikeFactor, "the factor of the trace's average", "Data error");
    QGroupBox* stats = frameAt(page, " Statistics ", 10, 116, 860, 440);
    placed<QLabel>(lbaverage, stats, "lbaverage", 12, 26, 300, 20);
    placed<QLabel>(lbminvalue, stats, "lbminvalue", 12, 56, 300, 20);
    placed<QLabel>(lbmindepth, stats, "lbmindepth", 12, 76, 300, 20);
    placed<QLabel>(lbmaxvalue, stats, "lbmaxvalue", 12, 106, 300, 20);
    placed<QLabel>(lbmaxdepth, stats, "lbmaxdepth", 12, 126, 300, 20);
    QGroupBox* scans = frameAt(stats, "Scan editing ", 12, 170, 300, 60);
    placed<QLabel>(lbprevscans, scans, "lbprevscans", 12, 26, 280, 20);
    labelAt(stats, "Trace counts distribution", 340, 24, 300);
    picstats = new PictureBox(stats);
    picstats->setObjectName("picstats");
    picstats->setGeometry(340, 46, 500, 230);

    cmdclose.onClick = [this] { cmdclose_Click(); };
    tbMain.onClick = [this](int previous) { tbMain_Click(previous); };
    platform::noDefaultButtons(this);
    screen_ = std::make_unique<Screen>(*pictlog);
    platform::setEscapeRejects(*this);
}

// Defined here, where Screen is a complete type, because the unique_ptr that holds the screen must
// be able to delete it.
frmEdit::~frmEdit() = default;

// ---- opening

void frmEdit::showFileName() {
    const QString path = fileManagerState().EditFileName.trimmed();
    const QString name = QFileInfo(path).fileName();
    // Cuts the last four characters, a dot and a three-letter extension: "WELL1.LOG" shows as
    // "WELL1". The max matters for shorter names, because QString::left returns the whole string
    // for a negative count.
    lbfname.setCaption("File : " + name.left(std::max<qsizetype>(0, name.size() - 4)));
}

// Shows the header record as it stands in memory. comupdateheader_Click collects the same boxes on
// the way back, so a new header box has to be added in both places.
void frmEdit::fillHeaderBoxes() {
    const HeaderBoxes b = headerBoxesOf(runFileRecords().HoleHeaderRec);
    holename.setText(b.holename);
    Company.setText(b.Company);
    Contractor.setText(b.Contractor);
    Prospect.setText(b.Prospect);
    Operator.setText(b.Operator);
    Area.setText(b.Area);
    PermanentDatum.setText(b.PermanentDatum);
    CollarElevation.setText(b.CollarElevation);
    HoleCoordinates.setText(b.HoleCoordinates);
    HoleDiameter.setText(b.HoleDiameter);
    HoleAzimuth.setText(b.HoleAzimuth);
    HoleInclination.setText(b.HoleInclination);
    DrillerDepth.setText(b.DrillerDepth);
    CasingType.setText(b.CasingType);
    CasingDepth.setText(b.CasingDepth);
    CasingDiameter.setText(b.CasingDiameter);
    CasingThickness.setText(b.CasingThickness);
    FluidType.setText(b.FluidType);
    FluidLevel.setText(b.FluidLevel);
}

// Does the opening on the first activation, in a fixed order: load the file, fill the lists from
// its tool record, show calibration and header, and set up the trace's track last. Later
// activations end at the loaded_ test.
void frmEdit::Form_Activate() {
    // A fault at any time while the editor is shown is reported as the editor's, not only one
    // in its activation: the editor's label stays once the activation's own context is put back.
    struct NameTheEditor {
        // Declared before the routine scope, so it is destroyed after it, on whichever return is
        // taken. That order is what lets this label outlast the scope's own restoring.
        ~NameTheEditor() { platform::setFormContext("Edit"); }
    } nameTheEditor;
    const platform::RoutineScope routine("Form activate", "Edit");
    if (loaded_) return;  // a window shown over the editor gives it back its focus only
    const QString path = fileManagerState().EditFileName.trimmed();
    lbproject.setCaption("Project : " + appState().Current_project);
    showFileName();
    lbfsize.setCaption("File size : " + Format(double(QFileInfo(path).size()), "###,###,##0") +
                       " bytes");
    platform::setStep(1);
    LogEditorState& ed = logEditorState();
    EditDisplayState& display = editDisplay();
    display.EditScan = 0;
    // A file that cannot be loaded closes the editor again. loaded_ is still false at this point,
    // so cmdclose_Click does not ask about unsaved values.
    if (!loadFileForEditing(path)) {
        cmdclose_Click();
        return;
    }
    // Set before the DoEvents calls below, so that an activation arriving during them does not
    // load the file a second time.
    loaded_ = true;
    const RunFileRecords& rec = runFileRecords();
    lbdate.setCaption("Date : " + rec.HoleHeaderRec.Loggingday.trimmed() + ", " +
                      rec.HoleHeaderRec.Loggingdate.str() + "  " +
                      rec.HoleHeaderRec.LoggingTime.str());
    // histsensors_Click looks up the stored calibrations by these two, so they must be set before
    // it is called further down.
    ed.EditToolID = rec.RunToolRec.ToolID.trimmed();
    ed.EditToolSerial = rec.RunToolRec.SerialNumber.trimmed();
    sensornames.Clear();
    histsensors.Clear();
    sensorunits.Clear();
    shiftsensors.Clear();
    histChannels_.clear();
    shiftChannels_.clear();
    // The count comes from the file, so it is held to the size of the channel arrays before it is
    // used as an index.
    const int channels = std::clamp<int>(rec.RunToolRec.Channels, 0, runfile::MaxChannels);
    for (int i = 1; i <= channels; ++i) {
        const QString name = rec.RunToolRec.ChannelName[size_t(i - 1)].trimmed();
        // Speed is left out of the lists, so a list position is not a channel number. With the
        // channels Gamma, Speed, Density the lists have two entries and both channel lists hold
        // {1, 3}, which channelAt uses to get back to the file's channel.
        if (name == "Speed") continue;
        sensornames.AddItem(name);
        histsensors.AddItem(name);
        histChannels_ << i;
        sensorunits.AddItem(rec.RunToolRec.ChannelUnits[size_t(i - 1)].trimmed());
        shiftsensors.AddItem(name);
        shiftChannels_ << i;
    }
    display.EditChannel = 2;
    // The lists show their first entry without running their handlers yet.
    const auto firstQuietly = [](platform::ComboBox& combo) {
        // The handler is moved aside, and the member is cleared as well, because a callable that
        // was moved from need not be empty. It goes back once the first entry is chosen; an empty
        // list is left without a selection.
        auto handler = std::move(combo.onClick);
        combo.onClick = nullptr;
        if (combo.ListCount() > 0) combo.setListIndex(0);
        combo.onClick = std::move(handler);
    };
    firstQuietly(sensornames);
    firstQuietly(histsensors);
    firstQuietly(sensorunits);
    firstQuietly(shiftsensors);
    DoEvents();
    platform::setStep(2);
    showcurrentcalibration();
    // Called by hand, because the first sensor was chosen with its handler taken away. It needs
    // the filled sensor and unit lists and the tool's identity from above.
    histsensors_Click();
    fillHeaderBoxes();
    tbMain.setTab(0);
    TbCalib.setTab(0);
    // Lies in the middle of the zoom buttons' range: 40 can be doubled three times to 320 and
    // halved three times to 5.
    display.EditZoom = 40;
    // The same pair of values that changecounts_Click puts back, so the first spike search does
    // not go on from a position in an earlier file.
    ed.EditSpikeScan = 0;
    ed.EditSpikeSkip = -1;
    comsave.setEnabled(false);
    comundochanges.setEnabled(false);

    // The setup window offers this file's logs.
    LoadedLogStore& st = loadedLogStore();
    ReviewLists lists;
    for (int c = 1; c <= st.ChanCount; ++c) lists.logavailable_list << st.ChanTitle(c);
    fileManagerHooks().showReviewLists(lists);

    // The font has to be set before TextWidth is asked below, because the width of the depth
    // column is measured in it.
    pictlog->setFontName("Arial");
    pictlog->setFontSize(8);
    ReviewDisplayTable& table = reviewDisplayTable();
    // Twice the printed width of the file's greatest depth: if "1234.50" measures 40 pixels, the
    // column is 80 wide.
    table.DepthTrackWidth =
        2 * platform::heldPixel(pictlog->TextWidth(Format(st.FileDepthMax, "####0.00")));
    // A file whose only channel is the speed has no trace to show: no track is left from an
    // earlier file.
    table.Track(1) = ReviewTrack{};
    showSensorTrack();
    // The one track is shown only if there is a sensor to choose.
    table.DisplayLogCount = sensornames.ListCount() > 0 ? 1 : 0;
    // The trace gets what the depth column leaves. A scale width of 420 and a column of 80 give
    // 340, so the track runs from pixel 0 to pixel 339.
    const int trackWidth = platform::heldPixel(pictlog->ScaleWidth() - table.DepthTrackWidth);
    table.Track(1).DispLeftPixel = 0;
    table.Track(1).DispRightPixel = trackWidth - 1;
    DoEvents();
}

// Looks in the store for the channel whose trimmed name is the chosen sensor's, and copies its
// titles, units and scales into track 1. Without a match the track stays as it was. The loop does
// not stop at a match, so of two channels with the same name the later one is kept.
void frmEdit::showSensorTrack() {
    const LoadedLogStore& st = loadedLogStore();
    ReviewDisplayTable& table = reviewDisplayTable();
    for (int c = 1; c <= st.ChanCount; ++c) {
        if (st.ChanName(c).trimmed() != sensornames.Text().trimmed()) continue;
        ReviewTrack& t = table.Track(1);
        t.DispName = st.ChanName(c);
        t.DispTitle = st.ChanTitle(c);
        t.DispUnits = "CPS";
        t.DispLabel = st.ChanUnits(c);
        t.DispChannel = qint16(c);
        t.DispLeftValue = st.ChanScaleLeft(c);
        t.DispRightValue = st.ChanScaleRight(c);
        t.DispHasCalibration = false;
        t.DispCalibrated = false;
        t.ChanUncalLeftSet = st.ChanUncalLeft(c);
        t.ChanUncalRightSet = st.ChanUncalRight(c);
        t.ChanCalLeftSet = st.ChanCalLeft(c);
        t.ChanCalRightSet = st.ChanCalRight(c);
        t.DispColour = 1;
        t.DispFilter = 0;
        t.DispPlotType = 0;
        lbprevscans.setCaption(previouslyChangedText(logEditorState().ChanEditedScans(c)));
        // Replaces a scale typed for the previous sensor. The next redraw reads the scale from
        // these boxes, so they must be filled before it runs.
        countscaleMAX.setText(CStr(t.DispRightValue));
        countscaleMIN.setText(CStr(t.DispLeftValue));
    }
    // Lets sensornames_Click ignore a click on the sensor already shown, and return to this entry
    // when the user cancels a change.
    shownSensor_ = sensornames.ListIndex();
}

// ---- closing

bool frmEdit::unsavedValuesSettled() {
    // The result tells the caller whether it may go on: true when nothing was unsaved, when the
    // values were written, or when the user gave them up. Cancel, or a save that ends in something
    // other than Written, gives false and leaves the edits and both buttons as they are.
    const int e = editDisplay().EditChannel;
    if (unsavedEdits(e) == 0) return true;
    const QString name = loadedLogStore().ChanName(e).trimmed();
    const int answer =
        MsgBox("Save the changes to " + name + "?", vbYesNoCancel | vbQuestion, "Unsaved changes");
    if (answer == vbCancel) return false;
    if (answer == vbYes) {
        if (saveTraceEdits(e) != RunFileChangeResult::Written) return false;
        lbprevscans.setCaption(previouslyChangedText(logEditorState().ChanEditedScans(e)));
    } else {
        // The answer "No" takes the edits back at once, so that the caller's next step does not
        // work on values the user has given up.
        undoTraceEdits();
    }
    comsave.setEnabled(false);
    comundochanges.setEnabled(false);
    return true;
}

// The Close button, Escape and the window's own close event all come through here, so each of them
// asks about unsaved values. A cancel leaves the editor open.
void frmEdit::cmdclose_Click() {
    if (loaded_ && !unsavedValuesSettled()) return;
    frmEdit::unload();
}

void frmEdit::reject() {
    // Escape closes the editor as its Close button does, asking first about unsaved values.
    platform::handleEvent([this] { cmdclose_Click(); });
}

void frmEdit::Form_Unload(int& cancel) {
    (void)cancel;
    // Takes back the "Edit" label that Form_Activate left in place for as long as the editor was
    // shown.
    platform::setFormContext("??");
}

void frmEdit::closeEvent(QCloseEvent* event) {
    // The event itself is refused and the closing left to cmdclose_Click, which unloads the window
    // unless the user cancels. Accepting it here would close the window before the question is
    // answered.
    event->ignore();
    platform::handleEvent([this] { cmdclose_Click(); });
}

// ---- the trace

void frmEdit::redraw() {
    // Works in three steps: the scale texts and the scroll range go into the shared controls,
    // draw_editlogs draws from them, and what it left there is copied back to the scroll bar, the
    // value list and the box for a new value.
    EditDisplayControls& c = editDisplay().controls;
    // The scale is the boxes' while the track can use it; a text it cannot stays unused until
    // "Replot the log" refuses it, and the trace keeps the scale it was drawn to.
    if (usableBoxNumber(BoxNumber::ScaleEnd, countscaleMIN.Text()))
        c.countscaleMIN = countscaleMIN.Text();
    if (usableBoxNumber(BoxNumber::ScaleEnd, countscaleMAX.Text()))
        c.countscaleMAX = countscaleMAX.Text();
    c.scrollMax = Log_VScroll->maximum();
    draw_editlogs(*screen_);
    // Lasts to the end of this routine. Without it, setting the bar's value below could call
    // Log_VScroll_Change, which drops the chosen scan and starts another redraw.
    const QSignalBlocker quiet(Log_VScroll);
    Log_VScroll->setEnabled(c.scrollEnabled);
    Log_VScroll->setPageStep(c.largeChange);
    Log_VScroll->setSingleStep(c.smallChange);
    Log_VScroll->setValue(c.scrollValue);
    datavalues->Clear();
    for (const QString& row : c.datavalues) datavalues->AddItem(row);
    // Coloured after the rows are in, because clearing the list also removed the item that carried
    // the colour before.
    datavalues->setItemBackColor(c.paintedRow, platform::toQColor(c.ForeColor1));
    // Overwrites a value that was typed but not yet applied, so changecounts_Click has to read the
    // box before it calls redraw.
    newvalue.setText(c.newvalue);
}

// Refreshes the tab that has just been brought forward from the shared state. Tabs 0 and 2 have
// nothing to renew and fall to the default.
void frmEdit::tbMain_Click(int previousTab) {
    (void)previousTab;
    const platform::RoutineScope routine("TbMain click");
    switch (tbMain.Tab()) {
        case 1:
            // Pending events run first, so that the page just brought forward can be laid out and
            // shown before its picture is drawn.
            DoEvents();
            redraw();
            break;
        case 3:
            DoEvents();
            showtoolinfo();
            break;
        case 4:
            showcurrentcalibration();
            break;
        case 5:
            comundoedit.setEnabled(false);
            logEditorState().EditRecordHistory = true;
            showedithistory();
            break;
        case 6:
            showstatistics();
            break;
        default:
            break;
    }
}

void frmEdit::sensornames_Click() {
    const platform::RoutineScope routine("sensornames_click");
    // A click on the sensor already on show asks nothing and redraws nothing.
    if (sensornames.ListIndex() == shownSensor_) return;
    if (!unsavedValuesSettled()) {
        // Stay on the sensor whose values are not saved.
        auto handler = std::move(sensornames.onClick);
        // Without its handler the list can go back to the old entry and not raise another click
        // for it.
        sensornames.onClick = nullptr;
        sensornames.setListIndex(shownSensor_);
        sensornames.onClick = std::move(handler);
        return;
    }
    // This order is needed: showSensorTrack fills the scale boxes for the new sensor, and redraw
    // reads them.
    showSensorTrack();
    redraw();
    comsave.setEnabled(false);
    comundochanges.setEnabled(false);
}

void frmEdit::zoomdown_Click() {
    EditDisplayState& d = editDisplay();
    // The doubling and the limit are worked out in int and only the result goes back to 16 bits:
    // 160 gives 320, and 320 gives 640, which is held at 320.
    d.EditZoom = qint16(std::min(d.EditZoom * 2, 320));
    redraw();
}

void frmEdit::zoomup_Click() {
    EditDisplayState& d = editDisplay();
    // Halves in whole numbers: 40, 20, 10, 5. From 5 the half is 2, which is raised to 5 again.
    d.EditZoom = qint16(std::max(d.EditZoom / 2, 5));
    redraw();
}

void frmEdit::Log_VScroll_Change() {
    // Scans count from 1, so 0 means that none is chosen. Scrolling drops both the chosen scan and
    // the position of the spike search, since they belong to the part of the trace shown before.
    editDisplay().EditScan = 0;
    logEditorState().EditSpikeScan = 0;
    redraw();
}

void frmEdit::changescan_DownClick() {
    EditDisplayState& d = editDisplay();
    // Stops at the last scan. With none chosen (0) the first step leads to scan 1.
    d.EditScan = std::min(d.EditScan + 1, loadedLogStore().ScanCount);
    redraw();
}

void frmEdit::changescan_UpClick() {
    EditDisplayState& d = editDisplay();
    // Stops at scan 1, which is also where a step from 0 ends.
    d.EditScan = std::max(d.EditScan - 1, 1);
    redraw();
}

void frmEdit::pictlog_MouseDown(int button, int shift, double x, double y) {
    (void)button;
    (void)shift;
    (void)x;
    const LoadedLogStore& st = loadedLogStore();
    EditDisplayState& d = editDisplay();
    // With no scans there is nothing to choose, and a scale of 0 pixels for each unit would divide
    // by zero below.
    if (st.ScanCount == 0 || d.EditPixelsPerUnit == 0) return;
    // Turns the mouse's height into a depth: 29 pixels come off the top, the rest is divided by
    // the pixels of one depth unit, and the depth at the top of the window is added. With 10
    // pixels a unit and a top of 100, y = 79 gives (79 - 29) / 10 + 100 = 105.
    const float depth = float((y - 29) / d.EditPixelsPerUnit + d.EditWindowTop);
    const float offset = d.EditChannel > 0 ? float(st.chanOffsetInFileUnit(d.EditChannel)) : 0.0f;
    // Column 1 of the store holds the depths, and the values of channel c stand in column c + 1,
    // so the search runs over depths. The channel's offset goes with it in the file's own depth
    // unit.
    d.EditScan = nearestScan(st.logDataColumn(2, 1), 1, st.ScanCount, offset, depth);
    redraw();
    logEditorState().EditSpikeScan = 0;
}

void frmEdit::comreplot_Click() {
    // Here a text that cannot be used is told to the user, while redraw passes over it silently.
    // The test ends at the first refusal, so two bad boxes do not give two messages at once.
    if (!boxNumber(BoxNumber::ScaleEnd, countscaleMIN.Text(), "the scale MIN", "Data error") ||
        !boxNumber(BoxNumber::ScaleEnd, countscaleMAX.Text(), "the scale MAX", "Data error"))
        return;
    redraw();
}

// ---- values, spikes, statistics

void frmEdit::changecounts_Click() {
    LoadedLogStore& st = loadedLogStore();
    const EditDisplayState& d = editDisplay();
    // Needs a chosen scan inside the file and a channel. Otherwise the click does nothing and
    // gives no message.
    if (d.EditScan < 1 || d.EditScan > st.ScanCount || d.EditChannel < 1) return;
    // Only a value the file can store: a version 1.99 file keeps it whole, a later one times 100.
    const std::optional<double> value = boxNumber(storableValues(logEditorState().File.version),
                                                  newvalue.Text(), "the new value", "Data error");
    if (!value) return;
    // A typed value is a value: one of the null's number (-1) is held apart from it, as every
    // value put in the store is, and saved as that value (-100), never as the run's no data.
    st.setLogData(2, d.EditChannel + 1, d.EditScan,
                  heldApartFromNull(float(*value), st.LoadedNullValue));
    // So far the change is in the store alone; comsave_Click writes it to the file, and
    // comundochanges_Click takes it back. Both buttons come on below for that reason.
    redraw();
    comsave.setEnabled(true);
    comundochanges.setEnabled(true);
    LogEditorState& ed = logEditorState();
    // A changed value can make or remove a spike, so the next search starts over and does not go
    // on from the last one found.
    ed.EditSpikeSkip = -1;
    ed.EditSpikeScan = 0;
}

void frmEdit::comsave_Click() {
    const int e = editDisplay().EditChannel;
    // A refused save leaves both buttons on, so the user can try again. A written one also renews
    // the text about the scans edited so far, and the remaining outcomes only turn the buttons
    // off.
    const RunFileChangeResult result = saveTraceEdits(e);
    if (result == RunFileChangeResult::Refused) return;
    if (result == RunFileChangeResult::Written)
        lbprevscans.setCaption(previouslyChangedText(logEditorState().ChanEditedScans(e)));
    comsave.setEnabled(false);
    comundochanges.setEnabled(false);
}

void frmEdit::comundochanges_Click() {
    undoTraceEdits();
    redraw();
    comsave.setEnabled(false);
}

void frmEdit::comspike_Click() {
    const platform::RoutineScope routine("comspike_click");
    const LoadedLogStore& st = loadedLogStore();
    EditDisplayState& d = editDisplay();
    if (d.EditChannel < 1) return;
    LogEditorState& ed = logEditorState();
    // Decides which factor box is read and, as 1 or 2, which search nextSpike makes. Only the
    // chosen box is checked, so a bad text in the other one does not stop the search.
    const bool adjacent = optspikeadjacent.Value();
    const std::optional<double> typed =
        adjacent ? boxNumber(BoxNumber::SpikeFactor, adjfactor.Text(),
                             "the factor of adjacent samples", "Data error")
                 : boxNumber(BoxNumber::SpikeFactor, avgfactor.Text(),
                             "the factor of the trace's average", "Data error");
    if (!typed) return;
    const float factor = float(*typed);
    const SpikeSearchStep step =
        nextSpike(st.logDataColumn(2, d.EditChannel + 1), st.ScanCount, adjacent ? 1 : 2, factor,
                  ed.EditSpikeScan, ed.EditSpikeSkip);
    // The scan found becomes the chosen one. The mark is drawn after redraw, because redraw paints
    // the trace afresh and would cover a mark made before it.
    if (step.found > 0) {
        platform::setStep(1);
        d.EditScan = step.found;
        redraw();
        markEditSpike(*screen_);
        pictlog->Refresh();
    } else if (step.noSpikes) {
        // Reached only when the search itself reports that there are no spikes. If it finds none
        // without saying so, the picture stays as it is.
        platform::setStep(3);
        showNoEditSpikes(*screen_);
        pictlog->Refresh();
        Beep();
    }
}

void frmEdit::showstatistics() {
    const platform::RoutineScope routine("showstatistics");
    const LoadedLogStore& st = loadedLogStore();
    const int e = editDisplay().EditChannel;
    picstats->Cls();
    // Without scans there is no average and no extreme to show. The labels then make up one
    // message read from top to bottom, and the picture stays empty.
    if (st.ScanCount == 0 || e < 1) {
        lbminvalue.setCaption("No data points in file");
        lbmindepth.setCaption(" ");
        lbmaxvalue.setCaption("Hence no statistics ");
        lbmaxdepth.setCaption("available");
        lbaverage.setCaption("  ");
        return;
    }
    // As elsewhere in the store, channel e has its values in column e + 1 and column 1 gives the
    // depths, here used for the depths of the least and greatest value.
    const TraceStatistics t = tracestatistics(st.logDataColumn(2, e + 1), st.logDataColumn(2, 1),
                                              st.ScanCount, float(st.chanOffsetInFileUnit(e)));
    platform::setStep(1);
    lbaverage.setCaption("Average value = " + Format(t.average, "###,##0"));
    platform::setStep(2);
    // Whole numbers, as large as the values are (a calibration can give more than a Long holds).
    lbminvalue.setCaption("Min value = " + CStr(roundHalfEven(double(t.minValue))));
    lbmindepth.setCaption("at depth " + Format(t.minDepth, "###,0.00"));
    lbmaxvalue.setCaption("Max value = " + CStr(roundHalfEven(double(t.maxValue))));
    lbmaxdepth.setCaption("at depth " + Format(t.maxDepth, "###,0.00"));
    platform::setStep(4);
    const int w = int(picstats->ScaleWidth());
    const int h = statisticsRowHeight(int(picstats->ScaleHeight()));
    const platform::COLORREF black = platform::QBColor(0);
    // The axis spans 20 bars of h pixels, starting at 10: with h = 10 it ends at 210. Its ends are
    // labelled with 0 at the top and the greatest value at the bottom.
    picstats->Line(30, 10, 30, 20 * h + 10, black);
    const QString zero = "0";
    // Sets the text so that it ends at x = 28, two pixels left of the axis, whatever its width.
    picstats->setCurrentX(28 - picstats->TextWidth(zero));
    picstats->setCurrentY(8);
    picstats->Print(zero);
    const QString top = CStr(roundHalfEven(double(t.maxValue)));
    picstats->setCurrentX(28 - picstats->TextWidth(top));
    picstats->setCurrentY(20 * h + 10 - picstats->TextHeight(top));
    picstats->Print(top);
    platform::setStep(5);
    // The bars are drawn in proportion to the largest share, which gets the full w - 60 pixels: in
    // a picture 500 wide it is 440 long, and half that share is 220. If all shares are 0 the
    // divisor becomes 1, so the lengths are 0 and no bar is drawn.
    double most = *std::max_element(t.share.begin(), t.share.end());
    if (most <= 0) most = 1;
    for (int b = 1; b <= 20; ++b) {
        const double length = (w - 60) * t.share[size_t(b - 1)] / most;
        // A bar of one pixel or less would leave no room for the filling inside its outline.
        if (length <= 1) continue;
        const int y = (b - 1) * h + 10;
        // The outline is drawn first and the filling one pixel inside it, so that the black edge
        // stays visible.
        picstats->Box(30, y, 30 + length, y + h, black);
        picstats->Box(31, y + 1, 30 + length - 1, y + h - 1, platform::QBColor(2), true);
    }
}

// ---- shifts and history

void frmEdit::shiftSensors(QStringList& names, QList<int>& channels) const {
    // Entry i of the names belongs to entry i of the channels. The names are appended while the
    // channels are replaced, so the caller must pass an empty list of names for the two to match.
    for (int i = 0; i < shiftsensors.ListCount(); ++i) names << shiftsensors.List(i);
    channels = shiftChannels_;
}

void frmEdit::comapplybulk_Click() {
    // The shift is checked before the unsaved values are asked about, so a text that will be
    // refused does not first lead to a question about saving.
    if (!boxNumber(BoxNumber::DepthShift, bulkshift.Text(), "the bulk shift", "Error")) return;
    if (!unsavedValuesSettled()) return;
    // Back to 0 only after the file was written, so that a second press does not move the logs by
    // the same amount again. When the shift was not made, the text stays for another try.
    if (applyBulkShift(bulkshift.Text()) == RunFileChangeResult::Written) bulkshift.setText("0");
}

void frmEdit::comapplysensor_Click() {
    if (!boxNumber(BoxNumber::DepthShift, sensorshift.Text(), "the sensor shift", "Error")) return;
    if (!unsavedValuesSettled()) return;
    const int index = shiftsensors.ListIndex();
    // Gets the file's channel number for the list position, as the two differ when Speed comes
    // before the sensor. With no sensor selected it is 0 and nothing is shifted.
    const int c = channelAt(shiftChannels_, index);
    if (c == 0) return;
    prbar1->setValue(0);
    if (applySensorShift(c, shiftsensors.List(index), sensorshift.Text()) ==
        RunFileChangeResult::Written)
        sensorshift.setText("0");
}

void frmEdit::edithist_Click() {
    // Undo is offered once an entry has been clicked; showedithistory turns it off again when it
    // rebuilds the list.
    comundoedit.setEnabled(true);
}

void frmEdit::showedithistory() {
    const RunHistoryRecord h = fileHistory();
    edithist->Clear();
    comundoedit.setEnabled(false);
    // The count comes from the file, so it is held to the size of the entry array. Entries are
    // numbered from 1 and the array from 0.
    for (int k = 1; k <= std::clamp<int>(h.EntryCount, 0, runfile::MaxHistoryEntries); ++k)
        edithist->AddItem(historyLine(h.Entries[size_t(k - 1)]));
    picnoedit.setVisible(h.EntryCount <= 0);
    // A history whose counts cannot be true is told, once while the window is open: the entries
    // listed are the ones it holds, and no shift or undo is made on it (historyProblem).
    if (const std::optional<QString> problem = historyProblem(h, false)) {
        if (historyDamageTold_) return;
        historyDamageTold_ = true;
        MsgBox("The edit history kept in " + QFileInfo(logEditorState().File.path).fileName() +
                   " cannot all be used: " + *problem + ".",
               vbOKOnly | vbExclamation, "Edit history");
    } else if (h.EntryCount > 0 && historyHasUnlistedEdits(h)) {
        // Shown only when no problem was found in the history and it lists at least one entry, so
        // this note and the one above do not appear together.
        MsgBox(
            "NOTE : Additional edits have been done but buffer full hence\r\n\r\nthese "
            "entries were NOT saved in this history.",
            vbOKOnly | vbExclamation, "Warning");
    }
}

void frmEdit::comundoedit_Click() {
    // List rows count from 0 and history entries from 1: the first row is entry 1. No selection is
    // -1, which gives 0 and ends the click here.
    const int k = edithist->ListIndex() + 1;
    if (k < 1) return;
    if (!unsavedValuesSettled()) return;
    QStringList names;
    QList<int> channels;
    shiftSensors(names, channels);
    undoHistoryEntry(k, names, channels);
    // Listed again whether or not the undo was made. This also drops the selection and turns the
    // undo button off until an entry is clicked.
    showedithistory();
}

// ---- header, tool and calibration

void frmEdit::comupdateheader_Click() {
    // The texts are collected as typed and not checked here; updateHeader gets them all together
    // and its result tells whether the file was written.
    HeaderBoxes b;
    b.holename = holename.Text();
    b.Company = Company.Text();
    b.Area = Area.Text();
    b.Operator = Operator.Text();
    b.Contractor = Contractor.Text();
    b.Prospect = Prospect.Text();
    b.HoleCoordinates = HoleCoordinates.Text();
    b.PermanentDatum = PermanentDatum.Text();
    b.CollarElevation = CollarElevation.Text();
    b.HoleDiameter = HoleDiameter.Text();
    b.DrillerDepth = DrillerDepth.Text();
    b.HoleAzimuth = HoleAzimuth.Text();
    b.HoleInclination = HoleInclination.Text();
    b.CasingType = CasingType.Text();
    b.CasingDepth = CasingDepth.Text();
    b.CasingDiameter = CasingDiameter.Text();
    b.CasingThickness = CasingThickness.Text();
    b.FluidType = FluidType.Text();
    b.FluidLevel = FluidLevel.Text();
    // updateHeader sets this when the typed hole name is not to stay, and the box then returns to
    // the name in the record. It is looked at apart from the result, so it holds for each outcome.
    bool back = false;
    const RunFileChangeResult result = updateHeader(b, back);
    if (back) holename.setText(runFileRecords().HoleHeaderRec.HoleID.trimmed());
    if (result == RunFileChangeResult::Written) {
        DoEvents();
        // Reads the name of the edited file again, so that the caption follows if the update has
        // changed it.
        showFileName();
    }
}

void frmEdit::showtoolinfo() {
    const platform::RoutineScope routine("showtoolinfo");
    const RunToolRecord& tool = runFileRecords().RunToolRec;
    lb_description.setCaption("Description : " + tool.Description.str());
    lb_identifier.setCaption("Identifier : " + tool.ToolID.str());
    serialnumber.setText(tool.SerialNumber.str());
    pictoolinfo->Cls();
    pictoolinfo->setFontBold(true);
    pictoolinfo->Print(" Sensor names and offsets (cms)");
    pictoolinfo->setFontBold(false);
    pictoolinfo->Print();
    const int channels = std::clamp<int>(tool.Channels, 0, runfile::MaxChannels);
    for (int i = 1; i <= channels; ++i) {
        // Rows stand 12 pixels apart below the heading: the first sensor at 20, the fifth at 68.
        // Speed is listed here too, unlike in the sensor lists, so row and channel number agree.
        const int y = 20 + 12 * (i - 1);
        pictoolinfo->setCurrentX(10);
        pictoolinfo->setCurrentY(y);
        pictoolinfo->Print(tool.ChannelName[size_t(i - 1)].str());
        pictoolinfo->setCurrentX(150);
        pictoolinfo->setCurrentY(y);
        pictoolinfo->Print(CStr(tool.SensorOffset[size_t(i - 1)]));
    }
}

void frmEdit::cmd_serial_Click() {
    // Unless the new number was written, the routine ends here and the typed text stays in the box
    // with no confirmation shown.
    if (changeSerialNumber(serialnumber.Text()) != RunFileChangeResult::Written) return;
    showtoolinfo();
    lb_message.setVisible(true);
    // Lets the message be painted before the wait, which could otherwise pass with nothing to see
    // on the screen.
    DoEvents();
    Wait(1000);
    lb_message.setVisible(false);
}

void frmEdit::showcurrentcalibration() {
    const platform::RoutineScope routine("showcurrentcalibration");
    const int c = channelAt(histChannels_, histsensors.ListIndex());
    // The marks and the picture are cleared before the channel is tested, so that nothing of an
    // earlier sensor stays when none is chosen.
    imgexclaim->hide();
    imgOK->hide();
    DoEvents();
    picnow->Cls();
    if (c == 0) return;
    const CalibrationView view = currentCalibrationView(runFileRecords().RunCalibrationRec, c);
    // histusers_Click compares this with the selected stored calibration to tell whether the file
    // already uses it, so this routine has to run before that one.
    logEditorState().EditCalReference = view.reference;
    (view.originalIcon ? imgOK : imgexclaim)->show();
    for (const CalibrationView::Line& l : view.lines) {
        picnow->setFontBold(l.bold);
        picnow->Print(l.text);
    }
    comremovecalib.setEnabled(view.removable);
}

void frmEdit::histsensors_Click() {
    const platform::RoutineScope routine("histsensors_click");
    const int index = histsensors.ListIndex();
    const QString sensor = histsensors.Text().trimmed();
    // The units were added in step with the sensors, so one index serves both lists. With no
    // sensor selected the units are empty.
    const QString units = index >= 0 ? sensorunits.List(index).trimmed() : QString();
    const LogEditorState& ed = logEditorState();
    showhistsensorcalibrations(sensor, units, ed.EditToolID, ed.EditToolSerial, *histusers);
    picnodata.setVisible(histusers->ListCount() == 0);
    resetfiledetails(details);
    if (histusers->ListCount() > 0) {
        // Brings the last entry but one to the top, so the last one, which is selected below,
        // comes into view with it: of 10 entries, item 8 counted from 0. A single entry gives item
        // 0.
        histusers->scrollToItem(histusers->item(std::max(0, histusers->ListCount() - 2)),
                                QAbstractItemView::PositionAtTop);
        // The last entry is selected with the handler taken away, because histusers_Click must
        // wait until showcurrentcalibration has set the reference. It is called by hand at the
        // end.
        auto handler = std::move(histusers->onClick);
        histusers->onClick = nullptr;
        histusers->setListIndex(histusers->ListCount() - 1);
        histusers->onClick = std::move(handler);
    }
    showcurrentcalibration();
    // Needed for an empty list as well, since it then turns off the button that changes the
    // calibration and hides its label.
    histusers_Click();
}

void frmEdit::histusers_Click(int, int, int) {
    const platform::RoutineScope routine("histusers_click");
    const int row = histusers->ListIndex();
    if (histusers->ListCount() > 0 && row >= 0) {
        // Clears the details of the entry shown before, so that the new lines do not follow on
        // from them.
        resetfiledetails(details);
        for (const DetailLine& l : showcalibsensordata(histusers->ItemData(row)))
            printfiledetail(details, l.text, l.bold, l.size, l.colour);
    }
    // With no stored calibration chosen there is nothing to put in the file, so the button goes
    // off and the label beside it is hidden.
    if (picnodata.Visible() || row < 0) {
        comchangecalib.setEnabled(false);
        lbchangecalib.setVisible(false);
        return;
    }
    // Both references are trimmed, so that padding does not make equal ones differ. If they match,
    // the file already uses the selected calibration: the label shows and the button is off.
    // Otherwise it is the other way round.
    const bool inUse = equipmentState().SelCalRec.CalReference.trimmed() ==
                       logEditorState().EditCalReference.trimmed();
    lbchangecalib.setVisible(inUse);
    comchangecalib.setEnabled(!inUse);
}

void frmEdit::comchangecalib_Click() {
    const int c = channelAt(histChannels_, histsensors.ListIndex());
    if (c == 0) return;
    // Gives the file's channel the calibration selected in the list. Unless it was written,
    // nothing shown is changed.
    if (changeCalibration(c, equipmentState().SelCalRec) != RunFileChangeResult::Written) return;
    DoEvents();
    // Renews the reference first; histusers_Click then compares the selected entry with the new
    // one and sets the button to match. The last step shows the tab with the calibration now in
    // force.
    showcurrentcalibration();
    histusers_Click();
    TbCalib.setTab(0);
}

void frmEdit::comremovecalib_Click() {
    const int c = channelAt(histChannels_, histsensors.ListIndex());
    if (c == 0) return;
    if (removeFileCalibration(c) != RunFileChangeResult::Written) return;
    // The same order as after a change of calibration: the reference is renewed before the
    // selected entry is compared with it.
    showcurrentcalibration();
    histusers_Click();
    TbCalib.setTab(0);
}
