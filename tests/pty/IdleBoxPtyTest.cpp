// The box found in acquire mode, then gone while no run is going (vek-sim killed outright, as a
// cable pulled or a box switched off): the main screen says so within seconds, and Start is
// refused with one message and makes no run file. Real time, on a real pseudo-terminal.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>

#include <csignal>

#include "app/IntroScreenHooks.h"
#include "app/ProgramModes.h"
#include "app/ShellTestSupport.h"
#include "core/AppState.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "platform/SerialPort.h"
#include "platform/StatusBar.h"
#include "state/LinkState.h"
#include "support/IntroScreenTestView.h"
#include "support/VekSimProcess.h"

namespace {

class IdleBoxPtyTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        platform::setClock(nullptr);  // vek-sim plays in real time
        screen = &start();
        ASSERT_NO_FATAL_FAILURE(ownToolAndWinch("K101", "G-17"));
        AppState& app = appState();
        app.VekComms = 1;
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Kestrel";
        QDir().mkpath(app.ProjectRoot + "Kestrel");
        setupModel().HoleID.setText("BH1");
        // The equipment window's Yes is not this test's: the mode stands ready after it.
        introScreenHooks().frmEquipment = [] {};
    }

    // Run files anywhere under the projects root.
    QStringList runFiles() const {
        QStringList found;
        QDirIterator it(appState().ProjectRoot, {"*.trv"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        return found;
    }

    static bool shownLost(IntroScreen* s) {
        return mainScreenLamps().colour(Lamp::Status_Comms) == lampRed() &&
               mainScreenLamps().colour(Lamp::Status_Vek) == lampRed() &&
               controls(s).StatusBar1->panelPicture(1) == "VeknotOK" &&
               controls(s).StatusBar1->panelText(1) == " Link to the Vek on COM1 lost ";
    }

    IntroScreen* screen = nullptr;
};

TEST_F(IdleBoxPtyTest, ABoxKilledWhileIdleIsShownLostAndStartIsRefusedOnceWithNoFile) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20"});
    ASSERT_TRUE(sim.running());
    setprogrammode(ProgramMode::Acquire);
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    ASSERT_EQ(controls(screen).StatusBar1->panelPicture(1), "VekOK");

    ASSERT_GT(sim.pid(), 0);
    ASSERT_EQ(::kill(pid_t(sim.pid()), SIGKILL), 0);
    QElapsedTimer since;
    since.start();
    while (!shownLost(screen) && since.elapsed() < 10000) Wait(50);
    EXPECT_TRUE(shownLost(screen)) << "not shown lost within 10 s";
    EXPECT_TRUE(boxWatch().BoxLost);

    msgbox.expect(vbOK, "The link to the Vek on COM1 is lost: the run cannot start.");
    screen->comstartlogging_Click();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    EXPECT_TRUE(runFiles().isEmpty()) << runFiles().join(", ").toStdString();
    EXPECT_EQ(appState().ProgramState, ProgramState::Off);
    ComClose(1);
}

}  // namespace
