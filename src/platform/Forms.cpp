#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>

#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/SystemInfo.h"

namespace platform {

Form::Form(const QString& name, QWidget* parent) : QDialog(parent), name_(name) {
    setObjectName(name);
}

Form::~Form() = default;

void Form::showModal() {
    ++modalDepth_;
    try {
        if (shownBeforeActivate_) {
            setModal(true);
            show();
            DoEvents();
        }
        Form_Activate();
        if (!unloaded_) runModal(*this, name_);
    } catch (...) {
        if (--modalDepth_ == 0 && unloaded_) delete this;
        throw;
    }
    if (--modalDepth_ == 0) showingEnded();
}

void Form::showingEnded() {
    // The actions may show this window again, or unload it: they run after it is done with.
    std::vector<std::function<void()>> actions;
    actions.swap(afterShowing_);
    if (unloaded_) delete this;
    for (const auto& action : actions) action();
}

void Form::whenShowingEnds(std::function<void()> action) {
    if (modalDepth_ == 0) {
        action();
        return;
    }
    afterShowing_.push_back(std::move(action));
}

void Form::destroyWhenFree() {
    if (modalDepth_ == 0) {
        delete this;
        return;
    }
    unloaded_ = true;
    hideForm();
}

void Form::hideForm() {
    if (isVisible()) {
        // Ends the modal loop of a real window.
        done(QDialog::Accepted);
    }
    hide();
}

void Form::setTwipsGeometry(int left, int top, int width, int height) {
    placeControlTwips(this, left, top, width, height);
}

void placeControlTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                         twipsToPixelsY(height));
}

QPoint framePlacedOnScreen(const QRect& frame, const QRect& screen) {
    return {std::max(frame.left(), screen.left()), std::max(frame.top(), screen.top())};
}

void Form::keepTitleBarOnScreen() {
    const QScreen* shownOn = screen();
    if (!isVisible() || !shownOn || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    const QRect area = shownOn->availableGeometry();
    QRect frame = frameGeometry();
    if (framePlacedOnScreen(frame, area) == frame.topLeft()) return;
    // A window the program places itself keeps its place as far as the screen allows; one it
    // leaves to be centred is centred, as it would have been, and placed afresh when shown again.
    const bool placedByProgram = testAttribute(Qt::WA_Moved);
    if (!placedByProgram) frame.moveCenter(area.center());
    // A move sets where the frame stands.
    move(framePlacedOnScreen(frame, area));
    if (!placedByProgram) setAttribute(Qt::WA_Moved, false);
}

// The window manager places a window as it maps it, and learns its frame only then: a window
// that comes to stand with its title bar above the screen (as one shown again can, depending on
// when the manager's placing and the window's own position meet) is moved back at once, and
// checked again once it is active. The manager's placing can still come after that, so a title
// bar above the screen, which no one can reach, is brought back whenever it happens; past the
// other edges, where the title bar stays in reach, a window the operator dragged stays put.
void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    beingPlaced_ = true;
    QTimer::singleShot(0, this, [this] {
        if (beingPlaced_) keepTitleBarOnScreen();
    });
}

void Form::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    const QScreen* shownOn = screen();
    if (beingPlaced_ || (shownOn && frameGeometry().top() < shownOn->availableGeometry().top()))
        keepTitleBarOnScreen();
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && beingPlaced_) {
        keepTitleBarOnScreen();
        beingPlaced_ = false;
    }
    return handled;
}

void Form::closeEvent(QCloseEvent* event) {
    // The window's close control: hide it as the program's own Close buttons do.
    event->accept();
    hideForm();
}

void placeTwips(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width),
                         twipsToPixelsY(height));
}

Hourglass::Hourglass() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

Hourglass::~Hourglass() {
    QApplication::restoreOverrideCursor();
}

}  // namespace platform
