// The main screen as a new user first meets it: what it shows from start-up on, checked on
// pictures of the screen at 1024 x 768 (left under the build folder's test artefacts).

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>

#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/ScreenHelpers.h"
#include "core/AppState.h"
#include "platform/Clock.h"
#include "platform/GdiObjects.h"
#include "platform/Settings.h"
#include "platform/StatusBar.h"
#include "support/IntroScreenTestView.h"

namespace {

// Whether the picture has dark (text) pixels inside `r`.
bool hasInk(const QImage& picture, const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (QColor(picture.pixel(x, y)).lightness() < 100) return true;
    return false;
}

// The rightmost column of `r` with dark pixels, or -1.
int lastInkColumn(const QImage& picture, const QRect& r) {
    for (int x = r.right(); x >= r.left(); --x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (QColor(picture.pixel(x, y)).lightness() < 100) return x;
    return -1;
}

QRect rectIn(const QWidget& screen, const QWidget& w) {
    return QRect(w.mapTo(&screen, QPoint(0, 0)), w.size());
}

TEST_F(ShellTest, TheOdometersNameTheStoredUnitsFromTheStart) {
    struct Case {
        const char* stored;
        const char* depth;
        const char* speed;
    };
    for (const Case c : {Case{nullptr, "Depth (metres)", "Speed (m/min)"},
                         Case{"Feet  ", " Depth (feet)", " Speed (ft/min)"}}) {
        SCOPED_TRACE(c.depth);
        platform::resetAllState();
        platform::setScreenFacts(platform::ScreenFacts{1024, 768, 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
        if (c.stored) SaveSetting("Tarvik", "WinchTool", "DepthUnits", c.stored);
        IntroScreen& screen = start();
        EXPECT_EQ(controls(screen).OdometerLabel[0]->text(), c.depth);
        EXPECT_EQ(controls(screen).OdometerLabel[1]->text(), c.speed);

        // As acquire mode shows them, before any visit to the setup window.
        setupsideframe(2530);
        const QImage picture = screen.grab().toImage();
        ASSERT_EQ(picture.size(), QSize(1024, 768));
        picture.save(artefactFolder() + "/main-screen-odometers-" +
                     QString(c.stored ? "feet" : "metres") + ".png");
        for (QLabel* caption : controls(screen).OdometerLabel)
            EXPECT_TRUE(hasInk(picture, rectIn(screen, *caption)))
                << caption->objectName().toStdString() << " shows no caption";
    }
}

TEST_F(ShellTest, StatusBarPanelsShowTheirTextsWhole) {
    // The box's line with the winch and the tool of a run, as acquire mode shows them. The
    // shipped database's longest winch and tool (W1000, K286) do not all fit on an 800-pixel
    // screen beside the search's failure: the winch gives way, the box's line and the tool stay
    // whole.
    const QString notFound = "No Vek device found on COM1 or COM2";
    const QString found = "Vek4 on COM1   (Firmware V4.07)";
    const QString w500 = "W500  Minilog 500 m winch  SN-5001 ";
    const QString k289 = "K289    Gamma - SP - resistivity  SN-28917 ";
    const QString w1000 = "W1000  Corvan 1000 m electric winch  SN-5001 ";
    const QString k286 = "K286    Fluid conductivity - temperature - gamma  SN-1017 ";
    struct Case {
        QSize size;
        QString box, winch, tool;
        bool winchWhole;
    };
    const Case cases[] = {
        {QSize(800, 600), notFound, w500, k289, true},
        {QSize(1024, 768), notFound, w500, k289, true},
        {QSize(1280, 1024), notFound, w500, k289, true},
        {QSize(800, 600), notFound, w1000, k286, false},
        {QSize(800, 600), found, w1000, k286, false},
        {QSize(1280, 1024), notFound, w1000, k286, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.width());
        SCOPED_TRACE(c.winch.left(5).toStdString());
        SCOPED_TRACE(c.box.toStdString());
        platform::resetAllState();
        platform::setScreenFacts(platform::ScreenFacts{c.size.width(), c.size.height(), 96, 24});
        ASSERT_TRUE(platform::ensureProgramFolder());
        IntroScreen& screen = start();
        platform::StatusBar& bar = *controls(screen).StatusBar1;
        screen.showStatus(c.box, "imgmap");
        bar.setPanelText(2, c.winch);
        bar.setPanelText(3, c.tool);
        // On the smallest screen the texts close up their runs of blanks to fit whole.
        const bool small = c.size.width() == 800;
        const auto closedUp = [](QString t) {
            while (t.contains("  ")) t.replace("  ", " ");
            return t;
        };

        const QImage picture = screen.grab().toImage();
        ASSERT_EQ(picture.size(), c.size);
        picture.save(artefactFolder() + QString("/main-screen-status-panels-%1x%2-%3.png")
                                            .arg(c.size.width())
                                            .arg(c.size.height())
                                            .arg(c.winch.left(c.winch.indexOf(' '))));
        for (int panel = 1; panel <= 3; ++panel) {
            auto* text = bar.findChild<QLabel*>(QString("panel%1text").arg(panel));
            ASSERT_TRUE(text);
            const QRect shown = rectIn(screen, *text);
            const int advance = text->fontMetrics().horizontalAdvance(text->text().trimmed());
            EXPECT_GE(shown.width(), advance) << panel;
            const int last = lastInkColumn(picture, shown);
            EXPECT_LT(last, shown.right()) << panel;
            if (panel == 2 && !c.winchWhole) {
                // Shortened in its middle: the winch's code and serial number stay in view.
                EXPECT_TRUE(text->text().startsWith("W1000")) << text->text().toStdString();
                EXPECT_TRUE(text->text().endsWith(" SN-5001")) << text->text().toStdString();
                continue;
            }
            // Whole, and drawn to its end inside its panel.
            EXPECT_EQ(text->text(), small ? closedUp(bar.panelText(panel)) : bar.panelText(panel))
                << panel;
            EXPECT_GE(last, shown.left() + advance - 12) << panel << ": text cut";
        }
    }
}

TEST_F(ShellTest, AStatusTextTooLongForTheScreenKeepsItsEnds) {
    platform::setScreenFacts(platform::ScreenFacts{800, 600, 96, 24});
    IntroScreen& screen = start();
    platform::StatusBar& bar = *controls(screen).StatusBar1;
    const QString tool = "K120    Fluid conductivity - temperature - gamma  SN-12019 ";
    screen.showStatus("No Vek device found on COM1 or COM2", "imgmap");
    bar.setPanelText(2, "W1000  Corvan 1000 m electric winch  SN-10002 ");
    bar.setPanelText(3, tool);
    EXPECT_EQ(bar.panelText(3), tool);
    auto* shown = bar.findChild<QLabel*>("panel3text");
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->text().startsWith("K120")) << shown->text().toStdString();
    EXPECT_TRUE(shown->text().trimmed().endsWith(" SN-12019")) << shown->text().toStdString();
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text().trimmed()), shown->width());
    // The winch gives way first, and keeps its code and serial number in view.
    auto* winch = bar.findChild<QLabel*>("panel2text");
    ASSERT_TRUE(winch);
    EXPECT_TRUE(winch->text().startsWith("W1000")) << winch->text().toStdString();
    EXPECT_TRUE(winch->text().endsWith(" SN-10002")) << winch->text().toStdString();
    EXPECT_NE(winch->text(), "W1000 Corvan 1000 m electric winch SN-10002 ");
    EXPECT_LE(winch->fontMetrics().horizontalAdvance(winch->text().trimmed()), winch->width());
    // The bar is used whole, and not beyond.
    int used = 0;
    for (int panel = 1; panel <= 3; ++panel) used += bar.panelWidth(panel);
    EXPECT_LE(used + 4, bar.width());
}

TEST_F(ShellTest, ViewToolsAreHiddenBeforeTheScreenIsFirstPainted) {
    // The screen is loaded, not shown, before the start-up's menu state runs.
    IntroScreen& screen = IntroScreen::instance();
    ASSERT_FALSE(screen.isVisible());
    ASSERT_FALSE(appState().StartupDone);
    for (const char* view : {"MB-Fluid", "MB-Sonic", "MB-Bullseye"}) {
        auto* action = controls(screen).mainbuttons->findChild<QAction*>(view);
        ASSERT_TRUE(action) << view;
        EXPECT_FALSE(action->isVisible()) << view;
    }
    screen.Form_Activate();
    // The sonic tool is the sonic run's; the start-up does not show it.
    EXPECT_FALSE(controls(screen).mainbuttons->findChild<QAction*>("MB-Sonic")->isVisible());
}

namespace {
// The window-system states a window is shown in, one entry per showing.
struct ShowRecorder : QObject {
    std::vector<std::pair<Qt::WindowStates, QSize>> shown;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show) {
            auto* w = static_cast<QWidget*>(o);
            shown.emplace_back(w->windowState(), w->size());
        }
        return false;
    }
};
}  // namespace

