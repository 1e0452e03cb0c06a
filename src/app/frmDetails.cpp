/*
 * Sets up the file-details window through the shared text window builder; `logdetails` starts
 * empty and is filled from outside.
 */
#include "app/frmDetails.h"

#include "app/TextWindowView.h"
#include "core/AppState.h"
#include "display/LogPicture.h"
#include "platform/WindowKeys.h"

frmDetails::frmDetails() : platform::Form("frmDetails") {
    setWindowTitle("  File details");
    cmdclose.onClick = [this] { cmdclose_Click(); };
    buildTextWindowView(this, &Label1, "Label1", logdetails, "logdetails", cmdclose, "cmdclose");
    resize(600, 480);
    platform::setKeyButtons(*this, "cmdclose", "cmdclose");
}

// Unloads before redrawing, so the review display is drawn with this window already gone.
void frmDetails::cmdclose_Click() {
    unload();
    if (appState().ProgramMode == ProgramMode::Review) redrawReviewDisplay();
}
