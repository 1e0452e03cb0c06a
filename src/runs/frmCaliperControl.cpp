/*
 * Lets the operator open or close the caliper arm and watch the tool current while it moves. The
 * open and close buttons both go through `move`, which hands this window to `Vek_Monitor_Caliper`
 * and returns when that call does. `running_` is set for the whole of the call and blocks closing,
 * while the shutdown button ends the run by clearing the shared `LoggingActive`.
 * `linkState().CaliperOpen` decides which movement is offered, both on activation and after a run.
 */
#include "runs/frmCaliperControl.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QPixmap>

#include "core/AppState.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/RunPanel.h"
#include "platform/Clock.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/LiveLogHooks.h"
#include "runs/MotorPictures.h"
#include "runs/RunStatusDisplays.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

constexpr int kWidthTwips = 7800;
constexpr int kHeightTwips = 5640;

// The run has no current threshold: the operator watches the current and ends the run.
const char* const caliperEndStopText =
    "The arm has reached the end of its travel when the tool current climbs and stays up: "
    "then press TURN OFF caliper power.";

// Makes the widget behind a bound control and places it in twips. The widget is returned for
// settings made on it directly, such as word wrap; W must be named by the caller, C is deduced.
template <class W, class C>
W* placed(C& control, QWidget* parent, const char* name, int left, int top, int width, int height) {
    W* w = platform::boundWidget<W>(control, parent, name);
    platform::placeTwips(w, left, top, width, height);
    return w;
}

}  // namespace

