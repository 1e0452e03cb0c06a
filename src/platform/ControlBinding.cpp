/*
 * Ties each widget to its control in two directions. From control to widget, a repaint stored in
 * the control copies its state over with the widget's signals blocked, so painting isn't taken for
 * input. From widget to control, signal handlers call the control's setters, and the repaint these
 * cause brings back whatever the control made of the input. Single-line text boxes with a key rule
 * take a longer way: an event filter hands over each key before the line edit sees it, and pastes
 * are passed on afterwards as a whole edit.
 */
#include "platform/ControlBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Controls.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/WrappingOption.h"

namespace platform {

namespace {
// Enabled and Visible. A widget is shown only while its window is, so "visible" here is the
// control's own flag.
void showCommon(const Control& c, QWidget* w) {
    w->setEnabled(c.Enabled());
    w->setVisible(c.Visible());
}

// Installs the repaint on the control and paints once.
template <class W, class F>
void install(Control& c, W* widget, F paint) {
    // The control keeps this closure and may outlive the widget, so the widget is held by a
    // guarded pointer and a repaint after its end does nothing.
    QPointer<W> guard(widget);
    auto update = [&c, guard, paint] {
        if (!guard) return;
        // Without the block, a repaint that changes text or the current tab would come back
        // through the handlers as an operator's action.
        const QSignalBlocker block(guard.data());
        showCommon(c, guard.data());
        paint(guard.data());
    };
    c.setViewUpdate(update);
    update();
}
}  // namespace

namespace {
// The character code a key gives a box's KeyPress, 0 for keys that type nothing (arrows, Tab,
// function keys), which the line edit handles itself.
int keyAsciiOf(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        case Qt::Key_Escape:
            return 27;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 0;
        default:
            break;
    }
    const QString text = key.text();
    // A Ctrl chord such as Ctrl+C can carry a one-character text too, so the modifiers are tested
    // as well; such keys stay with the line edit. A plain "a" gives 97.
    if (text.size() != 1 || key.modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    return text[0].unicode();
}

// Gives the character keys of a line edit to its box's KeyPress, which decides what they do.
class KeyPressFilter : public QObject {
  public:
    // The line edit is the filter's parent and deletes it, so edit_ can't outlive its widget. The
    // box is only referred to and must still exist when a key arrives.
    KeyPressFilter(TextBox& box, QLineEdit* widget) : QObject(widget), box_(box), edit_(widget) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        // A box without a key rule leaves its keys to the line edit, and the result arrives
        // through textEdited.
        if (watched != edit_ || event->type() != QEvent::KeyPress || !box_.onKeyPress) return false;
        const int code = keyAsciiOf(*static_cast<QKeyEvent*>(event));
        if (code == 0) return false;
        // A key typed over a selection replaces it.
        if (edit_->hasSelectedText())
            box_.setSelection(edit_->selectionStart(), int(edit_->selectedText().size()));
        else
            box_.setSelStart(edit_->cursorPosition());
        const QString before = box_.Text();
        // Starts as true so that a key whose handler ends in a fault, before the assignment, goes
        // no further. KeyPress gives true only for a key cancelled to 0. Other characters are
        // stopped below in either case, since the box has already dealt with them and the line
        // edit would type them a second time.
        bool consumed = true;
        handleEvent(eventRoutineName(edit_, "keyPress"), [&] { consumed = box_.KeyPress(code); });
        // A key that changed nothing leaves the selection as the operator made it.
        if (box_.Text() != before || box_.SelLength() == 0)
            edit_->setCursorPosition(box_.SelStart());
        // Enter and Escape that the box's handler leaves alone still reach the window.
        return consumed || (code != 13 && code != 27);
    }

  private:
    TextBox& box_;
    QLineEdit* edit_;
};
}  // namespace

