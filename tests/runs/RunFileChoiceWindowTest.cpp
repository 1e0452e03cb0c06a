/*
 * Drives the window in which the operator chooses, before recording, between a new run, appending
 * to the latest run and aborting. Each test scripts its clicks through modal.expect, and showModal
 * plays them while the window is open. The answer comes back through two flags in runState, which
 * must be cleared before a show, and an abort also reaches the main screen through the run panel's
 * hooks. The tests share the one window instance, so what a show resets and what it keeps is
 * checked as well.
 */
#include <QCloseEvent>
#include <QCoreApplication>
#include <QRadioButton>

#include "link/RunPanel.h"
#include "platform/ErrorTrap.h"
#include "platform/SystemInfo.h"
#include "runs/frmDataFileExists.h"
#include "state/RunState.h"
#include "support/ModeNames.h"
#include "support/TarvikTest.h"

namespace {

// What the run does around the window: clear both flags, show it, read them.
struct Choice {
    bool append = false;
    bool abort = false;
};

// The script captures act by reference, which holds because showModal runs it before this function
// returns. An act has to end by closing the window, as every one here does.
Choice showChoice(testing_support::ModalScript& modal,
                  std::function<void(frmDataFileExists&)> act) {
    // Both flags outlive a show, so a choice left by the previous case would otherwise be read as
    // this one's.
    runState().AppendToLatestRun = false;
    runState().AbortRun = false;
    frmDataFileExists& w = frmDataFileExists::instance();
    modal.expect("frmDataFileExists", [&](QDialog&) { act(w); });
    w.showModal();
    return {runState().AppendToLatestRun, runState().AbortRun};
}

}  // namespace

class RunFileChoiceWindowTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        // These recorders stand in for the main screen's actions: an abort must reach each of them
        // once, the other ways out neither.
        runPanelHooks().clearlogdisplay = [this] { ++cleared; };
        runPanelHooks().setprogrammode = [this](ProgramMode mode) { modes << mode; };
    }
    int cleared = 0;
    QList<ProgramMode> modes;
};

TEST_F(RunFileChoiceWindowTest, ProceedAppendAndAbortGiveTheRunItsChoice) {
    // Starts visible, so that an abort hiding it can be told from the other choices leaving it
    // alone.
    runPanel().framewinchVisible = true;
    struct Case {
        const char* what;
        std::function<void(frmDataFileExists&)> act;
        Choice expected;
        // Read after the window is hidden. Proceed leaves it at 5730 even when the advanced
        // options were never opened.
        int height;
    } cases[] = {
        {"proceed untouched",
         [](frmDataFileExists& w) { w.comproceed.Click(); },
         {false, false},
         5730},
        {"append",
         [](frmDataFileExists& w) {
             w.optappend.setValue(true);
             w.comproceed.Click();
         },
         {true, false},
         5730},
        {"append then new",
         [](frmDataFileExists& w) {
             w.optappend.setValue(true);
             w.optnewrun.setValue(true);
             w.comproceed.Click();
         },
         {false, false},
         5730},
        {"closed by its frame after choosing append",
         [](frmDataFileExists& w) {
             w.optappend.setValue(true);
             // Only Proceed hands the choice over: closing by the frame drops the append and does
             // not count as an abort, so the run reads the same flags as for an untouched new run.
             w.close();
         },
         {false, false},
         3930},
    };
    // The order matters for the last case: the one before leaves the height at 5730, so 3930 there
    // shows that the show itself set it back.
    for (const Case& c : cases) {
        const Choice got = showChoice(modal, c.act);
        EXPECT_EQ(got.append, c.expected.append) << c.what;
        EXPECT_EQ(got.abort, c.expected.abort) << c.what;
        EXPECT_EQ(frmDataFileExists::instance().Height(), c.height) << c.what;
        EXPECT_FALSE(frmDataFileExists::instance().Timerflash.Enabled()) << c.what;
    }
    // None of those touched the main screen.
    EXPECT_EQ(cleared, 0);
    EXPECT_TRUE(modes.isEmpty());
    EXPECT_TRUE(runPanel().framewinchVisible);

    runState().AppendToLatestRun = true;  // an abort forgets an append chosen before
    const Choice aborted = showChoice(modal, [](frmDataFileExists& w) {
        w.optappend.setValue(true);
        w.comabort.Click();
    });
    EXPECT_TRUE(aborted.abort);
    EXPECT_FALSE(aborted.append);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(modes, QList<ProgramMode>{ProgramMode::Review});
    EXPECT_FALSE(runPanel().framewinchVisible);
    // Hidden, never unloaded: the run's labels stay for the next show.
    EXPECT_TRUE(frmDataFileExists::isLoaded());
}