frmCaliperControl::frmCaliperControl() : platform::Form("frmCaliperControl") {
    setWindowTitle("  Open / Close Caliper");
    setFixedSize(platform::twipsToPixelsX(kWidthTwips), platform::twipsToPixelsY(kHeightTwips));
    // Two lines across the window: the longest state, a run the box ended ("Caliper opening NOT
    // confirmed - ..."), is read whole.
    auto* status = placed<QLabel>(lbstatus, this, "lbstatus", 960, 60, 6600, 660);
    status->setStyleSheet("font-weight: bold;");
    status->setWordWrap(true);
    imgstatus = new QLabel(this);
    imgstatus->setObjectName("imgstatus");
    platform::placeTwips(imgstatus, 240, 120, 540, 540);
    placed<QPushButton>(cmdopen, this, "cmdopen", 240, 840, 2400, 480);
    placed<QPushButton>(cmdclose, this, "cmdclose", 2760, 840, 2400, 480);
    placed<QPushButton>(comshutdown, this, "comshutdown", 5400, 840, 2160, 480);
    placed<QLabel>(lbtime, this, "lbtime", 240, 1500, 5000, 270);
    currentgraph = new platform::PictureBox(this);
    currentgraph->setObjectName("currentgraph");
    platform::placeTwips(currentgraph, 240, 1800, 5000, 2400);
    currentgraph->setBackColor(platform::RGB(255, 255, 192));
    Label1 = new QLabel("Tool current", this);
    Label1->setObjectName("Label1");
    platform::placeTwips(Label1, 5400, 1500, 2160, 270);
    probecurrent = new platform::PictureBox(this);
    probecurrent->setObjectName("probecurrent");
    platform::placeTwips(probecurrent, 5400, 1800, 2160, 1300);
    Label2 = new QLabel("Maximum current for display", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    platform::placeTwips(Label2, 5400, 3240, 2160, 480);
    placed<QComboBox>(list_current, this, "list_current", 5400, 3760, 1200, 330);
    placed<QPushButton>(comOK, this, "comOK", 5400, 4560, 2160, 540);
    placed<QLabel>(lbendstop, this, "lbendstop", 240, 4320, 5000, 840)->setWordWrap(true);
    lbendstop.setVisible(false);

    cmdopen.onClick = [this] { platform::handleEvent([this] { cmdopen_Click(); }); };
    cmdclose.onClick = [this] { platform::handleEvent([this] { cmdclose_Click(); }); };
    comshutdown.onClick = [this] { platform::handleEvent([this] { comshutdown_Click(); }); };
    comOK.onClick = [this] { platform::handleEvent([this] { comOK_Click(); }); };
    list_current.onClick = [this] { platform::handleEvent([this] { list_current_Click(); }); };
    platform::setKeyButtons(*this, "comOK", "comOK");
}

void frmCaliperControl::Form_Load() {
    // The gauge is built afresh at each call, so a new choice in the list takes effect at the next
    // reading. The lambda holds this window's pointer, which is why unloading clears the hook.
    motorGaugeHooks().caliperGauge = [this] {
        return MotorCurrentGauge{probecurrent, list_current.Text()};
    };
}

void frmCaliperControl::Form_Activate() {
    const platform::RoutineScope routineScope("Form load", "Caliper Control");
    comshutdown.setEnabled(false);
    probecurrent->Cls();
    const bool open = linkState().CaliperOpen;
    lbstatus.setCaption(open ? "Caliper is currently OPEN" : "Caliper is currently CLOSED");
    // Only the opposite movement is offered: with the arm open, Open is disabled, Close is enabled
    // and picture 3 is shown.
    cmdopen.setEnabled(!open);
    cmdclose.setEnabled(open);
    showPicture(open ? 3 : 1);
    // The depth poll is stopped here, before the operator can start a movement from this window.
    stopDepthPollForOtherWork();
    list_current.setListIndex(2);
}

void frmCaliperControl::Form_Unload(int& cancel) {
    // The arm must not be left moving with nobody watching it.
    if (running_) {
        // A non-zero cancel keeps the window loaded. Returning at once also leaves the gauge hook
        // in place for the run that is still going on.
        cancel = 1;
        return;
    }
    platform::setFormContext("??");
    // Left set, the hook could be called with a pointer to a window that has gone.
    motorGaugeHooks().caliperGauge = nullptr;
}

void frmCaliperControl::closeEvent(QCloseEvent* event) {
    // The close box is OK while the arm stands; during a run only the power button ends it.
    event->ignore();
    if (!running_) platform::handleEvent([this] { comOK_Click(); });
}

// Disables the three buttons that could start a second movement or leave the window. They are not
// enabled again here: `runEnded` does that, so the run has to report its end for the window to be
// usable again.
void frmCaliperControl::move(MotorAction action) {
    comOK.setEnabled(false);
    cmdopen.setEnabled(false);
    cmdclose.setEnabled(false);
    running_ = true;
    // Clears the flag on every way out, an exception included. If it stayed set, `Form_Unload`
    // would refuse to unload the window and OK would do nothing.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{running_};
    Vek_Monitor_Caliper(action, *this);
}

void frmCaliperControl::cmdopen_Click() {
    move(MotorAction::Open);
}

void frmCaliperControl::cmdclose_Click() {
    move(MotorAction::Close);
}

void frmCaliperControl::comshutdown_Click() {
    // Only asks for the end: the run is still inside `move` at this moment, and the window stays
    // locked until that call returns.
    runState().LoggingActive = false;
    comshutdown.setEnabled(false);
}

void frmCaliperControl::list_current_Click() {
    // A new maximum changes the scale, so the old trace is wiped rather than left beside points
    // drawn to another one.
    currentgraph->Cls();
}

void frmCaliperControl::comOK_Click() {
    // The close box and the window's keys can lead here as well as the button, so the running
    // state is tested again.
    if (running_) return;
    platform::setFormContext("??");
    unload();
    DoEvents();
    Wait(50);
    // Start is made available again only once this window has been unloaded. The panel field is
    // plain data, so `changed` has to follow for the screen to show it.
    runPanel().comstartlogging.enabled = true;
    runPanel().changed();
    redrawLiveLogs();
}

void frmCaliperControl::showStatus(const QString& text) {
    lbstatus.setCaption(text);
}

void frmCaliperControl::showPicture(int frame) {
    imgstatus->setPixmap(QPixmap::fromImage(caliperArmPicture(frame)));
}

void frmCaliperControl::showCaption(const QString& text) {
    // Goes back to black each time, so a colour given to an earlier caption does not carry over.
    lbtime.setForeColor(Qt::black);
    lbtime.setCaption(text);
}

double frmCaliperControl::maximumCurrent() {
    // Takes the number at the start of the chosen entry; text with no leading number gives 0.
    return Val(list_current.Text());
}

void frmCaliperControl::streamStarted() {
    // The power button works only from here until the run ends or it is pressed, so it cannot be
    // pressed before the stream has begun.
    comshutdown.setEnabled(true);
    lbendstop.setCaption(caliperEndStopText);
    lbendstop.setVisible(true);
}

void frmCaliperControl::runEnded(MotorAction, bool confirmed) {
    lbendstop.setVisible(false);
    comshutdown.setEnabled(false);
    comOK.setEnabled(true);
    // Not confirmed: the arm may be anywhere, so either movement is offered.
    const bool open = linkState().CaliperOpen;
    // Confirmed with the arm open, only Close is enabled; not confirmed, both are. `CaliperOpen`
    // must therefore hold the new state before this is called.
    cmdopen.setEnabled(!confirmed || !open);
    cmdclose.setEnabled(!confirmed || open);
}
