/*
 * Gives callers the DisplayState by reference, so their changes land in it.
 */
#include "state/DisplayState.h"

#include "platform/SharedState.h"

DisplayState& displayState() {
    return platform::ownedState<DisplayState>();
}
