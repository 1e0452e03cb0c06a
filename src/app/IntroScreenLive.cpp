#include "app/IntroScreenLive.h"

#include <QScrollBar>

#include "app/IntroScreen.h"
#include "display/GaugesView.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "platform/PictureBox.h"
#include "core/SetupModel.h"

namespace {

// The main screen as the live depth display uses it.
class IntroLiveScreen : public LiveDepthScreen {
  public:
    explicit IntroLiveScreen(IntroScreen& s) : s_(s) {}
    platform::PictureBox& pictlog() override { return *s_.pictlog; }
    QString logScaleText() override {
        return s_.controlbar.Bands("mainbuttons").Tools("Log-scale").Text();
    }
    QString percentDepthOffsetText() override {
        return setupModel().PercentDepthOffset.Text();
    }
    void hideBullseyeFrame() override {
        if (s_.framebullseye) s_.framebullseye->setVisible(false);
    }
    void setBoundary(int y1, int y2) override { s_.setLineBoundary(y1, y2); }
    void disableScroll() override {
        if (s_.Log_VScroll) s_.Log_VScroll->setEnabled(false);
    }

  private:
    IntroScreen& s_;
};

}  // namespace

void setupacquirelogparameters() {
    setupacquirelogparameters(*IntroScreen::instance().pictlog, setupModel());
}

void changeacquirelogparameters(const QString& setName) {
    changeacquirelogparameters(setName, *IntroScreen::instance().pictlog);
}

void drawacquiredepthlogs(IntroScreen& screen) {
    IntroLiveScreen live(screen);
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
