#include <QFrame>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenLogView.h"
#include "core/AppState.h"
#include "display/LogPicture.h"
#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "platform/PictureBox.h"
#include "support/IntroScreenTestView.h"

class LogViewScreenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        appState().ProgramMode = ProgramMode::Review;
        logPictureHooks().redraw = [this](LogRedraw) { ++redraws; };
        introScreenHooks().frmLogParams = [this](int left) { opened.push_back(left); };
        ReviewLayout& l = reviewLayout();
        l.DepthTrackPos = 1;
        l.DispTrackWidth(1) = 60;
        for (int p = 2; p <= 4; ++p) {
            l.DispTrackLeft(p) = 60 + (p - 2) * 100;
            l.DispTrackWidth(p) = 100;
        }
        for (int p = 1; p <= 4; ++p) l.DispTrackPos(p) = l.DispTrackLeft(p) + l.DispTrackWidth(p);
        ReviewDisplayTable& t = reviewDisplayTable();
        t.DisplayLogCount = 3;
        for (int k = 1; k <= 3; ++k) {
            t.Track(k).DispLeftPixel = (k - 1) * 100;
            t.Track(k).DispRightPixel = k * 100 - 1;
        }
    }
    IntroScreen* screen = nullptr;
    int redraws = 0;
    std::vector<int> opened;
};

TEST_F(LogViewScreenTest, RightClickOpensTheTracksSettingsOnlyInsideIt) {
    pictlog_MouseDown(*screen, vbRightButton, 0, 160, 10);
    EXPECT_TRUE(opened.empty());
    pictlog_MouseDown(*screen, vbLeftButton, 0, 161, 10);
    EXPECT_TRUE(opened.empty());
    pictlog_MouseDown(*screen, vbRightButton, 0, 161, 10);
    EXPECT_EQ(opened, std::vector<int>{160});
    EXPECT_EQ(reviewDisplayTable().SelectedLog, 2);
}

TEST_F(LogViewScreenTest, DraggingABoundaryWidensTheTrackAndKeepsEightyPixels) {
    // Hover on the right edge of the first log's track.
    pictlog_MouseMove(*screen, 0, 0, 161, 10);
    EXPECT_EQ(reviewLayout().TrackHit, 2);
    EXPECT_EQ(controls(screen).pictlog->cursor().shape(), Qt::SizeHorCursor);
    // Dragged too far left: the line holds 80 pixels into the track.
    pictlog_MouseMove(*screen, vbLeftButton, 0, 90, 10);
    QFrame* line = controls(screen).pictlog->findChild<QFrame*>("line_boundary");
    EXPECT_EQ(line->x(), 140);
    pictlog_MouseUp(*screen, vbLeftButton, 0, 90, 10);
    EXPECT_FALSE(line->isVisible());
    EXPECT_EQ(reviewDisplayTable().Track(1).DispRightPixel, 80);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispLeftPixel, 81);
    EXPECT_EQ(redraws, 1);
    // A hover away from every boundary forgets the track.
    pictlog_MouseMove(*screen, 0, 0, 120, 10);
    EXPECT_EQ(reviewLayout().TrackHit, 0);
    EXPECT_NE(controls(screen).pictlog->cursor().shape(), Qt::SizeHorCursor);
}

TEST_F(LogViewScreenTest, AClickOnABoundaryWithoutADragMovesNothing) {
    // A drag of the first log's boundary leaves the line at 300.
    pictlog_MouseMove(*screen, 0, 0, 161, 10);
    pictlog_MouseMove(*screen, vbLeftButton, 0, 300, 10);
    pictlog_MouseUp(*screen, vbLeftButton, 0, 300, 10);
    ASSERT_EQ(reviewDisplayTable().Track(1).DispRightPixel, 240);
    // Then a press and release on the second log's boundary, with no move between.
    pictlog_MouseMove(*screen, 0, 0, 261, 10);
    ASSERT_EQ(reviewLayout().TrackHit, 3);
    pictlog_MouseUp(*screen, vbLeftButton, 0, 261, 10);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispRightPixel, 199);
    EXPECT_EQ(reviewDisplayTable().Track(3).DispLeftPixel, 200);
    // The display is drawn again all the same.
    EXPECT_EQ(redraws, 2);
}

// The sizing pointer shows on hover, and every drag widens the track it started on: after one
// widen the picture holds no pointer or boundary of that drag.
TEST_F(LogViewScreenTest, EveryDragWidensTheTrackItStartsOn) {
    EXPECT_TRUE(controls(screen).pictlog->hasMouseTracking());
    pictlog_MouseMove(*screen, 0, 0, 161, 10);
    pictlog_MouseMove(*screen, vbLeftButton, 0, 200, 10);
    pictlog_MouseUp(*screen, vbLeftButton, 0, 200, 10);
    ASSERT_EQ(reviewDisplayTable().Track(1).DispRightPixel, 140);
    EXPECT_NE(controls(screen).pictlog->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(reviewLayout().TrackHit, 0);
    // The second log's boundary, pressed and dragged: that log widens, the first stays.
    pictlog_MouseMove(*screen, vbLeftButton, 0, 261, 10);
    EXPECT_EQ(reviewLayout().TrackHit, 3);
    pictlog_MouseMove(*screen, vbLeftButton, 0, 300, 10);
    pictlog_MouseUp(*screen, vbLeftButton, 0, 300, 10);
    EXPECT_EQ(reviewDisplayTable().Track(1).DispRightPixel, 140);
    EXPECT_EQ(reviewDisplayTable().Track(2).DispRightPixel, 141 + 140);
    EXPECT_EQ(reviewDisplayTable().Track(3).DispLeftPixel, 282);
}
