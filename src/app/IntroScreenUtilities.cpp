// The main screen's routines that the rest of the shell asks for: the log picture cleared, the
// side frame laid out, the unit labels, the "STANDBY" banner, the mode lamps, the gauges, the
// menus around a run, and the few places and texts other windows set.

#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>

#include "app/IntroScreen.h"
#include "app/MainToolbar.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "display/BullseyeDisplay.h"
#include "equipment/EquipmentState.h"
#include "equipment/EquipmentSummary.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/GdiObjects.h"
#include "platform/Numbers.h"
#include "platform/PictureBox.h"
#include "platform/StatusBar.h"

void IntroScreen::clearLogDisplay() {
    AppState& app = appState();
    img_information->hide();
    pictlog->Cls();
    pictlog->setBackColor(app.SavedLogBackColor);
    for (QWidget* w : movelog) w->hide();
    // Nothing is displayed: no tool acts on a file no longer shown.
    for (const char* key : {"MB-Print", "MB-Paint", "MB-Details"})
        controlbar.Bands("mainbuttons").Tools(key).setEnabled(false);
    if (framebullseye->isVisible()) framebullseye->hide();
    // With this false, exitRoad leaves without showing frmExit; with ReviewLogsShown false,
    // setMenuState no longer brings the review tools back.
    app.ConfirmExit = false;
    app.ReviewLogsShown = false;
}

// Works in twips throughout: placeTwips takes them and the computed layout is already in them,
// while Qt's geometry() gives pixels. Positions and heights the layout does not decide are
// therefore read back from the widget and multiplied by t, so at 15 twips per pixel a y of 40 is
// passed as 600. Multiplying a value of l or design as well would scale it twice.
void IntroScreen::layOutSideFrame(int width) {
    const platform::RoutineScope routineScope("Utilities_setupsideframe");
    AppState& app = appState();
    const int t = app.TwipsPerPixelX;
    const SideFrameDesign design = sideFrameDesign();
    const SideFrameLayout l = layoutSideFrame(width, app.ScreenWidth, t, design);

    platform::setStep(1);
    const QRect side = SideFrame->geometry();
    placeTwips(SideFrame, {l.SideFrameLeft, side.y() * t, l.SideFrameWidth, side.height() * t});
    SideFrame->setVisible(l.sideFrameVisible);
    placeTwips(holename,
               {l.DepframeLeft, l.holenameTop, design.DepframeWidth, design.holenameHeight});
    placeTwips(Depframe,
               {l.DepframeLeft, l.DepframeTop, design.DepframeWidth, design.DepframeHeight});
    placeTwips(Interfaceframe,
               {l.DepframeLeft, l.InterfaceframeTop, design.DepframeWidth, l.InterfaceframeHeight});
    // Only the left edge and width change here; the height and the y, which
    // placeRunPanelBelowInterface may have set, are kept.
    const QRect logging = Loggingframe->geometry();
    placeTwips(Loggingframe,
               {l.DepframeLeft, logging.y() * t, design.DepframeWidth, logging.height() * t});

    platform::setStep(2);
    const QRect frame = pictframe->geometry();
    placeTwips(pictframe, {frame.x() * t, frame.y() * t, l.pictframeWidth, frame.height() * t});
    const QRect log = pictlog->geometry();
    placeTwips(pictlog, {design.pictlogLeft, log.y() * t, l.pictlogWidth, log.height() * t});
    const QRect bar = Log_VScroll->geometry();
    placeTwips(Log_VScroll,
               {l.logVScrollLeft, bar.y() * t, design.logVScrollWidth, bar.height() * t});
}

// Any unit other than metres is labelled as feet.
void IntroScreen::showUnitLabels() {
    const bool metres = settings().DepthUnits == DepthUnits::Metres;
    OdometerLabel[0]->setText(metres ? "Depth (metres)" : " Depth (feet)");
    OdometerLabel[1]->setText(metres ? "Speed (m/min)" : " Speed (ft/min)");
}

// An empty first line takes the message down and wipes the whole picture, whatever line2 holds.
// Otherwise the text is printed without clearing first, and the picture keeps the last font and
// colour set here. DoEvents lets other handlers run before the message is complete.
void IntroScreen::showInformation(const QString& line1, const QString& line2) {
    platform::PictureBox& pic = *pictlog;
    if (line1.isEmpty()) {
        img_information->hide();
        pic.Cls();
        return;
    }
    if (framesplash->isVisible()) framesplash->hide();
    DoEvents();
    pic.setForeColor(platform::QBColor(12));
    pic.setCurrentY(100);
    pic.setFontName("Courier New");
    pic.setFontBold(true);
    pic.setFontSize(30);
    DoEvents();
    Wait(100);

    // Measured only after the font is set, since the width depends on it. On a picture 800 wide, a
    // text of 168 starts at 316, and the image goes to 221, 80.
    const int w = CInt(pic.TextWidth("STANDBY"));
    pic.setCurrentX((pic.ScaleWidth() - w) * 0.5);
    img_information->move(int(pic.CurrentX()) - 95, int(pic.CurrentY()) - 20);
    img_information->show();
    DoEvents();
    pic.Print("STANDBY");

    pic.setForeColor(platform::QBColor(0));
    pic.setFontSize(15);
    // The width is measured without outer blanks but the line is printed with them, so leading
    // blanks push the visible text right of centre.
    const auto centred = [&pic](double y, const QString& line) {
        pic.setCurrentY(y);
        pic.setCurrentX((pic.ScaleWidth() - CInt(pic.TextWidth(line.trimmed()))) * 0.5);
        pic.Print(line);
    };
    centred(180, line1);
    centred(220, line2);
    Wait(250);
}

