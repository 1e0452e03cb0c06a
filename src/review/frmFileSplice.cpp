// The splice page of the file manager: the hole's tools and runs, the choice of two runs, the
// plot with its splice points, the options and the procedure with its confirmation (logic in
// SpliceRuns, the plot in SpliceDisplay).

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/CursorClip.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/Format.h"
#include "platform/GdiObjects.h"
#include "platform/ListHeadings.h"
#include "platform/MsgBox.h"
#include "platform/Palette.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "review/SpliceDisplay.h"
#include "review/SpliceRuns.h"
#include "review/frmFile.h"

namespace {

// These two sizes fix the plot, the height of its scroll bar and the places of the panels laid
// over it, so a change here moves them all together.
constexpr int PlotWidth = 450;
constexpr int PlotHeight = 420;

// The marker of run 1 (black) or run 2 (light red) beside a run-list line.
QIcon runMarker(int run) {
    QPixmap box(12, 12);
    // The transparent ground lets the colour of a selected row, or the text around a marker on the
    // plot, show around the disc.
    box.fill(Qt::transparent);
    QPainter p(&box);
    p.setBrush(platform::paletteColour(run == 1 ? 0 : 12));
    p.setPen(Qt::NoPen);
    p.drawEllipse(1, 1, 10, 10);
    return QIcon(box);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

// The list's own format codes in place of the run list's "[" codes.
QString listText(const QString& text) {
    // QString::replace changes the string it is called on, so a copy is worked on. The new codes
    // are a backslash and a character, not a real tab: "A[tB" becomes A, backslash, t, B.
    QString t = text;
    return t.replace(QStringLiteral("[t"), QStringLiteral("\\t"))
        .replace(QStringLiteral("[2"), QStringLiteral("\\2"));
}

// 1, 3, 5 or 7 for the chosen averaging option, 0 when none is chosen.
int chosenAverage(const std::array<QRadioButton*, 4>& options) {
    // The options stand in the order 1, 3, 5, 7, so index i means 2 * i + 1 points: index 1 gives
    // 3 and index 3 gives 7.
    for (int i = 0; i < 4; ++i)
        if (options[size_t(i)]->isChecked()) return 2 * i + 1;
    return 0;
}

}  // namespace

void frmFile::buildSplicePage(QWidget* page) {
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(2, 4, 2, 2);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel("Project drill holes", page));
    DrillHoles = new QComboBox(page);
    DrillHoles->setObjectName("DrillHoles");
    left->addWidget(DrillHoles);
    left->addWidget(new QLabel("Logs in selected hole with number of runs", page));
    tooldesc = new platform::SBList(page);
    tooldesc->setObjectName("tooldesc");
    tooldesc->setMaximumHeight(90);
    left->addWidget(tooldesc);
    runlist = new platform::SBList(page);
    runlist->setObjectName("runlist");
    runlist->setColumnStops({145, 210, 265});
    runlist->setStopsHoldText(true);  // the longest day names
    runlist->setPictureSpace(true);   // the markers of the chosen runs
    // Room for depths of four figures, each followed by its unit as a list of runs of both depth
    // units shows it ("  1999.999 ft"), the end column moved on by as wide a start depth.
    const QFontMetrics digits(runlist->font());
    // The end column starts at its own stop, or further right when a wide start depth with a space
    // after it would reach past that stop.
    const int endLeft = std::max(runlist->columnLeft(3),
                                 runlist->columnLeft(2) + digits.horizontalAdvance("  1999.999") +
                                     digits.horizontalAdvance(' '));
    const int endWidth = std::max(digits.horizontalAdvance("  1999.999 m"),
                                  digits.horizontalAdvance("  1999.999 ft"));
    // The larger of two needs wins: the plain column with 70 pixels for its depth, or the moved
    // column with its widest text, the frame on both sides and one spare pixel.
    runlist->setMinimumWidth(
        std::max(runlist->columnLeft(3) + 70, endLeft + endWidth + 2 * runlist->frameWidth() + 1));
    // The heading's words stand over their columns: date, time, start and end depth.
    runHeadings = new platform::ListHeadings(*runlist, page);
    runHeadings->setObjectName("runHeadings");
    runHeadings->add(0, "Date");
    runHeadings->add(1, "Time");
    // Both headings are kept in members because tooldesc_Click rewrites them with the unit of the
    // runs it lists; the "(m)" here stands only until then.
    runStartHeading = runHeadings->add(2, "Start (m)");
    runEndHeading = runHeadings->add(3, "End (m)");
    left->addWidget(runHeadings);
    left->addWidget(runlist, 1);
    chkrundisplay = new QCheckBox("Show only ORIGINAL runs", page);
    chkrundisplay->setObjectName("chkrundisplay");
    left->addWidget(chkrundisplay);
    picoverlap = new QFrame(page);
    picoverlap->setObjectName("picoverlap");
    auto* ol = new QVBoxLayout(picoverlap);
    lboverlap = new QLabel("These logs overlap by ", picoverlap);
    // The longest text (runs in different depth units) takes two lines, not a wider window.
    lboverlap->setWordWrap(true);
    lbsamplerate1 = new QLabel("NOTE :", picoverlap);
    lbsamplerate2 = new QLabel("These logs have differing sample rates", picoverlap);
    ol->addWidget(lboverlap);
    ol->addWidget(lbsamplerate1);
    ol->addWidget(lbsamplerate2);
    left->addWidget(picoverlap);
    comdetails = button(page, "comdetails", "Run details");
    left->addWidget(comdetails);
    cmdclose[1] = button(page, "cmdclose1", "Close");
    left->addWidget(cmdclose[1]);
    layout->addLayout(left);

