#include "equipment/EquipmentState.h"

#include "platform/SharedState.h"

EquipmentState& equipmentState() {
    return platform::ownedState<EquipmentState>();
}
