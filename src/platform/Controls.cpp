/*
 * Holds the state and rules of the controls without any widget. A typical setter checks the value,
 * returns early if nothing would change, stores it, calls changed() so that the view repaints, and
 * runs the event handler last, so the handler finds both control and view up to date. The early
 * return also ends the round trip when a widget reports text the control already has. Range checks
 * come before any store, so a fault leaves the control as it was. The text box adds its own
 * handling of keys and pastes, and option buttons switch each other off through a shared group.
 */
#include "platform/Controls.h"

#include "platform/ErrorTrap.h"

namespace platform {

namespace {
// Never returns, which is why callers go straight on to store the value after calling it.
[[noreturn]] void invalidValue() {
    raiseFault(errInvalidPropertyValue, "Invalid property value");
}
}  // namespace

void Control::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    changed();
}

void Control::setHeldOff(bool held) {
    if (heldOff_ == held) return;
    // Kept apart from enabled_: neither setter touches the other's flag.
    heldOff_ = held;
    changed();
}

void Control::setVisible(bool on) {
    if (visible_ == on) return;
    visible_ = on;
    changed();
}

// ---- TextBox

void TextBox::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    // Only the length is reset. Code that wants the caret elsewhere sets selStart_ before calling
    // setText, so that the repaint and onChange already see it.
    selLength_ = 0;
    changed();
    if (onChange) onChange();
}

void TextBox::setMaxLength(int length) {
    if (length < 0) invalidValue();
    // Text already longer than the new limit isn't cut; the limit counts for later input.
    maxLength_ = length;
    changed();
}

void TextBox::setSelStart(int position) {
    if (position < 0) invalidValue();
    // A position past the end becomes the end: 10 in "abc" gives 3. Only a negative one is a
    // fault.
    selStart_ = qMin(position, int(text_.size()));
    selLength_ = 0;
    changed();
}

void TextBox::setSelection(int start, int length) {
    if (start < 0 || length < 0) invalidValue();
    selStart_ = qMin(start, int(text_.size()));
    selLength_ = length;
    changed();
}

void TextBox::noteSelection(int start, int length) {
    // The widget already shows this selection, so there is no changed() here, and values out of
    // range are pulled in instead of raising a fault.
    selStart_ = qBound(0, start, int(text_.size()));
    selLength_ = qMax(0, length);
}

QString TextBox::unselectedText() const {
    return text_.left(SelStart()) + text_.mid(SelStart() + SelLength());
}

// Works out the text a key would leave, without changing the box. The rule sees the text with the
// selection removed. If it returns that unchanged, the key counts as refused and the selected text
// must survive: "1200" with "20" selected gives the rule "10", and a refusal returns "1200".
// Backspace over a selection just removes it and doesn't ask the rule.
QString TextBox::textAfterKey(int keyAscii,
                              const std::function<QString(const QString&)>& rule) const {
    if (SelLength() == 0) return rule(text_);
    const QString kept = unselectedText();
    if (keyAscii == 8) return kept;
    const QString after = rule(kept);
    return after == kept ? text_ : after;
}

bool TextBox::KeyPress(int keyAscii) {
    if (onKeyPress) onKeyPress(keyAscii);
    if (keyAscii == 0) return true;
    // Read after the handler has run, since it may have changed the text or the selection as well
    // as the key.
    const int caret = SelStart();
    const QString kept = unselectedText();
    if (keyAscii == 8) {
        if (SelLength() > 0) {
            setText(kept);
        } else {
            if (caret == 0) return false;
            // The caret moves before setText, whose repaint and onChange read it.
            selStart_ = caret - 1;
            setText(text_.left(caret - 1) + text_.mid(caret));
        }
    } else if (keyAscii >= 32) {
        // Only the text that stays counts against the limit, so a full box still takes a character
        // typed over a selection.
        if (maxLength_ > 0 && kept.size() >= maxLength_) return false;
        selStart_ = caret + 1;
        // With "1234", "23" selected and 9 typed, kept is "14", the result "194" and the caret 2.
        setText(kept.left(caret) + QChar(keyAscii) + kept.mid(caret));
    }
    // setText is silent when the text comes out the same, as with "a" typed over a selected "a",
    // but the caret has moved. Enter, Escape and other codes below 32 also end here, with the text
    // unchanged.
    changed();
    return false;
}