TEST_F(RunFileChoiceWindowTest, AdvancedOptionsGrowTheWindowAndShrinkWithANewRun) {
    frmDataFileExists& w = frmDataFileExists::instance();
    // Set before the first show, to prove that neither this show nor the next one rewrites the
    // label.
    w.lblastrundate.setCaption("3 runs, last 12-Dec-2026");
    modal.expect("frmDataFileExists", [&](QDialog&) {
        EXPECT_EQ(w.Height(), 3930);
        EXPECT_TRUE(w.optnewrun.Value());
        EXPECT_FALSE(w.comadvanced.Enabled());
        w.optappend.setValue(true);
        EXPECT_TRUE(w.comadvanced.Enabled());
        w.comadvanced.Click();
        EXPECT_EQ(w.Height(), 5730);
        EXPECT_EQ(w.comadvanced.Caption(), "Hide advanced append options  <<");
        // The replace choices are shown but take no input.
        EXPECT_FALSE(w.Optreplace[1].Enabled());
        EXPECT_FALSE(w.Text1.Enabled());
        w.comadvanced.Click();
        EXPECT_EQ(w.Height(), 3930);
        EXPECT_EQ(w.comadvanced.Caption(), "Show advanced append options  >>");
        w.comadvanced.Click();
        // Going back to a new run folds the open options by itself and locks the button, since
        // they apply to an append only.
        w.optnewrun.setValue(true);
        EXPECT_EQ(w.Height(), 3930);
        EXPECT_FALSE(w.comadvanced.Enabled());
        EXPECT_EQ(w.comadvanced.Caption(), "Show advanced append options  >>");
        // Leaves the window with append chosen and the options open, the state furthest from the
        // defaults the second show must restore.
        w.optappend.setValue(true);
        w.comadvanced.Click();
        w.comproceed.Click();
    });
    w.showModal();
    // The next show starts from a new run with the options hidden; the labels keep their texts.
    modal.expect("frmDataFileExists", [&](QDialog&) {
        EXPECT_EQ(w.Height(), 3930);
        EXPECT_TRUE(w.optnewrun.Value());
        EXPECT_FALSE(w.comadvanced.Enabled());
        EXPECT_EQ(w.comadvanced.Caption(), "Show advanced append options  >>");
        EXPECT_EQ(w.lblastrundate.Caption(), "3 runs, last 12-Dec-2026");
        EXPECT_EQ(platform::errorContext().FormContext, "Data File Exists");
        w.comproceed.Click();
    });
    w.showModal();
}

TEST_F(RunFileChoiceWindowTest, TheChosenOptionFlashesBoldBetweenBlackAndGreen) {
    frmDataFileExists& w = frmDataFileExists::instance();
    const QColor green(0, 255, 0);
    modal.expect("frmDataFileExists", [&](QDialog&) {
        using Look = frmDataFileExists::OptionLook;
        auto look = [](const Look& l) { return std::make_pair(l.ForeColor, l.FontBold); };
        EXPECT_EQ(look(w.optnewrunLook), std::make_pair(QColor(Qt::black), false));
        // Each 500 ms step is one tick. The first turns the chosen option green and bold; the
        // second turns it black but keeps it bold, so only the colour alternates.
        clock().advance(500);
        EXPECT_EQ(look(w.optnewrunLook), std::make_pair(green, true));
        EXPECT_EQ(look(w.optappendLook), std::make_pair(QColor(Qt::black), false));
        clock().advance(500);
        EXPECT_EQ(look(w.optnewrunLook), std::make_pair(QColor(Qt::black), true));
        // Changing the choice does not restart the colours: the next tick is due to be green, and
        // it paints append green while new run goes back to plain black.
        w.optappend.setValue(true);
        clock().advance(500);
        EXPECT_EQ(look(w.optappendLook), std::make_pair(green, true));
        EXPECT_EQ(look(w.optnewrunLook), std::make_pair(QColor(Qt::black), false));
        // The widget shows it.
        auto* view = w.findChild<QRadioButton*>("optappend");
        EXPECT_TRUE(view->font().bold());
        EXPECT_EQ(view->palette().color(QPalette::WindowText), green);
        w.comproceed.Click();
    });
    w.showModal();
    // Off once hidden: time passing changes nothing.
    const auto before = w.optappendLook.ForeColor;
    // Three ticks' worth, an odd number: a timer still running would end on the other colour,
    // whereas after an even number the colour would match and hide it.
    clock().advance(1500);
    EXPECT_EQ(w.optappendLook.ForeColor, before);
}
