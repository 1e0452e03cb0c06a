// The current tool and winch: resolving the list texts, the calibration table with its fixed and
// synthetic defaults, the winch controls, the sensor formats and the display-scale update.

#include <cmath>
#include <functional>
#include <limits>
#include "EquipmentFixtures.h"

#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "link/ScanDecoder.h"
#include "platform/BinaryFile.h"
#include "platform/Numbers.h"
#include "platform/SBList.h"
#include "platform/SharedState.h"
#include "setup/SetupModel.h"
#include "state/RunState.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

using namespace fixtures;

namespace {

// The tests drive the equipment routines through the shared equipment state: they write database
// files, put list texts into the state, run the load and then read the results back from the same
// state.
class CurrentTool : public TarvikTest {
  protected:
    EquipmentState& eq = equipmentState();

    // Stores both texts before the load, which resolves them together. A test that leaves out the
    // winch text therefore loads with no winch chosen.
    void choose(const QString& toolText, const QString& winchText = {}) {
        eq.CurrentTool = toolText;
        eq.CurrentWinch = winchText;
        loadcurrentttoolwinch();
    }
};

// Sensors 4 and 5 are the two channels that get a synthetic calibration; the tests address them by
// position, so the order of this list matters.
ToolRecord k286() {
    return tool("K286", "Fluid conductivity - temperature - gamma",
                {{"FLUID COND.", "uS/cm"},
                 {"TEMPERATURE", "Deg C"},
                 {"GAMMA", "API"},
                 {"COND. AT 25 DEG C", "uS/cm"},
                 {"DIFFERENTIAL TEMP.", "Deg C"}},
                "F-1");
}

}  // namespace

TEST_F(CurrentTool, FixedCalibrationsOfTheDeviationAndElkTools) {
    ToolRecord dev = tool("K305", "Deviation", {}, "D-1");
    ToolRecord elk = tool("K327", "ELK", {}, "E-1");
    // The sensors are filled in by hand because tool() is given an empty list here. The counts set
    // below must agree with these loops, as they tell how many sensors the mode has.
    for (int s = 1; s <= 12; ++s) dev.SensorName(1, s) = QString("CH%1").arg(s);
    for (int s = 1; s <= 9; ++s) elk.SensorName(1, s) = QString("CH%1").arg(s);
    dev.SensorCount(1) = 12;
    elk.SensorCount(1) = 9;
    writeUser({dev, elk}, {});
    // No calibration file: these two never need one.
    choose("K305    Deviation  SN-D-1");
    EXPECT_EQ(eq.CurrentToolIndex, 1);
    // The table is indexed by mode, then sensor, then coefficient or point, each counted from 1.
    // Being a reference to the shared state, it shows the result of the latest load.
    const SensorCalibrationTable& t = eq.CurrentCalibration;
    EXPECT_EQ(t.ToolID.trimmed(), "K305");
    for (int s = 1; s <= 12; ++s) {
        EXPECT_EQ(t.CalSource(1, s).trimmed(), "Factory");
        EXPECT_EQ(t.FitOrder(1, s), 1);
        EXPECT_EQ(t.Coefficients(1, s, 1), 0.0);
        // With a constant term of 0 and this slope, the count limits of -10000 and 10000
        // correspond to -1 and 1.
        EXPECT_EQ(t.Coefficients(1, s, 2), 0.0001);
        EXPECT_EQ(t.CountMin(1, s), -10000);
        EXPECT_EQ(t.CountMax(1, s), 10000);
        EXPECT_EQ(t.SensorName(1, s).trimmed(), QString("CH%1").arg(s));
    }
    EXPECT_EQ(t.CalType(1, 1).trimmed(), "Linear");
    EXPECT_EQ(t.CalReference(1, 1).trimmed(), "001-001");
    EXPECT_EQ(t.CalDate(1, 1).trimmed(), "01-Jan-2001");
    EXPECT_EQ(t.CalTime(1, 1).trimmed(), "09:00:00");
    EXPECT_EQ(t.CalUser(1, 1).trimmed(), "Manufacturer");
    EXPECT_EQ(t.CalPlace(1, 1).trimmed(), "Factory");

    choose("K327    ELK  SN-E-1");
    for (int s = 1; s <= 9; ++s) {
        // The ELK tool has two fixed slopes: 1 for sensors 1 to 4 and 0.0001 for sensors 5 to 9.
        // Loading it straight after the deviation tool also shows that the earlier tool's slopes
        // are replaced.
        EXPECT_EQ(eq.CurrentCalibration.Coefficients(1, s, 2), s <= 4 ? 1.0 : 0.0001) << s;
        EXPECT_EQ(eq.CurrentCalibration.CalSource(1, s).trimmed(), "Factory");
    }
}

