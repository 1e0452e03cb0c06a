// The shipped factory database: it loads, lists every tool and winch, every tool loads as the
// current tool, and its values fit what the box link, the runs and the workbench send and expect.

#include <QRegularExpression>

#include <map>

#include "equipment/EquipmentState.h"
#include "equipment/PolyCalibration.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "platform/Controls.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "support/TarvikTest.h"

namespace {

// Sets up the program folder from the shipped files and offers two views of the equipment: db
// holds the records read straight from the factory file, eq is the shared state that the functions
// under test work on. Tests drive those functions and hold the result against db, whose record
// order also gives the 1-based indexes of tools and winches.
class FactoryDatabase : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // The program folder as the first start makes it from the shipped files.
        ASSERT_TRUE(platform::ensureProgramFolder());
        // A fatal failure in SetUp keeps the test body from running, so a database that was not
        // staged is reported here once instead of as many failures on empty lists.
        ASSERT_TRUE(QFileInfo::exists(factoryDatabasePath())) << "not staged by the build";
        db = readToolDatabase(factoryDatabasePath());
    }
    ToolDatabase db;
    EquipmentState& eq = equipmentState();
};

bool isVek2Power(const QString& c) {
    return c == "P1+A,A24" || c == "P1+A,A40";
}

// Takes exactly two digits, from 20 to 95 in steps of 5: PA35 passes, while PA15, PA37 and PA100
// fail. The caller trims the padding first, because the pattern is anchored at both ends.
bool isVek4Power(const QString& c) {
    static const QRegularExpression pa("^PA(\\d\\d)$");
    const auto m = pa.match(c);
    if (!m.hasMatch()) return false;
    const int n = m.captured(1).toInt();
    return n >= 20 && n <= 95 && n % 5 == 0;
}

}  // namespace

TEST_F(FactoryDatabase, LoadsAndListsEveryToolAndWinch) {
    getdatabasecriticalversion();
    EXPECT_GT(eq.FactoryDBVersion, 0.0f);
    // The comparison is strict: a critical version equal to the factory version fails too.
    EXPECT_LT(eq.CriticalDBVersion, eq.FactoryDBVersion);
    EXPECT_FALSE(userdatabaseoutdated());

    platform::SBList list;
    platform::ComboBox combo{platform::ComboBox::DropdownList};
    QString heading;
    loadcorvantoollist(list, combo, heading);
    EXPECT_TRUE(heading.startsWith("CORVAN Winch and Tool database version "));
    ASSERT_EQ(list.ListCount(), int(db.tools.size()));
    // The same list and combo are used again, so the count below holds only if the winches replace
    // the tool rows instead of being added to them.
    loadcorvanwinchlist(list, combo);
    EXPECT_EQ(list.ListCount(), int(db.winches.size()));
    // The size must match to the byte, so a cut-off record or trailing bytes fail. With 12 tools
    // and 3 winches it would be 128 + 48000 + 3072 = 51200.
    EXPECT_EQ(QFileInfo(factoryDatabasePath()).size(),
              128 + 4000 * qint64(db.tools.size()) + 1024 * qint64(db.winches.size()));
}

TEST_F(FactoryDatabase, HoldsEveryKindOfToolTheProgramHandles) {
    // The pointers lead into db.tools, so that vector must not change while the map is used. If
    // two tools shared a code, the later one would win.
    std::map<QString, const ToolRecord*> byCode;
    bool pulse = false, mux = false, caliper = false;
    for (const auto& t : db.tools) {
        byCode[t.ToolID.trimmed()] = &t;
        // The flags gather over all tools, so one tool of each kind is enough. PULSE is looked for
        // in the first mode only, MUX in either.
        pulse |= t.ModeName(1).trimmed() == "PULSE";
        mux |= t.ModeName(1).trimmed() == "MUX" || t.ModeName(2).trimmed() == "MUX";
        caliper |= t.CaliperArm == -1;
    }
    EXPECT_TRUE(pulse && mux && caliper);
    for (const char* code : {"K305", "K318", "K327", "K273", "K286", "K289", "K135", "K147", "K120",
                             "K252", "K268", "K284"})
        EXPECT_TRUE(byCode.count(code)) << qPrintable(code);
    // Channel counts the decoders and the display expect of the special tools.
    const std::map<QString, int> sensors = {{"K305", 12}, {"K327", 9}, {"K273", 7},
                                            {"K286", 5},  {"K289", 6}, {"K284", 6}};
    // at() throws for a code that is not in the map, where operator[] would insert a null pointer
    // that is then dereferenced.
    for (const auto& [code, n] : sensors)
        EXPECT_EQ(byCode.at(code)->SensorCount(1), n) << qPrintable(code);
    // The family whose format list a Vek4 box replaces.
    for (const char* code : {"K147", "K120", "K252", "K268"})
        EXPECT_EQ(byCode.at(code)->ICommand(1).trimmed(), "H21,I21") << qPrintable(code);

    int vek4Winches = 0;
    for (const auto& w : db.winches) vek4Winches += w.WinchType == 4;
    EXPECT_GE(db.winches.size(), 3u);
    EXPECT_GE(vek4Winches, 1);
}

