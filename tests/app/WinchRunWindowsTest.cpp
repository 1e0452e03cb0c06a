// The winch-run window and the depth preset, opened from the main screen's run panel, on the
// in-process box.
#include <QFrame>
#include <QLabel>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/DepthPoll.h"
#include "link/RunPanel.h"
#include "link/VekFunctions.h"
#include "platform/Canvas.h"
#include "platform/Odometer.h"
#include "platform/PictureBox.h"
#include "runs/LiveLogHooks.h"
#include "runs/RunStatusDisplays.h"
#include "runs/frmDepthChange.h"
#include "runs/frmWinchRun.h"
#include "setup/SetupModel.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

// Drives the two windows through the real main screen while a simulated box answers on a port. A
// test sets depths and settings first and queues a handler with modal.expect before the click that
// opens a window, because the handler runs while that window is up. Simulated time moves only when
// a test advances the clock, which also moves the box's cable and fires the depth timer.
class WinchRunWindowsTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        appState().ProgramMode = ProgramMode::Acquire;
        appState().ProgramState = ProgramState::Off;
        equipmentState().CurrentToolRec.ToolID = "K289";
        // The tool length is in centimetres while depths are in metres: 250 takes 2.5 m off the
        // distance, so 80 becomes 77.5.
        equipmentState().CurrentToolRec.ToolLength = 250;
        equipmentState().CurrentWinchRec.DepthFactor = 1.0;
        // The redraw hooks are replaced by recorders, so a test can tell which log was drawn again
        // and how often.
        liveLogHooks().drawacquiredepthlogs = [this] { redraws << "depth"; };
        liveLogHooks().drawacquiretimelogs = [this] { redraws << "time"; };
    }
    // A Vek4 box found on COM1, its search traffic and lines forgotten.
    veksim::VekBox& found(double startDepth = 0) {
        veksim::BoxConfig config;
        config.startDepth = startDepth;
        // The box must be on the port, and VekComms must name that port, before Vek_Locate
        // searches for it.
        veksim::VekBox& box = ports.installBox(1, config);
        appState().VekComms = 1;
        Vek_Locate();
        EXPECT_EQ(linkState().VekPort, 1);
        // With the search traffic gone, tests can compare the whole command list with what their
        // own action sent.
        box.clearCommands();
        return box;
    }
    void useFeet() {
        // The unit and its factor are separate settings and are set together here: captions follow
        // the unit, conversions the factor (feet per metre).
        settings().DepthUnits = DepthUnits::Feet;
        settings().DepthUnitFactor = 3.28084;
    }
    // Part of the progress bar's width that is filled, read from its pixels.
    static double barFilled(platform::PictureBox& bar) {
        const int width = int(bar.ScaleWidth());
        int filled = 0;
        // Counts from the left edge along pixel row 2 and stops at the first pixel of another
        // colour, so only an unbroken fill counts.
        while (filled < width && bar.hdc().GetPixel(filled, 2) == statuscolour::progressGreen)
            ++filled;
        // The cast keeps this from being an integer division, which would give 0 for any bar not
        // completely full.
        return double(filled) / width;
    }

    IntroScreen* screen = nullptr;
    QStringList redraws;
    testing_support::BoxPorts ports{clock()};
};

// ---- the winch-run window

