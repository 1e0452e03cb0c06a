/*
 * Checks the scripts that answer message boxes and modal windows in tests. A test queues the
 * expected answer on msgbox or modal, then runs the code that opens the box or window, then reads
 * back what was shown. One that nobody queued fails the test, and so does reading a record that
 * never came.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/Forms.h"
#include "platform/MsgBox.h"
#include "support/TarvikTest.h"

#include <QStringList>

#include <vector>

class MsgBoxTest : public TarvikTest {};

TEST_F(MsgBoxTest, ScriptedAnswerIsReturnedAndTheBoxRecorded) {
    msgbox.expect(vbNo, "EXIT");
    EXPECT_EQ(MsgBox("Are you sure you wish to EXIT ??", vbYesNo + vbQuestion, "Warning"), vbNo);
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).title, "Warning");
    EXPECT_EQ(msgbox.at(0).buttons, vbYesNo + vbQuestion);
}

TEST_F(MsgBoxTest, BoxWithoutTitleShowsTheProgramTitle) {
    msgbox.expect(vbOK);
    MsgBox("Problem creating Bitmap ");
    EXPECT_EQ(msgbox.at(0).title, "Tarvik");
}

TEST_F(MsgBoxTest, UnexpectedBoxFailsTheTestAndShowsItsText) {
    EXPECT_NONFATAL_FAILURE(MsgBox("Something nobody expected"), "Something nobody expected");
}

// A check of a box, or of any list the program fills, that reads an item that never came fails
// its test; it never crashes the test program, which would lose every later test of it.
const testing_support::MsgBoxScript* scriptChecked = nullptr;

TEST_F(MsgBoxTest, ACheckOfAnItemThatNeverCameFailsWithoutCrashing) {
    scriptChecked = &msgbox;
    // Exactly one failure may arise here, so the item handed back must equal "" or 0; a mismatch
    // would add a second.
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(scriptChecked->last().title, ""), "no item 0 in a list of 0");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(scriptChecked->at(1).title, ""), "no item 1 in a list of 0");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(lastOf(QStringList()), ""), "no item 0 in a list of 0");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(firstOf(std::vector<int>()), 0), "no item 0 in a list of 0");
    msgbox.expect(vbOK);
    msgbox.expect(vbOK);
    // Answers are queued: the two expected above serve these two boxes in turn.
    MsgBox("first");
    MsgBox("second");
    EXPECT_EQ(msgbox.last().prompt, "second");
    EXPECT_EQ(msgbox.at(0).prompt, "first");
    EXPECT_EQ(itemOf(QStringList{"a", "b", "c"}, 1), "b");
    scriptChecked = nullptr;
}

class frmProbe : public platform::Form, public platform::DefaultInstance<frmProbe> {
  public:
    frmProbe() : platform::Form("frmProbe") {}
    void Form_Load() override { ++loads; }
    void Form_Activate() override { ++activations; }
    int loads = 0;
    int activations = 0;
    int answer = 0;
};

TEST_F(MsgBoxTest, ModalWindowIsScriptedAndActivatedEachShowing) {
    // The callback gets the window as a QDialog, so it casts back to reach answer; the second
    // showing needs an entry of its own.
    modal.expect("frmProbe", [](QDialog& d) { static_cast<frmProbe&>(d).answer = 42; });
    modal.expect("frmProbe");
    frmProbe::instance().showModal();
    frmProbe::instance().showModal();
    // The instance outlives a showing: loaded once, activated twice.
    EXPECT_EQ(frmProbe::instance().loads, 1);
    EXPECT_EQ(frmProbe::instance().activations, 2);
    EXPECT_EQ(frmProbe::instance().answer, 42);
    EXPECT_TRUE(frmProbe::unload());
    // Asked before instance() below, which loads a new form.
    EXPECT_FALSE(frmProbe::isLoaded());
    EXPECT_EQ(frmProbe::instance().loads, 1);  // a fresh instance
}

TEST_F(MsgBoxTest, UnexpectedModalWindowFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(frmProbe::instance().showModal(), "unexpected modal window: frmProbe");
}
