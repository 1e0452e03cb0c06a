/*
 * Runs the window that exports the loaded file to LAS. Form_Load reads the file's header and scan
 * count, then fills the list and the entries, or shows a notice and stops when there are no scans.
 * Presses and buttons change the shared rows of lasExportList(), and enableExport lets the export
 * start once a log is ticked. comexport_Click checks the entries, exports and reports in lbexport,
 * while exporting_ holds off list presses and closing. The picmessage panel lies over the list and
 * serves both for notices and for the help, which a countdown closes.
 */
#include "printing/frmLASexport.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>

#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/ListRows.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/SBList.h"
#include "platform/WindowKeys.h"
#include "printing/ExportWindowParts.h"
#include "printing/LasExportList.h"
#include "printing/PrintedFile.h"

namespace {

const platform::COLORREF PaleYellow = platform::RGB(255, 255, 192);

constexpr int ListLeft = 12;
constexpr int ListWidth = 440;

}  // namespace

frmLASexport::frmLASexport()
    : platform::Form("frmLASexport"), lastimer([this] { lastimer_Timer(); }, 1000) {
    setWindowTitle("  Export file to LAS (Log ASCII) format");
    setFixedSize(580, 470);

    listlogs = new platform::SBList(this);
    listlogs->setObjectName("listlogs");
    listlogs->setGeometry(ListLeft, 26, ListWidth, 240);
    listlogs->setColumnStops({180, LasFilterColumn});
    listlogs->setPictureSpace(true);
    // The headings stand over the names and the filters.
    placed<QLabel>(Label12, this, "Label12", ListLeft + listlogs->columnLeft(0), 8, 170, 18);
    placed<QLabel>(Label1, this, "Label1", ListLeft + listlogs->columnLeft(2), 8, 80, 18);
    listlogs->bindRows(lasExportList().rows);
    // The place and the button of the press go along with the row, because a filter setting rises
    // on a left click and falls on a right one.
    new ListPresses(listlogs,
                    [this](int row, int x, int button) { listlogs_Click(row, x, button); });
    placed<QPushButton>(comselectall, this, "comselectall", 464, 26, 104, 30);
    placed<QPushButton>(comdeselectall, this, "comdeselectall", 464, 62, 104, 30);
    placed<QPushButton>(comhelp, this, "comhelp", 464, 98, 104, 30);

    placed<QLabel>(Label2, this, "Label2", ListLeft, 280, 150, 20);
    placed<QLineEdit>(startdepth, this, "startdepth", 164, 278, 70, 24);
    placed<QLabel>(Label3, this, "Label3", 242, 280, 20, 20);
    placed<QLineEdit>(enddepth, this, "enddepth", 264, 278, 70, 24);
    placed<QLabel>(lbdepthunits, this, "lbdepthunits", 342, 280, 80, 20);
    placed<QLabel>(Label4, this, "Label4", ListLeft, 314, 90, 20);
    placed<QComboBox>(datastep, this, "datastep", 100, 311, 80, 24);
    placed<QLabel>(Label5, this, "Label5", 188, 314, 90, 20);
    placed<QLabel>(Label6, this, "Label6", ListLeft, 346, 220, 20);
    placed<QComboBox>(numdecplaces, this, "numdecplaces", 236, 343, 50, 24);
    placed<QLabel>(lbinterval, this, "lbinterval", ListLeft, 374, 440, 18);
    placed<QLabel>(lbscan, this, "lbscan", ListLeft, 392, 440, 18);

    lbexport = new platform::PictureBox(this);
    lbexport->setObjectName("lbexport");
    lbexport->setGeometry(ListLeft, 418, 330, 40);
    lbexport->setBackColor(PaleYellow);
    lbexport->hide();
    placed<QPushButton>(comexport, this, "comexport", 360, 422, 96, 34);
    placed<QPushButton>(cmdclose, this, "cmdclose", 468, 422, 100, 34);

    picmessage = new platform::PictureBox(this);
    picmessage->setObjectName("picmessage");
    // Centred over the list: 12 + (440 - 410) / 2 puts it at x 27. It is created after the list,
    // so it lies on top of it.
    picmessage->setGeometry(ListLeft + (ListWidth - 410) / 2, 90, 410, 110);
    picmessage->setBackColor(PaleYellow);
    picmessage->MouseDown = [this](int, int, double, double) { picmessage_Click(); };
    auto* countdown = platform::boundWidget<QLabel>(compic, picmessage, "compic");
    // Leaves 7 pixels free at the panel's right and bottom edges, which puts the countdown at 293,
    // 89.
    countdown->setGeometry(410 - 7 - 110, 110 - 7 - 14, 110, 14);
    countdown->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    compic.setFontSize(6);
    imgyes = new QLabel(picmessage);
    imgyes->setObjectName("imgyes");
    imgyes->setGeometry(80, 34, 16, 16);
    imgyes->setPixmap(QPixmap::fromImage(platform::tickPicture(true)));
    imgyes->hide();
    picmessage->hide();

    comselectall.onClick = [this] { comselectall_Click(); };
    comdeselectall.onClick = [this] { comdeselectall_Click(); };
    comexport.onClick = [this] { comexport_Click(); };
    comhelp.onClick = [this] { comhelp_Click(); };
    cmdclose.onClick = [this] { cmdclose_Click(); };
    platform::setKeyButtons(*this, "", "cmdclose");
}

