#include "app/MainCode.h"

#include <QLabel>

#include "core/AppState.h"
#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "core/Version.h"
#include "display/ReviewDisplayTable.h"
#include "equipment/CalibrationFile.h"
#include "link/LinkState.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/SystemInfo.h"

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

    // Loading the main screen runs its Load; it waits off the bottom of the screen, one twip in
    // size, until error trapping is on.
    IntroScreen& screen = IntroScreen::instance();
    const platform::ScreenFacts facts = platform::screenFacts();
    screen.setGeometry(facts.widthPx / 2, facts.heightPx, 1, 1);
    screen.hide();
    DoEvents();
    screen.setWindowState(Qt::WindowNoState);
    DoEvents();

    screen.lblVersion->setText(versionLabelText());
    platform::errorContext().ErrorTrapping = true;

    // The activation that follows showing the window runs the one-time start-up.
    screen.setVisible(true);
    platform::handleEvent([&screen] { screen.Form_Activate(); });
    DoEvents();
    Wait(500);
}

void checkcalibrationdatabase() {
    const std::optional<double> version = calibrationFileVersion();
    if (version && *version < 200) callHook(introScreenHooks().frmOLDCalibrations);
}
