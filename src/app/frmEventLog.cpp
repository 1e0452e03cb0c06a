/*
 * Shows the event log's own lines in a list and hides itself on Close. The constructor binds the
 * list to those lines, loading places the window, and activation selects the last row. Closing
 * ends with a redraw of the log picture, chosen from the program's current mode.
 */
#include "app/frmEventLog.h"

#include <QVBoxLayout>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "display/LogPicture.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/SystemInfo.h"
#include "platform/WindowKeys.h"

namespace {
constexpr int kWidthTwips = 9600;
constexpr int kHeightTwips = 6600;
}  // namespace

frmEventLog::frmEventLog() : platform::Form("frmEventLog") {
    setWindowTitle("  Diagnostics and Error Log");
    eventlog = new platform::SBList(this);
    eventlog->setObjectName("eventlog");
    eventlog->bindRows(eventLogLines());
    cmdclose = new QPushButton("Close", this);
    cmdclose->setObjectName("cmdclose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(eventlog);
    layout->addWidget(cmdclose, 0, Qt::AlignHCenter);
    platform::onEvent(cmdclose, &QPushButton::clicked, this, [this] { cmdclose_Click(); });
    platform::setKeyButtons(*this, "cmdclose", "cmdclose");
}

void frmEventLog::Form_Load() {
    // Centred over the main screen's log picture across, and on the screen up and down.
    const int screenHeight = platform::screenFacts().heightPx * platform::twipsPerPixelY();
    // Positions are in twips: a screen of 1080 pixels at 15 twips each is 16200 high, so the top
    // lies at (16200 - 6600) / 2 = 4800.
    setTwipsGeometry((logPictureWidthTwips() - kWidthTwips) / 2, (screenHeight - kHeightTwips) / 2,
                     kWidthTwips, kHeightTwips);
}

void frmEventLog::Form_Activate() {
    // The newest line in view.
    eventlog->setListIndex(eventlog->ListCount() - 1);
}

// DoEvents lets pending events run after the hiding and before the picture is redrawn.
void frmEventLog::cmdclose_Click() {
    hideForm();
    DoEvents();
    const AppState& app = appState();
    redrawLogPicture(
        logRedrawForMode(app.ProgramMode, app.LogsAgainstTime, settings().LoggingMethod));
}
