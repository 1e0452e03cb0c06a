#include "setup/SetupHooks.h"

#include "platform/SharedState.h"
#include "platform/SystemInfo.h"

int screenWidthPixels() {
    return platform::screenFacts().widthPx;
}

SetupHooks& setupHooks() {
    return platform::ownedState<SetupHooks>();
}
