/*
 * Fills two sets of hooks so that the main screen and the calibration workbench can open each
 * other without a direct call. The main screen's side prepares the workbench with or without a box
 * and shows it modally as separate steps, so a prepare hook has to run before the show hook.
 */
#include "app/CalibTestWindows.h"

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/frmEventLog.h"
#include "calibration/CalibTestControls.h"
#include "calibration/frmCalibTest.h"
#include "link/RunPanel.h"
#include "setup/frmSetup.h"

void installCalibTestWindows() {
    IntroScreenHooks& main = introScreenHooks();
    main.frmCalibTest_withoutBox = [] { frmCalibTest::instance().prepareWithoutBox(); };
    main.frmCalibTest_withBox = [] { frmCalibTest::instance().prepareWithBox(); };
    main.frmCalibTest = [] { frmCalibTest::instance().showModal(); };

    CalibTestHooks& bench = calibTestHooks();
    bench.hideSplash = [] {
        // With no main screen loaded there is no splash to hide, and the hook does nothing.
        if (IntroScreen::isLoaded()) IntroScreen::instance().hideSplash();
    };
    bench.review = [] { IntroScreen::instance().clickTool(ToolbarKey::MBReview); };
    bench.goToSetup = [] {
        // The run panel is taken away before the modal setup window opens over the main screen.
        runPanel().LoggingframeVisible = false;
        runPanel().changed();
        frmSetup& setup = frmSetup::instance();
        setup.TbSetup.setTab(frmSetup::tabWinchTool);
        setup.showModal();
    };
    bench.frmCaliperControl = main.frmCaliperControl;
    bench.frmEventLog = [] { frmEventLog::instance().showModal(); };
}
