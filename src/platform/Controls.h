#pragma once
// The state of a window's simple controls (text boxes, combo boxes, check boxes, option buttons,
// labels, command buttons, tab strips) as plain objects apart from any widget. A window whose
// controls are the program's live settings keeps them in these, so they are read and set with no
// screen; its view binds widgets to them (platform/ControlBinding.h).
//
// As the windows expect, a value set from code raises the control's event just as the operator's
// change does: a text box's Change when its text changes, a list's Click whenever its selection
// is set, a check box's Click when its value changes, an option button's Click whenever it is
// set on, a tab strip's Click when its tab changes. A value the control cannot take faults as
// the control would ("Invalid property value", or "'Text' property is read-only" for a text that
// is not an entry of a drop-down list).

#include <QColor>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Fault numbers of control properties.
constexpr int errInvalidPropertyValue = 380;
constexpr int errPropertyReadOnly = 383;

class Control {
  public:
    Control() = default;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    // Enabled as the window's own rules set it, unless the control is held off for a while.
    bool Enabled() const { return enabled_ && !heldOff_; }
    void setEnabled(bool on);
    // Holds the control disabled whatever its rules set meanwhile; let go, it shows what they
    // set last. For a control that must not be used while something runs, whose enabling rules
    // go on changing it meanwhile.
    void setHeldOff(bool held);
    bool Visible() const { return visible_; }
    void setVisible(bool on);

    // The view's repaint, called after any property changed (one view per control).
    void setViewUpdate(std::function<void()> update) { viewUpdate_ = std::move(update); }

  protected:
    void changed() {
        if (viewUpdate_) viewUpdate_();
    }

  private:
    bool enabled_ = true;
    bool heldOff_ = false;
    bool visible_ = true;
    std::function<void()> viewUpdate_;
};

class TextBox : public Control {
  public:
    explicit TextBox(const QString& text = QString()) : text_(text) {}
    const QString& Text() const { return text_; }
    // Raises Change when the text differs from the one held.
    void setText(const QString& text);
    // The most the operator may type (0: no limit); text set from code is kept whole.
    int MaxLength() const { return maxLength_; }
    void setMaxLength(int length);
    // The caret: the number of characters before it (0 to the text's length).
    int SelStart() const { return qMin(selStart_, int(text_.size())); }
    void setSelStart(int position);
    // The text selected from the caret on (the operator's Ctrl+A, a drag, a double or triple
    // click): its length, 0 for none. Setting the text or the caret drops the selection.
    int SelLength() const { return qMin(selLength_, int(text_.size()) - SelStart()); }
    void setSelection(int start, int length);
    // The selection (or the caret, with a length of 0) as the operator moves it in the box's
    // view: kept for the next edit, with no repaint.
    void noteSelection(int start, int length);
    // The text as it is once the selection is taken out: what a key typed over the selection
    // leaves of it, for a handler that edits the text itself.
    QString unselectedText() const;
    // For a handler that builds the text itself at its end (a serial number, a name): the text
    // `rule` makes of `keyAscii` typed over the selection. The selection is taken out first
    // ("T-10" typed over a selected "T-9x" is "T-10", not "T-9xT-10"), backspace takes only the
    // selection, and a key the rule refuses (the text it gives unchanged) leaves the text whole.
    QString textAfterKey(int keyAscii, const std::function<QString(const QString&)>& rule) const;

    // A character key typed in the box: 8 backspace, 13 Enter, 27 Escape, otherwise the
    // character's code. KeyPress runs first; a handler that sets KeyAscii to 0 consumes the key.
    // Otherwise the box takes it at the caret: a character above the control codes replaces the
    // selection or is inserted (within MaxLength), backspace removes the selection or the
    // character before the caret, other keys change nothing. Returns whether the handler consumed
    // the key.
    bool KeyPress(int keyAscii);
    // The operator changed the text other than by a character key: a paste, a drop, a cut, an
    // undo. Without a KeyPress handler the new text is taken as it is. With one, the characters
    // the change adds reach KeyPress one by one at the place they were added, as if typed there
    // (control characters, which a paste cannot type, are left out), so the box's key rule holds
    // for them too; the text the change replaced is the selection the first of them is typed
    // over, as a typed key replaces a selection ("10" selected and "5" pasted is "5"). A change
    // that only removes text is taken as it is. A number box whose KeyPress
    // is a key filter (`onPasteRefused` set) takes such a change only as it comes: one whose
    // characters the filter would change ("3,5" would type "35", "1E400" "1400") is refused
    // whole, the box keeping its text, and `onPasteRefused` is given the text the change would
    // have made, to tell the operator what the box takes.
    void operatorEdit(const QString& edited);

    std::function<void()> onChange;
    std::function<void(int& KeyAscii)> onKeyPress;
    std::function<void(const QString& pasted)> onPasteRefused;

  private:
    QString text_;
    int maxLength_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
};

