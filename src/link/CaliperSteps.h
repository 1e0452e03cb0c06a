#pragma once
// A caliper tool logs upwards with its arm open, so its run panel keeps Start and "Caliper arm"
// off until the steps that enable them are done; the panel says which step comes next.

#include <QString>

struct RunPanel;

// The line that says which step enables the caliper tool's next button: empty when nothing waits
// on a step (a run going, Start enabled) or for another tool.
QString caliperStepsText(const RunPanel& panel);
