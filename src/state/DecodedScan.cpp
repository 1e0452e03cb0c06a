/*
 * Hands out a reference, so decoders and readers work on the DecodedScan itself.
 */
#include "state/DecodedScan.h"

#include "platform/SharedState.h"

DecodedScan& decodedScan() {
    return platform::ownedState<DecodedScan>();
}