void TextBox::operatorEdit(const QString& edited) {
    const QString before = text_;
    // The edit is found by comparing both texts from each end: "1234" turned into "1294" has a
    // head of 2, a tail of 1 and "9" added.
    const int most = int(qMin(before.size(), edited.size()));
    int head = 0;
    while (head < most && before[head] == edited[head]) ++head;
    // The tail may use only what the head left over. From "11" to "111" the head is 2, the tail 0
    // and the added text "1".
    int tail = 0;
    while (tail < most - head &&
           before[before.size() - 1 - tail] == edited[edited.size() - 1 - tail])
        ++tail;
    // A change that keeps what lies either side of the selection replaced the selection: "10"
    // selected and "1200" pasted is no "2" and "0" added between two "0"s.
    const int selected = SelLength();
    // The length test stops the two sides from sharing characters: "aXa" with "X" selected and
    // edited to "a" starts and ends with "a", but has one character where two must remain.
    if (selected > 0 && edited.size() >= before.size() - selected &&
        edited.startsWith(before.left(SelStart())) &&
        edited.endsWith(before.mid(SelStart() + selected))) {
        head = SelStart();
        tail = int(before.size()) - head - selected;
    }
    const QString added = edited.mid(head, edited.size() - head - tail);
    // Pure deletions don't pass the key rule; they are taken as they are.
    if (!onKeyPress || added.isEmpty()) {
        selStart_ = head + int(added.size());
        setText(edited);
        return;
    }
    if (onPasteRefused) {
        // The filter judges each character as typed, until the first it would change; a change
        // it would type as it comes is taken whole, over the text it replaced.
        QString keys = added;
        // Line breaks, tabs and other control characters are dropped before the rule sees the
        // paste.
        keys.removeIf([](QChar k) { return k.unicode() < 32; });
        QString pasted = edited.left(head) + keys + edited.mid(head + added.size());
        for (QChar c : keys) {
            // The handler gets a copy it can change; any change, not just 0, refuses the whole
            // paste. The box's text isn't touched between characters, so each is judged against
            // the old text.
            int key = c.unicode();
            onKeyPress(key);
            if (key == c.unicode()) continue;
            changed();  // the view shows the box's own text again
            onPasteRefused(pasted);
            return;
        }
        selStart_ = head + int(keys.size());
        setText(pasted);
        // If only control characters were pasted, the text is the same as before and setText says
        // nothing, though the view may still show them.
        changed();
        return;
    }
    // The text replaced is the selection the first character is typed over.
    selStart_ = head;
    // text_ is still the old text here, so this marks the replaced part. The first accepted
    // character removes it and the rest are inserted after that one.
    selLength_ = int(before.size()) - head - tail;
    for (QChar c : added)
        if (c.unicode() >= 32) KeyPress(c.unicode());
    // If every character was refused, the marked part is still in the text, and only the mark is
    // taken away.
    selLength_ = 0;
    changed();
}

// ---- Label

void Label::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

void Label::setFontSize(double points) {
    if (points < 0) invalidValue();
    if (points == fontSize_) return;
    fontSize_ = points;
    changed();
}

void Label::setFontBold(bool bold) {
    if (bold == fontBold_) return;
    fontBold_ = bold;
    changed();
}

void Label::setForeColor(const QColor& colour) {
    if (colour == foreColor_) return;
    foreColor_ = colour;
    changed();
}

// ---- CommandButton

void CommandButton::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

void CommandButton::Click() {
    if (onClick) onClick();
}

// ---- CheckBox

CheckBox::CheckBox(const QString& caption, int value) : caption_(caption) {
    if (value < 0 || value > 2) invalidValue();
    value_ = value;
}

void CheckBox::setValue(int value) {
    if (value < 0 || value > 2) invalidValue();
    if (value == value_) return;
    value_ = value;
    changed();
    // Runs for changes made by code as well as by the operator, but not when the value stays the
    // same.
    if (onClick) onClick();
}

// ---- OptionButton

OptionButton::OptionButton(const QString& caption, bool value) : caption_(caption), value_(value) {}

void OptionButton::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

// Switching off raises no event, neither here nor for the others in the group. Switching on runs
// onClick even if the button was on already.
void OptionButton::setValue(bool on) {
    if (!on) {
        if (value_) {
            value_ = false;
            changed();
        }
        return;
    }
    // The others go off first, so that no repaint shows two buttons on. A button without a group
    // skips this.
    for (OptionButton* other : group_) {
        if (other != this && other->value_) {
            other->value_ = false;
            other->changed();
        }
    }
    if (!value_) {
        value_ = true;
        changed();
    }
    if (onClick) onClick();
}

void OptionButton::group(const std::vector<OptionButton*>& buttons) {
    // Each button gets the full list, itself included, as plain pointers, so the buttons of a
    // group must live equally long.
    for (OptionButton* b : buttons) b->group_ = buttons;
}

// ---- OptionArray

OptionArray::OptionArray(const QStringList& captions) {
    std::vector<OptionButton*> group;
    for (int i = 0; i < captions.size(); ++i) {
        // Held by pointer so that the addresses given to the group stay good while the vector
        // grows.
        buttons_.push_back(std::make_unique<OptionButton>(captions[i]));
        OptionButton* b = buttons_.back().get();
        // The handler keeps the address of this array, which must therefore stay where it is.
        b->onClick = [this, i] {
            if (onClick) onClick(i);
        };
        group.push_back(b);
    }
    OptionButton::group(group);
}

