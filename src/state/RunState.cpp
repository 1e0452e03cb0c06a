/*
 * Hands out the run state and the run routines, both by reference.
 */
#include "state/RunState.h"

#include "platform/SharedState.h"

RunState& runState() {
    return platform::ownedState<RunState>();
}

RunRoutines& runRoutines() {
    return platform::ownedState<RunRoutines>();
}
