#include "display/ReviewDisplayTable.h"

#include "platform/SharedState.h"

ReviewDisplayTable& reviewDisplayTable() {
    return platform::ownedState<ReviewDisplayTable>();
}
