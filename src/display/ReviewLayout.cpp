/*
 * Hands out the one shared ReviewLayout by reference, so callers can change it.
 */
#include "display/ReviewLayout.h"

#include "platform/SharedState.h"

ReviewLayout& reviewLayout() {
    return platform::ownedState<ReviewLayout>();
}
