#pragma once
// The number boxes of a window, each typed into as the operator would and applied the way the
// operator applies it (its button, its Change, the window's OK): a text no value of the box can
// be is refused with a message naming the box and the value in force is kept; a sound number
// gives the value it always gave. No fault leaves the handler and the program never ends.
//
// A test program lists its window's boxes in one table and checks each:
//
//     const NumberBox boxes[] = {{"Setup", "Warning distance", "for the warning distance",
//                                 "4.5", "4.5", [&] { ... }, type, apply, value}, ...};
//     for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <functional>

#include "support/TarvikTest.h"

namespace testing_support {

struct NumberBox {
    QString window;  // as the operator names them: "Setup > Winch-Tool"
    QString box;     // "Warning distance"
    // What the refusal says of the box ("for the warning distance"): the message must hold it.
    QString refusalNames;
    QString sound;       // a sound number typed
    QString soundValue;  // the value in force after it, as `value` shows it
    // The window shown afresh with its value in force; called before each text.
    std::function<void()> open;
    // The text typed into the box.
    std::function<void(const QString&)> type;
    // The operator's action that takes the box's number.
    std::function<void()> apply;
    // The value in force, as text.
    std::function<QString()> value;
    // Texts refused besides the common ones (this box's own limits).
    QStringList alsoRefused = {};
    // Of the common texts, those this box takes as a number (its value may be as large as a
    // Double holds): applied with no refusal, no fault and no program end.
    QStringList taken = {};
    // For a window that shows its refusals on itself rather than in a message box: the refusal
    // it shows now, empty when none.
    std::function<QString()> shownRefusal = {};
};

// Texts that no number box takes: beyond a Double, beyond a Single, beyond every box's limits,
// and texts that are no number or are more than one.
inline const QStringList& unusableNumberTexts() {
    static const QStringList texts = {"1E400", "-1E400", "1E39", "99999999999999999999",
                                      "nan",   "3,5",    "12 m"};
    return texts;
}

// Runs the operator's action as the window's event runs it, telling whether a fault left it or
// the program ended.
inline void applyAsTheOperator(const NumberBox& b, const QString& text) {
    int ended = -1;
    try {
        ended = expectProgramEnd(b.apply);
    } catch (const platform::RuntimeFault& e) {
        ADD_FAILURE() << "fault " << e.number() << " (" << e.description().toStdString()
                      << ") left the handler with " << text.toStdString();
    }
    EXPECT_EQ(ended, -1) << "the program ended with " << text.toStdString();
}

inline void checkNumberBox(MsgBoxScript& msgbox, const NumberBox& b) {
    SCOPED_TRACE((b.window + " > " + b.box).toStdString());
    QStringList refused = unusableNumberTexts();
    for (const QString& text : b.taken) refused.removeAll(text);
    refused += b.alsoRefused;
    for (const QString& text : refused) {
        b.open();
        const QString before = b.value();
        const size_t shown = msgbox.shown().size();
        if (!b.shownRefusal) msgbox.expect(vbOK, b.refusalNames);
        b.type(text);
        applyAsTheOperator(b, text);
        if (b.shownRefusal) {
            EXPECT_EQ(msgbox.shown().size(), shown) << msgbox.transcript().toStdString();
            EXPECT_TRUE(b.shownRefusal().contains(b.refusalNames))
                << "no refusal of " << text.toStdString() << ": " << b.shownRefusal().toStdString();
        } else {
            ASSERT_EQ(msgbox.shown().size(), shown + 1)
                << "no refusal of " << text.toStdString() << ": "
                << msgbox.transcript().toStdString();
        }
        EXPECT_EQ(msgbox.pending(), 0) << text.toStdString();
        EXPECT_EQ(b.value(), before) << "the value in force changed with " << text.toStdString();
    }
    auto takenWithoutAWord = [&](const QString& text) {
        b.open();
        const size_t shown = msgbox.shown().size();
        b.type(text);
        applyAsTheOperator(b, text);
        EXPECT_EQ(msgbox.shown().size(), shown)
            << text.toStdString() << ": " << msgbox.transcript().toStdString();
        if (b.shownRefusal) {
            EXPECT_EQ(b.shownRefusal(), QString()) << text.toStdString();
        }
    };
    for (const QString& text : b.taken) takenWithoutAWord(text);
    takenWithoutAWord(b.sound);
    EXPECT_EQ(b.value(), b.soundValue) << "with " << b.sound.toStdString();
}

}  // namespace testing_support

using testing_support::checkNumberBox;
using testing_support::NumberBox;
