/*
 * Returns the table by reference, so single entries can be edited in place.
 */
#include "state/LiveDisplayTable.h"

#include "platform/SharedState.h"

LiveDisplayTable& liveDisplayTable() {
    return platform::ownedState<LiveDisplayTable>();
}