// At most one lamp is lit; a key other than these three turns them all off.
void IntroScreen::lightModeLamp(ToolbarKey lit) {
    for (ToolbarKey key : {ToolbarKey::MBReview, ToolbarKey::MBAcquire, ToolbarKey::MBCalibTest}) {
        controlbar.Bands("mainbuttons")
            .Tools(toolbarKeyText(key))
            .setPicture(key == lit ? "img_liteon" : "img_liteoff");
    }
}

// The casts give the list one element type, which a braced list in a range-for needs.
void IntroScreen::hideGauges() {
    for (QWidget* w : {static_cast<QWidget*>(probevoltage), static_cast<QWidget*>(lbvoltage),
                       static_cast<QWidget*>(probetension), static_cast<QWidget*>(lbTension)})
        w->hide();
}

// Leaves 5 pixels between the two frames: an interface frame at y 200 and 150 high puts the
// logging frame at 355. It reads the interface frame's present geometry, so call it again after
// that frame's height changes.
void IntroScreen::placeRunPanelBelowInterface() {
    const int tx = appState().TwipsPerPixelX;
    const QRect inter = Interfaceframe->geometry();
    const QRect logging = Loggingframe->geometry();
    placeTwips(Loggingframe, {logging.x() * tx, (inter.y() + inter.height()) * tx + 5 * tx,
                              logging.width() * tx, logging.height() * tx});
}

// The general state is applied first and the exceptions for a shown review after it, so that they
// are not overwritten. They apply only when the menus are being enabled.
void IntroScreen::setMenuState(MenuState state) {
    platform::ControlBar& bar = controlbar;
    applyMenuState(bar, state);
    // The menus come back as every run ends, however it ended: its time texts and hints go.
    if (state == MenuState::Enabled) endRunIndicators();
    // A review display drawn while the menus were off (the review chosen after a run) keeps
    // the tools that act on it.
    if (state == MenuState::Enabled && appState().ReviewLogsShown) {
        // MB-Print, which clearLogDisplay disables along with these two, is not enabled here.
        for (const char* key : {"MB-Paint", "MB-Details"})
            bar.Bands("mainbuttons").Tools(key).setEnabled(true);
        // And a deviation run reviewed so keeps its plan view, as when the file manager plots it.
        if (appState().ProgramMode == ProgramMode::Review && loadedLogStore().FileLoaded &&
            reviewOffersBullseye()) {
            bar.Bands("mainbuttons").Tools("MB-Bullseye").setVisible(true);
            // The bar is laid out again because a button has just been made visible.
            bar.RecalcLayout();
        }
    }
    DoEvents();
}

void IntroScreen::showRunTexts(const QString& panel2, const QString& panel3, const QString& hole) {
    StatusBar1->setPanelText(2, panel2);
    StatusBar1->setPanelText(3, panel3);
    holename->setText(hole);
}

// The texts are worked out afresh from the current tool, set-up, logging method and depth units.
// Nothing here follows later changes, so call it again after any of them.
void IntroScreen::showEquipmentInForce() {
    const RunPanelSettings texts =
        runPanelFor(equipmentState().CurrentToolRec, preRunSetupFromHoleAndEquipment(),
                    settings().LoggingMethod, settings().DepthUnits);
    showRunTexts(texts.StatusPanel2, texts.StatusPanel3, texts.holename);
}

double IntroScreen::logPictureScaleWidth() const {
    return pictlog->ScaleWidth();
}

// Uses the sizes of the moment, so a later resize needs another call. Fractions are cut off: a
// panel 301 wide on a picture of 800 goes to 249. A panel larger than the picture gets a negative
// position and overhangs both sides about equally.
void IntroScreen::centreWinchPanel() {
    framewinch->move(int((pictlog->ScaleWidth() - framewinch->width()) * 0.5),
                     int((pictlog->ScaleHeight() - framewinch->height()) * 0.5));
}

void IntroScreen::hideSplash() {
    framesplash->hide();
}

// Passes the key's text to the bar instead of running the command itself, so the choice of command
// stays in one place.
void IntroScreen::clickTool(ToolbarKey key) {
    controlbar.click(toolbarKeyText(key));
}

// The result is in screen pixels, not the twips that placeTwips takes.
QPoint IntroScreen::sideFrameCorner() const {
    return SideFrame->mapToGlobal(QPoint(0, 0));
}

void IntroScreen::showVersion(const QString& text) {
    lblVersion->setText(text);
}
