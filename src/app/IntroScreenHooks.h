#pragma once
// What the main screen calls in subsystems whose routines and windows are built after it, each
// reached through a replaceable call named after the routine or window. The shell installs them
// at start-up (and tests install recorders); platform/Hooks.h has the rule for one that is not.

#include <QString>

#include <functional>

#include "platform/Hooks.h"

namespace platform {
class TextBox;
}

struct IntroScreenHooks {
    // ---- log display (the live displays: runs/LiveLogHooks.h)
    Hook<void()> drawbullseyereviewlogs{"introScreenHooks.drawbullseyereviewlogs"};
    // Spaces the review tracks evenly and redraws the review display.
    Hook<void()> equispace_currentlogs{"introScreenHooks.equispace_currentlogs"};
    // Moves review track `track` one place left (-1) or right (+1).
    Hook<void(int track, int direction)> Movelogposition{"introScreenHooks.Movelogposition"};
    // Shows the per-log settings window modally for the review track whose left edge is at that
    // pixel of the log picture (placed as logParamsPlace says).
    Hook<void(int trackLeftPixels)> frmLogParams{"introScreenHooks.frmLogParams"};
    // Writes the loaded file's details into the text box.
    Hook<void(platform::TextBox& textbox)> ShowLogDetails{"introScreenHooks.ShowLogDetails"};

    // ---- hole notes (the main screen's notepad)
    Hook<void()> loadnotesholes{"introScreenHooks.loadnotesholes"};
    Hook<void()> comnotes_Click{"introScreenHooks.comnotes_Click"};

    // ---- windows shown modally
    Hook<void()> frmEquipment{"introScreenHooks.frmEquipment"};
    Hook<void()> frmFile{"introScreenHooks.frmFile"};
    Hook<void()> frmDiagnostics{"introScreenHooks.frmDiagnostics"};
    Hook<void()> frmDemo{"introScreenHooks.frmDemo"};
    Hook<void()> frmBatchProcessing{"introScreenHooks.frmBatchProcessing"};
    // The calibration and test window: prepared for a bench without a box (only its history and
    // threshold tabs usable, the shorter window) or with one, then shown.
    Hook<void()> frmCalibTest_withoutBox{"introScreenHooks.frmCalibTest_withoutBox"};
    Hook<void()> frmCalibTest_withBox{"introScreenHooks.frmCalibTest_withBox"};
    Hook<void()> frmCalibTest{"introScreenHooks.frmCalibTest"};

    // ---- run-time windows of the run panel, shown modally: the winch-only run, the sonic
    // sampling set-up, the caliper-arm and fluid-sampler motor windows, the box depth preset.
    Hook<void()> frmWinchRun{"introScreenHooks.frmWinchRun"};
    Hook<void()> frmSonicSetup{"introScreenHooks.frmSonicSetup"};
    Hook<void()> frmCaliperControl{"introScreenHooks.frmCaliperControl"};
    Hook<void()> frmFluidSampler{"introScreenHooks.frmFluidSampler"};
    Hook<void()> frmDepthChange{"introScreenHooks.frmDepthChange"};
    // The distance and time left drawn on the winch-run window (`ShowDistanceLeft`), also while
    // the window is not shown (the depth timer runs on after Ready).
    Hook<void()> ShowDistanceLeft{"introScreenHooks.ShowDistanceLeft"};

    // ---- windows shown without waiting
    // The upgrade of a calibration file older than version 200.
    Hook<void()> frmOLDCalibrations{"introScreenHooks.frmOLDCalibrations"};

    // ---- printing
    // Reads the run file at path and opens the print window.
    Hook<void(const QString& path)> doprintlog{"introScreenHooks.doprintlog"};
    // Prints the hole notes file named by `PrintFileName`.
    Hook<void()> printnotes{"introScreenHooks.printnotes"};
};

IntroScreenHooks& introScreenHooks();