class Label : public Control {
  public:
    explicit Label(const QString& caption = QString()) : caption_(caption) {}
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& colour);
    // Font size in points (0: the window's own) and weight.
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return fontBold_; }
    void setFontBold(bool bold);

  private:
    QString caption_;
    QColor foreColor_ = Qt::black;
    double fontSize_ = 0;
    bool fontBold_ = false;
};

class CommandButton : public Control {
  public:
    explicit CommandButton(const QString& caption = QString()) : caption_(caption) {}
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    // Presses the button: runs Click.
    void Click();

    std::function<void()> onClick;

  private:
    QString caption_;
};

class CheckBox : public Control {
  public:
    explicit CheckBox(const QString& caption = QString(), int value = 0);
    const QString& Caption() const { return caption_; }
    // 0 unticked, 1 ticked, 2 greyed.
    int Value() const { return value_; }
    // Raises Click when the value changes; faults for a value other than 0, 1 or 2.
    void setValue(int value);
    bool ticked() const { return value_ == 1; }

    std::function<void()> onClick;

  private:
    QString caption_;
    int value_ = 0;
};

class OptionButton : public Control {
  public:
    explicit OptionButton(const QString& caption = QString(), bool value = false);
    const QString& Caption() const { return caption_; }
    void setCaption(const QString& caption);
    bool Value() const { return value_; }
    // On: switches the other buttons of its group off and raises Click (also when it was on).
    // Off: no event.
    void setValue(bool on);

    // Makes the buttons one group, of which at most one is on.
    static void group(const std::vector<OptionButton*>& buttons);

    std::function<void()> onClick;

  private:
    QString caption_;
    bool value_ = false;
    std::vector<OptionButton*> group_;
};

// A control array of option buttons, elements 0 to n-1, one group; Click carries the Index.
class OptionArray {
  public:
    explicit OptionArray(const QStringList& captions);
    OptionArray(const OptionArray&) = delete;
    OptionArray& operator=(const OptionArray&) = delete;

    OptionButton& operator[](int index);
    const OptionButton& operator[](int index) const;
    int count() const { return int(buttons_.size()); }
    // The element that is on, -1 when none.
    int selectedIndex() const;

    std::function<void(int Index)> onClick;

  private:
    std::vector<std::unique_ptr<OptionButton>> buttons_;
};

class ComboBox : public Control {
  public:
    // A drop-down combo takes free text; a drop-down list only its entries.
    enum Style { DropdownCombo = 0, DropdownList = 2 };
    explicit ComboBox(Style style = DropdownCombo, const QStringList& items = {});

    Style style() const { return style_; }
    // Empties the list and the text (no event).
    void Clear();
    void AddItem(const QString& item);
    void RemoveItem(int index);
    int ListCount() const { return int(items_.size()); }
    QString List(int index) const;

    // The selected entry, -1 when none. Setting it (-1 to ListCount-1) raises Click.
    int ListIndex() const { return listIndex_; }
    void setListIndex(int index);

    QString Text() const { return text_; }
    // A drop-down list selects the entry equal to the text (raising Click) and faults when none
    // is; a drop-down combo takes the text (raising Change) and selects an equal entry if any.
    void setText(const QString& text);
    // The index of the first entry equal to text, -1 when none.
    int indexOf(const QString& text) const;

    std::function<void()> onClick;
    std::function<void()> onChange;

  private:
    Style style_;
    QStringList items_;
    int listIndex_ = -1;
    QString text_;
};

// A frame that groups other controls; hiding it hides them.
class Frame : public Control {
  public:
    explicit Frame(const QString& caption = QString()) : caption_(caption) {}
    const QString& Caption() const { return caption_; }

  private:
    QString caption_;
};

// An up-down control beside a value its handlers step themselves: each click on an arrow raises
// UpClick or DownClick, whatever the control's own value. Min, Max and Value are kept for the
// windows that set them.
class UpDown : public Control {
  public:
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return value_; }
    void setMin(int value);
    void setMax(int value);
    void setValue(int value);
    // The operator's click on the up or the down arrow.
    void UpClick();
    void DownClick();

    std::function<void()> onUpClick;
    std::function<void()> onDownClick;

  private:
    int min_ = 0;
    int max_ = 10;
    int value_ = 0;
};

// A tab control: the current tab and, per tab, caption, enabled and visible.
class TabStrip : public Control {
  public:
    explicit TabStrip(const QStringList& captions);
    int Tabs() const { return int(tabs_.size()); }
    int Tab() const { return tab_; }
    // Raises Click with the previous tab when the tab changes; faults outside 0 to Tabs-1.
    void setTab(int tab);
    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& caption);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool on);
    bool TabVisible(int tab) const;
    void setTabVisible(int tab, bool on);

    std::function<void(int previousTab)> onClick;

  private:
    struct Page {
        QString caption;
        bool enabled = true;
        bool visible = true;
    };
    void check(int tab) const;
    std::vector<Page> tabs_;
    int tab_ = 0;
};

}  // namespace platform
