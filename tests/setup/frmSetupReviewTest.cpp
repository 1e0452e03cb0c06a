// The "Log review" tab in the setup window's showing: activation loads the working list, OK
// commits it (with the main screen's picture width for the layout), Cancel puts the table back;
// both stop the marker and redraw in review mode.

#include <gtest/gtest.h>

#include "core/AppState.h"
#include "core/SetupModel.h"
#include "datafiles/LoadedLogStore.h"
#include "display/ReviewDisplayTable.h"
#include "setup/LogReviewControls.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"
#include "support/TarvikTest.h"

namespace {

class frmSetupReviewTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        appState().ProgramMode = "REVIEW";
        LoadedLogStore& st = loadedLogStore();
        st.FileOrigin = "LAS";  // no lithology to load at OK
        st.ChanCount = 3;
        for (int c = 1; c <= 3; ++c) {
            st.ChanName[size_t(c)] = QString("N%1").arg(c);
            st.ChanTitle[size_t(c)] = QString("Log %1").arg(c);
        }
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.DepthTrackWidth = 100;
        t.Track[1].DispName = "N1";
        t.Track[1].DispTitle = "Log 1";
        t.Track[1].DispChannel = 1;
        t.Track[1].DispColour = 3;
        t.Track[1].DispRightPixel = 300;
        LogReviewControls& c = logReviewControls();
        c.logdisplay_list.AddItem("Log 1");
        for (int k = 1; k <= 3; ++k) c.logavailable_list.AddItem(QString("Log %1").arg(k));
        setupHooks().reviewPictureWidth = [] { return 700; };
        setupHooks().redrawReview = [this] { ++redraws; };
        frmSetup::instance().TbSetup.setTab(frmSetup::tabLogReview);
    }
    // Shows the window; once loaded, adds the third available log and presses the button.
    void addThirdAndPress(platform::CommandButton frmSetup::*button) {
        modal.expect("frmSetup", [button](QDialog& d) {
            frmSetup& w = static_cast<frmSetup&>(d);
            LogReviewControls& c = logReviewControls();
            EXPECT_TRUE(c.setup_timer1.Enabled());
            EXPECT_TRUE(c.frame_logsavailable.Visible());
            EXPECT_FALSE(setupModel().TbLogDisplay.TabVisible(3));
            c.logavailable_list.setListIndex(2);
            c.logdisp_addlog.Click();
            EXPECT_EQ(c.logdisplay_list.ListCount(), 2);
            (w.*button).Click();
        });
        frmSetup::instance().showModal();
        EXPECT_FALSE(logReviewControls().setup_timer1.Enabled());
        EXPECT_FALSE(logReviewControls().setup_flash.Visible());
        EXPECT_EQ(redraws, 1);
    }
    int redraws = 0;
};

}  // namespace

TEST_F(frmSetupReviewTest, OkKeepsTheAddedLogLaidOutAcrossTheMainScreensPicture) {
    addThirdAndPress(&frmSetup::cmdclose);
    const ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.DisplayLogCount, 2);
    EXPECT_EQ(t.Track[2].DispTitle, "Log 3");
    EXPECT_EQ(t.Track[2].DispChannel, 3);
    EXPECT_EQ(t.Track[1].DispColour, 3);
    // (700 - 100) \ 2 = 300 each.
    EXPECT_EQ(t.Track[1].DispRightPixel, 299);
    EXPECT_EQ(t.Track[2].DispLeftPixel, 300);
    EXPECT_EQ(t.Track[2].DispRightPixel, 599);
}

TEST_F(frmSetupReviewTest, CancelLeavesTheTableAsTheShowingFoundIt) {
    const auto before = reviewDisplayTable();
    addThirdAndPress(&frmSetup::comcancel);
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 1);
    EXPECT_EQ(reviewDisplayTable().Track, before.Track);
    EXPECT_EQ(logReviewControls().logdisplay_list.ListCount(), 1);
}

TEST_F(frmSetupReviewTest, TheSpinsWriteTheirValuesAndTheAdvancedButtonShowsItsTab) {
    frmSetup::instance();  // the spins act on the window that is open
    LogReviewControls& c = logReviewControls();
    c.logdisp_depthspin.UpClick();
    EXPECT_EQ(setupModel().logdisp_depthchannel.Text(), "3");
    for (int i = 0; i < 5; ++i) c.logdisp_thickspin.UpClick();
    EXPECT_EQ(setupModel().logdisp_linethick.Text(), "4");  // held to 4
    c.logdisp_thickspin.DownClick();
    EXPECT_EQ(setupModel().logdisp_linethick.Text(), "3");
    setupModel().TbLogDisplay.setTabVisible(3, false);
    c.comadvanced.Click();
    EXPECT_TRUE(setupModel().TbLogDisplay.TabVisible(3));
    EXPECT_EQ(setupModel().TbLogDisplay.Tab(), 3);
}
