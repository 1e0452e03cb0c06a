#include <QLineEdit>

#include "platform/MsgBox.h"
#include "runs/frmDeviation.h"
#include "state/RunState.h"
#include "support/TarvikTest.h"

class RunWindowsTest : public TarvikTest {};

TEST_F(RunWindowsTest, DeclinationIsTheLeadingNumberOfTheText) {
    const std::pair<const char*, float> cases[] = {
        {"12.5", 12.5f}, {"-3", -3.0f}, {"1.2.3", 1.2f}, {"", 0.0f}, {"0.0", 0.0f}};
    for (const auto& [text, degrees] : cases) {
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
    w.showModal();
    EXPECT_EQ(beeps, 2);                                    // the two letters
    EXPECT_FLOAT_EQ(runState().MagneticDeclination, 0.0f);  // "0.0-1." reads 0
    platform::setBeepHandler([] {});
}
