/*
 * Hands callers the hook table by reference, as platform::ownedState supplies it.
 */
#include "app/IntroScreenHooks.h"

#include "platform/SharedState.h"

IntroScreenHooks& introScreenHooks() {
    return platform::ownedState<IntroScreenHooks>();
}
