// The shell is the one place that wires the windows of different subsystems together: started
// headless, it has installed every hook that a built window calls, and when the main screen goes
// it leaves none behind.

#include <QSet>
#include <QStringList>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/ShellHooks.h"
#include "link/DepthPoll.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "runs/RunStatusDisplays.h"

namespace {

// Hooks whose handler is a window or routine this build does not have yet (none now); once it is
// built, its hook is installed and leaves this list. Until then the operator is told the command
// is not available when choosing it.
const QSet<QString> Unbuilt = {};

// Hooks that a window sets itself while it is loaded, not the shell: the calibration window's
// current display, the motor windows' current gauges.
const QSet<QString> SetByTheirWindow = {
    "linkScreenHooks.showWorkbenchCurrent",
    "motorGaugeHooks.caliperGauge",
    "motorGaugeHooks.fluidSamplerGauge",
};

TEST_F(ShellTest, StartingTheProgramInstallsEveryHookABuiltWindowCalls) {
    start();
    QStringList missing;
    QStringList built;
    QSet<QString> names;
    for (const HookSlot& slot : shellHookSlots()) {
        names << slot.name;
        if (!slot.installed && !Unbuilt.contains(slot.name) &&
            !SetByTheirWindow.contains(slot.name))
            missing << slot.name;
        // A hook that has its handler now is taken off the unbuilt list, so the list says
        // truly which commands still have nothing behind them.
        if (slot.installed && Unbuilt.contains(slot.name)) built << slot.name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "no handler: " << missing.join(", ").toStdString();
    EXPECT_TRUE(built.isEmpty()) << "installed, yet listed as unbuilt: "
                                 << built.join(", ").toStdString();
    // The lists above name hooks that exist.
    for (const QString& name : Unbuilt + SetByTheirWindow)
        EXPECT_TRUE(names.contains(name)) << name.toStdString();
}

// The hooks optional by nature: the link and the runs go on with no screen to show them, and the
// log picture's "picture changed" notice has nobody to tell, and a motor window that is not open
// has no gauge to draw. Their tables declare them so.
const QSet<QString> OptionalByNature = {
    "linkScreenHooks.showinformation", "linkScreenHooks.setmenustate",
    "linkScreenHooks.showVekCurrent",  "linkScreenHooks.showWorkbenchCurrent",
    "logPictureHooks.widthTwips",      "logPictureHooks.redraw",
    "motorGaugeHooks.caliperGauge",    "motorGaugeHooks.fluidSamplerGauge",
};

// Over every hook of every table: one taken out of the running shell and called as a built path
// calls it is a fault naming it, never a silent no-op; only the declared optional ones pass
// quietly.
TEST_F(ShellTest, EveryHookNotInstalledIsAFaultNamingItWhenCalled) {
    start();
    QSet<QString> optional;
    for (const HookSlot& slot : shellHookSlots()) {
        SCOPED_TRACE(slot.name.toStdString());
        if (slot.optional) optional << slot.name;
        try {
            slot.callUninstalled();
            EXPECT_TRUE(slot.optional) << "no fault";
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_FALSE(slot.optional);
            EXPECT_EQ(fault.number(), platform::errApplicationDefined);
            EXPECT_EQ(fault.description(), slot.name + " not installed");
        }
    }
    EXPECT_EQ(optional, OptionalByNature);
}

TEST_F(ShellTest, TheMainScreenGoingLeavesNoHookBehind) {
    // A test's own recorder, set before the start, is the test's again afterwards.
    int diagnostics = 0;
    introScreenHooks().frmDiagnostics = [&] { ++diagnostics; };
    start();
    ASSERT_TRUE(IntroScreen::unload());
    DoEvents();
    ASSERT_FALSE(IntroScreen::isLoaded());
    for (const HookSlot& slot : shellHookSlots())
        EXPECT_EQ(slot.installed, slot.name == "introScreenHooks.frmDiagnostics")
            << slot.name.toStdString();
    EXPECT_FALSE(linkScreen().onChanged);
    EXPECT_FALSE(mainScreenLamps().onChanged);
    EXPECT_FALSE(runPanel().onChanged);
    EXPECT_FALSE(runDisplays().onChanged);
    EXPECT_FALSE(depthPoll().onPolled);
    EXPECT_FALSE(depthPollOn());
    // The link goes on with no screen to show it.
    ShowDataActivity(mainScreenLamps(), true);
    runPanel().changed();
    introScreenHooks().frmDiagnostics();
    EXPECT_EQ(diagnostics, 1);
}

}  // namespace