TEST_F(CurrentTool, CalibrationsInForceAreMatchedByToolSerialSensorAndUnits) {
    ToolRecord t =
        tool("K120", "Temp", {{"TEMPERATURE", "Deg C"}, {"FLUID COND.", "uS/cm"}}, "T-1");
    // Mode 2 repeats the sensor name of mode 1 with other units, so a match by name alone would
    // give both modes the same calibration.
    t.SensorCount(2) = 1;
    t.SensorName(2, 1) = "TEMPERATURE";
    t.SensorUnits(2, 1) = "Deg F";
    writeUser({t}, {});
    writeCalibrations({
        calibration("K120", "T-1", "TEMPERATURE", "Deg C", 2.0),
        calibration("K120", "T-1", "TEMPERATURE", "Deg C", 3.0),     // later, also in force: wins
        calibration("K120", "T-1", "TEMPERATURE", "Deg C", 9.0, 0),  // superseded: never used
        calibration("K120", "T-2", "FLUID COND.", "uS/cm", 9.0),     // another serial
        calibration("K120", "T-1", "FLUID COND.", "mS/m", 9.0),      // other units
        calibration("K120", "T-1", "TEMPERATURE", "Deg F", 5.0),     // mode 2's units
    });
    choose("K120    Temp  SN-T-1");
    const SensorCalibrationTable& c = eq.CurrentCalibration;
    EXPECT_EQ(c.FitOrder(1, 1), 1);
    EXPECT_EQ(c.Coefficients(1, 1, 2), 3.0);
    EXPECT_EQ(c.Coefficients(1, 1, 1), 0.5);
    EXPECT_EQ(c.CalSource(1, 1).trimmed(), "Factory");
    EXPECT_EQ(c.CalPoints(1, 1), 2);
    EXPECT_EQ(c.PointCounts(1, 1, 1), 100);  // 100.5 rounds to the even neighbour
    EXPECT_EQ(c.PointValues(1, 1, 2), 20.f);
    EXPECT_EQ(c.Units(1, 1).trimmed(), "Deg C");
    EXPECT_EQ(c.CountMax(1, 1), 20000);
    // Both FLUID COND. records fail on one key each, the first on the serial number and the second
    // on the units. The sensor is then marked as uncalibrated, with source None and order 0, and
    // borrows nothing from the near matches.
    EXPECT_EQ(c.CalSource(1, 2).trimmed(), "None");
    EXPECT_EQ(c.FitOrder(1, 2), 0);
    EXPECT_EQ(c.Coefficients(2, 1, 2), 5.0);
}

TEST_F(CurrentTool, ADamagedCalibrationRecordIsLeftOutByEveryReaderAndToldOnce) {
    writeUser({tool("K120", "Temp", {{"TEMPERATURE", "Deg C"}}, "T-1")}, {});
    const struct {
        // Each case names itself for the trace, spoils one field of an otherwise sound record, and
        // gives the ending of the message that the spoiled field must produce.
        const char* what;
        std::function<void(CalibrationRecord&)> damage;
        const char* problem;
    } cases[] = {
        {"CalPoints 21", [](CalibrationRecord& r) { r.CalPoints = 21; },
         "it has 21 calibration points"},
        {"CalPoints -1", [](CalibrationRecord& r) { r.CalPoints = -1; },
         "it has -1 calibration points"},
        {"FitOrder 20", [](CalibrationRecord& r) { r.FitOrder = 20; }, "its curve is of order 20"},
        {"counts 1e10", [](CalibrationRecord& r) { r.PointCounts(2) = 1e10f; },
         "its point 2 has no count rate"},
        {"counts NaN", [](CalibrationRecord& r) { r.PointCounts(1) = std::nanf(""); },
         "its point 1 has no count rate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from a new file in which the damaged record is the second one, the
        // number the message gives.
        QFile::remove(calibrationFilePath());
        CalibrationRecord damaged = calibration("K120", "T-1", "TEMPERATURE", "Deg C", 3.0);
        c.damage(damaged);
        // The damaged record is the later one in force: the earlier one stays in force.
        writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 2.0), damaged});
        // The log is emptied so that the count of one line further down covers this case alone.
        eventLogLines().clear();
        const QString told =
            "Calibration 2 (tool K120 SN-T-1, sensor TEMPERATURE) in Corvan-Calibrations.dat "
            "cannot be used: " +
            QString(c.problem);
        // One message is expected although the load runs twice below; a second box would go beyond
        // what was announced here.
        msgbox.expect(vbOK, told);
        choose("K120    Temp  SN-T-1");
        // Told once: not again at the next load.
        choose("K120    Temp  SN-T-1");
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(eq.CurrentCalibration.Coefficients(1, 1, 2), 2.0);
        EXPECT_EQ(eq.CurrentCalibration.CalPoints(1, 1), 2);
        EXPECT_EQ(
            testing_support::loggedTexts().filter(" cannot be used: " + QString(c.problem)).size(),
            1);
        platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
        // This search reads the file by itself, not through the loaded table, so it has to pass
        // over the damaged last record too and return the earlier one with slope 2.
        const std::optional<CalibrationRecord> last =
            lastCalibrationOf(file, "K120", "T-1", "TEMPERATURE");
        ASSERT_TRUE(last.has_value());
        EXPECT_EQ(last->Coefficients(2), 2.0);
        platform::SBList history;
        showhistsensorcalibrations("TEMPERATURE", "Deg C", "K120", "T-1", history);
        ASSERT_EQ(history.ListCount(), 1);
        // The history list leaves the damaged record out as well; its single line carries 1, the
        // position of the sound record in the file.
        EXPECT_EQ(history.ItemData(0), 1);
    }
}

