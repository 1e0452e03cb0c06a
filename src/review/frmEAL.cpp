/*
 * Offers to process one EAL run file, and starts only when the operator presses the button. The
 * opener must set EALFileName before that press, as the name is read only then. The work is done
 * by processEalFile, run through processWithProgress, which is given the picture for its messages;
 * cancelling just unloads the window.
 */
#include "review/frmEAL.h"

#include "platform/ErrorTrap.h"
#include "platform/PictureBox.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"
#include "review/PostProcessingWindow.h"

frmEAL::frmEAL() : platform::Form("frmEAL") {
    setWindowTitle("  EAL post processing");
    setFixedSize(platform::twipsToPixelsX(6000), platform::twipsToPixelsY(3600));
    Label1 = new QLabel(
        "You have just acquired an EAL log which requires post processing for completion.", this);
    Label1->setObjectName("Label1");
    Label1->setWordWrap(true);
    Label1->setGeometry(twipsRect(240, 240, 5520, 480));
    Label2 = new QLabel("Allow for filtering of input traces to get output trace !!!!", this);
    Label2->setObjectName("Label2");
    Label2->setWordWrap(true);
    Label2->setGeometry(twipsRect(240, 840, 5520, 480));
    picmessage = progressPicture(this, twipsRect(240, 1440, 5520, 900));
    comprocess = windowButton(this, "comprocess", "Process now", twipsRect(1200, 2640, 1575, 495),
                              [this] { comprocess_Click(); });
    comcancel = windowButton(this, "comcancel", "Cancel", twipsRect(3240, 2640, 1575, 495),
                             [this] { comcancel_Click(); });
    platform::setKeyButtons(*this, "", "comcancel");
}

void frmEAL::Form_Load() {
    // Nothing in this class shows the picture again, so that is left to processWithProgress.
    picmessage->setVisible(false);
}

void frmEAL::comprocess_Click() {
    const platform::RoutineScope routine("comprocess_click");
    // The count is handed through to processEalFile.
    processWithProgress(*picmessage, [this](PostProcessCount& count) {
        return processEalFile(EALFileName, count);
    });
}

void frmEAL::comcancel_Click() {
    unload();
}
