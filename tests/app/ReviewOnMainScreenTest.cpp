// The review drawings installed as the main screen's review redraws: a reviewed file drawn on
// the log picture, its move buttons placed, the review tools switched on, and "MB-Print" only
// where printing is part of the program.

#include <QScrollBar>

#include "ShellTestSupport.h"
#include "app/IntroReviewScreen.h"
#include "app/IntroScreenHooks.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "platform/PictureBox.h"
#include "review/FileManagerHooks.h"
#include "review/ReviewPlot.h"
#include "setup/LogReviewControls.h"
#include "setup/frmLogParams.h"
#include "support/IntroScreenTestView.h"

#include <QLabel>

#include <QToolButton>

namespace {

class ReviewOnMainScreenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        appState().ProgramMode = ProgramMode::Review;
        LoadedLogStore& st = loadedLogStore();
        st.ScanCount = 3;
        float* depth = st.loadLogData(1, 1);
        float* gamma = st.loadLogData(1, 2);
        for (int i = 0; i < 3; ++i) {
            depth[i] = 10.0f + float(i);
            gamma[i] = 50.0f;
        }
        st.currentIsAsRead(1);
        st.currentIsAsRead(2);
        st.displayFollowsLogData();
        st.FileLoaded = true;
        st.FileOrigin = LoadedFileOrigin::Tarvik;
        st.FileUnits = DepthUnits::Metres;
        st.FileDepthMin = 10;
        st.FileDepthMax = 12;
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 1;
        t.DepthTrackWidth = 60;
        t.Track(1).DispName = "Gamma";
        t.Track(1).DispTitle = "Gamma";
        t.Track(1).DispChannel = 1;
        t.Track(1).DispColour = 3;
        t.Track(1).DispRightPixel = 200;
        t.Track(1).DispRightValue = 100;
    }
    platform::BarTool& tool(const char* key) {
        return controls(screen).controlbar.Bands("mainbuttons").Tools(key);
    }
    IntroScreen* screen = nullptr;
};

}  // namespace

// The move buttons stand in the header's title row: no figure of the scale ends under them.
TEST_F(ReviewOnMainScreenTest, TheMoveButtonsLeaveTheScaleEndsClear) {
    redrawReviewDisplay();
    ASSERT_TRUE(controls(screen).movelog[0]->isVisible());
    const QRect arrows = controls(screen).movelog[0]->geometry();
    const platform::COLORREF scaleEnds = platform::QBColor(12);
    int under = 0;
    for (int y = arrows.top(); y <= arrows.bottom(); ++y)
        for (int x = arrows.left(); x <= arrows.right(); ++x)
            if (controls(screen).pictlog->hdc().GetPixel(x, y) == scaleEnds) ++under;
    EXPECT_EQ(under, 0);
    // The right end is drawn at all, left of the picture's edge.
    int shown = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = arrows.left() - 30; x < arrows.right(); ++x)
            if (controls(screen).pictlog->hdc().GetPixel(x, y) == scaleEnds) ++shown;
    EXPECT_GT(shown, 0);
}

TEST_F(ReviewOnMainScreenTest, DrawsTheReviewedFileAndSwitchesTheToolsOn) {
    tool("MB-Paint").setEnabled(false);
    tool("MB-Print").setEnabled(false);
    controls(screen).framesplash->show();
    redrawReviewDisplay();
    EXPECT_FALSE(controls(screen).framesplash->isVisible());
    EXPECT_TRUE(controls(screen).movelog[0]->isVisible());
    EXPECT_FALSE(controls(screen).movelog[1]->isVisible());
    EXPECT_TRUE(tool("MB-Paint").Enabled());
    EXPECT_TRUE(tool("MB-Details").Enabled());
    // The header band is on the picture.
    EXPECT_EQ(controls(screen).pictlog->hdc().GetPixel(1, 20),
              platform::GetSysColor(platform::COLOR_BTNFACE));
    EXPECT_EQ(controls(screen).Log_VScroll->maximum(), 5000);

    // A file under review can be printed.
    tool("MB-Print").setEnabled(false);
    redrawReviewDisplay();
    EXPECT_TRUE(tool("MB-Print").Enabled());

    // Against time the scroll bar counts windows of the file.
    appState().LogsAgainstTime = true;
    loadedLogStore().FileTimeEnd = 3;
    redrawReviewDisplay();
    EXPECT_EQ(controls(screen).Log_VScroll->maximum(), 1);
}