OptionButton& OptionArray::operator[](int index) {
    if (index < 0 || index >= count()) raiseFault(errSubscript);
    return *buttons_[size_t(index)];
}

const OptionButton& OptionArray::operator[](int index) const {
    if (index < 0 || index >= count()) raiseFault(errSubscript);
    return *buttons_[size_t(index)];
}

int OptionArray::selectedIndex() const {
    for (int i = 0; i < count(); ++i)
        if (buttons_[size_t(i)]->Value()) return i;
    return -1;
}

// ---- ComboBox

ComboBox::ComboBox(Style style, const QStringList& items) : style_(style), items_(items) {}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    text_.clear();
    changed();
}

void ComboBox::AddItem(const QString& item) {
    items_.append(item);
    changed();
}

void ComboBox::RemoveItem(int index) {
    if (index < 0 || index >= items_.size()) invalidValue();
    items_.removeAt(index);
    // The index follows its item: with 3 chosen, removing 1 makes it 2. Removing the chosen item
    // leaves -1, and only a DropdownList loses its text, since a DropdownCombo may hold text that
    // isn't in the list.
    if (listIndex_ == index) {
        listIndex_ = -1;
        if (style_ == DropdownList) text_.clear();
    } else if (listIndex_ > index) {
        --listIndex_;
    }
    changed();
}

QString ComboBox::List(int index) const {
    return (index >= 0 && index < items_.size()) ? items_[index] : QString();
}

void ComboBox::setListIndex(int index) {
    if (index < -1 || index >= items_.size()) invalidValue();
    const QString before = text_;
    listIndex_ = index;
    if (index >= 0) {
        text_ = items_[index];
    } else if (style_ == DropdownList) {
        text_.clear();
    }
    changed();
    // onChange needs a DropdownCombo and a different text; onClick follows for any valid index,
    // the current one and -1 included.
    if (style_ == DropdownCombo && text_ != before && onChange) onChange();
    if (onClick) onClick();
}

int ComboBox::indexOf(const QString& text) const {
    return int(items_.indexOf(text));
}

void ComboBox::setText(const QString& text) {
    const int i = indexOf(text);
    if (style_ == DropdownList) {
        // A DropdownList can only take the text of one of its items, and then acts as if that item
        // had been chosen, onClick included.
        if (i < 0) raiseFault(errPropertyReadOnly, "'Text' property is read-only");
        setListIndex(i);
        return;
    }
    // The index is compared too: if the current text was added to the list after it was set, the
    // same text now has an index to store. onChange stays quiet in that case.
    if (text == text_ && i == listIndex_) return;
    const bool textChanged = text != text_;
    text_ = text;
    listIndex_ = i;
    changed();
    if (textChanged && onChange) onChange();
}

// ---- TabStrip

TabStrip::TabStrip(const QStringList& captions) {
    for (const QString& c : captions) tabs_.push_back({c, true, true});
}

void TabStrip::check(int tab) const {
    // In a strip without tabs, every index fails.
    if (tab < 0 || tab >= Tabs()) invalidValue();
}

void TabStrip::setTab(int tab) {
    check(tab);
    if (tab == tab_) return;
    const int previous = tab_;
    tab_ = tab;
    changed();
    // The handler gets the tab that was left; the strip already stands on the new one.
    if (onClick) onClick(previous);
}

QString TabStrip::TabCaption(int tab) const {
    check(tab);
    return tabs_[size_t(tab)].caption;
}

void TabStrip::setTabCaption(int tab, const QString& caption) {
    check(tab);
    tabs_[size_t(tab)].caption = caption;
    changed();
}

bool TabStrip::TabEnabled(int tab) const {
    check(tab);
    return tabs_[size_t(tab)].enabled;
}

void TabStrip::setTabEnabled(int tab, bool on) {
    check(tab);
    // tab_ stays where it is, even if this is the current tab.
    tabs_[size_t(tab)].enabled = on;
    changed();
}

bool TabStrip::TabVisible(int tab) const {
    check(tab);
    return tabs_[size_t(tab)].visible;
}

void TabStrip::setTabVisible(int tab, bool on) {
    check(tab);
    tabs_[size_t(tab)].visible = on;
    changed();
}

// ---- UpDown

void UpDown::setMin(int value) {
    min_ = value;
    changed();
}

void UpDown::setMax(int value) {
    max_ = value;
    changed();
}

void UpDown::setValue(int value) {
    // Stored as given, without reference to min_ and max_. The clicks below leave it alone too, so
    // any counting is up to their handlers.
    value_ = value;
    changed();
}

void UpDown::UpClick() {
    if (onUpClick) onUpClick();
}

void UpDown::DownClick() {
    if (onDownClick) onDownClick();
}

}  // namespace platform