    auto* middle = new QVBoxLayout;
    middle->addWidget(
        new QLabel("    Left Click to zoom in on a depth, right Click to zoom out.", page));
    // The scroll bar against the plot it scrolls: the run list takes the room, the window still
    // fits a screen 1024 pixels wide.
    auto* plotRow = new QHBoxLayout;
    plotRow->setSpacing(0);
    picsplice = new platform::PictureBox(page);
    picsplice->setObjectName("picsplice");
    picsplice->setFixedSize(PlotWidth, PlotHeight);
    PtScroll = new QScrollBar(Qt::Vertical, page);
    PtScroll->setObjectName("PtScroll");
    // The position matters only against the maximum: redrawSplice passes both to the drawing, so
    // 500 means half way whatever depths are plotted.
    PtScroll->setRange(0, 1000);
    PtScroll->setFixedHeight(PlotHeight);
    plotRow->addWidget(picsplice);
    plotRow->addWidget(PtScroll);
    middle->addLayout(plotRow);
    layout->addLayout(middle);

    auto* right = new QVBoxLayout;
    auto* display = new QGroupBox(" Display ", page);
    auto* dl = new QVBoxLayout(display);
    optcomplete = new QRadioButton("Complete logs", display);
    optcomplete->setObjectName("optcomplete");
    optoverlap = new QRadioButton("Overlap", display);
    optoverlap->setObjectName("optoverlap");
    chkoffset = new QCheckBox("Offset log plots", display);
    chkoffset->setObjectName("chkoffset");
    dl->addWidget(optcomplete);
    dl->addWidget(optoverlap);
    dl->addWidget(chkoffset);
    right->addWidget(display);
    auto* point = new QGroupBox("Splice Point", page);
    auto* pl = new QVBoxLayout(point);
    complotsplice = button(point, "complotsplice", "Plot");
    comsetsplicept = button(point, "comsetsplicept", "Set ");
    comclearsplicept = button(point, "comclearsplicept", "Clear all");
    picswap = new QFrame(point);
    picswap->setObjectName("picswap");
    // Without this the frame would not paint its own background, and the palette colour set by
    // showSwapColour would not be seen.
    picswap->setAutoFillBackground(true);
    comswaplog = button(picswap, "comswaplog", "Swap log selection");
    (new QVBoxLayout(picswap))->addWidget(comswaplog);
    pl->addWidget(complotsplice);
    pl->addWidget(comsetsplicept);
    pl->addWidget(comclearsplicept);
    pl->addWidget(picswap);
    right->addWidget(point);
    auto* operation = new QGroupBox(" Operation ", page);
    auto* opl = new QVBoxLayout(operation);
    comspliceoption = button(operation, "comspliceoption", "Options ...");
    comsplice = button(operation, "comsplice", "Splice now");
    opl->addWidget(comspliceoption);
    opl->addWidget(comsplice);
    right->addWidget(operation);
    right->addStretch();
    layout->addLayout(right);