void frmLASexport::Form_Load() {
    const platform::RoutineScope routineScope("Form load", "LAS export");
    const LoadedLogStore& st = loadedLogStore();
    const RunHoleHeader& hole = runFileRecords().HoleHeaderRec;
    // The export works in a buffer of its own, not on the log picture.
    comexport.setEnabled(false);
    DoEvents();
    // The file's sampling, unit and scans, with scans or without: a file without scans shows its
    // own interval, not the window's design text.
    const std::optional<SamplingMethod> method = samplingMethodOfField(hole.SamplingMethod.str());
    const QString step = CStr(hole.SamplingStep);
    // An empty method matches neither branch, and the caption then keeps the text it had.
    if (method == SamplingMethod::Depth)
        lbinterval.setCaption("Data was recorded by DEPTH at interval of " + step + " cms");
    else if (method == SamplingMethod::Time)
        lbinterval.setCaption("Data was recorded by TIME at interval of " + step + " secs");
    lbdepthunits.setCaption(hole.DepthUnits.str());
    lbscan.setCaption("Total of " + CStr(st.ScanCount) + " scans");
    if (st.ScanCount == 0) {
        // The list is the window's own model: it would still show the file exported before.
        clearLogList();
        showPanelLines("There are no data scans in this file", "hence data cannot be exported.");
        comselectall.setEnabled(false);
        comdeselectall.setEnabled(false);
        return;
    }
    picmessage->hide();
    GetLogList();
    datastep.setListIndex(0);
    numdecplaces.setListIndex(1);

    // The file's own first and last depths, every figure of them: a deep run's 11155.512 ft
    // offered as 11155.51 would start the export above its first scan.
    const LasDepthRange depths = lasFileDepths(st);
    startdepth.setText(CStr(depths.start));
    enddepth.setText(CStr(depths.stop));

    if (method == SamplingMethod::Time)
        showPanelLines("LAS standard does not support", "the export of TIME based logs.");
    else
        Start_message();
}

// Prints a line and records it in picmessageText with its place, for example \"30,40:LAS standard
// does not support\". Whoever clears the panel has to clear that list too, or the two no longer
// agree.
void frmLASexport::printInPanel(int x, int y, const QString& text) {
    picmessage->setCurrentX(x);
    picmessage->setCurrentY(y);
    picmessage->Print(text);
    picmessageText << QString("%1,%2:%3").arg(x).arg(y).arg(text);
}

