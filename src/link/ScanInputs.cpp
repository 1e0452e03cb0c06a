#include "link/ScanInputs.h"

#include "platform/SharedState.h"

namespace scaninputs {
Pending& pending() {
    return platform::ownedState<Pending>();
}
void blinkDataLamp() {}
}  // namespace scaninputs