TEST_F(WinchRunWindowsTest, WinchRunMeasuresToTheDrillersDepthLessTheToolLength) {
    found(20.0);
    linkState().CurrentDepth = 20.0f;  // as the last depth reading left it
    setupModel().DrillerDepth.setText("100");
    QStringList shown;
    modal.expect("frmWinchRun", [&](QDialog& d) {
        auto& w = static_cast<frmWinchRun&>(d);
        EXPECT_EQ(w.windowTitle(), "  Run WINCH");
        EXPECT_EQ(w.lbunits->text(), "Metres to TD");
        // The window writes the distance twice while opening: 100 - 20 = 80 first, then 77.50 once
        // the 2.5 m of tool is taken off.
        EXPECT_EQ(shown, QStringList({"80", "77.50"}));
        EXPECT_FLOAT_EQ(runState().WinchRunDistance, 77.5f);
        // The bar measures the way done since the window opened, so it starts empty although the
        // tool already hangs at 20 m.
        EXPECT_EQ(barFilled(*w.pictogo), 0.0);
        // The winch stands: Ready and Swap may be pressed.
        EXPECT_TRUE(w.comready.Enabled());

        // Unticking gives back the 2.5 m and ticking takes it off again; the distance is worked
        // out anew at each change.
        w.chktoollength.setValue(0);
        EXPECT_FLOAT_EQ(runState().WinchRunDistance, 80.0f);
        EXPECT_EQ(w.distanceleft.Text(), "80.00");
        w.chktoollength.setValue(1);
        EXPECT_FLOAT_EQ(runState().WinchRunDistance, 77.5f);

        // The tool lowered to 58.75 m: half the way done.
        linkState().CurrentDepth = 58.75f;
        // Called directly in place of a timer tick: 100 - 58.75 - 2.5 = 38.75, which is half of
        // the 77.5 m at the start. The bar fills in whole pixels, hence the tolerance below.
        introScreenHooks().ShowDistanceLeft();
        EXPECT_EQ(w.distanceleft.Text(), "38.75");
        EXPECT_NEAR(barFilled(*w.pictogo), 0.5, 0.01);
    });
    // Record the distance as the window writes it, from its load on.
    frmWinchRun::instance().distanceleft.onChange = [&] {
        // The handler above compares this list, so the recorder has to be in place before the
        // click.
        shown << frmWinchRun::instance().distanceleft.Text();
    };
    controls(screen).comrunwinch->click();
    // Nothing pending proves that the window did open; otherwise the checks inside the handler
    // would have been skipped unnoticed.
    EXPECT_EQ(modal.pending(), 0);
}

TEST_F(WinchRunWindowsTest, WinchRunInFeetWithoutTheToolLength) {
    // Feet must be set before the window is first created, since its unit caption is read below
    // before it is shown.
    useFeet();
    setupModel().DrillerDepth.setText("300");
    // The driller's depth is in the display unit but the current depth stays in metres: 30.48 x
    // 3.28084 is 100 ft, which leaves 200 of the 300.
    linkState().CurrentDepth = 30.48f;
    frmWinchRun& w = frmWinchRun::instance();
    EXPECT_EQ(w.lbunits->text(), "Feet to TD");
    w.chktoollength.setValue(0);
    modal.expect("frmWinchRun");
    w.showModal();
    EXPECT_EQ(w.distanceleft.Text(), "200.00");
    EXPECT_NEAR(runState().WinchRunDistance, 200.0f, 1e-4);
}

TEST_F(WinchRunWindowsTest, SwapTurnsTheLoggingDirectionButNotTheDistance) {
    setupModel().DrillerDepth.setText("100");
    runPanel().direction = LogDirection::Down;
    runPanel().changed();
    frmWinchRun& w = frmWinchRun::instance();
    // Set after the window has loaded, so that only Swap could change it; the value itself is
    // arbitrary.
    runState().WinchRunDistance = 42.0f;
    w.comswap.Click();
    // The direction is kept by the run panel, the settings and the equipment state, and shown on
    // the main screen. Swap has to bring all of them into step.
    EXPECT_EQ(runPanel().direction, LogDirection::Up);
    EXPECT_EQ(controls(screen).lbdirection->text(), "UP");
    EXPECT_EQ(settings().LogDirection, LogDirection::Up);
    EXPECT_EQ(equipmentState().LogDirection, LogDirection::Up);
    EXPECT_FLOAT_EQ(runState().WinchRunDistance, 42.0f);
    w.comswap.Click();
    EXPECT_EQ(runPanel().direction, LogDirection::Down);
    EXPECT_EQ(settings().LogDirection, LogDirection::Down);
    EXPECT_EQ(equipmentState().LogDirection, LogDirection::Down);
}