    // Panels over the plot.
    picdetails = new platform::PictureBox(picsplice);
    picdetails->setObjectName("picdetails");
    picdetails->setFontName("Courier New");
    picdetails->setGeometry(20, 20, PlotWidth - 40, PlotHeight - 40);
    cmdclosedetails = button(picdetails, "cmdclosedetails", "Close");
    // The panel is 410 by 380, so the button stands at 300, 340, near the lower right corner. It
    // is a child of the panel and shows and hides with it.
    cmdclosedetails->move(PlotWidth - 40 - 110, PlotHeight - 40 - 40);
    picdetails->hide();
    picoptions = new QFrame(picsplice);
    picoptions->setObjectName("picoptions");
    picoptions->setAutoFillBackground(true);
    picoptions->setFrameShape(QFrame::Box);
    auto* pol = new QVBoxLayout(picoptions);
    // Radio buttons with the same parent exclude one another. The header choice and the averaging
    // choice each have their own group box, so picking one leaves the other alone.
    auto* header = new QGroupBox("Spliced file header", picoptions);
    auto* hl = new QVBoxLayout(header);
    optheader1 = new QRadioButton("Use header from file", header);
    optheader1->setObjectName("optheader1");
    optheader1->setIcon(runMarker(1));
    optheader2 = new QRadioButton("Use header from file", header);
    optheader2->setObjectName("optheader2");
    optheader2->setIcon(runMarker(2));
    hl->addWidget(optheader1);
    hl->addWidget(optheader2);
    pol->addWidget(header);
    auto* averaging = new QGroupBox("Averaging", picoptions);
    auto* al = new QHBoxLayout(averaging);
    al->addWidget(new QLabel("Number of points to average at splice points", averaging));
    const char* avg[] = {"1", "3", "5", "7"};
    for (int i = 0; i < 4; ++i) {
        optavg[size_t(i)] = new QRadioButton(avg[i], averaging);
        optavg[size_t(i)]->setObjectName(QString("optavg%1").arg(i));
        al->addWidget(optavg[size_t(i)]);
    }
    pol->addWidget(averaging);
    cmdcloseoption = button(picoptions, "cmdcloseoption", "Close");
    pol->addWidget(cmdcloseoption);
    picoptions->adjustSize();
    picoptions->move(40, 60);
    picoptions->hide();
    picproceed = new QFrame(picsplice);
    picproceed->setObjectName("picproceed");
    picproceed->setAutoFillBackground(true);
    picproceed->setFrameShape(QFrame::Box);
    auto* prl = new QHBoxLayout(picproceed);
    prl->addWidget(new QLabel("Proceed... ?", picproceed));
    comproceedYES = button(picproceed, "comproceedYES", "YES");
    comproceedNO = button(picproceed, "comproceedNO", "NO");
    prl->addWidget(comproceedYES);
    prl->addWidget(comproceedNO);
    // The size has to be settled here, while the panel is hidden, because comsplice_Click uses its
    // height to keep it inside the plot.
    picproceed->adjustSize();
    picproceed->hide();
    picstandby = new QLabel("STANDBY ...", picsplice);
    picstandby->setObjectName("picstandby");
    picstandby->setAlignment(Qt::AlignCenter);
    picstandby->setAutoFillBackground(true);
    picstandby->setFrameShape(QFrame::Box);
    {
        QFont font = picstandby->font();
        font.setBold(true);
        picstandby->setFont(font);
    }
    picstandby->setFixedSize(160, 40);
    // Centred on the plot: (450 - 160) / 2 is 145 and (420 - 40) / 2 is 190.
    picstandby->move((PlotWidth - 160) / 2, (PlotHeight - 40) / 2);
    picstandby->hide();
    // The markers are widgets on top of the plot, not part of the drawing. Clearing the picture
    // leaves them standing, and so hideProcedureMarkers has to be called beside Cls. Index k
    // belongs to procedure element k + 1, as the object names show.
    for (int k = 0; k < 4; ++k)
        for (auto* markers : {&imgrun1, &imgrun2}) {
            auto* marker = new QLabel(picsplice);
            marker->setObjectName(
                QString(markers == &imgrun1 ? "imgrun1_%1" : "imgrun2_%1").arg(k + 1));
            marker->setPixmap(runMarker(markers == &imgrun1 ? 1 : 2).pixmap(12, 12));
            marker->setFixedSize(12, 12);
            marker->hide();
            (*markers)[size_t(k)] = marker;
        }