TEST_F(CurrentTool, SyntheticChannelsOverrideTheCalibrationFile) {
    writeUser({k286()}, {});
    // The file holds calibrations for both synthetic channels with a slope of 7, so finding 0.001
    // there proves that the built-in values win. TEMPERATURE, an ordinary channel, keeps its 7
    // from the same file.
    writeCalibrations({calibration("K286", "F-1", "COND. AT 25 DEG C", "uS/cm", 7.0),
                       calibration("K286", "F-1", "DIFFERENTIAL TEMP.", "Deg C", 7.0),
                       calibration("K286", "F-1", "TEMPERATURE", "Deg C", 7.0)});
    choose("K286    Fluid  SN-F-1");
    const SensorCalibrationTable& c = eq.CurrentCalibration;
    for (int s : {4, 5}) {
        EXPECT_EQ(c.CalSource(1, s).trimmed(), "Synthetic");
        EXPECT_EQ(c.Coefficients(1, s, 2), 0.001);
        EXPECT_EQ(c.FitOrder(1, s), 1);
    }
    EXPECT_EQ(c.Coefficients(1, 2, 2), 7.0);
}

TEST_F(CurrentTool, WithoutACalibrationFileTheToolStillGetsItsOwnTable) {
    ToolRecord calibrated = tool("K120", "Temp", {{"TEMPERATURE", "Deg C"}}, "T-1");
    writeUser({calibrated, k286()}, {winch("W500", "Minilog 500", "W-1", 1.25, 500)});
    writeCalibrations({calibration("K120", "T-1", "TEMPERATURE", "Deg C", 2.0)});
    choose("K120    Temp  SN-T-1");
    // The first load must really bring in a calibration; otherwise the order of 0 expected after
    // the second load would prove nothing.
    ASSERT_EQ(eq.CurrentCalibration.FitOrder(1, 1), 1);

    // The file goes between the two loads, so the second load has to build its table without one
    // and cannot simply return with the first tool's table in place.
    QFile::remove(calibrationFilePath());
    choose("K286    Fluid  SN-F-1", "W500  Minilog 500  SN-W-1");
    const SensorCalibrationTable& c = eq.CurrentCalibration;
    EXPECT_EQ(c.ToolID.trimmed(), "K286");
    EXPECT_EQ(c.SensorCount(1), 5);
    // The earlier tool's polynomial is gone; this tool's sensors are uncalibrated ...
    EXPECT_EQ(c.FitOrder(1, 1), 0);
    EXPECT_EQ(c.CalSource(1, 1).trimmed(), "None");
    EXPECT_EQ(c.Coefficients(1, 1, 2), 0.0);
    // ... apart from its synthetic channels; and the winch controls follow the winch.
    EXPECT_EQ(c.CalSource(1, 4).trimmed(), "Synthetic");
    EXPECT_EQ(eq.WinchControls.lbwinchname, "Current winch : Minilog 500");
}

