#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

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

namespace {
std::optional<QPoint> onScreen(QRect frame, const QRect& screen, bool placedByProgram) {
    if (screen.isEmpty() || framePlacedOnScreen(frame, screen) == frame.topLeft())
        return std::nullopt;
    if (!placedByProgram) frame.moveCenter(screen.center());
    return framePlacedOnScreen(frame, screen);
}
}  // namespace

std::optional<QPoint> WindowPlacing::moved(const QRect& frame, const QRect& screen) const {
    if (beingPlaced_ || frame.top() >= screen.top()) return std::nullopt;
    return QPoint(frame.left(), screen.top());
}

std::optional<QPoint> WindowPlacing::activated(const QRect& frame, const QRect& screen,
                                               bool placedByProgram) {
    if (!beingPlaced_) return std::nullopt;
    beingPlaced_ = false;
    return onScreen(frame, screen, placedByProgram);
}

QRect Form::screenArea() const {
    const QScreen* shownOn = screen();
    return shownOn ? shownOn->availableGeometry() : QRect();
}

void Form::standAt(const std::optional<QPoint>& at) {
    if (!at || !isVisible() || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    // One the window manager placed stays the manager's to place when it is shown again.
    const bool placedByProgram = testAttribute(Qt::WA_Moved);
    // A move sets where the frame stands.
    move(*at);
    if (!placedByProgram) {
        setAttribute(Qt::WA_Moved, false);
        placeAfresh_ = true;
    }
}

void Form::setVisible(bool visible) {
    if (visible && placeAfresh_ && !isVisible()) {
        placeAfresh_ = false;
        destroy();
    }
    QDialog::setVisible(visible);
}

void Form::showEvent(QShowEvent* event) {
    // Not the dialog's own: it would centre a window the program does not place by giving it a
    // position, which then goes out with every size the window takes, wherever Qt last heard
    // the window stood. The window manager places it instead, as it places any dialog.
    QWidget::showEvent(event);
    belongToMainWindow(*this);
    placing_.shown();
}

namespace {
QPointer<QWidget>& mainWindow() {
    static QPointer<QWidget> window;
    return window;
}
}  // namespace

void setMainWindow(QWidget* window) {
    mainWindow() = window;
}

void belongToMainWindow(QWidget& window) {
    const QWidget* main = mainWindow();
    if (!main || main == &window || window.parentWidget() || !window.windowHandle()) return;
    // Qt alone makes such a window belong to its hidden group leader: the window manager then
    // stacks it as it pleases, and one that leaves the focus on the main window keeps it below.
    window.windowHandle()->setTransientParent(main->isVisible() ? main->windowHandle() : nullptr);
}

void Form::moveEvent(QMoveEvent* event) {
    QDialog::moveEvent(event);
    standAt(placing_.moved(frameGeometry(), screenArea()));
}

bool Form::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate)
        standAt(placing_.activated(frameGeometry(), screenArea(), testAttribute(Qt::WA_Moved)));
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
