/*
 * Puts the program through its modes with setprogrammode and checks what each change leaves in the
 * shared state, the serial port and the main screen. Simulated ports stand in for the line to the
 * box, and five hooks are replaced by recorders, so the calls a mode makes can be compared by name
 * and order. Windows that do open are answered by handlers queued beforehand. Ports, project, hole
 * and equipment must be set before the mode is asked for, because the search and the questions run
 * inside that call.
 */
#include <functional>

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/ProgramModes.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/frmNoVekFound.h"
#include "platform/MsgBox.h"
#include "platform/PictureBox.h"
#include "platform/SerialPort.h"
#include "platform/StatusBar.h"
#include "runs/AcquireRun.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BoxPort.h"
#include "support/IntroScreenTestView.h"

namespace {

// SetUp puts the recorders in after start(), so they replace whatever the hooks held by then, and
// each mode change in a test body reaches them. Other hooks, such as frmDiagnostics, are left
// alone.
class ProgramModesTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        for (const char* name : {"frmEquipment", "frmCalibTest_withoutBox", "frmCalibTest_withBox",
                                 "frmCalibTest", "equispace_currentlogs"})
            record(name);
        appState().VekComms = 1;  // COM1 only
    }

    // Records the call of the hook `name`.
    void record(const char* name) {
        IntroScreenHooks& h = introScreenHooks();
        // The lambda keeps the pointer itself, not a copy of the text. That holds because SetUp
        // passes string literals, which live as long as the program; a temporary string's pointer
        // would dangle by the time the hook is called.
        auto recorder = [this, name] { calls << name; };
        // Made a QString so that the comparisons below go by text and not by address. A name that
        // matches none of them installs nothing, so a new hook needs its own line here as well as
        // its name in SetUp.
        const QString n = name;
        if (n == "frmEquipment") h.frmEquipment = recorder;
        if (n == "frmCalibTest_withoutBox") h.frmCalibTest_withoutBox = recorder;
        if (n == "frmCalibTest_withBox") h.frmCalibTest_withBox = recorder;
        if (n == "frmCalibTest") h.frmCalibTest = recorder;
        if (n == "equispace_currentlogs") h.equispace_currentlogs = recorder;
    }

    // The lamp is the picture name of the mode's toolbar button: "img_liteon" when lit,
    // "img_liteoff" otherwise.
    QString lamp(const char* key) {
        return controls(screen).controlbar.Bands("mainbuttons").Tools(key).Picture();
    }
    // The order is fixed as review, acquire, calibrate/test, so off, on, off means that acquire
    // alone is lit.
    QStringList lamps() { return {lamp("MB-Review"), lamp("MB-Acquire"), lamp("MB-CalibTest")}; }

    // Chooses a tool and a winch without the setup window.
    static void chooseEquipment() {
        // Non-empty IDs are enough to count as chosen: with these, a project and a hole set,
        // acquire mode goes to the equipment window without a visit to the setup window.
        equipmentState().CurrentToolRec.ToolID = "K305";
        equipmentState().CurrentWinchRec.WinchID = "W200";
    }

    IntroScreen* screen = nullptr;
    // Built on the fixture's clock, which is ready by then because the base class is constructed
    // before this member.
    testing_support::BoxPorts ports{clock()};
    QStringList calls;
};

TEST_F(ProgramModesTest, AcquireFindsTheBoxThenAsksForTheMissingProjectAndHole) {
    ports.installBox(1);
    // No project, no hole, no tool or winch: two messages and three visits to the setup
    // window, each on its own tab; the equipment window does not open.
    std::vector<int> tabs;
    // The handler only notes the tab and chooses nothing, so each item is still missing when the
    // next one is asked for. One handler serves all three visits.
    const auto onTab = [&](QDialog& d) { tabs.push_back(static_cast<frmSetup&>(d).TbSetup.Tab()); };
    msgbox.expect(vbOK, "You must select a project");
    modal.expect("frmSetup", onTab);
    msgbox.expect(vbOK, "You must select a hole");
    modal.expect("frmSetup", onTab);
    // The visit for the winch and tool comes without a message, so three windows stand against two
    // messages.
    modal.expect("frmSetup", onTab);

    setprogrammode(ProgramMode::Acquire);

    EXPECT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    EXPECT_EQ(linkState().VekPort, 1);
    // The mode is acquire although nothing was chosen in the setup window; what stays away is the
    // equipment window, checked below.
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Acquire);
    EXPECT_EQ(tabs, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(msgbox.at(0).title, "Tarvik");
    EXPECT_EQ(lamps(), QStringList({"img_liteoff", "img_liteon", "img_liteoff"}));
    EXPECT_TRUE(controls(screen).SideFrame->isVisible());
    EXPECT_TRUE(controls(screen).comrunwinch->isEnabled());
    EXPECT_FALSE(calls.contains("frmEquipment"));
    // The box found is shown in the status bar and the interface panel.
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), linkScreen().StatusText);
    EXPECT_EQ(controls(screen).StatusBar1->panelPicture(1), "VekOK");
    EXPECT_EQ(controls(screen).Interfaceframe->title(), "Interface Vek4");
    // isVisibleTo asks whether the field would show if the main screen did, so the answer does not
    // depend on the screen itself being on display.
    EXPECT_TRUE(controls(screen).probevoltage->isVisibleTo(screen));
}