TEST_F(CurrentTool, ListTextsAreResolvedByCodeAndSerialNumber) {
    struct Case {
        const char* text;
        int index;
    };
    writeUser({tool("K101", "Gamma", {{"GAMMA", "API"}}, "G-1"),
               tool("K101", "Gamma", {{"GAMMA", "API"}}, ""),
               tool("K120", "Temp", {{"T", "Deg C"}}, "T-9"),
               tool("K120", "Temp again", {{"T", "Deg C"}}, "T-9")},
              {});
    // Expected positions count the records written above from 1, and 0 means no match. The code
    // must match as well as the serial number: K999 with the serial number of record 1 still finds
    // nothing.
    const Case cases[] = {
        {"K101    Gamma  SN-G-1", 1},
        {"K101    Gamma", 2},         // no "SN-": a single blank matches a blank serial
        {"K120    Temp  SN-T-9", 4},  // two records match: the later one wins
        {"K101Gamma  SN-G-1", 0},     // the code is everything before the first blank
        {"", 0},
        {"K999    Nothing  SN-G-1", 0},
    };
    for (const auto& c : cases) {
        choose(c.text);
        EXPECT_EQ(eq.CurrentToolIndex, c.index) << c.text;
    }
    choose("K120    Temp  SN-T-9");
    // The two K120 records differ in their description alone, so this shows that the record itself
    // comes from position 4 and not just the number.
    EXPECT_EQ(eq.CurrentToolRec.Description.trimmed(), "Temp again");
}

// A tool chosen whose record is damaged is told once and is no tool in force: the refusal says
// why, for the windows that name the tool in force, until a sound tool is chosen or the current
// tool is cleared.
TEST_F(CurrentTool, AToolRefusedAsDamagedSaysWhyUntilAnotherIsChosen) {
    ToolRecord damaged = k286();
    damaged.SensorCount(1) = -5;
    writeUser({damaged, tool("K101", "Natural gamma", {{"GAMMA", "API"}}, "G-1")}, {});
    const QString why =
        "The tool K286 SN-F-1 in UserTools-Winches.dat cannot be used: its mode 1 has a sensor "
        "count of -5, where a mode has 0 to 20 sensors.";
    // The message box is announced for the first pass only, while the refusal text must be set on
    // both. The text in the state thus does not depend on whether the operator has just been told.
    for (int twice = 0; twice < 2; ++twice) {
        if (twice == 0) msgbox.expect(vbOK, why);
        choose("K286    Fluid conductivity - temperature - gamma  SN-F-1");
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(eq.CurrentToolIndex, 0);
        EXPECT_EQ(eq.ToolRefusal,
                  why +
                      "\r\n\r\nThe tool is not used, and the file is left as it is. Choose "
                      "another tool on the Winch-Tool tab of SETUP, or remove this one there: "
                      "the database is first kept beside it under another name.");
    }
    choose("K101    Natural gamma  SN-G-1");
    EXPECT_EQ(eq.CurrentToolIndex, 2);
    EXPECT_EQ(eq.ToolRefusal, "");
    // No box is announced here: the refusal is already known to the operator, yet choosing the
    // damaged tool again after a sound one has to fill in the reason once more. It also gives the
    // clearing below something to clear.
    choose("K286    Fluid conductivity - temperature - gamma  SN-F-1");
    EXPECT_FALSE(eq.ToolRefusal.isEmpty());
    clearcurrenttoolwinch();
    EXPECT_EQ(eq.ToolRefusal, "");
}

TEST_F(CurrentTool, AnUnmatchedToolKeepsTheRecordAndTheTable) {
    writeUser({tool("K101", "Gamma", {{"GAMMA", "API"}}, "G-1")}, {});
    choose("K101    Gamma  SN-G-1");
    const QString before = eq.CurrentCalibration.ToolID;
    choose("K101    Gamma  SN-NONE");
    // The index is what tells whether a tool is in force. After a failed match it is 0 while the
    // record and its calibration table still describe the earlier tool, so code that reads the
    // record must look at the index first.
    EXPECT_EQ(eq.CurrentToolIndex, 0);
    EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K101");
    EXPECT_EQ(eq.CurrentCalibration.ToolID.str(), before);
}

TEST_F(CurrentTool, NoUserDatabaseChangesNothingButTheRecordNumbers) {
    // The numbers start above zero and the winch caption holds a marker text, so the checks can
    // tell a value that was reset from one that was never touched.
    eq.CurrentToolIndex = 3;
    eq.CurrentWinchIndex = 2;
    eq.WinchControls.lbwinchname = "kept";
    choose("K101    Gamma  SN-G-1", "W1  Winch  SN-1");
    EXPECT_EQ(eq.CurrentToolIndex, 0);
    EXPECT_EQ(eq.CurrentWinchIndex, 0);
    EXPECT_EQ(eq.WinchControls.lbwinchname, "kept");
}

