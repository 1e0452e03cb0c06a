/*
 * Lets the run code reach the main screen's widgets through two adapters, one for the sonic run
 * and one for the demo replay. Installing builds both, registers plain pointers to them and fills
 * the run and window hooks; from then on the run code calls back through those pointers. Both
 * adapters hold a reference to the screen, so removal has to come before the screen is destroyed.
 */
#include "app/IntroScreenSonic.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>

#include <memory>

#include "app/IntroScreen.h"
#include "app/IntroScreenControls.h"
#include "app/IntroScreenHooks.h"
#include "core/AppState.h"
#include "display/SonicDisplay.h"
#include "platform/NamedChild.h"
#include "platform/PictureBox.h"
#include "runs/DemoRun.h"
#include "runs/SonicRun.h"
#include "runs/frmDemo.h"
#include "runs/frmSonicSetup.h"
#include "state/RunState.h"

namespace {

class IntroSonicScreen : public SonicScreen {
  public:
    explicit IntroSonicScreen(IntroScreen& s) : s_(s) {}

    int showSonicPanel() override {
        QFrame* panel = frame();
        // Its full size before it is placed: a panel never shown yet has only a default height,
        // and would grow past the picture's foot, under the status bar, when shown.
        panel->adjustSize();
        // The panel's foot ends 3 above the picture's: a picture 600 high with a panel of 120
        // gives a top of 477, which the caller also gets back.
        const int top = int(controls(s_).pictlog->ScaleHeight()) - panel->height() - 3;
        panel->move(3, top);
        panel->show();
        panel->raise();
        return top;
    }
    void hideSonicPanel() override { frame()->hide(); }
    QString nearAmplitudeText() const override { return label("nearamplitude"); }
    QString farAmplitudeText() const override { return label("faramplitude"); }
    // The leading :: picks the free drawing function; without it the name would find this member,
    // which takes no argument.
    void drawsonicwavelogs() override { ::drawsonicwavelogs(picture()); }
    void drawsonicdensitylogs() override { ::drawsonicdensitylogs(picture()); }

  private:
    QFrame* frame() const {
        return platform::namedChild<QFrame>(*controls(s_).pictlog, "framesonic");
    }
    QString label(const char* name) const { return platform::namedChild<QLabel>(s_, name)->text(); }
    // Built anew for each drawing, so a resized picture or a changed autoscale tick counts from
    // the next draw.
    SonicPicture picture() {
        platform::PictureBox& p = *controls(s_).pictlog;
        const auto* autoscale = platform::namedChild<QCheckBox>(s_, "sonicautoscale");
        return SonicPicture{p.hdc(), int(p.ScaleWidth()), int(p.ScaleHeight()), frame()->height(),
                            autoscale->isChecked()};
    }

    IntroScreen& s_;
};

class IntroDemoScreen : public DemoScreen {
  public:
    explicit IntroDemoScreen(IntroScreen& s) : s_(s) {}
    void comstoplogging_Click() override { s_.comstoplogging_Click(); }
    void showElapsed(const QString& text) override { s_.showRunStatus(text, "imgclock"); }
    void restoreLogBackColour() override {
        controls(s_).pictlog->setBackColor(appState().SavedLogBackColor);
    }

  private:
    IntroScreen& s_;
};

// These own the adapters; the registered pointers do not, so they must be cleared before a reset.
std::unique_ptr<IntroSonicScreen> installed;
std::unique_ptr<IntroDemoScreen> installedDemo;

}  // namespace

void installSonicAndDemo(IntroScreen& screen) {
    installed = std::make_unique<IntroSonicScreen>(screen);
    setSonicScreen(installed.get());
    runRoutines().Vek_AcquireData_Sonic = [] { Vek_AcquireData_Sonic(); };
    introScreenHooks().frmSonicSetup = [] { frmSonicSetup::instance().showModal(); };
    // Loaded afresh at each showing: the project's files are listed again.
    introScreenHooks().frmDemo = [] {
        frmDemo::instance().showModal();
        frmDemo::unload();
    };
    installedDemo = std::make_unique<IntroDemoScreen>(screen);
    setDemoScreen(installedDemo.get());
    runRoutines().Vek_AcquireData_Demo = [] { return Vek_AcquireData_Demo(); };
}

void removeSonicAndDemo() {
    // Unregisters the adapter only if it is still the registered one, so a screen set by other
    // code stays. The hooks below are cleared regardless.
    if (sonicScreen() == installed.get()) setSonicScreen(nullptr);
    installed.reset();
    runRoutines().Vek_AcquireData_Sonic = nullptr;
    introScreenHooks().frmSonicSetup = nullptr;
    introScreenHooks().frmDemo = nullptr;
    if (demoScreen() == installedDemo.get()) setDemoScreen(nullptr);
    installedDemo.reset();
    runRoutines().Vek_AcquireData_Demo = nullptr;
}
