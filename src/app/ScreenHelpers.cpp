#include "app/ScreenHelpers.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include "core/AppState.h"
#include "app/IntroScreen.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"

void clearlogdisplay() {
    IntroScreen& screen = IntroScreen::instance();
    AppState& app = appState();
    screen.img_information->hide();
    screen.pictlog->Cls();
    screen.pictlog->setBackColor(app.SavedLogBackColor);
    for (QWidget* w : screen.movelog) w->hide();
    // Nothing is displayed: no tool acts on a file no longer shown.
    for (const char* key : {"MB-Print", "MB-Paint", "MB-Details"})
        screen.controlbar.Bands("mainbuttons").Tools(key).setEnabled(false);
    if (screen.framebullseye->isVisible()) screen.framebullseye->hide();
    app.ConfirmExit = false;
    app.ReviewLogsShown = false;
}

void setupsideframe(int width) {
    const platform::RoutineScope routineScope("Utilities_setupsideframe");
    IntroScreen& screen = IntroScreen::instance();
    AppState& app = appState();
    const int t = app.TwipsPerPixelX;
    const SideFrameDesign design = IntroScreen::sideFrameDesign();
    const SideFrameLayout l = layoutSideFrame(width, app.ScreenWidth, t, design);

    platform::setStep(1);
    const QRect side = screen.SideFrame->geometry();
    IntroScreen::placeTwips(screen.SideFrame,
                            {l.SideFrameLeft, side.y() * t, l.SideFrameWidth, side.height() * t});
    screen.SideFrame->setVisible(l.sideFrameVisible);
    IntroScreen::placeTwips(screen.holename, {l.DepframeLeft, l.holenameTop, design.DepframeWidth,
                                              design.holenameHeight});
    IntroScreen::placeTwips(screen.Depframe, {l.DepframeLeft, l.DepframeTop, design.DepframeWidth,
                                              design.DepframeHeight});
    IntroScreen::placeTwips(screen.Interfaceframe, {l.DepframeLeft, l.InterfaceframeTop,
                                                    design.DepframeWidth, l.InterfaceframeHeight});
    const QRect logging = screen.Loggingframe->geometry();
    IntroScreen::placeTwips(screen.Loggingframe, {l.DepframeLeft, logging.y() * t,
                                                  design.DepframeWidth, logging.height() * t});

    platform::setStep(2);
    const QRect frame = screen.pictframe->geometry();
    IntroScreen::placeTwips(screen.pictframe,
                            {frame.x() * t, frame.y() * t, l.pictframeWidth, frame.height() * t});
    const QRect log = screen.pictlog->geometry();
    IntroScreen::placeTwips(screen.pictlog,
                            {design.pictlogLeft, log.y() * t, l.pictlogWidth, log.height() * t});
    const QRect bar = screen.Log_VScroll->geometry();
    IntroScreen::placeTwips(screen.Log_VScroll, {l.logVScrollLeft, bar.y() * t,
                                                 design.logVScrollWidth, bar.height() * t});
}

void setunitlabels(int which) {
    if (which != 1) return;
    IntroScreen& screen = IntroScreen::instance();
    const bool metres = appState().DepthUnits == DepthUnits::Metres;
    screen.OdometerLabel[0]->setText(metres ? "Depth (metres)" : " Depth (feet)");
    screen.OdometerLabel[1]->setText(metres ? "Speed (m/min)" : " Speed (ft/min)");
}

void showinformation(const QString& line1, const QString& line2) {
    IntroScreen& screen = IntroScreen::instance();
    platform::PictureBox& pic = *screen.pictlog;
    if (line1.isEmpty()) {
        screen.img_information->hide();
        pic.Cls();
        return;
    }
    if (screen.framesplash->isVisible()) screen.framesplash->hide();
    DoEvents();
    pic.setForeColor(platform::QBColor(12));
    pic.setCurrentY(100);
    pic.setFontName("Courier New");
    pic.setFontBold(true);
    pic.setFontSize(30);
    DoEvents();
    Wait(100);

    const int w = CInt(pic.TextWidth("STANDBY"));
    pic.setCurrentX((pic.ScaleWidth() - w) * 0.5);
    screen.img_information->move(int(pic.CurrentX()) - 95, int(pic.CurrentY()) - 20);
    screen.img_information->show();
    DoEvents();
    pic.Print("STANDBY");

    pic.setForeColor(platform::QBColor(0));
    pic.setFontSize(15);
    const auto centred = [&pic](double y, const QString& line) {
        pic.setCurrentY(y);
        pic.setCurrentX((pic.ScaleWidth() - CInt(pic.TextWidth(line.trimmed()))) * 0.5);
        pic.Print(line);
    };
    centred(180, line1);
    centred(220, line2);
    Wait(250);
}
