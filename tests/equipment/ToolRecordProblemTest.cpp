// Which tool records the program refuses to use: one whose numbers would size a list or pick an
// element of its arrays beyond what they hold, each told by what is wrong with it.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "EquipmentFixtures.h"
#include "equipment/ToolDatabaseFile.h"

namespace {

// A density tool of two modes, the pair of mode 1 calibrated together as "DENSITY".
ToolRecord soundTool() {
    ToolRecord t = fixtures::tool("K210", "Triple detector", {{"SS", "cps"}, {"LS", "cps"}});
    // Any second-mode check depends on this: the 1 makes it a two-mode tool, and a case below sets
    // 0 to get a one-mode tool from the same record.
    t.DualMode = 1;
    t.SensorCount(2) = 1;
    t.CalibGroupName(1) = "DENSITY";
    // The first index is the mode, the second the place in the group, and the value a sensor
    // number counted from 1, so 0 names no sensor.
    t.CalibGroup(1, 1) = 1;
    // Places after this one stay unset. The case with a count of 20 brings them within the count
    // and is still accepted, so only the first place of a named group has to name a sensor.
    t.CalibGroup(1, 2) = 2;
    return t;
}

TEST(ToolRecordProblem, EachNumberBeyondItsArraysIsToldAndNoOther) {
    const struct {
        const char* what;
        std::function<void(ToolRecord&)> change;
        // No value means the record is accepted; otherwise the whole message must match, numbers
        // included.
        std::optional<QString> told;
    } cases[] = {
        {"sound", [](ToolRecord&) {}, std::nullopt},
        {"mode 1 count -5", [](ToolRecord& t) { t.SensorCount(1) = -5; },
         "its mode 1 has a sensor count of -5, where a mode has 0 to 20 sensors"},
        {"mode 1 count -1", [](ToolRecord& t) { t.SensorCount(1) = -1; },
         "its mode 1 has a sensor count of -1, where a mode has 0 to 20 sensors"},
        {"mode 1 count 21", [](ToolRecord& t) { t.SensorCount(1) = 21; },
         "its mode 1 has a sensor count of 21, where a mode has 0 to 20 sensors"},
        {"mode 2 count -5", [](ToolRecord& t) { t.SensorCount(2) = -5; },
         "its mode 2 has a sensor count of -5, where a mode has 0 to 20 sensors"},
        {"mode 1 count 0", [](ToolRecord& t) { t.SensorCount(1) = 0; }, std::nullopt},
        {"mode 1 count 20", [](ToolRecord& t) { t.SensorCount(1) = 20; }, std::nullopt},
        {"group place 2 names -1", [](ToolRecord& t) { t.CalibGroup(1, 2) = -1; },
         "place 2 of its mode 1 calibration group names sensor -1, where a mode has sensors 1 "
         "to 20"},
        {"group place 2 names 21", [](ToolRecord& t) { t.CalibGroup(1, 2) = 21; },
         "place 2 of its mode 1 calibration group names sensor 21, where a mode has sensors 1 "
         "to 20"},
        {"group place past the count names 99", [](ToolRecord& t) { t.CalibGroup(1, 3) = 99; },
         std::nullopt},
        {"named group with no first sensor", [](ToolRecord& t) { t.CalibGroup(1, 1) = 0; },
         "its mode 1 calibration group \"DENSITY\" names no sensor in its first place"},
        {"group of a second mode the tool does not work in",
         [](ToolRecord& t) {
             // With one mode left, the group named next is ignored although its first place names
             // no sensor. The following case names the same group but keeps both modes, and is
             // refused.
             t.DualMode = 0;
             t.CalibGroupName(2) = "PAIR";
         },
         std::nullopt},
        {"group of a second mode the tool works in",
         [](ToolRecord& t) { t.CalibGroupName(2) = "PAIR"; },
         "its mode 2 calibration group \"PAIR\" names no sensor in its first place"},
    };
    for (const auto& c : cases) {
        // A fresh record for each case keeps one change from reaching the next, so a message can
        // come only from that case's own change.
        ToolRecord t = soundTool();
        c.change(t);
        // Both sides fall back to "none", so an accepted record compares as plain text and a
        // mismatch shows the message.
        EXPECT_EQ(toolRecordProblem(t).value_or("none"), c.told.value_or("none")) << c.what;
    }
}

}  // namespace
