/*
 * Drives the scale frame on the main screen through its click handlers and checks what reaches the
 * live display table and the monitor trace state. A right click on the log picture picks the
 * subject by its x position and fills the frame, Apply carries the edited fields into that
 * subject, and Close frees the frame for another choice. SetUp seeds both subjects with known
 * values, so each test can tell which of them was changed. Redraws are only counted, through a
 * hook.
 */
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "ShellTestSupport.h"
#include "WindowFit.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenLogView.h"
#include "app/IntroScreenScaleFrame.h"
#include "app/LogViewControls.h"
#include "core/AppState.h"
#include "equipment/MonitorTrace.h"
#include "platform/PictureBox.h"
#include "runs/LiveLogHooks.h"
#include "state/LiveDisplayTable.h"
#include "support/IntroScreenTestView.h"

class ScaleFrameTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        AppState& app = appState();
        app.ProgramMode = ProgramMode::Acquire;
        settings().LoggingMethod = SamplingMethod::Depth;
        app.ShowBullseye = false;
        // Set after start(), so the counter replaces any handler the start put there.
        liveLogHooks().drawacquiredepthlogs = [this] { ++liveRedraws; };
        LiveDisplayTable& t = liveDisplayTable();
        // Two logs at 50..149 and 150..249, the depth column after them.
        t.AcqLogCount = 2;
        t.AcqDepthTrack = 3;
        for (int k = 1; k <= 3; ++k) {
            // The lefts come out as 50, 150 and 250, the last being the depth column.
            t.AcqTrackLeft(k) = qint16(50 + (k - 1) * 100);
            t.AcqTrackWidth(k) = 100;
        }
        t.AcqLogTitle(1) = "Gamma   ";
        t.AcqLogLeft(1) = 0;
        t.AcqLogRight(1) = 200;
        t.AcqLogCalibrated(1) = false;
        // The frame shows a stored filter of 7 as option 2; choosing option 3 stores 15.
        t.AcqLogFilter(1) = 7;
        t.AcqLogColour(1) = 4;
        t.AcqLineThickness = 2;
        monitorTraceState().MonitorSensorName = "Tension";
        monitorTraceState().MonitorLeft = 1;
        monitorTraceState().MonitorRight = 9;
    }
    template <class T>
    T* part(const QString& name) {
        // Searches inside the frame only. An unknown name gives null, which the callers use
        // unchecked.
        return controls(screen).framescale->findChild<T*>(name);
    }
    QString text(const char* name) { return part<QLineEdit>(name)->text(); }
    IntroScreen* screen = nullptr;
    int liveRedraws = 0;
};

TEST_F(ScaleFrameTest, ARightClickOnALiveLogFillsTheFrame) {
    pictlog_MouseDown(*screen, vbRightButton, 0, 50, 10);  // the track's left edge
    EXPECT_TRUE(controls(screen).framescale->isHidden());
    // The left edge itself belongs to no track: x = 50 leaves the frame hidden, 51 is the first
    // position that opens it for log 1.
    pictlog_MouseDown(*screen, vbRightButton, 0, 51, 10);
    ASSERT_FALSE(controls(screen).framescale->isHidden());
    EXPECT_EQ(logViewState().SelectedLiveLog, 1);
    // The table holds the title padded with blanks; the label shows it trimmed.
    EXPECT_EQ(part<QLabel>("lblogname")->text(), "Gamma");
    EXPECT_EQ(text("newscalemaximum"), "200");
    EXPECT_EQ(part<QRadioButton>("optstyle0")->text(),
              "Uncalibrated  (No calibrated data available)");
    EXPECT_FALSE(part<QRadioButton>("optstyle1")->isEnabled());
    EXPECT_TRUE(part<QRadioButton>("newoptfilter2")->isChecked());
    EXPECT_EQ(text("newcolournumber"), "4");
    EXPECT_EQ(text("newlinethickness"), "2");
    // A second right click with the frame open does nothing.
    pictlog_MouseDown(*screen, vbRightButton, 0, 151, 10);
    // x = 151 lies in the second track, so a click that was obeyed would have made this 2.
    EXPECT_EQ(logViewState().SelectedLiveLog, 1);

    // Equal ends: the scale stays, colour and thickness are taken.
    logdisp_colourbox_MouseDown(*screen, 1, 0);
    EXPECT_EQ(text("newcolournumber"), "1");
    part<QLineEdit>("newscaleminimum")->setText("30");
    part<QLineEdit>("newscalemaximum")->setText("30");
    part<QLineEdit>("newlinethickness")->setText("3");
    comapplyscale_Click(*screen);
    const LiveDisplayTable& t = liveDisplayTable();
    EXPECT_FLOAT_EQ(t.AcqLogRight(1), 200);
    EXPECT_EQ(t.AcqLogColour(1), 1);
    EXPECT_EQ(t.AcqLineThickness, 3);
    EXPECT_EQ(liveRedraws, 1);
    // A filter option takes effect at once, without Apply.
    newoptfilter_Click(*screen, 3);
    EXPECT_EQ(t.AcqLogFilter(1), 15);
    cmdclosescale_Click(*screen);
    EXPECT_TRUE(controls(screen).framescale->isHidden());
}

