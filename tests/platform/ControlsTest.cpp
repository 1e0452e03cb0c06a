#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "platform/ControlBinding.h"
#include "platform/Controls.h"
#include "platform/MsgBox.h"
#include "platform/Utilities.h"
#include "support/TarvikTest.h"

using namespace platform;

class ControlsTest : public TarvikTest {};

namespace {
int faultOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const RuntimeFault& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST_F(ControlsTest, TextBoxRaisesChangeOnlyWhenTheTextChanges) {
    TextBox box("a");
    int changes = 0;
    box.onChange = [&] { ++changes; };
    box.setText("a");
    box.setText("b");
    box.setText("b");
    box.setText("");
    EXPECT_EQ(changes, 2);
    // The length limit is the operator's: code keeps its whole text.
    box.setMaxLength(3);
    box.setText("ABCDEFG");
    EXPECT_EQ(box.Text(), "ABCDEFG");
}

TEST_F(ControlsTest, DropdownListSelectsByTextAndRaisesClickEveryTime) {
    ComboBox list(ComboBox::DropdownList, {"DEPTH", "TIME"});
    int clicks = 0;
    list.onClick = [&] { ++clicks; };
    list.setText("TIME");
    list.setText("TIME");
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(faultOf([&] { list.setText("SPEED"); }), errPropertyReadOnly);
    EXPECT_EQ(list.Text(), "TIME");
    EXPECT_EQ(faultOf([&] { list.setListIndex(2); }), errInvalidPropertyValue);
    list.setListIndex(-1);
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, DropdownComboTakesFreeTextAndFollowsAnEqualEntry) {
    ComboBox combo(ComboBox::DropdownCombo, {"None", "Steel", "PVC"});
    int changes = 0, clicks = 0;
    combo.onChange = [&] { ++changes; };
    combo.onClick = [&] { ++clicks; };
    combo.setText("Steel");
    EXPECT_EQ(combo.ListIndex(), 1);
    combo.setText("Stainless");
    EXPECT_EQ(combo.ListIndex(), -1);
    EXPECT_EQ(combo.Text(), "Stainless");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(clicks, 0);
    combo.setListIndex(2);
    EXPECT_EQ(combo.Text(), "PVC");
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(clicks, 1);
    combo.Clear();
    EXPECT_EQ(combo.ListCount(), 0);
    EXPECT_EQ(combo.Text(), "");
}

TEST_F(ControlsTest, CheckBoxClicksOnChangeAndRefusesOtherValues) {
    CheckBox box("x", 1);
    int clicks = 0;
    box.onClick = [&] { ++clicks; };
    box.setValue(1);
    box.setValue(0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(faultOf([&] { box.setValue(3); }), errInvalidPropertyValue);
    EXPECT_EQ(box.Value(), 0);
}

TEST_F(ControlsTest, OptionArrayKeepsOneOnAndClicksWithItsIndex) {
    OptionArray options({"a", "b", "c"});
    std::vector<int> clicked;
    options.onClick = [&](int i) { clicked.push_back(i); };
    EXPECT_EQ(options.selectedIndex(), -1);
    options[1].setValue(true);
    options[2].setValue(true);
    options[2].setValue(true);  // on again: Click again
    EXPECT_EQ(options.selectedIndex(), 2);
    EXPECT_FALSE(options[1].Value());
    EXPECT_EQ(clicked, (std::vector<int>{1, 2, 2}));
    options[2].setValue(false);
    EXPECT_EQ(options.selectedIndex(), -1);
    EXPECT_EQ(clicked.size(), 3u);
}

TEST_F(ControlsTest, TabStripClicksWithThePreviousTabOnlyWhenItChanges) {
    TabStrip strip({"A", "B", "C"});
    std::vector<int> previous;
    strip.onClick = [&](int p) { previous.push_back(p); };
    strip.setTab(0);
    strip.setTab(2);
    strip.setTab(1);
    EXPECT_EQ(previous, (std::vector<int>{0, 2}));
    EXPECT_EQ(faultOf([&] { strip.setTab(3); }), errInvalidPropertyValue);
}

TEST_F(ControlsTest, BoundWidgetsShowTheControlAndPassTheOperatorsChangesBack) {
    QWidget window;
    TextBox box("one");
    auto* edit = new QLineEdit(&window);
    bindControl(box, edit);
    EXPECT_EQ(edit->text(), "one");
    box.setText("two");
    box.setEnabled(false);
    EXPECT_EQ(edit->text(), "two");
    EXPECT_FALSE(edit->isEnabled());
    int changes = 0;
    box.onChange = [&] { ++changes; };
    Q_EMIT edit->textEdited("typed");
    EXPECT_EQ(box.Text(), "typed");
    EXPECT_EQ(changes, 1);

    ComboBox list(ComboBox::DropdownList, {"UP", "DOWN"});
    auto* combo = new QComboBox(&window);
    bindControl(list, combo);
    list.setText("DOWN");
    EXPECT_EQ(combo->currentIndex(), 1);
    Q_EMIT combo->activated(0);
    EXPECT_EQ(list.Text(), "UP");

    OptionArray options({"a", "b"});
    auto* first = new QRadioButton(&window);
    auto* second = new QRadioButton(&window);
    bindControl(options[0], first);
    bindControl(options[1], second);
    options[0].setValue(true);
    second->click();
    EXPECT_EQ(options.selectedIndex(), 1);
    EXPECT_FALSE(first->isChecked());
    second->click();  // clicking the option that is on leaves it on
    EXPECT_TRUE(second->isChecked());

    CheckBox check("c");
    auto* tick = new QCheckBox(&window);
    bindControl(check, tick);
    tick->click();
    EXPECT_EQ(check.Value(), 1);

    TabStrip strip({"A", "B"});
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, "A");
    tabs->addTab(new QWidget, "B");
    bindControl(strip, tabs);
    tabs->setCurrentIndex(1);
    EXPECT_EQ(strip.Tab(), 1);
    strip.setTab(0);
    EXPECT_EQ(tabs->currentIndex(), 0);
}

TEST_F(ControlsTest, KeyPressSeesEveryTypedCharacterAndDecidesWhatTheBoxTakes) {
    QWidget window;
    TextBox box("ab");
    auto* edit = new QLineEdit(&window);
    bindControl(box, edit);
    auto type = [&](Qt::Key key, const QString& text = {}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(edit, &press);
    };

    // Without a handler the box takes characters at the caret and backspace before it.
    edit->setCursorPosition(1);
    type(Qt::Key_X, "x");
    EXPECT_EQ(box.Text(), "axb");
    EXPECT_EQ(edit->text(), "axb");
    EXPECT_EQ(edit->cursorPosition(), 2);
    type(Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), "ab");
    EXPECT_EQ(edit->cursorPosition(), 1);