TEST_F(CurrentTool, WinchControlsShowTheCurrentWinchOrNone) {
    writeUser({}, {winch("W500", "Minilog 500 m winch", "W-1", 1.0025, 500),
                   winch("W1000", "Corvan 1000 m electric winch", "W-2", 0.5, 1000)});
    int changes = 0;
    eq.WinchControls.onChanged = [&] { ++changes; };
    choose("", "W1000  Corvan 1000 m electric winch  SN-W-2");
    const SetupWinchControls& wc = eq.WinchControls;
    EXPECT_EQ(eq.CurrentWinchIndex, 2);
    EXPECT_EQ(eq.CurrentWinchRec.CableLength, 1000);
    EXPECT_TRUE(wc.lbscalefactorVisible);
    EXPECT_TRUE(wc.winchscalefactorVisible);
    EXPECT_EQ(settings().WinchScaleFactor, "0.5");
    EXPECT_EQ(wc.lbwinchname, "Current winch : Corvan 1000 m electric winch");
    EXPECT_EQ(wc.newcablelength, "1000");
    EXPECT_EQ(wc.newscalefactor, "0.5");
    EXPECT_TRUE(wc.comupdatedepthscalingEnabled);
    EXPECT_TRUE(wc.comupdatewinchEnabled);
    // The load changes several controls but notifies once, so a listener sees the finished set and
    // not the steps between.
    EXPECT_EQ(changes, 1);

    // A winch text that matches no record clears the name, cable length and new factor and
    // disables both update buttons.
    choose("", "W9  Unknown  SN-W-9");
    EXPECT_FALSE(wc.lbscalefactorVisible);
    EXPECT_FALSE(wc.winchscalefactorVisible);
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "0.5");  // the text stays; the box is hidden
    EXPECT_EQ(wc.lbwinchname, "Current winch : -- none selected --");
    EXPECT_EQ(wc.newcablelength, "");
    EXPECT_EQ(wc.newscalefactor, "");
    EXPECT_FALSE(wc.comupdatedepthscalingEnabled);
    EXPECT_FALSE(wc.comupdatewinchEnabled);
}