TEST_F(WinchRunWindowsTest, ReadyLeavesStandbyAndTheDepthTimerKeepsAHiddenWindowCurrent) {
    // Without a caliper arm, logging may start at once. With one, the start button stays disabled
    // in both directions and the caliper control appears, enabled only when logging up.
    struct Case {
        qint16 caliperArm;
        QString direction;
        bool startEnabled, caliperVisible, caliperEnabled;
    } cases[] = {
        {0, "DOWN", true, false, false},
        {1, "DOWN", false, true, false},
        {1, "UP", false, true, true},
    };
    veksim::VekBox& box = found(30.0);
    setupModel().DrillerDepth.setText("100");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caliperArm);
        equipmentState().CurrentToolRec.CaliperArm = c.caliperArm;
        setupModel().setup_logdirection.setText(c.direction);
        modal.expect("frmWinchRun", [](QDialog& d) {
            auto& w = static_cast<frmWinchRun&>(d);
            w.chktoollength.setValue(0);  // a fresh window is ticked again below
            w.comready.Click();
        });
        controls(screen).comrunwinch->click();
        EXPECT_EQ(appState().ProgramState, ProgramState::Standby);
        EXPECT_EQ(runPanel().comstartlogging.enabled, c.startEnabled);
        EXPECT_EQ(runPanel().comcalipercontrol.visible, c.caliperVisible);
        EXPECT_EQ(runPanel().comcalipercontrol.enabled, c.caliperEnabled);
        EXPECT_EQ(controls(screen).comstartlogging->isEnabled(), c.startEnabled);
        EXPECT_FALSE(frmWinchRun::isLoaded());

        // The timer runs on; its next tick loads a fresh window that nobody sees.
        ASSERT_TRUE(depthPollOn());
        // Cleared so that the "D" found below can only come from the timer's tick, not from the
        // time the window was open.
        box.clearCommands();
        clock().advance(1000);
        EXPECT_TRUE(box.commandTexts().contains("D"));
        ASSERT_TRUE(frmWinchRun::isLoaded());
        EXPECT_FALSE(frmWinchRun::instance().isVisible());
        EXPECT_TRUE(frmWinchRun::instance().chktoollength.ticked());
        // 100 - 30 = 70, less the 2.5 m of tool, because the fresh window has its box ticked
        // although the last one was unticked.
        EXPECT_EQ(frmWinchRun::instance().distanceleft.Text(), "67.50");
    }
}

// Each Run winch measures the speed from its own start: where and when the winch run before last
// measured count for nothing, even when the tool went 10 m on standby meanwhile.
TEST_F(WinchRunWindowsTest, ASecondWinchRunMeasuresTheSpeedFromItsOwnStart) {
    veksim::VekBox& box = found(100.0);
    setupModel().DrillerDepth.setText("300");
    modal.expect("frmWinchRun", [this](QDialog& d) {
        // Three seconds of ticks at a standstill leave a speed reference at 100 m, which the
        // second run must not use.
        clock().advance(3000);
        static_cast<frmWinchRun&>(d).comready.Click();
    });
    controls(screen).comrunwinch->click();
    ASSERT_EQ(appState().ProgramState, ProgramState::Standby);
    // 12 m/min for 50 s lowers the tool 10 m, to 110 m; the box is then stopped so that the second
    // run starts from rest.
    box.setWinchSpeed(12.0);
    clock().advance(50000);
    box.setWinchSpeed(0.0);
    clock().advance(5000);

    // Up at 6 m/min from the second start: its first tick takes the reference, the next shows
    // the mean of no speed and 6, the one after 6.
    std::vector<double> shown;
    modal.expect("frmWinchRun", [&](QDialog&) {
        // A negative speed winds up. The values shown are means of the last two speeds: (0 + 6) /
        // 2 = 3, then (6 + 6) / 2 = 6, without a sign.
        box.setWinchSpeed(-6.0);
        for (int tick = 1; tick <= 3; ++tick) {
            clock().advance(1000);
            shown.push_back(controls(screen).Odometer[1]->Value());
        }
    });
    controls(screen).comrunwinch->click();
    EXPECT_EQ(shown, (std::vector<double>{0.0, 3.0, 6.0}));
    // The depth timer outlives the window, so it is switched off here.
    setDepthPoll(false);
}

// ---- the depth preset

