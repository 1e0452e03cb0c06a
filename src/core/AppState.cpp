/*
 * Gives callers a reference to the shared AppState held by platform::ownedState.
 */
#include "core/AppState.h"

#include "platform/SharedState.h"

AppState& appState() {
    return platform::ownedState<AppState>();
}
