/*
 * Exercises the setup window from its first creation, through showing, OK, Cancel, closing and
 * unloading, and checks what each way out leaves in the settings, the store and the recorded hook
 * calls. Where the window is to show, a handler is queued with modal.expect before showModal is
 * called; it runs once the lists have loaded and has to end the showing itself. The controls are
 * reached partly through the window and partly through setupModel(), whose values outlive a
 * showing and even the window, so a test can fill a box first and read it afterwards. Later tests
 * write small tool and winch databases first and follow the chosen equipment through the same
 * showings.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "core/AppState.h"
#include "core/RegistrySettings.h"
#include "equipment/EquipmentFixtures.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolWinchData.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "setup/SetupHooks.h"
#include "setup/frmSetup.h"
#include "state/LinkState.h"
#include "support/ScreenRecorders.h"
#include "support/TarvikTest.h"

namespace {
// The default tells a key that was not written from one stored as empty text: after a Cancel the
// tests expect "<missing>", while OK with no tool chosen must store "".
QString stored(const char* section, const char* key) {
    return GetSetting("Tarvik", section, key, "<missing>");
}
// The cast is unchecked, so it holds just for a dialog that was announced to modal.expect under
// the name "frmSetup".
frmSetup& setupWindow(QDialog& d) {
    return static_cast<frmSetup&>(d);
}
}  // namespace

// Fixture for the window's tests. The hooks that would reach other windows and the main screen are
// replaced by recorders, so a test reads what the window asked for from a list of texts.
class frmSetupTest : public TarvikTest {
  protected:
    // The current tool and winch reach the store as the program's start-up wires them.
    void SetUp() override {
        TarvikTest::SetUp();
        installStoredEquipment();
        recordHooks();
    }
    // One entry per recorded hook call, with its argument after the name where there is one, as in
    // "setunitlabels 1" or "holename BH-3". called() compares whole entries, so the argument has
    // to be given too.
    QStringList calls;
    void recordHooks() { testing_support::recordSetupHooks(calls); }
    bool called(const QString& what) const { return calls.contains(what); }
    // Shows the window at 1024 x 768 on the factory tool list and hands its picture to `check`.
    void onToolDatabasePage(const std::function<void(frmSetup&, const QImage&)>& check) {
        // A failed ASSERT leaves this helper but not the test that called it. The tests using it
        // do nothing after the call, so no later step runs on a window that was not shown.
        ASSERT_TRUE(platform::ensureProgramFolder());  // the shipped factory database
        recordHooks();
        frmSetup& w = frmSetup::instance();
        w.resize(1024, 768);
        w.TbSetup.setTab(frmSetup::tabWinchTool);
        modal.expect("frmSetup", [&](QDialog& d) {
            frmSetup& f = setupWindow(d);
            // Choosing the winch and tool tab puts WTTab back to its first page, so page 2 has to
            // be picked after that tab is set.
            setupModel().WTTab.setTab(2);  // the tool database
            // Lets the pending events of the page change run before the picture is taken.
            DoEvents();
            EXPECT_GT(f.toollist.ListCount(), 0);
            check(f, f.grab().toImage());
            f.comcancel.Click();
        });
        w.showModal();
    }
    // Shows the window and presses a button once it has loaded.
    void showAndPress(platform::CommandButton frmSetup::*which) {
        // Taking the button as a pointer to member lets one helper serve both OK and Cancel. The
        // press has to come from the handler, since showModal does not return until the window is
        // left.
        modal.expect("frmSetup", [which](QDialog& d) {
            frmSetup& w = setupWindow(d);
            EXPECT_FALSE(w.loading());
            EXPECT_TRUE((w.*which).Enabled());
            (w.*which).Click();
        });
        frmSetup::instance().showModal();
    }
};

TEST_F(frmSetupTest, LoadsHiddenOnFirstTouchWithDrivesDatesAndFirstTabs) {
    // Has to come before the first instance() call, because that call is what creates the window.
    EXPECT_FALSE(frmSetup::isLoaded());
    frmSetup& w = frmSetup::instance();
    EXPECT_TRUE(frmSetup::isLoaded());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "   Setup ");
    ASSERT_GE(setupModel().filedrive.ListCount(), 1);
    EXPECT_EQ(setupModel().filedrive.List(0), root());
    EXPECT_EQ(setupModel().filedrive.ListIndex(), 0);
    EXPECT_EQ(w.TbSetup.Tab(), 0);
    EXPECT_EQ(w.TbSetup.Tabs(), 8);
    EXPECT_EQ(w.TbSetup.TabCaption(1), "Hole ");
    EXPECT_EQ(setupModel().Loggingdate.Caption(), Format(Now(), "dd-mmm-yyyy"));
    EXPECT_EQ(setupModel().Loggingday.Caption(), Format(Now(), "dddd"));
    // The load ran as the window's own routine and put the caller's context back.
    EXPECT_EQ(platform::errorContext().FormContext, "");
    EXPECT_EQ(platform::errorContext().RoutineName, "");
}

TEST_F(frmSetupTest, StandbyBlinksUntilTheFirstShowingHasLoaded) {
    frmSetup& w = frmSetup::instance();
    EXPECT_TRUE(w.timerstandby.Enabled());
    EXPECT_EQ(w.timerstandby.Interval(), 350);
    const QColor first = w.lbstandby.ForeColor();
    EXPECT_EQ(first, QColor(255, 0, 0));
    // One interval turns red to yellow and the next turns it back, so a whole blink lasts 2 x 350
    // = 700 ms.
    clock().advance(350);
    EXPECT_EQ(w.lbstandby.ForeColor(), QColor(255, 255, 0));
    clock().advance(350);
    EXPECT_EQ(w.lbstandby.ForeColor(), QColor(255, 0, 0));

    modal.expect("frmSetup", [](QDialog& d) {
        frmSetup& f = setupWindow(d);
        // When the handler runs, the OK has already been shown and hidden again. The label keeps
        // its last caption while invisible, which is why " OK... " can still be read here.
        EXPECT_FALSE(f.timerstandby.Enabled());
        EXPECT_FALSE(f.lbstandby.Visible());
        EXPECT_FALSE(f.imgstandby.Visible());
        EXPECT_EQ(f.lbstandby.Caption(), " OK... ");
        EXPECT_TRUE(f.cmdclose.Enabled());
        EXPECT_TRUE(f.comcancel.Enabled());
        EXPECT_TRUE(f.TbSetup.Enabled());
        f.comcancel.Click();
    });
    const qint64 before = clock().elapsedMs();
    w.showModal();
    // A lower bound, measured on clock(): the OK alone stands for 500 ms, and whatever else the
    // showing waits for may add to it.
    EXPECT_GE(clock().elapsedMs() - before, 500);
}

TEST_F(frmSetupTest, EveryShowingShowsTheStandbyPictureWhileItLoads) {
    recordHooks();
    std::vector<bool> pictureWhileLoading;
    // The window calls this hook in the middle of loading, which makes it a probe into that
    // moment. It is set after recordHooks(), which would otherwise put its own recorder in this
    // place.
    setupHooks().clearlogdisplay = [&] {
        pictureWhileLoading.push_back(frmSetup::instance().imgstandby.Visible());
    };
    showAndPress(&frmSetup::comcancel);
    showAndPress(&frmSetup::comcancel);
    // Two entries mean the hook ran once in each of the two showings, and both must be true: a
    // picture shown for the first loading alone would give {true, false}.
    EXPECT_EQ(pictureWhileLoading, std::vector<bool>({true, true}));
    EXPECT_FALSE(frmSetup::instance().imgstandby.Visible());
}

TEST_F(frmSetupTest, TheOperatorSeesTheWindowLoadBehindItsStandbyIndicator) {
    recordHooks();
    frmSetup& w = frmSetup::instance();
    w.resize(1024, 768);
    bool shownWhileLoading = false;
    QImage whileLoading;
    QRect indicator;
    // Everything about the loading state is captured inside the hook, since by the time the modal
    // handler runs the indicator is hidden. The label's corner is mapped to window coordinates
    // because the grabbed picture is of the whole window.
    setupHooks().clearlogdisplay = [&] {
        shownWhileLoading = w.isVisible();
        whileLoading = w.grab().toImage();
        for (QLabel* l : w.findChildren<QLabel*>())
            if (l->text() == "STANDBY .. loading data ..")
                indicator = QRect(l->mapTo(&w, QPoint(0, 0)), l->size());
    };
    showAndPress(&frmSetup::comcancel);
    EXPECT_TRUE(shownWhileLoading) << "the lists loaded before the window showed";
    ASSERT_FALSE(whileLoading.isNull());
    // A default QRect is not valid, so this stops the test if no label carried the loading text,
    // before the scan below runs over an empty area.
    ASSERT_TRUE(indicator.isValid());
    whileLoading.save(artefactFolder() + "/frmSetup-loading.png");
    // The indicator's light red letters are on the picture.
    int red = 0;
    for (int y = indicator.top(); y <= indicator.bottom(); ++y)
        for (int x = indicator.left(); x <= indicator.right(); ++x) {
            const QColor c(whileLoading.pixel(x, y));
            // Pure red (255, 0, 0) passes, while the blink's yellow (255, 255, 0) fails on its
            // green part, so the count takes in red letters and neither the other phase nor a pale
            // background.
            if (c.red() > 200 && c.green() < 90 && c.blue() < 90) ++red;
        }
    EXPECT_GT(red, 20);
}

TEST_F(frmSetupTest, TheOkAfterLoadingStaysGreenForItsHalfSecond) {
    recordHooks();
    frmSetup& w = frmSetup::instance();
    std::vector<std::pair<QString, QColor>> seen;
    // Looks at the label every 50 ms while showModal runs, and keeps caption and colour together
    // so that the blinking samples of the loading can be told from those of the OK.
    platform::Timer sampler(
        [&] {
            if (w.lbstandby.Visible())
                seen.push_back({w.lbstandby.Caption(), w.lbstandby.ForeColor()});
        },
        50);
    sampler.setEnabled(true);
    modal.expect("frmSetup", [](QDialog& d) { setupWindow(d).comcancel.Click(); });
    w.showModal();
    sampler.setEnabled(false);
    int ok = 0;
    for (const auto& [caption, colour] : seen) {
        // Samples taken while the data loads may be red or yellow; the colour is checked just for
        // those with the OK caption.
        if (caption != " OK... ") continue;
        ++ok;
        EXPECT_EQ(colour, QColor(0, 128, 0)) << "sample " << ok;
    }
    // Half a second at one sample per 50 ms gives about 500 / 50 = 10 samples. Asking for 8 leaves
    // room for those that fall on the edges of the period.
    EXPECT_GE(ok, 8) << "the OK is not shown for its half second";
}

TEST_F(frmSetupTest, TheFactoryListsShowInGreen) {
    onToolDatabasePage([](frmSetup& f, const QImage& picture) {
        picture.save(artefactFolder() + "/frmSetup-factory-tools.png");
        // The viewport is the part of the list that holds the rows, without the frame, whose dark
        // lines could otherwise be counted as black text.
        const QRect list(f.toollist.viewport()->mapTo(&f, QPoint(0, 0)),
                         f.toollist.viewport()->size());
        int green = 0, black = 0;
        for (int y = list.top(); y <= list.bottom(); ++y)
            for (int x = list.left(); x <= list.right(); ++x) {
                const QColor c(picture.pixel(x, y));
                // A text green such as (0, 128, 0) lies inside these limits. Its lightness is (128
                // + 0) / 2 = 64, above the 40 used for black below, so a green letter is not
                // counted as a black one.
                if (c.green() > 90 && c.green() < 170 && c.red() < 60 && c.blue() < 60) ++green;
                if (c.lightness() < 40) ++black;
            }
        EXPECT_GT(green, 100) << "the factory tools are not in green";
        EXPECT_EQ(black, 0) << "factory tools in black";
    });
}

TEST_F(frmSetupTest, TheFactoryToolListHasNoScrollBarForTextThatFits) {
    // Every shipped tool's code and description fit the list at 1024 x 768: no horizontal bar
    // (whose thumb, over the blanks that pad the descriptions, looked like a bar pointing the
    // wrong way), and the list's lowest strip shows the list's own white.
    onToolDatabasePage([](frmSetup& f, const QImage& picture) {
        picture.save(artefactFolder() + "/frmSetup-factory-tools-scroll.png");
        EXPECT_FALSE(f.toollist.horizontalScrollBar()->isVisible());
        EXPECT_FALSE(f.toollist.verticalScrollBar()->isVisible());
        // Measured on the whole list and not on its viewport, because a scroll bar lies outside
        // the viewport and would be missed there.
        const QRect list(f.toollist.mapTo(&f, QPoint(0, 0)), f.toollist.size());
        // Ten rows of pixels, from 14 to 5 above the list's last row, and 4 pixels in from either
        // side. This keeps the frame out of the strip while a horizontal bar would still cross it.
        const QRect strip(list.left() + 4, list.bottom() - 14, list.width() - 8, 10);
        int notWhite = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            for (int x = strip.left(); x <= strip.right(); ++x)
                if (QColor(picture.pixel(x, y)).lightness() < 250) ++notWhite;
        EXPECT_EQ(notWhite, 0) << "a scroll bar along the list's foot";
    });
}

TEST_F(frmSetupTest, EveryTabCaptionIsInSight) {
    // No strip of tabs may need scrolling: the window is never narrower than all its captions.
    for (QTabWidget* tabs : frmSetup::instance().findChildren<QTabWidget*>()) {
        // findChildren searches all levels, so the strips nested inside the pages are measured
        // along with the outer one. The bar's size hint is the width it wants for its captions,
        // and the tab widget's minimum must not fall below it.
        QTabBar* bar = tabs->tabBar();
        EXPECT_GE(tabs->minimumSizeHint().width(), bar->sizeHint().width())
            << bar->tabText(0).toStdString();
    }
}

TEST_F(frmSetupTest, ChoosingTheHoleTabTakesTheHoleIdAndKeepsALoggingDate) {
    frmSetup& w = frmSetup::instance();
    // The blanks around the text must be gone when the hole becomes current, and page 2 is chosen
    // below so that the return to page 0 can be seen.
    setupModel().HoleID.setText(" BH-12 ");
    setupModel().Loggingdate.setCaption("01-Mar-2024");
    setupModel().TbHole.setTab(2);
    w.TbSetup.setTab(frmSetup::tabHole);
    EXPECT_EQ(appState().CurrentHole, "BH-12");
    EXPECT_EQ(setupModel().TbHole.Tab(), 0);
    EXPECT_EQ(setupModel().Loggingdate.Caption(), "01-Mar-2024");

    // A blank caption counts as no date, so choosing the tab fills in today's, whereas the date
    // set above was kept. The project tab comes in between so that setting the hole tab is a
    // change of tab again.
    setupModel().Loggingdate.setCaption(" ");
    w.TbSetup.setTab(frmSetup::tabProject);
    w.TbSetup.setTab(frmSetup::tabHole);
    EXPECT_EQ(setupModel().Loggingdate.Caption(), Format(Now(), "dd-mmm-yyyy"));

    setupModel().WTTab.setTab(3);
    w.TbSetup.setTab(frmSetup::tabWinchTool);
    EXPECT_EQ(setupModel().WTTab.Tab(), 0);
    setupModel().infofirm.setText("Vek4 on COM1");
    w.TbSetup.setTab(frmSetup::tabFirmware);
    EXPECT_EQ(setupModel().infofirm.Text(), "");
}

// The setup opens on a tab before it shows the settings: the hole and lithology tabs take the hole
// in force, not the one the window showed last (a demonstration's file, or the operator's hole
// put back after it, is in force while the window is closed).
TEST_F(frmSetupTest, TheHoleAndLithologyTabsTakeTheHoleInForce) {
    frmSetup& w = frmSetup::instance();
    // Two holes in turn: the second pass shows that the tabs replace the hole left by the first
    // one instead of filling in an empty value once.
    for (const char* hole : {"DM-9", "BH-7"}) {
        settings().Hole.HoleID = QString(" %1 ").arg(hole);
        w.TbSetup.setTab(frmSetup::tabProject);
        w.TbSetup.setTab(frmSetup::tabHole);
        EXPECT_EQ(appState().CurrentHole, QString(hole));
        // Emptied so that the lithology tab has to set the hole itself; otherwise the value left
        // by the hole tab would satisfy the next check.
        appState().CurrentHole = "";
        w.TbSetup.setTab(frmSetup::tabLithology);
        EXPECT_EQ(appState().CurrentHole, QString(hole));
        EXPECT_EQ(w.lbhole.Caption(), QString("Hole : %1").arg(hole));
    }
}

TEST_F(frmSetupTest, OkCopiesTheSamplingChoiceAndWritesTheStore) {
    recordHooks();
    loadregsettings();
    frmSetup::instance();
    // These boxes are filled before the showing, so the test also needs the loading to leave them
    // alone: OK has to find DEPTH, 2.5 and BH-3 still there.
    setupModel().SamplingMethod.setText("DEPTH");
    setupModel().SamplingStep.setText("2.5");
    setupModel().HoleID.setText("BH-3");
    showAndPress(&frmSetup::cmdclose);
    EXPECT_EQ(settings().LoggingMethod, SamplingMethod::Depth);
    EXPECT_FLOAT_EQ(settings().SamplingInterval, 2.5f);
    EXPECT_EQ(stored("WinchTool", "SamplingMethod"), "DEPTH");
    EXPECT_EQ(stored("WinchTool", "SamplingInterval"), "2.5");
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-3");
    EXPECT_TRUE(called("clearlogdisplay"));
    EXPECT_TRUE(called("setunitlabels 1"));
    EXPECT_TRUE(called("clearLogPicture"));
    EXPECT_TRUE(called("redrawReview"));  // review mode
    EXPECT_TRUE(called("holename BH-3"));
}

// A step OK takes is one the box can be told exactly and, by depth, one the recording test can
// record; any other stays out of the settings, and the window shows the box on its tab.
TEST_F(frmSetupTest, AStepTheBoxCannotTakeIsRefusedAndTheWindowStaysOnItsTab) {
    // Each text breaks one rule: "fast" is no number, 0.015 is 1.5 steps of 0.01, 0.3 is 1.2 steps
    // of 0.25, 2.5 falls between the whole steps, and 100 is above the depth limit of 99.75. The
    // range depends on method and box together: by depth, Vek4 takes quarters and Vek2Plus whole
    // numbers.
    const struct {
        const char* method;
        VekBoxModel box;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {"TIME", VekBoxModel::None, "fast",
         "Please enter a number from 0.01 to 99999 in steps of 0.01 for the sampling interval."},
        {"TIME", VekBoxModel::Vek4, "0.015",
         "Please enter a number from 0.01 to 99999 in steps of 0.01 for the sampling interval."},
        {"DEPTH", VekBoxModel::None, "100",
         "Please enter a number of at most 99.75 for the sampling interval. A depth run records "
         "a scan only when the tool has moved less than 1 m since the last one."},
        {"DEPTH", VekBoxModel::Vek4, "0.3",
         "Please enter a number from 0.25 to 99.75 in steps of 0.25 for the sampling interval."},
        {"DEPTH", VekBoxModel::Vek2Plus, "2.5",
         "Please enter a number from 1 to 99 in steps of 1 for the sampling interval."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Set again in each pass, so that a refused step that reached the settings would show up
        // as something other than 0.5.
        settings().SamplingInterval = 0.5f;
        linkState().VekModel = c.box;
        modal.expect("frmSetup", [this, &c](QDialog& d) {
            frmSetup& w = setupWindow(d);
            setupModel().SamplingMethod.setText(c.method);
            // Read after the method is set and before the typing, since this is the text the
            // refusal has to put back.
            const QString shown = setupModel().SamplingStep.Text();
            // Moves away from the page that holds the box, so that the tab check after the click
            // proves the refusal brought the operator back to it.
            w.TbSetup.setTab(frmSetup::tabHole);
            setupModel().SamplingStep.setText(c.typed);
            // The message appears inside Click(), so the answer has to be queued before the press.
            msgbox.expect(vbOK, c.refusal);
            w.cmdclose.Click();
            // Stops here when no message came, because back() on an empty list is undefined.
            ASSERT_FALSE(msgbox.shown().empty());
            EXPECT_EQ(msgbox.shown().back().prompt, c.refusal);
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.TbSetup.Tab(), frmSetup::tabWinchTool);
            EXPECT_EQ(setupModel().WTTab.Tab(), 0);
            EXPECT_EQ(setupModel().SamplingStep.Text(), shown);
            // The refused OK has left the window open, so the handler still has to end the
            // showing.
            w.comcancel.Click();
        });
        frmSetup::instance().showModal();
        EXPECT_EQ(settings().SamplingInterval, 0.5f);
        EXPECT_EQ(stored("WinchTool", "SamplingInterval"), "<missing>");
    }
}

// The winch's USER depth scale factor is read as every other number box: OK refuses a text the
// winch options would refuse, naming the box, and stores what it takes. The winch's own factor,
// refused when its winch was loaded and shown for mending, is not the operator's typing: OK lets
// it pass (Start refuses the run, and the winch options mend it).
TEST_F(frmSetupTest, TheWinchsUserDepthScaleFactorIsReadAsTheOtherBoxesAre) {
    // 1E400 is beyond the range of a double, -1E39 beyond that of a float, and 1,02 has a comma in
    // place of the decimal point.
    for (const char* typed : {"1E400", "-1E39", "1,02"}) {
        SCOPED_TRACE(typed);
        modal.expect("frmSetup", [this, typed](QDialog& d) {
            frmSetup& w = setupWindow(d);
            const QString shown = setupModel().winchscalefactor.Text();
            setupModel().winchscalefactor.setText(typed);
            msgbox.expect(vbOK, "for the selected winch's depth scale factor.");
            w.cmdclose.Click();
            EXPECT_TRUE(w.isVisible());
            EXPECT_EQ(w.TbSetup.Tab(), frmSetup::tabWinchTool);
            EXPECT_EQ(setupModel().winchscalefactor.Text(), shown);
            w.comcancel.Click();
        });
        frmSetup::instance().showModal();
        EXPECT_EQ(stored("WinchTool", "WinchScaleFactor"), "<missing>");
    }
    modal.expect("frmSetup", [](QDialog& d) {
        setupModel().winchscalefactor.setText("1.03");
        setupWindow(d).cmdclose.Click();
    });
    frmSetup::instance().showModal();
    EXPECT_EQ(stored("WinchTool", "WinchScaleFactor"), "1.03");

    // A winch whose stored factor was refused shows it as stored.
    showWinchDepthFactor("1E+300");
    equipmentState().WinchControls.winchscalefactorVisible = true;
    // Changing the fields of WinchControls does not by itself reach the window's controls;
    // changed() passes them on, as the check of the box's text just below relies on.
    equipmentState().WinchControls.changed();
    ASSERT_EQ(setupModel().winchscalefactor.Text(), "1E+300");
    showAndPress(&frmSetup::cmdclose);
    // The three messages are those of the refused texts in the loop above. A fourth would mean
    // that OK had also refused the factor that came from the winch.
    EXPECT_EQ(msgbox.shown().size(), 3u);
    EXPECT_EQ(stored("WinchTool", "WinchScaleFactor"), "1E+300");
}

TEST_F(frmSetupTest, OkLeavesTheToolCurrentShutdownAsItWasUnlessTheBoxIsChanged) {
    // The test needs the shutdown to start switched on; from off, an OK that wrongly cleared it
    // would go unnoticed.
    ASSERT_TRUE(appState().CurrentShutdown);
    showAndPress(&frmSetup::cmdclose);
    EXPECT_TRUE(appState().CurrentShutdown);

    modal.expect("frmSetup", [](QDialog& d) {
        frmSetup& w = setupWindow(d);
        EXPECT_EQ(setupModel().Checktoolcurrent.Value(), 1);
        setupModel().Checktoolcurrent.setValue(0);
        w.cmdclose.Click();
    });
    frmSetup::instance().showModal();
    EXPECT_FALSE(appState().CurrentShutdown);

    // The third showing proves that the box is filled from the state in force: it opens at 0, and
    // an OK without a change keeps the shutdown off instead of bringing back the 1 of the first
    // showing.
    modal.expect("frmSetup", [](QDialog& d) {
        EXPECT_EQ(setupModel().Checktoolcurrent.Value(), 0);
        setupWindow(d).cmdclose.Click();
    });
    frmSetup::instance().showModal();
    EXPECT_FALSE(appState().CurrentShutdown);
}

TEST_F(frmSetupTest, OkResumesTheProgramMode) {
    // The window named is the one OK should open, and nullptr stands for none. Acquire and
    // CalibTest open theirs just when a box is known; with VekBoxModel::None they open nothing.
    const struct {
        ProgramMode mode;
        VekBoxModel box;
        const char* window;
    } cases[] = {{ProgramMode::Acquire, VekBoxModel::Vek4, "frmEquipment"},
                 {ProgramMode::Acquire, VekBoxModel::None, nullptr},
                 {ProgramMode::CalibTest, VekBoxModel::Vek2Plus, "frmCalibTest"},
                 {ProgramMode::CalibTest, VekBoxModel::None, nullptr},
                 {ProgramMode::Demo, VekBoxModel::Vek4, nullptr}};
    for (const auto& c : cases) {
        calls.clear();
        recordHooks();
        // Removes what the previous pass stored, so that the VekComms value found at the end was
        // written by this pass.
        DeleteSetting("Tarvik", "Setup");
        appState().ProgramMode = c.mode;
        linkState().VekModel = c.box;
        showAndPress(&frmSetup::cmdclose);
        // Both sides are true or false, so this also fails when the equipment window opens in a
        // case that names the other window or none.
        EXPECT_EQ(called("frmEquipment"), c.window && QString(c.window) == "frmEquipment")
            << int(c.mode);
        EXPECT_EQ(called("frmCalibTest"), c.window && QString(c.window) == "frmCalibTest")
            << int(c.mode);
        EXPECT_FALSE(called("redrawReview")) << int(c.mode);
        EXPECT_EQ(stored("Setup", "VekComms"), "12") << "the store is written in every mode";
    }
}

TEST_F(frmSetupTest, CancelWritesNothingAndLeavesTheOptionsThatActAtOnce) {
    recordHooks();
    loadregsettings();
    // Start values that differ from what is chosen in the window, so that a Cancel that let method
    // or step through would be seen.
    settings().LoggingMethod = SamplingMethod::Time;
    settings().SamplingInterval = 0.5f;
    modal.expect("frmSetup", [](QDialog& d) {
        frmSetup& w = setupWindow(d);
        setupModel().optfeet.setValue(true);
        setupModel().optVeksearch[3].setValue(true);
        setupModel().optdisplayTIME.setValue(1);
        setupModel().SamplingMethod.setText("DEPTH");
        setupModel().HoleID.setText("BH-9");
        w.comcancel.Click();
    });
    frmSetup::instance().showModal();
    EXPECT_EQ(stored("WinchTool", "DepthUnits"), "<missing>");
    EXPECT_EQ(stored("Hole", "HoleID"), "<missing>");
    EXPECT_EQ(stored("Setup", "VekComms"), "<missing>");
    // Acting at once, they stay in force; method and step wait for an OK.
    EXPECT_EQ(settings().DepthUnits, DepthUnits::Feet);
    // The option's index is not the stored value: choosing optVeksearch[3] gives VekComms 2.
    EXPECT_EQ(appState().VekComms, 2);
    EXPECT_TRUE(appState().LogsAgainstTime);
    EXPECT_EQ(settings().LoggingMethod, SamplingMethod::Time);
    // Cancel does not empty the controls. BH-9 and DEPTH stay in them unsaved, and that is why the
    // OK further down stores them without any new typing.
    EXPECT_EQ(setupModel().HoleID.Text(), "BH-9");
    EXPECT_TRUE(called("redrawReview"));

    // The next OK stores what the controls hold.
    showAndPress(&frmSetup::cmdclose);
    // The stored text has two blanks after the word, and the comparison needs them.
    EXPECT_EQ(stored("WinchTool", "DepthUnits"), "Feet  ");
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-9");
    EXPECT_EQ(settings().LoggingMethod, SamplingMethod::Depth);
}

TEST_F(frmSetupTest, EscapeAndTheCloseBoxLeaveTheWindowAsCancelDoes) {
    recordHooks();
    for (const bool closeBox : {false, true}) {
        calls.clear();
        modal.expect("frmSetup", [closeBox](QDialog& d) {
            if (closeBox) {
                d.close();
            } else {
                // Sent straight to the dialog, so the outcome does not depend on which control has
                // the focus.
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&d, &escape);
            }
        });
        frmSetup::instance().showModal();
        EXPECT_TRUE(called("redrawReview")) << "review logs drawn again, close box " << closeBox;
        // The tool's ID is a field of fixed length, and eight blanks mean that no tool record is
        // chosen.
        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.str(), QString(8, ' '));
        EXPECT_EQ(stored("Hole", "HoleID"), "<missing>");
    }
}

// Tab from "Hole ID" lands in the first box of the hole's page shown, and what is typed next is
// that box's, whole: the pages' tab strip between them takes no Tab.
TEST_F(frmSetupTest, TabFromTheHoleIdLandsInTheNextBoxAndTypingIsKept) {
    frmSetup& w = frmSetup::instance();
    w.TbSetup.setTab(frmSetup::tabHole);
    setupModel().TbHole.setTab(0);
    // This text doubles as the mark by which the line edit is found below, so no other box may
    // hold it.
    setupModel().HoleID.setText("BH-77");
    setupModel().Company.setText("");
    w.show();
    QLineEdit* holeId = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == "BH-77") holeId = e;
    ASSERT_NE(holeId, nullptr);
    // The widget Tab moves to, by the rule the window's focus chain follows.
    QWidget* next = nullptr;
    // Walks the focus chain to the first widget that takes Tab, has no focus proxy, and is visible
    // and enabled. The chain is a ring, so coming back to the hole ID box ends the search with
    // next still null, which the ASSERT then reports.
    for (QWidget* c = holeId->nextInFocusChain(); c != holeId && !next; c = c->nextInFocusChain())
        if ((c->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !c->focusProxy() &&
            c->isVisibleTo(&w) && c->isEnabled())
            next = c;
    ASSERT_NE(next, nullptr);
    auto* company = qobject_cast<QLineEdit*>(next);
    ASSERT_NE(company, nullptr) << next->metaObject()->className();
    for (const QChar ch : QString("Acme")) {
        // A line edit inserts the text carried by the event, so the key code does not matter here.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(company, &key);
    }
    EXPECT_EQ(setupModel().Company.Text(), "Acme");
    EXPECT_EQ(setupModel().HoleID.Text(), "BH-77");
    w.hide();
}

TEST_F(frmSetupTest, EnterInABoxPressesNoButton) {
    // The winch page: Enter in the new scale factor must not update the cable length.
    frmSetup& w = frmSetup::instance();
    int updates = 0;
    // The button must be enabled, or a count of 0 would prove nothing, since a disabled button is
    // not pressed by Enter anyway.
    setupModel().comupdatewinch.setEnabled(true);
    setupModel().comupdatewinch.onClick = [&] { ++updates; };
    w.TbSetup.setTab(frmSetup::tabWinchTool);
    setupModel().WTTab.setTab(
        4);  // the winch options refresh empties the boxes: no winch is current
    setupModel().newscalefactor.setText("1.5");
    w.show();
    QLineEdit* factor = nullptr;
    for (QLineEdit* e : w.findChildren<QLineEdit*>())
        if (e->text() == "1.5") factor = e;
    ASSERT_NE(factor, nullptr);
    // A QDialog may answer an Enter that the focused box passes on by clicking a default button,
    // so the key goes to the box and the count shows whether a click followed.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(factor, &enter);
    EXPECT_EQ(updates, 0);
    w.hide();
}

TEST_F(frmSetupTest, ShowingTheWindowKeepsTheInchListForFeetWithDepthOnly) {
    loadregsettings();
    frmSetup::instance();
    // Feet and DEPTH together call for the inch list. It is hidden once more after the method
    // change, so that finding it visible at the end can be put down to the showing alone.
    setupModel().optfeet.setValue(true);
    setupModel().loginches.setVisible(false);  // hidden by a method change on another path
    setupModel().SamplingMethod.setText("DEPTH");
    setupModel().loginches.setVisible(false);
    showAndPress(&frmSetup::comcancel);
    EXPECT_TRUE(setupModel().loginches.Visible());
}

TEST_F(frmSetupTest, UnloadingTheWindowLeavesTheSettings) {
    frmSetup::instance();
    setupModel().HoleID.setText("BH-5");
    EXPECT_TRUE(frmSetup::unload());
    // Unlike the loading, which puts the caller's context back, the unloading leaves its own name
    // in the error context.
    EXPECT_EQ(platform::errorContext().FormContext, "unload setup");
    EXPECT_FALSE(frmSetup::isLoaded());
    EXPECT_EQ(setupModel().HoleID.Text(), "BH-5");
}

// A setup window made after the settings were read shows the stored depth factor, and the next
// winch change that leaves the factor alone keeps it.
TEST_F(frmSetupTest, AWindowMadeLateKeepsTheStoredDepthFactor) {
    SaveSetting("Tarvik", "WinchTool", "WinchScaleFactor", "1.02");
    loadregsettings();
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.02");
    frmSetup::instance();
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.02");
    // A change of the name alone: passing it on must not overwrite the factor box with a default.
    equipmentState().WinchControls.lbwinchname = "Current winch : -- none selected --";
    equipmentState().WinchControls.changed();
    EXPECT_EQ(setupModel().winchscalefactor.Text(), "1.02");
}

// Before any winch is chosen (no user database yet) the setup shows the depth factor row with
// the stored factor, as its own design has it.
TEST_F(frmSetupTest, BeforeAnyWinchIsChosenTheDepthFactorRowShowsTheStoredFactor) {
    SaveSetting("Tarvik", "WinchTool", "WinchScaleFactor", "1.02");
    loadregsettings();
    modal.expect("frmSetup", [](QDialog& d) {
        const SetupModel& m = setupModel();
        EXPECT_TRUE(m.lbscalefactor.Visible());
        EXPECT_TRUE(m.winchscalefactor.Visible());
        EXPECT_EQ(m.winchscalefactor.Text(), "1.02");
        setupWindow(d).comcancel.Click();
    });
    frmSetup::instance().showModal();
}

TEST_F(frmSetupTest, TheViewShowsTheControlsAndTheirChanges) {
    frmSetup& w = frmSetup::instance();
    w.TbSetup.setTab(frmSetup::tabVekComms);
    QTabWidget* tabs = w.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), frmSetup::tabVekComms);
    // Eight pages, as many as TbSetup reports, confirm that the unnamed search found the outer
    // strip and not one nested in a page.
    EXPECT_EQ(tabs->count(), 8);
    ASSERT_NE(w.tabPage(frmSetup::tabVekComms), nullptr);
    EXPECT_EQ(tabs->widget(frmSetup::tabVekComms), w.tabPage(frmSetup::tabVekComms));
}

// ---- the equipment the window shows and chooses

namespace {
// Writes two factory tools and two winches, then makes a user entry from each by its position
// counted from 1. User tool 2 is thus K101 with serial G-3, and user winch 2 is W1000 with serial
// E-2 and a depth factor of 1.25.
void writeEquipment() {
    using namespace fixtures;
    writeFactory({tool("K305", "Deviation - magnetics", {{"MAG X", "Gauss"}}),
                  tool("K101", "Natural gamma", {{"GAMMA", "API"}})},
                 {winch("W500", "Minilog 500 m winch", "", 1.0, 500),
                  winch("W1000", "Corvan 1000 m electric winch", "", 1.25, 1000)});
    addusertool(1, "D-7");
    addusertool(2, "G-3");
    adduserwinch(1, "M-1");
    adduserwinch(2, "E-2");
}
// The text as the tool box lists it, blanks included: four follow K101 and two stand before SN.
const QString kGamma = "K101    Natural gamma  SN-G-3";
const QString kElectric = "W1000  Corvan 1000 m electric winch  SN-E-2";
}  // namespace

TEST_F(frmSetupTest, EachShowingListsTheEquipmentAndChoosesTheCurrentToolAndWinchAgain) {
    writeEquipment();
    getdatabasecriticalversion();
    // Stored with an extra blank at the end: the entry must still be found in the list, and OK
    // then stores the text without that blank.
    SaveSetting("Tarvik", "WinchTool", "CurrentTool", kGamma + " ");
    SaveSetting("Tarvik", "WinchTool", "CurrentWinch", kElectric);
    loadregsettings();
    modal.expect("frmSetup", [](QDialog& d) {
        frmSetup& w = setupWindow(d);
        EXPECT_EQ(w.usertoollist.ListCount(), 2);
        EXPECT_EQ(w.toollist.ListCount(), 2);
        EXPECT_EQ(w.winchlist.ListCount(), 2);
        EXPECT_EQ(setupModel().ToolID.ListCount(), 2);
        EXPECT_TRUE(setupModel().databaseversion.Caption().startsWith("CORVAN"));
        EXPECT_EQ(setupModel().ToolID.Text(), kGamma);
        EXPECT_EQ(setupModel().WinchID.Text(), kElectric);
        EXPECT_EQ(setupModel().lbwinchname.Caption(),
                  "Current winch : Corvan 1000 m electric winch");
        EXPECT_TRUE(setupModel().winchscalefactor.Visible());
        EXPECT_EQ(setupModel().winchscalefactor.Text().trimmed(), "1.25");
        EXPECT_TRUE(setupModel().comupdatewinch.Enabled());
        w.cmdclose.Click();
    });
    frmSetup::instance().showModal();
    const EquipmentState& eq = equipmentState();
    // The index counts from 1, whereas the box's ListIndex counts from 0: the second tool is 2
    // here and would be 1 in the list.
    EXPECT_EQ(eq.CurrentToolIndex, 2);
    EXPECT_EQ(eq.CurrentWinchIndex, 2);
    EXPECT_EQ(eq.CurrentToolRec.ToolID.trimmed(), "K101");
    EXPECT_EQ(eq.CurrentTool, kGamma);
    EXPECT_EQ(stored("WinchTool", "CurrentTool"), kGamma);
    EXPECT_EQ(stored("WinchTool", "CurrentWinch"), kElectric);
}

TEST_F(frmSetupTest, AToolNoLongerInTheListLeavesTheBoxEmptyAndOkTakesThatEmptyText) {
    writeEquipment();
    getdatabasecriticalversion();
    SaveSetting("Tarvik", "WinchTool", "CurrentTool", "K999    Gone  SN-1");
    loadregsettings();
    modal.expect("frmSetup", [](QDialog& d) {
        // K999 is in neither database, so no row matches and the box stands at -1. OK then takes
        // the box's empty text as the current tool and index 0 as none.
        EXPECT_EQ(setupModel().ToolID.ListIndex(), -1);
        setupWindow(d).cmdclose.Click();
    });
    frmSetup::instance().showModal();
    EXPECT_EQ(equipmentState().CurrentTool, "");
    EXPECT_EQ(equipmentState().CurrentToolIndex, 0);
}

// The current tool refused as damaged ("Database error") is no tool in force: the box shows none,
// as for a tool no longer listed, and OK takes that empty text; the refusal stays for the windows
// that name the tool in force. Chosen again in the box, it is not taken (told once).
TEST_F(frmSetupTest, AToolRefusedAsDamagedIsNotShownAsChosen) {
    writeEquipment();
    {
        ToolDatabase user = readToolDatabase(userDatabasePath());
        // The vector counts from 0 and SensorCount from 1, so this damages mode 1 of the second
        // user tool, K101 SN-G-3. A count of -5 lies outside the allowed 0 to 20.
        user.tools[1].SensorCount(1) = -5;
        writeToolDatabase(userDatabasePath(), user);
    }
    getdatabasecriticalversion();
    SaveSetting("Tarvik", "WinchTool", "CurrentTool", kGamma);
    SaveSetting("Tarvik", "WinchTool", "CurrentWinch", kElectric);
    loadregsettings();
    const QString why =
        "The tool K101 SN-G-3 in UserTools-Winches.dat cannot be used: its mode 1 has a sensor "
        "count of -5, where a mode has 0 to 20 sensors.";
    msgbox.expect(vbOK, why);
    modal.expect("frmSetup", [&](QDialog& d) {
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_EQ(setupModel().ToolID.ListIndex(), -1);
        EXPECT_EQ(setupModel().ToolID.Text(), "");
        EXPECT_EQ(setupModel().WinchID.Text(), kElectric);
        // First the sound tool, to show that choosing still works, then the damaged one. That
        // second choice must fall back to -1 and leave a blank record, and no further message is
        // queued because the refusal was already told.
        setupModel().ToolID.setListIndex(0);
        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), "K305");
        setupModel().ToolID.setListIndex(1);
        EXPECT_EQ(setupModel().ToolID.ListIndex(), -1);
        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), "");
        setupWindow(d).cmdclose.Click();
    });
    frmSetup::instance().showModal();
    const EquipmentState& eq = equipmentState();
    EXPECT_EQ(eq.CurrentTool, "");
    EXPECT_EQ(eq.CurrentToolIndex, 0);
    EXPECT_TRUE(eq.ToolRefusal.startsWith(why));
    EXPECT_EQ(stored("WinchTool", "CurrentTool"), "");
}

// The first showing after start-up: the stored tool and winch are in force by name, their records
// not loaded yet. Another tool and winch chosen, then Cancel: the names in force stay, for the next
// showing to choose and the settings to keep, and no record counts as chosen.
TEST_F(frmSetupTest, ChoosingAToolMakesItCurrentAndCancelPutsBackTheNamesInForceUnchosen) {
    writeEquipment();
    getdatabasecriticalversion();
    SaveSetting("Tarvik", "WinchTool", "CurrentTool", kGamma);
    SaveSetting("Tarvik", "WinchTool", "CurrentWinch", kElectric);
    loadregsettings();
    // Makes sure that just the name is in force at this point; with a record already loaded, the
    // test would follow a different case.
    ASSERT_TRUE(equipmentState().CurrentToolRec.ToolID.trimmed().isEmpty());
    modal.expect("frmSetup", [](QDialog& d) {
        frmSetup& w = setupWindow(d);
        setupModel().ToolID.setListIndex(0);
        // The choice acts at once, before any OK: the name and the record are both replaced.
        // Cancel therefore has something to undo.
        EXPECT_EQ(equipmentState().CurrentTool, setupModel().ToolID.Text());
        EXPECT_EQ(equipmentState().CurrentToolRec.ToolID.trimmed(), "K305");
        setupModel().WinchID.setListIndex(0);
        EXPECT_EQ(equipmentState().CurrentWinchRec.WinchID.trimmed(), "W500");
        w.comcancel.Click();
    });
    frmSetup::instance().showModal();
    const EquipmentState& eq = equipmentState();
    EXPECT_EQ(eq.CurrentToolRec.ToolID.str(), QString(8, ' '));
    EXPECT_EQ(eq.CurrentWinchRec.WinchID.str(), QString(8, ' '));
    EXPECT_EQ(eq.CurrentTool, kGamma);
    EXPECT_EQ(eq.CurrentWinch, kElectric);
    // Saving after the Cancel shows that the names put back are also the ones the store keeps,
    // though both records are blank.
    saveregsettings();
    EXPECT_EQ(stored("WinchTool", "CurrentTool"), kGamma);
    EXPECT_EQ(stored("WinchTool", "CurrentWinch"), kElectric);
}

TEST_F(frmSetupTest, AnOutdatedUserDatabaseUnloadsTheWindowAndShowsTheNotice) {
    using namespace fixtures;
    writeFactory({tool("K101", "Natural gamma", {{"GAMMA", "API"}})}, {}, header("1.06", "1.05"));
    writeUser({tool("K101", "Natural gamma", {{"GAMMA", "API"}}, "G-1")}, {},
              header("1.05", "1.00"));
    getdatabasecriticalversion();
    ASSERT_TRUE(userdatabaseoutdated());
    int notices = 0;
    setupHooks().showOldDatabase = [&] { ++notices; };
    setupModel().HoleID.setText("BH-1");
    // The beeps are compared with the count before the showing, so earlier ones do not matter.
    const int beeps = platform::beepCount();
    frmSetup::instance().showModal();  // not shown: no modal window expected
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    // The showing unloads the window by itself, so a reference taken from instance() before
    // showModal must not be used after it.
    EXPECT_FALSE(frmSetup::isLoaded());
    EXPECT_EQ(setupModel().HoleID.Text(), "BH-1") << "the settings are not the window's";
}

TEST_F(frmSetupTest, AWindowMadeAgainAfterTheOutdatedDatabaseNoticeKeepsTheSettings) {
    using namespace fixtures;
    writeFactory({tool("K101", "Natural gamma", {{"GAMMA", "API"}})}, {}, header("1.06", "1.05"));
    writeUser({tool("K101", "Natural gamma", {{"GAMMA", "API"}}, "G-1")}, {},
              header("1.05", "1.00"));
    getdatabasecriticalversion();
    SaveSetting("Tarvik", "Hole", "HoleID", "BH-7");
    SaveSetting("Tarvik", "Hole", "Company", "Acme Drilling");
    SaveSetting("Tarvik", "WinchTool", "SamplingMethod", "DEPTH");
    loadregsettings();
    // The main screen's direction switch, used since start-up.
    setupModel().setup_logdirection.setText("UP");
    setupHooks().showOldDatabase = [] {};
    frmSetup::instance().showModal();
    ASSERT_FALSE(frmSetup::isLoaded());

    // The exit saves what the window made again holds.
    saveregsettings();
    EXPECT_EQ(stored("Hole", "HoleID"), "BH-7");
    EXPECT_EQ(stored("Hole", "Company"), "Acme Drilling");
    EXPECT_EQ(stored("WinchTool", "SamplingMethod"), "DEPTH");
    // UP was set on the control after the settings were read, so it can reach the store just from
    // there. Had the window or its unloading reset the controls, this value would be lost.
    EXPECT_EQ(stored("WinchTool", "LogDirection"), "UP");
    EXPECT_EQ(setupModel().HoleID.Text(), "BH-7");
}

TEST_F(frmSetupTest, TheAddProjectButtonKeepsItsPlusWhenTypingEnablesIt) {
    frmSetup& w = frmSetup::instance();
    QPushButton* add = nullptr;
    // Found by its tooltip, since the button's text is the very thing under test.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->toolTip() == "Add this project") add = b;
    ASSERT_TRUE(add);
    EXPECT_EQ(add->text(), "+");
    // Typing one letter enables the button, and the update that passes this on to the view must
    // not replace the plus with another caption.
    w.setup_newproject.setText("K");
    EXPECT_TRUE(w.comaddproject.Enabled());
    EXPECT_EQ(add->text(), "+");
}
