#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <optional>

#include "platform/Clock.h"
#include "platform/Forms.h"
#include "platform/MsgBox.h"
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

// The window afresh, 400 x 300, shown (not yet active); `area` is the usable area of its screen.
frmSelfUnload& shownWindow(QRect& area) {
    frmSelfUnload& w = frmSelfUnload::instance();
    w.resize(400, 300);
    w.show();
    area = w.screen() ? w.screen()->availableGeometry() : QRect();
    return w;
}

// Qt reports the window's frame at `at`, as the window manager put it there.
void reportFrameAt(QWidget& w, const QPoint& at) {
    w.windowHandle()->setFramePosition(at);
    QMoveEvent reported(w.windowHandle()->position(), w.pos());
    QCoreApplication::sendEvent(w.windowHandle(), &reported);
}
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

TEST(WindowPlacing, NothingIsAskedWhileTheWindowManagerPlacesAWindow) {
    // What Qt reported of Setup (1006 x 631 inside a frame of 1 px with a 20 px title bar) while
    // openbox placed it on a 1024 x 768 screen: at the corner where the manager's new frame stood
    // for a moment, before Qt knew the frame and once it did; then where the manager put it. A
    // position asked for on the strength of the corner goes out again with Setup's next size,
    // and the manager puts the window there, its title bar above the screen.
    const QRect screen(0, 0, 1024, 768);
    for (const bool placedByProgram : {false, true}) {
        SCOPED_TRACE(placedByProgram);
        platform::WindowPlacing placing;
        placing.shown();
        EXPECT_EQ(placing.moved({0, 0, 1006, 631}, screen), std::nullopt);
        EXPECT_EQ(placing.moved({-1, -20, 1008, 652}, screen), std::nullopt);
        EXPECT_EQ(placing.activated({8, 56, 1008, 654}, screen, placedByProgram), std::nullopt);
        // Placed, the window is the operator's: past the left edge it stays, a title bar above
        // the screen comes down just far enough to be reached.
        EXPECT_EQ(placing.moved({-242, 56, 1008, 654}, screen), std::nullopt);
        EXPECT_EQ(placing.moved({100, -50, 1008, 654}, screen), QPoint(100, 0));
        EXPECT_EQ(placing.moved({-200, -10, 1008, 654}, screen), QPoint(-200, 0));
        // Below a panel across the screen's top, to the panel's foot.
        EXPECT_EQ(placing.moved({100, 10, 1008, 654}, {0, 32, 1024, 736}), QPoint(100, 32));

        // Placed with its title bar off the screen, it is brought onto it once active.
        placing.shown();
        EXPECT_EQ(placing.activated({-30, -20, 1008, 654}, screen, placedByProgram),
                  placedByProgram ? QPoint(0, 0) : QPoint(8, 57));
    }
}

TEST_F(FormsTest, AWindowTheProgramDoesNotPlaceIsGivenNoPositionWhileTheWindowManagerPlacesIt) {
    // Given a position, a window asks for it again with every size it takes: the manager places
    // the window (centred on the main screen), and what Qt reports meanwhile (the manager's new
    // frame at the screen's corner) moves nothing.
    const QPoint unplaced = frmSelfUnload::instance().pos();
    QRect area;
    frmSelfUnload& w = shownWindow(area);
    ASSERT_FALSE(w.isActiveWindow());
    ASSERT_FALSE(area.isEmpty());
    EXPECT_EQ(w.pos(), unplaced);
    const QPoint corner(area.left() - 1, area.top() - 20);
    reportFrameAt(w, corner);
    EXPECT_EQ(w.frameGeometry().topLeft(), corner);
    EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
}

