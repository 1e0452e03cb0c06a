/*
 * Drives the setup model's controls directly, without opening the window, and checks what their
 * handlers leave in the settings, the application state and the neighbouring controls. Data runs
 * both ways: setting a control runs its handler, which writes the shared state at once, while
 * showSettings copies the stored values back into the controls without running handlers. Settings
 * and application state are global, so a test that builds several models has to reset what an
 * earlier one changed. The sampling step gets most of the attention, because unit, method and inch
 * list together decide its text.
 */
#include <gtest/gtest.h>

#include <span>

#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "equipment/EquipmentState.h"
#include "setup/SetupModel.h"
#include "state/LinkState.h"
#include "support/TarvikTest.h"

// The model s is built anew for each test, so a test starts from the design values of the
// controls.
class SetupModelTest : public TarvikTest {
  protected:
    SetupModel s;
    // Setting the text counts as the operator's choice: the change handler runs and picks a new
    // step and unit label.
    void chooseMethod(const char* method) { s.SamplingMethod.setText(method); }
};

TEST_F(SetupModelTest, DesignValues) {
    EXPECT_EQ(s.HoleID.Text(), "ABC-001");
    EXPECT_TRUE(s.optmetres.Value());
    EXPECT_EQ(s.SamplingMethod.Text(), "TIME");
    EXPECT_EQ(s.SamplingStep.Text(), "0.5");
    EXPECT_EQ(s.lbintunits.Caption(), "seconds");
    // The list holds four steps, but none is selected until feet are chosen.
    EXPECT_EQ(s.loginches.ListIndex(), -1);
    EXPECT_EQ(s.loginches.ListCount(), 4);
    EXPECT_EQ(s.setup_logdirection.Text(), "UP");
    EXPECT_EQ(s.setup_allowlogging.Value(), 1);
    EXPECT_EQ(s.Checktoolcurrent.Value(), 0);
    EXPECT_EQ(s.WarningDistance.Text(), "3.0");
    EXPECT_EQ(s.PercentDepthOffset.Text(), "40");
    // Compared with the application state instead of a fixed index, as the selected search option
    // follows the port code in force.
    EXPECT_EQ(s.optVeksearch.selectedIndex(), searchOption(appState().VekComms));
}

TEST_F(SetupModelTest, FeetChosenWhileSamplingByTimeKeepsTheTimeStep) {
    int inchClicks = 0;
    // The replacement handler counts and then passes the click on, so the normal effect is kept.
    // It must be installed before feet are chosen, because that choice is what triggers the click.
    s.loginches.onClick = [&] {
        ++inchClicks;
        s.loginches_Click();
    };
    s.optfeet.setValue(true);
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Feet);
    EXPECT_DOUBLE_EQ(settings().DepthUnitFactor, 3.28084);
    EXPECT_EQ(inchClicks, 1);
    // Choosing feet selects the second inch step and runs its handler once, yet the step stays at
    // 0.5 seconds because a depth step has no place in time sampling. The list stays hidden for
    // the same reason.
    EXPECT_EQ(s.loginches.ListIndex(), 1);
    EXPECT_EQ(s.SamplingStep.Text(), "0.5");
    EXPECT_EQ(s.lbintunits.Caption(), "seconds");
    EXPECT_FALSE(s.loginches.Visible());
}

