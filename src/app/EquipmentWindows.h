#pragma once
// Where the main screen and the setup window open the equipment windows, and what the equipment
// window sets on the main screen. The main screen installs these when it loads.
//
// - The mode changes of acquire and demonstration mode, and the setup window's OK in acquire
//   mode, open the pre-run equipment window (`showEquipmentWindow`).
// - The setup window opens the outdated-database notice.
// - The start-up's calibration check opens the calibration-file upgrade, and waits for it: the
//   old file must be converted before anything can read or add calibrations.
// - The equipment window's Yes sets the run panel's model, which the main screen renders.

class IntroScreen;

void installEquipmentWindows();

// The run panel of the main screen set as `panel` says, then shown (Yes of the equipment window).
struct RunPanelSettings;
void showRunPanelOn(IntroScreen& screen, const RunPanelSettings& panel);
