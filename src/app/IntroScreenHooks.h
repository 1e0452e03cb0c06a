#pragma once
// What the main screen calls in subsystems whose routines and windows are built after it, each
// reached through a replaceable call named after the routine or window. The shell installs them
// at start-up (and tests install recorders). One whose window this version does not have stays
// empty, and the command that leads to it is offered disabled or says it is not available.

#include <QString>

#include <functional>

#include "platform/Hooks.h"


namespace platform {
class TextBox;
}

struct IntroScreenHooks {
    // ---- log display (the live displays: runs/LiveLogHooks.h)
    std::function<void()> drawbullseyereviewlogs;
    // Spaces the review tracks evenly and redraws the review display.
    std::function<void()> equispace_currentlogs;
    // Moves review track `track` one place left (-1) or right (+1).
    std::function<void(int track, int direction)> Movelogposition;
    // Shows the per-log settings window modally for the review track whose left edge is at that
    // pixel of the log picture (placed as logParamsPlace says).
    std::function<void(int trackLeftPixels)> frmLogParams;
    // Writes the loaded file's details into the text box.
    std::function<void(platform::TextBox& textbox)> ShowLogDetails;

    // ---- hole notes (the main screen's notepad)
    std::function<void()> loadnotesholes;
    std::function<void()> comnotes_Click;

    // ---- windows shown modally
    std::function<void()> frmEquipment;
    std::function<void()> frmFile;
    std::function<void()> frmDiagnostics;
    std::function<void()> frmDemo;
    std::function<void()> frmBatchProcessing;
    // The calibration and test window: prepared for a bench without a box (only its history and
    // threshold tabs usable, the shorter window) or with one, then shown.
    std::function<void()> frmCalibTest_withoutBox;
    std::function<void()> frmCalibTest_withBox;
    std::function<void()> frmCalibTest;

    // ---- run-time windows of the run panel, shown modally: the winch-only run, the sonic
    // sampling set-up, the caliper-arm and fluid-sampler motor windows, the box depth preset.
    std::function<void()> frmWinchRun;
    std::function<void()> frmSonicSetup;
    std::function<void()> frmCaliperControl;
    std::function<void()> frmFluidSampler;
    std::function<void()> frmDepthChange;
    // The distance and time left drawn on the winch-run window (`ShowDistanceLeft`), also while
    // the window is not shown (the depth timer runs on after Ready).
    std::function<void()> ShowDistanceLeft;

    // ---- windows shown without waiting
    // The upgrade of a calibration file older than version 200.
    std::function<void()> frmOLDCalibrations;

    // ---- printing
    // Reads the run file at path and opens the print window.
    std::function<void(const QString& path)> doprintlog;
    // Prints the hole notes file named by `PrintFileName`.
    std::function<void()> printnotes;
};

IntroScreenHooks& introScreenHooks();
