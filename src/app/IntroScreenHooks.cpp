#include "app/IntroScreenHooks.h"

#include "core/AppState.h"
#include "platform/SharedState.h"

IntroScreenHooks& introScreenHooks() {
    return platform::ownedState<IntroScreenHooks>();
}

void redrawLiveLogs() {
    const IntroScreenHooks& hooks = introScreenHooks();
    callHook(appState().LoggingMethod == "DEPTH" ? hooks.drawacquiredepthlogs
                                                 : hooks.drawacquiretimelogs);
}
