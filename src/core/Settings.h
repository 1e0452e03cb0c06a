#pragma once
// The program's modes, states and units as values, not words. Each is kept as a word only where
// the settings store and the run files hold it; everywhere else the code compares these values.

// What the program is doing right now: idle, a winch run or a standby, a logging run, a motor
// tool's run, or the calibration workbench's test.
enum class ProgramState { Off, Standby, RunWinch, Acquire, Caliper, FluidSampler, CalibTest };

// The program's mode: data review, logging with the box, the calibration workbench with a box,
// a demonstration, or printing while the print window is open.
enum class ProgramMode { Review, Acquire, CalibTest, Demo, Print };