TEST_F(WinchRunWindowsTest, DepthChangeShowsTheSignedOdometerDepthBesideTheSideFrame) {
    struct Case {
        QString method;
        QString redraw;
    } cases[] = {{"DEPTH", "depth"}, {"TIME", "time"}};
    for (const Case& c : cases) {
        settings().LoggingMethod = samplingMethodOfField(c.method).value();
        redraws.clear();
        // The odometer holds only the magnitude; its cyan background marks the depth as negative.
        // The window has to join the two into -1.23.
        runDisplays().Odometer[0].Value = 1.23;
        runDisplays().Odometer[0].BackColour = statuscolour::negativeDepthCyan;
        runDisplays().Odometer[1].Value = 0;
        modal.expect("frmDepthChange", [&](QDialog& d) {
            auto& w = static_cast<frmDepthChange&>(d);
            EXPECT_EQ(w.windowTitle(), "  Adjust Odometer Depth");
            EXPECT_EQ(w.lbcurrentdepth.Caption(), "Current odometer value -1.23");
            EXPECT_EQ(w.newdepth.Text(), "-1.23");
            // The caret stands after the five characters of "-1.23", ready for typing at the end.
            EXPECT_EQ(w.newdepth.SelStart(), 5);
            EXPECT_FLOAT_EQ(runState().OdometerDepth, -1.23f);
            const QPoint side = controls(screen).SideFrame->mapToGlobal(QPoint(0, 0));
            // QRect::right() is the last column inside the window, so one more is the first column
            // of the side frame: the two touch without overlapping.
            EXPECT_EQ(w.geometry().right() + 1, side.x());
            EXPECT_EQ(w.geometry().top(), side.y());
            EXPECT_EQ(redraws, QStringList{c.redraw});  // what the window covers, drawn again
            w.comcancel.Click();
        });
        screen->Odometer_DblClick(0);
        EXPECT_EQ(modal.pending(), 0);
        EXPECT_FALSE(frmDepthChange::isLoaded());
        // The second redraw comes from closing the window, after the one made on opening.
        EXPECT_EQ(redraws, QStringList({c.redraw, c.redraw}));
    }
}

