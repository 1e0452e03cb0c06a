/*
 * Runs the engineering diagnostics window, where commands are sent to the Vek box by hand and its
 * replies, status bits, depth and scans are shown. The constructor builds the widgets, ties them
 * to control members and wires the handlers; Form_Load then hooks the event log to the status
 * list. A box must be found before the command frames appear, and a `V` command leads into a
 * polling loop that stays on the call stack until the stream ends. That loop, the buttons and the
 * depth timer talk to each other through flags in the shared link and run state. Closing the
 * window therefore first ends the loop, then gives back the shared settings it changed.
 */
#include "link/frmDiagnostics.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "link/Diagnostics.h"
#include "link/PolledScans.h"
#include "link/ScanFrame.h"
#include "link/VekFunctions.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Odometer.h"
#include "platform/Palette.h"
#include "platform/SBList.h"
#include "platform/SerialPort.h"
#include "platform/WindowKeys.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

// Indexes for `platform::paletteColour`. The same numbers are kept in `acqstatus` and `CTSStatus`,
// so the lamp and the text colour can be set from one value.
constexpr int LightGreen = 10;
constexpr int LightRed = 12;

// The style hint makes Qt pick another typewriter face where Courier New is not installed, so
// columns still line up.
QFont courier() {
    QFont f("Courier New");
    f.setStyleHint(QFont::TypeWriter);
    return f;
}

QLabel* wrapped(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Makes a small sunken label that works as a coloured lamp. Without the background fill Qt would
// not paint the label's Window colour, and the colour set by paintLamp would not show.
QLabel* lamp(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFixedSize(18, 12);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setAutoFillBackground(true);
    return l;
}

// Recolours a lamp through a changed copy of its palette, leaving the other palette roles as they
// were. A negative colour falls back to palette entry 8, and a null label is skipped.
void paintLamp(QLabel* l, int colour) {
    if (!l) return;
    QPalette p = l->palette();
    p.setColor(QPalette::Window,
               colour < 0 ? platform::paletteColour(8) : platform::paletteColour(colour));
    l->setPalette(p);
}

// A text box with its caption above it.
QWidget* captioned(const QString& caption, QWidget* box, QWidget* parent) {
    auto* w = new QWidget(parent);
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new QLabel(caption, w));
    v->addWidget(box);
    return w;
}

}  // namespace

