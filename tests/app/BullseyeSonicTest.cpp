#include <QCheckBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenRun.h"
#include "state/DisplayState.h"
#include "platform/NamedChild.h"

class BullseyeSonicTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        introScreenHooks().drawbullseyereviewlogs = [this] { ++planViews; };
    }
    template <class T>
    T* find(const char* name) { return screen->findChild<T*>(name); }
    IntroScreen* screen = nullptr;
    int planViews = 0;
};

TEST_F(BullseyeSonicTest, AutoDepthSwapsTheBoxesAndApplyStoresOutsideReview) {
    EXPECT_EQ(find<QComboBox>("bull_direction")->itemText(3), "West");
    find<QLineEdit>("bull_depthsize")->setText("35");
    find<QCheckBox>("bull_autodepth")->setChecked(true);
    bull_autodepth_Click(*screen);
    EXPECT_TRUE(displayState().BullseyeAutoDepth);
    EXPECT_FLOAT_EQ(displayState().BullseyeDepthSize, 35);
    EXPECT_EQ(find<QLabel>("lbenddepth")->text(), "Depth size (metres)");
    EXPECT_TRUE(find<QLineEdit>("bull_startdepth")->isHidden());
    find<QCheckBox>("bull_autodepth")->setChecked(false);
    find<QLineEdit>("bull_startdepth")->setText("5");
    find<QLineEdit>("bull_enddepth")->setText("60");
    bull_autodepth_Click(*screen);
    EXPECT_FALSE(displayState().BullseyeAutoDepth);
    EXPECT_FLOAT_EQ(displayState().BullseyeEndDepth, 60);
    EXPECT_EQ(find<QLabel>("lbenddepth")->text(), "End depth (metres)");

    appState().ProgramMode = "ACQUIRE";
    find<QLineEdit>("bull_circlesize")->setText("1.5");
    cmdapplybull_Click(*screen);
    EXPECT_FLOAT_EQ(displayState().BullseyeCircleSize, 1.5f);
    EXPECT_EQ(planViews, 0);
    appState().ProgramMode = "REVIEW";
    cmdapplybull_Click(*screen);
    appState().ShowBullseye = true;
    bull_direction_Click(*screen);
    EXPECT_EQ(planViews, 2);
}

TEST_F(BullseyeSonicTest, AmplitudeSpinsKeepTheirRange) {
    QLabel* nearLabel = find<QLabel>("nearamplitude");
    nearLabel->setText("1950");
    spin_Click(*screen, true, true);
    EXPECT_EQ(nearLabel->text(), "2000");
    EXPECT_FLOAT_EQ(displayState().SonicNearGain, 2000);
    QLabel* farLabel = find<QLabel>("faramplitude");
    farLabel->setText("gain");
    spin_Click(*screen, false, false);
    EXPECT_EQ(farLabel->text(), "100");
    EXPECT_FLOAT_EQ(displayState().SonicFarGain, 100);
}

// A version without the reviewed run's plan view shows the review commands that lead to it as
// unavailable, and they take no click; the click back to the logs and the panel outside review
// stay offered.
TEST_F(ShellTest, ReviewBullseyeCommandsWithoutThePlanViewAreOfferedDisabled) {
    IntroScreenHooks& h = introScreenHooks();
    h.drawbullseyereviewlogs = nullptr;
    IntroScreen& screen = start();
    AppState& app = appState();
    platform::BarTool& tool = screen.controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    tool.setVisible(true);  // as a reviewed deviation run shows it
    auto* action = screen.mainbuttons->findChild<QAction*>("MB-Bullseye");
    ASSERT_TRUE(action);
    QWidget& panel = *screen.framebullseye;
    auto* apply = platform::namedChild<QPushButton>(panel, "cmdapplybull");
    auto* direction = platform::namedChild<QComboBox>(panel, "bull_direction");

    ASSERT_EQ(app.ProgramMode, "REVIEW");
    app.BullseyeViewCycle = 1;
    screen.controlbar.changed();
    EXPECT_FALSE(action->isEnabled());
    EXPECT_EQ(action->toolTip(), "Not available in this version");
    screen.controlbar.click("MB-Bullseye");
    EXPECT_EQ(app.BullseyeViewCycle, 1);
    EXPECT_EQ(tool.Caption(), "Bullseye");
    panel.show();
    for (QWidget* w : std::initializer_list<QWidget*>{apply, direction}) {
        EXPECT_FALSE(w->isEnabled());
        EXPECT_EQ(w->toolTip(), "Not available in this version");
    }
    panel.hide();

    // Left on the plan view by a deviation run, the click back to the logs is offered.
    app.BullseyeViewCycle = 3;
    screen.controlbar.changed();
    EXPECT_TRUE(action->isEnabled());
    // Outside review the bullseye cycle and the panel work as ever.
    app.ProgramMode = "ACQUIRE";
    app.BullseyeViewCycle = 1;
    screen.controlbar.changed();
    EXPECT_TRUE(action->isEnabled());
    panel.show();
    EXPECT_TRUE(apply->isEnabled());
    EXPECT_TRUE(direction->isEnabled());
    panel.hide();

    // With the plan view in the program, review offers both and draws it.
    int planViews = 0;
    h.drawbullseyereviewlogs = [&] { ++planViews; };
    app.ProgramMode = "REVIEW";
    screen.controlbar.changed();
    EXPECT_TRUE(action->isEnabled());
    screen.controlbar.click("MB-Bullseye");
    EXPECT_EQ(planViews, 1);
    panel.show();
    EXPECT_TRUE(apply->isEnabled());
    apply->click();
    EXPECT_EQ(planViews, 2);
}

TEST_F(ShellTest, ADeviationRunWithoutTheLivePlanViewCyclesFromTheLogsToTheMagnetics) {
    IntroScreen& screen = start();
    acquireRunWindows().drawbullseyelogs = nullptr;
    AppState& app = appState();
    platform::BarTool& tool = screen.controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    tool.setVisible(true);
    app.ProgramMode = "ACQUIRE";
    app.BullseyeViewCycle = 3;

    screen.controlbar.click("MB-Bullseye");  // back to the deviation logs
    EXPECT_EQ(app.BullseyeViewCycle, 1);
    EXPECT_TRUE(app.ShowDeviation);
    EXPECT_EQ(tool.Caption(), "Magnetics");
    screen.controlbar.click("MB-Bullseye");
    EXPECT_EQ(app.BullseyeViewCycle, 3);
    EXPECT_FALSE(app.ShowBullseye);
    EXPECT_TRUE(app.ShowMagnetics);
    EXPECT_EQ(tool.Caption(), "Deviation");

    // With the plan view in the program the cycle passes through it.
    int planViews = 0;
    acquireRunWindows().drawbullseyelogs = [&] { ++planViews; };
    screen.controlbar.click("MB-Bullseye");
    EXPECT_EQ(tool.Caption(), "Bullseye");
    screen.controlbar.click("MB-Bullseye");
    EXPECT_EQ(app.BullseyeViewCycle, 2);
    EXPECT_TRUE(app.ShowBullseye);
    EXPECT_EQ(tool.Caption(), "Magnetics");
}
