/*
 * Runs the window in which print settings are saved under a template name, loaded from a template,
 * or a template is removed. Form_Load reads the mode from the print state and shows one of two
 * frames that share a place; after that, the visible frame is what tells the handlers the mode.
 * Clicking the list or typing a name enables the buttons that make sense, and these act on the
 * typed name or on the one chosen in the list. A successful save or load closes the window, while
 * a removal refills the list and leaves it open.
 */
#include "printing/frmPrintTemplate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "platform/ControlBinding.h"
#include "platform/MsgBox.h"
#include "platform/SBList.h"
#include "platform/WindowKeys.h"
#include "printing/PrintSettings.h"
#include "printing/PrintTemplates.h"
#include "state/PrintState.h"

namespace {

// The character code that a key press delivers for Backspace.
constexpr int keyBackspace = 8;

// Takes the hyphen, digits and unaccented letters. Typed spaces, dots and slashes are therefore
// kept out of a template name.
bool nameCharacter(int key) {
    return key == '-' || (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
           (key >= 'a' && key <= 'z');
}

QGroupBox* frameWidget(platform::Frame& frame, QWidget* parent, const char* name) {
    return platform::boundWidget<QGroupBox>(frame, parent, name);
}

}  // namespace

frmPrintTemplate::frmPrintTemplate() : platform::Form(QStringLiteral("frmPrintTemplate")) {
    setWindowTitle(QStringLiteral("  Printing templates"));
    comload.onClick = [this] { comload_Click(); };
    comsave.onClick = [this] { comsave_Click(); };
    comdelete.onClick = [this] { comdelete_Click(); };
    comcancel.onClick = [this] { comcancel_Click(); };
    txname.onKeyPress = [this](int& key) { txname_KeyPress(key); };

    // The load and the save frames stand in one place; the mode shows one of them.
    auto* modeFrames = new QWidget(this);
    auto* stack = new QStackedLayout(modeFrames);
    // StackAll lets both frames be visible as far as the layout is concerned, which leaves showing
    // and hiding to Form_Load. The default mode would show just the current frame by itself.
    stack->setStackingMode(QStackedLayout::StackAll);
    QGroupBox* save = frameWidget(frsave, modeFrames, "frsave");
    {
        auto* g = new QGridLayout(save);
        g->addWidget(platform::boundWidget<QLabel>(Label2, save, "Label2"), 0, 0);
        auto* name = platform::boundWidget<QLineEdit>(txname, save, "txname");
        // Kept so that Form_Activate can set the focus; the save frame owns the widget.
        txnameWidget_ = name;
        g->addWidget(name, 0, 1);
        g->addWidget(platform::boundWidget<QPushButton>(comsave, save, "comsave"), 1, 1);
        g->addWidget(platform::boundWidget<QLabel>(Label3, save, "Label3"), 2, 0, 1, 2);
    }
    QGroupBox* load = frameWidget(frload, modeFrames, "frload");
    {
        auto* g = new QVBoxLayout(load);
        g->addWidget(platform::boundWidget<QPushButton>(comload, load, "comload"));
        g->addWidget(platform::boundWidget<QLabel>(Label1, load, "Label1"));
    }
    stack->addWidget(save);
    stack->addWidget(load);

    QGroupBox* list = frameWidget(Frame2, this, "Frame2");
    {
        auto* g = new QVBoxLayout(list);
        listtemplate = new platform::SBList(list);
        listtemplate->setObjectName("listtemplate");
        listtemplate->onClick = [this] { listtemplate_Click(); };
        g->addWidget(listtemplate);
        g->addWidget(platform::boundWidget<QPushButton>(comdelete, list, "comdelete"));
    }
    auto* cancel = platform::boundWidget<QPushButton>(comcancel, this, "comcancel");

    auto* top = new QVBoxLayout(this);
    top->addWidget(modeFrames);
    top->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    resize(420, 420);
    platform::noDefaultButtons(this);
    platform::setKeyButtons(*this, "comsave", "comcancel");
}

void frmPrintTemplate::fillList() {
    listtemplate->Clear();
    for (const QString& name : templateNames())
        listtemplate->AddItem(platform::SBList::literal(name));
}

QString frmPrintTemplate::chosenName() const {
    const int k = listtemplate->ListIndex();
    return k < 0 ? QString() : listtemplate->PlainText(k).trimmed();
}

// Starts with an empty name and with save, load and remove disabled, so nothing can be done before
// a name is typed or chosen.
void frmPrintTemplate::Form_Load() {
    fillList();
    txname.setText(QString());
    comsave.setEnabled(false);
    comload.setEnabled(false);
    comdelete.setEnabled(false);
    // Any mode other than "LOAD" opens the window for saving.
    const bool loading = printState().TemplateMode == QLatin1String("LOAD");
    frload.setVisible(loading);
    frsave.setVisible(!loading);
}

// Only the save frame has a box to type in, so in load mode the focus is left alone.
void frmPrintTemplate::Form_Activate() {
    if (frsave.Visible() && txnameWidget_) txnameWidget_->setFocus();
}

void frmPrintTemplate::listtemplate_Click() {
    if (listtemplate->ListIndex() < 0) return;
    // When saving, a click copies the chosen name into the box, so that the save writes over that
    // template, and the button's caption says so. When loading, it just enables the two buttons.
    if (frsave.Visible()) {
        txname.setText(chosenName());
        txname.setSelStart(int(txname.Text().size()));
        comsave.setCaption(QStringLiteral("Update the settings"));
        comsave.setEnabled(true);
        comdelete.setEnabled(true);
        comload.setEnabled(false);
    } else {
        comload.setEnabled(true);
        comdelete.setEnabled(true);
    }
}

void frmPrintTemplate::txname_KeyPress(int& KeyAscii) {
    // The box takes no key itself: the name is built here, always at its end, or in place of the
    // name selected.
    const int key = KeyAscii;
    // Works out the new name from the old: "ab" with the key c becomes "abc", with Backspace "a",
    // and with a space stays "ab". Backspace on an empty name changes nothing.
    const QString text = txname.textAfterKey(key, [key](const QString& name) {
        if (nameCharacter(key)) return name + QChar(key);
        if (key == keyBackspace && !name.isEmpty()) return name.left(name.size() - 1);
        return name;
    });
    // An unchanged text means the key was refused or had nothing to delete, hence the beep.
    if (text == txname.Text()) Beep();
    KeyAscii = 0;
    txname.setText(text);
    txname.setSelStart(int(text.size()));
    // A typed name needs two characters before it can be saved: "a" leaves the button disabled,
    // "a1" enables it.
    comsave.setEnabled(text.size() >= 2);
}

void frmPrintTemplate::comsave_Click() {
    // A name that cannot be a template file leaves the window open to change it.
    if (!saveprinttemplate(txname.Text().trimmed())) return;
    unload();
}

void frmPrintTemplate::comload_Click() {
    const QString name = chosenName();
    if (name.isEmpty()) return;
    // A template or file that cannot be used leaves the window open to choose again.
    if (!loadTemplate(name)) return;
    unload();
}

void frmPrintTemplate::comdelete_Click() {
    const QString name = chosenName();
    if (name.isEmpty()) return;
    // Any answer but Yes leaves the template and the window as they were.
    if (MsgBox("You are about to delete the " + name + " template \r\n\r\nAre you sure ? ",
               vbYesNo + vbExclamation, QStringLiteral("Delete template")) != vbYes)
        return;
    deleteTemplate(name);
    // The list is read again after the removal, and load and remove go off because the name they
    // would act on is gone.
    fillList();
    comload.setEnabled(false);
    comdelete.setEnabled(false);
    if (listtemplate->ListCount() == 0) comsave.setEnabled(false);
}

void frmPrintTemplate::comcancel_Click() {
    unload();
}