    // Starting choices: whole logs without offset, the header of run 1 and an average over 3
    // points. They are set before the handlers are attached, and setChecked emits no clicked
    // signal in any case.
    optcomplete->setChecked(true);
    chkoffset->setChecked(false);
    optheader1->setChecked(true);
    optavg[1]->setChecked(true);
    picoverlap->hide();
    showSwapColour();

    platform::onEvent(DrillHoles, qOverload<int>(&QComboBox::activated), this,
                      [this] { DrillHoles_Click(); });
    tooldesc->onClick = [this] { tooldesc_Click(); };
    runlist->onClick = [this] { runlist_Click(); };
    platform::onEvent(chkrundisplay, &QCheckBox::clicked, this, [this] { chkrundisplay_Click(); });
    platform::onEvent(comdetails, &QPushButton::clicked, this, [this] { comdetails_Click(); });
    platform::onEvent(cmdclosedetails, &QPushButton::clicked, this,
                      [this] { cmdclosedetails_Click(); });
    // clicked comes only from the button the user pressed. With toggled, a change from one option
    // to the other would signal twice, once for each button, and plot twice.
    platform::onEvent(optcomplete, &QRadioButton::clicked, this, [this] { complotsplice_Click(); });
    platform::onEvent(optoverlap, &QRadioButton::clicked, this, [this] { complotsplice_Click(); });
    platform::onEvent(chkoffset, &QCheckBox::clicked, this, [this] { complotsplice_Click(); });
    platform::onEvent(complotsplice, &QPushButton::clicked, this,
                      [this] { complotsplice_Click(); });
    platform::onEvent(comsetsplicept, &QPushButton::clicked, this,
                      [this] { comsetsplicept_Click(); });
    platform::onEvent(comclearsplicept, &QPushButton::clicked, this,
                      [this] { comclearsplicept_Click(); });
    platform::onEvent(comswaplog, &QPushButton::clicked, this, [this] { comswaplog_Click(); });
    platform::onEvent(comspliceoption, &QPushButton::clicked, this,
                      [this] { comspliceoption_Click(); });
    platform::onEvent(cmdcloseoption, &QPushButton::clicked, this,
                      [this] { cmdcloseoption_Click(); });
    platform::onEvent(comsplice, &QPushButton::clicked, this, [this] { comsplice_Click(); });
    platform::onEvent(comproceedYES, &QPushButton::clicked, this,
                      [this] { comproceedYES_Click(); });
    platform::onEvent(comproceedNO, &QPushButton::clicked, this, [this] { comproceedNO_Click(); });
    // Unlike clicked, valueChanged also comes when code moves the bar. Such a change during a
    // drawing ends in redrawSplice, which notes it for a further round instead of drawing inside
    // itself.
    platform::onEvent(PtScroll, &QScrollBar::valueChanged, this, [this] { PtScroll_Change(); });
    picsplice->MouseDown = [this](int b, int sh, double x, double y) {
        picsplice_MouseDown(b, sh, x, y);
    };
}

// The frame takes the same colour as the marker of the upper run, black for run 1 and light red
// for run 2. It does not follow SpliceUpperRun by itself, so code that changes the upper run has
// to call this afterwards.
void frmFile::showSwapColour() {
    QPalette p = picswap->palette();
    p.setColor(QPalette::Window,
               platform::paletteColour(spliceState().SpliceUpperRun == 1 ? 0 : 12));
    picswap->setPalette(p);
}

// Puts the shared splice state back to nothing chosen before the buttons are set, so no handler
// can work on runs picked on an earlier visit.
void frmFile::enterSpliceTab() {
    SpliceState& s = spliceState();
    s.SpliceRunCount = 0;
    // -1 means no run-list line. showRunMarkers tests for it, since 0 is a real line, the first.
    s.SpliceSelection = {{-1, -1}};
    s.clearPoints();
    s.SpliceUpperRun = 1;
    // While this is true no log data is loaded for the plot. Mouse, scroll bar, set point and
    // splice then return at once; complotsplice_Click clears it after loading both runs.
    s.SpliceReload = true;
    showSwapColour();
    complotsplice->setEnabled(false);
    comdetails->setEnabled(false);
    comsplice->setEnabled(false);
    comspliceoption->setEnabled(false);
    SetSpliceOptions(false);
}