TEST_F(WinchRunWindowsTest, UpdatePresetsTheBoxCounterInQuarterCentimetres) {
    // The entry is turned into metres, rounded to whole centimetres and only then multiplied by
    // four: 0.125 m is 12.5 cm, rounded to 12, sent as 48 and not 50. Negative counts wrap at 24
    // bits: -123 cm is -492, and 16777216 - 492 = 16776724.
    struct Case {
        bool feet;
        QString entry;
        QString sent;
        float metres;
    } cases[] = {
        {true, "100", "D12192", 30.48f},  // 100 ft lies just below 3048 cm
        {false, "0.125", "D48", 0.12f},   // 12.5 cm: halves to even
        {false, "0.375", "D152", 0.38f}, {false, "-1.23", "D16776724", -1.23f},
        {false, "0", "D0", 0.0f},
    };
    veksim::VekBox& box = found(7.0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        settings().DepthUnitFactor = c.feet ? 3.28084 : 1.0;
        box.clearCommands();
        frmDepthChange& w = frmDepthChange::instance();
        w.newdepth.setText(c.entry);
        w.comupdate.Click();
        // The preset is followed at once by a depth request, and the current depth is taken from
        // that answer, in metres whatever the entry's unit.
        EXPECT_EQ(box.commandTexts(), QStringList({c.sent, "D"}));
        EXPECT_NEAR(linkState().CurrentDepth, c.metres, 1e-5);
        EXPECT_FALSE(frmDepthChange::isLoaded());
    }
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(WinchRunWindowsTest, AnEntryWithoutANumberIsRefusedAndTheWindowStays) {
    veksim::VekBox& box = found();
    // Covers an empty entry, text, a lone sign, a decimal comma and a number with text after it.
    // None of them may be read in part, such as "12 m" as 12.
    for (const QString entry : {"", "abc", " -", "3,5", "12 m"}) {
        frmDepthChange& w = frmDepthChange::instance();
        w.newdepth.setText(entry);
        msgbox.expect(vbOK, "Please enter a number from -100000 to 100000 for the new depth.");
        w.comupdate.Click();
        EXPECT_TRUE(frmDepthChange::isLoaded()) << entry.toStdString();
    }
    // A depth beyond any hole's, a Double's range too, is refused as well.
    frmDepthChange& w = frmDepthChange::instance();
    // 1e400 overflows a double, yet it gets the same message as any entry that is too large; the
    // message names the limit that was passed.
    w.newdepth.setText("1e400");
    msgbox.expect(vbOK, "Please enter a number of at most 100000 for the new depth.");
    w.comupdate.Click();
    w.newdepth.setText("-1e9");
    msgbox.expect(vbOK, "Please enter a number of at least -100000 for the new depth.");
    w.comupdate.Click();
    EXPECT_TRUE(frmDepthChange::isLoaded());
    // No refused entry may reach the box, not even as a depth request.
    EXPECT_TRUE(box.commandTexts().isEmpty());
    EXPECT_EQ(msgbox.pending(), 0);
}

TEST_F(WinchRunWindowsTest, APresetWithoutReadBackIsLoggedAndTheBoxReset) {
    veksim::VekBox& box = found(5.0);
    box.faults().unansweredDepth = 1;  // the read-back of the preset
    eventLogLines().clear();
    frmDepthChange& w = frmDepthChange::instance();
    w.newdepth.setText("12");
    // Three different depths, 5 in the box, 12 entered and 7.5 last read, show which one ends up
    // on the odometer.
    linkState().CurrentDepth = 7.5f;  // the last depth read
    w.comupdate.Click();
    // The depth shown stays the last one read, not a made-up one.
    EXPECT_EQ(linkState().CurrentDepth, 7.5f);
    EXPECT_DOUBLE_EQ(runDisplays().Odometer[0].Value, 7.5);
    EXPECT_NE(runDisplays().Odometer[0].BackColour, statuscolour::negativeDepthCyan);
    const QStringList sent = box.commandTexts();
    // 12 m is 1200 cm, or 4800 quarter centimetres. The unanswered "D" after it is what sets off
    // the reset.
    EXPECT_EQ(sent.mid(0, 2), QStringList({"D4800", "D"}));
    EXPECT_EQ(sent.count("X"), 2);
    EXPECT_EQ(lastOf(sent), "Q");  // the status asked after the reset
    EXPECT_EQ(lastOf(loggedTexts()), "Vek reset OK");
    const std::vector<LoggedLine> lines = loggedLines();
    // An assertion that stops the test, since the lines below index the first two entries.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Problem setting new depth to 12");
    EXPECT_EQ(lines[1].text, "Vek will be reset");
    EXPECT_TRUE(lines[0].bold && lines[1].bold);
    EXPECT_EQ(lines[0].colour, 0);
    EXPECT_TRUE(msgbox.shown().empty());
    EXPECT_FALSE(frmDepthChange::isLoaded());
}

TEST_F(WinchRunWindowsTest, UpdateDuringAStreamOrADemoSendsNothingAndTheRunGoesOn) {
    veksim::VekBox& box = found(5.0);
    struct Case {
        bool demo;
        QString says;
    } cases[] = {
        {false, "while the Vek is sending logging data"},
        {true, "during a demo run"},
    };
    for (const Case& c : cases) {
        runState().DemoMode = c.demo;
        // Exactly one of the two reasons holds in each case, so each message is tied to its own
        // cause.
        linkState().StreamUnderWay = !c.demo;
        runState().LoggingActive = true;
        box.clearCommands();
        redraws.clear();
        frmDepthChange& w = frmDepthChange::instance();
        w.newdepth.setText("12");
        msgbox.expect(vbOK, c.says);
        w.comupdate.Click();
        EXPECT_TRUE(box.commandTexts().isEmpty());
        EXPECT_TRUE(runState().LoggingActive);
        EXPECT_EQ(linkState().StreamUnderWay, !c.demo);
        // Unlike an entry that is not a number, this refusal closes the window, and what it
        // covered is drawn again once.
        EXPECT_FALSE(frmDepthChange::isLoaded());
        EXPECT_EQ(redraws.size(), 1);
    }
    EXPECT_EQ(msgbox.pending(), 0);
}

}  // namespace
