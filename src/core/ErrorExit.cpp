#include "core/ErrorExit.h"

#include <optional>

#include "platform/MsgBox.h"
#include "platform/SharedState.h"

namespace {
struct ErrorExitState {
    std::optional<platform::RuntimeFault> fault;
    bool reporting = false;
    ErrorExitWindow window;
};
ErrorExitState& state() {
    return platform::ownedState<ErrorExitState>();
}

// A fault while the error itself is being reported: the platform's plain message and the end.
[[noreturn]] void plainExit(const platform::RuntimeFault& fault) {
    platform::setErrorExitHandler({});
    platform::errorExit(fault);
}
// Ends what the fault left running. The report is the fault's whatever happens here: a fault on
// the way is the fault's sequel and is not reported in its place.
void endWhatRuns(const std::function<void()>& end) {
    const platform::ErrorContext atFault = platform::errorContext();
    try {
        end();
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception&) {
    }
    platform::ErrorContext& c = platform::errorContext();
    c.RoutineName = atFault.RoutineName;
    c.FormContext = atFault.FormContext;
    c.RoutineStep = atFault.RoutineStep;
}

}  // namespace

platform::RuntimeFault faultBeingHandled() {
    return state().fault.value_or(platform::RuntimeFault(platform::errApplicationDefined));
}

void installErrorExit(ErrorExitWindow window) {
    state().window = std::move(window);
    platform::setErrorExitHandler([](const platform::RuntimeFault& fault) {
        if (state().reporting) plainExit(fault);
        state().fault = fault;
        showerrorandexit();
    });
}

void showerrorandexit() {
    state().reporting = true;
    try {
        const ErrorExitWindow& window = state().window;
        if (!window.showReport || !window.closeDown) plainExit(faultBeingHandled());
        Beep();
        if (window.endWhatRuns) endWhatRuns(window.endWhatRuns);
        window.showReport();
        window.closeDown();
        // A close-down that came back has not ended the program; the platform ends it.
        plainExit(faultBeingHandled());
    } catch (const platform::ProgramEnded&) {
        throw;
    } catch (const std::exception& e) {
        plainExit(platform::faultFrom(e));
    }
}