void bindControl(TextBox& box, QLineEdit* widget) {
    widget->installEventFilter(new KeyPressFilter(box, widget));
    // setText on a line edit moves the cursor to the end and drops the selection, so it is called
    // only when the texts differ.
    install(box, widget, [&box](QLineEdit* w) {
        if (w->text() != box.Text()) w->setText(box.Text());
    });
    // The selection as the operator moves it, so that an edit knows the text it replaced.
    const auto noteSelection = [&box, widget] {
        // selectionStart() is -1 when nothing is selected, so the cursor position stands in for
        // it.
        box.noteSelection(
            widget->hasSelectedText() ? widget->selectionStart() : widget->cursorPosition(),
            int(widget->selectedText().size()));
    };
    onEvent(widget, &QLineEdit::selectionChanged, widget, noteSelection);
    onEvent(widget, &QLineEdit::cursorPositionChanged, widget, noteSelection);
    onEvent(widget, &QLineEdit::textEdited, widget, [&box, widget](const QString& text) {
        // A paste or a drop reaches a box with a key rule as typed keys (Controls.h).
        if (box.onKeyPress) {
            box.operatorEdit(text);
            // The box may have taken only part of the edit or none of it, so the widget gets the
            // box's text and caret back.
            const QSignalBlocker block(widget);
            if (widget->text() != box.Text()) widget->setText(box.Text());
            widget->setCursorPosition(box.SelStart());
            return;
        }
        // An edit over the limit is refused whole, not cut: with a limit of 5, "567" pasted after
        // "1234" makes 7 characters and the widget returns to "1234". A limit of 0 means none.
        if (box.MaxLength() > 0 && text.size() > box.MaxLength()) {
            const QSignalBlocker block(widget);
            widget->setText(box.Text());
            return;
        }
        box.setText(text);
    });
}

void bindControl(Frame& frame, QGroupBox* widget) {
    // The title is read once, here; the repaint covers only the enabled and visible flags.
    widget->setTitle(frame.Caption());
    install(frame, widget, [](QGroupBox*) {});
}

QWidget* upDownWidget(UpDown& control, QWidget* parent, const char* name) {
    auto* w = new QWidget(parent);
    if (name) w->setObjectName(name);
    auto* column = new QVBoxLayout(w);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (Qt::ArrowType arrow : {Qt::UpArrow, Qt::DownArrow}) {
        auto* b = new QToolButton(w);
        b->setArrowType(arrow);
        b->setObjectName(arrow == Qt::UpArrow ? "up" : "down");
        // An arrow held down keeps emitting clicked, so the control gets one click after another
        // until it is released.
        b->setAutoRepeat(true);
        column->addWidget(b);
        onEvent(b, &QToolButton::clicked, w, [&control, arrow] {
            arrow == Qt::UpArrow ? control.UpClick() : control.DownClick();
        });
    }
    install(control, w, [](QWidget*) {});
    return w;
}

void bindControl(TextBox& box, QPlainTextEdit* widget) {
    install(box, widget, [&box](QPlainTextEdit* w) {
        // setPlainText resets the cursor and the undo history. While the operator types, the texts
        // already match here and the editor is left alone.
        if (w->toPlainText() != box.Text()) w->setPlainText(box.Text());
    });
    onEvent(widget, &QPlainTextEdit::textChanged, widget,
            [&box, widget] { box.setText(widget->toPlainText()); });
}

void bindControl(Label& label, QLabel* widget) {
    install(label, widget, [&label](QLabel* w) {
        if (auto* names = qobject_cast<NamesLabel*>(w))
            names->setCaption(label.Caption());
        else
            w->setText(label.Caption());
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, label.ForeColor());
        w->setPalette(p);
        if (label.FontSize() > 0 || label.FontBold()) {
            QFont f = w->font();
            // A FontSize of 0 keeps the size the widget already has.
            if (label.FontSize() > 0) f.setPointSizeF(label.FontSize());
            f.setBold(label.FontBold());
            w->setFont(f);
        }
    });
}

void bindControl(CommandButton& button, QPushButton* widget) {
    install(button, widget, [&button](QPushButton* w) { w->setText(button.Caption()); });
    onEvent(widget, &QPushButton::clicked, widget, [&button] { button.Click(); });
}

void bindControl(CheckBox& box, QCheckBox* widget) {
    widget->setText(box.Caption());
    widget->setTristate(false);
    install(box, widget, [&box](QCheckBox* w) {
        // Spelled out because the numbers differ: the control's 1 is checked and 2 is greyed,
        // while Qt counts partially checked as 1 and checked as 2.
        w->setCheckState(box.Value() == 1   ? Qt::Checked
                         : box.Value() == 2 ? Qt::PartiallyChecked
                                            : Qt::Unchecked);
    });
    // clicked isn't emitted by setCheckState, so only the operator gets here, and a click sets 1
    // or 0 but not 2.
    onEvent(widget, &QCheckBox::clicked, widget,
            [&box](bool checked) { box.setValue(checked ? 1 : 0); });
}

