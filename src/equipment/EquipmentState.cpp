/*
 * Holds the shared equipment state and links it to the settings store, whose hooks read and write
 * the current tool and winch here.
 */
#include "equipment/EquipmentState.h"

#include "core/RegistrySettings.h"
#include "platform/SharedState.h"

EquipmentState& equipmentState() {
    return platform::ownedState<EquipmentState>();
}

void installStoredEquipment() {
    StoredSettingsHooks& h = storedSettingsHooks();
    h.setCurrentToolWinch = [](const QString& tool, const QString& winch) {
        EquipmentState& eq = equipmentState();
        eq.CurrentTool = tool;
        eq.CurrentWinch = winch;
    };
    h.currentTool = [] { return equipmentState().CurrentTool; };
    h.currentWinch = [] { return equipmentState().CurrentWinch; };
}

void showWinchDepthFactor(const QString& text) {
    settings().WinchScaleFactor = text;
}

void SetupWinchControls::changed() {
    // Set before the call, so that a view asking during onChanged already finds it true.
    everChanged = true;
    if (onChanged) onChanged();
}
