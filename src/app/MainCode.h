#pragma once
// The module `MainCode`: the program's entry.

// Sets the initial shared state, loads the main screen (hidden, one twip in size), writes its
// version label, switches error trapping on and makes the main screen visible, whose first
// activation runs the one-time start-up. Returns when the main screen is up; the program then
// lives in its event loop.
void Main();

// Start-up's check of the calibration file "Corvan-Calibrations.dat" in the program folder: a file
// whose version reads below 200 (a blank version reads 0) opens the calibration-upgrade window
// without waiting for it; a missing or empty file does nothing.
void checkcalibrationdatabase();
