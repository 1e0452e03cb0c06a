#include "state/PrintState.h"

#include "platform/SharedState.h"

PrintState& printState() {
    return platform::ownedState<PrintState>();
}
