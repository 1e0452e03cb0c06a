#include "runs/frmContinue.h"

#include <QFileInfo>

#include <optional>

#include "core/AppState.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/DepthPoll.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "runs/AcquireRun.h"
#include "runs/frmTrip.h"
#include "state/RunState.h"

namespace {

void blankRunCounts() {
    RunPanel& panel = runPanel();
    panel.ScansOnFile.clear();
    panel.LastValidDepth.clear();
    panel.changed();
}

void hideWinchPanel() {
    runPanel().framewinchVisible = false;
    runPanel().changed();
}

// A caliper tool starts its next run from the caliper window, never from Start.
void caliperToolWaits() {
    if (equipmentState().CurrentToolRec.CaliperArm == 0) return;
    RunPanel& panel = runPanel();
    panel.comstartlogging.enabled = false;
    panel.comcalipercontrol.visible = true;
    panel.changed();
}

// The note under the review choice: three lines of the window's text.
constexpr int kNoteHeight = 720;
// The line under the heading that says no scan reached a file.
constexpr int kScansNoteHeight = 300;

void leaveWindow(bool pause) {
    frmContinue::unload();
    DoEvents();
    if (pause) Wait(100);
}

}  // namespace

namespace {

// Why the file a run kept cannot be reviewed; nothing when it can.
QString reviewRefusal(const QString& runFile, const QString& toolModel) {
    if (toolKindOf(toolModel.trimmed()).sonic)
        return sonicRunText(runFile, "reviewed", "which the review does not draw");
    QString problem;
    const std::optional<RunFileLayout> layout = runFileLayout(runFile, &problem);
    if (!layout) return refusedRunFileText(runFile, problem);
    if (layout->scans == 0)
        return "The run file " + QFileInfo(runFile).fileName() +
               " cannot be reviewed: it holds no data scans.";
    return {};
}

}  // namespace

bool afterRunReviewOffered(const QString& runFile, const QString& toolModel) {
    return !runFile.trimmed().isEmpty() && reviewRefusal(runFile, toolModel).isEmpty();
}

frmContinue::frmContinue() : platform::Form("frmContinue") {
    setWindowTitle(QString());
    Label1 = new QLabel("LOGGING RUN COMPLETE", this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    platform::placeTwips(Label1, 120, 120, 4320, 300);
    lbnoscans = new QLabel(this);
    lbnoscans->setObjectName("lbnoscans");
    lbnoscans->setAlignment(Qt::AlignCenter);
    QPalette red = lbnoscans->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbnoscans->setPalette(red);
    lbnoscans->setFont(bold);
    lbnoscans->hide();
    Label2 = new QLabel("What would you like to do now ?", this);
    Label2->setObjectName("Label2");
    Label2->setAlignment(Qt::AlignCenter);
    auto button = [&](QPushButton*& b, const char* name, const char* caption,
                      void (frmContinue::*handler)()) {
        b = new QPushButton(caption, this);
        b->setObjectName(name);
        platform::onEvent(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    button(comrunwinch, "comrunwinch", "Run the winch to leave the hole",
           &frmContinue::comrunwinch_Click);
    button(comclear, "comclear", "Clear screen - other operations", &frmContinue::comclear_Click);
    button(comrelog, "comrelog", "Relog the hole with same tool", &frmContinue::comrelog_Click);
    button(comnewtool, "comnewtool", "Run a different tool", &frmContinue::comnewtool_Click);
    button(comreview, "comreview", "Review the data file just logged",
           &frmContinue::comreview_Click);
    lbnoreview = new QLabel(this);
    lbnoreview->setObjectName("lbnoreview");
    lbnoreview->setWordWrap(true);
    lbnoreview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbnoreview->hide();
    layOut();
}

void frmContinue::layOut() {
    // The line on the scans stands under the heading; the rest moves down to make room for it.
    const int shift = lbnoscans->isVisibleTo(this) ? kScansNoteHeight : 0;
    platform::placeTwips(lbnoscans, 120, 420, 4320, kScansNoteHeight);
    platform::placeTwips(Label2, 120, 480 + shift, 4320, 300);
    int top = 960 + shift;
    for (QPushButton* b : {comrunwinch, comclear, comrelog, comnewtool, comreview}) {
        platform::placeTwips(b, 480, top, 3600, 495);
        top += 660;
    }
    platform::placeTwips(lbnoreview, 120, top, 4320, kNoteHeight);
    const int note = lbnoreview->isVisibleTo(this) ? kNoteHeight : 0;
    setFixedSize(platform::twipsToPixelsX(4560), platform::twipsToPixelsY(4440 + shift + note));
}

void frmContinue::Form_Load() {
    // A run the box cut short is not called complete: the operator has just been told why it
    // ended. Nor is a run that put no scan on file, whatever ended it: the line under the heading
    // says so.
    const RunState& run = runState();
    const bool cutShort = !acquireRunState().EndCause.isEmpty();
    const bool scansOnFile = runScansOnFile() > 0;
    Label1->setText(cutShort      ? "LOGGING RUN ENDED BEFORE STOP"
                    : scansOnFile ? "LOGGING RUN COMPLETE"
                                  : "LOGGING RUN ENDED");
    lbnoscans->setText(scansOnFile      ? QString()
                       : run.RecordData ? "No data scans written to file."
                                        : "Recording was off: no data written to file.");
    lbnoscans->setVisible(!scansOnFile);
    // Nothing to review when the run wrote no file, nor after a sonic run, nor in a file that
    // holds no scan (the review would draw an empty grid). Where the file is there, the window
    // says why it is not offered, as Plot in the file manager does for a sonic run.
    const QString runFile = runState().RunFileName;
    const QString tool = equipmentState().CurrentToolRec.ToolID;
    const QString note = runFile.trimmed().isEmpty() ? QString() : reviewRefusal(runFile, tool);
    comreview->setEnabled(!runFile.trimmed().isEmpty() && note.isEmpty());
    lbnoreview->setText(note);
    lbnoreview->setVisible(!note.isEmpty());
    layOut();
}

void frmContinue::comclear_Click() {
    const AfterRunHooks& h = afterRunHooks();
    leaveWindow(false);
    reviewDisplayTable().DisplayLogCount = 0;
    h.restoreLogBackColour();
    setprogrammodeFromRun(ProgramMode::Review);
}

void frmContinue::comnewtool_Click() {
    blankRunCounts();
    hideWinchPanel();
    leaveWindow(true);
    afterRunHooks().showSetupWinchTool();
}

void frmContinue::comrunwinch_Click() {
    blankRunCounts();
    leaveWindow(true);
    caliperToolWaits();
    appState().ProgramState = ProgramState::RunWinch;
    clearlogdisplayFromRun();
    runPanel().LoggingframeVisible = false;
    runPanel().changed();
    setDepthPoll(true);
    frmTrip::instance().showModal();
    // A trip window hidden some other way ends the trip as its Close does.
    if (frmTrip::isLoaded()) frmTrip::instance().cmdclose_Click();
    appState().ProgramState = ProgramState::Off;
}

void frmContinue::comrelog_Click() {
    blankRunCounts();
    leaveWindow(true);
    caliperToolWaits();
    clearlogdisplayFromRun();
}

void frmContinue::comreview_Click() {
    const QString runFile = runState().RunFileName;
    blankRunCounts();
    hideWinchPanel();
    leaveWindow(false);
    afterRunHooks().reviewFileJustLogged(runFile);
}

void showAfterRunChoice() {
    frmContinue::instance().showModal();
    frmContinue::unload();
}
