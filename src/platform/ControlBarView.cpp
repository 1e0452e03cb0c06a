/*
 * Turns two bands of a ControlBar into Qt widgets and keeps them in step with the bar. Building
 * happens once: each menu title, command, button and combo box gets its widget and is recorded by
 * tool in a shared state. From then on a single repaint routine copies the tools' state into the
 * recorded widgets and writes sizes and positions back to the bands. In the other direction, a
 * click or a pick reaches the bar by tool name. The bar is held by reference, so it must outlive
 * every event the widgets can still deliver.
 */
#include "platform/ControlBarView.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <memory>

#include "platform/ControlBar.h"
#include "platform/ErrorTrap.h"
#include "platform/Events.h"
#include "platform/SystemInfo.h"

namespace platform {

namespace {

// Shared by the bar's view update and by each popup menu's opening. The widgets are held through
// QPointer, which turns null when Qt deletes them, so a late repaint skips them. The tool keys are
// plain pointers that a repaint dereferences, so the tools must live as long as it can run.
struct ViewState {
    ControlBar* bar = nullptr;
    QPointer<QMenuBar> menuBar;
    QPointer<QToolBar> toolRow;
    QString menuKey;
    QString rowKey;
    std::function<QIcon(const QString&)> picture;
    // A combo box's tool stands in both maps: here with the action the tool row made for it, below
    // with the combo box itself.
    std::map<const BarTool*, QPointer<QAction>> actions;
    std::map<const BarTool*, QPointer<QComboBox>> combos;
};

QIcon pictureOf(const ViewState& s, const BarTool& tool) {
    return (tool.Picture().isEmpty() || !s.picture) ? QIcon() : s.picture(tool.Picture());
}

void paint(ViewState& s) {
    for (auto& [tool, action] : s.actions) {
        if (!action) continue;
        const QSignalBlocker block(action.data());
        action->setText(tool->Caption());
        const bool available = s.bar->available(*tool);
        // The tip is chosen in order: the bar's UnavailableTip for an unavailable tool, then the
        // tool's own text, then its caption.
        action->setToolTip(!available                      ? s.bar->UnavailableTip
                           : tool->ToolTipText().isEmpty() ? tool->Caption()
                                                           : tool->ToolTipText());
        action->setIcon(pictureOf(s, *tool));
        action->setEnabled(tool->Enabled() && available);
        action->setVisible(tool->Visible());
    }
    for (auto& [tool, combo] : s.combos) {
        if (!combo) continue;
        const QSignalBlocker block(combo.data());
        QStringList items;
        for (int i = 0; i < tool->ListCount(); ++i) items << tool->List(i);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // The list is rebuilt only when it differs, so a repaint for some other change leaves the
        // items alone.
        if (shown != items) {
            combo->clear();
            combo->addItems(items);
        }
        // Set after the list, because the index counts in the new items and clear() drops the old
        // choice.
        combo->setCurrentIndex(tool->ListIndex());
        combo->setToolTip(tool->ToolTipText());
        combo->setEnabled(tool->Enabled());
        // A widget in a QToolBar is shown and hidden through its action; setVisible on the combo
        // box itself would not work.
        if (QAction* a = s.actions.count(tool) ? s.actions[tool].data() : nullptr)
            a->setVisible(tool->Visible());
    }
    // Heights and positions in twips, for the layout of everything below the bar.
    const int tx = twipsPerPixelX();
    // Pixels times this factor give twips: at 15 twips a pixel, a height of 24 pixels is stored as
    // 360.
    const int ty = twipsPerPixelY();
    if (s.menuBar) {
        if (BarBand* band = s.bar->findBand(s.menuKey))
            band->setHeight(s.menuBar->sizeHint().height() * ty);
    }
    if (s.toolRow) {
        if (BarBand* row = s.bar->findBand(s.rowKey)) {
            row->setHeight(s.toolRow->sizeHint().height() * ty);
            // The row takes its new size before the positions are read, since a changed caption or
            // picture moves the buttons after it.
            s.toolRow->adjustSize();
            for (const auto& tool : row->tools()) {
                auto it = s.actions.find(tool.get());
                // Separators were never recorded, so their Left stays as it was.
                if (it == s.actions.end() || !it->second) continue;
                if (QWidget* w = s.toolRow->widgetForAction(it->second)) tool->setLeft(w->x() * tx);
            }
        }
    }
}

void sendClick(ControlBar& bar, const QString& name) {
    bar.click(name);
}

}  // namespace

// A band that isn't found leaves its pointer in the result null. Tools must be in their bands
// before this call: a repaint only goes over recorded tools, so one added later gets no widget.
ControlBarView bindControlBar(ControlBar& bar, QWidget* parent, const QString& menuBandKey,
                              const QString& rowBandKey,
                              std::function<QIcon(const QString& name)> picture) {
    auto state = std::make_shared<ViewState>();
    state->bar = &bar;
    state->menuKey = menuBandKey;
    state->rowKey = rowBandKey;
    state->picture = std::move(picture);

    ControlBarView view;
    if (BarBand* menuBand = bar.findBand(menuBandKey)) {
        view.menuBar = new QMenuBar(parent);
        view.menuBar->setObjectName(menuBandKey);
        state->menuBar = view.menuBar;
        for (const auto& title : menuBand->tools()) {
            if (title->kind() != BarTool::Menu) continue;
            QMenu* menu = view.menuBar->addMenu(title->Caption());
            // With the menu's own action recorded, a repaint treats a title like any other tool.
            state->actions[title.get()] = menu->menuAction();
            BarBand* popup = bar.findBand(title->SubBand());
            // A title whose popup band isn't found stays in the menu bar with an empty menu.
            if (!popup) continue;
            menu->setObjectName(popup->Key());
            // QMenu shows no tips for its actions unless told to.
            menu->setToolTipsVisible(true);
            // Its commands show as they are when it opens.
            onEvent(menu, &QMenu::aboutToShow, menu, [state] { paint(*state); });
            for (const auto& tool : popup->tools()) {
                if (tool->kind() == BarTool::Separator) {
                    menu->addSeparator();
                    continue;
                }
                QAction* a = menu->addAction(tool->Caption());
                a->setObjectName(tool->Name());
                const QString name = tool->Name();
                onEvent(a, &QAction::triggered, a, [&bar, name] { sendClick(bar, name); });
                state->actions[tool.get()] = a;
            }
        }
    }
    if (BarBand* row = bar.findBand(rowBandKey)) {
        view.toolRow = new QToolBar(parent);
        view.toolRow->setObjectName(rowBandKey);
        view.toolRow->setMovable(false);
        view.toolRow->setFloatable(false);
        view.toolRow->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        view.toolRow->setIconSize(QSize(24, 24));
        state->toolRow = view.toolRow;
        for (const auto& tool : row->tools()) {
            const QString name = tool->Name();
            switch (tool->kind()) {
                case BarTool::Separator:
                    view.toolRow->addSeparator();
                    break;
                case BarTool::Combo: {
                    auto* combo = new QComboBox(view.toolRow);
                    combo->setObjectName(name);
                    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                    combo->setMinimumContentsLength(6);
                    state->actions[tool.get()] = view.toolRow->addWidget(combo);
                    state->combos[tool.get()] = combo;
                    // activated comes only from the operator's choice, not from a repaint setting
                    // the index, so the bar isn't told of its own change.
                    onEvent(combo, &QComboBox::activated, combo,
                            [&bar, name](int index) { bar.pick(name, index); });
                    break;
                }
                default: {
                    QAction* a = view.toolRow->addAction(tool->Caption());
                    a->setObjectName(name);
                    onEvent(a, &QAction::triggered, a, [&bar, name] { sendClick(bar, name); });
                    state->actions[tool.get()] = a;
                    // Picture-only tools show no caption.
                    if (tool->Caption().isEmpty())
                        if (auto* b = qobject_cast<QToolButton*>(view.toolRow->widgetForAction(a)))
                            b->setToolButtonStyle(Qt::ToolButtonIconOnly);
                    break;
                }
            }
        }
    }
    bar.setViewUpdate([state] { paint(*state); });
    // The first paint supplies what the loops above leave out, such as pictures, tips and the
    // enabled state, and gives the bands their first heights.
    paint(*state);
    return view;
}

}  // namespace platform