    // A handler sees each key's code; setting it to 0 consumes the key.
    std::vector<int> seen;
    box.onKeyPress = [&](int& key) {
        seen.push_back(key);
        if (key == 'q' || key == 13) key = 0;
    };
    type(Qt::Key_Q, "q");
    type(Qt::Key_Return, "\r");
    type(Qt::Key_C, "c");
    type(Qt::Key_Left);  // moves the caret, types nothing: not a KeyPress
    type(Qt::Key_Backspace);
    EXPECT_EQ(seen, std::vector<int>({'q', 13, 'c', 8}));
    // "c" went in after "a"; the caret moved back before "c", so backspace took the "a".
    EXPECT_EQ(box.Text(), "cb");
    EXPECT_EQ(edit->text(), "cb");
    EXPECT_EQ(edit->cursorPosition(), 0);

    // The model alone: MaxLength holds, backspace at the start does nothing.
    TextBox plain("12");
    plain.setMaxLength(2);
    plain.setSelStart(2);
    plain.KeyPress('3');
    EXPECT_EQ(plain.Text(), "12");
    plain.setSelStart(0);
    plain.KeyPress(8);
    EXPECT_EQ(plain.Text(), "12");
    EXPECT_EQ(faultOf([&] { plain.setSelStart(-1); }), errInvalidPropertyValue);
}