TEST_F(FactoryDatabase, CommandsAndLimitsFitTheBoxAndTheRuns) {
    for (const auto& t : db.tools) {
        const QString code = t.ToolID.trimmed();
        EXPECT_FALSE(t.Description.trimmed().isEmpty()) << qPrintable(code);
        EXPECT_GT(t.ToolLength, 0.f) << qPrintable(code);
        // The current gauge reads 0 to 250 mA and the run trips at 1.2 times the maximum.
        EXPECT_GT(t.MaxCurrent, 0) << qPrintable(code);
        // The limit is strict: a maximum of 208 gives 249.6 and passes, 209 gives 250.8 and fails.
        EXPECT_LT(t.MaxCurrent * 1.2, 250.0) << qPrintable(code);
        // A DualMode of -1 marks a tool with two modes. For the others the fields of mode 2 are
        // not checked, so they may be blank.
        const int modes = t.DualMode == -1 ? 2 : 1;
        for (int m = 1; m <= modes; ++m) {
            EXPECT_GT(t.SensorCount(m), 0) << qPrintable(code);
            EXPECT_FALSE(t.FileIdentifier(m).trimmed().isEmpty()) << qPrintable(code);
            EXPECT_FALSE(t.ThresholdCommand(m).trimmed().isEmpty()) << qPrintable(code);
            for (int band = 1; band <= 2; ++band)
                EXPECT_TRUE(isVek2Power(t.PowerCommandVek2(m, band).trimmed())) << qPrintable(code);
            for (int band = 1; band <= 4; ++band)
                EXPECT_TRUE(isVek4Power(t.PowerCommandVek4(m, band).trimmed())) << qPrintable(code);
            for (int s = 1; s <= t.SensorCount(m); ++s) {
                EXPECT_FALSE(t.SensorName(m, s).trimmed().isEmpty())
                    << qPrintable(code) << " " << s;
                // Equal limits fail as well, since a range without width leaves nothing to scale a
                // sensor by.
                EXPECT_LT(t.CpsMin(m, s), t.CpsMax(m, s)) << qPrintable(code) << " " << s;
                EXPECT_LT(t.CalMin(m, s), t.CalMax(m, s)) << qPrintable(code) << " " << s;
            }
        }
        EXPECT_EQ(t.Selected, 0) << qPrintable(code);
    }
}