// Each case is a sequence of choices, since the result depends on their order as well as on the
// final state. DEPTH chosen under metres writes "5.0", while choosing metres under DEPTH writes
// "5"; the texts are compared exactly, so the two must not be merged.
TEST_F(SetupModelTest, UnitAndMethodChangesSetStepLabelAndInchList) {
    struct Case {
        const char* name;
        std::function<void(SetupModel&)> act;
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
             // With no inch step selected, the change to DEPTH falls back to 10 cm.
             m.loginches.setListIndex(-1);
             m.SamplingMethod.setText("DEPTH");
         },
         "10", "cms", true},
        {"feet DEPTH, 7 cm step",
         [](SetupModel& m) {
             m.optfeet.setValue(true);
             m.SamplingMethod.setText("DEPTH");
             // Picking the third entry while sampling by depth writes its step, 7 cm, straight
             // into the box.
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
        // The units live in the global settings, so a feet case would otherwise carry over into
        // the next one, although the model is new.
        settings().DepthUnits = DepthUnits::Metres;
        c.act(m);
        EXPECT_EQ(m.SamplingStep.Text(), c.step) << c.name;
        EXPECT_EQ(m.lbintunits.Caption(), c.units) << c.name;
        EXPECT_EQ(m.loginches.Visible(), c.inchList) << c.name;
        // The list's visibility and the rule behind it are checked separately, so that they can't
        // drift apart.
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
    // A typed time step is not carried over as centimetres: the change to DEPTH replaces 2 with
    // 5.0.
    s.SamplingStep.setText("2");
    chooseMethod("DEPTH");
    EXPECT_EQ(s.SamplingStep.Text(), "5.0");
}

TEST_F(SetupModelTest, SearchOptionsSetTheirPortCodes) {
    // The position in this array is the option's index. The first two codes, 12 and 34, break the
    // run, so a code can't be worked out from its index.
    const qint16 codes[] = {12, 34, 1, 2, 3, 4};
    for (int i = 0; i < 6; ++i) {
        s.optVeksearch[i].setValue(true);
        EXPECT_EQ(appState().VekComms, codes[i]) << "option " << i;
        EXPECT_EQ(searchOption(codes[i]), i);
    }
    // Index 6 is one past the last option; the click must leave the code of option 5, which is 4,
    // in force.
    s.optVeksearch_Click(6);
    EXPECT_EQ(appState().VekComms, 4);
    // A code that belongs to no option gives -1, meaning nothing selected.
    EXPECT_EQ(searchOption(7), -1);
}

TEST_F(SetupModelTest, ReviewDrawingFlagsFollowTheirBoxes) {
    s.optdisplayTIME.setValue(1);
    EXPECT_TRUE(appState().LogsAgainstTime);
    // The flag changes behind the box, which still shows 1. Clearing and ticking it again must
    // bring the flag back, so the handler has to set the flag from the box and not assume the two
    // agree.
    appState().LogsAgainstTime = false;  // a depth file loaded meanwhile
    s.optdisplayTIME.setValue(0);
    s.optdisplayTIME.setValue(1);
    EXPECT_TRUE(appState().LogsAgainstTime);
    s.optdisplayTIME.setValue(0);
    EXPECT_FALSE(appState().LogsAgainstTime);

    EXPECT_TRUE(appState().ApplySensorOffset);
    // This box works in reverse: ticked means that the sensor offset is not applied.
    s.optnosensoroffset.setValue(1);
    EXPECT_FALSE(appState().ApplySensorOffset);
    s.optnosensoroffset.setValue(0);
    EXPECT_TRUE(appState().ApplySensorOffset);
}

// What the operator types is in force at once, whether the window then closes with OK or Cancel;
// what other routines put in the settings (the stored settings, a replayed file) shows the next
// time the setup is shown.
TEST_F(SetupModelTest, HoleDetailsAreTheSettingsBothWays) {
    const std::span<const HoleDetailBox> boxes = holeDetailBoxes();
    // Every text of the hole but the logging day has a box of its own.
    ASSERT_EQ(boxes.size(), 19u);
    for (size_t i = 0; i < boxes.size(); ++i) {
        // An entry has either a text box or a combo box. The lambdas below choose by testing box,
        // so an entry with both or neither would be read through the wrong pointer.
        EXPECT_TRUE((boxes[i].box == nullptr) != (boxes[i].combo == nullptr)) << i;
        // Compares each entry with those before it, so no two entries share a settings text or a
        // control. A duplicate would let one box overwrite another's value.
        for (size_t j = 0; j < i; ++j) {
            EXPECT_FALSE(boxes[i].text == boxes[j].text) << i << " " << j;
            EXPECT_FALSE(boxes[i].box && boxes[i].box == boxes[j].box) << i << " " << j;
            EXPECT_FALSE(boxes[i].combo && boxes[i].combo == boxes[j].combo) << i << " " << j;
        }
    }
    const auto shown = [&](const auto& b) {
        return b.box ? (s.*b.box).Text() : (s.*b.combo).Text();
    };
    // A number box takes a number (a text that is no number leaves the one in force: OK refuses
    // it), every other box its text.
    const auto typedInto = [](const auto& b, int n) {
        // For n = 3 a number box gets "3.5" and another box "typed 3". The number in the text
        // makes each value unique, so a crossed connection shows up.
        for (const SetupNumberBox& number : setupNumberBoxes())
            if (b.box && number.box == b.box) return QString::number(n) + ".5";
        return QString("typed %1").arg(n);
    };
    int n = 0;
    for (const auto& b : boxes) {
        const QString typed = typedInto(b, ++n);
        if (b.box) {
            (s.*b.box).setText(typed);
        } else {
            (s.*b.combo).setText(typed);
        }
        EXPECT_EQ(settings().Hole.*b.text, typed) << n;
    }
    // Each box set its own text and no other.
    n = 0;
    // A second pass over the finished state: the check in the first loop can't notice a later box
    // overwriting an earlier one.
    for (const auto& b : boxes) {
        EXPECT_EQ(settings().Hole.*b.text, typedInto(b, n + 1));
        ++n;
    }
    const QString driller = settings().Hole.DrillerDepth;
    // The box holds "12 m" at this point, but the settings keep the last sound number.
    s.DrillerDepth.setText("12 m");
    EXPECT_EQ(settings().Hole.DrillerDepth, driller);
    // Neighbours named alike are not crossed.
    s.Company.setText("Ridge Drilling");
    s.Area.setText("North");
    s.CasingType.setText("PVC");
    s.FluidType.setText("Water");
    EXPECT_EQ(settings().Hole.Company, "Ridge Drilling");
    EXPECT_EQ(settings().Hole.Area, "North");
    EXPECT_EQ(settings().Hole.CasingType, "PVC");
    EXPECT_EQ(settings().Hole.FluidType, "Water");
    n = 0;
    // Written straight to the settings, past the controls, as a replayed file would do. The number
    // boxes get text that is no number here, and showSettings must still show it as it stands.
    for (const auto& b : boxes) settings().Hole.*b.text = QString("set %1").arg(++n);
    EXPECT_EQ(shown(boxes[0]), "typed 1") << "shown when the setup is shown, not before";
    s.showSettings();
    n = 0;
    for (const auto& b : boxes) EXPECT_EQ(shown(b), QString("set %1").arg(++n));

    // The weekday is worked out from the date: 7 December 2026 is a Monday.
    s.showLoggingDate(QDate(2026, 12, 7));
    EXPECT_EQ(settings().Hole.Loggingday(), "Monday");
    EXPECT_EQ(settings().Hole.Loggingdate(), "07-Dec-2026");
}

// Showing the settings puts each value in its control as it stands: no handler runs, so a stored
// step is not replaced by the step a unit or method change would choose.
TEST_F(SetupModelTest, ShowingTheSettingsRunsNoHandler) {
    Settings& now = settings();
    now.DepthUnits = DepthUnits::Feet;
    now.DepthUnitFactor = 3.28084;
    // The shown and the logging method differ on purpose, to prove that showing the settings uses
    // the first and leaves the second alone.
    now.SamplingMethodShown = SamplingMethod::Depth;
    now.LoggingMethod = SamplingMethod::Time;  // OK not yet pressed
    now.LogInches = 2;
    // A step that no handler would choose: inch list entry 2 gives 7 and a change of method gives
    // 5 or 0.5. If a handler ran, 6.5 would be lost.
    now.SamplingStep = "6.5";
    now.LogDirection = LogDirection::Down;
    now.WinchScaleFactor = "1.02";
    now.AllowLogging = false;
    now.ShowMagneticMarker = true;
    // Code 34 belongs to the second search option, hence the index 1 expected below.
    appState().VekComms = 34;
    s.showSettings();
    EXPECT_TRUE(s.optfeet.Value());
    EXPECT_EQ(s.SamplingMethod.Text(), "DEPTH");
    EXPECT_EQ(s.loginches.ListIndex(), 2);
    EXPECT_EQ(s.SamplingStep.Text(), "6.5");
    EXPECT_EQ(s.lbintunits.Caption(), "cms");
    EXPECT_TRUE(s.loginches.Visible());
    EXPECT_EQ(s.setup_logdirection.Text(), "DOWN");
    EXPECT_EQ(s.winchscalefactor.Text(), "1.02");
    EXPECT_EQ(s.setup_allowlogging.Value(), 0);
    EXPECT_EQ(s.ShowMagneticMarker.Value(), 1);
    EXPECT_EQ(s.optVeksearch.selectedIndex(), 1);
    EXPECT_EQ(now.SamplingStep, "6.5");
    EXPECT_EQ(now.LoggingMethod, SamplingMethod::Time);

    // The operator's choices after that act as before, and are in force at once.
    s.SamplingMethod.setText("TIME");
    // The shown method and its step follow the choice at once, without OK being pressed.
    EXPECT_EQ(now.SamplingMethodShown, SamplingMethod::Time);
    EXPECT_EQ(now.SamplingStep, "0.5");
    s.setup_allowlogging.setValue(1);
    s.winchscalefactor.setText("0.98");
    EXPECT_TRUE(now.AllowLogging);
    EXPECT_EQ(now.WinchScaleFactor, "0.98");
}

// The winch routines leave the winch controls and the depth factor in the equipment's state and
// the settings; the setup shows them as they change.
TEST_F(SetupModelTest, TheWinchControlsShowAsTheyChange) {
    // Uses the shared model and not the fixture's s, because the winch state reports its changes
    // to the shared one.
    SetupModel& m = setupModel();
    SetupWinchControls& wc = equipmentState().WinchControls;
    wc.lbwinchname = "Current winch : Minilog 500 m winch";
    wc.winchscalefactorVisible = true;
    wc.newcablelength = "500";
    // Puts the factor in the settings right away, before the controls are told of a change.
    showWinchDepthFactor("1.0025");
    EXPECT_EQ(settings().WinchScaleFactor, "1.0025");
    // The fields set above are plain data, so this call is what announces them; the captions and
    // boxes are checked after it.
    wc.changed();
    EXPECT_EQ(m.lbwinchname.Caption(), "Current winch : Minilog 500 m winch");
    EXPECT_TRUE(m.winchscalefactor.Visible());
    EXPECT_EQ(m.newcablelength.Text(), "500");
    EXPECT_EQ(m.winchscalefactor.Text(), "1.0025");
}