TEST_F(FormsTest, AWindowBroughtOnTheScreenIsTheWindowManagersToPlaceWhenShownAgain) {
    // The program's move keeps the window's title bar in reach, and would stay with the window
    // as a position it asks for: shown again, it has a native window afresh, which the manager
    // places. One the program never moved keeps its own.
    for (const bool dragged : {false, true}) {
        SCOPED_TRACE(dragged);
        QRect area;
        frmSelfUnload& w = shownWindow(area);
        DoEvents();
        ASSERT_TRUE(w.isActiveWindow());
        ASSERT_FALSE(area.isEmpty());
        if (dragged) {
            w.windowHandle()->setFramePosition(QPoint(area.left() + 50, area.top() - 20));
            DoEvents();
            ASSERT_GE(w.frameGeometry().top(), area.top());
        }
        const QPointer<QWindow> native(w.windowHandle());
        w.hide();
        w.show();
        DoEvents();
        EXPECT_EQ(native.isNull(), dragged);
        EXPECT_TRUE(w.isVisible());
        EXPECT_FALSE(w.testAttribute(Qt::WA_Moved));
        frmSelfUnload::unload();
    }
}

TEST_F(FormsTest, ATitleBarAboveTheScreenMovesOnItAndAWindowTheOperatorMovesStays) {
    // As the window manager may place one it is opening, before the window is active: its title
    // bar above the screen. A window the program placed keeps its place across; one left to be
    // centred is centred. Once the window is active, where it stands is the operator's: dragged
    // partly past the left edge, its title bar still in reach, it stays there; only a title bar
    // above the screen comes down, just far enough to be reached.
    for (const bool placedByProgram : {true, false}) {
        SCOPED_TRACE(placedByProgram);
        QRect area;
        frmSelfUnload& w = shownWindow(area);
        ASSERT_FALSE(w.isActiveWindow());
        ASSERT_FALSE(area.isEmpty());
        const QPoint above(area.left() + 100, area.top() - 20);
        if (placedByProgram) {
            w.move(above);
        } else {
            // The manager's placing reaches the window before it is made active.
            ASSERT_FALSE(w.testAttribute(Qt::WA_Moved));
            reportFrameAt(w, above);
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

        // Dragged (or placed by the manager after the window is active) with its title bar
        // above the screen: it comes down to the screen's top, where it was put across.
        w.windowHandle()->setFramePosition(QPoint(area.left() + 200, area.top() - 20));
        DoEvents();
        EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(area.left() + 200, area.top()));
        frmSelfUnload::unload();
    }
}

// A window manager that leaves the focus on the full-screen main window stacks a window that
// belongs to no other below it, unseen; one that belongs to the main window it keeps above it.
TEST_F(FormsTest, AWindowOrMessageBoxTheProgramOpensBelongsToTheMainWindow) {
    platform::Form mainWindow("frmMainWindow");
    mainWindow.setWindowFlags(Qt::Window);
    platform::setMainWindow(&mainWindow);
    mainWindow.showFullScreen();
    ASSERT_NE(mainWindow.windowHandle(), nullptr);

    frmSelfUnload& form = frmSelfUnload::instance();
    form.show();
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_EQ(form.windowHandle()->transientParent(), mainWindow.windowHandle()) << "a window";
    EXPECT_EQ(form.parentWidget(), nullptr) << "its owner stays";
    form.hide();

    // The real box, looked at and answered as soon as it is up (the looks end after some 5 s).
    platform::setMessageBoxHandler({});
    const QWindow* boxBelongsTo = nullptr;
    bool boxSeen = false;
    QTimer look;
    int looks = 0;
    QObject::connect(&look, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            boxSeen = true;
            boxBelongsTo = box->windowHandle()->transientParent();
            box->done(QMessageBox::Ok);
        }
        if (boxSeen || ++looks > 500) look.stop();
    });
    look.start(10);
    EXPECT_EQ(MsgBox("Check power connections.", vbOKOnly + vbInformation), vbOK);
    ASSERT_TRUE(boxSeen);
    EXPECT_EQ(boxBelongsTo, mainWindow.windowHandle()) << "a message box";
}
