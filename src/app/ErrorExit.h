#pragma once
// The common error exit: a trapped fault is reported in the error window and the errors file,
// and the program closes down.

#include "platform/ErrorTrap.h"

// Registers the error exit with the platform layer; the program calls it at start-up, before
// any trapped routine runs.
void installErrorExit();

// Beeps, shows the error window (whose load writes the report) and closes the program down.
// Does not return.
[[noreturn]] void showerrorandexit();

// The fault the error exit is reporting (an application-defined fault when it was called with
// none).
platform::RuntimeFault faultBeingHandled();
