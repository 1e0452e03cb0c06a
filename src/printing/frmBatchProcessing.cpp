/*
 * Builds the wizard's window and keeps it in step with batchExportState(), which holds the current
 * page, the button flags, the notes and the rows of the bound lists. A click is handed to a rule,
 * a free function working on that state, and showState then copies the state into the controls.
 * Form_Load sets up the first page and Form_Activate has the tools located once the window is
 * there. While exporting_ is set, the handlers that would change the page, the tool, the files or
 * the logs return at once and closing is refused, because exportBatchFiles is still reporting into
 * this window.
 */
#include "printing/frmBatchProcessing.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "printing/BatchExport.h"
#include "printing/ExportWindowParts.h"
#include "printing/LasExport.h"
#include "printing/LasExportList.h"

namespace {

// The tool list's height, and its height when the note of files left out stands under it.
constexpr int ToolListTall = 210;
constexpr int ToolListShort = 130;

// The parent widget owns the label. Bold is set on a copy of the label's own font, so its family
// and size stay as they were.
QLabel* label(QWidget* parent, const QString& text, int x, int y, int w, int h, bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, w, h);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

platform::SBList* list(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* l = new platform::SBList(parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

// The step picture of a page: the wizard's four steps as boxes in a row, those done and the
// current one filled, so each page shows how far the wizard has come.
QPixmap stepPicture(int page) {
    constexpr int box = 12;
    constexpr int gap = 4;
    // With four pages this is 4 * 16 - 4 + 1 = 61 by 13 pixels. The last gap is dropped, and 1 is
    // added because drawRect's outline reaches one pixel past the rectangle's width and height.
    QImage picture(BatchExportState::PageCount * (box + gap) - gap + 1, box + 1,
                   QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    const QColor navy(0, 0, 128);
    p.setPen(navy);
    for (int k = 0; k < BatchExportState::PageCount; ++k) {
        const QRect r(k * (box + gap), 0, box, box);
        p.fillRect(r, k <= page ? navy : QColor(Qt::white));
        p.drawRect(r);
    }
    return QPixmap::fromImage(picture);
}

// Column captions over a list, each 2 pixels right of its column's stop and as wide as its
// text, so the last one stays inside the page.
void captions(QWidget* parent, int x, int y, const std::vector<std::pair<int, QString>>& columns) {
    // A stop of -2 cancels the 2 pixels added here, so a first caption starts exactly at x.
    for (const auto& [stop, text] : columns) {
        QLabel* caption = label(parent, text, x + stop + 2, y, 120, 16, true);
        caption->resize(caption->sizeHint().width(), 16);
    }
}

}  // namespace

// All the pages are built up front between a fixed banner above and the row with Back, Next and
// Close below. Nothing is searched for here; the tools are located later, in Form_Activate.
frmBatchProcessing::frmBatchProcessing() : platform::Form("frmBatchProcessing") {
    // Each opening starts the wizard afresh (before its lists are bound to the rules' rows).
    batchExportState() = BatchExportState{};
    BatchExportState& b = batchExportState();
    setWindowTitle("  Batch Processing");
    // A twip is 1/1440 inch, so at 96 dots per inch 15 of them make a pixel and the window comes
    // to 530 by 383.
    setFixedSize(platform::twipsToPixelsX(7950), platform::twipsToPixelsY(5745));
    const int width = platform::twipsToPixelsX(7950);

    auto* banner = new QWidget(this);
    banner->setObjectName("picbanner");
    banner->setGeometry(0, 0, width, 46);
    banner->setAutoFillBackground(true);
    QPalette p = banner->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    banner->setPalette(p);
    QLabel* wizard = label(banner, "Batch Processing Wizard", width - 300, 8, 290, 30);
    wizard->setObjectName("lbwizard");
    wizard->setFont(QFont("Comic Sans MS", 14, QFont::Bold));
    wizard->setStyleSheet("color: white");
    wizard->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    pages = new QStackedWidget(this);
    pages->setGeometry(8, 50, width - 16, 280);
    // The order of the titles is the page number that PageIndex uses, and page[0] to page[3] below
    // rely on it.
    const char* titles[] = {"1. Select from the tools below", "2. Select the files to process",
                            "3. Select the traces to export", "3. Export the files to LAS"};
    std::vector<QWidget*> page;
    for (const char* title : titles) {
        auto* w = new QWidget(pages);
        QLabel* step = label(w, QString(), 0, 4, 64, 13);
        step->setObjectName("piclabel");
        // The page is pushed at the end of the loop, so page.size() is still this page's own
        // index: 0 for the first, which fills one box.
        step->setPixmap(stepPicture(int(page.size())));
        label(w, title, 72, 0, 400, 20, true)->setObjectName("lbpage");
        pages->addWidget(w);
        page.push_back(w);
    }
    const int inner = width - 16;

    // Tools.
    label(page[0], "These are the tools below which have files in your current project directory",
          0, 22, inner, 18);
    captions(page[0], 0, 44,
             {{-2, "ID"}, {50, "Serial no."}, {110, "Description"}, {410, "No. files"}});
    toollist = list(page[0], "toollist", 0, 62, inner, ToolListTall);
    toollist->setColumnStops({50, 110, 410});
    toollist->bindRows(b.toollist);
    toollist->onClick = [this] { toollist_Click(); };
    // The note takes the foot of the page from the list; it scrolls when it names many files.
    leftOutBox = new QScrollArea(page[0]);
    leftOutBox->setObjectName("leftOutBox");
    // With the list at 62 the note starts at 62 + 130 + 4 = 196 and gets the remaining 84 of the
    // page's 280 pixels.
    const int noteTop = toollist->y() + ToolListShort + 4;
    leftOutBox->setGeometry(0, noteTop, inner, pages->height() - noteTop);
    leftOutBox->setFrameShape(QFrame::NoFrame);
    leftOutBox->setWidgetResizable(true);
    lbleftout = new QLabel;
    lbleftout->setObjectName("lbleftout");
    lbleftout->setWordWrap(true);
    lbleftout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    leftOutBox->setWidget(lbleftout);
    leftOutBox->hide();

    // Files.
    placed<QLabel>(lbtool, page[1], "lbtool", 0, 22, inner, 18);
    placed<QLabel>(lbavail, page[1], "lbavail", 0, 44, 200, 18);
    label(page[1], "Files to process", 310, 44, 190, 18)->setObjectName("lbproc");
    filesIN = list(page[1], "filesIN", 0, 62, 190, 210);
    filesIN->bindRows(b.filesIN);
    // A click here just records the chosen row in the state, as it does in filesPROC; files are
    // moved by the four buttons between the lists.
    filesIN->onClick = [this] { batchExportState().currentIN = filesIN->ListIndex(); };
    filesPROC = list(page[1], "filesPROC", 310, 62, 190, 210);
    filesPROC->bindRows(b.filesPROC);
    filesPROC->onClick = [this] { batchExportState().currentPROC = filesPROC->ListIndex(); };
    placed<QPushButton>(comadd, page[1], "comadd", 196, 80, 108, 28);
    placed<QPushButton>(comaddall, page[1], "comaddall", 196, 114, 108, 28);
    placed<QPushButton>(comremove, page[1], "comremove", 196, 170, 108, 28);
    placed<QPushButton>(comremoveall, page[1], "comremoveall", 196, 204, 108, 28);
    // The leading :: picks the rule outside the class. moveFiles receives it as a plain function
    // pointer and runs it between its own check and the refresh.
    comadd.onClick = [this] { moveFiles(::comadd_Click); };
    comaddall.onClick = [this] { moveFiles(::comaddall_Click); };
    comremove.onClick = [this] { moveFiles(::comremove_Click); };
    comremoveall.onClick = [this] { moveFiles(::comremoveall_Click); };

    // Logs.
    listlogs = list(page[2], "listlogs", 0, 40, inner, 170);
    listlogs->setColumnStops({180, 350});
    listlogs->setPictureSpace(true);
    // Over a list with tick boxes the columns start after the box.
    const int box = listlogs->columnLeft(0) - platform::SBList::TextLeft;
    captions(page[2], box, 22,
             {{-2, "Logs available      "}, {180, "Units     "}, {350, "Filter"}});
    listlogs->bindRows(lasExportList().rows);
    // The row is made current first, because listlogs_Click takes the row from the list and not
    // from the press. Other mouse buttons are passed over.
    new ListPresses(listlogs, [this](int row, int, int button) {
        if (button == vbLeftButton) {
            listlogs->setCurrentRow(row);
            listlogs_Click();
        }
    });
    label(page[2], "Output every", 0, 222, 90, 20);
    placed<QComboBox>(datastep, page[2], "datastep", 92, 219, 80, 24);
    label(page[2], "data point.", 180, 222, 90, 20);
    label(page[2], "No. of decimal places for log data", 0, 252, 220, 20);
    placed<QComboBox>(numdecplaces, page[2], "numdecplaces", 224, 249, 50, 24);

    // Export.
    captions(page[3], 0, 22, {{-2, "File"}, {300, "Status"}, {350, "Size"}});
    proclist = list(page[3], "proclist", 0, 40, inner, 170);
    proclist->setColumnStops({300, 350});
    proclist->bindRows(b.proclist);
    // As each file is done the list shows its row at the top.
    proclistListener_ = b.proclist.listen([this](platform::ListRows::Change, int index) {
        const BatchExportState& state = batchExportState();
        // Rows that the list does not hold are passed over, as item(index) has nothing to give for
        // them.
        if (index == state.procTop && index < proclist->count())
            proclist->scrollToItem(proclist->item(index), QAbstractItemView::PositionAtTop);
    });
    placed<QPushButton>(comexport, page[3], "comexport", 0, 218, 130, 30);
    comexport.onClick = [this] { comexport_Click(); };
    lbexport = new platform::PictureBox(page[3]);
    lbexport->setObjectName("lbexport");
    lbexport->setGeometry(140, 216, 250, 34);
    lbexport->setBackColor(platform::RGB(255, 255, 192));
    lbexport->hide();
    lbreject = label(page[3], "NOTE : Some files were rejected because they had zero data scans", 0,
                     254, inner, 18, true);
    lbreject->setObjectName("lbreject");
    lbreject->hide();

    const int buttons = platform::twipsToPixelsY(5100);
    lbstandby = label(this, "Standby ....", 8, buttons + 6, 120, 20, true);
    lbstandby->setObjectName("lbstandby");
    placed<QPushButton>(comback, this, "comback", platform::twipsToPixelsX(3600), buttons, 80, 30);
    placed<QPushButton>(comnext, this, "comnext", platform::twipsToPixelsX(5160), buttons, 80, 30);
    placed<QPushButton>(cmdclose, this, "cmdclose", platform::twipsToPixelsX(6720), buttons, 76,
                        30);
    comback.onClick = [this] { comback_Click(); };
    comnext.onClick = [this] { comnext_Click(); };
    cmdclose.onClick = [this] { cmdclose_Click(); };
    setShownBeforeActivate(true);
    platform::setKeyButtons(*this, "", "cmdclose");
}

frmBatchProcessing::~frmBatchProcessing() {
    // The rows belong to the shared state and outlive the window, while the listener captured
    // this. Without this call a later change to the rows would call into a destroyed window.
    batchExportState().proclist.stopListening(proclistListener_);
}

// Starts on the first page with nowhere to go back to and nothing to remove. Flags not named here
// keep the values of the fresh state made in the constructor.
void frmBatchProcessing::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "Batch Processing");
    batchExportHooks().hideSplash();
    BatchExportState& b = batchExportState();
    b.PageIndex = 0;
    b.backOn = false;
    b.nextOn = true;
    b.removeOn = b.removeAllOn = false;
    showState();
}

// DoEvents lets the window and its standby label paint before LocateToolsInFiles takes over the
// thread. The wait cursor covers that call alone, and showState then brings whatever it changed in
// the state to the controls.
void frmBatchProcessing::Form_Activate() {
    DoEvents();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    LocateToolsInFiles();
    QApplication::restoreOverrideCursor();
    lbstandby->hide();
    showState();
}

// cancel is left as it came, so nothing is refused here; closeEvent is where a running export
// holds the window open.
void frmBatchProcessing::Form_Unload(int& cancel) {
    (void)cancel;
    platform::setFormContext("??");
}

// Copies the whole state at each call, so a handler need not know which parts a rule has changed.
// Handlers therefore call it after the rule, not before.
void frmBatchProcessing::showState() {
    const BatchExportState& b = batchExportState();
    pages->setCurrentIndex(b.PageIndex);
    comnext.setEnabled(b.nextOn);
    comback.setEnabled(b.backOn);
    comadd.setEnabled(b.addOn);
    comaddall.setEnabled(b.addAllOn);
    comremove.setEnabled(b.removeOn);
    comremoveall.setEnabled(b.removeAllOn);
    // exportOn may stay true while files are being written, so exporting_ has to be tested as
    // well.
    comexport.setEnabled(b.exportOn && !exporting_);
    lbavail.setCaption(b.lbavail);
    lbtool.setCaption(b.lbtool);
    const bool leftOut = !b.leftOutNote.isEmpty();
    lbleftout->setText(b.leftOutNote);
    leftOutBox->setVisible(leftOut);
    // The list gives up 80 pixels for the note and takes them back when the note is empty.
    toollist->resize(toollist->width(), leftOut ? ToolListShort : ToolListTall);
    lbreject->setVisible(b.rejectNote);
}

void frmBatchProcessing::toollist_Click() {
    if (exporting_) return;
    batchToolClicked(toollist->ListIndex());
    DoEvents();
    showState();
}

// Holds the export check and the refresh in one place for the four buttons that move files; move
// is the rule to run between them.
void frmBatchProcessing::moveFiles(void (*move)()) {
    if (exporting_) return;
    move();
    showState();
}

void frmBatchProcessing::listlogs_Click() {
    if (exporting_) return;
    batchLogClicked(listlogs->currentRow());
    showState();
}

// Moves on through the rule and prepares the page arrived at. Since b refers to the shared state,
// PageIndex is the page being left before ::comnext_Click and the page shown next after it. The
// wait cursor and standby label go up when page 1 is left with the log list due for reloading.
void frmBatchProcessing::comnext_Click() {
    if (exporting_) return;
    BatchExportState& b = batchExportState();
    if (b.PageIndex == 1 && b.ReloadLogList) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lbstandby->show();
    }
    ::comnext_Click();
    if (b.PageIndex == 2 && b.resetLogChoices) {
        // Entry 1 is \"3\" decimals and entry 0 is \"single\". Clearing the flag afterwards lets
        // the operator's own choices survive leaving the page and coming back, until the flag is
        // set again.
        numdecplaces.setListIndex(1);
        datastep.setListIndex(0);
        b.resetLogChoices = false;
    }
    // The cursor was changed on one path only, so there may be none to restore.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    lbstandby->hide();
    if (b.PageIndex == 3) {
        LasExportSettings& s = lasExportSettings();
        // The step is stored as the place in the list counted from 1, not as the interval: \"5th\"
        // is entry 2 and gives 3. The decimals are read from the entry's text, so \"4\" gives 4.
        s.ExportStep = qint16(datastep.ListIndex() + 1);
        s.ExportDecimals = qint16(CInt(Val(numdecplaces.Text())));
    }
    showState();
}