TEST_F(ProgramModesTest, AcquireWithEverythingChosenOpensTheEquipmentWindow) {
    veksim::BoxConfig vek2;
    vek2.model = veksim::BoxModel::Vek2Plus;
    ports.installBox(1, vek2);
    appState().Current_project = "Kestrel";
    setupModel().HoleID.setText("BH-7");
    chooseEquipment();
    setprogrammode(ProgramMode::Acquire);
    // Comparing the whole list also proves that no other recorded hook was called and that this
    // one was called once.
    EXPECT_EQ(calls, QStringList({"frmEquipment"}));
    EXPECT_TRUE(modal.shown().empty());
    EXPECT_EQ(controls(screen).Interfaceframe->title(), "Interface Vek2+");
    EXPECT_FALSE(controls(screen).probevoltage->isVisibleTo(screen));
}

// The box watch takes the line in acquire mode only while nothing else may be talking to the box:
// never during a run, a demonstration or another mode, nor under a modal window (the diagnostics
// window, one of the program's own, or any other).
TEST_F(ProgramModesTest, TheLineIsTheWatchsOnlyInAcquireModeWithNothingOverIt) {
    ports.installBox(1);
    appState().Current_project = "Kestrel";
    setupModel().HoleID.setText("BH-7");
    chooseEquipment();
    setprogrammode(ProgramMode::Acquire);
    // Without this starting point the refusals below would prove nothing, since the line might be
    // taken for some other reason.
    ASSERT_TRUE(lineFreeInAcquireMode());
    // Each case asks while its condition holds, and puts things back.
    const auto flag = [](bool& f) {
        // The answer is taken while the flag is up and kept until the flag is down again, so no
        // case leaks into the next.
        f = true;
        const bool free = lineFreeInAcquireMode();
        f = false;
        return free;
    };
    const auto inMode = [](ProgramMode mode) {
        // Written straight into the state and not through setprogrammode, which would close the
        // port and change the screen; only the mode differs while the question is asked.
        appState().ProgramMode = mode;
        const bool free = lineFreeInAcquireMode();
        appState().ProgramMode = ProgramMode::Acquire;
        return free;
    };
    const auto underModal = [this](const QString& name, const std::function<void()>& show) {
        // Starts as true so that a window that never opens fails the case: the handler alone can
        // turn it to false.
        bool free = true;
        modal.expect(name, [&free](QDialog&) { free = lineFreeInAcquireMode(); });
        show();
        EXPECT_EQ(modal.pending(), 0);
        return free;
    };
    struct Case {
        const char* name;
        std::function<bool()> free;
    } const cases[] = {
        {"a run going", [&] { return flag(acquireRunState().RunGoing); }},
        {"Start under way", [&] { return flag(acquireRunState().StartUnderWay); }},
        {"logging active", [&] { return flag(runState().LoggingActive); }},
        {"a demonstration", [&] { return flag(runState().DemoMode); }},
        {"review mode", [&] { return inMode(ProgramMode::Review); }},
        {"calibrate and test mode", [&] { return inMode(ProgramMode::CalibTest); }},
        {"the diagnostics window",
         [&] { return underModal("frmDiagnostics", [] { introScreenHooks().frmDiagnostics(); }); }},
        {"a window of the program's own",
         [&] {
             return underModal("frmNoVekFound", [] { frmNoVekFound::instance().showModal(); });
         }},
        {"a dialog of Qt's",
         [] {
             // show() returns at once, unlike a modal loop, so the question can be asked right
             // here. The result is worked out before the dialog is destroyed on return, and the
             // line is free again for the check that follows.
             QDialog dialog;
             dialog.setModal(true);
             dialog.show();
             return lineFreeInAcquireMode();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.free());
        // Asked again after each case, so a condition that was not put back is reported under the
        // case that left it and not under the next.
        EXPECT_TRUE(lineFreeInAcquireMode());
    }
}

TEST_F(ProgramModesTest, AcquireWithoutABoxOffersRetryUntilClosed) {
    ports.installSilentLine(1);
    // The count runs on through the program, so only the difference matters: the first search and
    // the retry both fail, which gives 2 beeps.
    const int beeps = platform::beepCount();
    // Handlers are used in the order queued: the first opening presses Retry, which searches again
    // and brings the second opening, where Close ends it.
    modal.expect("frmNoVekFound",
                 [](QDialog& d) { static_cast<frmNoVekFound&>(d).comretry->click(); });
    modal.expect("frmNoVekFound",
                 [](QDialog& d) { static_cast<frmNoVekFound&>(d).comclose->click(); });
    setprogrammode(ProgramMode::Acquire);
    EXPECT_EQ(platform::beepCount(), beeps + 2);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Acquire);  // left so after the window closes
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ProgramModesTest, ABoxWhoseStatusReplyIsShortIsNoBox) {
    // The fault is set on the installed box before the search starts. The box does answer, but a
    // short reply counts the same as silence and opens the same window.
    ports.installBox(1).faults().shortStatus = true;
    modal.expect("frmNoVekFound",
                 [](QDialog& d) { static_cast<frmNoVekFound&>(d).comclose->click(); });
    setprogrammode(ProgramMode::Acquire);
    EXPECT_EQ(linkState().VekModel, VekBoxModel::None);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ProgramModesTest, ReviewClosesThePortAndHidesTheSideFrame) {
    ports.installBox(1);
    appState().Current_project = "Kestrel";
    setupModel().HoleID.setText("BH-7");
    chooseEquipment();
    setprogrammode(ProgramMode::Acquire);
    // Shows that the port was open, so that finding it closed after the change to review means
    // something.
    ASSERT_TRUE(platform::serialPortIsOpen(1));

    setprogrammode(ProgramMode::Review);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_FALSE(platform::serialPortIsOpen(1));
    EXPECT_EQ(linkState().VekPort, 1);  // the last port tried is kept
    EXPECT_FALSE(controls(screen).SideFrame->isVisible());
    EXPECT_FALSE(controls(screen).Loggingframe->isVisible());
    EXPECT_TRUE(controls(screen).comstartlogging->isEnabled());
    EXPECT_FALSE(controls(screen).comstoplogging->isEnabled());
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), "Data review mode");
    EXPECT_EQ(controls(screen).StatusBar1->panelPicture(1), "imgmap");
    EXPECT_EQ(lamps(), QStringList({"img_liteon", "img_liteoff", "img_liteoff"}));
    // Looks for the name only, because the list already holds the equipment window's call from the
    // acquire step.
    EXPECT_TRUE(calls.contains("equispace_currentlogs"));
}