TEST_F(ReviewOnMainScreenTest, TheMoveButtonsOfATrackMoveItAndRedraw) {
    ReviewDisplayTable& t = reviewDisplayTable();
    t.DisplayLogCount = 2;
    t.Track(2) = t.Track(1);
    t.Track(2).DispTitle = "Second";
    t.Track(2).DispRightPixel = 350;
    t.Track(2).DispColour = 5;
    redrawReviewDisplay();
    auto arrow = [&](int index, Qt::ArrowType type) {
        for (QToolButton* b : controls(screen).movelog[size_t(index)]->findChildren<QToolButton*>())
            if (b->arrowType() == type) return b;
        return static_cast<QToolButton*>(nullptr);
    };
    // Track 1's left arrow: nothing to its left.
    arrow(0, Qt::LeftArrow)->click();
    EXPECT_EQ(t.Track(1).DispTitle, "Gamma");
    // Track 1's right arrow: it changes places with the wider second track, its width with it.
    arrow(0, Qt::RightArrow)->click();
    EXPECT_EQ(t.Track(1).DispTitle, "Second");
    EXPECT_EQ(t.Track(2).DispTitle, "Gamma");
    EXPECT_EQ(t.Track(1).DispRightPixel - t.Track(1).DispLeftPixel, 350);
    // Redrawn: the leftmost column (the depth column stands second) shows the moved track's
    // swatch (palette 4).
    EXPECT_EQ(controls(screen).pictlog->hdc().GetPixel(5, 5), platform::QBColor(4));
}

TEST_F(ReviewOnMainScreenTest, APlotShowsExactlyTheColourBoxesOfItsLogs) {
    auto plotted = [](int logs) {
        ReviewLists lists;
        for (int k = 1; k <= logs; ++k) {
            lists.logavailable_list << QString("Log %1").arg(k);
            lists.logdisplay_list << QString("Log %1").arg(k);
            lists.logdisp_colour(k) = k - 1;
        }
        fileManagerHooks().showReviewLists(lists);
    };
    // Six logs, then a file of three: the last three boxes go.
    plotted(6);
    plotted(3);
    const LogReviewControls& c = logReviewControls();
    EXPECT_EQ(c.logdisplay_list.ListCount(), 3);
    for (int r = 0; r < 6; ++r) EXPECT_EQ(c.logdisp_colour[size_t(r)].Visible(), r < 3) << r;
    EXPECT_EQ(c.logdisp_colour[2], platform::QBColor(2));
}

TEST_F(ReviewOnMainScreenTest, ARightClickOnATrackOpensItsSettingsWindowBesideIt) {
    loadedLogStore().FileOrigin = LoadedFileOrigin::LAS;  // nothing is kept in a file at Close
    reviewDisplayTable().SelectedLog = 0;
    redrawReviewDisplay();
    bool shown = false;
    modal.expect("frmLogParams", [&](QDialog& d) {
        shown = true;
        EXPECT_EQ(d.windowTitle(), "Log characteristics");
        EXPECT_EQ(d.findChild<QLabel*>("loglabel")->text(), "Gamma");
        // Five pixels right of the track's left edge (the track stands leftmost).
        EXPECT_EQ(d.x(), 5);
        static_cast<frmLogParams&>(d).cmdclose.Click();
    });
    controls(screen).pictlog->MouseDown(vbRightButton, 0, 100, 50);
    EXPECT_TRUE(shown);
    EXPECT_EQ(reviewDisplayTable().SelectedLog, 1);
}