void frmFile::SetSpliceOptions(bool enable) {
    // The list type is spelled out because the controls are of different classes, and a plain
    // braced list of their pointers would have no common type to deduce.
    for (QWidget* w :
         std::initializer_list<QWidget*>{optcomplete, optoverlap, chkoffset, comdetails,
                                         complotsplice, comsetsplicept, comclearsplicept})
        w->setEnabled(enable);
    // Disabling also wipes the plot, so callers need not clear it, and must not call this with
    // false while the picture has to stay.
    if (!enable) picsplice->Cls();
}

// The runs of the hole are read into the splice state first; the tool list is then filled from it.
// A hole without tools still goes through tooldesc_Click, which empties the run list of the hole
// before.
void frmFile::DrillHoles_Click() {
    LocateDrillHoleRuns(projectFolderPath(), chosenHole(DrillHoles));
    picsplice->Cls();
    hideProcedureMarkers();
    tooldesc->Clear();
    for (const SpliceState::ToolLine& t : spliceState().tools)
        tooldesc->AddItem(t.text(), t.description, t.runs);
    // The first tool is current, and its runs are listed as a click on it would.
    if (tooldesc->ListCount() > 0)
        tooldesc->setListIndex(0);
    else
        tooldesc_Click();
}

void frmFile::tooldesc_Click() {
    picoverlap->hide();
    lboverlap->clear();
    // ShowRunDetails has to come before the list is filled and the headings are set: it renews the
    // run lines and their unit in the splice state, and the rest of this routine only copies them
    // to the window.
    ShowRunDetails(chkrundisplay->isChecked());
    runlist->Clear();
    for (const SpliceState::RunLine& l : spliceState().runLines)
        runlist->AddItem(listText(l.text), l.sortKey, l.entry);
    // With the unit "m" the headings read "Start (m)" and "End (m)". With no single unit for the
    // list it is empty, and they read just "Start" and "End".
    const QString unit = spliceState().runListUnit;
    const QString inUnit = unit.isEmpty() ? QString() : " (" + unit + ")";
    runStartHeading->setText("Start" + inUnit);
    runEndHeading->setText("End" + inUnit);
    // The headings changed their text, and with it their width, so they are placed over their
    // columns again.
    runHeadings->place();
    SetSpliceOptions(false);
    // No splice until this list's runs are chosen and a point is set on their plot; nothing of
    // the splice before stays on the picture.
    comsplice->setEnabled(false);
    // SetSpliceOptions does not cover the splice and option buttons, because they depend on a
    // splice point and not only on the runs, so they are switched off separately.
    comspliceoption->setEnabled(false);
    hideProcedureMarkers();
}

void frmFile::chkrundisplay_Click() {
    tooldesc_Click();
    // A changed filter shows other lines, so the runs noted for the splice segments are dropped
    // along with the list they were chosen from.
    SpliceState& s = spliceState();
    s.SegRun = {};
    hideProcedureMarkers();
}

void frmFile::hideProcedureMarkers() {
    for (auto* markers : {&imgrun1, &imgrun2})
        for (QLabel* marker : *markers) marker->hide();
}

