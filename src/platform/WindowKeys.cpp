/*
 * Turns Enter and Escape into button clicks or `reject` through one event filter object per
 * dialog. The setters find that object by name among the dialog's children or create it, so
 * repeated calls share its state and it is destroyed with the dialog. The filter is installed on
 * the application, sees a key press before its receiver does and returns true to use it up. A
 * dialog for which no setter was called has no such filter.
 */
#include "platform/WindowKeys.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

#include <vector>

#include "platform/ErrorTrap.h"

namespace platform {

namespace {

using Buttons = std::vector<QPointer<QPushButton>>;

// The keypad's Enter carries the keypad modifier, so that one is ignored; with Shift, Ctrl or Alt
// the key is not taken.
bool isEnter(const QKeyEvent& key) {
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
           (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool isEscape(const QKeyEvent& key) {
    return key.key() == Qt::Key_Escape && key.modifiers() == Qt::NoModifier;
}

// A read-only box starts no new line, so Enter there goes on to the default button.
bool typesLines(QWidget* focus) {
    if (auto* lines = qobject_cast<QPlainTextEdit*>(focus)) return !lines->isReadOnly();
    if (auto* lines = qobject_cast<QTextEdit*>(focus)) return !lines->isReadOnly();
    return false;
}

// Only the window's own keys object goes by this name.
const QString keysName = QStringLiteral("windowKeys");

// The keys of one window: it watches every key of the program before the control with the
// focus, and takes those of its own window.
class WindowKeys : public QObject {
  public:
    explicit WindowKeys(QDialog& window) : QObject(&window), window_(window) {
        setObjectName(keysName);
        QApplication::instance()->installEventFilter(this);
    }

    Buttons enter;
    Buttons escape;
    bool rejects = false;

    // With none shown the first is returned, which `press` then declines while still using up the
    // key; a button deleted meanwhile is null here and skipped.
    QPushButton* shown(const Buttons& buttons) const {
        for (const QPointer<QPushButton>& b : buttons)
            if (b && b->isVisibleTo(&window_)) return b;
        return buttons.empty() ? nullptr : buttons.front().data();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* focus = qobject_cast<QWidget*>(watched);
        // Popups and dialogs opened from this one are windows of their own, so their keys pass
        // untouched.
        if (!focus || focus->window() != &window_) return false;
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (isEscape(key)) {
            if (!escape.empty()) return press(shown(escape));
            if (!rejects) return false;
            window_.reject();
            return true;
        }
        if (!isEnter(key) || typesLines(focus)) return false;
        if (auto* button = qobject_cast<QPushButton*>(focus)) return press(button);
        if (!enter.empty()) return press(shown(enter));
        // Enter that no control of the window used presses nothing: a dialog would press the
        // first of its buttons.
        return focus == &window_;
    }

  private:
    bool press(QPushButton* button) {
        if (button && button->isEnabled() && button->isVisibleTo(&window_)) button->click();
        // True even when nothing was clicked, or the dialog would go on to act on the key itself.
        return true;
    }
    QDialog& window_;
};

const WindowKeys* findKeys(const QWidget& window) {
    return static_cast<const WindowKeys*>(
        window.findChild<QObject*>(keysName, Qt::FindDirectChildrenOnly));
}

WindowKeys& keysOf(QDialog& window) {
    if (const WindowKeys* keys = findKeys(window)) return *const_cast<WindowKeys*>(keys);
    return *new WindowKeys(window);
}

Buttons named(QDialog& window, const QString& names) {
    Buttons buttons;
    for (const QString& name : names.split(',', Qt::SkipEmptyParts)) {
        auto* button = window.findChild<QPushButton*>(name.trimmed());
        if (!button)
            raiseFault(errApplicationDefined,
                       window.objectName() + " has no button " + name.trimmed());
        buttons.emplace_back(button);
    }
    return buttons;
}

}  // namespace

void setKeyButtons(QDialog& window, const QString& enter, const QString& escape) {
    WindowKeys& keys = keysOf(window);
    keys.enter = named(window, enter);
    keys.escape = named(window, escape);
}

void setEscapeRejects(QDialog& window) {
    keysOf(window).rejects = true;
}

bool escapeRejects(const QWidget& window) {
    // Looks without creating, so asking leaves the window as it was.
    const WindowKeys* keys = findKeys(window);
    return keys && keys->rejects;
}

}  // namespace platform