// A handler that builds its box's text itself (a serial number, a template's name, the editor's
// hole name) asks textAfterKey what a key makes of it: the key goes over the selection taken out.
TEST_F(ControlsTest, ARuleThatBuildsItsTextTakesTheKeyOverTheSelection) {
    // Letters, digits and dashes appended upper case at the end; any other key refused (the text
    // given back unchanged).
    const auto rule = [](int key) {
        return [key](const QString& text) {
            const QChar c(key);
            return c.isLetterOrNumber() || c == QLatin1Char('-') ? text + c.toUpper() : text;
        };
    };
    struct Case {
        const char* text;
        int selStart, selLength;
        int key;
        const char* after;
    } cases[] = {
        {"T-9x", 0, 4, 'T', "T"},      // the whole text selected, as Ctrl+A does
        {"T-9x", 2, 2, '1', "T-1"},    // the selection at the end
        {"BH-7", 0, 2, 'a', "-7A"},    // at the start: the rule appends at the end
        {"T-9x", 1, 2, 8, "Tx"},       // backspace takes the selection alone
        {"T-9x", 0, 4, '!', "T-9x"},   // a key the rule refuses leaves the text whole
        {"T-9x", 4, 0, '5', "T-9x5"},  // no selection: the rule sees the whole text
        {"T-9x", 4, 0, 8, "T-9x"},     // nor does backspace, which this rule refuses
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " key " + std::to_string(c.key));
        TextBox box(c.text);
        box.setSelection(c.selStart, c.selLength);
        EXPECT_EQ(box.textAfterKey(c.key, rule(c.key)), c.after);
        EXPECT_EQ(box.Text(), c.text);  // it only tells: the handler sets the text
    }
}

namespace {
// A key rule as the hole and serial boxes have: every key consumed, letters and digits appended
// upper case at the end, whatever the caret.
void appendUpperAlnum(TextBox& box, int& key) {
    const QChar c(key);
    key = 0;
    if (c.isLetterOrNumber() && c.unicode() < 128) box.setText(box.Text() + c.toUpper());
    box.setSelStart(int(box.Text().size()));
}
}  // namespace

TEST_F(ControlsTest, AnEditThatIsNoKeyReachesTheKeyRuleAsTypedKeys) {
    struct Case {
        const char* before;
        const char* edited;
        const char* after;
    } cases[] = {
        {"AB", "ABc-1!", "ABC1"},    // pasted at the end
        {"AB", "xAB", "ABX"},        // pasted before the text: appended as typed
        {"AB", "Ay\nzB", "ABYZ"},    // a line break pasted is no key
        {"AB-12", "AB2", "AB2"},     // a cut or a Delete only removes
        {"AB-12", "AQ2", "AB-12Q"},  // pasted over a selection, which stays as under a key
    };
    for (const Case& c : cases) {
        TextBox box(c.before);
        box.onKeyPress = [&box](int& key) { appendUpperAlnum(box, key); };
        box.operatorEdit(c.edited);
        EXPECT_EQ(box.Text(), c.after) << c.before << " -> " << c.edited;
    }
    // Without a handler an edit is taken whole.
    TextBox plain("ab");
    plain.operatorEdit("a-!b");
    EXPECT_EQ(plain.Text(), "a-!b");
}

TEST_F(ControlsTest, ANumberBoxRefusesWholeAnEditItsKeyFilterWouldChange) {
    struct Case {
        const char* before;
        const char* edited;
        const char* after;
        const char* refused;  // what the refusal is given; empty: taken
    } cases[] = {
        {"2", "23,5", "2", "23,5"},        // pasted at the end
        {"2", "1E4002", "2", "1E4002"},    // pasted before the text
        {"2.5", "212 m", "2.5", "212 m"},  // pasted over a selection
        {"2", "2-3.5", "2-3.5", ""},       // typed as it stands
        {"2", "2\t7\r\n", "27", ""},       // control characters are no keys
        {"2.5", "2", "2", ""},             // a cut only removes
    };
    for (const Case& c : cases) {
        TextBox box(c.before);
        int beeps = 0;
        platform::setBeepHandler([&] { ++beeps; });
        box.onKeyPress = [](int& key) { numerickeyfilter(key); };
        QStringList refused;
        box.onPasteRefused = [&](const QString& pasted) { refused << pasted; };
        box.operatorEdit(c.edited);
        EXPECT_EQ(box.Text(), c.after) << c.before << " -> " << c.edited;
        EXPECT_EQ(refused, *c.refused ? QStringList{c.refused} : QStringList())
            << c.before << " -> " << c.edited;
        EXPECT_LE(beeps, 1);
        platform::setBeepHandler([] {});
    }
    // Typing keeps the key filter as it is: a key it refuses is left out, no refusal.
    TextBox box("2");
    box.setSelStart(1);
    box.onKeyPress = [](int& key) { numerickeyfilter(key); };
    int refusals = 0;
    box.onPasteRefused = [&](const QString&) { ++refusals; };
    for (char c : {'E', '5', ','}) box.KeyPress(c);
    EXPECT_EQ(box.Text(), "25");
    EXPECT_EQ(refusals, 0);
}

