#include "state/LinkState.h"

#include "platform/SharedState.h"

LinkState& linkState() { return platform::ownedState<LinkState>(); }
