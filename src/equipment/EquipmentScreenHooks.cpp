/*
 * Hands out the one shared set of main screen hooks.
 */
#include "equipment/EquipmentScreenHooks.h"

#include "platform/SharedState.h"

EquipmentScreenHooks& equipmentScreenHooks() {
    return platform::ownedState<EquipmentScreenHooks>();
}
