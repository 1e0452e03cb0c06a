// The tool parameters page's rules apart from the window: what it shows of a record, its spin
// buttons, and the record changes of its Update buttons on a real user database.

#include <gtest/gtest.h>

#include <QFile>

#include "ToolFixtures.h"
#include "platform/ErrorTrap.h"
#include "setup/ToolParameters.h"
#include "support/TarvikTest.h"

using namespace fixtures;

class ToolParametersTest : public TarvikTest {};

namespace {
// Whether every changed byte lies in [low, high] and at least one changed.
bool changedOnlyWithin(const QByteArray& before, const QByteArray& after, int low, int high) {
    // Both bounds are inclusive offsets from the start of the file. No change at all counts as
    // failure, so an update that silently writes nothing cannot pass. A run of changed bytes that
    // straddles a bound fails too, since both its ends are tested.
    const auto ranges = changedRanges(before, after);
    if (ranges.empty()) return false;
    for (const auto& [first, last] : ranges)
        if (first < low || last > high) return false;
    return true;
}
}  // namespace

TEST_F(ToolParametersTest, SensorListKeysAndTextsOfOneAndTwoModes) {
    const auto single = sensorItems(singleModeTool());
    ASSERT_EQ(single.size(), 3u);
    // A key is the mode times 100 plus the sensor number, both counted from 1, so 103 is sensor 3
    // of mode 1. keyMode and keySensor below take it apart again: 201 gives 2 and 1, and 120 gives
    // sensor 20.
    EXPECT_EQ(single[0].key, 101);
    EXPECT_EQ(single[2].key, 103);
    // The name keeps the record's padding to 20 characters, while modeSensorText trims it, as
    // "caliper " shows below.
    EXPECT_EQ(single[0].name, "TEMPERATURE         ");
    EXPECT_EQ(single[0].offsetText, "12.5");
    EXPECT_EQ(single[1].offsetText, "0");
    EXPECT_EQ(single[2].offsetText, "-3.25");

    std::vector<int> keys;
    for (const auto& item : sensorItems(dualModeTool())) keys.push_back(item.key);
    EXPECT_EQ(keys, std::vector<int>({101, 102, 103, 201, 202}));
    EXPECT_EQ(keyMode(201), 2);
    EXPECT_EQ(keySensor(201), 1);
    EXPECT_EQ(keySensor(120), 20);

    EXPECT_EQ(modeSensorText(dualModeTool(), 1), "CALIPER, GAMMA, RESISTIVITY");
    EXPECT_EQ(modeSensorText(dualModeTool(), 2), "TEMPERATURE, caliper");
    EXPECT_EQ(bridleNote(dualModeTool()), "NOTE : This tool uses a bridle of 150.5 cms");
    // A tool without a bridle gives no note at all, which is different from an empty one.
    EXPECT_FALSE(bridleNote(singleModeTool()).has_value());
}

TEST_F(ToolParametersTest, ThresholdLevelIsTheWholeNumberBeforeAnyComma) {
    const std::pair<const char*, int> cases[] = {
        {"20,250", 20},
        {"15", 15},
        {"", 0},
        {"          ", 0},
        {" 35 ,5", 35},
        {"x", 0},
        // A database level no Integer holds is held at its end, not a fault.
        {"99999,5", 32767},
        {"-1e9", -32768},
        {"1e400", 0}};
    // Blanks around the number are dropped and text that is no number reads as 0. Whole numbers
    // out of range stop at the nearest end, but "1e400" is too large even for a double and so
    // gives 0, not 32767.
    for (const auto& [text, level] : cases) EXPECT_EQ(thresholdLevel(text), level) << text;
}

