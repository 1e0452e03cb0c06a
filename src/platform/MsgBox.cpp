/*
 * Shows message boxes, runs modal dialogs and sounds beeps, each of which an installed handler can
 * take over entirely. The handlers and the beep count live in one shared object that every entry
 * point consults at the time of the call, so a handler takes effect from the next call on. Setting
 * an empty handler brings back the real behaviour. A real message box is built from the packed
 * button flags, and the button pressed is turned back into the matching result code.
 */
#include "platform/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/Forms.h"

namespace platform {

namespace {
struct Handlers {
    std::function<int(const MessageBoxCall&)> messageBox;
    std::function<void(QDialog&, const QString&)> modal;
    std::function<void()> beep;
    int beeps = 0;
};
// Built on first use, so a handler can be set even during another file's static initialisation.
Handlers& handlers() {
    static Handlers h;
    return h;
}

// A message box that belongs to the main window, so that it shows above it.
class MessageBox : public QMessageBox {
  protected:
    void showEvent(QShowEvent* event) override {
        // The box's own first: it centres the box on the screen, as a box of no window.
        QMessageBox::showEvent(event);
        // Has to follow the base call, which would otherwise place the box after it was tied to
        // the main window.
        belongToMainWindow(*this);
    }
};

int realMessageBox(const MessageBoxCall& call) {
    MessageBox box;
    box.setWindowTitle(call.title);
    // replace() edits in place, so it works on a copy of the const prompt.
    box.setText(QString(call.prompt).replace("\r\n", "\n"));
    // Bits 4 to 6 choose the icon and the low three bits the button set. vbYesNo + vbQuestion is 4
    // + 32 = 36, which splits into 32 here and 4 below.
    switch (call.buttons & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct Choice {
        QMessageBox::StandardButton button;
        int result;
    };
    // The order matters: the default button is picked by position, and the last entry is the
    // answer of last resort.
    std::vector<Choice> choices;
    switch (call.buttons & 0x7) {
        case vbOKCancel:
            choices = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
            break;
        case vbAbortRetryIgnore:
            choices = {{QMessageBox::Abort, vbAbort},
                       {QMessageBox::Retry, vbRetry},
                       {QMessageBox::Ignore, vbIgnore}};
            break;
        case vbYesNoCancel:
            choices = {{QMessageBox::Yes, vbYes},
                       {QMessageBox::No, vbNo},
                       {QMessageBox::Cancel, vbCancel}};
            break;
        case vbYesNo:
            choices = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
            break;
        case vbRetryCancel:
            choices = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
            break;
        default:
            choices = {{QMessageBox::Ok, vbOK}};
            break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices) buttons |= c.button;
    box.setStandardButtons(buttons);
    // A position past the end is passed over: asking for the third button of an OK/Cancel box sets
    // no default here.
    size_t def = (call.buttons & vbDefaultButton3) ? 2 : (call.buttons & vbDefaultButton2) ? 1 : 0;
    if (def < choices.size()) box.setDefaultButton(choices[def].button);
    auto pressed = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& c : choices)
        if (c.button == pressed) return c.result;
    // Closed with the window's close control: the cancel button where there is one.
    for (const auto& c : choices)
        if (c.result == vbCancel) return vbCancel;
    // With no cancel choice the last one answers: No for Yes/No, Ignore for Abort/Retry/Ignore, OK
    // for a lone OK.
    return choices.back().result;
}
}  // namespace

QString programTitle() {
    return QStringLiteral("Tarvik");
}

void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler) {
    handlers().messageBox = std::move(handler);
}

void setModalHandler(std::function<void(QDialog&, const QString&)> handler) {
    handlers().modal = std::move(handler);
}

void runModal(QDialog& dialog, const QString& name) {
    // The handler gets the dialog before it is made modal or executed, so whether it is shown at
    // all is up to the handler.
    if (handlers().modal) {
        handlers().modal(dialog, name);
        return;
    }
    dialog.setModal(true);
    dialog.exec();
}

int beepCount() {
    return handlers().beeps;
}

void setBeepHandler(std::function<void()> handler) {
    handlers().beep = std::move(handler);
}

}  // namespace platform

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    platform::MessageBoxCall call{prompt, buttons,
                                  title.isEmpty() ? platform::programTitle() : title};
    auto& h = platform::handlers();
    if (h.messageBox) return h.messageBox(call);
    return platform::realMessageBox(call);
}

void Beep() {
    auto& h = platform::handlers();
    // Counted before the handler is looked at, so beeps that a handler takes over are counted too.
    ++h.beeps;
    if (h.beep) {
        h.beep();
        return;
    }
    QApplication::beep();
}
