#pragma once
// Start's rules, before the screen is prepared for a run: which runs the box and mode allow, the
// demonstration's pass count, the question about recording off, and which run routine starts.
// The main screen's Start prepares its panel and pictures between them.

#include <QString>

struct ToolKind;

// Refuses a run the box cannot serve (a box that has gone since it was found, the sonic tool on a
// Vek2Plus, a winch whose stored depth factor or cable length is not in force, a depth step finer
// than the box counts, each with its message), counts a demonstration's pass, and asks about
// recording off before a real run or a demonstration's first pass. Returns false when the run does
// not start: refused, or the operator answered No.
bool startRunChecks(const ToolKind& kind);

// The run routine Start hands over to: a demonstration replays the run (never the sonic tool's),
// the sonic tool has a run of its own, every other tool the main run.
enum class StartRoutine { Demo, Sonic, Main };
StartRoutine startRoutineFor(const ToolKind& kind, bool demoMode);
