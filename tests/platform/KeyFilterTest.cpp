// A box with a key filter takes a pasted or dropped text as if its characters were typed: those
// the filter refuses never reach the box, whichever way the text comes.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <functional>

#include "platform/KeyFilter.h"
#include "platform/Utilities.h"
#include "support/TarvikTest.h"

namespace {

class KeyFilterTest : public TarvikTest {};

void keyPaste(QLineEdit& box, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&box, &press);
}

void menuPaste(QLineEdit& box) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&box, &event);
    QMenu* menu = box.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    // The entry that shows the paste key.
    const QString pasteKey = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    bool found = false;
    for (QAction* action : menu->actions()) {
        if (action->text().section('\t', 1) != pasteKey) continue;
        action->trigger();
        found = true;
    }
    EXPECT_TRUE(found);
    delete menu;
}

// A drop reaches the box only at the end of a drag, which no test can start: the box's filters
// are given it as the application gives it to them.
void drop(QLineEdit& box, const QString& text) {
    QMimeData data;
    data.setText(text);
    QDropEvent event(QPointF(box.width() - 1, 2), Qt::CopyAction, &data, Qt::LeftButton,
                     Qt::NoModifier);
    for (QObject* child : box.children())
        if (!child->isWidgetType() && child->eventFilter(&box, &event)) return;
    ADD_FAILURE() << "no filter took the drop";
}

}  // namespace

TEST_F(KeyFilterTest, APasteOrADropIsFilteredAsTyping) {
    const struct {
        const char* how;
        std::function<void(QLineEdit&, const QString&)> give;
    } ways[] = {
        {"Ctrl+V",
         [](QLineEdit& b, const QString&) { keyPaste(b, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](QLineEdit& b, const QString&) { keyPaste(b, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the box's menu", [](QLineEdit& b, const QString&) { menuPaste(b); }},
        {"a drop", [](QLineEdit& b, const QString& text) { drop(b, text); }},
    };
    for (const auto& way : ways) {
        QLineEdit box;
        box.resize(200, 24);
        platform::filterKeysOf(&box, numerickeyfilter);
        box.setText("2");
        box.end(false);
        QApplication::clipboard()->setText("1E400 m,\t5");
        way.give(box, "1E400 m,\t5");
        EXPECT_EQ(box.text(), "214005") << way.how;
    }
    // The integer filter leaves the point out as well.
    QLineEdit box;
    platform::filterKeysOf(&box, integerkeyfilter);
    QApplication::clipboard()->setText("-3.5");
    keyPaste(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "-35");
}