TEST_F(ShellTest, TheMainWindowIsShownOnceInItsFinalState) {
    // A window mapped small and changed at once races the window manager, which may leave it
    // unmapped: the start-up shows it once, laid out and covering the screen.
    ShowRecorder recorder;
    IntroScreen& screen = IntroScreen::instance();
    screen.installEventFilter(&recorder);
    start();
    screen.removeEventFilter(&recorder);
    ASSERT_EQ(recorder.shown.size(), 1u);
    const auto& [state, size] = recorder.shown.front();
    const QSize measured(appState().ScreenWidth / appState().TwipsPerPixelX,
                         appState().ScreenHeight / appState().TwipsPerPixelY);
    EXPECT_TRUE(state.testFlag(Qt::WindowFullScreen) || size == measured)
        << size.width() << "x" << size.height();
    EXPECT_TRUE(screen.isVisible());
}

TEST_F(ShellTest, HelpWithoutItsFileIsVisiblyUnavailable) {
    QStringList opened;
    IntroScreen& screen = start();
    introScreenHooks().frmDiagnostics = [&] { opened << "frmDiagnostics"; };
    auto* help = screen.findChild<QMenu*>("ch-help");
    ASSERT_TRUE(help);
    const auto action = [&](const char* key) { return screen.findChild<QAction*>(key); };
    help->popup(screen.mapToGlobal(QPoint(120, 20)));
    DoEvents();
    ASSERT_TRUE(action("Help-contents"));
    EXPECT_FALSE(action("Help-contents")->isEnabled());
    EXPECT_EQ(action("Help-contents")->toolTip(), "Not available in this version");
    // A click on it does nothing at all, not even a half of what it would do.
    appState().ReviewLogsShown = true;
    controls(screen).controlbar.click("Help-contents");
    EXPECT_TRUE(appState().ReviewLogsShown) << "the review was cleared for no help";
    // Every command whose window the shell installs is offered as the operator would expect.
    for (const char* key :
         {"Help-about", "Help-diagnostics", "Help-demo", "File-open", "File-batch"}) {
        EXPECT_TRUE(action(key)->isEnabled()) << key;
        EXPECT_NE(action(key)->toolTip(), "Not available in this version") << key;
    }

    // As the operator sees the menu: the unavailable entry in grey, the others in black.
    const QImage menu = help->grab().toImage();
    QImage picture = screen.grab().toImage();
    {
        QPainter p(&picture);
        p.drawImage(help->pos() - screen.pos(), menu);
    }
    ASSERT_EQ(picture.size(), QSize(1024, 768));
    picture.save(artefactFolder() + "/main-screen-help-menu.png");
    EXPECT_FALSE(hasInk(menu, help->actionGeometry(action("Help-contents"))));
    EXPECT_TRUE(hasInk(menu, help->actionGeometry(action("Help-diagnostics"))));
    EXPECT_TRUE(hasInk(menu, help->actionGeometry(action("Help-about"))));
    help->hide();
    controls(screen).controlbar.click("Help-diagnostics");
    EXPECT_EQ(opened, QStringList({"frmDiagnostics"}));
}