TEST_F(ControlsTest, PasteAndDropInALineEditGoThroughTheBoxKeyRule) {
    QWidget window;
    TextBox box("AB");
    box.onKeyPress = [&box](int& key) { appendUpperAlnum(box, key); };
    auto* edit = new QLineEdit(&window);
    bindControl(box, edit);

    QGuiApplication::clipboard()->setText("c/d");
    edit->setCursorPosition(0);
    edit->paste();
    EXPECT_EQ(box.Text(), "ABCD");
    EXPECT_EQ(edit->text(), "ABCD");
    EXPECT_EQ(edit->cursorPosition(), 4);

    QMimeData dropped;
    dropped.setText("..e");
    QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drop);
    ASSERT_TRUE(drop.isAccepted());
    EXPECT_EQ(box.Text(), "ABCDE");
    EXPECT_EQ(edit->text(), "ABCDE");

    // A paste the rule refuses whole leaves the box and the line as they were.
    QGuiApplication::clipboard()->setText("../");
    edit->paste();
    EXPECT_EQ(box.Text(), "ABCDE");
    EXPECT_EQ(edit->text(), "ABCDE");
}

// A key typed over a selection replaces it in a box with a key rule, as in any box: Ctrl+A, then
// "0" in a number box gives "0", where it gave "01400" ("shift all depths on file by 01400 cms").
// The key rule still keeps out what it keeps out, and leaves the selection to a key it refuses.
TEST_F(ControlsTest, AKeyTypedOverASelectionReplacesIt) {
    QWidget window;
    TextBox box("1400");
    box.onKeyPress = [](int& key) { numerickeyfilter(key); };
    auto* edit = new QLineEdit(&window);
    bindControl(box, edit);
    const auto key = [edit](Qt::Key k, const QString& text,
                            Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
        QApplication::sendEvent(edit, &press);
    };
    key(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    ASSERT_EQ(edit->selectedText(), "1400");
    key(Qt::Key_E, "e");  // refused: the selection stays
    EXPECT_EQ(edit->selectedText(), "1400");
    key(Qt::Key_0, "0");
    EXPECT_EQ(box.Text(), "0");
    EXPECT_EQ(edit->text(), "0");
    EXPECT_EQ(edit->cursorPosition(), 1);

    // Part of the text, and backspace over a selection.
    box.setText("12345");
    edit->setSelection(1, 2);
    key(Qt::Key_9, "9");
    EXPECT_EQ(box.Text(), "1945");
    edit->setSelection(2, 2);
    key(Qt::Key_Backspace, "\b");
    EXPECT_EQ(box.Text(), "19");
    EXPECT_EQ(edit->cursorPosition(), 2);

    // The model alone: the selection goes with the text or the caret set.
    TextBox plain("abcd");
    plain.setSelection(1, 2);
    EXPECT_EQ(plain.unselectedText(), "ad");
    plain.setSelStart(1);
    EXPECT_EQ(plain.SelLength(), 0);
    plain.setSelection(0, 4);
    plain.setText("xy");
    EXPECT_EQ(plain.SelLength(), 0);
    EXPECT_EQ(faultOf([&] { plain.setSelection(0, -1); }), errInvalidPropertyValue);
}

TEST_F(ControlsTest, UpDownRaisesItsEventOnEveryClickWhateverItsValue) {
    QWidget window;
    UpDown spin;
    spin.setMax(1000);
    spin.setValue(1000);
    int ups = 0, downs = 0;
    spin.onUpClick = [&] { ++ups; };
    spin.onDownClick = [&] { ++downs; };
    QWidget* w = upDownWidget(spin, &window, "spin");
    auto* up = w->findChild<QToolButton*>("up");
    auto* down = w->findChild<QToolButton*>("down");
    ASSERT_TRUE(up && down);
    up->click();
    up->click();
    down->click();
    EXPECT_EQ(ups, 2);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(spin.Value(), 1000);
    spin.setEnabled(false);
    EXPECT_FALSE(w->isEnabled());
}

TEST_F(ControlsTest, AFaultInAHandlerRunByTheOperatorTakesTheErrorExit) {
    QWidget window;
    TextBox box;
    auto* edit = new QLineEdit(&window);
    bindControl(box, edit);
    box.onChange = [] { raiseFault(errDivisionByZero); };
    int exitNumber = 0;
    errorContext().ErrorTrapping = true;
    setErrorExitHandler([&](const RuntimeFault& f) {
        exitNumber = f.number();
        EndProgram(1);
    });
    EXPECT_EQ(expectProgramEnd([&] { Q_EMIT edit->textEdited("x"); }), 1);
    EXPECT_EQ(exitNumber, errDivisionByZero);
}
