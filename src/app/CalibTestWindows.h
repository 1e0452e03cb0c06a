#pragma once
// Where the main screen opens the calibration and test workbench, and what the workbench asks of
// the main screen and the setup window. The main screen installs these when it loads.
//
// - Calibrate / test mode prepares the workbench for a bench with or without a box and shows it.
// - The workbench hides the main screen's start-up frame when it loads, performs "MB-Review" when
//   it closes, and leaves for the setup window's winch-and-tool tab with "Go to SETUP".

void installCalibTestWindows();