TEST_F(ProgramModesTest, CalibrateTestWithAndWithoutABox) {
    // Without a box: the window's reduced form; the mode stays as it was.
    ports.installSilentLine(1);
    // The failed search opens no "no box" window here; the reduced form is chosen by calling
    // frmCalibTest_withoutBox before frmCalibTest. The calibrate/test lamp lights even though the
    // mode stays review.
    setprogrammode(ProgramMode::CalibTest);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_EQ(calls, QStringList({"frmCalibTest_withoutBox", "frmCalibTest"}));
    EXPECT_FALSE(platform::serialPortIsOpen(1));
    EXPECT_EQ(lamps(), QStringList({"img_liteoff", "img_liteoff", "img_liteon"}));

    // With a box and no tool chosen: the setup window's winch and tool tab first.
    calls.clear();
    // COM1 still has its silent line, so VekComms has to move to 2 along with the box for the
    // search to reach it.
    ports.installBox(2);
    appState().VekComms = 2;
    // No project or hole is set either, but this mode asks only for the winch and tool, so a
    // single visit is queued.
    modal.expect("frmSetup", [](QDialog& d) {
        EXPECT_EQ(static_cast<frmSetup&>(d).TbSetup.Tab(), frmSetup::tabWinchTool);
    });
    setprogrammode(ProgramMode::CalibTest);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::CalibTest);
    EXPECT_EQ(controls(screen).StatusBar1->panelText(1), "Calibrate / test mode");
    EXPECT_FALSE(controls(screen).SideFrame->isVisible());
    EXPECT_EQ(calls, QStringList({"frmCalibTest_withBox", "frmCalibTest"}));
}

