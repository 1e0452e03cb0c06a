#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "runs/frmDeviation.h"
#include "state/RunState.h"
#include "support/NumberBoxCases.h"
#include "support/TarvikTest.h"

class RunWindowsTest : public TarvikTest {};

TEST_F(RunWindowsTest, DeclinationIsTheNumberTyped) {
    const std::pair<const char*, float> cases[] = {
        {"12.5", 12.5f}, {"-3", -3.0f}, {"", 0.0f}, {"0.0", 0.0f}};
    for (const auto& c : cases) {
        // Named apart from the case: clang 14 captures no structured binding in a lambda.
        const char* text = c.first;
        const float degrees = c.second;
        frmDeviation& w = frmDeviation::instance();
        EXPECT_EQ(w.declination.Text(), "0.0");  // every showing starts from the design text
        modal.expect("frmDeviation", [&](QDialog&) {
            w.declination.setText(text);
            w.comcontinue->click();
        });
        w.showModal();
        EXPECT_FLOAT_EQ(runState().MagneticDeclination, degrees) << text;
        EXPECT_FALSE(frmDeviation::isLoaded()) << text;
    }
}

TEST_F(RunWindowsTest, DeclinationBoxTakesOnlyNumbersWithTheCaretAtTheEnd) {
    int beeps = 0;
    platform::setBeepHandler([&] { ++beeps; });
    frmDeviation& w = frmDeviation::instance();
    modal.expect("frmDeviation", [&](QDialog&) {
        EXPECT_EQ(w.declination.SelStart(), 3);
        for (char c : {'-', '1', 'x', '.', 'E', '5', '\b'}) w.declination.KeyPress(c);
        w.comcontinue->click();
    });
    runState().MagneticDeclination = 7.0f;
    msgbox.expect(vbOK, "Please enter a number from -360 to 360 for the declination.");
    w.showModal();
    EXPECT_EQ(beeps, 2);                                    // the two letters
    EXPECT_FLOAT_EQ(runState().MagneticDeclination, 7.0f);  // "0.0-1." is no number
    platform::setBeepHandler([] {});
}

TEST_F(RunWindowsTest, APasteTheDeclinationsKeysWouldNotTypeIsRefused) {
    frmDeviation& w = frmDeviation::instance();
    modal.expect("frmDeviation", [&](QDialog& d) {
        auto* line = d.findChild<QLineEdit*>("declination");
        ASSERT_NE(line, nullptr);
        line->end(false);
        // After the design text the keys would have made "0.01400" of "1E400".
        QApplication::clipboard()->setText("1E400");
        msgbox.expect(vbOK, "Please enter a number of at most 360 for the declination.");
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(line, &paste);
        EXPECT_EQ(w.declination.Text(), "0.0");
        EXPECT_EQ(line->text(), "0.0");
        ASSERT_FALSE(msgbox.shown().empty());
        EXPECT_EQ(msgbox.last().title, "Deviation tool");
        // A number pasted over the text is taken as typed.
        line->selectAll();
        QApplication::clipboard()->setText("-12.5");
        QApplication::sendEvent(line, &paste);
        EXPECT_EQ(w.declination.Text(), "-12.5");
        w.comcontinue->click();
    });
    w.showModal();
    EXPECT_EQ(msgbox.pending(), 0);
    EXPECT_FLOAT_EQ(runState().MagneticDeclination, -12.5f);
}

TEST_F(RunWindowsTest, TheDeclinationRefusesWhatNoAngleCanBe) {
    QString typed;
    const NumberBox boxes[] = {
        {"Deviation tool",
         "Declination",
         "for the declination.",
         "-12.25",
         "-12.25",
         [] { runState().MagneticDeclination = 3.0f; },
         [&](const QString& text) { typed = text; },
         [&] {
             // The window stays after a refusal; the script hides it.
             modal.expect("frmDeviation", [&](QDialog&) {
                 frmDeviation::instance().declination.setText(typed);
                 frmDeviation::instance().comcontinue->click();
             });
             frmDeviation::instance().showModal();
         },
         [] { return CStr(runState().MagneticDeclination); },
         {"361"}},
    };
    for (const NumberBox& b : boxes) checkNumberBox(msgbox, b);
}
