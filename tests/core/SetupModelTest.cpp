/*
 * Sets the controls of a SetupModel in code and checks what their handlers change: other controls
 * of the same model, the units in settings() and the flags and port code in appState(). The unit
 * options, the sampling method and the inch list together decide the sampling step, its unit label
 * and whether the list shows, so several tests reach one state by different orders of changes. The
 * remaining tests cover the starting values, the search options and the two drawing flags.
 */
#include <gtest/gtest.h>

#include "core/AppState.h"
#include "state/LinkState.h"
#include "core/SetupModel.h"
#include "support/TarvikTest.h"

class SetupModelTest : public TarvikTest {
  protected:
    SetupModel s;
    // Setting the text is enough to run the model's reaction to a new method, which rewrites the
    // step and its label.
    void chooseMethod(const char* method) { s.SamplingMethod.setText(method); }
};

TEST_F(SetupModelTest, DesignValues) {
    EXPECT_EQ(s.HoleID.Text(), "ABC-001");
    EXPECT_TRUE(s.optmetres.Value());
    EXPECT_EQ(s.SamplingMethod.Text(), "TIME");
    EXPECT_EQ(s.SamplingStep.Text(), "0.5");
    EXPECT_EQ(s.lbintunits.Caption(), "seconds");
    EXPECT_EQ(s.loginches.ListIndex(), -1);
    EXPECT_EQ(s.loginches.ListCount(), 4);
    EXPECT_EQ(s.setup_logdirection.Text(), "UP");
    EXPECT_EQ(s.setup_allowlogging.Value(), 1);
    EXPECT_EQ(s.Checktoolcurrent.Value(), 0);
    EXPECT_EQ(s.WarningDistance.Text(), "3.0");
    EXPECT_EQ(s.PercentDepthOffset.Text(), "40");
    EXPECT_EQ(s.optVeksearch.selectedIndex(), -1);
}

// Choosing feet moves the inch list from no selection (-1) to entry 1 with a single click. Under
// TIME that click must leave the step at 0.5 seconds and the list hidden.
TEST_F(SetupModelTest, FeetChosenWhileSamplingByTimeKeepsTheTimeStep) {
    int inchClicks = 0;
    // Assigning onClick replaces the handler held there, so the lambda counts the click and then
    // calls loginches_Click itself.
    s.loginches.onClick = [&] {
        ++inchClicks;
        s.loginches_Click();
    };
    s.optfeet.setValue(true);
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Feet);
    EXPECT_DOUBLE_EQ(settings().DepthUnitFactor, 3.28084);
    EXPECT_EQ(inchClicks, 1);
    EXPECT_EQ(s.loginches.ListIndex(), 1);
    EXPECT_EQ(s.SamplingStep.Text(), "0.5");
    EXPECT_EQ(s.lbintunits.Caption(), "seconds");
    EXPECT_FALSE(s.loginches.Visible());
}