void frmFile::showStandby(bool shown) {
    picstandby->setVisible(shown);
    // The notice shares the plot with the panels and markers, so it is brought to the front each
    // time it is shown.
    if (shown) picstandby->raise();
    // Override cursors need a running QApplication. Without one the label is still switched, but
    // the cursor is left alone.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    // Qt stacks override cursors, one for each set call. Hiding takes off the whole stack, so two
    // shows followed by one hide still bring the normal cursor back.
    if (shown)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void frmFile::showRunMarkers() {
    const SpliceState& s = spliceState();
    // All rows are stripped first and the chosen ones marked afterwards, so a run that was just
    // dropped from the choice loses its marker.
    for (int i = 0; i < runlist->count(); ++i) {
        QListWidgetItem* item = runlist->item(i);
        item->setIcon(QIcon());
        item->setSelected(false);
    }
    // SpliceSelection counts from 1 like the marker colours. A negative line, or one that has no
    // row, marks nothing.
    for (int k : {1, 2})
        if (QListWidgetItem* item =
                s.SpliceSelection(k) >= 0 ? runlist->item(s.SpliceSelection(k)) : nullptr) {
            item->setIcon(runMarker(k));
            item->setSelected(true);
        }
}

void frmFile::runlist_Click() {
    const int i = runlist->ListIndex();
    if (i < 0) return;
    picsplice->Cls();
    splicePrinted_.clear();
    hideProcedureMarkers();
    // This changes the choice in the splice state. The markers, the swap colour and the overlap
    // text below are all read from that state, so they have to follow it.
    selectRunLine(i);
    // Another choice of runs forgets the splice points: no splice until one is set again.
    comsplice->setEnabled(false);
    comspliceoption->setEnabled(false);
    showRunMarkers();
    showSwapColour();
    const SpliceState& s = spliceState();
    picoverlap->hide();
    // Only a full pair can be compared or plotted. With fewer runs the overlap panel stays hidden
    // and the plot controls go off.
    if (s.SpliceRunCount == 2) {
        bool bold = false;
        lboverlap->setText(overlapText(bold));
        QFont f = lboverlap->font();
        f.setBold(bold);
        lboverlap->setFont(f);
        picoverlap->show();
        // Runs in different depth units show why they are not spliced, and their details (each
        // run's depth units) but no plot.
        SetSpliceOptions(!s.unitsDiffer);
        complotsplice->setEnabled(!s.unitsDiffer);
        // SetSpliceOptions(false) has just switched this button off too when the units differ, so
        // it has to be enabled after that call, not before.
        comdetails->setEnabled(true);
        // The two chosen runs are held as numbers from 1, the step array counts from 0. Steps that
        // are not exactly equal bring up both sample rate lines.
        const bool differ =
            s.HoleRunStep[size_t(s.SpliceRunA - 1)] != s.HoleRunStep[size_t(s.SpliceRunB - 1)];
        lbsamplerate1->setVisible(differ);
        lbsamplerate2->setVisible(differ);
    } else {
        SetSpliceOptions(false);
        lbsamplerate1->hide();
        lbsamplerate2->hide();
        complotsplice->setEnabled(false);
        comdetails->setEnabled(false);
    }
}

void frmFile::comdetails_Click() {
    picsplice->Cls();
    hideProcedureMarkers();
    // Lets the cleared plot be painted before the panel covers it.
    DoEvents();
    picdetails->show();
    picdetails->raise();
    // The cursor is held inside the panel, so other controls cannot be clicked while it is open.
    // cmdclosedetails_Click must release it, or the mouse would stay confined.
    clipcursortocontrol(*picdetails);
    picdetails->Cls();
    for (const ProcedureLine& l : LoadRunDetails()) {
        picdetails->setFontBold(l.bold);
        picdetails->Print(l.text);
    }
    picdetails->setFontBold(false);
}

void frmFile::cmdclosedetails_Click() {
    picdetails->hide();
    releasecursorclip();
    DoEvents();
    // comdetails_Click wiped the plot before opening the panel, so it is drawn again here.
    redrawSplice();
}

void frmFile::redrawSplice() {
    // The drawing yields to events, so a handler can arrive here while a drawing is under way. It
    // only leaves a request and returns; the outer call does the work.
    if (drawingSplice_) {
        spliceRedrawAsked_ = true;
        return;
    }
    // The destructor clears the flag on any way out, an exception included. A flag left set would
    // turn all later redraws into requests that nobody carries out.
    struct Drawing {
        bool& flag;
        ~Drawing() { flag = false; }
    } drawing{drawingSplice_};
    drawingSplice_ = true;
    do {
        // Cleared before the drawing, not after it, so that a request made meanwhile survives to
        // the loop test. Several requests during one drawing lead to a single further round.
        spliceRedrawAsked_ = false;
        // The view is built anew in each round, so a repeated drawing uses the scroll position and
        // the offset choice as they are by then.
        SpliceView view{chkoffset->isChecked(), PtScroll->value(), PtScroll->maximum(), {}};
        view.standby = [this](bool shown) { showStandby(shown); };
        drawsplicelogs(*picsplice, view);
    } while (spliceRedrawAsked_);
}

void frmFile::complotsplice_Click() {
    const platform::RoutineScope routineScope("complotsplice click");
    SpliceState& s = spliceState();
    if (s.SpliceRunCount < 2) return;
    picsplice->Cls();
    // The serial numbers are compared only when the data has still to be loaded. Changing the
    // display options of a plotted pair does not ask again.
    if (s.SpliceReload) {
        bool same = true;
        CheckSerialNumbers(same);
        // Answering No leaves SpliceReload true: nothing is loaded, the plot handlers stay idle,
        // and the next press of Plot asks once more.
        if (!same &&
            MsgBox(QString("The serial numbers of the tools used in the selected logging runs") +
                       "\r\n" + "do NOT match.  It is NOT recommended that these runs be spliced" +
                       "\r\n\r\n" + "    Do you still wish to proceed ? ",
                   vbYesNo + vbCritical, "Warning") == vbNo)
            return;
    }
    platform::setStep(1);
    GetSpliceDepthLimits(optcomplete->isChecked(), optoverlap->isChecked());
    // Runs that only touch give no span to scale: a metre is shown about the touching depth.
    if (s.SpliceBottom - s.SpliceTop == 0) {
        // Runs that touch at 120 are shown from 119.5 to 120.5, a span of 1. Without this the
        // scale below would divide by zero.
        s.SpliceTop -= 0.5f;
        s.SpliceBottom += 0.5f;
    }
    const float span = s.SpliceBottom - s.SpliceTop;
    // The scale is plot height for each unit of depth: a height of 420 over a span of 84 gives 5.
    // It has to be worked out after the limits are final.
    s.SplicePointDepth = float(picsplice->ScaleHeight()) / span;
    s.SpliceOffset = spliceGridInterval(span);
    if (s.SpliceReload) {
        // Either load can fail and end the plot. SpliceReload is cleared only after both succeed,
        // so after a failure the next press loads both runs again instead of plotting half a pair.
        if (!LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunA - 1)], 1)) return;
        if (!LoadSpliceData(s.HoleRunFile[size_t(s.SpliceRunB - 1)], 2)) return;
        s.SpliceReload = false;
    }
    redrawSplice();
}

