#include <gtest/gtest.h>

#include "SimOptions.h"
#include "ToolFromDatabase.h"
#include "equipment/EquipmentState.h"
#include "support/TarvikTest.h"

using namespace veksim;

namespace {

class ToolFromDatabaseTest : public TarvikTest {};

TEST_F(ToolFromDatabaseTest, ToolsOfTheShippedDatabaseSendTheChannelsTheProgramExpects) {
    struct Case {
        const char* code;
        int mode;
        int channels;
        int firstType;
        double firstFactor;
        bool firmware;
    } cases[] = {
        {"K101", 1, 1, 1, 1.0, false},   // gamma: counts
        {"K120", 1, 2, 2, 21.0, false},  // frequencies from periods, factor 21
        {"K284", 1, 11, 1, 1.0, true},   // five channels more than its sensors
        {"K305", 1, 8, 5, 1.0, true},    // four fewer: the program derives them
        {"K252", 2, 3, 1, 1.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        ToolSpec tool;
        QString error;
        ASSERT_TRUE(toolFromDatabase(shippedToolDatabase(), c.code, c.mode, tool, error))
            << error.toStdString();
        EXPECT_EQ(tool.id, c.code);
        ASSERT_EQ(int(tool.channels.size()), c.channels);
        EXPECT_EQ(tool.channels[0].formatType, c.firstType);
        EXPECT_DOUBLE_EQ(tool.channels[0].factor, c.firstFactor);
        EXPECT_EQ(!tool.firmware.isEmpty(), c.firmware);
        EXPECT_GT(tool.currentMa, 0);
    }
    // The program's own current tool is left as it was.
    EXPECT_TRUE(equipmentState().CurrentToolRec.ToolID.trimmed().isEmpty());
}

TEST_F(ToolFromDatabaseTest, MissingToolModeOrFileIsReported) {
    ToolSpec tool;
    QString error;
    EXPECT_FALSE(toolFromDatabase(shippedToolDatabase(), "K999", 1, tool, error));
    EXPECT_TRUE(error.contains("K999"));
    EXPECT_FALSE(toolFromDatabase(shippedToolDatabase(), "K101", 2, tool, error));
    EXPECT_FALSE(toolFromDatabase(root() + "/none.dat", "K101", 1, tool, error));
    SimOptions o;
    EXPECT_EQ(parseOptions({"--tool", "K120", "--current", "30"}, o), "");
    EXPECT_EQ(o.box.tool.channels.size(), 2u);
    EXPECT_EQ(o.box.tool.currentMa, 30.0);
    EXPECT_NE(parseOptions({"--tool", "K101", "--tools-db", root() + "/none.dat"}, o), "");
}

}  // namespace
