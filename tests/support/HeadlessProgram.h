#pragma once
// What the programs that tests run and kill (tests/programs) share: with no screen, a message
// box is told on standard output ("message <prompt>") and answered Cancel, and the program's end
// flushes what it told before the process ends (code 3 for a normal end, so a test can tell it
// from a kill).

#include <cstdio>
#include <cstdlib>

#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"

namespace testing_support {

inline void tellBoxesAndEndOnStdout() {
    platform::setMessageBoxHandler([](const platform::MessageBoxCall& c) {
        std::printf("message %s\n", qPrintable(c.prompt));
        std::fflush(stdout);
        return vbCancel;
    });
    platform::setEndProgramHandler([](int code) {
        std::fflush(stdout);
        std::_Exit(code == 0 ? 3 : code);
    });
}

}  // namespace testing_support