void frmFile::picsplice_MouseDown(int button, int /*shift*/, double /*x*/, double y) {
    if (spliceState().SpliceReload) return;  // nothing plotted yet
    // Depth runs down the plot, so only y counts, taken against the full height. The plot is
    // redrawn only when zoomSplice reports true.
    if (zoomSplice(button, float(y), float(picsplice->ScaleHeight()))) redrawSplice();
}

void frmFile::PtScroll_Change() {
    if (!spliceState().SpliceReload) redrawSplice();
}

void frmFile::comsetsplicept_Click() {
    if (spliceState().SpliceReload) return;  // no plot to set a point on
    // The point is entered in the splice state first, then the plot and the swap colour are
    // renewed from that state.
    setSplicePoint(float(picsplice->ScaleHeight()));
    redrawSplice();
    showSwapColour();
    // Setting a point is what enables the splice and its options. Choosing other runs or another
    // tool switches them off again.
    comsplice->setEnabled(true);
    comspliceoption->setEnabled(true);
}

void frmFile::comswaplog_Click() {
    swapUpperRun();
    showSwapColour();
}

void frmFile::comclearsplicept_Click() {
    // Points and segment runs are cleared together, so no segment is left without its point. The
    // splice button is not touched here; comsplice_Click refuses by itself when there is no first
    // point.
    SpliceState& s = spliceState();
    s.clearPoints();
    s.SegRun = {};
    redrawSplice();
}

void frmFile::comspliceoption_Click() {
    picoptions->show();
    picoptions->raise();
    DoEvents();
    // The panel is given time to appear before the cursor is confined to it.
    Wait(50);
    clipcursortocontrol(*picoptions);
}

void frmFile::cmdcloseoption_Click() {
    // The options are not stored on closing: the radio buttons keep them, and the splice reads
    // them when it is made.
    picsplice->Cls();
    picoptions->hide();
    releasecursorclip();
    DoEvents();
    Wait(50);
    redrawSplice();
}

void frmFile::printIntoSplice(const QStringList& lines, const std::vector<bool>& bold) {
    for (int i = 0; i < lines.size(); ++i) {
        // bold may be shorter than lines, or empty as comproceedYES_Click passes it; lines beyond
        // its end print plain.
        picsplice->setFontBold(size_t(i) < bold.size() && bold[size_t(i)]);
        picsplice->Print(lines[i]);
    }
    picsplice->setFontBold(false);
    // Appends, so the result stands after the procedure already recorded by comsplice_Click. Code
    // that starts a new picture clears the record itself.
    splicePrinted_ << lines;
}

