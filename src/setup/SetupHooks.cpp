/*
 * Gives installers and callers access to the SetupHooks in platform state.
 */
#include "setup/SetupHooks.h"

#include "platform/SharedState.h"

SetupHooks& setupHooks() {
    return platform::ownedState<SetupHooks>();
}
