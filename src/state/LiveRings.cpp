/*
 * Returns the rings by reference, which spares copying their four large vectors.
 */
#include "state/LiveRings.h"

#include "platform/SharedState.h"

LiveRings& liveRings() {
    return platform::ownedState<LiveRings>();
}
