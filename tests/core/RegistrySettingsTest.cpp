/*
 * These tests drive the stored settings in a round: text planted in the store or settings file is
 * read by loadregsettings into the shared state, showSettings puts that state into the boxes of a
 * setup model, and saveregsettings writes it back. They check the defaults, the values refused
 * with a line in the event log, the exact bytes saved and what happens when the disk refuses a
 * save. The ELK parameters have a load and save of their own, which work directly on a set of
 * boxes. The equipment's part must be installed before a load or save, so a test that resets the
 * shared state installs it again. Many tests loop over a table, and clear the log or the store
 * between rows so that one row can't pass on what another left.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/RegistrySettings.h"
#include "equipment/EquipmentState.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "platform/SystemInfo.h"
#include "setup/SetupModel.h"
#include "support/FileSizeLimit.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

namespace {
// The seventeen keys of the Hole section, spelled as they stand in the store. The round trip walks
// this list, so a key added to the section is compared there only once it is added here.
const char* const kHoleKeys[] = {
    "Company",         "Area",       "Operator",        "DrillerDepth",   "Contractor",
    "Prospect",        "HoleID",     "HoleCoordinates", "HoleDiameter",   "PermanentDatum",
    "CollarElevation", "CasingType", "CasingDepth",     "CasingDiameter", "CasingThickness",
    "FluidType",       "FluidLevel"};

// An absent key gives the marker text instead of an empty one, so a test can tell a key that was
// never written from one saved as empty. The check that LogInches is not saved rests on this.
QString stored(const char* section, const char* key) {
    return GetSetting("Tarvik", section, key, "<missing>");
}
// Writes straight to the store, past the setup boxes and saveregsettings, so a test can plant
// texts that the program itself would not save.
void store(const char* section, const char* key, const QString& value) {
    SaveSetting("Tarvik", section, key, value);
}
// Gives the whole text of the log file that belongs to the current clock time. A log that can't be
// opened reads as empty, so comparing with an empty text also passes when no file was made, which
// is what a load without faults is expected to give.
QString eventLog() {
    QFile f(eventLogFilePath(Now()));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(f.readAll());
}
}  // namespace

// Gives each test a store with the equipment's part in place and a setup model of its own. Tests
// that call resetAllState build a new model afterwards instead of going on with this one.
class RegistrySettingsTest : public TarvikTest {
  protected:
    // The current tool and winch reach the store as the program's start-up wires them.
    void SetUp() override {
        // The base fixture is set up first, then the equipment's part is added. Without that part
        // both loadregsettings and saveregsettings throw, as a test below shows.
        TarvikTest::SetUp();
        installStoredEquipment();
    }
    SetupModel s;
};

TEST_F(RegistrySettingsTest, FirstStartWithAnEmptyStoreGivesTheDefaults) {
    loadregsettings();
    const AppState& app = appState();
    // Sixteen boxes show a single blank, not an empty text: that blank is their stored default,
    // and a save writes it back as a quoted blank. A change of the default to an empty text would
    // alter the saved file's bytes.
    for (QString t : {setupModel().Company.Text(), setupModel().Area.Text(),
                      setupModel().Operator.Text(), setupModel().DrillerDepth.Text(),
                      setupModel().Contractor.Text(), setupModel().Prospect.Text(),
                      setupModel().HoleCoordinates.Text(), setupModel().HoleDiameter.Text(),
                      setupModel().PermanentDatum.Text(), setupModel().CollarElevation.Text(),
                      setupModel().CasingType.Text(), setupModel().CasingDepth.Text(),
                      setupModel().CasingDiameter.Text(), setupModel().CasingThickness.Text(),
                      setupModel().FluidType.Text(), setupModel().FluidLevel.Text()})
        EXPECT_EQ(t, " ");
    // The hole id's stored blank is trimmed: it would lead the hole's file names.
    EXPECT_EQ(setupModel().HoleID.Text(), "");
    // The hole, drive and project have empty defaults. With no drive stored, the projects root
    // falls back to the one on the data root.
    EXPECT_EQ(app.CurrentHole, "");
    EXPECT_EQ(app.Project_drive, "");
    EXPECT_EQ(app.Current_project, "");
    EXPECT_EQ(app.ProjectRoot, platform::projectsRoot(root()));
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Metres);
    EXPECT_DOUBLE_EQ(settings().DepthUnitFactor, 1.0);
    EXPECT_TRUE(setupModel().optmetres.Value());
    EXPECT_EQ(setupModel().SamplingMethod.Text(), "TIME");
    EXPECT_EQ(setupModel().SamplingStep.Text(), "0.5");
    EXPECT_EQ(setupModel().lbintunits.Caption(), "seconds");
    EXPECT_EQ(setupModel().loginches.ListIndex(), 1);
    EXPECT_FALSE(setupModel().loginches.Visible());
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.0");
    EXPECT_EQ(setupModel().setup_logdirection.Text(), "DOWN");
    EXPECT_EQ(setupModel().setup_allowlogging.Value(), 1);
    EXPECT_EQ(setupModel().ShowMagneticMarker.Value(), 0);
    EXPECT_TRUE(appState().VekSearch);
    // Code 12 and the first search option belong together: the default code is shown as option 0
    // of the list.
    EXPECT_EQ(appState().VekComms, 12);
    EXPECT_EQ(setupModel().optVeksearch.selectedIndex(), 0);
    EXPECT_EQ(eventLog(), "") << "defaults are not faults";
}

TEST_F(RegistrySettingsTest, SaveAndReloadRoundTripEveryKey) {
    loadregsettings();
    s.showSettings();
    int n = 0;
    // The running number gives each of the fourteen boxes a text of its own, from "value 1 " to
    // "value 14 ". The blank at the end is deliberate: it must survive the save and the load, as
    // Company shows below. The hole id is set apart from these because its blanks are trimmed on
    // loading.
    for (platform::TextBox* b :
         {&s.Company, &s.Area, &s.Operator, &s.DrillerDepth, &s.Contractor, &s.Prospect,
          &s.HoleCoordinates, &s.HoleDiameter, &s.PermanentDatum, &s.CollarElevation,
          &s.CasingDepth, &s.CasingDiameter, &s.CasingThickness, &s.FluidLevel})
        b->setText(QString("value %1 ").arg(++n));
    s.HoleID.setText("BH-07");
    s.CasingType.setText("PVC");
    s.FluidType.setText("Mud");
    appState().Project_drive = "/media/field";
    appState().Current_project = "Gold Creek";
    s.optfeet.setValue(true);
    s.SamplingMethod.setText("DEPTH");
    // With feet and depth sampling in force, the choice in the inch list is what sets the step:
    // index 3 is saved as a step of 10 cm. The index itself is not saved, so LogInches stays
    // missing from the store.
    s.loginches.setListIndex(3);
    s.winchscalefactor.setText("1.02");
    s.setup_logdirection.setText("UP");
    s.setup_allowlogging.setValue(0);
    s.ShowMagneticMarker.setValue(1);
    appState().VekSearch = false;
    // The second search option stands for code 34, which is what the save must write, not the
    // option's index.
    s.optVeksearch[1].setValue(true);
    equipmentState().CurrentTool = "K305    Deviation - magnetics  SN-D-1";
    equipmentState().CurrentWinch = "W500  Minilog 500 m winch  SN-M-1";
    saveregsettings();

    // The word for feet is stored with two blanks at its end, which makes it as long as "Metres".
    // Loading also takes it without the blanks, but the saved form has to keep them.
    EXPECT_EQ(stored("WinchTool", "DepthUnits"), "Feet  ");
    EXPECT_EQ(stored("WinchTool", "SamplingInterval"), "10");
    EXPECT_EQ(stored("WinchTool", "AllowLogging"), "0");
    EXPECT_EQ(stored("WinchTool", "Magnetic Marker"), "1");
    EXPECT_EQ(stored("WinchTool", "LogInches"), "<missing>");
    EXPECT_EQ(stored("Setup", "Search"), "False");
    EXPECT_EQ(stored("Setup", "VekComms"), "34");
    EXPECT_EQ(stored("Project", "Project_drive"), "/media/field");
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-07");
    EXPECT_EQ(stored("WinchTool", "CurrentTool"), "K305    Deviation - magnetics  SN-D-1");

    platform::setSettingsFile(root() + "/settings.ini");  // read back from the file
    // The stored texts are noted before the restart and compared after the load, so the check also
    // shows that loading by itself rewrites none of the hole's keys.
    std::map<QString, QString> before;
    for (const char* key : kHoleKeys) before[key] = stored("Hole", key);
    // Wipes the state the save was made from, so what the checks below find can only have come
    // from the settings file.
    platform::resetAllState();
    installStoredEquipment();  // as the next start-up does
    // A new model is made after the reset. The fixture's own model still holds the texts typed
    // above and would pass these checks without anything having been loaded.
    SetupModel again;
    loadregsettings();
    again.showSettings();
    for (const char* key : kHoleKeys) EXPECT_EQ(stored("Hole", key), before[key]) << key;
    EXPECT_EQ(again.Company.Text(), "value 1 ");
    EXPECT_EQ(again.HoleID.Text(), "BH-07");
    EXPECT_EQ(appState().CurrentHole, "BH-07");
    EXPECT_EQ(again.CasingType.Text(), "PVC");
    EXPECT_EQ(again.FluidType.Text(), "Mud");
    EXPECT_EQ(appState().Project_drive, "/media/field");
    EXPECT_EQ(appState().Current_project, "Gold Creek");
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Feet);
    EXPECT_TRUE(again.optfeet.Value());
    EXPECT_EQ(again.SamplingMethod.Text(), "DEPTH");
    EXPECT_EQ(again.winchscalefactor.Text(), "1.02");
    EXPECT_EQ(again.setup_logdirection.Text(), "UP");
    EXPECT_EQ(again.setup_allowlogging.Value(), 0);
    EXPECT_EQ(again.ShowMagneticMarker.Value(), 1);
    EXPECT_FALSE(appState().VekSearch);
    EXPECT_EQ(appState().VekComms, 34);
    EXPECT_EQ(again.optVeksearch.selectedIndex(), 1);
    EXPECT_EQ(equipmentState().CurrentTool, "K305    Deviation - magnetics  SN-D-1");
    EXPECT_EQ(equipmentState().CurrentWinch, "W500  Minilog 500 m winch  SN-M-1");
}

// Without the equipment's part the store would drop the current tool and winch unseen: reading
// or writing it so is a fault, and the stored texts stay as they were.
TEST_F(RegistrySettingsTest, TheStoreWithoutTheEquipmentsPartIsAFault) {
    store("WinchTool", "CurrentTool", "K101    Natural gamma  SN-G-3");
    // Empties the hooks that installStoredEquipment filled. The tool planted above must still be
    // stored after both calls have thrown, so the save may not write an empty tool before it finds
    // the part missing.
    storedSettingsHooks() = {};
    EXPECT_THROW(saveregsettings(), platform::RuntimeFault);
    EXPECT_THROW(loadregsettings(), platform::RuntimeFault);
    EXPECT_EQ(stored("WinchTool", "CurrentTool"), "K101    Natural gamma  SN-G-3");
}

TEST_F(RegistrySettingsTest, FeetWithDepthSamplingShowsTheInchListAndAFiveCentimetreStep) {
    store("WinchTool", "DepthUnits", "Feet  ");
    store("WinchTool", "SamplingMethod", "DEPTH");
    // A step of 0.25 is one that metres would keep, and 3 is a valid place in the inch list. Feet
    // with depth sampling uses neither: the list goes to index 1, whose entry is 2 inches or about
    // 5 cm, and the step becomes 5.
    store("WinchTool", "SamplingInterval", "0.25");
    store("WinchTool", "LogInches", "3");
    loadregsettings();
    s.showSettings();
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Feet);
    // The factor is the number of feet in a metre; for metres it is 1.
    EXPECT_DOUBLE_EQ(settings().DepthUnitFactor, 3.28084);
    EXPECT_TRUE(s.loginches.Visible());
    EXPECT_EQ(s.loginches.ListIndex(), 1);
    EXPECT_EQ(s.loginches.Text(), "  2.0 inches ~  5 cms");
    EXPECT_EQ(s.SamplingStep.Text(), "5");
    EXPECT_EQ(s.lbintunits.Caption(), "cms");
}

// A run started straight after the program starts, with no visit to the setup window, samples
// as the stored setup says (and as its run panel and run-file header say).
TEST_F(RegistrySettingsTest, TheNextRunSamplesAsTheStoredSetupSays) {
    // The step is in centimetres when sampling by depth and in seconds when sampling by time. The
    // middle row shows feet overruling the stored step: 0.25 is planted and 5 comes out.
    struct Case {
        const char* units;
        const char* method;
        const char* interval;
        SamplingMethod sampling;
        float step;
    } cases[] = {{"Metres", "DEPTH", "2.5", SamplingMethod::Depth, 2.5f},
                 {"Feet  ", "DEPTH", "0.25", SamplingMethod::Depth, 5.0f},
                 {"Metres", "TIME", "0.5", SamplingMethod::Time, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // The method is first set to the opposite of the expected one, and the interval to 0, so a
        // load that left either untouched would fail instead of passing on an earlier value.
        settings().LoggingMethod =
            c.sampling == SamplingMethod::Depth ? SamplingMethod::Time : SamplingMethod::Depth;
        settings().SamplingInterval = 0;
        store("WinchTool", "DepthUnits", c.units);
        store("WinchTool", "SamplingMethod", c.method);
        store("WinchTool", "SamplingInterval", c.interval);
        loadregsettings();
        s.showSettings();
        EXPECT_EQ(int(settings().LoggingMethod), int(c.sampling));
        EXPECT_FLOAT_EQ(settings().SamplingInterval, c.step);
    }
}

// A stored depth step the setup's box would refuse reads as the setup's depth step, with the red
// line; the box is not known at start-up, so a step in quarters of a centimetre, as a Vek4 counts,
// is kept. A step of a metre or more would record nothing. No step stored at all is the setup's
// depth step too (it was read as 0.5 cm, the time step's default), with no red line.
TEST_F(RegistrySettingsTest, AStoredDepthStepTheSetupWouldRefuseReadsAsTheDefault) {
    // A step is kept when it is a whole number of quarter centimetres, at least 0.25 and below
    // 100. So 0.3 is refused, being 1.2 quarters, while 99.75 is kept as 399 quarters. The text
    // "3,5" is refused because of its comma. Blanks around a good number do no harm, and the text
    // is kept with them.
    const struct {
        const char* stored;  // none: the key missing
        const char* kept;
    } cases[] = {{"0", "5"},         {"-0.5", "5"},  {"nan", "5"},     {"3,5", "5"},
                 {"0.2", "5"},       {"20000", "5"}, {"10000", "5"},   {"100", "5"},
                 {"0.3", "5"},       {"0.5", "0.5"}, {"0.25", "0.25"}, {"99.75", "99.75"},
                 {" 2.5 ", " 2.5 "}, {nullptr, "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // The log is removed before each row, so a line about the sampling step can only come from
        // this row's load.
        QFile::remove(eventLogFilePath(Now()));
        store("WinchTool", "SamplingMethod", "DEPTH");
        // The store is not emptied between rows, so the row for a missing key has to delete what
        // the row before it left.
        if (c.stored)
            store("WinchTool", "SamplingInterval", c.stored);
        else
            DeleteSetting("Tarvik", "WinchTool", "SamplingInterval");
        loadregsettings();
        s.showSettings();
        EXPECT_EQ(settings().SamplingStep, c.kept);
        EXPECT_FLOAT_EQ(settings().SamplingInterval, float(Val(c.kept)));
        // A red line is expected just when a stored text was replaced. The row without a stored
        // step also ends at 5, but nothing of the user's was refused, so it must stay silent.
        EXPECT_EQ(eventLog().contains("WinchTool/SamplingInterval"),
                  c.stored && QString(c.kept) != QString(c.stored));
    }
}

TEST_F(RegistrySettingsTest, MetresWithDepthSamplingKeepsTheStoredStep) {
    // No depth units are stored, so the default of metres applies. The stored step is then used as
    // it is, and the inch list stays hidden.
    store("WinchTool", "SamplingMethod", "DEPTH");
    store("WinchTool", "SamplingInterval", "2.5");
    loadregsettings();
    s.showSettings();
    EXPECT_EQ(s.SamplingStep.Text(), "2.5");
    EXPECT_EQ(s.lbintunits.Caption(), "cms");
    EXPECT_FALSE(s.loginches.Visible());
}

TEST_F(RegistrySettingsTest, StoredSearchCodeSelectsItsOptionAndAnUnknownCodeIsKept) {
    // Codes 7 and -3 belong to no option: the list shows its first one, yet the code stays in
    // force and is saved again unchanged. Showing the settings must therefore not put the first
    // option's 12 in its place. The text "2.5" rounds to the even number 2, which is option 3, and
    // is saved as "2".
    const struct {
        const char* stored;
        int option;
        qint16 code;
    } cases[] = {{"12", 0, 12}, {"34", 1, 34}, {"1", 2, 1},   {"2", 3, 2},  {"3", 4, 3},
                 {"4", 5, 4},   {"7", 0, 7},   {"-3", 0, -3}, {"2.5", 3, 2}};
    for (const auto& c : cases) {
        platform::resetAllState();
        installStoredEquipment();
        store("Setup", "VekComms", c.stored);
        SetupModel m;
        loadregsettings();
        m.showSettings();
        EXPECT_EQ(m.optVeksearch.selectedIndex(), c.option) << c.stored;
        EXPECT_EQ(appState().VekComms, c.code) << c.stored;
        saveregsettings();
        EXPECT_EQ(stored("Setup", "VekComms"), QString::number(c.code)) << c.stored;
    }
}

TEST_F(RegistrySettingsTest, StoredSearchSwitchReadsTrueFalseAndNumbers) {
    // The switch takes the words in upper or lower case, and also numbers: 0 is off and -1, the
    // number Visual Basic uses for True, is on.
    const struct {
        const char* stored;
        bool on;
    } cases[] = {{"True", true}, {"False", false}, {"false", false}, {"0", false}, {"-1", true}};
    for (const auto& c : cases) {
        store("Setup", "Search", c.stored);
        loadregsettings();
        s.showSettings();
        EXPECT_EQ(appState().VekSearch, c.on) << c.stored;
    }
}

TEST_F(RegistrySettingsTest, AnUnusableStoredValueFallsBackToItsDefaultWithARedLogLine) {
    // Some rows fail on range and not on form. LogInches 4 lies past the list's last index, 3. A
    // marker of 1.5 rounds to 2, which is neither 0 nor 1. Search code 99999 is more than the
    // 32767 a 16-bit code can hold. 1E400 is too large for a Double, while -1E39 fits a Double but
    // not a Single, whose limit is about 3.4E38. A time step of 0.015 s comes to 1.5 hundredths,
    // not a whole count.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"WinchTool", "LogInches", "abc"},
        {"WinchTool", "LogInches", "4"},
        {"WinchTool", "AllowLogging", "yes"},
        {"WinchTool", "AllowLogging", "5"},
        {"WinchTool", "Magnetic Marker", "1.5"},
        {"Setup", "VekComms", "COM1"},
        {"Setup", "VekComms", "99999"},
        {"Setup", "Search", "maybe"},
        {"WinchTool", "DepthUnits", "Yards"},
        {"WinchTool", "SamplingMethod", "SPEED"},
        {"WinchTool", "LogDirection", "ACROSS"},
        {"Project", "Current_project", "../elsewhere"},
        {"Project", "Current_project", "a/b"},
        {"Hole", "HoleID", "..\\BH-1"},
        {"Hole", "HoleID", "BH/1"},
        // Numbers beyond what their value holds: no Double, or no Single for a value the run
        // file keeps as one.
        {"WinchTool", "SamplingInterval", "1E400"},
        {"WinchTool", "SamplingInterval", "-1E39"},
        // A time step the box command cannot carry, or none the setup's box would take.
        {"WinchTool", "SamplingInterval", "1000000"},
        {"WinchTool", "SamplingInterval", "0"},
        {"WinchTool", "SamplingInterval", "-0.5"},
        {"WinchTool", "SamplingInterval", "nan"},
        {"WinchTool", "SamplingInterval", "3,5"},
        {"WinchTool", "SamplingInterval", "0.001"},
        // One the box would refuse ("TT1.5") and go on at its own step.
        {"WinchTool", "SamplingInterval", "0.015"},
        // A depth scale factor the setup's box would refuse.
        {"WinchTool", "WinchScaleFactor", "1E400"},
        {"WinchTool", "WinchScaleFactor", "-1E39"},
        {"WinchTool", "WinchScaleFactor", "nan"},
        // Texts that hold no number, which would be read as 0.
        {"Hole", "DrillerDepth", "nan"},
        {"Hole", "CasingDepth", "inf"},
        {"Hole", "FluidLevel", "-inf"},
        {"Hole", "HoleDiameter", "-1E400"},
        {"Hole", "DrillerDepth", "99999999999999999999999999999999999999999"},
        {"Hole", "CasingDepth", "1E39"},
        {"Hole", "FluidLevel", "1E400 m"},
    };
    platform::errorContext().ErrorTrapping = true;
    for (const auto& c : cases) {
        platform::resetAllState();
        installStoredEquipment();
        platform::errorContext().ErrorTrapping = true;
        // The four sections are emptied so that the planted value is the only one stored. The
        // other settings then take their defaults silently, and a fault left by the row before
        // can't write the log line this row looks for.
        for (const char* section : {"Project", "Hole", "WinchTool", "Setup"})
            DeleteSetting("Tarvik", section);
        store(c.section, c.key, c.value);
        QFile::remove(eventLogFilePath(Now()));
        SetupModel m;
        {
            // The log line written on the way leaves the caller's context as it found it.
            const platform::RoutineScope caller("caller");
            platform::setStep(3);
            EXPECT_EQ(expectProgramEnd([&] {
                          loadregsettings();
                          m.showSettings();
                      }),
                      -1)
                << c.key << " " << c.value;
            EXPECT_EQ(platform::errorContext().RoutineName, "caller");
            EXPECT_EQ(platform::errorContext().RoutineStep, 3);
        }
        // The log has to name the section and key of the refused value, such as
        // WinchTool/LogInches, so that a person can find it in the settings file.
        EXPECT_TRUE(eventLog().contains(QString("%1/%2").arg(c.section, c.key)))
            << c.key << " " << c.value << ": " << eventLog().toStdString();
        // The defaults are in force.
        EXPECT_EQ(m.loginches.ListIndex(), 1);
        // Each row checks the defaults of many settings, not just the planted one, so a refused
        // value that spoiled its neighbours would show here too.
        EXPECT_EQ(m.setup_allowlogging.Value(), 1);
        EXPECT_EQ(m.ShowMagneticMarker.Value(), 0);
        EXPECT_EQ(appState().VekComms, 12);
        EXPECT_TRUE(appState().VekSearch);
        EXPECT_EQ(settings().DepthUnits, DepthUnits::Metres);
        EXPECT_EQ(m.SamplingMethod.Text(), "TIME");
        EXPECT_EQ(m.setup_logdirection.Text(), "DOWN");
        EXPECT_EQ(appState().Current_project, "");
        EXPECT_EQ(appState().CurrentHole, "");
        EXPECT_EQ(m.SamplingStep.Text(), "0.5");
        EXPECT_EQ(settings().SamplingInterval, 0.5f);
        EXPECT_EQ(m.winchscalefactor.Text(), "1.0");
        // The default of these four is a blank, hence the trim. A refused depth must end up blank
        // and not as 0, which would look like a measured value.
        for (const QString& number : {settings().Hole.HoleDiameter, settings().Hole.DrillerDepth,
                                      settings().Hole.CasingDepth, settings().Hole.FluidLevel})
            EXPECT_EQ(number.trimmed(), "");
    }
}

TEST_F(RegistrySettingsTest, AnElkParameterBeyondADoubleReadsAsItsDefault) {
    // 1E400 is beyond the largest Double, about 1.8E308, and falls back to its default. 1E300 is
    // within it and is kept, however unlikely it is as a tortuosity: the load checks that the
    // number can be held, not that it makes sense.
    store("ELK tool", "Pore fluid modulus", "1E400");
    store("ELK tool", "Tortuosity", "1E300");
    store("ELK tool", "Zeta potential", "nan");
    store("ELK tool", "Kelvin Temp", "inf");
    QFile::remove(eventLogFilePath(Now()));
    ElkSettingsBoxes boxes;
    loadelksettings(boxes);
    EXPECT_EQ(boxes.Kf.Text(), "2.20E+09");
    // A text of no number is not read as 0.
    EXPECT_EQ(boxes.zeta.Text(), "0.06");
    EXPECT_EQ(boxes.KelvinTemp.Text(), "283");
    EXPECT_TRUE(eventLog().contains("Setting ELK tool/Zeta potential could not be used (\"nan\")"))
        << eventLog().toStdString();
    EXPECT_TRUE(eventLog().contains("Setting ELK tool/Kelvin Temp could not be used (\"inf\")"));
    // A number a Double holds stays as stored.
    EXPECT_EQ(boxes.tortuosity.Text(), "1E300");
    EXPECT_TRUE(
        eventLog().contains("Setting ELK tool/Pore fluid modulus could not be used "
                            "(\"1E400\") - default \"2.20E+09\" taken"))
        << eventLog().toStdString();
    // Each is told once, however often the window loads.
    ElkSettingsBoxes again;
    loadelksettings(again);
    EXPECT_EQ(again.Kf.Text(), "2.20E+09");
    // Three lines for three refused values, although both loads met them. A fault reported on
    // every load would give six.
    EXPECT_EQ(eventLog().count("could not be used"), 3) << eventLog().toStdString();
}

TEST_F(RegistrySettingsTest, WholeNumbersRoundHalvesToEven) {
    store("WinchTool", "LogInches", "2.5");
    store("WinchTool", "AllowLogging", " 0.5 ");
    // Feet is stored here without its two blanks and is still understood. No sampling method is
    // stored, so it is TIME, and the stored list index is used; feet with depth sampling would
    // have moved the list to index 1.
    store("WinchTool", "DepthUnits", "Feet");
    loadregsettings();
    s.showSettings();
    // 2.5 goes to the even 2, and 0.5 to the even 0, which switches logging off. Rounding halves
    // up would give 3 and 1. A fraction is rounded without a log line as long as the result is in
    // range.
    EXPECT_EQ(s.loginches.ListIndex(), 2);
    EXPECT_EQ(s.setup_allowlogging.Value(), 0);
    EXPECT_EQ(eventLog(), "");
}

// The projects root lies on the stored drive while it is plugged in, else on the data root; the
// setup's drive list shows the stored drive when it can.
TEST_F(RegistrySettingsTest, ProjectDriveSelectsAMatchingDriveElseTheListKeepsItsChoice) {
    const QString dataRoot = root();
    const QString stick = root() + "/usb";
    platform::addDrive({stick, "STICK", 1234567890, 0, false});
    SetupModel m;
    // Counts the clicks of the drive list, to show that the list is chosen from only when the
    // drive shown really changes.
    int clicks = 0;
    m.filedrive.onClick = [&] { ++clicks; };

    // The drive is not among those present, so the projects root stays on the data root. Its name
    // is still kept, trimmed of its blanks, so that a later save does not forget a drive that is
    // only unplugged.
    store("Project", "Project_drive", " /media/gone ");
    loadregsettings();
    m.showSettings();
    EXPECT_EQ(m.filedrive.Text(), dataRoot);
    EXPECT_EQ(appState().Project_drive, "/media/gone");
    EXPECT_EQ(appState().ProjectRoot, platform::projectsRoot(dataRoot));
    EXPECT_EQ(clicks, 0);

    store("Project", "Project_drive", stick + " ");
    loadregsettings();
    EXPECT_EQ(appState().Project_drive, stick);
    // The projects root has already moved to the drive before showSettings is called: it follows
    // from the load alone and does not wait for the setup window.
    EXPECT_EQ(appState().ProjectRoot, stick + "/Corvan Projects/");
    m.showSettings();
    EXPECT_EQ(m.filedrive.Text(), stick);
    EXPECT_EQ(clicks, 1);
    m.showSettings();
    EXPECT_EQ(clicks, 1) << "a drive already shown is not chosen again";
}

TEST_F(RegistrySettingsTest, ClearHoleDetailsEmptiesTheSeventeenBoxesOnly) {
    loadregsettings();
    s.showSettings();
    // Azimuth and inclination are boxes of the hole too, but not among the seventeen that are
    // cleared, so they must keep their values.
    s.HoleAzimuth.setText("45");
    s.HoleInclination.setText("-60");
    s.CasingType.setText("Steel");
    appState().CurrentHole = "BH-1";
    clearholedetails(s);
    for (QString t :
         {s.HoleID.Text(), s.Company.Text(), s.Area.Text(), s.Operator.Text(),
          s.DrillerDepth.Text(), s.Contractor.Text(), s.Prospect.Text(), s.HoleCoordinates.Text(),
          s.HoleDiameter.Text(), s.PermanentDatum.Text(), s.CollarElevation.Text(),
          s.CasingType.Text(), s.CasingDepth.Text(), s.CasingDiameter.Text(),
          s.CasingThickness.Text(), s.FluidType.Text(), s.FluidLevel.Text()})
        EXPECT_EQ(t, "");
    EXPECT_EQ(s.HoleAzimuth.Text(), "45");
    EXPECT_EQ(s.HoleInclination.Text(), "-60");
    // Clearing empties the hole id's box only. The hole the program is working on remains the
    // current one.
    EXPECT_EQ(appState().CurrentHole, "BH-1");
}

TEST_F(RegistrySettingsTest, ElkParametersLoadTheirDefaultsAndRoundTrip) {
    ElkSettingsBoxes boxes;
    loadelksettings(boxes);
    EXPECT_EQ(boxes.freq1.Text(), "844");
    EXPECT_EQ(boxes.Kf.Text(), "2.20E+09");
    EXPECT_EQ(boxes.kinterface.Text(), "1.0000E-14");
    EXPECT_EQ(boxes.psiinterface.Text(), "0.3");
    EXPECT_EQ(boxes.numavgcond.Text(), "13");

    boxes.kinterface.setText("2.5E-13");
    boxes.psiinterface.setText("0.25");
    boxes.phaselow.setText("-18");
    saveelksettings(boxes);
    // The box kinterface is stored under the key for porosity and psiinterface under the one for
    // permeability. Load and save must go on using the same pairing, or values already stored
    // would come back in the other box.
    EXPECT_EQ(stored("ELK tool", "Input average porosity"), "2.5E-13");
    EXPECT_EQ(stored("ELK tool", "Input average permeability"), "0.25");
    // This box was not touched after the load, yet its value is stored: a save writes the defaults
    // shown as well as what was changed.
    EXPECT_EQ(stored("ELK tool", "Low frequency"), "844");

    ElkSettingsBoxes again;
    loadelksettings(again);
    EXPECT_EQ(again.kinterface.Text(), "2.5E-13");
    EXPECT_EQ(again.psiinterface.Text(), "0.25");
    EXPECT_EQ(again.phaselow.Text(), "-18");
    EXPECT_EQ(again.tortuosity.Text(), "3");
}

// The settings file another copy of the program reads: its bytes for a metres run sampled by
// time and a feet run sampled by depth, as saved from a fresh store.
TEST_F(RegistrySettingsTest, TheSavedFileKeepsItsBytes) {
    // Each row holds the whole expected file. Keys stand in alphabetical order, a text that is
    // blank or ends in blanks is quoted, and the blank in Magnetic Marker is written as %20. A
    // changed default, key name or quoting fails here even if the program could still read its own
    // file.
    struct Case {
        bool feet;
        const char* method;
        const char* direction;
        const char* file;
    };
    const Case cases[] = {
        {false, "TIME", "DOWN",
         "[Tarvik]\n"
         "Hole\\Area=\" \"\n"
         "Hole\\CasingDepth=\" \"\n"
         "Hole\\CasingDiameter=\" \"\n"
         "Hole\\CasingThickness=\" \"\n"
         "Hole\\CasingType=\" \"\n"
         "Hole\\CollarElevation=\" \"\n"
         "Hole\\Company=\" \"\n"
         "Hole\\Contractor=\" \"\n"
         "Hole\\DrillerDepth=\" \"\n"
         "Hole\\FluidLevel=\" \"\n"
         "Hole\\FluidType=\" \"\n"
         "Hole\\HoleCoordinates=\" \"\n"
         "Hole\\HoleDiameter=\" \"\n"
         "Hole\\HoleID=BH-07\n"
         "Hole\\Operator=\" \"\n"
         "Hole\\PermanentDatum=\" \"\n"
         "Hole\\Prospect=\" \"\n"
         "Project\\Current_project=\n"
         "Project\\Project_drive=\n"
         "Setup\\Search=True\n"
         "Setup\\VekComms=12\n"
         "WinchTool\\AllowLogging=1\n"
         "WinchTool\\CurrentTool=\n"
         "WinchTool\\CurrentWinch=\n"
         "WinchTool\\DepthUnits=Metres\n"
         "WinchTool\\LogDirection=DOWN\n"
         "WinchTool\\Magnetic%20Marker=0\n"
         "WinchTool\\SamplingInterval=0.5\n"
         "WinchTool\\SamplingMethod=TIME\n"
         "WinchTool\\WinchScaleFactor=1.0\n"},
        {true, "DEPTH", "UP",
         "[Tarvik]\n"
         "Hole\\Area=\" \"\n"
         "Hole\\CasingDepth=\" \"\n"
         "Hole\\CasingDiameter=\" \"\n"
         "Hole\\CasingThickness=\" \"\n"
         "Hole\\CasingType=\" \"\n"
         "Hole\\CollarElevation=\" \"\n"
         "Hole\\Company=\" \"\n"
         "Hole\\Contractor=\" \"\n"
         "Hole\\DrillerDepth=\" \"\n"
         "Hole\\FluidLevel=\" \"\n"
         "Hole\\FluidType=\" \"\n"
         "Hole\\HoleCoordinates=\" \"\n"
         "Hole\\HoleDiameter=\" \"\n"
         "Hole\\HoleID=BH-07\n"
         "Hole\\Operator=\" \"\n"
         "Hole\\PermanentDatum=\" \"\n"
         "Hole\\Prospect=\" \"\n"
         "Project\\Current_project=\n"
         "Project\\Project_drive=\n"
         "Setup\\Search=True\n"
         "Setup\\VekComms=12\n"
         "WinchTool\\AllowLogging=1\n"
         "WinchTool\\CurrentTool=\n"
         "WinchTool\\CurrentWinch=\n"
         "WinchTool\\DepthUnits=\"Feet  \"\n"
         "WinchTool\\LogDirection=UP\n"
         "WinchTool\\Magnetic%20Marker=0\n"
         "WinchTool\\SamplingInterval=5\n"
         "WinchTool\\SamplingMethod=DEPTH\n"
         "WinchTool\\WinchScaleFactor=1.0\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row starts from a file that does not exist yet, so the load gives the defaults and
        // nothing of the row before reaches the expected bytes.
        const QString path = root() + QString("/pinned-%1.ini").arg(++n);
        platform::setSettingsFile(path);
        SetupModel model;
        loadregsettings();
        model.showSettings();
        (c.feet ? model.optfeet : model.optmetres).setValue(true);
        model.SamplingMethod.setText(c.method);
        // The box's handler is called directly once the units and the method are set. In the row
        // with feet the saved step is then 5 and no longer the time default of 0.5.
        model.SamplingMethod_Click();
        model.setup_logdirection.setText(c.direction);
        model.HoleID.setText("BH-07");
        saveregsettings();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // A path of the test's own folder would differ from run to run. None is expected in the
        // file, and one that got in would show as the marker in the failure text.
        const QString bytes = QString::fromLatin1(f.readAll()).replace(root(), "<root>");
        EXPECT_EQ(bytes.toStdString(), c.file) << n;
    }
}

// A save changes only what the program changed. One that would replace a value the program could
// not take (and so took its key's default) keeps the file beside it first, once, never over an
// earlier copy; one that changes nothing the program did not set keeps nothing, and leaves the
// person's comments, lines of no key and unknown keys in the file as they were.
TEST_F(RegistrySettingsTest, AFileWithWhatCouldNotBeUsedIsKeptBesideBeforeTheFirstSave) {
    // A copy is due only when the save replaces a text that could not be used. Search code 7
    // belongs to no option but is usable and saved as it stands, so no copy is made for it.
    // Comments, stray lines and unknown keys pass through the save and are no reason for a copy
    // either.
    const struct {
        const char* what;
        const char* file;
        const char* saved;  // a line the saved file holds
        bool kept;
    } cases[] = {
        // "nan" reads as a number, yet no switch is one: it was taken as True untold.
        {"a switch of nan", "[Tarvik]\nSetup\\Search=nan\n", "Setup\\Search=True\n", true},
        {"a switch of inf", "[Tarvik]\nSetup\\Search=inf\n", "Setup\\Search=True\n", true},
        {"a number of no number", "[Tarvik]\nWinchTool\\AllowLogging=yes\n",
         "WinchTool\\AllowLogging=1\n", true},
        {"a search code of no option", "[Tarvik]\nSetup\\VekComms=7\n", "Setup\\VekComms=7\n",
         false},
        {"a comment", "; the office's settings\n[Tarvik]\nSetup\\Search=False\n",
         "; the office's settings\n[Tarvik]\n", false},
        {"a line of no key", "[Tarvik]\nSetup\\Search=False\nthe end\n", "the end\n", false},
        {"an unknown key", "[Tarvik]\nSetup\\Colour=Blue\n", "Setup\\Colour=Blue\n", false},
        {"values it reads whole", "[Tarvik]\nSetup\\Search=False\nSetup\\VekComms=34\n",
         "Setup\\VekComms=34\n", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::resetAllState();
        installStoredEquipment();
        // A folder for each row, so that the listing below shows exactly what this row's saves
        // left in it.
        const QString path = root() + QString("/case-%1/Tarvik.ini").arg(++n);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        {
            // The inner block closes the file, so its bytes are on disk before the settings are
            // read from it.
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.file);
        }
        platform::setSettingsFile(path);
        QFile::remove(eventLogFilePath(Now()));
        loadregsettings();
        if (QString(c.what).startsWith("a switch")) {
            EXPECT_TRUE(eventLog().contains("Setting Setup/Search could not be used"))
                << eventLog().toStdString();
        }
        saveregsettings();
        // The second save finds a file the first has already put right. If it kept the file again,
        // a second copy would appear in the listing below.
        saveregsettings();
        const QString kept = path + ".replaced-" + Format(Now(), "dd-mmm-yyyy");
        QStringList expected{"Tarvik.ini"};
        if (c.kept) expected << QFileInfo(kept).fileName();
        // The list has to match in full, so a leftover temporary file or a copy that was not due
        // fails as surely as a missing one.
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files, QDir::Name), expected);
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_TRUE(saved.readAll().contains(c.saved));
        if (!c.kept) continue;
        QFile copy(kept);
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        // The copy holds the file as it was before the first save, byte for byte, with the text
        // that could not be used still in it.
        EXPECT_EQ(copy.readAll(), QByteArray(c.file));
        EXPECT_TRUE(eventLog().contains("The settings file " + QDir::toNativeSeparators(path) +
                                        " is kept as " + QFileInfo(kept).fileName() +
                                        " before the settings saved replace what could not be "
                                        "used of it."))
            << eventLog().toStdString();
    }
    platform::setSettingsFile(root() + "/settings.ini");
}

// Saves on a full disk change nothing on disk: not the file, and no copy beside it. The spell of
// refusals is told once, however many saves it refuses, and a save at exit (the last) again, as
// what it cannot save is lost. The program keeps what it could not save; once there is room the
// next save ends the spell, keeps the file beside it first (a value the program could not take is
// replaced) and writes the settings, the person's comment still there.
TEST_F(RegistrySettingsTest, ASaveOnAFullDiskIsToldAndTheNextOneKeepsTheFileFirst) {
    const QString path = root() + "/full/Tarvik.ini";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    // The switch's text can't be used, so the first save that succeeds has to make a copy as well
    // as write the file. The refused saves must therefore fail without leaving either behind.
    const QByteArray file = "; set up by the office\n[Tarvik]\nSetup\\Search=maybe\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    platform::setSettingsFile(path);
    loadregsettings();
    s.showSettings();
    const QString told =
        "The settings could not be saved in the file\r\n\r\n" + QDir::toNativeSeparators(path);
    // The event log shares the disk: its own refusal is told once, with the first.
    msgbox.expect(vbOK, "The event log could not be written");
    msgbox.expect(vbOK, told);
    for (int save = 0; save < 4; ++save) {
        SCOPED_TRACE(save);
        // Saves 0 to 2 are made while the program runs and save 3 at its exit. The message is
        // expected at save 0 and again at save 3, while saves 1 and 2 are refused in silence.
        const SettingsSave when = save < 3 ? SettingsSave::WhileRunning : SettingsSave::AtExit;
        if (when == SettingsSave::AtExit) msgbox.expect(vbOK, told);
        // The company changes before each save, from "Ridge Drilling 0" to "Ridge Drilling 3".
        // Finding number 3 in the file at the end shows that the latest value was kept through all
        // the refusals.
        s.Company.setText("Ridge Drilling " + CStr(save));
        {
            // Not even a copy of the file fits.
            testing_support::FileSizeLimit limit(file.size() - 1);
            saveregsettings(when);
        }
        // The count covers the whole transcript so far: 1 after each of the first three saves, and
        // 2 after the one at exit.
        EXPECT_EQ(msgbox.transcript().count("The settings could not be saved"),
                  when == SettingsSave::AtExit ? 2 : 1);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), file);
        EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), QStringList{"Tarvik.ini"});
    }
    // The two messages differ. While the program runs it promises to try again at the next save;
    // at exit there is no next save, so the message says that the changes are lost.
    EXPECT_TRUE(msgbox.transcript().contains("saves them again at the next save"));
    EXPECT_TRUE(msgbox.last().prompt.endsWith(
        "; the settings changed since it was last saved are not kept."))
        << msgbox.transcript().toStdString();
    // The log follows the messages, with two lines for four refused saves. The line saying that
    // saving works again must not appear while the disk still refuses.
    EXPECT_EQ(loggedTexts().filter("The settings could not be saved in ").size(), 2);
    EXPECT_TRUE(loggedTexts().filter(" again.").isEmpty());

    // The size limit is gone with its block, so this save goes through: it makes the copy that was
    // due since the load and then writes the settings.
    saveregsettings();
    const QString kept = path + ".replaced-" + Format(Now(), "dd-mmm-yyyy");
    QFile copy(kept);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), file);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    EXPECT_TRUE(saved.startsWith("; set up by the office\n[Tarvik]\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("Hole\\Company=Ridge Drilling 3\n")) << saved.toStdString();
    // The text "maybe" has given way to the default that was in force since the load, and now
    // survives only in the copy.
    EXPECT_TRUE(saved.contains("Setup\\Search=True\n")) << saved.toStdString();
    // The end of the spell is logged last, after the settings have been written.
    EXPECT_EQ(lastOf(loggedTexts()),
              "The settings are saved in " + QDir::toNativeSeparators(path) + " again.");
    platform::setSettingsFile(root() + "/settings.ini");
}
