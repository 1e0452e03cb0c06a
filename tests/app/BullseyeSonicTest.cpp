#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenHooks.h"
#include "display/DisplayState.h"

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
