/*
 * Keeps the bar's contents as plain data and links them to a view and to the program through
 * callbacks. A setter in BarTool stores its value and calls ControlBar::changed(), which runs the
 * view's repaint. Operator input comes in through click() and pick(), which look the tool up by
 * name, test reachable() and then call the program's handler. Bands and tools are held by
 * unique_ptr, so references handed out by the add functions stay valid as more are added.
 */
#include "platform/ControlBar.h"

#include "platform/ErrorTrap.h"

namespace platform {

// ---- BarTool

BarTool::BarTool(ControlBar& bar, Kind kind, const QString& name, const QString& caption,
                 const QString& toolTip, const QString& subBand)
    : bar_(bar),
      kind_(kind),
      name_(name),
      caption_(caption),
      toolTip_(toolTip),
      subBand_(subBand) {}

void BarTool::changed() {
    bar_.changed();
}

// An unchanged value returns early, which spares the view a repaint; the other property setters
// follow the same pattern.
void BarTool::setCaption(const QString& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    changed();
}

void BarTool::setPicture(const QString& imageName) {
    if (imageName == picture_) return;
    picture_ = imageName;
    changed();
}

void BarTool::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    changed();
}

void BarTool::setVisible(bool on) {
    if (on == visible_) return;
    visible_ = on;
    changed();
}

// The selection is reset along with the list, because Text() uses the index without checking it
// against the list's size.
void BarTool::Clear() {
    list_.clear();
    listIndex_ = -1;
    changed();
}

void BarTool::AddItem(const QString& item) {
    list_.append(item);
    changed();
}

QString BarTool::List(int index) const {
    if (index < 0 || index >= list_.size()) raiseFault(errInvalidCall);
    return list_.at(index);
}

// Accepts -1 for no selection as well as each valid entry: with three entries, -1 to 2. Anything
// else faults before the stored index is touched.
void BarTool::setListIndex(int index) {
    if (index < -1 || index >= list_.size()) raiseFault(errInvalidCall);
    if (index == listIndex_) return;
    listIndex_ = index;
    changed();
}

QString BarTool::Text() const {
    return listIndex_ >= 0 ? list_.at(listIndex_) : QString();
}

// ---- BarBand

BarBand::BarBand(ControlBar& bar, Kind kind, const QString& key)
    : bar_(bar), kind_(kind), key_(key) {}

// Separators carry no name of their own, so they are passed over. If two tools share a name, the
// one added first is found.
BarTool* BarBand::find(const QString& name) {
    for (auto& t : tools_)
        if (t->kind() != BarTool::Separator && t->Name() == name) return t.get();
    return nullptr;
}

BarTool& BarBand::Tools(const QString& name) {
    BarTool* t = find(name);
    if (!t) raiseFault(errInvalidCall, "Tool \"" + name + "\" not found in band \"" + key_ + "\"");
    return *t;
}

// Adding a tool does not repaint; a view shows it after the next call that reaches changed().
BarTool& BarBand::addButton(const QString& name, const QString& caption, const QString& toolTip) {
    tools_.push_back(
        std::make_unique<BarTool>(bar_, BarTool::Button, name, caption, toolTip, QString()));
    return *tools_.back();
}

BarTool& BarBand::addMenu(const QString& name, const QString& caption, const QString& subBand) {
    tools_.push_back(
        std::make_unique<BarTool>(bar_, BarTool::Menu, name, caption, QString(), subBand));
    return *tools_.back();
}

BarTool& BarBand::addCombo(const QString& name, const QString& toolTip) {
    tools_.push_back(
        std::make_unique<BarTool>(bar_, BarTool::Combo, name, QString(), toolTip, QString()));
    return *tools_.back();
}

void BarBand::addSeparator() {
    tools_.push_back(std::make_unique<BarTool>(bar_, BarTool::Separator, QString(), QString(),
                                               QString(), QString()));
}

// Repaints the whole bar, since there is one view callback and it takes no band.
void BarBand::Refresh() {
    bar_.changed();
}

// ---- ControlBar

BarBand& ControlBar::addBand(BarBand::Kind kind, const QString& key) {
    bands_.push_back(std::make_unique<BarBand>(*this, kind, key));
    return *bands_.back();
}

BarBand* ControlBar::findBand(const QString& key) {
    for (auto& b : bands_)
        if (b->Key() == key) return b.get();
    return nullptr;
}

BarBand& ControlBar::Bands(const QString& key) {
    BarBand* b = findBand(key);
    if (!b) raiseFault(errInvalidCall, "Band \"" + key + "\" not found");
    return *b;
}

BarTool& ControlBar::addLooseTool(const QString& name, const QString& caption,
                                  const QString& toolTip) {
    loose_.push_back(
        std::make_unique<BarTool>(*this, BarTool::Button, name, caption, toolTip, QString()));
    return *loose_.back();
}

// Bands are searched in the order they were added, then the loose tools. For a name used twice,
// click(), pick() and customise() therefore act on the first match and judge its state alone.
BarTool* ControlBar::findTool(const QString& name) {
    for (auto& b : bands_)
        if (BarTool* t = b->find(name)) return t;
    for (auto& t : loose_)
        if (t->Name() == name) return t.get();
    return nullptr;
}

void ControlBar::RecalcLayout() {
    changed();
}

// Callers store their new value before calling this, so the callback reads the finished state.
// Without a view it does nothing.
void ControlBar::changed() {
    // A view that writes positions back while it repaints does not start another repaint.
    if (updating_ || !viewUpdate_) return;
    updating_ = true;
    viewUpdate_();
    updating_ = false;
}

// Tests the tool's own state first, then the way to it. For a popup band it calls itself on the
// Menu tool that opens the band, so nested menus are followed upwards until a band that is not a
// popup. A disabled title anywhere on that path makes the tool unreachable.
bool ControlBar::reachable(const BarTool& tool) const {
    if (!tool.Enabled() || !tool.Visible() || tool.kind() == BarTool::Separator || !available(tool))
        return false;
    // A tool of a drop-down menu is reached through the menu title that opens its band.
    for (const auto& band : bands_) {
        for (const auto& t : band->tools()) {
            // Matched by address and not by name, as the same name may stand in several bands.
            if (t.get() != &tool) continue;
            if (band->kind() != BarBand::PopupMenu) return true;
            for (const auto& owner : bands_)
                for (const auto& m : owner->tools())
                    if (m->kind() == BarTool::Menu && m->SubBand() == band->Key())
                        return reachable(*m);
            // No menu opens this popup band, so the operator has no way to its tools.
            return false;
        }
    }
    return true;  // a loose tool, reached by its key
}

void ControlBar::click(const QString& name) {
    BarTool* tool = findTool(name);
    if (!tool || !reachable(*tool) || tool->kind() == BarTool::Menu) return;
    if (ToolClick) ToolClick(*tool);
}

// The entry is selected before the handler runs, so ComboChange can read Text(). Picking the entry
// already selected still runs ComboChange, although setListIndex() then changes nothing.
void ControlBar::pick(const QString& name, int index) {
    BarTool* tool = findTool(name);
    if (!tool || tool->kind() != BarTool::Combo || !reachable(*tool)) return;
    tool->setListIndex(index);
    if (ComboChange) ComboChange(*tool);
}

// The handler may set cancel to refuse; with no handler the answer is yes. reachable() is not
// asked, so a disabled or hidden tool can be customised too.
bool ControlBar::customise(const QString& name) {
    BarTool* tool = findTool(name);
    if (!tool) return false;
    bool cancel = false;
    if (BeforeCustomize) BeforeCustomize(*tool, cancel);
    return !cancel;
}

}  // namespace platform
