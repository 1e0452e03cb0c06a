/*
 * Hands out the calibration workbench's shared state through platform::ownedState.
 */
#include "calibration/CalibState.h"

#include "platform/SharedState.h"

CalibState& calibState() {
    return platform::ownedState<CalibState>();
}