TEST_F(ToolParametersTest, SpinButtonsStepWithinTheirBounds) {
    struct Case {
        const char* kind;
        const char* text;
        bool up;
        const char* expected;
    };
    // Vek4 and threshold values move by 5 and stop at 20 to 95 and 5 to 50: "PA22" down would be
    // 17 and is held at 20, "48" up would be 53 and is held at 50. The lower Vek4 bound does not
    // lift a value on its way up, so "PA05" becomes "PA10". Text other than "PA" and two digits
    // comes back unchanged. Vek2 only switches between its A24 and A40 commands, and drops
    // anything typed after a command it recognises.
    const Case cases[] = {
        {"vek4", "PA22", false, "PA20"},
        {"vek4", "PA20", false, "PA20"},
        {"vek4", "PA93", true, "PA95"},
        {"vek4", "PA95", true, "PA95"},
        {"vek4", " PA50 ", false, "PA45"},
        {"vek4", "PA05", true, "PA10"},
        {"vek4", "PA0", true, "PA0"},
        {"vek4", "PE50", true, "PE50"},
        {"vek4", "PA500", false, "PA500"},
        {"vek4", "", true, ""},
        {"vek2", "P1+A,A40", false, "P1+A,A24"},
        {"vek2", "P1+A,A24", false, "P1+A,A24"},
        {"vek2", "P1+A,A24", true, "P1+A,A40"},
        {"vek2", " P1+A,A24 x", true, "P1+A,A40"},
        {"vek2", "PA50", true, "PA50"},
        {"vek2", "PA50", false, "PA50"},
        {"thresh", "12", false, "7"},
        {"thresh", "5", false, "5"},
        {"thresh", "7", false, "5"},
        {"thresh", "48", true, "50"},
        {"thresh", "50", true, "50"},
        {"thresh", "20", true, "25"},
    };
    for (const auto& c : cases) {
        // Made a QString because comparing two const char pointers with == would compare addresses
        // and not text.
        const QString kind = c.kind;
        const QString got = kind == "vek4"   ? vek4Spin(c.text, c.up)
                            : kind == "vek2" ? vek2Spin(c.text, c.up)
                                             : thresholdSpin(c.text, c.up);
        EXPECT_EQ(got, c.expected) << c.kind << " '" << c.text << "' " << (c.up ? "up" : "down");
    }
}