TEST_F(ProgramModesTest, DemoPretendsToFindTheBoxOfTheReplayedFile) {
    // The interface panel is 73 - 57 = 16 pixels shorter without the voltage field, and the run
    // panel moves up with it: its top lies 73 + 5 = 78 or 57 + 5 = 62 pixels below the interface
    // panel's top.
    struct Case {
        const char* model;
        bool voltage;
        int interfaceHeight;  // pixels
        const char* caption;
    } cases[] = {{"Vek4", true, 73, "Interface Vek4"}, {"Vek2Plus", false, 57, "Interface Vek2+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        calls.clear();
        // No port is installed in this test: the model and version set here are what the mode
        // reports, on COM1.
        setVekModelFromName(linkState(), c.model);  // as the demo window takes it
        linkState().VekFirmwareVersion = "V9.99";
        // Measured on the fixture's clock as a lower bound, so a longer pretended search still
        // passes.
        const qint64 before = clock().elapsedMs();
        setprogrammode(ProgramMode::Demo);
        EXPECT_GE(clock().elapsedMs() - before, 1600);  // the pretended search
        EXPECT_EQ(appState().ProgramMode, ProgramMode::Demo);
        EXPECT_EQ(linkState().VekPort, 1);
        // The log and the status bar use the model's plain name, "Vek2Plus", while the panel's
        // caption writes it "Vek2+".
        EXPECT_EQ(lastOf(loggedTexts()), QString(c.model) + " activated on COM1");
        EXPECT_EQ(controls(screen).StatusBar1->panelText(1),
                  QString(" ") + c.model + " on COM1   (Version V9.99)");
        EXPECT_EQ(controls(screen).StatusBar1->panelPicture(1), "VekOK");
        EXPECT_EQ(controls(screen).ProgressBar1->value(), 0);
        EXPECT_EQ(controls(screen).probevoltage->isVisibleTo(screen), c.voltage);
        EXPECT_FALSE(controls(screen).probetension->isVisibleTo(screen));
        EXPECT_EQ(controls(screen).Interfaceframe->height(), c.interfaceHeight);
        EXPECT_EQ(controls(screen).Interfaceframe->title(), c.caption);
        // The run panel 5 pixels below the interface panel.
        EXPECT_EQ(
            controls(screen).Loggingframe->y(),
            controls(screen).Interfaceframe->y() + controls(screen).Interfaceframe->height() + 5);
        EXPECT_EQ(lamps(), QStringList({"img_liteoff", "img_liteon", "img_liteoff"}));
        // The equipment window is called with no project, hole, tool or winch chosen, unlike in
        // acquire mode.
        EXPECT_EQ(calls, QStringList({"frmEquipment"}));
    }
}

TEST_F(ProgramModesTest, LeavingADemonstrationByTheToolbarEndsIt) {
    linkState().VekModel = VekBoxModel::Vek4;
    runState().DemoMode = true;  // as the demonstration window's Start leaves it
    // Entering demo mode must keep the flag; it is cleared on the way out to another mode.
    setprogrammode(ProgramMode::Demo);
    ASSERT_TRUE(runState().DemoMode);
    setprogrammode(ProgramMode::Review);
    EXPECT_FALSE(runState().DemoMode);

    // Straight from a demonstration into logging with a real box: Start records, not replays.
    runState().DemoMode = true;
    setprogrammode(ProgramMode::Demo);
    // The box is needed only from here on, since demo mode does not search. Project, hole and
    // equipment are set so that acquire mode asks nothing.
    ports.installBox(1);
    appState().Current_project = "Kestrel";
    setupModel().HoleID.setText("BH-7");
    chooseEquipment();
    setprogrammode(ProgramMode::Acquire);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Acquire);
    EXPECT_FALSE(runState().DemoMode);
}

TEST_F(ProgramModesTest, AskedForPrintModeItOnlyHidesTheBannerAndTheWinchPanel) {
    // The winch panel and the banner are both put up first, so that finding them hidden afterwards
    // is the work of the mode call.
    runPanel().framewinchVisible = true;
    runPanel().changed();
    showinformation("START WINCH WHEN THIS", "MESSAGE DISAPPEARS");
    ASSERT_FALSE(controls(screen).img_information->isHidden());
    setprogrammode(ProgramMode::Print);
    EXPECT_EQ(appState().ProgramMode, ProgramMode::Review);
    EXPECT_TRUE(controls(screen).img_information->isHidden());
    EXPECT_FALSE(runPanel().framewinchVisible);
    EXPECT_TRUE(controls(screen).framewinch->isHidden());
    EXPECT_EQ(linkState().VekPort, 0);  // no search
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ProgramModesTest, MenuStateOfTheMainScreen) {
    setmenustate(MenuState::Disabled);
    EXPECT_FALSE(controls(screen).controlbar.Bands("trvmenu").Tools("File").Enabled());
    EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());
    setmenustate(MenuState::Enabled);
    EXPECT_TRUE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Exit").Enabled());
    // Enabling the menus gives Exit back but does not bring out the bullseye button, which stays
    // invisible here.
    EXPECT_FALSE(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye").Visible());
}

}  // namespace
