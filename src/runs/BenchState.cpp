#include "runs/BenchState.h"

#include "platform/SharedState.h"

BenchState& benchState() {
    return platform::ownedState<BenchState>();
}