TEST_F(ToolParametersTest, CaliperAndTemperatureUnitsChooseTheirCaptionAndOption) {
    struct Case {
        const char* units;
        const char* caliper;
        int caliperOption;
        const char* temperature;
        int temperatureOption;
    };
    // Units that are not recognised appear in the caption as they stand and select option 0. "mm"
    // is such a case: only "mms" becomes "Millimetres". For temperature, only "Deg F" selects
    // option 1.
    const Case cases[] = {
        {"mms", "Millimetres", 0, "mms", 0},
        {"cms", "Centimetres", 1, "cms", 0},
        {"inches", "Inches", 2, "inches", 0},
        {"mm", "mm", 0, "mm", 0},
        {"", "", 0, "", 0},
        {"Deg C", "Deg C", 0, "Degrees Centigrade", 0},
        {"Deg F", "Deg F", 0, "Degrees Fahrenheit", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(caliperChoice(c.units).caption,
                  QString("Current caliper units are ") + c.caliper);
        EXPECT_EQ(caliperChoice(c.units).option, c.caliperOption) << c.units;
        EXPECT_EQ(temperatureChoice(c.units).caption,
                  QString("Current temperature units are ") + c.temperature);
        EXPECT_EQ(temperatureChoice(c.units).option, c.temperatureOption) << c.units;
    }
    // The last caliper wins, mode 2 included for a dual-mode tool; temperature looks at mode 1
    // only and not at the differential sensor.
    EXPECT_EQ(caliperUnits(dualModeTool()), "inches");
    // Absence is told in two ways: no caliper gives an empty string, no temperature sensor gives
    // an empty optional.
    EXPECT_EQ(caliperUnits(singleModeTool()), "");
    EXPECT_FALSE(temperatureUnits(dualModeTool()).has_value());
    EXPECT_EQ(temperatureUnits(singleModeTool()), "Deg C");
    ToolRecord onlyDifferential = tool("K9", "x", {{"DIFFERENTIAL TEMP.", "Deg C"}});
    EXPECT_FALSE(temperatureUnits(onlyDifferential).has_value());
}

TEST_F(ToolParametersTest, EachUpdateChangesOnlyItsFieldsBytesInTheUserDatabase) {
    // Tool 2 (position 1) is changed; its record starts at 128 + 4000.
    const int rec = 128 + 4000;
    // Offsets count from the start of the tool's record, which is at 128 + 4000 = 4128 in the file
    // for position 1.
    struct Case {
        const char* what;
        std::function<void(ToolRecord&)> change;
        int low, high;  // changed bytes within the record, or low < 0 for none
    };
    // The two modes' values for one sensor lie next to each other: key 101 has the four bytes from
    // 1582 and key 201 the four from 1586. The unit changes may touch several sensors, so they are
    // held to the whole span in front of the offsets, 942 to 1581.
    const Case cases[] = {
        {"offset 12.5 of key 101", [](ToolRecord& t) { setSensorOffset(t, 101, 12.75f); }, 1582,
         1585},
        {"offset of key 201", [](ToolRecord& t) { setSensorOffset(t, 201, 7.0f); }, 1586, 1589},
        {"threshold of mode 2", [](ToolRecord& t) { setThresholdLevel(t, 2, "15"); }, 3332, 3341},
        {"power of mode 2",
         [](ToolRecord& t) {
             setPowerCommands(t, 2, {"P1+A,A24", "P1+A,A24"}, {"PA20", "PA25", "PA30", "PA35"});
         },
         3212, 3321},
        {"caliper to cms", [](ToolRecord& t) { setCaliperUnits(t, 1); }, 942, 1581},
        {"temperature to Deg C", [](ToolRecord& t) { setTemperatureUnits(t, 0); }, 942, 1581},
        {"caliper, no option set", [](ToolRecord& t) { setCaliperUnits(t, -1); }, -1, -1},
    };
    for (const auto& c : cases) {
        // Written afresh for each case, so that one case's change cannot show up in the next one's
        // comparison. The tool before and the winch after the changed record let a write that
        // strays either way be seen.
        writeUser({singleModeTool(), dualModeTool()}, {winch("W1", "Winch", "W-1")});
        const QByteArray before = fileBytes(userDatabasePath());
        ASSERT_TRUE(changeUserTool(1, c.change)) << c.what;
        const QByteArray after = fileBytes(userDatabasePath());
        ASSERT_EQ(after.size(), before.size());
        // With no option chosen (-1) the update still reports success, yet the file must stay the
        // same byte for byte.
        if (c.low < 0)
            EXPECT_EQ(after, before) << c.what;
        else
            EXPECT_TRUE(changedOnlyWithin(before, after, rec + c.low, rec + c.high)) << c.what;
    }
    // A single-mode tool with no caliper keeps its bytes.
    writeUser({singleModeTool()}, {});
    const QByteArray before = fileBytes(userDatabasePath());
    ASSERT_TRUE(changeUserTool(0, [](ToolRecord& t) { setCaliperUnits(t, 2); }));
    EXPECT_EQ(fileBytes(userDatabasePath()), before);
}

TEST_F(ToolParametersTest, UpdatedFieldsReadBackAsTheRulesSay) {
    writeUser({singleModeTool(), dualModeTool()}, {});
    // Reads the file again on every call, so the expectations test what was stored and not a
    // record in memory.
    auto stored = [] { return readToolDatabase(userDatabasePath()).tools; };

    for (const float value : {12.5f, 7.0f, 0.0f, -2.0f}) {
        ASSERT_TRUE(changeUserTool(0, [&](ToolRecord& t) { setSensorOffset(t, 102, value); }));
        EXPECT_EQ(stored()[0].SensorOffset(1, 2), value);
    }

    // A command with one level keeps one and a command with two gets the new level in both places:
    // "20,20" becomes "15,15". For the single-mode tool below, "20,250" also becomes "15,15", so
    // the old second level is lost.
    ASSERT_TRUE(changeUserTool(1, [](ToolRecord& t) {
        setThresholdLevel(t, 1, "15");
        setThresholdLevel(t, 2, " 15 ");
    }));
    EXPECT_EQ(stored()[1].ThresholdCommand(1).str(), "15        ");
    EXPECT_EQ(stored()[1].ThresholdCommand(2).str(), "15,15     ");
    ASSERT_TRUE(changeUserTool(0, [](ToolRecord& t) { setThresholdLevel(t, 1, "15"); }));
    EXPECT_EQ(stored()[0].ThresholdCommand(1).trimmed(), "15,15");

    // Commands are stored as typed, without checking or trimming, then cut or padded with blanks
    // to 10 characters. An empty text therefore blanks the field instead of leaving the old
    // command there.
    ASSERT_TRUE(changeUserTool(1, [](ToolRecord& t) {
        setPowerCommands(t, 2, {"P1+A,A24xyz", " PA5"}, {"PA20", "", "PA30", "PA35"});
    }));
    const ToolRecord d = stored()[1];
    EXPECT_EQ(d.PowerCommandVek2(2, 1).str(), "P1+A,A24xy");  // cut to 10
    EXPECT_EQ(d.PowerCommandVek2(2, 2).str(), " PA5      ");  // as typed
    EXPECT_EQ(d.PowerCommandVek4(2, 2).str(), "          ");
    EXPECT_EQ(d.PowerCommandVek2(1, 1).str(), "P1+A,A40  ");  // mode 1 untouched
    EXPECT_EQ(d.PowerCommandVek4(1, 4).str(), "PA50      ");

    // Both setters go through both modes, and the caliper is found despite the lower case and
    // trailing blank of "caliper ". The temperature setter reaches further than temperatureUnits,
    // which finds nothing in this tool because its only temperature sensor is in mode 2.
    ASSERT_TRUE(changeUserTool(1, [](ToolRecord& t) {
        setCaliperUnits(t, 1);
        setTemperatureUnits(t, 0);
    }));
    const ToolRecord u = stored()[1];
    EXPECT_EQ(u.SensorUnits(1, 1).trimmed(), "cms");
    EXPECT_EQ(u.SensorUnits(2, 2).trimmed(), "cms");    // "caliper " of mode 2
    EXPECT_EQ(u.SensorUnits(2, 1).trimmed(), "Deg C");  // mode-2 temperature
    EXPECT_EQ(u.SensorUnits(1, 2).trimmed(), "API");

    ASSERT_TRUE(changeUserTool(0, [](ToolRecord& t) { setTemperatureUnits(t, 1); }));
    const ToolRecord s = stored()[0];
    EXPECT_EQ(s.SensorUnits(1, 1).trimmed(), "Deg F");
    EXPECT_EQ(s.SensorUnits(1, 3).trimmed(), "Deg F");  // the differential sensor too
    EXPECT_EQ(s.SensorUnits(1, 2).trimmed(), "uS/cm");
}

TEST_F(ToolParametersTest, NoDatabaseNoToolThereOrAReadOnlyFileWritesNothing) {
    // Shows whether the change was ever called: a refusal must come before the record is handed
    // over, not merely before the write.
    bool ran = false;
    auto change = [&](ToolRecord&) { ran = true; };
    EXPECT_FALSE(changeUserTool(0, change));  // no user database
    // A damaged user database: told, and never written.
    writeUser({singleModeTool()}, {}, header("nan"));
    const QByteArray damaged = fileBytes(userDatabasePath());
    msgbox.expect(vbOK, "its version \"nan\" is not a version number");
    EXPECT_FALSE(changeUserTool(0, change));
    EXPECT_EQ(fileBytes(userDatabasePath()), damaged);
    writeUser({singleModeTool()}, {});
    const QByteArray before = fileBytes(userDatabasePath());
    // Positions count from 0 and the file holds one tool, so 1 is just past the end.
    for (int position : {-1, 1, 7}) EXPECT_FALSE(changeUserTool(position, change)) << position;
    // Looked at before the read-only case, so it makes no claim about whether the change runs
    // there.
    EXPECT_FALSE(ran);
    EXPECT_EQ(fileBytes(userDatabasePath()), before);

    // A file the operator made read-only is refused, not replaced.
    QFile::setPermissions(userDatabasePath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Unlike the refusals above, which return false, a read-only file raises a fault that the
    // caller has to handle.
    EXPECT_EQ(faultNumberOf([&] { changeUserTool(0, change); }), platform::errPermissionDenied);
    EXPECT_EQ(fileBytes(userDatabasePath()), before);
    // Had the file been swapped for a new one, the bytes could still match, but the owner's write
    // permission would probably be back.
    EXPECT_FALSE(QFile::permissions(userDatabasePath()) & QFileDevice::WriteOwner);
}