// Makes the panel a two-line notice. The countdown and the tick belong to the help and are hidden
// here. No timer is started, so the notice stays until the panel or a row of the list is clicked.
void frmLASexport::showPanelLines(const QString& first, const QString& second) {
    picmessage->show();
    picmessage->Cls();
    picmessageText.clear();
    compic.setVisible(false);
    imgyes->hide();
    printInPanel(30, 40, first);
    printInPanel(30, 55, second);
}

// Shows the help and starts its countdown. The bold 8 point type must be set before the widths are
// measured, since the first line is printed in that type; the smaller plain type follows for the
// closing hint alone.
void frmLASexport::Start_message() {
    picmessage->Cls();
    picmessageText.clear();
    picmessage->setFontBold(true);
    picmessage->setFontSize(8);
    compic.setVisible(true);
    // The tick fills the gap left for it in the first line, wherever this type puts the gap.
    const QString before = QStringLiteral("Click on");
    // The lines are printed from x 26, hence the offset. If \"Click on\" were 50 pixels wide and
    // 78 with the blanks, the gap would run from 76 to 104 and the 16 pixel tick would stand at
    // (76 + 104 - 16) / 2 = 82.
    const int gapStart = 26 + CInt(picmessage->TextWidth(before));
    const int gapEnd = 26 + CInt(picmessage->TextWidth(before + QString(7, QLatin1Char(' '))));
    imgyes->move((gapStart + gapEnd - imgyes->width()) / 2, 34);
    imgyes->show();
    const std::pair<int, const char*> lines[] = {
        {38, "Click on       next to log name to select. Click again to de-select"},
        {53, "LEFT click on filter setting to increase filter."},
        {68, "RIGHT click on filter setting to reduce filter."}};
    for (const auto& [y, text] : lines) printInPanel(26, y, text);
    picmessage->show();
    picmessage->setFontBold(false);
    picmessage->setFontSize(6);
    printInPanel(48, 90, "Click anywhere on this panel to close");
    comhelp.setVisible(false);
    // Set at each opening, so help asked for again runs its full time and not what was left of the
    // last one.
    HelpCountdown = 15;
    lastimer.setEnabled(true);
}

// Counts down before it writes the caption, so the first tick shows 14. The fifteenth reaches 0
// and closes the panel just as a click on it would.
void frmLASexport::lastimer_Timer() {
    --HelpCountdown;
    compic.setCaption("Closing in " + CStr(HelpCountdown) + " secs");
    if (HelpCountdown <= 0) picmessage_Click();
}

// Closes the panel for a click on it, for the countdown and for a press in the list. The timer is
// stopped as well, or it would go on counting behind a hidden panel. The help button, hidden while
// the help is open, comes back.
void frmLASexport::picmessage_Click() {
    lastimer.setEnabled(false);
    picmessage->hide();
    comhelp.setVisible(true);
}

void frmLASexport::comhelp_Click() {
    Start_message();
}

void frmLASexport::hideStatus() {
    lbexport->hide();
}

void frmLASexport::enableExport() {
    comexport.setEnabled(tickedLogCount() > 0);
}

// The scroll position is taken before the rows are updated and put back after, so the list does
// not move under the operator.
void frmLASexport::refreshList() {
    const int top = listlogs->verticalScrollBar()->value();
    UpdateLoglist();
    listlogs->verticalScrollBar()->setValue(top);
}

void frmLASexport::listlogs_Click(int row, int x, int button) {
    const platform::RoutineScope routineScope("list logs click");
    // A press during an export is dropped, as it could change the ticks and filters the export is
    // working from.
    if (exporting_) return;
    // Working in the list closes the help and removes the result of the last export, which no
    // longer belongs to the new choice.
    picmessage_Click();
    hideStatus();
    const int top = listlogs->verticalScrollBar()->value();
    clickLogRow(row, x, button);
    listlogs->verticalScrollBar()->setValue(top);
    enableExport();
}

void frmLASexport::comselectall_Click() {
    hideStatus();
    tickAllLogs(true);
    refreshList();
    enableExport();
}

