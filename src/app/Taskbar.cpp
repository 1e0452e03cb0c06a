#include "app/Taskbar.h"

#include <QWidget>

#include "app/IntroScreen.h"
#include "platform/SharedState.h"

namespace {
struct TaskbarState {
    bool hidden = false;
    QRect clip;
};
TaskbarState& state() {
    return platform::ownedState<TaskbarState>();
}
}  // namespace

void hidetaskbar() {
    state().hidden = true;
    if (IntroScreen::isLoaded()) IntroScreen::instance().coverScreen(true);
}

void showtaskbar() {
    state().hidden = false;
    if (IntroScreen::isLoaded()) IntroScreen::instance().coverScreen(false);
}

bool taskbarHidden() {
    return state().hidden;
}

QRect cursorClipRectangle(QWidget& control) {
    // The widget's size is already in whole pixels.
    return QRect(control.mapToGlobal(QPoint(0, 0)), control.size());
}

void clipcursortocontrol(QWidget& control) {
    state().clip = cursorClipRectangle(control);
}

void releasecursorclip() {
    state().clip = QRect();
}

QRect cursorClipRect() {
    return state().clip;
}
