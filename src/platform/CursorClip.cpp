#include "platform/CursorClip.h"

#include <QWidget>

#include "platform/SharedState.h"

namespace {
struct CursorClipState {
    QRect clip;
};
CursorClipState& state() {
    return platform::ownedState<CursorClipState>();
}
}  // namespace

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