TEST_F(SetupModelTest, UnitAndMethodChangesSetStepLabelAndInchList) {
    struct Case {
        const char* name;
        std::function<void(SetupModel&)> act;
        // Compared as text, so "5.0" and "5" are different results: choosing DEPTH in metres
        // writes the first, choosing metres under DEPTH the second.
        const char* step;
        const char* units;
        bool inchList;
    } cases[] = {
        {"metres then DEPTH", [](SetupModel& m) { m.SamplingMethod.setText("DEPTH"); }, "5.0",
         "cms", false},
        {"DEPTH then metres",
         [](SetupModel& m) {
             m.SamplingMethod.setText("DEPTH");
             m.optmetres.setValue(true);
         },
         "5", "cms", false},
        {"feet then DEPTH",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             m.SamplingMethod.setText("DEPTH");
         },
         "5", "cms", true},
        {"DEPTH then feet",
         [](SetupModel& m) {
             m.SamplingMethod.setText("DEPTH");
             m.optfeet.setValue(true);
         },
         "5", "cms", true},
        {"feet, no inch step, DEPTH",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             // Choosing feet had selected entry 1, which gives a step of 5; with the selection
             // taken away, DEPTH falls back to 10.
             m.loginches.setListIndex(-1);
             m.SamplingMethod.setText("DEPTH");
         },
         "10", "cms", true},
        {"feet DEPTH, 7 cm step",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             m.SamplingMethod.setText("DEPTH");
             m.loginches.setListIndex(2);
         },
         "7", "cms", true},
        {"feet DEPTH back to TIME",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             m.SamplingMethod.setText("DEPTH");
             m.SamplingMethod.setText("TIME");
         },
         "0.5", "seconds", false},
        {"feet DEPTH back to metres",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             m.SamplingMethod.setText("DEPTH");
             m.optmetres.setValue(true);
         },
         "5", "cms", false},
    };
    for (const auto& c : cases) {
        SetupModel m;
        // settings() is shared by all the models made here, so the feet left by one case would
        // otherwise carry into the next.
        settings().DepthUnits = DepthUnits::Metres;
        c.act(m);
        EXPECT_EQ(m.SamplingStep.Text(), c.step) << c.name;
        EXPECT_EQ(m.lbintunits.Caption(), c.units) << c.name;
        EXPECT_EQ(m.loginches.Visible(), c.inchList) << c.name;
        EXPECT_EQ(m.inchListWanted(), c.inchList) << c.name;
    }
}

TEST_F(SetupModelTest, AStepTypedByHandLastsUntilTheNextUnitOrMethodChange) {
    chooseMethod("DEPTH");
    s.SamplingStep.setText("2.5");
    s.Checktoolcurrent.setValue(1);  // unrelated controls leave it
    EXPECT_EQ(s.SamplingStep.Text(), "2.5");
    chooseMethod("TIME");
    EXPECT_EQ(s.SamplingStep.Text(), "0.5");
    // A typed step is lost in this direction too: the 2 gives way to the 5.0 of DEPTH.
    s.SamplingStep.setText("2");
    chooseMethod("DEPTH");
    EXPECT_EQ(s.SamplingStep.Text(), "5.0");
}

TEST_F(SetupModelTest, SearchOptionsSetTheirPortCodes) {
    // Indexed by option: option 0 sets 12, option 1 sets 34, and options 2 to 5 set 1 to 4.
    const qint16 codes[] = {12, 34, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        s.optVeksearch[i].setValue(true);
        EXPECT_EQ(appState().VekComms, codes[i]) << "option " << i;
        EXPECT_EQ(SetupModel::searchOption(codes[i]), i);
    }
    // Index 6 is one past the last option, so the code 4 set by the loop's last pass stays.
    s.optVeksearch_Click(6);
    EXPECT_EQ(appState().VekComms, 4);
    EXPECT_EQ(SetupModel::searchOption(7), -1);
}

TEST_F(SetupModelTest, ReviewDrawingFlagsFollowTheirBoxes) {
    s.optdisplayTIME.setValue(1);
    EXPECT_TRUE(appState().LogsAgainstTime);
    // The box still holds 1 while the flag is now false; taking the box through 0 and back to 1
    // sets the flag again.
    appState().LogsAgainstTime = false;  // a depth file loaded meanwhile
    s.optdisplayTIME.setValue(0);
    s.optdisplayTIME.setValue(1);
    EXPECT_TRUE(appState().LogsAgainstTime);
    s.optdisplayTIME.setValue(0);
    EXPECT_FALSE(appState().LogsAgainstTime);

    // This box works in reverse: ticking it clears the flag.
    EXPECT_TRUE(appState().ApplySensorOffset);
    s.optnosensoroffset.setValue(1);
    EXPECT_FALSE(appState().ApplySensorOffset);
    s.optnosensoroffset.setValue(0);
    EXPECT_TRUE(appState().ApplySensorOffset);
}
