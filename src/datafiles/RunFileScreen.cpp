/*
 * Shares one screen pointer across the program through platform state; callers must check it for
 * nullptr before use.
 */
#include "datafiles/RunFileScreen.h"

#include "platform/SharedState.h"

namespace {
struct Installed {
    RunFileScreen* screen = nullptr;
};
}  // namespace

RunFileScreen* runFileScreen() {
    return platform::ownedState<Installed>().screen;
}

void setRunFileScreen(RunFileScreen* screen) {
    platform::ownedState<Installed>().screen = screen;
}
