/*
 * Works on the shared equipment state: one routine picks the current mode's threshold level, the
 * other rewrites the current tool's commands in memory. Tool, winch and mode index must be in
 * force before either is called.
 */
#include "runs/ToolCommandSetup.h"

#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "equipment/ToolWinchData.h"
#include "state/LinkState.h"

void CheckThreshholdlevel(QString& level) {
    const EquipmentState& eq = equipmentState();
    const ToolRecord& tool = eq.CurrentToolRec;
    const int m = eq.ToolModeIndex;
    const QString winch = eq.CurrentWinchRec.Description.trimmed();

    int slot = 0;
    for (int k = 1; k <= 3; ++k) {
        if (winch == tool.ThresholdWinch(k).trimmed()) slot = k;
    }
    level = slot > 0 ? tool.WinchThreshold(m, slot).str() : tool.ThresholdCommand(m).str();

    // The mode's name in any letter case.
    const ToolModeKind mode = toolModeOfField(tool.ModeName(m).str().toUpper());
    // The sensor count matters for PULSE alone. A stored "120  " in a MUX mode becomes "120,250".
    if ((mode == ToolModeKind::Pulse && tool.SensorCount(m) == 1) || mode == ToolModeKind::Mux)
        level = level.trimmed() + ",250";
}

void Vek_AdjustToolCommands() {
    EquipmentState& eq = equipmentState();
    ToolRecord& tool = eq.CurrentToolRec;
    if (!toolKindOf(tool.ToolID.str()).vek4Commands || linkState().VekModel != VekBoxModel::Vek4)
        return;

    for (int m = 1; m <= 2; ++m) {
        if (tool.ICommand(m).trimmed() == "H21,I21") tool.ICommand(m) = "R11,S0";
    }
    getcurrentsensorfactors();
    if (eq.CurrentWinchRec.WinchType != 4) return;
    for (int m = 1; m <= 2; ++m) {
        // Runs after the rewrite above, so a mode just changed from "H21,I21" gets "ER30" in all
        // four cable bands too.
        if (tool.ICommand(m).trimmed() != "R11,S0") continue;
        for (int band = 1; band <= 4; ++band) tool.PowerCommandVek4(m, band) = "ER30";
    }
}
