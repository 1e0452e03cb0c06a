#include "datafiles/LoadedLogStore.h"

#include "platform/SharedState.h"

LoadedLogStore& loadedLogStore() {
    return platform::ownedState<LoadedLogStore>();
}
