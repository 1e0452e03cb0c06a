/*
 * Turns a trapped fault into the error window followed by the close-down. The installed handler
 * stores the fault in shared state before it starts the report, because the window takes no
 * argument and the fault is fetched from that state. A flag marks that reporting has begun, so a
 * second fault takes the short way out instead of opening the window again.
 */
#include "app/ErrorExit.h"

#include <optional>

#include "app/CloseProgram.h"
#include "app/frmERROR.h"
#include "platform/MsgBox.h"
#include "platform/SharedState.h"

namespace {
struct ErrorExitState {
    std::optional<platform::RuntimeFault> fault;
    bool reporting = false;
};
ErrorExitState& state() {
    return platform::ownedState<ErrorExitState>();
}

// A fault while the error itself is being reported: the platform's plain message and the end.
[[noreturn]] void plainExit(const platform::RuntimeFault& fault) {
    // The handler is removed first; otherwise the platform's exit would call back into this one.
    platform::setErrorExitHandler({});
    platform::errorExit(fault);
}
}  // namespace

platform::RuntimeFault faultBeingHandled() {
    return state().fault.value_or(platform::RuntimeFault(platform::errApplicationDefined));
}

void installErrorExit() {
    platform::setErrorExitHandler([](const platform::RuntimeFault& fault) {
        if (state().reporting) plainExit(fault);
        state().fault = fault;
        showerrorandexit();
    });
}

void showerrorandexit() {
    // Never set back, since no path from here returns to the program.
    state().reporting = true;
    try {
        Beep();
        frmERROR::instance().showModal();
        closeprogram();
    } catch (const platform::ProgramEnded&) {
        // The program's own end passes through here and must not be taken for a second fault.
        throw;
    } catch (const std::exception& e) {
        plainExit(platform::faultFrom(e));
    }
}
