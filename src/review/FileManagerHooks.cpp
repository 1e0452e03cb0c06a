#include "review/FileManagerHooks.h"

#include "platform/SharedState.h"

FileManagerHooks& fileManagerHooks() {
    return platform::ownedState<FileManagerHooks>();
}
