#include "equipment/EquipmentState.h"

#include "core/RegistrySettings.h"
#include "core/SetupModel.h"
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
    setupModel().winchscalefactor.setText(text);
}

void SetupWinchControls::changed() const {
    SetupModel& m = setupModel();
    m.lbscalefactor.setVisible(lbscalefactorVisible);
    m.winchscalefactor.setVisible(winchscalefactorVisible);
    m.lbwinchname.setCaption(lbwinchname);
    m.newcablelength.setText(newcablelength);
    m.newscalefactor.setText(newscalefactor);
    m.comupdatedepthscaling.setEnabled(comupdatedepthscalingEnabled);
    m.comupdatewinch.setEnabled(comupdatewinchEnabled);
    if (onChanged) onChanged();
}
