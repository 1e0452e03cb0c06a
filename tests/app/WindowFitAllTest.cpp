// Every window of the program shown on a 1024 x 768 screen: each control inside the screen and
// inside what holds it, each caption shown whole in its font.

#include "ShellTestSupport.h"
#include "WindowFit.h"

#include <QLineEdit>
#include "app/ScreenHelpers.h"
#include "app/frmAbout.h"
#include "app/frmDetails.h"
#include "app/frmEventLog.h"
#include "app/frmExit.h"
#include "app/frmReadme.h"
#include "calibration/frmCalibTest.h"
#include "core/AppState.h"
#include "link/LinkScreen.h"
#include "link/RunPanel.h"
#include "link/frmNoVekFound.h"
#include "platform/Forms.h"
#include "review/frmCaliperFunctions.h"
#include "review/frmEAL.h"
#include "review/frmELK.h"
#include "runs/SonicRun.h"
#include "runs/frmBufferOverflow.h"
#include "runs/frmContinue.h"
#include "runs/frmDataFileExists.h"
#include "runs/frmDemo.h"
#include "runs/frmDepthChange.h"
#include "runs/frmDeviation.h"
#include "runs/frmSonicSetup.h"
#include "runs/frmTrip.h"
#include "runs/frmWinchRun.h"
#include "setup/frmDrive.h"
#include "setup/frmLogParams.h"
#include "setup/frmSetup.h"
#include "state/RunState.h"
#include "support/IntroScreenTestView.h"

namespace {
class WindowFitAllTest : public ShellTest {};
}  // namespace

TEST_F(WindowFitAllTest, EveryWindowFits) {
    IntroScreen& screen = start();
    // The main screen in acquire mode with the run panel of a tool laid out.
    QStringList all;
    for (const bool demo : {false, true}) {
        appState().ProgramMode = demo ? ProgramMode::Demo : ProgramMode::Acquire;
        runState().DemoMode = demo;
        setupsideframe(2530);
        clearlogdisplay();
        showSampleRunPanel("K289 Fluid conductivity - temperature - gamma");
        // The interface panel of each box: the Vek4's has the voltage gauge too.
        linkScreen().Interface =
            *interfaceFrameLayoutFor(demo ? VekBoxModel::Vek2Plus : VekBoxModel::Vek4);
        linkScreen().InterfaceLaidOut = true;
        linkScreen().changed();
        // As during a run: Run winch gives way, the hint on stopping shows.
        runPanel().comrunwinch.visible = false;
        runPanel().lbstopwinchVisible = !demo;
        runPanel().picstopwinchVisible = demo;
        // The demo's replay: its abort button and the winch button beside it.
        runPanel().comabortdemo.visible = demo;
        runPanel().comcontrolwinch.visible = demo;
        runPanel().comcontrolwinch.caption = "Start the winch";
        runPanel().changed();
        equipmentScreenHooks().showWinchPanel();
        DoEvents();
        EXPECT_TRUE(controls(screen).framewinch->isHidden());  // no empty box over the log picture
        all << windowfit::look(
            screen, demo ? "main-screen-demo-panel-1024x768" : "main-screen-run-panel-1024x768");
    }
    // The sonic run's amplitude panel at the foot of the log picture.
    sonicScreen()->showSonicPanel();
    all << windowfit::look(screen, "main-screen-sonic-panel-1024x768");
    sonicScreen()->hideSonicPanel();
    struct Case {
        const char* name;
        std::function<QWidget&()> window;
    } cases[] = {
        {"frmAbout", []() -> QWidget& { return frmAbout::instance(); }},
        {"frmBufferOverflow", []() -> QWidget& { return frmBufferOverflow::instance(); }},
        {"frmCalibTest", []() -> QWidget& { return frmCalibTest::instance(); }},
        {"frmCaliperFunctions",
         [this]() -> QWidget& {
             msgbox.expect(vbOK, "cannot be read");  // no file chosen
             frmCaliperFunctions& w = frmCaliperFunctions::instance();
             w.lbdepthrange->setText(
                 "Caliper log depth range is  1,234.56  to  12,345.67  "
                 "metres   (includes sensor offset)");
             return w;
         }},
        {"frmContinue", []() -> QWidget& { return frmContinue::instance(); }},
        {"frmDataFileExists", []() -> QWidget& { return frmDataFileExists::instance(); }},
        {"frmDemo", []() -> QWidget& { return frmDemo::instance(); }},
        {"frmDepthChange", []() -> QWidget& { return frmDepthChange::instance(); }},
        {"frmDetails", []() -> QWidget& { return frmDetails::instance(); }},
        {"frmDeviation", []() -> QWidget& { return frmDeviation::instance(); }},
        {"frmDrive", []() -> QWidget& { return frmDrive::instance(); }},
        {"frmEAL", []() -> QWidget& { return frmEAL::instance(); }},
        {"frmELK", []() -> QWidget& { return frmELK::instance(); }},
        {"frmEventLog", []() -> QWidget& { return frmEventLog::instance(); }},
        {"frmExit", []() -> QWidget& { return frmExit::instance(); }},
        {"frmLogParams", []() -> QWidget& { return frmLogParams::instance(); }},
        {"frmNoVekFound", []() -> QWidget& { return frmNoVekFound::instance(); }},
        {"frmReadme", []() -> QWidget& { return frmReadme::instance(); }},
        {"frmSetup", []() -> QWidget& { return frmSetup::instance(); }},
        {"frmSonicSetup", []() -> QWidget& { return frmSonicSetup::instance(); }},
        {"frmTrip", []() -> QWidget& { return frmTrip::instance(); }},
        {"frmWinchRun", []() -> QWidget& { return frmWinchRun::instance(); }},
    };
    for (const Case& c : cases) {
        QWidget& w = c.window();
        w.show();
        // Values as an operator types them into the winch-tool options.
        for (const auto& [box, value] :
             {std::pair{"newscalefactor", "1.0025"}, {"newcablelength", "1000"}})
            if (auto* edit = w.findChild<QLineEdit*>(box)) edit->setText(value);
        all << windowfit::lookOnEveryTab(w, QString(c.name) + "-1024x768");
        w.hide();
    }
    EXPECT_TRUE(all.isEmpty()) << windowfit::listed(all).toStdString();
}
