#include <gtest/gtest.h>

#include <QPointer>

#include "platform/Forms.h"
#include "support/TarvikTest.h"

class FormsTest : public TarvikTest {};

namespace {
// A window that may unload itself while it is being shown.
class frmSelfUnload : public platform::Form, public platform::DefaultInstance<frmSelfUnload> {
  public:
    frmSelfUnload() : platform::Form("frmSelfUnload") {}
    void Form_Activate() override {
        ++activations;
        if (unloadOnActivate) unload();
    }
    bool unloadOnActivate = false;
    int activations = 0;
};
}  // namespace

TEST_F(FormsTest, AWindowUnloadedByItsOwnActivateIsNotShownAndIsDestroyedAfterwards) {
    frmSelfUnload& w = frmSelfUnload::instance();
    w.unloadOnActivate = true;
    QPointer<QDialog> alive(&w);
    w.showModal();  // no modal window expected
    EXPECT_TRUE(alive.isNull());
    EXPECT_FALSE(frmSelfUnload::isLoaded());
    EXPECT_EQ(frmSelfUnload::instance().activations, 0);  // a fresh instance
}

TEST_F(FormsTest, AWindowUnloadedWhileItsModalLoopRunsIsDestroyedWhenTheLoopEnds) {
    QPointer<QDialog> alive(&frmSelfUnload::instance());
    modal.expect("frmSelfUnload", [&](QDialog&) {
        EXPECT_TRUE(frmSelfUnload::unload());
        EXPECT_FALSE(alive.isNull()) << "still in its showing";
    });
    frmSelfUnload::instance().showModal();
    EXPECT_TRUE(alive.isNull());
}