TEST_F(ScaleFrameTest, TheStripLeftOfTheTracksEditsTheMonitorTrace) {
    newoptfilter_Click(*screen, 3);  // no live log chosen yet: nothing changes
    EXPECT_EQ(liveDisplayTable().AcqLogFilter(1), 7);
    // x = 20 is left of the first track, which starts at 50.
    pictlog_MouseDown(*screen, vbRightButton, 0, 20, 10);
    EXPECT_TRUE(logViewState().MonitorTraceSelected);
    EXPECT_EQ(part<QLabel>("lblogname")->text(), "Tension");
    EXPECT_FALSE(part<QWidget>("frstyle")->isEnabled());
    part<QLineEdit>("newscalemaximum")->setText("12");
    comapplyscale_Click(*screen);
    EXPECT_FLOAT_EQ(monitorTraceState().MonitorRight, 12);
}

TEST_F(ScaleFrameTest, ScaleStepsStopAtBothEndsAndStillRedraw) {
    platform::BarTool& scale = controls(screen).controlbar.Bands("mainbuttons").Tools("Log-scale");
    scale.setListIndex(0);
    comdecrease_Click(*screen);
    EXPECT_EQ(scale.ListIndex(), 0);
    comincrease_Click(*screen);
    EXPECT_EQ(scale.ListIndex(), 1);
    // Placed on the last entry directly, so the next step up has nowhere to go.
    scale.setListIndex(scale.ListCount() - 1);
    comincrease_Click(*screen);
    EXPECT_EQ(scale.ListIndex(), scale.ListCount() - 1);
    EXPECT_EQ(scale.Text(), "1:1000");
    EXPECT_FALSE(scale.Enabled());
    // One redraw for each of the three clicks, including the two that could not move the scale.
    EXPECT_EQ(liveRedraws, 3);
}

TEST_F(ScaleFrameTest, AClickWhileTheMonitorFrameIsOpenKeepsItsSubject) {
    // The first log was edited before; now the monitor trace's frame is open.
    pictlog_MouseDown(*screen, vbRightButton, 0, 51, 10);
    // Log 1 has now been a subject once, so a selection left over from it would show up in the
    // checks below.
    cmdclosescale_Click(*screen);
    pictlog_MouseDown(*screen, vbRightButton, 0, 20, 10);
    ASSERT_TRUE(logViewState().MonitorTraceSelected);
    part<QLineEdit>("newscalemaximum")->setText("12");
    // A left click on a log track, then Apply.
    pictlog_MouseDown(*screen, vbLeftButton, 0, 100, 10);
    EXPECT_FALSE(part<QWidget>("frstyle")->isEnabled());
    comapplyscale_Click(*screen);
    EXPECT_FLOAT_EQ(monitorTraceState().MonitorRight, 12);
    // Still the seeded value, so the 12 went to the monitor trace alone.
    EXPECT_FLOAT_EQ(liveDisplayTable().AcqLogRight(1), 200);
    // Once it is closed, the next right click chooses afresh.
    cmdclosescale_Click(*screen);
    pictlog_MouseDown(*screen, vbRightButton, 0, 51, 10);
    EXPECT_FALSE(logViewState().MonitorTraceSelected);
    EXPECT_TRUE(part<QWidget>("frstyle")->isEnabled());
}

TEST_F(ScaleFrameTest, TheFrameShowsEveryControlWhole) {
    pictlog_MouseDown(*screen, vbRightButton, 0, 51, 10);
    ASSERT_FALSE(controls(screen).framescale->isHidden());
    // The frame has to be open by now, since the look is taken of the screen as it stands. An
    // empty list means nothing was found.
    const QStringList found = windowfit::look(*screen, "main-screen-log-characteristics-1024x768");
    EXPECT_TRUE(found.isEmpty()) << windowfit::listed(found).toStdString();
}
