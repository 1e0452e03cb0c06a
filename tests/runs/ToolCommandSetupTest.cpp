/*
 * Checks how the current tool's commands are fitted to the winch and box before a run. Each case
 * fills the shared equipment and link state, then calls CheckThreshholdlevel or
 * Vek_AdjustToolCommands, which take their inputs from that state rather than from arguments. The
 * first hands back a threshold text through its parameter; the second rewrites the tool record in
 * place, so its results are read from the same record.
 */
#include "runs/ToolCommandSetup.h"

#include "equipment/EquipmentState.h"
#include "state/LinkState.h"
#include "support/TarvikTest.h"

class ToolCommandSetupTest : public TarvikTest {
  protected:
    // Returned by reference: a copy would take the test's values and leave the record the tested
    // functions read unchanged.
    ToolRecord& tool() { return equipmentState().CurrentToolRec; }
};

TEST_F(ToolCommandSetupTest, ThresholdLevelByWinchSlotModeAndSensors) {
    struct Case {
        const char* what;
        const char* mode;
        qint16 sensors;
        const char* winch;
        const char* expected;
    };
    // The level is a ten-character, blank-padded field. With the suffix the blanks go first: "30
    // " becomes "30,250". PULSE gets it with one sensor but not with two or three; MUX gets it
    // here with three and four.
    const Case cases[] = {
        {"winch equal to slots 1 and 3 takes slot 3", "PULSE", 2, "Big winch", "W3        "},
        {"winch in slot 2 only", "PULSE", 2, "Small winch", "W2        "},
        {"no slot: the mode's level, blanks kept", "PULSE", 3, "Other", "30        "},
        {"one-sensor PULSE gets the suffix", "PULSE", 1, "Other", "30,250"},
        {"mux in any case gets the suffix", "mux", 3, "Other", "30,250"},
        {"MUX with a winch slot", "MUX", 4, "Small winch", "W2,250"},
        {"other modes never do", "SONIC", 1, "Other", "30        "},
    };
    for (const Case& c : cases) {
        ToolRecord& t = tool();
        t.ModeName(2) = c.mode;
        t.SensorCount(2) = c.sensors;
        t.ThresholdCommand(2) = "30";
        t.ThresholdWinch(1) = "Big winch";
        // The leading blanks must not stop the match with "Small winch".
        t.ThresholdWinch(2) = "  Small winch";
        t.ThresholdWinch(3) = "Big winch";
        t.WinchThreshold(2, 1) = "W1";
        t.WinchThreshold(2, 2) = "W2";
        t.WinchThreshold(2, 3) = "W3";
        // Fills the whole field of slot 3 under mode 1, so swapped or wrong mode indexing shows up
        // in the first case.
        t.WinchThreshold(1, 3) = "wrong mode";
        equipmentState().ToolModeIndex = 2;
        equipmentState().CurrentWinchRec.Description = c.winch;
        // A leftover text proves that the call replaces the level rather than adding to it.
        QString level = "stale";
        CheckThreshholdlevel(level);
        EXPECT_EQ(level, QString(c.expected)) << c.what;
    }
    // The caller sends the trimmed level.
    QString level;
    // Mode index 2 and the winch "Other" remain from the last case, so no slot matches and the
    // mode's own "30" is used.
    tool().ModeName(2) = "PULSE";
    tool().SensorCount(2) = 3;
    CheckThreshholdlevel(level);
    EXPECT_EQ("!" + level.trimmed(), "!30");
}

TEST_F(ToolCommandSetupTest, Vek4TakesTheRFormatAndTheType4WinchPowersWithER30) {
    struct Case {
        const char* id;
        VekBoxModel box;
        qint16 winchType;
        const char* mode1Format;
        const char* mode1Power;  // every band of mode 1 after the call
        const char* mode2Format;
        const char* mode2Power;
    };
    // K147 changes both format and power, K252 on a type 1 winch the format alone. K120 on the
    // other box and K305 on a Vek4 keep what was stored, so box and tool both matter.
    const Case cases[] = {
        {"K147", VekBoxModel::Vek4, 4, "R11,S0", "ER30", "R11,S0", "ER30"},
        {"K252", VekBoxModel::Vek4, 1, "R11,S0", "P1", "R11,S0", "P2"},
        {"K120", VekBoxModel::Vek2Plus, 4, "H21,I21", "P1", "R11,S0", "P2"},
        {"K305", VekBoxModel::Vek4, 4, "H21,I21", "P1", "R11,S0", "P2"},
    };
    for (const Case& c : cases) {
        for (int pass = 1; pass <= 2; ++pass) {  // a second call changes nothing
            ToolRecord& t = tool();
            // The second pass must start from the adjusted record; filling it again would hide a
            // change made by repeating the call.
            if (pass == 1) {
                t = ToolRecord{};
                t.ToolID = c.id;
                t.ModeName(1) = "PULSE";
                t.SensorCount(1) = 2;
                t.ICommand(1) = "H21,I21";
                t.ICommand(2) = "R11,S0";  // stored already in the Vek4 form
                for (int band = 1; band <= 4; ++band) {
                    t.PowerCommandVek4(1, band) = "P1";
                    t.PowerCommandVek4(2, band) = "P2";
                }
                linkState().VekModel = c.box;
                equipmentState().CurrentWinchRec.WinchType = c.winchType;
                // Mode 1 is current, yet mode 2's powers are expected to become ER30 too: the
                // adjustment is not limited to the current mode.
                equipmentState().ToolModeIndex = 1;
            }
            Vek_AdjustToolCommands();
            EXPECT_EQ(t.ICommand(1).trimmed(), QString(c.mode1Format))
                << c.id << " " << vekBoxModelName(c.box).toStdString();
            EXPECT_EQ(t.ICommand(2).trimmed(), QString(c.mode2Format))
                << c.id << " " << vekBoxModelName(c.box).toStdString();
            for (int band = 1; band <= 4; ++band) {
                EXPECT_EQ(t.PowerCommandVek4(1, band).trimmed(), QString(c.mode1Power)) << c.id;
                EXPECT_EQ(t.PowerCommandVek4(2, band).trimmed(), QString(c.mode2Power)) << c.id;
            }
        }
    }
}

TEST_F(ToolCommandSetupTest, TheChangedFormatIsParsedIntoTheSensorFactors) {
    tool().ToolID = "K147";
    tool().SensorCount(1) = 2;
    tool().ICommand(1) = "H21,I21";
    linkState().VekModel = VekBoxModel::Vek4;
    equipmentState().ToolModeIndex = 1;
    // No separate parse is called: the adjustment itself must leave the format types matching the
    // new "R11,S0", not the stored "H21,I21".
    Vek_AdjustToolCommands();
    EXPECT_EQ(equipmentState().SensorFormatType(1), 3);  // R: a value of the third kind
    EXPECT_EQ(equipmentState().SensorFormatType(2), 3);
}
