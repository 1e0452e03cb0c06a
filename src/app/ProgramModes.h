#pragma once
// The program's modes: data review, acquisition (logging with the interface box), calibration and
// test on the bench, and demonstration. `setprogrammode` lights the mode's lamp, lays out the side
// frame and the status bar, searches for the box where the mode needs it, checks that the
// equipment is chosen, and opens the window where the mode's work is done; `setmenustate`
// switches the menus and main buttons on or off around a logging run.

#include <QString>

// mode: "REVIEW", "ACQUIRE", "CALIB-TEST" or "DEMO" (exact case; any other text only hides the
// banner and the winch panel). Returns when the mode's window, if any, has closed.
void setprogrammode(const QString& mode);

// "ENABLE" or "DISABLE" (exact case; any other text does nothing).
void setmenustate(const QString& state);