// Builds both tabs and the status area, then connects the handlers, and last sets which buttons
// can be used before a box is found. The shared state is left alone here; that starts in
// Form_Load.
frmDiagnostics::frmDiagnostics() : platform::Form("frmDiagnostics") {
    setWindowTitle("  Corvan Engineering Diagnostics");
    auto* outer = new QVBoxLayout(this);
    QTabWidget* tabs = platform::tabWidgetFor(vektab, this, "vektab");
    outer->addWidget(tabs, 1);

    // Builds one acquisition frame and binds it to `fracq[index]`. It is used for both tabs, index
    // 0 on the testing page and 1 on the scan page, so showAcquisition can fill the two from one
    // loop.
    auto acquisitionFrame = [this](int index, QWidget* parent) {
        AcquisitionFrame& f = fracq[size_t(index)];
        auto* box = new QGroupBox("Acquisition status", parent);
        box->setObjectName(index == 0 ? "fracq0" : "fracq1");
        auto* row = new QHBoxLayout(box);
        auto field = [&](platform::TextBox& t, const QString& caption, const char* name) {
            auto* e = platform::boundWidget<QLineEdit>(t, box, name);
            e->setReadOnly(true);
            e->setMaximumWidth(80);
            row->addWidget(captioned(caption, e, box));
            return e;
        };
        field(f.acqpoints, "No. scans", "acqpoints");
        field(f.bytesperscan, "Bytes per scan", "bytesperscan");
        field(f.toolcurrent, "Current", "toolcurrent");
        auto* voltage = field(f.toolvoltage, "Voltage", "toolvoltage");
        // The voltage's caption is a control of its own: it hides with its box.
        auto* caption = qobject_cast<QWidget*>(voltage->parent());
        // The voltage box's parent is the small widget made by captioned(), whose one label is the
        // caption. Binding that label to `lbvoltage` lets comfindVek_Click hide caption and box
        // together; a change to captioned() must keep this parent and child layout.
        auto* defaultCaption = caption->findChild<QLabel*>();
        platform::bindControl(f.lbvoltage, defaultCaption);
        platform::bindControl(f.toolvoltage, voltage);
        row->addStretch();
        return box;
    };

    // ---- Testing
    {
        QWidget* page = tabs->widget(0);
        QVBoxLayout* layout = platform::tabPage(tabs, 0);
        auto* top = new QHBoxLayout;
        auto* left = new QVBoxLayout;

        auto* open0 = platform::boundWidget<QGroupBox>(picopen[0], page, "picopen0");
        (new QVBoxLayout(open0))
            ->addWidget(
                wrapped("Start by clicking below to find a Vek connected to the computer", open0));
        auto* open1 = platform::boundWidget<QGroupBox>(picopen[1], page, "picopen1");
        (new QVBoxLayout(open1))
            ->addWidget(wrapped(
                "Now use either the single or Batch command mode to send commands to the Vek",
                open1));
        // The two notes take turns in one place that keeps its height while both are hidden
        // (the first key typed in a command box hides the second), so the buttons below never
        // move under the pointer.
        auto* notes = new QGridLayout;
        for (QWidget* note : {static_cast<QWidget*>(open0), static_cast<QWidget*>(open1)}) {
            QSizePolicy policy = note->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            note->setSizePolicy(policy);
            notes->addWidget(note, 0, 0);
        }
        left->addLayout(notes);

        auto* buttons = new QHBoxLayout;
        buttons->addWidget(platform::boundWidget<QPushButton>(comfindVek, page, "comfindVek"));
        buttons->addWidget(platform::boundWidget<QPushButton>(comreset, page, "comreset"));
        left->addLayout(buttons);

        auto* single = platform::boundWidget<QGroupBox>(frsingle, page, "frsingle");
        {
            auto* v = new QVBoxLayout(single);
            v->addWidget(new QLabel("Send this command", single));
            auto* e = platform::boundWidget<QLineEdit>(singlecommand, single, "singlecommand");
            singlecommandView = e;
            e->setFont(courier());
            v->addWidget(e);
            v->addWidget(new QLabel("Use ENTER key to send", single));
        }
        left->addWidget(single);

        auto* batch = platform::boundWidget<QGroupBox>(frbatch, page, "frbatch");
        {
            auto* g = new QGridLayout(batch);
            g->addWidget(new QLabel("Command", batch), 0, 0);
            auto* e = platform::boundWidget<QLineEdit>(batchcommand, batch, "batchcommand");
            batchcommandView = e;
            e->setFont(courier());
            g->addWidget(e, 1, 0);
            g->addWidget(new QLabel("Use ENTER key to add command to list", batch), 2, 0);
            auto* list = new platform::SBList(batch);
            list->setObjectName("cmdlist");
            list->bindRows(cmdlist);
            list->setFont(courier());
            g->addWidget(list, 0, 1, 4, 1);
            auto* sendRow = new QHBoxLayout;
            sendRow->addWidget(platform::boundWidget<QPushButton>(comsend, batch, "comsend"));
            sendRow->addWidget(platform::boundWidget<QPushButton>(comclear, batch, "comclear"));
            g->addLayout(sendRow, 3, 0);
        }
        left->addWidget(batch);
        // The notes stand where the command frames come once a box is found.
        auto* perform = platform::boundWidget<QGroupBox>(picperform, page, "picperform");
        {
            auto* v = new QVBoxLayout(perform);
            v->addWidget(wrapped(
                "Once a V command has been sent then the panel will start looking for data "
                "scans.  This is the ONLY command that is checked for returning data at the "
                "serial port.  The V command should therefore always be the last command in a "
                "batch command sequence.",
                perform));
            v->addWidget(wrapped(
                "This diagnostics panel is NOT designed for super performance as several of the "
                "Windows controls such as data scan values are slow to update.  The user should "
                "therefore not try to acquire data at high sampling rates.  For TEST purposes a "
                "rate of 1 second time based sampling should suffice most purposes and not cause "
                "problems with data acquisition.",
                perform));
            v->addWidget(new QLabel("Thanks...", perform));
        }
        left->addWidget(perform);
        left->addWidget(platform::boundWidget<QCheckBox>(optcheckstatus, page, "optcheckstatus"));
        left->addStretch();
        top->addLayout(left, 3);

        auto* right = new QVBoxLayout;
        auto* bits = new QGroupBox("Vek Status Bits        ", page);
        bits->setObjectName("Frame3");
        {
            auto* g = new QGridLayout(bits);
            auto* header = new QLabel("7 6 5 4 3 2 1 0 ", bits);
            // The bit numbers and the bit text below them share the fixed-width font, so that the
            // digits stand in matching columns.
            header->setFont(courier());
            g->addWidget(header, 0, 0);
            auto* label = platform::boundWidget<QLabel>(lbstatusbits, bits, "lbstatusbits");
            label->setFont(courier());
            g->addWidget(label, 1, 0);
            acqstatusLamp = lamp(bits);
            acqstatusLamp->setObjectName("acqstatus");
            g->addWidget(acqstatusLamp, 1, 1);
            ctsLamp = lamp(bits);
            ctsLamp->setObjectName("CTSStatus");
            g->addWidget(ctsLamp, 2, 1);
            g->addWidget(new QLabel("Comms port CTS", bits), 2, 0);
            g->addWidget(platform::boundWidget<QPushButton>(comclearbits, bits, "comclearbits"), 3,
                         0);
        }
        right->addWidget(bits);

        auto* depth = new QGroupBox(page);
        depth->setObjectName("Frame4");
        {
            auto* g = new QGridLayout(depth);
            // The odometer shows the depth in the display unit, so its labels name that unit.
            const QString unit = diagUnitName();
            auto* heading = new QLabel("DEPTH (" + unit + ")", depth);
            heading->setObjectName("lbdepthheading");
            g->addWidget(heading, 0, 0, 1, 2);
            Odometer = new platform::Odometer(depth);
            Odometer->setObjectName("Odometer");
            g->addWidget(Odometer, 1, 0);
            auto* unitLabel = new QLabel(unit, depth);
            unitLabel->setObjectName("lbdepthunit");
            g->addWidget(unitLabel, 1, 1);
            g->addWidget(new QLabel("Depth setup value", depth), 2, 0);
            g->addWidget(platform::boundWidget<QLineEdit>(initdepth, depth, "initdepth"), 2, 1);
            g->addWidget(platform::boundWidget<QPushButton>(cominitdepth, depth, "cominitdepth"), 3,
                         0);
            g->addWidget(platform::boundWidget<QPushButton>(comwinchtest, depth, "comwinchtest"), 3,
                         1);
        }
        right->addWidget(depth);
        right->addWidget(acquisitionFrame(0, page));

        right->addStretch();
        top->addLayout(right, 2);
        layout->addLayout(top, 1);
    }

    // ---- Data scans
    {
        QWidget* page = tabs->widget(1);
        QVBoxLayout* layout = platform::tabPage(tabs, 1);
        layout->addWidget(acquisitionFrame(1, page));
        auto* heading = platform::boundWidget<QLineEdit>(loglabel, page, "loglabel");
        heading->setReadOnly(true);
        heading->setFont(courier());
        layout->addWidget(heading);
        // The log is shown, not typed in: its text is the window's own (veklogdata).
        veklogdataView = new QPlainTextEdit(page);
        veklogdataView->setObjectName("veklogdata");
        veklogdataView->setReadOnly(true);
        veklogdataView->setLineWrapMode(QPlainTextEdit::NoWrap);
        veklogdataView->setFont(courier());
        layout->addWidget(veklogdataView, 1);
        // Copies the log text to the view whenever the control asks for an update. Qt's plain text
        // uses single line feeds, and a last line feed would show as an empty line, so
        // "a\r\nb\r\n" is shown as "a\nb". The comparison skips setPlainText when nothing changed,
        // since that call would reset the cursor and the scroll position.
        veklogdata.setViewUpdate([this] {
            QString shown = veklogdata.Text();
            shown.replace("\r\n", "\n");
            if (shown.endsWith('\n')) shown.chop(1);
            if (veklogdataView->toPlainText() != shown) veklogdataView->setPlainText(shown);
        });
        layout->addWidget(platform::boundWidget<QPushButton>(comclearlog, page, "comclearlog"));
    }

    auto* bottom = new QHBoxLayout;
    auto* statusBox = new QVBoxLayout;
    statusBox->addWidget(new QLabel("Status", this));
    diagstatView = new platform::SBList(this);
    diagstatView->setObjectName("diagstat");
    diagstatView->bindRows(diagstat);
    statusBox->addWidget(diagstatView);
    bottom->addLayout(statusBox, 1);
    auto* closeButtons = new QVBoxLayout;
    closeButtons->addStretch();
    closeButtons->addWidget(
        platform::boundWidget<QPushButton>(comclearstatus, this, "comclearstatus"));
    closeButtons->addWidget(platform::boundWidget<QPushButton>(cmdclose, this, "cmdclose"));
    bottom->addLayout(closeButtons);
    outer->addLayout(bottom);
    // Enter is the send key of the two command boxes, so no push button may answer to it.
    platform::noDefaultButtons(this);
    resize(900, 700);

    comfindVek.onClick = [this] { comfindVek_Click(); };
    comreset.onClick = [this] { comreset_Click(); };
    cmdclose.onClick = [this] { cmdclose_Click(); };
    comclearstatus.onClick = [this] { comclearstatus_Click(); };
    singlecommand.onKeyPress = [this](int& k) { singlecommand_KeyPress(k); };
    batchcommand.onKeyPress = [this](int& k) { batchcommand_KeyPress(k); };
    comsend.onClick = [this] { comsend_Click(); };
    comclear.onClick = [this] { comclear_Click(); };
    comclearlog.onClick = [this] { comclearlog_Click(); };
    cominitdepth.onClick = [this] { cominitdepth_Click(); };
    comwinchtest.onClick = [this] { comwinchtest_Click(); };
    depth_timer.setOnTick([this] { depth_timer_Timer(); });
    // With no box found yet there is nothing to reset, preset or test. comfindVek_Click enables
    // the first three after a successful search; `comsend` waits for a first entry in the batch
    // list.
    comreset.setEnabled(false);
    comwinchtest.setEnabled(false);
    cominitdepth.setEnabled(false);
    comsend.setEnabled(false);
    platform::setEscapeRejects(*this);
}