// A depth factor or cable length the winch options would refuse is never taken into force: the
// winch is loaded with 0 in its place (no depth is decoded with it), the operator is told once,
// naming the winch and the value, the event log says so, and the winch options show the value as
// stored for mending. A sound record works as before.
TEST_F(CurrentTool, AStoredWinchValueTheOptionsWouldRefuseIsNeverInForce) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The rows cover both sides of each limit. A factor of 100 is taken and 150 refused; a tiny
    // 1E-30 is taken but 0 refused. A cable length of 0 or 32767 is taken, while -32768, the
    // lowest value the 16-bit field holds, is refused.
    const struct {
        double factor;
        qint16 cable;
        const char* factorTold;  // empty: in force
        const char* cableTold;
    } cases[] = {
        {1E300, 500, "1E+300", ""}, {-1E300, 500, "-1E+300", ""}, {1E30, 500, "1E+30", ""},
        {nan, 500, "NaN", ""},      {inf, 500, "INF", ""},        {0, 500, "0", ""},
        {150, 500, "150", ""},      {1.0, -32768, "", "-32768"},  {0, -32768, "0", "-32768"},
        {1.0025, 500, "", ""},      {-2, 2000, "", ""},           {100, 32767, "", ""},
        {1E-30, 0, "", ""},
    };
    const QString name = "W500  Minilog 500 m winch  SN-M-1";
    for (const auto& c : cases) {
        // A refused value is told once, so the state has to be reset for each case to be told
        // afresh.
        platform::resetAllState();
        SCOPED_TRACE(QString("%1 %2").arg(c.factor).arg(c.cable).toStdString());
        writeUser({}, {winch("W500", "Minilog 500 m winch", "M-1", c.factor, c.cable)});
        const bool factorRefused = QString(c.factorTold) != "";
        const bool cableRefused = QString(c.cableTold) != "";
        // The boxes shown are counted from here, as the difference is what tells whether this case
        // caused one.
        const size_t shown = msgbox.shown().size();
        // Just the opening of the message is given because the rest varies from case to case; the
        // wording is checked on the box itself below.
        if (factorRefused || cableRefused) msgbox.expect(vbOK, "The ");
        choose("", name);
        EXPECT_EQ(msgbox.pending(), 0);
        ASSERT_EQ(eq.CurrentWinchIndex, 1);
        EXPECT_EQ(eq.CurrentWinchRec.WinchID.trimmed(), "W500");
        const QStringList log = testing_support::loggedTexts();
        if (factorRefused || cableRefused) {
            ASSERT_EQ(msgbox.shown().size(), shown + 1);
            const QString told = msgbox.last().prompt;
            EXPECT_EQ(msgbox.last().title, "Error");
            // Comparing the search result with the flag checks both directions: a refused value
            // must be named and an accepted one must not be. When both values are refused, as with
            // 0 and -32768, one box holds both sentences.
            EXPECT_EQ(told.contains("The depth scale factor of the winch " + name + " is " +
                                    c.factorTold +
                                    ", where a winch takes a number from -100 to 100 other than 0"),
                      factorRefused)
                << told.toStdString();
            EXPECT_EQ(told.contains("The cable length of the winch " + name + " is " + c.cableTold +
                                    " metres, where a winch takes a number from -32767 to 32767"),
                      cableRefused)
                << told.toStdString();
            EXPECT_TRUE(told.contains("Options page of the Winch-Tool tab in SETUP"));
            EXPECT_EQ(winchRefusalText(), told);
        } else {
            EXPECT_EQ(msgbox.shown().size(), shown);
            EXPECT_EQ(winchRefusalText(), "");
        }
        EXPECT_EQ(log.contains("Winch " + name + " : depth scale factor " + c.factorTold +
                               " could not be used - no depth is read with this winch"),
                  factorRefused)
            << log.join("|").toStdString();
        EXPECT_EQ(
            log.contains("Winch " + name + " : cable length " + c.cableTold + " could not be used"),
            cableRefused);
        // Not in force: no depth is decoded with a refused factor, nor a power band chosen by a
        // refused length.
        EXPECT_EQ(eq.RefusedDepthFactor.has_value(), factorRefused);
        EXPECT_EQ(eq.RefusedCableLength.has_value(), cableRefused);
        EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, factorRefused ? 0.0 : c.factor);
        EXPECT_EQ(eq.CurrentWinchRec.CableLength, cableRefused ? 0 : c.cable);
        // A raw depth of 2000 with factor 1.0025 gives 2000 * 0.01 * 1.0025 = 20.05 metres, and
        // factor -2 gives -40. A refused factor is in force as 0, so the result is 0 instead of an
        // infinite or NaN depth.
        EXPECT_EQ(scandecode::depthMetres(2000),
                  factorRefused ? 0.0f : float(double(float(2000)) * 0.01 * c.factor));
        // Shown as stored, for mending.
        const SetupWinchControls& wc = eq.WinchControls;
        EXPECT_EQ(wc.newscalefactor, CStr(c.factor));
        EXPECT_EQ(wc.newcablelength, CStr(int(c.cable)));
        EXPECT_EQ(settings().WinchScaleFactor, CStr(c.factor));
        EXPECT_TRUE(wc.comupdatedepthscalingEnabled);
        EXPECT_TRUE(wc.comupdatewinchEnabled);

        // Loaded again (each showing of the setup window): told no more, still not in force.
        choose("", name);
        // The second load adds neither a box nor a log line, but it reads the stored value again
        // and so has to refuse it again.
        EXPECT_EQ(msgbox.shown().size(), shown + (factorRefused || cableRefused ? 1 : 0));
        EXPECT_EQ(testing_support::loggedTexts().size(), log.size());
        EXPECT_EQ(eq.CurrentWinchRec.DepthFactor, factorRefused ? 0.0 : c.factor);
    }
}