void bindControl(OptionButton& option, QRadioButton* widget) {
    // The group's exclusion is the controls' own; the widget only shows it.
    widget->setAutoExclusive(false);
    install(option, widget, [&option](QRadioButton* w) {
        if (auto* wrapping = qobject_cast<WrappingOption*>(w))
            wrapping->setCaption(option.Caption());
        else
            w->setText(option.Caption());
        w->setChecked(option.Value());
    });
    onEvent(widget, &QRadioButton::clicked, widget, [&option, widget] {
        option.setValue(true);
        const QSignalBlocker block(widget);
        // With auto-exclusion off, a click on a button that is already on switches the widget off.
        // The control's value doesn't change then and no repaint follows, so the widget is set
        // again here. This also covers a handler that chose another option.
        widget->setChecked(option.Value());
    });
}

void bindControl(ComboBox& combo, QComboBox* widget) {
    // Read once, at binding; the handler for typed text below depends on it too.
    widget->setEditable(combo.style() == ComboBox::DropdownCombo);
    install(combo, widget, [&combo](QComboBox* w) {
        QStringList items;
        for (int i = 0; i < combo.ListCount(); ++i) items << combo.List(i);
        QStringList shown;
        for (int i = 0; i < w->count(); ++i) shown << w->itemText(i);
        if (items != shown) {
            w->clear();
            w->addItems(items);
        }
        w->setCurrentIndex(combo.ListIndex());
        // Comes after the index, since choosing an item overwrites the edit text. Text that
        // matches no item, with index -1, is put in here.
        if (w->isEditable() && w->currentText() != combo.Text()) w->setEditText(combo.Text());
    });
    onEvent(widget, &QComboBox::activated, widget,
            [&combo](int index) { combo.setListIndex(index); });
    if (widget->isEditable()) {
        onEvent(widget, &QComboBox::editTextChanged, widget,
                [&combo](const QString& t) { combo.setText(t); });
    }
}

void bindControl(TabStrip& strip, QTabWidget* widget) {
    install(strip, widget, [&strip](QTabWidget* w) {
        for (int i = 0; i < strip.Tabs() && i < w->count(); ++i) {
            w->setTabText(i, strip.TabCaption(i));
            w->setTabEnabled(i, strip.TabEnabled(i));
            w->setTabVisible(i, strip.TabVisible(i));
        }
        if (strip.Tab() < w->count()) w->setCurrentIndex(strip.Tab());
    });
    onEvent(widget, &QTabWidget::currentChanged, widget, [&strip, widget](int index) {
        // Qt reports -1 when no page is left, and setTab would raise a fault for it.
        if (index < 0 || index >= strip.Tabs()) return;
        strip.setTab(index);
        const QSignalBlocker block(widget);
        // The click handler may have sent the strip to another tab, so the widget follows the
        // strip and not the operator's choice.
        widget->setCurrentIndex(strip.Tab());
    });
}

QTabWidget* tabWidgetFor(TabStrip& strip, QWidget* parent, const char* name) {
    auto* tabs = new QTabWidget(parent);
    if (name) tabs->setObjectName(name);
    tabs->setUsesScrollButtons(false);
    for (int i = 0; i < strip.Tabs(); ++i) {
        auto* page = new QWidget(tabs);
        new QVBoxLayout(page);
        tabs->addTab(page, strip.TabCaption(i));
    }
    // Binding comes after the pages are made, because the first paint sets only tabs that exist.
    bindControl(strip, tabs);
    return tabs;
}

QVBoxLayout* tabPage(QTabWidget* tabs, int index) {
    // The cast relies on the layout tabWidgetFor gives each page. The index must name an existing
    // page, since widget() returns null for others.
    return static_cast<QVBoxLayout*>(tabs->widget(index)->layout());
}

void noDefaultButtons(QWidget* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        // Push buttons in a QDialog are auto-default from the start; clearing only the default
        // flag would let the dialog choose one again. Buttons made after this call aren't covered.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

}  // namespace platform
