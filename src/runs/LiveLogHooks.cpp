/*
 * Holds the shared drawing hooks and picks one per redraw: depth sampling calls the depth hook,
 * any other method the time hook.
 */
#include "runs/LiveLogHooks.h"

#include "core/AppState.h"
#include "platform/SharedState.h"

LiveLogHooks& liveLogHooks() {
    return platform::ownedState<LiveLogHooks>();
}

void redrawLiveLogs() {
    const LiveLogHooks& hooks = liveLogHooks();
    (settings().LoggingMethod == ::SamplingMethod::Depth ? hooks.drawacquiredepthlogs
                                                         : hooks.drawacquiretimelogs)();
}
