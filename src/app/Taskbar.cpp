/*
 * Records in shared state whether the taskbar should be covered and passes the change to the main
 * screen only if that is loaded; the flag is set either way.
 */
#include "app/Taskbar.h"

#include "app/IntroScreen.h"
#include "platform/SharedState.h"

namespace {
struct TaskbarState {
    bool hidden = false;
};
TaskbarState& state() {
    return platform::ownedState<TaskbarState>();
}
}  // namespace

void hidetaskbar() {
    state().hidden = true;
    if (IntroScreen::isLoaded()) IntroScreen::instance().coverScreen(true);
}

void showtaskbar() {
    state().hidden = false;
    if (IntroScreen::isLoaded()) IntroScreen::instance().coverScreen(false);
}

bool taskbarHidden() {
    return state().hidden;
}
