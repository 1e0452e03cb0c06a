#pragma once
// Message boxes, the system beep and modal windows. Tests replace the real boxes and the modal
// loop with scripted answers (tests/support); a box nobody expected fails the test.

#include <QString>

#include <functional>

class QDialog;

// Buttons, icons and defaults, combined with |.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

// The button pressed.
enum MsgBoxResult : int {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7,
};

// Shows a message box and returns the button pressed. An empty title shows the program's title
// ("Tarvik"). Lines of the prompt are joined by "\r\n" as the program writes them.
int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());

// The system beep.
void Beep();

namespace platform {

// The program's title, used when a message box is given none.
QString programTitle();

struct MessageBoxCall {
    QString prompt;
    int buttons = vbOKOnly;
    QString title;  // as shown (the program's title when the caller gave none)
};

// Replaces the real message box (empty function: the real one again).
void setMessageBoxHandler(std::function<int(const MessageBoxCall&)> handler);

// Replaces the modal loop of windows: the handler gets the window and its name and plays the
// operator's part; it returns when the window has been closed or hidden. Empty: the real loop.
void setModalHandler(std::function<void(QDialog&, const QString& name)> handler);

// Shows a window modally under its name and returns when it is closed or hidden.
void runModal(QDialog& dialog, const QString& name);

// Counts beeps (tests check them); the real beep also sounds.
int beepCount();
void setBeepHandler(std::function<void()> handler);

}  // namespace platform