TEST_F(FactoryDatabase, EveryToolLoadsAsTheCurrentTool) {
    // Tools and winches are added in factory order with serials of their own, so row i of the user
    // list stands for db.tools[i].
    for (int i = 1; i <= int(db.tools.size()); ++i) addusertool(i, QString("SN%1").arg(i));
    for (int j = 1; j <= int(db.winches.size()); ++j) adduserwinch(j, QString("W%1").arg(j));
    platform::SBList list;
    platform::ComboBox tools{platform::ComboBox::DropdownList};
    platform::ComboBox winches{platform::ComboBox::DropdownList};
    loadusertoollist(list, tools);
    loaduserwinchlist(list, winches);
    // Fatal, because the loop below uses the list's row number as an index into db.tools.
    ASSERT_EQ(tools.ListCount(), int(db.tools.size()));
    ASSERT_EQ(winches.ListCount(), int(db.winches.size()));
    for (int i = 0; i < tools.ListCount(); ++i) {
        const ToolRecord& t = db.tools[size_t(i)];
        eq.CurrentTool = tools.List(i);
        // There may be fewer winches than tools, so they are taken in turn: with 3 winches, rows 0
        // to 4 get winches 1, 2, 3, 1, 2.
        eq.CurrentWinch = winches.List(i % winches.ListCount());
        loadcurrentttoolwinch();
        ASSERT_EQ(eq.CurrentToolIndex, i + 1) << eq.CurrentTool.toStdString();
        EXPECT_EQ(eq.CurrentWinchIndex, i % winches.ListCount() + 1);
        EXPECT_EQ(eq.CurrentCalibration.ToolID.str(), t.ToolID.str());
        EXPECT_EQ(eq.CurrentCalibration.SensorCount(1), t.SensorCount(1));
        const int modes = t.DualMode == -1 ? 2 : 1;
        for (int m = 1; m <= modes; ++m) {
            // getcurrentsensorfactors takes no argument; the mode reaches it through the shared
            // state and must be set before the call.
            eq.ToolModeIndex = qint16(m);
            getcurrentsensorfactors();
            for (int s = 1; s <= t.SensorCount(m); ++s) {
                const int type = eq.SensorFormatType(s);
                EXPECT_TRUE(type >= 1 && type <= 5) << qPrintable(t.ToolID.trimmed()) << " " << s;
            }
        }
    }
}

TEST_F(FactoryDatabase, ABenchCalibrationOfAGroupCalibratesEveryMember) {
    // The bench calibrates a group's sensors against the same known values and stores every
    // record with the units of the group's first member; the current tool takes a record only
    // for a sensor of those units. So each member of a group must be of the first member's units.
    for (int i = 1; i <= int(db.tools.size()); ++i) addusertool(i, QString("SN%1").arg(i));
    platform::SBList list;
    platform::ComboBox tools{platform::ComboBox::DropdownList};
    loadusertoollist(list, tools);
    int groups = 0;
    for (int i = 0; i < tools.ListCount(); ++i) {
        const ToolRecord& t = db.tools[size_t(i)];
        // Both modes are visited whatever DualMode says; a blank group name is what skips one.
        for (int m = 1; m <= 2; ++m) {
            if (t.CalibGroupName(m).trimmed().isEmpty()) continue;
            ++groups;
            eq.CurrentTool = tools.List(i);
            loadcurrentttoolwinch();
            QStringList names;
            // A group holds up to 20 sensor numbers, counted from 1, and ends at the first 0.
            for (int j = 1; j <= 20 && t.CalibGroup(m, j) != 0; ++j)
                names << t.SensorName(m, t.CalibGroup(m, j)).trimmed();
            CalibrationWorkbench bench;
            bench.CalibSensorCount = int(names.size());
            bench.caliblistRows = 2;
            // Index 0 stands for a first-order fit, which is why FitOrder is expected to be 1
            // below.
            bench.polyorderIndex = 0;
            bench.minvalidcounts = "0";
            bench.maxvalidcounts = "20000";
            bench.optfieldtype = true;
            for (int s = 1; s <= bench.CalibSensorCount; ++s) {
                bench.CalibCounts(s, 1) = 100;
                bench.CalibCounts(s, 2) = 1000;
                bench.CalibValues(s, 2) = 10;
                bench.CalibCoefficients(s, 2) = 0.01;
            }
            ASSERT_TRUE(savecalibrationhistorydata(
                names, t.SensorUnits(m, t.CalibGroup(m, 1)).trimmed(), bench));
            // The first load came before the save, so only this second one can bring the new
            // record into the current calibration.
            loadcurrentttoolwinch();
            for (int j = 1; j <= 20 && t.CalibGroup(m, j) != 0; ++j)
                EXPECT_EQ(eq.CurrentCalibration.FitOrder(m, t.CalibGroup(m, j)), 1)
                    << qPrintable(t.ToolID.trimmed()) << " " << qPrintable(names[j - 1]);
        }
    }
    // Without this the test would pass without checking anything if no tool had a group.
    EXPECT_GT(groups, 0);
}