void frmBatchProcessing::comback_Click() {
    if (exporting_) return;
    ::comback_Click();
    showState();
}

// Runs the whole export inside the click. Progress is drawn in lbexport through status, which is
// why the box is shown before the call and hidden after it.
void frmBatchProcessing::comexport_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pages, lists and Close wait while the files are written.
    exporting_ = true;
    for (platform::CommandButton* c : {&comexport, &comback, &comnext, &cmdclose})
        c->setEnabled(false);
    lbexport->show();
    StatusLine status(*lbexport, lbexportText);
    exportBatchFiles(status);
    lbexport->hide();
    // Must be cleared before showState, which would otherwise leave the Export button off.
    exporting_ = false;
    // Close has no flag in the state, so it is turned on by hand; the other three buttons get
    // their values from showState.
    cmdclose.setEnabled(true);
    showState();
    QApplication::restoreOverrideCursor();
}

void frmBatchProcessing::cmdclose_Click() {
    if (exporting_) return;
    unload();
}

// Closing from the window frame does not pass through cmdclose_Click, so the check is needed here
// too. Ignoring the event keeps the window, and the lbexport that the status line draws in, alive
// until the export returns.
void frmBatchProcessing::closeEvent(QCloseEvent* event) {
    if (exporting_) {
        event->ignore();
        return;
    }
    platform::Form::closeEvent(event);
}