void frmFile::comsplice_Click() {
    SpliceState& s = spliceState();
    // A first splice point of zero or less counts as none, so a splice needs at least one point
    // set and the logs loaded.
    if (!(s.SplicePointsA(1) > 0) || s.SpliceReload) return;  // no segment to write
    picsplice->Cls();
    splicePrinted_.clear();
    const int avg = chosenAverage(optavg);
    std::vector<ProcedureLine> lines;
    if (!spliceProcedure(optheader1->isChecked(), avg, lines)) return;
    // Markers of an earlier procedure are hidden first, because the new one may use fewer of them
    // or place them elsewhere.
    hideProcedureMarkers();
    for (const ProcedureLine& l : lines) {
        picsplice->setFontBold(l.bold);
        // A line that belongs to neither run is printed whole, with no marker to place.
        if (l.marker != 1 && l.marker != 2) {
            picsplice->Print(l.text);
            continue;
        }
        // The run's marker follows the text, two units above its line.
        picsplice->Print(l.text, false);
        const std::array<QLabel*, 4>& markers = l.marker == 1 ? imgrun1 : imgrun2;
        // Elements count from 1, the array from 0. An element outside 1 to 4 has no label, and its
        // line is printed without a marker.
        if (l.element >= 1 && l.element <= 4) {
            QLabel* marker = markers[size_t(l.element - 1)];
            marker->move(int(picsplice->CurrentX()), int(picsplice->CurrentY()) - 2);
            marker->show();
            marker->raise();
        }
        // The text was printed without ending its line, so that the print position gave the marker
        // its place. This prints the rest and ends the line.
        picsplice->Print(l.end);
    }
    picsplice->setFontBold(false);
    for (const ProcedureLine& l : lines) splicePrinted_ << l.text + l.end;
    // The panel goes just right of and below the last text, but no lower than fits: in a plot 420
    // high, a panel 40 high stops at 380 even when the text ends at 400.
    picproceed->move(
        int(picsplice->CurrentX()) + 13,
        std::min(int(picsplice->CurrentY()) + 5, picsplice->height() - picproceed->height()));
    picproceed->show();
    picproceed->raise();
    // The cursor is confined until YES or NO is clicked, and both handlers release it. This keeps
    // the mouse from changing runs or options between the procedure shown and the answer.
    clipcursortocontrol(*picproceed);
}

void frmFile::comproceedYES_Click() {
    // Released before writing, so that a message shown meanwhile can be reached with the mouse.
    releasecursorclip();
    picproceed->hide();
    DoEvents();
    const int avg = chosenAverage(optavg);
    // The date and weekday the setup window shows: the day the spliced run is made.
    const QDateTime now = Now();
    // Date, weekday and time all come from one reading of the clock, so they agree even when the
    // splice is made around midnight.
    const QStringList printed = writeSplicedRun(
        {optheader1->isChecked(), avg, Format(now, "dd-mmm-yyyy"), Format(now, "dddd"), now});
    if (printed.isEmpty()) {
        // Refused, and said why: the procedure stays with YES and NO, to be made again (once
        // there is room on the disk, the runs back as they were) or dropped.
        picproceed->show();
        picproceed->raise();
        clipcursortocontrol(*picproceed);
        return;
    }
    // Reached only after the run was written: the lines returned are printed below the procedure,
    // which stays on the picture with its markers.
    printIntoSplice(printed, {});
    listprojectfiles();
    // The hole's runs are read again so that the splice state takes in the run just written. The
    // upper run then goes back to run 1, and the swap colour follows.
    LocateDrillHoleRuns(projectFolderPath(), chosenHole(DrillHoles));
    spliceState().SpliceUpperRun = 1;
    showSwapColour();
}

// Drops the proposed file and the printed procedure but keeps the splice points and the buttons,
// so the user can adjust them and press Splice again. The logs are redrawn where the procedure
// stood.
void frmFile::comproceedNO_Click() {
    spliceState().SpliceFileName.clear();
    hideProcedureMarkers();
    picsplice->Cls();
    picproceed->hide();
    releasecursorclip();
    splicePrinted_.clear();
    redrawSplice();
}
