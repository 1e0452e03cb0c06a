/*
 * Carries the equipment window's decisions over to the main screen and connects the two through
 * function hooks. One part takes a finished RunPanelSettings and applies it to the widgets of the
 * logging frame, finding many of them by object name, and to the status bar. The other part fills
 * the hook tables, so that the main screen and the setup code can open the equipment windows and
 * the equipment code can reach the main screen. The hooks fetch the screen or window instance when
 * they are called, so installing them creates no window. They have to be installed before anything
 * calls through them.
 */
#include "equipment/EquipmentWindows.h"

#include <QAbstractButton>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

#include "app/IntroScreen.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenImages.h"
#include "equipment/EquipmentScreenHooks.h"
#include "equipment/EquipmentSummary.h"
#include "equipment/frmEquipment.h"
#include "equipment/frmOLDCalibrations.h"
#include "equipment/frmOldDatabase.h"
#include "platform/Clock.h"
#include "platform/PictureBox.h"
#include "platform/StatusBar.h"
#include "platform/SystemInfo.h"
#include "runs/RunStatusDisplays.h"
#include "setup/SetupHooks.h"

namespace {

// Takes a null widget, so a name that findChild does not find is passed over without a fault. A
// caller that gives no enabled state also enables the widget.
void place(QWidget* w, bool visible, bool enabled = true) {
    if (!w) return;
    w->setVisible(visible);
    w->setEnabled(enabled);
}

}  // namespace

void showRunPanelOn(IntroScreen& screen, const RunPanelSettings& panel) {
    const auto named = [&screen](const char* name) { return screen.findChild<QWidget*>(name); };
    place(named("comstoplogging"), panel.comstoploggingVisible, panel.comstoploggingEnabled);
    place(named("comstartlogging"), panel.comstartloggingVisible, panel.comstartloggingEnabled);
    place(named("comrunwinch"), panel.comrunwinchVisible, panel.comrunwinchEnabled);
    place(named("lbstopwinch"), panel.lbstopwinchVisible);
    place(named("picstopwinch"), panel.picstopwinchVisible);
    // Moved before it is shown, so it does not appear at its old place first. The positions are
    // twips, 1440 to the inch: at 96 dots per inch 60 twips are 4 pixels and 240 are 16. A hidden
    // sampler keeps its position.
    if (QWidget* sampler = named("comwatersampler")) {
        if (panel.comwatersamplerVisible)
            sampler->move(platform::twipsToPixelsX(panel.comwatersamplerLeft),
                          platform::twipsToPixelsY(panel.comwatersamplerTop));
        place(sampler, panel.comwatersamplerVisible);
    }
    // Only the height follows the tool; the width stays as the screen laid it out.
    if (QWidget* frame = screen.Loggingframe)
        frame->resize(frame->width(), platform::twipsToPixelsY(panel.LoggingframeHeight));
    for (const char* name : {"lbdirection", "imgdirection", "Logging_method"})
        place(named(name), panel.directionVisible);
    // Pending events are handled here, before the frame is shown, so code they trigger can run
    // while the labels below still hold their earlier texts.
    DoEvents();
    if (screen.Loggingframe) screen.Loggingframe->show();

    if (auto* direction = screen.findChild<QLabel*>("lbdirection"))
        direction->setText(panel.lbdirection);
    if (auto* image = screen.findChild<QLabel*>("imgdirection"))
        image->setPixmap(introScreenImage(panel.directionUp ? "imgup" : "imgdown"));
    screen.StatusBar1->setPanelText(2, panel.StatusPanel2);
    screen.StatusBar1->setPanelText(3, panel.StatusPanel3);
    place(named("comcalipercontrol"), panel.comcalipercontrolVisible,
          panel.comcalipercontrolEnabled);
    if (auto* method = screen.findChild<QLabel*>("Logging_method"))
        method->setText(panel.Logging_method);
    screen.holename->setText(panel.holename);
}

void installEquipmentWindows() {
    IntroScreenHooks& main = introScreenHooks();
    main.frmEquipment = [] { showEquipmentWindow(); };
    // Shown modally: nothing else may touch the calibration file before it is converted.
    main.frmOLDCalibrations = [] { frmOLDCalibrations::instance().showModal(); };
    setupHooks().showOldDatabase = [] { frmOldDatabase::instance().showModal(); };

    EquipmentScreenHooks& screen = equipmentScreenHooks();
    screen.showRunPanel = [](const RunPanelSettings& panel) {
        showRunPanelOn(IntroScreen::instance(), panel);
    };
    screen.hideRunPanel = [] { IntroScreen::instance().Loggingframe->hide(); };
    screen.logPictureScaleWidth = [] { return IntroScreen::instance().pictlog->ScaleWidth(); };
    screen.showDepthSpeed = [] { Vek_ShowDepthSpeed(); };
    screen.showWinchPanel = [] {
        IntroScreen& s = IntroScreen::instance();
        // Centres the winch panel over the log picture, with half the spare room on each side: a
        // picture 800 wide and a panel 300 wide give a left of 250. The sizes are read at each
        // call, so a resized picture is followed. A panel larger than the picture gets a negative
        // offset.
        QFrame* winch = s.framewinch;
        const platform::PictureBox* picture = s.pictlog;
        winch->move(int((picture->ScaleWidth() - winch->width()) * 0.5),
                    int((picture->ScaleHeight() - winch->height()) * 0.5));
        winch->show();
    };
}
