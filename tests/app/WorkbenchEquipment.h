#pragma once
// The equipment of the workbench's end-to-end tests: a tool of the shipped database with serial
// number D-77 and the portable 250 m winch W250 (P-1), written as the user's and made current.

#include <gtest/gtest.h>

#include "../equipment/EquipmentFixtures.h"
#include "ToolFromDatabase.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"

inline void chooseBenchEquipment(const QString& code = "K210") {
    const ToolDatabase shipped = readToolDatabase(veksim::shippedToolDatabase());
    ToolRecord tool;
    WinchRecord winch;
    for (const ToolRecord& t : shipped.tools)
        if (t.ToolID.trimmed() == code) tool = t;
    for (const WinchRecord& w : shipped.winches)
        if (w.WinchID.trimmed() == "W250") winch = w;
    tool.SerialNumber = "D-77";
    winch.SerialNumber = "P-1";
    fixtures::writeUser({tool}, {winch});
    EquipmentState& eq = equipmentState();
    eq.CurrentTool = code + "  " + tool.Description.trimmed() + "  SN-D-77";
    eq.CurrentWinch = "W250  Minilog 250 m portable winch  SN-P-1";
    loadcurrentttoolwinch();
    ASSERT_EQ(eq.CurrentToolRec.ToolID.trimmed(), code);
    ASSERT_EQ(eq.CurrentWinchRec.WinchID.trimmed(), "W250");
}
