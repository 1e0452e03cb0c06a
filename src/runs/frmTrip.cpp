/*
 * Builds the tripping window and ends the trip. The button, the close box and Escape all lead to
 * cmdclose_Click, which stops the depth poll, unloads the window and returns the program to review
 * mode.
 */
#include "runs/frmTrip.h"

#include <QCloseEvent>

#include "display/ReviewDisplayTable.h"
#include "link/DepthPoll.h"
#include "link/RunPanel.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "runs/AfterRunHooks.h"
#include "runs/RunStatusDisplays.h"

frmTrip::frmTrip() : platform::Form("frmTrip") {
    setWindowTitle(QString());
    setFixedSize(platform::twipsToPixelsX(5040), platform::twipsToPixelsY(2280));
    Label1 = new QLabel("Run your winch to trip the tool from the hole.", this);
    Label1->setObjectName("Label1");
    platform::placeTwips(Label1, 240, 180, 4560, 285);
    Label2 = new QLabel("The depth and speed will be monitored for you.", this);
    Label2->setObjectName("Label2");
    platform::placeTwips(Label2, 240, 540, 4560, 285);
    Label3 = new QLabel("Click Close when you have completed your tripping run.", this);
    Label3->setObjectName("Label3");
    platform::placeTwips(Label3, 240, 900, 4560, 285);
    cmdclose = new QPushButton("Close", this);
    cmdclose->setObjectName("cmdclose");
    platform::placeTwips(cmdclose, 1680, 1440, 1695, 495);
    platform::onEvent(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    platform::setEscapeRejects(*this);
}

void frmTrip::cmdclose_Click() {
    const AfterRunHooks& h = afterRunHooks();
    // The poll is switched off before the unload, because DoEvents and the wait below let pending
    // events run while the window is going away.
    setDepthPoll(false);
    showDepthPollStopped();
    unload();
    DoEvents();
    Wait(100);
    reviewDisplayTable().DisplayLogCount = 0;
    h.restoreLogBackColour();
    setprogrammodeFromRun(ProgramMode::Review);
}

void frmTrip::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from closing the window by itself, so it goes only through
    // unload().
    event->ignore();
    platform::handleEvent([this] { cmdclose_Click(); });
}

// The base class's reject is not called, so Escape cannot hide the window with the poll still
// running.
void frmTrip::reject() {
    platform::handleEvent([this] { cmdclose_Click(); });
}
