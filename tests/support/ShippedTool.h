#pragma once
// A tool of the shipped database made the current tool (mode 1, its sensor formats read), and
// the box's playing of it.

#include <gtest/gtest.h>

#include "ToolFromDatabase.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"

namespace testing_support {

inline veksim::ToolSpec useShippedTool(const char* code) {
    for (const ToolRecord& t : readToolDatabase(veksim::shippedToolDatabase()).tools) {
        if (t.ToolID.trimmed() == code) {
            equipmentState().CurrentToolRec = t;
            break;
        }
    }
    equipmentState().ToolModeIndex = 1;
    getcurrentsensorfactors();
    veksim::ToolSpec tool;
    QString error;
    EXPECT_TRUE(veksim::toolFromDatabase(veksim::shippedToolDatabase(), code, 1, tool, error));
    return tool;
}

}  // namespace testing_support