TEST_F(ShellTest, CalibrateTestIsOfferedAndOpensItsWindow) {
    QStringList opened;
    IntroScreen& screen = start();
    introScreenHooks().frmCalibTest = [&] { opened << "frmCalibTest"; };
    controls(screen).controlbar.changed();
    auto* calib = controls(screen).mainbuttons->findChild<QAction*>("MB-CalibTest");
    ASSERT_TRUE(calib);
    EXPECT_TRUE(calib->isEnabled());
    EXPECT_EQ(calib->toolTip(), "Calibrate or test a tool");
    controls(screen).controlbar.click("MB-CalibTest");
    DoEvents();
    EXPECT_EQ(opened, QStringList({"frmCalibTest"}));
}

// At first start nothing is plotted: Print is not offered, and a click prints nothing (it used
// to open a file of no name and end the program on "File not found").
TEST_F(ShellTest, PrintIsNotOfferedBeforeAFileIsDrawn) {
    QStringList printed;
    introScreenHooks().doprintlog = [&](const QString& path) { printed << path; };
    IntroScreen& screen = start();
    platform::ControlBar& bar = controls(screen).controlbar;
    auto* print = controls(screen).mainbuttons->findChild<QAction*>("MB-Print");
    ASSERT_TRUE(print);
    EXPECT_FALSE(print->isEnabled());
    bar.click("MB-Print");
    DoEvents();
    EXPECT_TRUE(printed.isEmpty());
    EXPECT_TRUE(msgbox.shown().empty()) << qPrintable(msgbox.transcript());
}

// The box-search switch read at start-up shows on the toolbar's tick.
TEST_F(ShellTest, TheStoredSearchSwitchShowsOnTheToolbarTick) {
    SaveSetting("Tarvik", "Setup", "Search", "False");
    IntroScreen& screen = start();
    EXPECT_FALSE(appState().VekSearch);
    EXPECT_EQ(controls(screen).controlbar.Bands("ch-setup").Tools("Setup-Veksearch").Picture(),
              "img_tickno");
}

}  // namespace

TEST_F(ShellTest, TheProgramDrawsItsWindowsInTheFaceTheyWereLaidOutFor) {
    // A desktop whose sans-serif is wider (DejaVu Sans here) must not widen the windows' type:
    // the factory lists and the run panel's captions were fitted in the Arial metrics.
    struct RestoreFace {
        ~RestoreFace() { platform::useWindowsFace(); }
    } restore;
    QApplication::setFont(QFont("DejaVu Sans", 9));
    IntroScreen& screen = start();
    EXPECT_EQ(QApplication::font().family(), "Liberation Sans");
    EXPECT_EQ(QApplication::font().pointSize(), 9);
    EXPECT_EQ(screen.font().family(), "Liberation Sans");
}
