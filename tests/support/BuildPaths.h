#pragma once

#include <QString>

namespace testing_support {

// The folder the tests were built in (holds the program and the staged program folder).
QString buildDir();
// The source tree the tests were built from.
QString sourceDir();
// The simulated box's program.
QString vekSimProgram();
// A logging run with no screen (tests/programs/acquire-run-headless.cpp).
QString headlessRunProgram();
// Calibration saves in a loop (tests/programs/calibration-save-loop.cpp).
QString calibrationSaveLoopProgram();
// Log edits in a loop (tests/programs/log-edit-loop.cpp).
QString logEditLoopProgram();

}  // namespace testing_support
