// A panel that holds the pointer: while it is shown the pointer cannot leave it and a press
// outside reaches nothing; its release, or the panel going, frees the pointer.

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>

#include "platform/CursorClip.h"
#include "platform/ErrorTrap.h"
#include "support/TarvikTest.h"

namespace {

// The panel covers x 50 to 169 and y 40 to 119 of the window, and the button starts at (250, 200),
// so the two never overlap and a press on the button is always a press outside the panel.
class CursorClipTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        window.setGeometry(100, 100, 400, 300);
        panel = new QWidget(&window);
        panel->setGeometry(50, 40, 120, 80);
        outside = new QPushButton("Elsewhere", &window);
        outside->setGeometry(250, 200, 100, 30);
        window.show();
        // The pointer starts in the window but outside the panel, so finding it inside after the
        // clip shows that the clip moved it.
        QCursor::setPos(window.mapToGlobal(QPoint(5, 5)));
    }
    void TearDown() override {
        // The clip outlives a single call, so it is released here, while the window that owns the
        // panel still exists, even when a test stopped early.
        releasecursorclip();
        TarvikTest::TearDown();
    }
    // Handling one event can queue another, so the queue is run three times before a test looks at
    // the result.
    static void settle() {
        for (int n = 0; n < 3; ++n) QApplication::processEvents();
    }
    QWidget window;
    QWidget* panel = nullptr;
    QPushButton* outside = nullptr;
};

TEST_F(CursorClipTest, ThePointerIsKeptInsideThePanelUntilReleased) {
    clipcursortocontrol(*panel);
    const QRect area = cursorClipRect();
    EXPECT_EQ(area, QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()));
    // Brought in at once, and put back after any move out of it.
    EXPECT_TRUE(area.contains(QCursor::pos())) << QCursor::pos().x() << "," << QCursor::pos().y();
    // QRect's bottomRight is the last point inside: for this 120 by 80 panel, 119 right of and 79
    // below its top left. A point 200 beyond it both ways has that corner as its nearest point
    // inside.
    QCursor::setPos(area.bottomRight() + QPoint(200, 200));
    settle();
    EXPECT_EQ(QCursor::pos(), area.bottomRight());

    releasecursorclip();
    EXPECT_TRUE(cursorClipRect().isNull());
    QCursor::setPos(area.bottomRight() + QPoint(200, 200));
    settle();
    EXPECT_EQ(QCursor::pos(), area.bottomRight() + QPoint(200, 200));
}

TEST_F(CursorClipTest, APressOutsideThePanelReachesNoControl) {
    int clicks = 0;
    QObject::connect(outside, &QPushButton::clicked, [&] { ++clicks; });
    const auto click = [&] {
        const QPointF local(10, 10);
        const QPointF global = outside->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(outside, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(outside, &release);
    };
    clipcursortocontrol(*panel);
    click();
    EXPECT_EQ(clicks, 0);
    releasecursorclip();
    // The same events now count, which shows that the clip stopped the first click and not a badly
    // built event.
    click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CursorClipTest, APanelHiddenOrGoneFreesThePointer) {
    clipcursortocontrol(*panel);
    panel->hide();
    settle();
    EXPECT_TRUE(cursorClipRect().isNull());

    panel->show();
    clipcursortocontrol(*panel);
    // No release is called here or after the hide above: the clip has to end by itself.
    delete panel;
    panel = nullptr;
    settle();
    EXPECT_TRUE(cursorClipRect().isNull());
}

// A fault while a panel holds the pointer frees it before the fault is reported, so the error
// window can be answered with the mouse.
TEST_F(CursorClipTest, AFaultFreesThePointerBeforeItIsReported) {
    using namespace platform;
    clipcursortocontrol(*panel);
    ASSERT_FALSE(cursorClipRect().isNull());
    errorContext().ErrorTrapping = true;
    // Starts true, so the test also fails if the handler never runs.
    bool heldWhenReported = true;
    setErrorExitHandler([&](const RuntimeFault&) {
        heldWhenReported = !cursorClipRect().isNull();
        EndProgram(1);
    });
    EXPECT_EQ(expectProgramEnd([] { handleEvent([] { throw RuntimeFault(errFileNotFound); }); }),
              1);
    EXPECT_FALSE(heldWhenReported);
    // The handler refers to a local of this test, so it is taken out before that local goes.
    setErrorExitHandler({});
}

TEST_F(CursorClipTest, AControlNotOnTheScreenHoldsNothing) {
    window.hide();
    clipcursortocontrol(*panel);
    // The rectangle is still set for a hidden panel; what must not happen is the pointer being put
    // back into it.
    EXPECT_FALSE(cursorClipRect().isNull());
    const QPoint far = cursorClipRect().bottomRight() + QPoint(300, 300);
    QCursor::setPos(far);
    settle();
    EXPECT_EQ(QCursor::pos(), far);
}

}  // namespace
