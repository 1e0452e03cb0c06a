#include "platform/Forms.h"

#include <QApplication>
#include <QCloseEvent>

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
