// The workbench's sensor lists for a mode of the current tool: ungrouped sensors, then the group
// as one entry with its units, channels and members.

#include <algorithm>
#include <vector>

#include "calibration/CalibSensorLists.h"
#include "support/ShippedTool.h"
#include "support/TarvikTest.h"

namespace {

class CalibSensorListsTest : public TarvikTest {};

// Six sensors in mode 1; sensors 3, 4 and 5 are calibrated together in slots 1 to 3.
ToolRecord sixSensorTool() {
    ToolRecord t;
    t.ToolID = "K999";
    t.SensorCount(1) = 6;
    const char* units[] = {"cps", "mV", "g/cc", "kg/m3", "t/m3", "API"};
    for (int s = 1; s <= 6; ++s) {
        t.SensorName(1, s) = QString("SENSOR %1").arg(s);
        t.SensorUnits(1, s) = units[s - 1];
    }
    t.CalibGroupName(1) = "  THREE TOGETHER";
    t.CalibGroup(1, 1) = 3;
    t.CalibGroup(1, 2) = 4;
    t.CalibGroup(1, 3) = 5;
    return t;
}

TEST_F(CalibSensorListsTest, AGroupIsOneEntryAfterTheUngroupedSensors) {
    const ToolRecord t = sixSensorTool();
    const CalibSensorLists lists = calibSensorLists(t, 1);
    ASSERT_EQ(lists.names.size(), 4);
    EXPECT_EQ(lists.names[0], t.SensorName(1, 1).str());
    EXPECT_EQ(lists.names[1], t.SensorName(1, 2).str());
    EXPECT_EQ(lists.names[2], t.SensorName(1, 6).str());
    EXPECT_EQ(lists.names[3], QString("THREE TOGETHER").leftJustified(30));
    ASSERT_EQ(lists.units.size(), 4u);
    EXPECT_EQ(lists.units[2].second, " 6");
    EXPECT_EQ(lists.units[2].key, 1);
    const platform::ListRow& group = lists.units[3];
    EXPECT_EQ(group.display, QString("g/cc").leftJustified(16));  // the units of sensor 3
    EXPECT_EQ(group.second, " 3, 4, 5");
    EXPECT_EQ(group.second.size(), 8);
    EXPECT_EQ(group.key, 3);
    EXPECT_EQ(lists.members, QStringList({t.SensorName(1, 3).str(), t.SensorName(1, 4).str(),
                                          t.SensorName(1, 5).str()}));
    EXPECT_EQ(calibGroupMemberCount(t, 1), 3);
}

TEST_F(CalibSensorListsTest, AModeWithoutAGroupListsEverySensorAlone) {
    ToolRecord t = sixSensorTool();
    t.CalibGroupName(1) = "";
    const CalibSensorLists lists = calibSensorLists(t, 1);
    EXPECT_EQ(lists.names.size(), 6);
    for (const auto& row : lists.units) EXPECT_EQ(row.key, 1);
    EXPECT_TRUE(lists.members.isEmpty());
}

TEST_F(CalibSensorListsTest, TheTripleDensityToolOffersGammaAndItsDensityPair) {
    testing_support::useShippedTool("K210");
    const ToolRecord& t = equipmentState().CurrentToolRec;
    const CalibSensorLists lists = calibSensorLists(t, 1);
    ASSERT_EQ(lists.names.size(), 2);
    EXPECT_EQ(lists.names[0].trimmed(), "GAMMA");
    EXPECT_EQ(lists.names[1].trimmed(), "DENSITY");
    EXPECT_EQ(lists.units[1].second, " 2, 3");
    EXPECT_EQ(lists.units[1].key, 2);
    EXPECT_TRUE(isGammaEntry(lists.names[0]));  // the database writes it in capitals
    EXPECT_FALSE(isGammaEntry(lists.names[1]));
}

TEST_F(CalibSensorListsTest, FormatType4SensorsStayOffTheTestListsOnlyWhenLoading) {
    // Sensors that give no value (format type 4) are left off the lists the window's loading
    // fills, wherever they stand; the mode's caption names every sensor of the mode, loading or
    // switching, as the other mode's does (it named five of six, with a trailing comma).
    const ToolRecord t = sixSensorTool();
    const QString all = "SENSOR 1, SENSOR 2, SENSOR 3, SENSOR 4, SENSOR 5, SENSOR 6";
    for (const std::vector<int>& noValue : {std::vector<int>{6}, {2, 6}, {1, 3, 4}}) {
        OneBased<qint16, 20> formats;
        for (int s : noValue) formats(s) = 4;
        const TestSensorNames loading = testSensorNames(t, 1, &formats);
        QStringList listed;
        for (const QString& name : loading.names) listed << name.trimmed();
        QStringList expected;
        for (int s = 1; s <= 6; ++s)
            if (std::find(noValue.begin(), noValue.end(), s) == noValue.end())
                expected << QString("SENSOR %1").arg(s);
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(loading.caption, all);
    }
    const TestSensorNames switched = testSensorNames(t, 1);
    EXPECT_EQ(switched.names.size(), 6);
    EXPECT_EQ(switched.caption, all);
}

TEST_F(CalibSensorListsTest, EntryNamesAreComparedWithoutRegardToCase) {
    for (const char* name : {"Gamma", "GAMMA", " gamma  "}) EXPECT_TRUE(isGammaEntry(name)) << name;
    for (const char* name : {"Caliper", "CALIPER              "})
        EXPECT_TRUE(isCaliperEntry(name)) << name;
    EXPECT_FALSE(isGammaEntry("GAMMA 2"));
}

}  // namespace