// The children are deleted by hand because the QObject base would delete them only after this
// class's members are gone, while the widgets are still bound to those members.
frmDiagnostics::~frmDiagnostics() {
    // However the window goes, the event log stops feeding its list.
    closeDown();
    // The widgets go before the controls and rows they show.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

// Puts the window in its state before a search: the first note and the advice shown, the command
// frames hidden. It also takes over the shared link settings that closeDown() gives back.
void frmDiagnostics::Form_Load() {
    const platform::RoutineScope routineScope("Comcalc click");
    frsingle.setVisible(false);
    frbatch.setVisible(false);
    picopen[1].setVisible(false);
    picopen[0].setVisible(true);
    picperform.setVisible(true);
    DiagLogFull = false;
    LinkState& link = linkState();
    link.DiagnosticsOpen = true;
    // sendOne() overwrites this flag with the window's own tick box, so the value from before is
    // kept here for closeDown() to restore.
    savedCheckStatus_ = link.CheckStatusAfterCommand;
    vektab.setTab(0);
    // The sink holds `this`, so it must be removed before the window is destroyed; closeDown()
    // does that. Selecting the last row after adding keeps the newest message in view.
    setDiagnosticsLogSink([this](const QString& item, int colourCode) {
        diagstat.add(platform::ListRow{item, QString(), colourCode});
        if (diagstatView) diagstatView->setListIndex(diagstatView->ListCount() - 1);
    });
    logstatus("Diagnostics mode activated", true, "BLU");
    // The bits show what this window reads from the box: a status byte an earlier search or run
    // left is not shown as if just read.
    link.VekStatusByte = 0;
    // With the status byte at 0 the lamp starts red, whatever the last status was.
    Diag_showstatusbits();
}

// Gives back what the window took from the shared state. It is reached from the close button, the
// unload event and the destructor, and `closed_` lets just the first call act, so a later one
// cannot overwrite settings changed since then.
void frmDiagnostics::closeDown() {
    if (closed_) return;
    closed_ = true;
    // A winch test still running is ended as its STOP button ends it.
    depth_timer.setEnabled(false);
    runState().LoggingActive = false;
    LinkState& link = linkState();
    link.DiagnosticsOpen = false;
    link.CheckStatusAfterCommand = savedCheckStatus_;
    setDiagnosticsLogSink({});
}

void frmDiagnostics::Form_Unload(int& cancel) {
    const platform::RoutineScope routineScope("??");
    (void)cancel;
    closeDown();
}

// The one route by which the close button, Escape and the title bar end the window. During a scan
// stream it merely asks the loop to stop and returns, because the loop is still running further
// down the call stack and uses this object. Diag_StartDataAcquisition calls it again once the loop
// has ended, and that second call closes the window.
void frmDiagnostics::cmdclose_Click() {
    if (closed_) return;
    if (acquiring_) {
        // The scan stream is ended first; the loop closes the window once it has stopped.
        closeAfterAcquisition_ = true;
        runState().LoggingActive = false;
        return;
    }
    // A running winch test is toggled off through its own handler, so its stop line is logged
    // before the closing line and while the sink still feeds the list.
    if (depth_timer.Enabled()) comwinchtest_Click();
    logstatus("Diagnostics mode closed", true, "BLU");
    closeDown();
    unload();
}

// Does not call the base version, which would close the window at once even while scans are being
// read.
void frmDiagnostics::reject() {
    platform::handleEvent([this] { cmdclose_Click(); });
}

// The event is ignored so that Qt leaves the window open; the real closing comes from unload(),
// which may have to wait for the scan loop.
void frmDiagnostics::closeEvent(QCloseEvent* event) {
    event->ignore();
    platform::handleEvent([this] { cmdclose_Click(); });
}

void frmDiagnostics::showCommandFrames(bool shown) {
    frsingle.setVisible(shown);
    frbatch.setVisible(shown);
    picopen[1].setVisible(shown);
}

// Disables and hides the command controls before the search, so a search that finds nothing leaves
// them that way. Vek_Locate returns 0 in either case, which is why the outcome is taken from
// `VekModel`.
void frmDiagnostics::comfindVek_Click() {
    const platform::RoutineScope routineScope("ComfindVek click");
    comreset.setEnabled(false);
    cominitdepth.setEnabled(false);
    comsend.setEnabled(false);
    showCommandFrames(false);
    picopen[0].setVisible(false);
    picperform.setVisible(false);
    Vek_Locate();
    LinkState& link = linkState();
    if (link.VekModel != VekBoxModel::None) {
        comreset.setEnabled(true);
        cominitdepth.setEnabled(true);
        comwinchtest.setEnabled(true);
        showCommandFrames(true);
        const bool vek4 = link.VekModel == VekBoxModel::Vek4;
        // The voltage is shown for a Vek4 and hidden for other models. Both frames are set on each
        // successful search, since a different box may have been connected since the last one.
        for (AcquisitionFrame& f : fracq) {
            f.lbvoltage.setVisible(vek4);
            f.toolvoltage.setVisible(vek4);
        }
    }
    // Diag_showstatusbits draws from `VekStatusByte`, so the status left by the search is copied
    // there first.
    link.VekStatusByte = link.VekLastStatus;
    Diag_showstatusbits();
    Diag_CommsStatus();
}

// Sends one command and tells the caller whether a scan stream is to be read next. The result
// rests on the trimmed text alone: " V " gives true, "v" and "Q" give false. The stream is not
// started here, so a caller can first tidy its controls.
bool frmDiagnostics::sendOne(const QString& command) {
    const QString cmd = command.trimmed();
    // Must be set before the send, because Vek_Command reads this flag to decide whether to
    // request the status afterwards.
    linkState().CheckStatusAfterCommand = optcheckstatus.ticked();
    // Only the exact "Q" is the status request; "q" goes to the box as a command.
    if (cmd == u"Q") {
        logstatus("Sent status command", false, "BLK");
        Vek_Status();
    } else {
        Vek_Command(cmd);
    }
    Diag_showstatusbits();
    return cmd == u"V";
}

// Returns only when the stream has ended, since the acquisition loop runs inside this call.
void frmDiagnostics::startAcquisition() {
    logstatus("Data acquisition started", true, "BLU");
    Diag_StartDataAcquisition();
}

// Any key hides the note; Enter (13) sends the text. The key is set to 0 to mark it as used.
void frmDiagnostics::singlecommand_KeyPress(int& KeyAscii) {
    const platform::RoutineScope routineScope("Single_command keypress");
    picopen[1].setVisible(false);
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    // The send waits for the box, so the field is disabled meanwhile to keep a second Enter from
    // sending again. A disabled widget loses the keyboard focus, hence the setFocus() below. The
    // stream is started last, with the field already cleared and usable, because that call returns
    // only after the stream.
    singlecommand.setEnabled(false);
    const bool stream = sendOne(singlecommand.Text());
    singlecommand.setText("");
    singlecommand.setEnabled(true);
    if (singlecommandView) singlecommandView->setFocus();
    if (stream) startAcquisition();
}

// Enter only queues the trimmed text; nothing goes to the box until comsend_Click. The send button
// is enabled here as there is now an entry to send.
void frmDiagnostics::batchcommand_KeyPress(int& KeyAscii) {
    picopen[1].setVisible(false);
    if (KeyAscii != 13) return;
    KeyAscii = 0;
    cmdlist.add(platform::ListRow{batchcommand.Text().trimmed(), QString()});
    batchcommand.setText("");
    if (batchcommandView) batchcommandView->setFocus();
    comsend.setEnabled(true);
}

void frmDiagnostics::comsend_Click() {
    const platform::RoutineScope routineScope("Comsend click");
    // Entries after a "V" go only once its scan stream has ended; none once the window closed.
    std::vector<QString> entries;
    // The texts are copied first because events are handled while a stream runs, so the user can
    // add to or clear `cmdlist` in the middle of the batch. The loop then goes on over the copy,
    // which such a change does not touch.
    for (const platform::ListRow& row : cmdlist.rows()) entries.push_back(row.display);
    for (const QString& entry : entries) {
        if (closed_) break;
        if (sendOne(entry)) startAcquisition();
    }
}

void frmDiagnostics::comclear_Click() {
    cmdlist.clear();
    comsend.setEnabled(false);
}

// Sends nothing itself. Clearing `LoggingActive` makes the acquisition loop end at its next test,
// and the loop then sends the reset to the box. The depth timer is stopped too, so
// comwinchtest_Click uses this as part of its stop.
void frmDiagnostics::comreset_Click() {
    depth_timer.setEnabled(false);
    runState().LoggingActive = false;
}

// Text and flag are cleared together: diag_logdata hands both to diagAppendLog, and an empty log
// must not still count as full.
void frmDiagnostics::comclearlog_Click() {
    veklogdata.setText("");
    DiagLogFull = false;
}

void frmDiagnostics::comclearstatus_Click() {
    // The note is added straight to the list rather than through logstatus, so it belongs to this
    // window's list alone.
    diagstat.clear();
    diagstat.add(
        platform::ListRow{Format(Now(), "hh:mm:ss") + " \\B\\1 Status list cleared", QString()});
}

// Fills both acquisition frames. An empty `scans` blanks the current and voltage as well;
// otherwise they come from the shared decoded scan, so diag_GetValues must have run for the frame
// being shown.
void frmDiagnostics::showAcquisition(const QString& scans, const QString& bytes) {
    const DecodedScan& s = decodedScan();
    for (AcquisitionFrame& f : fracq) {
        f.acqpoints.setText(scans);
        f.bytesperscan.setText(bytes);
        f.toolcurrent.setText(scans.isEmpty() ? QString() : CStr(s.ToolCurrent));
        f.toolvoltage.setText(scans.isEmpty() ? QString() : CStr(s.ToolVoltage));
    }
}

// Reads scans in a polling loop until a button clears `LoggingActive`, the box times out or a scan
// is broken, or the input overflows. Each pass reads at most one frame, refreshes the lamps and
// lets waiting events run. After the loop the box is reset in all cases.
void frmDiagnostics::Diag_StartDataAcquisition() {
    const platform::RoutineScope routineScope("Diag_StartDataAcquisition");
    LinkState& link = linkState();
    RunState& run = runState();
    comreset.setEnabled(true);
    run.LoggingActive = true;
    // Makes the loop's status test true at the start; otherwise a status left by an earlier
    // command could end the loop before its first read.
    link.VekLastStatus = link.VekExpectedStatus;
    showAcquisition(QString(), QString());
    // From here on cmdclose_Click defers the closing instead of unloading the window under this
    // loop.
    acquiring_ = true;
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    int scans = 0;
    bool overflow = false;
    PolledScans frames;
    // Declared outside the loop because the overflow messages after it report the length and
    // waiting count of the last read.
    FrameRead r;
    while (run.LoggingActive && link.VekLastStatus == link.VekExpectedStatus) {
        // A box that stopped part-way through a scan is a time-out; one that stopped behind a
        // whole scan (a depth stream with the winch standing) is waited on, that scan logged.
        r = frames.read(buffer, frames.boxStopped());
        switch (r.outcome) {
            case FrameOutcome::NoData:
                break;
            case FrameOutcome::TimeOut:
            case FrameOutcome::Cut:
                logstatus(r.outcome == FrameOutcome::Cut ? brokenScanLine
                                                         : "Time-out waiting for Vek data",
                          true, "RED");
                // A status byte lies between 0 and 255, so -1 marks the link as failed and ends
                // the loop at its next test. The rest of this pass still runs and turns the status
                // lamp red.
                link.VekLastStatus = -1;
                break;
            case FrameOutcome::Complete:
                // The order matters: decoding fills the shared scan from which the log line, the
                // shown current and voltage, and the heading are then taken.
                diag_GetValues(r.count, buffer);
                diag_logdata();
                ++scans;
                showAcquisition(CStr(scans), CStr(r.count));
                // The channels are known only after a scan has been decoded, so the heading is set
                // with the first scan of each acquisition and not before the loop.
                if (scans == 1) loglabel.setText(Diag_setheading(decodedScan().ScanChannels));
                break;
            case FrameOutcome::OverflowAtStart:
            case FrameOutcome::OverflowWhileWaiting:
            // A frame longer than the window's buffer is an overflow too.
            case FrameOutcome::TooLong:
            case FrameOutcome::NoScanBehind:
                overflow = true;
                break;
        }
        // The `break` inside the switch leaves just the switch; this one leaves the loop.
        if (overflow) break;
        Diag_showstatusbits();
        const int cts = Diag_CommsStatus();
        // `VekCTSState` remembers the last reported state, so a message is logged on a change and
        // not on each pass. Starting from 1, readings of 1, 0, 0, 1 give one "lost" and one
        // "re-established". A lost line does not itself end the loop.
        if (cts == 0 && link.VekCTSState == 1) {
            logstatus("Communications lost", true, "RED");
            link.VekCTSState = 0;
        } else if (cts == 1 && link.VekCTSState == 0) {
            logstatus("Communications re-established", true, "BLU");
            link.VekCTSState = 1;
        }
        // Clicks are handled here, which is how the reset, winch test and close buttons can clear
        // `LoggingActive` while this function is still running. The wait after it keeps the loop
        // from spinning.
        DoEvents();
        Wait(20);
    }
    if (overflow) {
        // The failed status is set by hand as the loop was left before its own test. Characters
        // still waiting are flushed, if the port reports a status above 0, before the reset is
        // sent.
        link.VekLastStatus = -1;
        logstatus("Too many characters in buffer : exit code 1", true, "RED");
        logstatus(" Expecting " + CStr(r.length) + " Number chars in " + CStr(r.waiting), true,
                  "RED");
        if (ComStatus(link.VekPort) > 0) Com_Flush(link.VekPort, 1);
        Vek_Reset();
    } else {
        // Reached after a stop by the user and also after a time-out or broken scan, whose own
        // message then stands just above this one.
        logstatus("Data acquisition STOPPED", true, "BLU");
        Vek_Reset();
        comreset.setEnabled(false);
    }
    run.LoggingActive = false;
    // Must be cleared before the postponed close below; with it still set, cmdclose_Click would
    // defer once more and the window would stay open.
    acquiring_ = false;
    if (closeAfterAcquisition_) cmdclose_Click();
}

// Works on a copy of the log text and writes it back only if diagAppendLog accepted the line;
// otherwise the log and its scroll position stay as they are. Scrolling comes after the new text
// is set, so that it reaches the new end.
void frmDiagnostics::diag_logdata() {
    const platform::RoutineScope routineScope("diag_logdata");
    QString log = veklogdata.Text();
    if (!diagAppendLog(log, diagLogLineOfScan(), DiagLogFull)) return;
    veklogdata.setText(log);
    scrollLogToEnd();
}

void frmDiagnostics::scrollLogToEnd() {
    if (!veklogdataView) return;
    veklogdataView->setFocus();
    veklogdataView->moveCursor(QTextCursor::End);
    veklogdataView->ensureCursorVisible();
}

// Shows the latest status byte as bits, with the text and the lamp in the same colour.
void frmDiagnostics::Diag_showstatusbits() {
    const platform::RoutineScope routineScope("showstatusbits");
    const LinkState& link = linkState();
    lbstatusbits.setCaption(diagStatusBitsText(link.VekStatusByte));
    // Green needs both a nonzero status byte and the expected last status. After a time-out the
    // last status is -1, so the lamp is red even if the byte still holds an earlier good value.
    acqstatus = link.VekStatusByte >= 1 && link.VekLastStatus == link.VekExpectedStatus ? LightGreen
                                                                                        : LightRed;
    lbstatusbits.setForeColor(platform::paletteColour(acqstatus));
    paintLamp(acqstatusLamp, acqstatus);
}

// Paints the lamp and also returns the raw state, which the acquisition loop compares with the
// last one it reported. Any state other than 1 shows red.
int frmDiagnostics::Diag_CommsStatus() {
    const int state = ComGetCTSStatus(linkState().VekPort);
    CTSStatus = state == 1 ? LightGreen : LightRed;
    paintLamp(ctsLamp, CTSStatus);
    return state;
}

// Turns the typed depth, in the display unit, into a counter value and presets the box with it.
// Without a usable number it stops before anything is sent. A depth outside the signed 24-bit
// counter, -8388608 to 8388607, gives no preset and is logged.
void frmDiagnostics::cominitdepth_Click() {
    const platform::RoutineScope routineScope("Cominitdepth click");
    const std::optional<double> depth =
        boxNumber(BoxNumber::Depth, initdepth.Text(), "the depth setup value", "Diagnostics");
    if (!depth) return;
    const double typed = *depth;
    const std::optional<qint32> preset = diagPresetCount(typed, settings().DepthUnitFactor);
    if (!preset) {
        logstatus("Depth preset not sent to Vek - depth beyond the Vek depth counter", true, "RED");
        logstatus("Unable to set depth - is winch running ??", false, "BLK");
        return;
    }
    qint32 count = *preset;
    qint32 readBack = 0;
    // A refused preset reads back 0, so the count sent must come back, not any reply.
    if (Vek_SetDepth(count, readBack) == 1 && readBack == count) {
        logstatus("Depth successfully set to " + initdepth.Text().trimmed() + " " + diagUnitName(),
                  false, "BLK");
        // The odometer works in the display unit, so it takes the number as typed and not the
        // count sent to the box.
        Odometer->setValue(typed);
        comwinchtest.setEnabled(true);
    } else {
        logstatus("Unable to set depth - is winch running ??", false, "BLK");
    }
}

// One button starts and stops the test, with `winchTest_` telling which is due. The caption is
// derived from that state, so the state is changed first. The depth preset is disabled during the
// test to keep it apart from the depth polling.
void frmDiagnostics::comwinchtest_Click() {
    const platform::RoutineScope routineScope("Comwinchtest click");
    if (winchTest_ == WinchTest::Stopped) {
        depth_timer.setInterval(1000);
        depth_timer.setEnabled(true);
        cominitdepth.setEnabled(false);
        winchTest_ = WinchTest::Running;
        comwinchtest.setCaption(winchTestCaption(winchTest_));
        logstatus("Winch test started", true, "BLU");
    } else {
        depth_timer.setInterval(1000);
        depth_timer.setEnabled(false);
        winchTest_ = WinchTest::Stopped;
        comwinchtest.setCaption(winchTestCaption(winchTest_));
        // This also clears `LoggingActive`, so stopping the winch test ends a scan stream that is
        // running.
        comreset_Click();
        cominitdepth.setEnabled(true);
        // After a stop the button stays disabled until a successful search or an accepted depth
        // preset enables it again.
        comwinchtest.setEnabled(false);
        logstatus("Winch test stopped", true, "BLU");
    }
}

// Asks the box for its depth on each tick of the winch test and shows it in the display unit.
// Skipped ticks log nothing; the next tick simply tries again.
void frmDiagnostics::depth_timer_Timer() {
    // While scans stream the box cannot be asked for its depth (the scans carry it), nor while
    // another talk with the box is waiting for its answer.
    if (Vek_StreamUnderWay() || linkState().ExchangeUnderWay) return;
    qint32 count = 0;
    // Without a reply `count` is still 0, which would look like a real depth, so the odometer
    // keeps its last value and the failure is logged instead.
    if (Vek_getdepth(count) != 1) {
        logstatus("Obtaining depth - failed !", false, "RED");
        return;
    }
    Odometer->setValue(diagDisplayDepth(count));
}

// Gives the depth as shown, in the display unit, and not the box's count.
double frmDiagnostics::odometerValue() const {
    return Odometer->Value();
}
