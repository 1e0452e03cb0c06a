/*
 * Fetches the after-run hooks from the platform's owned state.
 */
#include "runs/AfterRunHooks.h"

#include "platform/SharedState.h"

// By reference: hooks are installed in place.
AfterRunHooks& afterRunHooks() {
    return platform::ownedState<AfterRunHooks>();
}
