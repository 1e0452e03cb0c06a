#pragma once
// The program's modes: data review, acquisition (logging with the interface box), calibration and
// test on the bench, and demonstration. `setprogrammode` lights the mode's lamp, lays out the side
// frame and the status bar, searches for the box where the mode needs it, checks that the
// equipment is chosen, and opens the window where the mode's work is done; `setmenustate`
// switches the menus and main buttons on or off around a logging run.

#include <QString>

#include "core/Settings.h"

// Review, Acquire, CalibTest or Demo lays out that mode. Print belongs to the print window, which
// sets it while it is open: asked for here it only hides the banner and the winch panel. Returns
// when the mode's window, if any, has closed.
void setprogrammode(ProgramMode mode);

void setmenustate(MenuState state);

// Whether the box watch may use the line: acquire mode with no run going (a demonstration plays
// no box) and no window over the main screen, which may be talking to the box itself.
bool lineFreeInAcquireMode();
