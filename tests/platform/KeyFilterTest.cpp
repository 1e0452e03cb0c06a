// A box with a key filter takes a pasted or dropped text as if its characters were typed: those
// the filter refuses never reach the box, whichever way the text comes. A number box refuses such
// a text whole instead, and keeps its own.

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
#include <tuple>
#include <vector>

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

// Every way a text reaches a box other than by its keys.
struct PasteWay {
    const char* how;
    std::function<void(QLineEdit&, const QString&)> give;
};
const std::vector<PasteWay>& pasteWays() {
    static const std::vector<PasteWay> ways = {
        {"Ctrl+V",
         [](QLineEdit& b, const QString&) { keyPaste(b, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](QLineEdit& b, const QString&) { keyPaste(b, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the box's menu", [](QLineEdit& b, const QString&) { menuPaste(b); }},
        {"a drop", [](QLineEdit& b, const QString& text) { drop(b, text); }},
    };
    return ways;
}

}  // namespace

TEST_F(KeyFilterTest, APasteOrADropIsFilteredAsTyping) {
    for (const PasteWay& way : pasteWays()) {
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

TEST_F(KeyFilterTest, ANumberBoxRefusesWholeAPasteOrADropItsFilterWouldChange) {
    for (const PasteWay& way : pasteWays()) {
        SCOPED_TRACE(way.how);
        QLineEdit box;
        box.resize(200, 24);
        QStringList refused;
        platform::filterKeysOf(&box, numerickeyfilter,
                               [&](const QString& pasted) { refused << pasted; });
        box.setText("2");
        box.end(false);
        for (const char* text : {"3,5", "1E400", " 7"}) {
            QApplication::clipboard()->setText(text);
            way.give(box, text);
        }
        EXPECT_EQ(box.text(), "2");
        EXPECT_EQ(refused, QStringList({"23,5", "21E400", "2 7"}));
        // What the keys type as it stands is taken; a line end copied with it is no key.
        QApplication::clipboard()->setText("-3.5\r\n");
        way.give(box, "-3.5\r\n");
        EXPECT_EQ(box.text(), "2-3.5");
        EXPECT_EQ(refused.size(), 3);
    }
    // Over a selection, the text refused is the one the paste would have left.
    QLineEdit box;
    QStringList refused;
    platform::filterKeysOf(&box, integerkeyfilter, [&](const QString& p) { refused << p; });
    box.setText("1234");
    box.setSelection(1, 2);
    QApplication::clipboard()->setText("2.5");
    keyPaste(box, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box.text(), "1234");
    EXPECT_EQ(refused, QStringList{"12.54"});
}

// The editing keys are the box's, as in any box; the characters the filter keeps out stay out,
// whatever key types them. The keys come as the X server gives them: Ctrl and a letter type the
// letter's control character.
TEST_F(KeyFilterTest, TheEditingKeysWorkAndWhatTheFilterKeepsOutStaysOut) {
    const auto press = [](QLineEdit& box, Qt::Key key, Qt::KeyboardModifiers modifiers,
                          const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(&box, &event);
    };
    QLineEdit box;
    platform::filterKeysOf(&box, numerickeyfilter, [](const QString&) {});
    box.setText("1400");
    box.end(false);

    // Select all, then a digit typed over the selection replaces it.
    press(box, Qt::Key_A, Qt::ControlModifier, QString(QChar(1)));
    EXPECT_EQ(box.selectedText(), "1400");
    press(box, Qt::Key_2, Qt::NoModifier, "2");
    EXPECT_EQ(box.text(), "2");

    // Copy and cut.
    box.setText("35.5");
    box.setSelection(0, 2);
    press(box, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    EXPECT_EQ(QApplication::clipboard()->text(), "35");
    box.setSelection(2, 2);
    press(box, Qt::Key_X, Qt::ControlModifier, QString(QChar(24)));
    EXPECT_EQ(box.text(), "35");
    EXPECT_EQ(QApplication::clipboard()->text(), ".5");

    // Undo brings back what the cut took.
    press(box, Qt::Key_Z, Qt::ControlModifier, QString(QChar(26)));
    EXPECT_EQ(box.text(), "35.5");

    // A letter, a comma or a blank is kept out, with Shift or Ctrl and Alt (AltGr) too.
    box.end(false);
    for (const auto& [key, modifiers, text] :
         {std::tuple{Qt::Key_E, Qt::KeyboardModifiers(Qt::NoModifier), QString("e")},
          std::tuple{Qt::Key_E, Qt::KeyboardModifiers(Qt::ShiftModifier), QString("E")},
          std::tuple{Qt::Key_Comma, Qt::KeyboardModifiers(Qt::NoModifier), QString(",")},
          std::tuple{Qt::Key_Space, Qt::KeyboardModifiers(Qt::NoModifier), QString(" ")},
          std::tuple{Qt::Key_E, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier),
                     QString("€")}})
        press(box, key, modifiers, text);
    EXPECT_EQ(box.text(), "35.5");
}