void frmLASexport::comdeselectall_Click() {
    hideStatus();
    tickAllLogs(false);
    refreshList();
    // No log is ticked after this, so the count need not be asked for.
    comexport.setEnabled(false);
}

// Goes through three stages: the entries are checked, the window is locked while exportLASfile
// runs, and the outcome is shown. An entry that is refused ends the click in the first stage.
void frmLASexport::comexport_Click() {
    StatusLine status(*lbexport, lbexportText);
    const QString refusal = readExportEntries(startdepth.Text(), enddepth.Text(),
                                              datastep.ListIndex(), numdecplaces.Text());
    // Neither the cursor nor exporting_ nor the buttons have been touched yet, so a refusal can
    // simply return with nothing to undo.
    if (!refusal.isEmpty()) {
        status.clear();
        // Broken between words to fit the status line.
        int y = 1;
        // The 6 pixels are a margin of 3 on either side. Each line starts at the height where the
        // print position stood after the one before, so the text may take as many lines as it
        // needs.
        for (const QString& line : lbexport->linesWithin(refusal, lbexport->ScaleWidth() - 6)) {
            status.printAt(3, y, line);
            y = int(lbexport->CurrentY());
        }
        lbexport->show();
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The window stays as it is until the export is done with its status line and lists.
    exporting_ = true;
    for (platform::CommandButton* b : {&comexport, &cmdclose, &comselectall, &comdeselectall})
        b->setEnabled(false);
    status.clear();
    status.printAt(3, 5, "  Standby ..");
    lbexport->show();
    // Lets the standby line appear before exportLASfile takes over the thread.
    DoEvents();

    const LasExportOutcome out = exportLASfile(status);

    exporting_ = false;
    cmdclose.setEnabled(true);
    comselectall.setEnabled(true);
    comdeselectall.setEnabled(true);
    // A file written clears the ticks for the next export; one refused keeps them to try again.
    if (out.written)
        comdeselectall_Click();
    else
        enableExport();
    // The result is written after the ticks are cleared, because comdeselectall_Click hides the
    // status box; the show() further down brings it back.
    status.clear();
    if (out.written) {
        status.printAt(3, 1, "File exported OK");
        status.printAt(3, int(lbexport->CurrentY()), exportedBytesText(out.length));
        // Where it went: the line names the file, its folders shortened from the front when the
        // whole path does not fit; the event log and the status bar keep the whole path.
        status.printAt(3, int(lbexport->CurrentY()), fittedPath("to ", out.path));
        tellWrittenFile(QStringLiteral("LAS file exported to"), out.path);
    } else {
        status.printAt(3, 1, out.message);
    }
    lbexport->show();
    DoEvents();
    QApplication::restoreOverrideCursor();
}

// Drops one more character from the front of the path until the line fits, and keeps `before`
// whole: with two characters cut, C:\\runs\\a.las is shown as \"to ...\\runs\\a.las\". The cut
// stops at the last character, so the loop ends even when that is still too wide. An empty path is
// returned as `before` alone.
QString frmLASexport::fittedPath(const QString& before, const QString& path) {
    const QString native = QDir::toNativeSeparators(path);
    const double room = lbexport->ScaleWidth() - 6;
    QString shown = before + native;
    for (qsizetype cut = 1; lbexport->TextWidth(shown) > room && cut < native.size(); ++cut)
        shown = before + QStringLiteral("...") + native.mid(cut);
    return shown;
}

void frmLASexport::cmdclose_Click() {
    if (exporting_) return;
    unload();
}

// A refused close leaves the window standing, as exportLASfile is still writing to its status
// line. Otherwise the timer is stopped before the form closes, so that no tick of the help
// countdown reaches a closed window.
void frmLASexport::closeEvent(QCloseEvent* event) {
    if (exporting_) {
        event->ignore();
        return;
    }
    lastimer.setEnabled(false);
    platform::Form::closeEvent(event);
}
