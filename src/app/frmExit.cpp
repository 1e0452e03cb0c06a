/*
 * Asks the operator to confirm leaving the program and hands the answer back through the shared
 * ConfirmExit flag. The constructor ties the label and button objects to Qt widgets; loading
 * centres the window and starts the timer that makes the question pulse. Both answers set the
 * flag, stop the timer and unload, and Escape takes the same path as NO.
 */
#include "app/frmExit.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "core/AppState.h"
#include "platform/ControlBinding.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/WindowKeys.h"

frmExit::frmExit() : platform::Form("frmExit"), flash1([this] { flash1_Timer(); }, 500) {
    // A fixed border, no title bar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    lbexit.setFontSize(12);
    lbexit.setFontBold(true);
    comyes.onClick = [this] { comyes_Click(); };
    comno.onClick = [this] { comno_Click(); };

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);
    auto* picture = new QLabel(frame);
    picture->setObjectName("picexit");
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    auto* text = new QLabel(frame);
    text->setObjectName("lbexit");
    text->setAlignment(Qt::AlignCenter);
    text->setMinimumWidth(360);
    platform::bindControl(lbexit, text);
    auto* yes = new QPushButton(frame);
    yes->setObjectName("comyes");
    platform::bindControl(comyes, yes);
    auto* no = new QPushButton(frame);
    no->setObjectName("comno");
    platform::bindControl(comno, no);
    no->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addSpacing(24);
    buttons->addWidget(no);
    buttons->addStretch();
    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(18, 18, 18, 18);
    inner->addLayout(top);
    inner->addSpacing(12);
    inner->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    // The layout holds the window at its size hint: the operator cannot resize it, yet it can grow
    // when the larger text needs room.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    platform::setKeyButtons(*this, "comno", "comno");
}

// The size must be settled before the move, which uses half of it; without a primary screen the
// window is not moved.
void frmExit::Form_Load() {
    // Centred on the screen.
    adjustSize();
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
    Beep();
    flash1.setEnabled(true);
}

void frmExit::comyes_Click() {
    appState().ConfirmExit = false;
    flash1.setEnabled(false);
    unload();
}

void frmExit::comno_Click() {
    appState().ConfirmExit = true;
    flash1.setEnabled(false);
    unload();
}

// The font size itself is the phase: 12 goes to 14 silently, 14 back to 12 with a beep.
void frmExit::flash1_Timer() {
    // The question pulses twice a second and beeps once a second.
    if (lbexit.FontSize() == 12) {
        lbexit.setFontSize(14);
    } else {
        lbexit.setFontSize(12);
        Beep();
    }
}

// Escape must set ConfirmExit too, or the window could close with an earlier answer still in it.
void frmExit::reject() {
    platform::handleEvent([this] { comno_Click(); });
}
