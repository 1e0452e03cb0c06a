#pragma once
// The end of what a fault leaves running with the box: the common error exit calls it (through the
// shell) before the error window, so that a fault during a logging run, a sonic or bench run, a
// motor or diagnostics acquisition never leaves the tool powered and the box streaming while the
// program ends.

// When a run is under way or the tool is powered: the day's event log says the run ended before
// Stop, in which routine and why (the fault being handled), the box's stream is stopped and the
// tool powered down as Stop does, and a logging run's report and file are finished as after Stop
// (summary, notes copy, backup). Every scan already on file stays there. Nothing otherwise.
void endPoweredWorkOnFault();
