#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenLogView.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "platform/NamedChild.h"
#include "platform/PictureBox.h"
#include "state/DisplayState.h"
#include "support/IntroScreenTestView.h"

class BullseyeSonicTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        introScreenHooks().drawbullseyereviewlogs = [this] { ++planViews; };
    }
    template <class T>
    T* find(const char* name) {
        return screen->findChild<T*>(name);
    }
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

    appState().ProgramMode = ProgramMode::Acquire;
    find<QLineEdit>("bull_circlesize")->setText("1.5");
    cmdapplybull_Click(*screen);
    EXPECT_FLOAT_EQ(displayState().BullseyeCircleSize, 1.5f);
    EXPECT_EQ(planViews, 0);
    appState().ProgramMode = ProgramMode::Review;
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

// In review the bullseye button steps between the logs and the plan view. While the plan view
// shows, the direction and every review redraw draw it again and the tracks under it take no
// drag; back on the logs, a redraw draws logs.
TEST_F(BullseyeSonicTest, ReviewCycleSetsAndClearsThePlanView) {
    AppState& app = appState();
    ASSERT_EQ(app.ProgramMode, ProgramMode::Review);
    std::vector<LogRedraw> redraws;
    const LogPictureHooks kept = logPictureHooks();
    platform::BarTool& tool = controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye");
    tool.setVisible(true);  // as a reviewed deviation run shows it
    app.BullseyeViewCycle = 1;
    loadedLogStore().FileLoaded = true;

    controls(screen).controlbar.click("MB-Bullseye");
    EXPECT_EQ(app.BullseyeViewCycle, 2);
    EXPECT_TRUE(app.ShowBullseye);
    EXPECT_EQ(tool.Caption(), "Deviation");
    EXPECT_EQ(planViews, 1);
    bull_direction_Click(*screen);
    redrawReviewDisplay();  // a new scale, a window closing over the picture
    EXPECT_EQ(planViews, 3);
    // The file manager opened lets the file go: a redraw then draws no plan view of it.
    loadedLogStore().FileLoaded = false;
    redrawReviewDisplay();
    EXPECT_EQ(planViews, 3);
    loadedLogStore().FileLoaded = true;
    // A track boundary under the plan view takes no drag.
    reviewDisplayTable().DisplayLogCount = 2;
    ReviewLayout& layout = reviewLayout();
    layout.DepthTrackPos = 3;
    layout.LithTrackPos = 0;
    layout.DispTrackPos(1) = 100;
    layout.TrackHit = 0;
    pictlog_MouseMove(*screen, 0, 0, 100, 50);
    EXPECT_EQ(reviewLayout().TrackHit, 0);
    // Nor does a track under it open its settings on a right click.
    int logSettings = 0;
    introScreenHooks().frmLogParams = [&](int) { ++logSettings; };
    for (int p = 1; p <= ReviewLayout::MaxColumns; ++p) {
        layout.DispTrackLeft(p) = 100 * p;
        layout.DispTrackWidth(p) = 90;
    }
    double inTrack = 0;
    for (int column = 0; inTrack < 2000 && reviewTrackHit(layout, 2, inTrack, column) == 0;)
        ++inTrack;
    ASSERT_LT(inTrack, 2000);
    pictlog_MouseDown(*screen, vbRightButton, 0, inTrack, 50);
    EXPECT_EQ(logSettings, 0);

    logPictureHooks().redraw = [&](LogRedraw r) { redraws.push_back(r); };
    controls(screen).controlbar.click("MB-Bullseye");
    EXPECT_EQ(app.BullseyeViewCycle, 1);
    EXPECT_FALSE(app.ShowBullseye);
    EXPECT_EQ(tool.Caption(), "Bullseye");
    EXPECT_TRUE(controls(screen).framebullseye->isHidden());
    EXPECT_EQ(redraws, std::vector<LogRedraw>{LogRedraw::ReviewAgainstDepth});
    bull_direction_Click(*screen);
    EXPECT_EQ(planViews, 3);
    // On the logs the boundary takes the drag again.
    pictlog_MouseMove(*screen, 0, 0, 100, 50);
    EXPECT_EQ(reviewLayout().TrackHit, 1);
    pictlog_MouseDown(*screen, vbRightButton, 0, inTrack, 50);
    EXPECT_EQ(logSettings, 1);
    logPictureHooks() = kept;
}

// Plot leaves automatic depth unavailable; a run's reset of the panel offers it again, and either
// reset shows the window's start and end boxes that automatic depth had hidden.
TEST_F(BullseyeSonicTest, PanelResetsOfReviewAndRun) {
    auto* autoDepth = find<QCheckBox>("bull_autodepth");
    autoDepth->setEnabled(true);
    autoDepth->setChecked(true);
    bull_autodepth_Click(*screen);
    ASSERT_TRUE(find<QLineEdit>("bull_startdepth")->isHidden());
    controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye").setCaption("Deviation");

    resetBullseyePanel(*screen, true);
    EXPECT_FALSE(autoDepth->isChecked());
    EXPECT_FALSE(autoDepth->isEnabled());
    EXPECT_FALSE(displayState().BullseyeAutoDepth);
    EXPECT_FALSE(find<QLineEdit>("bull_startdepth")->isHidden());
    EXPECT_FALSE(find<QLineEdit>("bull_enddepth")->isHidden());
    EXPECT_TRUE(find<QLineEdit>("bull_depthsize")->isHidden());
    EXPECT_EQ(find<QLabel>("lbenddepth")->text(), "End depth (metres)");
    EXPECT_EQ(controls(screen).controlbar.Bands("mainbuttons").Tools("MB-Bullseye").Caption(),
              "Bullseye");

    // The next run's reset: automatic depth can be ticked again.
    resetBullseyePanel(*screen, false);
    EXPECT_TRUE(autoDepth->isEnabled());
    EXPECT_FALSE(autoDepth->isChecked());
    EXPECT_EQ(find<QLineEdit>("bull_circlesize")->text(), "0.5");
    EXPECT_FLOAT_EQ(displayState().BullseyeEndDepth, 20.0f);
}
