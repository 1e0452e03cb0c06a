#include "equipment/EquipmentState.h"

#include "core/SetupModel.h"
#include "platform/SharedState.h"

EquipmentState& equipmentState() {
    return platform::ownedState<EquipmentState>();
}

void SetupWinchControls::changed() const {
    SetupModel& m = setupModel();
    m.lbscalefactor.setVisible(lbscalefactorVisible);
    m.winchscalefactor.setVisible(winchscalefactorVisible);
    m.winchscalefactor.setText(winchscalefactor);
    m.lbwinchname.setCaption(lbwinchname);
    m.newcablelength.setText(newcablelength);
    m.newscalefactor.setText(newscalefactor);
    m.comupdatedepthscaling.setEnabled(comupdatedepthscalingEnabled);
    m.comupdatewinch.setEnabled(comupdatewinchEnabled);
    if (onChanged) onChanged();
}