TEST_F(CurrentTool, SensorFormatsFromTheModesFormatList) {
    struct Case {
        const char* code;
        const char* list;
        int sensors;
        std::vector<int> types;
        std::vector<float> factors;  // -1: unchanged
    };
    // In the first row A1 gives type 1 with factor 1, h15 type 2 with factor 15, and Q without a
    // number type 3 with factor 1. The unknown x gives type 4 and leaves the factor alone. Letter
    // case matters for Q, since q falls to type 4. pr8 sets every sensor to type 5, and K273 gets
    // its own fixed formats whatever the list says.
    const std::vector<Case> cases = {
        {"K101", "A1,h15,Q,x,pr2", 5, {1, 2, 3, 4, 1}, {1, 15, 1, -1, 1}},
        {"K101", "A1,h15,q,x,pr2", 5, {1, 2, 4, 4, 1}, {1, 15, -1, -1, 1}},
        {"K101", "pr8", 3, {5, 5, 5}, {1, 1, 1}},
        {"K101", "e1;F;J7", 4, {1, 2, 2, 4}, {1, 0, 7, -1}},  // a fourth field is missing
        {"K273", "A1", 6, {2, 2, 2, 2, 1, 2}, {21, 21, 21, 21, 1, 21}},
        {"K284", "A1,P1,Q1,R1,S1,S2", 6, {1, 3, 3, 3, 1, 1}, {1, 1, 1, 1, 1, 1}},
        // A factor no Single holds is refused: the sensor gives no value.
        {"K101", "A1,F1E400,G1E39,H2", 4, {1, 4, 4, 2}, {1, -1, -1, 2}},
    };
    for (const auto& c : cases) {
        // The values 9 and 99 serve as markers that no case expects as a result, so a slot the
        // routine leaves alone can be recognised afterwards.
        for (int s = 1; s <= 20; ++s) {
            eq.SensorFormatType(s) = 9;
            eq.SensorFormatFactor(s) = 99.f;
        }
        // The record is placed straight into the state, with no database involved. The list and
        // the sensor count go into mode 2, so a routine that read mode 1 instead would fail.
        eq.CurrentToolRec = tool(c.code, "T", {});
        eq.CurrentToolRec.SensorCount(2) = qint16(c.sensors);
        eq.CurrentToolRec.ICommand(2) = c.list;
        eq.ToolModeIndex = 2;
        getcurrentsensorfactors();
        for (int s = 1; s <= c.sensors; ++s) {
            EXPECT_EQ(eq.SensorFormatType(s), c.types[size_t(s - 1)]) << c.list << " " << s;
            const float f = c.factors[size_t(s - 1)];
            // A negative expected factor is the table's sign for unchanged, so the marker 99 must
            // still be there.
            EXPECT_EQ(eq.SensorFormatFactor(s), f < 0 ? 99.f : f) << c.list << " " << s;
        }
        EXPECT_EQ(eq.SensorFormatType(c.sensors + 1), 9);  // beyond the sensors: untouched
    }
}

TEST_F(CurrentTool, ScaleUpdateRewritesOnlyTheTwoEndsOfTheStoredRecord) {
    ToolRecord t = tool("K147", "SPR", {{"SPR", "ohms"}, {"SP", "mV"}, {"X", "cps"}}, "R-1");
    t.ICommand(1) = "H21,I21";
    writeUser({tool("K101", "Gamma", {{"GAMMA", "API"}}, "G-1"), t}, {winch("W1", "w", "W-1")});
    choose("K147    SPR  SN-R-1");
    ASSERT_EQ(eq.CurrentToolIndex, 2);
    // A run-time substitution in memory must not reach the database.
    eq.CurrentToolRec.ICommand(1) = "R11,S0";
    eq.ToolModeIndex = 1;
    const QByteArray before = fileBytes(userDatabasePath());

    // UNCAL selects the CpsMin and CpsMax pair and CALIB the CalMin and CalMax pair; the sensor
    // number and the two ends follow, and the mode comes from ToolModeIndex.
    updatecurrenttoolscales("UNCAL", 3, 0, 500);
    EXPECT_EQ(eq.CurrentToolRec.CpsMin(1, 3), 0.f);
    EXPECT_EQ(eq.CurrentToolRec.CpsMax(1, 3), 500.f);
    const QByteArray after = fileBytes(userDatabasePath());
    ASSERT_EQ(after.size(), before.size());
    ToolRecord expected = t;
    expected.CpsMax(1, 3) = 500;
    // The file is a 128-byte header followed by 4000-byte records, so record 2 fills bytes 4128 to
    // 8127. It must equal the original tool with the new scale, not the copy in memory, whose
    // command was changed above. The next two checks show that nothing before or after it moved.
    EXPECT_EQ(after.mid(128 + 4000, 4000), expected.toBytes());
    EXPECT_EQ(after.left(128 + 4000), before.left(128 + 4000));
    EXPECT_EQ(after.mid(128 + 8000), before.mid(128 + 8000));

    // Blanks around the scale name are ignored.
    updatecurrenttoolscales(" CALIB ", 1, -5, 5);
    platform::BinaryFile f(userDatabasePath(), platform::BinaryFile::ReadOnly);
    const ToolRecord stored = readToolRecord(f, 2);
    EXPECT_EQ(stored.CalMin(1, 1), -5.f);
    EXPECT_EQ(stored.CalMax(1, 1), 5.f);
    EXPECT_EQ(stored.ICommand(1).trimmed(), "H21,I21");
}

