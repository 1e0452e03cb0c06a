/*
 * Holds what the link wants shown as one shared LinkScreen and forwards banner, menu and
 * current-display requests to the installed hooks.
 */
#include "link/LinkScreen.h"

#include <QCursor>
#include <QGuiApplication>

#include "core/AppState.h"
#include "platform/SharedState.h"

int LinkScreen::loggingFrameTop(int interfaceTopTwips) const {
    // With a top of 1000, a Vek4 frame of 1095 and 15 twips per pixel, the result is 1000 + 1095 +
    // 75 = 2170.
    return interfaceTopTwips + Interface.heightTwips + 5 * appState().TwipsPerPixelX;
}

std::optional<InterfaceFrameLayout> interfaceFrameLayoutFor(VekBoxModel model) {
    if (model == VekBoxModel::Vek4)
        return InterfaceFrameLayout{true, false, 1095, "Interface Vek4"};
    if (model == VekBoxModel::Vek2Plus)
        return InterfaceFrameLayout{false, false, 855, "Interface Vek2+"};
    return std::nullopt;
}

LinkScreen& linkScreen() {
    return platform::ownedState<LinkScreen>();
}

LinkScreenHooks& linkScreenHooks() {
    return platform::ownedState<LinkScreenHooks>();
}

void showinformationOnMainScreen(const QString& line1, const QString& line2) {
    linkScreenHooks().showinformation(line1, line2);
}

void setmenustateFromLink(MenuState state) {
    linkScreenHooks().setmenustate(state);
}

void showVekCurrentOnMainScreen() {
    linkScreenHooks().showVekCurrent();
}

void setHourglass(bool on) {
    LinkScreen& s = linkScreen();
    // Qt stacks override cursors, so a repeated request must not push a second one: a single off
    // ends the hourglass however many ons came before.
    if (s.Hourglass == on) return;
    s.Hourglass = on;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (on) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QGuiApplication::restoreOverrideCursor();
        }
    }
    s.changed();
}
