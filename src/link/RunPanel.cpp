/*
 * Gives access to the run panel's state and hooks, works out what the recording switch shows, and
 * carries a change of logging direction to the settings and equipment.
 */
#include "link/RunPanel.h"

#include "core/Settings.h"
#include "equipment/EquipmentState.h"
#include "platform/ErrorTrap.h"
#include "platform/SharedState.h"

RunPanel& runPanel() {
    return platform::ownedState<RunPanel>();
}

RecordingSwitchShown recordingSwitchShown(const RunPanel& panel, bool demoMode) {
    if (demoMode) return {false, QStringLiteral("Record data - OFF"), 12, false};
    return {panel.chkrecording, panel.chkrecordingCaption, panel.lbrecording, true};
}

// changed() runs before the settings and equipment take the new direction, so an onChanged handler
// must read it from the panel.
void swapLogDirection() {
    RunPanel& panel = runPanel();
    panel.direction = panel.direction == LogDirection::Up ? LogDirection::Down : LogDirection::Up;
    panel.changed();
    settings().LogDirection = panel.direction;
    equipmentState().LogDirection = panel.direction;
}

RunPanelHooks& runPanelHooks() {
    return platform::ownedState<RunPanelHooks>();
}

void clearlogdisplayFromRun() {
    runPanelHooks().clearlogdisplay();
}

void setprogrammodeFromRun(ProgramMode mode) {
    runPanelHooks().setprogrammode(mode);
}
