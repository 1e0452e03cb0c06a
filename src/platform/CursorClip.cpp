#include "platform/CursorClip.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "platform/Events.h"
#include "platform/SharedState.h"

namespace {

// Keeps the pointer inside a rectangle of the screen. The window system has no call that
// confines the pointer to part of a program's window, so the pointer is put back whenever it is
// found outside: at each pointer event the program receives, and every 10 ms for moves that
// reach none of its windows. A press or release outside reaches no control. The confinement ends
// when its control is hidden or goes, so a panel closed any other way than by its own button
// never leaves the pointer caught.
class PointerConfinement : public QObject {
  public:
    PointerConfinement(QWidget& control, const QRect& area) : control_(&control), area_(area) {
        QCoreApplication::instance()->installEventFilter(this);
        platform::onEvent(&poll_, &QTimer::timeout, this, [this] { keepInside(); });
        poll_.start(10);
        keepInside();
    }
    ~PointerConfinement() override {
        if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!control_ || (watched == control_ && event->type() == QEvent::Hide)) {
            end();
            return false;
        }
        switch (event->type()) {
            case QEvent::MouseMove:
                if (!area_.contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
                    keepInside();
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                if (area_.contains(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()))
                    return false;
                keepInside();
                return true;
            default:
                return false;
        }
    }

  private:
    // Frees the pointer once this event is done with (unless a new confinement took its place).
    void end();
    void keepInside() {
        if (!control_) {
            end();
            return;
        }
        const QPoint at = QCursor::pos();
        const QPoint inside(std::clamp(at.x(), area_.left(), area_.right()),
                            std::clamp(at.y(), area_.top(), area_.bottom()));
        if (inside != at) QCursor::setPos(inside);
    }

    QPointer<QWidget> control_;
    QRect area_;
    QTimer poll_;
};

struct CursorClipState {
    QRect clip;
    std::unique_ptr<PointerConfinement> confinement;
};

CursorClipState& state() {
    return platform::ownedState<CursorClipState>();
}

void PointerConfinement::end() {
    if (!poll_.isActive()) return;
    poll_.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    // Not deleted inside its own event: it goes once the event loop is back (unless a new
    // confinement took its place meanwhile).
    platform::afterThisEvent(this, [this] {
        CursorClipState& s = state();
        if (s.confinement.get() != this) return;
        s.confinement.release()->deleteLater();
        s.clip = QRect();
    });
}

}  // namespace

QRect cursorClipRectangle(QWidget& control) {
    // The widget's size is already in whole pixels.
    return QRect(control.mapToGlobal(QPoint(0, 0)), control.size());
}

void clipcursortocontrol(QWidget& control) {
    CursorClipState& s = state();
    s.confinement.reset();
    s.clip = cursorClipRectangle(control);
    // A control not on the screen has no place to hold the pointer in.
    if (control.isVisible() && !s.clip.isEmpty())
        s.confinement = std::make_unique<PointerConfinement>(control, s.clip);
}

void releasecursorclip() {
    CursorClipState& s = state();
    s.confinement.reset();
    s.clip = QRect();
}

QRect cursorClipRect() {
    return state().clip;
}
