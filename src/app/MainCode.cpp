#include "app/MainCode.h"

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "core/AppState.h"
#include "core/Version.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/CalibrationFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/SystemInfo.h"
#include "state/LinkState.h"

void Main() {
    platform::useWindowsFace();
    AppState& app = appState();
    LinkState& link = linkState();
    app.StartupDone = false;
    app.ReviewLogsShown = false;
    reviewDisplayTable().DisplayLogCount = 0;
    link.VekSearchPasses = 2;
    link.CheckStatusAfterCommand = true;
    link.DepthCountScale = 1.0;
    app.PollInterval = 5;
    link.DiagnosticsOpen = false;

    // Loading the main screen runs its Load; the window stays unshown until error trapping is on
    // and the one-time start-up has laid it out, which then shows it once in its final state.
    IntroScreen& screen = IntroScreen::instance();
    screen.showVersion(versionLabelText());
    platform::errorContext().ErrorTrapping = true;
    platform::handleEvent([&screen] { screen.Form_Activate(); });
    DoEvents();
    Wait(500);
}

void checkcalibrationdatabase() {
    // A damaged file is told and left as it is: its version never sends it to the upgrade.
    if (!calibrationFileUsable()) return;
    const std::optional<double> version = calibrationFileVersion();
    if (version && *version < 200) introScreenHooks().frmOLDCalibrations();
}
