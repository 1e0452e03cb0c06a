#include <gtest/gtest.h>

#include <cmath>

#include "SimOptions.h"
#include "ToolFromDatabase.h"
#include "VekBox.h"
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

// The data-format command sets how the box sends each sensor from then on, as the program reads
// the same list: for K120 on a Vek4 the program sends "IR11,S0" and decodes 12-bit values.
TEST_F(ToolFromDatabaseTest, TheDataFormatCommandSetsHowTheBoxSendsEachSensor) {
    BoxConfig config;
    QString error;
    ASSERT_TRUE(toolFromDatabase(shippedToolDatabase(), "K120", 1, config.tool, error));
    config.startDepth = 20.0;
    VekBox box(config);
    const auto words = [&box] {
        std::vector<quint16> out;
        for (quint16 w : box.currentScan(5000).channels) out.push_back(w);
        return out;
    };
    const auto expected = [&box] {
        std::vector<quint16> out;
        for (const ChannelSpec& ch : box.config().tool.channels)
            out.push_back(channelWord(ch, channelReading(ch, 20.0), 5000));
        return out;
    };
    const struct {
        const char* command;
        std::vector<int> types;
    } cases[] = {
        {"IR11,S0", {3, 3}},   // 12-bit values
        {"IH21,I21", {2, 2}},  // back to periods, factor 21
        {"iA1,Q", {1, 3}},    {"Ipr8", {5, 5}},
        {"IA1", {1, 4}},  // a sensor the list leaves out sends nothing
    };
    qint64 at = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        box.hostSends(QByteArray(c.command) + "\n", at, 9600);
        box.advanceTo(at += 100);
        std::vector<int> types;
        for (const ChannelSpec& ch : box.config().tool.channels) types.push_back(ch.formatType);
        EXPECT_EQ(types, c.types);
        EXPECT_EQ(words(), expected());
        for (const ChannelSpec& ch : box.config().tool.channels) {
            if (ch.formatType == 2) {
                EXPECT_DOUBLE_EQ(ch.factor, 21.0);
            }
            if (ch.formatType != 3) continue;
            // Every reading fits the 12 bits: the word read back signed is the reading.
            for (double depth = 0; depth < 12; depth += 0.25) {
                const double r = channelReading(ch, depth);
                EXPECT_LE(std::abs(r), 2047.0);
                int back = channelWord(ch, r, 5000);
                if (back > 2048) back -= 4096;
                EXPECT_EQ(back, std::lround(r));
            }
        }
    }
    EXPECT_EQ(box.commandTexts().size(), 5);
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
