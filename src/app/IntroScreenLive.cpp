/*
 * Connects the main screen to the display routines, which see it through the LiveDepthScreen and
 * BullseyeScreen interfaces. Each draw function wraps the screen in an adapter on the stack and
 * calls the overload of the same name that takes the interface. The adapters hold a reference and
 * own nothing, so they serve for that one call. The two parameter functions need no adapter and
 * pass on the log picture of IntroScreen::instance().
 */
#include "app/IntroScreenLive.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QScrollBar>

#include "app/IntroScreen.h"
#include "app/IntroScreenBullseyeSonic.h"
#include "app/IntroScreenControls.h"
#include "display/BullseyeDisplay.h"
#include "display/GaugesView.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "platform/Clock.h"
#include "platform/NamedChild.h"
#include "platform/PictureBox.h"
#include "runs/AcquireRun.h"
#include "setup/SetupModel.h"

namespace {

// The main screen as the live depth display uses it.
class IntroLiveScreen : public LiveDepthScreen {
  public:
    explicit IntroLiveScreen(IntroScreen& s) : s_(s) {}
    platform::PictureBox& pictlog() override { return *controls(s_).pictlog; }
    QString logScaleText() override {
        return controls(s_).controlbar.Bands("mainbuttons").Tools("Log-scale").Text();
    }
    QString percentDepthOffsetText() override {
        return setupModel().numberInForce(setupModel().PercentDepthOffset);
    }
    void hideBullseyeFrame() override {
        // Does nothing while the screen has no bullseye panel.
        if (controls(s_).framebullseye) controls(s_).framebullseye->setVisible(false);
    }
    void setBoundary(int y1, int y2) override { s_.setLineBoundary(y1, y2); }
    void disableScroll() override {
        if (controls(s_).Log_VScroll) controls(s_).Log_VScroll->setEnabled(false);
    }

  private:
    IntroScreen& s_;
};

// The main screen as the bullseye draws on it: the log picture, the bullseye panel's boxes and
// direction, the review's track buttons and scroll bar.
class IntroBullseyeScreen : public BullseyeScreen {
  public:
    explicit IntroBullseyeScreen(IntroScreen& s) : s_(s) {}
    platform::PictureBox& pictlog() override { return *controls(s_).pictlog; }
    QString circleSizeText() override { return bullseyeBoxText(s_, "bull_circlesize"); }
    QString startDepthText() override { return bullseyeBoxText(s_, "bull_startdepth"); }
    QString endDepthText() override { return bullseyeBoxText(s_, "bull_enddepth"); }
    QString directionText() override {
        // The box is found by its object name inside the panel, so the panel must exist and a
        // renamed box would no longer be found.
        return platform::namedChild<QComboBox>(*controls(s_).framebullseye, "bull_direction")
            ->currentText();
    }
    void hideMoveLog(int index) override {
        // An index without a button is ignored. The test for a negative one must come before the
        // cast, which would turn -1 into a huge number.
        if (index >= 0 && index < int(controls(s_).movelog.size()))
            controls(s_).movelog[size_t(index)]->hide();
    }
    void disableScroll() override { controls(s_).Log_VScroll->setEnabled(false); }
    void showBullseyeFrame() override { controls(s_).framebullseye->show(); }
    void yield() override { DoEvents(); }

  private:
    IntroScreen& s_;
};

}  // namespace

void setupacquirelogparameters() {
    const Settings& now = settings();
    // The braces fill the callee's record by position, so their order matters. The values are
    // those at the time of the call.
    setupacquirelogparameters(*controls(IntroScreen::instance()).pictlog,
                              {now.Hole.DrillerDepth, now.Hole.CasingDepth,
                               setupModel().ShowLithology.ticked(), now.ShowMagneticMarker});
}

void changeacquirelogparameters(const QString& setName) {
    changeacquirelogparameters(setName, *controls(IntroScreen::instance()).pictlog);
}

void drawacquiredepthlogs(IntroScreen& screen) {
    IntroLiveScreen live(screen);
    // The adapter's type selects the other overload; passing screen here would make the function
    // call itself without end.
    drawacquiredepthlogs(live);
}

void drawacquiretimelogs(IntroScreen& screen) {
    IntroLiveScreen live(screen);
    drawacquiretimelogs(live);
}

void drawgaugeslogs(IntroScreen& screen) {
    IntroLiveScreen live(screen);
    drawgaugeslogs(live);
}

void drawbullseyereviewlogs(IntroScreen& screen) {
    IntroBullseyeScreen bullseye(screen);
    drawbullseyereviewlogs(bullseye);
}

void drawbullseyelogs(IntroScreen& screen) {
    const AcquireRunState& a = acquireRunState();
    IntroBullseyeScreen bullseye(screen);
    // The pointers lead straight into the run state's arrays and carry no length, hence the count
    // beside them. The arrays must not be reallocated while the drawing runs.
    drawbullseyelogs(bullseye, {a.BullseyeCount, a.BullseyeEast.v.data(), a.BullseyeNorth.v.data(),
                                a.BullseyeDepth.v.data()});
}
