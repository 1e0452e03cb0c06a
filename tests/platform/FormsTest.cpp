#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include "platform/Clock.h"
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

TEST(FormPlacement, ATitleBarOffTheScreenIsBroughtOnIt) {
    const QRect screen(0, 0, 1024, 768);
    struct Case {
        const char* name;
        QRect frame;
        QPoint at;
    } cases[] = {
        {"on the screen", {100, 50, 600, 400}, {100, 50}},
        {"title bar above the top", {9, -20, 1008, 658}, {9, 0}},
        {"left of the left edge", {-30, 100, 600, 400}, {0, 100}},
        {"both", {-5, -40, 600, 400}, {0, 0}},
        {"taller than the screen", {0, -60, 1008, 900}, {0, 0}},
        {"reaching past the bottom", {100, 500, 600, 400}, {100, 500}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::framePlacedOnScreen(c.frame, screen), c.at) << c.name;
    // A screen whose usable area starts below a panel.
    EXPECT_EQ(platform::framePlacedOnScreen({50, 10, 600, 400}, {0, 32, 1024, 736}),
              QPoint(50, 32));
}

TEST_F(FormsTest, ATitleBarAboveTheScreenMovesOnItAndAWindowTheOperatorMovesStays) {
    // As the window manager may place one it is opening, before the window is active: its title
    // bar above the screen. A window the program placed keeps its place across; one left to be
    // centred is centred. Once the window is active, where it stands is the operator's: dragged
    // partly past the left edge, its title bar still in reach, it stays there; only a title bar
    // above the screen is brought back.
    for (const bool placedByProgram : {true, false}) {
        SCOPED_TRACE(placedByProgram);
        frmSelfUnload& w = frmSelfUnload::instance();
        w.resize(400, 300);
        w.show();
        ASSERT_FALSE(w.isActiveWindow());
        ASSERT_NE(w.screen(), nullptr);
        const QRect area = w.screen()->availableGeometry();
        const QPoint above(area.left() + 100, area.top() - 20);
        if (placedByProgram) {
            w.move(above);
        } else {
            // The manager's placing reaches the window before it is made active.
            ASSERT_FALSE(w.testAttribute(Qt::WA_Moved));
            w.windowHandle()->setFramePosition(above);
            QMoveEvent placed(w.windowHandle()->position(), w.pos());
            QCoreApplication::sendEvent(w.windowHandle(), &placed);
        }
        DoEvents();
        ASSERT_TRUE(w.isActiveWindow());
        QRect centred = w.frameGeometry();
        centred.moveCenter(area.center());
        EXPECT_EQ(w.frameGeometry().topLeft(),
                  placedByProgram ? QPoint(area.left() + 100, area.top()) : centred.topLeft());
        EXPECT_EQ(w.testAttribute(Qt::WA_Moved), placedByProgram);

        const QPoint dragged(area.left() - 120, area.top() + 40);
        w.windowHandle()->setFramePosition(dragged);
        DoEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(), dragged);

        // The manager's placing can come after the window is active: a title bar above the
        // screen is no one's to reach, and is brought back as on opening.
        w.windowHandle()->setFramePosition(QPoint(area.left() - 1, area.top() - 20));
        DoEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(),
                  placedByProgram ? area.topLeft() : centred.topLeft());
        frmSelfUnload::unload();
    }
}