TEST_F(CurrentTool, ScaleUpdateInADemoOrWithoutACurrentToolWritesNothing) {
    writeUser({tool("K101", "Gamma", {{"GAMMA", "API"}}, "G-1")}, {});
    const QByteArray before = fileBytes(userDatabasePath());

    runState().DemoMode = true;
    updatecurrenttoolscales("CALIB", 1, 10, 20);
    // In a demo the new scale still takes effect in memory, and just the write to the database is
    // left out.
    EXPECT_EQ(eq.CurrentToolRec.CalMax(1, 1), 20.f);
    EXPECT_EQ(fileBytes(userDatabasePath()), before);

    runState().DemoMode = false;
    // With no tool in force there is no record number to write to, even though the record in
    // memory still holds a tool.
    eq.CurrentToolIndex = 0;
    updatecurrenttoolscales("CALIB", 1, 10, 30);
    EXPECT_EQ(fileBytes(userDatabasePath()), before);

    // The current tool was removed and its number now names another tool: that one is left alone.
    writeUser({tool("K120", "Temp", {{"T", "Deg C"}}, "T-1")}, {});
    const QByteArray other = fileBytes(userDatabasePath());
    eq.CurrentToolRec = tool("K101", "Gamma", {{"GAMMA", "API"}}, "G-1");
    // Position 1 exists in the new file but holds K120, while the record in memory is K101. The
    // update therefore has to compare the stored tool with the current one before writing, as a
    // valid position alone proves nothing.
    eq.CurrentToolIndex = 1;
    updatecurrenttoolscales("UNCAL", 1, 1, 2);
    EXPECT_EQ(fileBytes(userDatabasePath()), other);

    QFile::remove(userDatabasePath());
    // The marker 7 shows that the copy in memory stays as it is when the file is absent, unlike in
    // a demo, where it is updated.
    eq.CurrentToolRec.CpsMax(1, 1) = 7;
    updatecurrenttoolscales("UNCAL", 1, 1, 2);
    EXPECT_EQ(eq.CurrentToolRec.CpsMax(1, 1), 7.f);  // no user file: nothing changes
}

// A user database shorter than its header holds no counts to read its records by: it is damaged,
// told and left as it is, and the program goes on without it rather than ending at the read.
TEST_F(CurrentTool, AUserDatabaseShorterThanItsHeaderIsToldAndLeftAsItIs) {
    QDir().mkpath(platform::programFolder());
    QFile f(userDatabasePath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(10, '\0'));  // shorter than its header
    // Closing puts the ten bytes on disk before the load opens the same file.
    f.close();
    eq.CurrentTool = "K101    Gamma  SN-G-1";
    msgbox.expect(vbOK,
                  "UserTools-Winches.dat cannot be used: it is shorter than its header (10 "
                  "bytes).");
    // The load runs inside faultNumberOf so that a fault would be reported as a number; 0 means it
    // came back normally.
    EXPECT_EQ(faultNumberOf([] { loadcurrentttoolwinch(); }), 0);
    EXPECT_EQ(eq.CurrentToolIndex, 0);
    EXPECT_EQ(fileBytes(userDatabasePath()), QByteArray(10, '\0'));
}

// The winch texts reach the settings model as the equipment routines set them, with no setup
// window made; a window made afterwards shows what the model holds rather than copying the
// equipment's texts over the stored factor.
TEST_F(CurrentTool, WinchTextsReachTheSettingsModelWithNoWindow) {
    writeUser({}, {winch("W1000", "Corvan 1000 m electric winch", "W-2", 0.5, 1000)});
    choose("", "W1000  Corvan 1000 m electric winch  SN-W-2");
    // The values are read from the model itself, so they can only have come from the load above.
    const SetupModel& m = setupModel();
    EXPECT_EQ(m.winchscalefactor.Text(), "0.5");
    EXPECT_TRUE(m.winchscalefactor.Visible());
    EXPECT_EQ(m.lbwinchname.Caption(), "Current winch : Corvan 1000 m electric winch");
    EXPECT_EQ(m.newcablelength.Text(), "1000");
    EXPECT_EQ(m.newscalefactor.Text(), "0.5");
    EXPECT_TRUE(m.comupdatewinch.Enabled());

    // A winch the lists no longer hold: the names go, the factor in the box stays.
    choose("", "W9  Gone  SN-9");
    // The model follows the second load as well: what describes the winch is emptied and its
    // update button disabled, while the factor text from the first load is kept.
    EXPECT_EQ(m.lbwinchname.Caption(), "Current winch : -- none selected --");
    EXPECT_EQ(m.newcablelength.Text(), "");
    EXPECT_EQ(m.winchscalefactor.Text(), "0.5");
    EXPECT_FALSE(m.comupdatewinch.Enabled());
}
