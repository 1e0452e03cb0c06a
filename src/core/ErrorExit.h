#pragma once
// The common error exit: a trapped fault is reported in the error window and the errors file,
// and the program closes down.

#include <functional>

#include "platform/ErrorTrap.h"

// What the error exit needs of the shell: what the fault must not leave running ended first (a
// box streaming or a tool powered is stopped and powered down, as Stop does), the error window,
// shown modally (its load writes the report), and the close-down of the program (which does not
// return). The report names the fault's routine, step and window whatever the first part did.
struct ErrorExitWindow {
    std::function<void()> endWhatRuns;
    std::function<void()> showReport;
    std::function<void()> closeDown;
};

// Registers the error exit with the platform layer; the program calls it at start-up, before
// any trapped routine runs. An error exit without its window ends with the platform's plain
// message.
void installErrorExit(ErrorExitWindow window);

// Beeps, ends what the fault must not leave running, shows the error window (whose load writes
// the report) and closes the program down. Does not return.
[[noreturn]] void showerrorandexit();

// The fault the error exit is reporting (an application-defined fault when it was called with
// none).
platform::RuntimeFault faultBeingHandled();
