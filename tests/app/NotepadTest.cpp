/*
 * Checks the notepad from its plain rules up to the printed page. The first tests call the
 * functions for the fill level, the date line and the hole list directly. The screen tests then
 * drive the pad as an operator would, through toolbar clicks, key events and the pad's buttons,
 * and compare the text box with the notes file in a project folder. A fixed clock makes the date
 * lines predictable, and the current hole in the setup model decides which file the pad opens
 * unless the operator has chosen another. Message boxes and dialogs are announced before the click
 * that raises them.
 */
#include "app/Notepad.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../datafiles/RunFileFixture.h"
#include "ShellTestSupport.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenNotepad.h"
#include "app/ProgramModes.h"
#include "core/AppState.h"
#include "core/HoleNotes.h"
#include "platform/Printer.h"
#include "review/frmFile.h"
#include "setup/SetupModel.h"
#include "state/PrintState.h"
#include "support/IntroScreenTestView.h"
#include "support/PdfText.h"

// The percentage is the length over 3900, held at 100: 1950 / 3900 gives 50.0. The key rule has
// its own two limits: a key is taken up to 3900, marks the pad full from 3901 to 3910, and is
// dropped from 3911 on. The rows sit on both sides of each limit.
TEST(NotepadRules, UsageAndWhatATypedKeyDoes) {
    struct Case {
        int length;
        QString usage;
        NotesKey key;
    } cases[] = {
        {0, "0.0 %", NotesKey::Take},          {1950, "50.0 %", NotesKey::Take},
        {3900, "100.0 %", NotesKey::Take},     {3901, "100.0 %", NotesKey::MarkFull},
        {3910, "100.0 %", NotesKey::MarkFull}, {3911, "100.0 %", NotesKey::Drop},
        {20000, "100.0 %", NotesKey::Drop},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(notesUsageText(notesUsage(c.length)), c.usage) << c.length;
        EXPECT_EQ(notesKeyAction(c.length), c.key) << c.length;
    }
    // 1000 / 3900 is 25.641 percent, so notesUsage itself rounds to one decimal, not just the text
    // made from it.
    EXPECT_DOUBLE_EQ(notesUsage(1000), 25.6);
}

TEST(NotepadRules, OneDateLinePerDay) {
    QString text;
    addDateLine(text, QDate(2024, 3, 5));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\n");
    addDateLine(text, QDate(2024, 3, 5));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\n");
    text += "Water at 12 m";
    // The notes end without a line end here. The date line brings its own in front, so the new day
    // starts on a fresh line with no blank line between.
    addDateLine(text, QDate(2024, 3, 6));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\nWater at 12 m\r\nWed, 06-Mar-2024\r\n\r\n");
}

class NotepadHolesTest : public RunFileTest {};

TEST_F(NotepadHolesTest, HolesWithNotesAndTheCurrentHole) {
    for (const char* name :
         {"bh1_notes.trv", "BH2_NOTES.TRV", "BH3_notes.trv", "BH4_K120_01.trv"}) {
        // Opening for writing is enough to create an empty file, so the hole list must come from
        // file names, not from what the files hold.
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A value that is neither an index nor the -1 for no choice, so the checks prove the call has
    // set it.
    int chosen = -2;
    // The current hole is trimmed before it is matched, and bh1 is listed in capitals.
    // BH2_NOTES.TRV is left out because its ending is in capitals, and BH4_K120_01.trv because it
    // is no notes file.
    EXPECT_EQ(notesHoleList(projectDir(), " BH3 ", chosen), (QStringList{"BH1", "BH3"}));
    EXPECT_EQ(chosen, 1);
    // The current hole is offered and chosen without a notes file.
    EXPECT_EQ(notesHoleList(projectDir(), "BH9", chosen), (QStringList{"BH1", "BH3", "BH9"}));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(notesHoleList(projectDir(), "", chosen), (QStringList{"BH1", "BH3"}));
    EXPECT_EQ(chosen, -1);
    // A folder that does not exist is no error: the current hole is still offered, alone.
    EXPECT_EQ(notesHoleList(projectDir() + "/absent", "BH9", chosen), QStringList{"BH9"});
    // The operator's own choice wins while it is listed.
    EXPECT_EQ(notesHoleList(projectDir(), "BH9", chosen, "BH1"),
              (QStringList{"BH1", "BH3", "BH9"}));
    EXPECT_EQ(chosen, 0);
    // BH2 is not in the list, so the operator's choice falls away and the current hole BH9, at
    // index 2, is chosen instead.
    EXPECT_EQ(notesHoleList(projectDir(), "BH9", chosen, "BH2"),
              (QStringList{"BH1", "BH3", "BH9"}));
    EXPECT_EQ(chosen, 2);
}

// A hole is one whatever the case its notes file is named in: listed once, and the current hole
// chosen in it whatever the case it is given in.
TEST_F(NotepadHolesTest, AHoleIsListedOnceWhateverTheCaseOfItsNotesFile) {
    // Where the file system tells case apart, the first two names are two files; elsewhere the
    // second opens the first again. Both ways give one BH1.
    for (const char* name : {"bh1_notes.trv", "BH1_notes.trv", "Bh2_notes.trv", "BH3_notes.trv"}) {
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* current;
        // The operator's own choice, passed as the last argument. In the third row "bh3" wins with
        // index 2 over the current hole BH9 at index 3.
        const char* operators;
        QStringList holes;
        int chosen;
    } cases[] = {
        {"BH1", "", {"BH1", "BH2", "BH3"}, 0},
        {"bh2", "", {"BH1", "BH2", "BH3"}, 1},
        {"BH9", "bh3", {"BH1", "BH2", "BH3", "BH9"}, 2},
        {"", "", {"BH1", "BH2", "BH3"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        int chosen = -2;
        EXPECT_EQ(notesHoleList(projectDir(), c.current, chosen, c.operators), c.holes);
        EXPECT_EQ(chosen, c.chosen);
    }
}

class NotepadScreenTest : public ShellTest {
  protected:
    // The screen must exist before its project, hole and clock are set, and the hole list is
    // loaded last because it depends on the folder and the hole.
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        // The trailing space is deliberate: the folder below is "Proj", so the tests also show
        // that the project name is trimmed when paths are built.
        app.Current_project = "Proj ";
        folder = app.ProjectRoot + "Proj";
        QDir().mkpath(folder);
        setupModel().HoleID.setText("BH1");
        clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        introScreenHooks().loadnotesholes();
    }
    void openNotepad() { controls(screen).controlbar.click("MB-Notes"); }
    // The expected texts use "\r\n", whereas QPlainTextEdit's own plain text has "\n" alone, so
    // the tests compare what notesText gives.
    QString text() const { return notesText(*controls(screen).Txtnotes); }
    QByteArray notesFile() const { return platform::readWholeFile(folder + "/BH1_notes.trv"); }
    // Keys typed into the notes box, one character each.
    void type(const QString& keys) {
        // Each character goes through the box's key handling, where the rule for a full pad
        // applies. sendEvent returns only after the event is handled, so the text can be checked
        // straight away.
        for (QChar ch : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(controls(screen).Txtnotes, &press);
        }
    }
    QPushButton* button(const char* name) { return screen->findChild<QPushButton*>(name); }
    IntroScreen* screen = nullptr;
    QString folder;
};

TEST_F(NotepadScreenTest, TypingIsSavedWithItsDateLineAndALineEnd) {
    EXPECT_EQ(controls(screen).notesholenames->currentText(), "BH1");
    openNotepad();
    EXPECT_EQ(scaleFrameCaption(*screen), " Notepad ");
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\n");
    EXPECT_TRUE(controls(screen).comprintnotes->isEnabled());
    EXPECT_EQ(controls(screen).comprintnotes->toolTip(), "");
    // Keys go in at the caret, so it is put behind the date line first.
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("Wet");
    button("comupdatenotes")->click();
    // Update adds the line end after "Wet", and the box shows the same text as the file
    // afterwards.
    EXPECT_EQ(notesFile(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
    EXPECT_EQ(scaleFrameCaption(*screen), " Log characteristics ");
    // The same day adds no second date line.
    openNotepad();
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
}

TEST_F(NotepadScreenTest, NotesOfAHoleSetUpSinceStartUpAreSavedAtOnce) {
    // Started with no hole; the hole is set up in the same run of the program.
    setupModel().HoleID.setText("");
    introScreenHooks().loadnotesholes();
    setupModel().HoleID.setText("BH1");
    // The list was loaded without a hole and is not reloaded by the test, so opening the pad must
    // itself bring in BH1.
    openNotepad();
    EXPECT_EQ(controls(screen).notesholenames->currentText(), "BH1");
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("Cased to 6 m");
    button("comupdatenotes")->click();
    EXPECT_EQ(notesFile(), "\r\nTue, 05-Mar-2024\r\n\r\nCased to 6 m\r\n");
}

TEST_F(NotepadScreenTest, NotesOfAHoleWhoseFileHasSmallLettersAreUpdatedInPlace) {
    setupModel().HoleID.setText("BH7");
    QFile old(folder + "/bh7_notes.trv");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("Old notes\r\n");
    // Closed before the pad opens, so that the bytes are on disk when it reads them.
    old.close();
    openNotepad();
    EXPECT_EQ(controls(screen).notesholenames->currentText(), "BH7");
    EXPECT_TRUE(text().startsWith("Old notes\r\n"));
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("New");
    button("comupdatenotes")->click();
    // Where case matters in file names, saving under BH7_notes.trv would leave a second file
    // beside the old one, and this list would show it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"bh7_notes.trv"});
    // The old notes already end their line and the date line starts with a line end of its own,
    // which makes the blank line between them.
    EXPECT_EQ(platform::readWholeFile(folder + "/bh7_notes.trv"),
              "Old notes\r\n\r\nTue, 05-Mar-2024\r\n\r\nNew\r\n");
}

// A hole the operator chooses in the pad's list stays chosen when the pad opens again: the list
// gains the hole set up meanwhile, and Update writes the chosen hole's notes, no other's.
TEST_F(NotepadScreenTest, TheOperatorsChosenHoleStaysChosenWhenThePadOpensAgain) {
    for (const char* name : {"BH1_notes.trv", "BH2_notes.trv"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QComboBox& holes = *controls(screen).notesholenames;
    openNotepad();
    ASSERT_EQ(holes.currentText(), "BH1");
    const int bh2 = holes.findText("BH2");
    // findText gives -1 for a missing hole, and the steps below would then select nothing.
    ASSERT_GE(bh2, 0);
    holes.setCurrentIndex(bh2);
    // Qt sends activated only when a user picks an entry, not on setCurrentIndex, so the test
    // sends it to stand for the operator's choice.
    Q_EMIT holes.activated(bh2);
    button("comupdatenotes")->click();

    setupModel().HoleID.setText("BH3");  // a hole set up since
    openNotepad();
    EXPECT_EQ(holes.currentText(), "BH2");
    EXPECT_GE(holes.findText("BH3"), 0);
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("Bailed");
    button("comupdatenotes")->click();
    EXPECT_EQ(platform::readWholeFile(folder + "/BH2_notes.trv"),
              "\r\nTue, 05-Mar-2024\r\n\r\nBailed\r\n");
    // Still the empty file made at the start: opening the pad on BH1 put a date line in the box
    // but wrote nothing to disk.
    EXPECT_EQ(platform::readWholeFile(folder + "/BH1_notes.trv"), "");
    EXPECT_FALSE(QFile::exists(folder + "/BH3_notes.trv"));
}

// Cancel hides the pad and leaves its box as it is. The typed text goes only when the next opening
// loads the notes afresh.
TEST_F(NotepadScreenTest, CancelKeepsTheTextUntilTheNextOpening) {
    openNotepad();
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("lost");
    button("comcancelnotes")->click();
    EXPECT_TRUE(text().endsWith("lost"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/BH1_notes.trv"));
    openNotepad();
    EXPECT_FALSE(text().contains("lost"));
}

// No hole set up and no hole with notes: the pad is not opened, and nothing is written. The
// refusal comes before anything on the screen changes: the splash picture stays and no empty
// scale frame is left open, in review mode or acquire mode.
TEST_F(NotepadScreenTest, WithNoHoleTheNotepadSaysOneMustBeChosenAndOpensNothing) {
    for (const ProgramMode mode : {ProgramMode::Review, ProgramMode::Acquire}) {
        SCOPED_TRACE(int(mode));
        appState().ProgramMode = mode;
        setupModel().HoleID.setText("");
        controls(screen).framesplash->show();
        controls(screen).comprintnotes->setEnabled(false);  // as a closed pad leaves it
        ASSERT_TRUE(controls(screen).framescale->isHidden());
        const QStringList before = QDir(folder).entryList(QDir::Files);
        // The answer must be lined up before the click, because the message comes up while the
        // click is being handled.
        msgbox.expect(vbOK, "Choose a hole first");
        openNotepad();
        // Nothing pending means the message was really shown.
        EXPECT_EQ(msgbox.pending(), 0);
        EXPECT_FALSE(notepadOpen(*screen));
        EXPECT_FALSE(controls(screen).framesplash->isHidden());
        EXPECT_TRUE(controls(screen).framescale->isHidden());
        EXPECT_EQ(scaleFrameCaption(*screen), " Log characteristics ");
        EXPECT_FALSE(controls(screen).comprintnotes->isEnabled());
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
        // With a hole chosen again, the pad opens on it.
        setupModel().HoleID.setText("BH1");
        openNotepad();
        EXPECT_TRUE(notepadOpen(*screen));
        button("comcancelnotes")->click();
        // Hides the scale frame again, as the check at the top of the loop requires for the second
        // mode.
        controls(screen).framescale->hide();
    }
}

TEST_F(NotepadScreenTest, AFullNotepadTakesNoMoreKeys) {
    openNotepad();
    struct Case {
        int length;
        QString after;  // what the text ends with after one key
        // The marker checked by endsWith is 16 characters long, yet the text grows by 18, so two
        // more go in ahead of it. From 3901 the text reaches 3919, which is past 3910, so the next
        // key is dropped and the marker is not added twice.
        int grows;
    } cases[] = {
        {3900, "x", 1},
        {3901, " NOTEPAD FULL \r\n", 18},
        {3910, " NOTEPAD FULL \r\n", 18},
        {3911, "a", 0},
    };
    for (const Case& c : cases) {
        const QString start = QString(c.length, 'a');
        // setPlainText goes round the key handling, which lets the test start at an exact length,
        // even beyond the limit.
        controls(screen).Txtnotes->setPlainText(start);
        controls(screen).Txtnotes->moveCursor(QTextCursor::End);
        type("x");
        EXPECT_EQ(text().size(), c.length + c.grows) << c.length;
        EXPECT_TRUE(text().endsWith(c.after)) << c.length;
    }
    // Past 3910 Backspace and Enter are dropped too, and the caret goes to the end.
    const QString full(3911, 'a');
    for (const auto& [key, keyText] : {std::pair{Qt::Key_Backspace, QString("\x08")},
                                       std::pair{Qt::Key_Return, QString("\r")}}) {
        controls(screen).Txtnotes->setPlainText(full);
        controls(screen).Txtnotes->moveCursor(QTextCursor::End);
        // One step back from the end, so that finding the caret at the end afterwards proves the
        // dropped key moved it there.
        controls(screen).Txtnotes->moveCursor(QTextCursor::Left);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(controls(screen).Txtnotes, &press);
        EXPECT_EQ(text(), full) << key;
        EXPECT_TRUE(controls(screen).Txtnotes->textCursor().atEnd()) << key;
    }
}

TEST_F(NotepadScreenTest, PrintSavesAndPrintsTheTrimmedProjectsNotes) {
    QStringList calls;
    // Replaces the real printing with a note of the file name set at the moment of the call, so
    // the name must be in place before the hook runs.
    introScreenHooks().printnotes = [&] { calls << printState().PrintFileName; };
    openNotepad();
    EXPECT_TRUE(controls(screen).comprintnotes->isEnabled());
    controls(screen).comprintnotes->click();
    EXPECT_EQ(calls, QStringList{folder + "/BH1_notes.trv"});
    // Print saves the notes even though nothing was typed: the date line from the opening is
    // already in the file.
    EXPECT_TRUE(notesFile().startsWith("\r\nTue, 05-Mar-2024"));
}

TEST_F(NotepadScreenTest, TheOpenPadIsLeftWithEscapeTheNotesCommandOrAModeChange) {
    // Escape is the pad's Cancel; the Notes command again and a mode change keep what was typed
    // (as Update) and write nothing when nothing was typed.
    enum class Leave { Escape, NotesAgain, ModeChange };
    struct Case {
        const char* what;
        Leave how;
        QString typed;
        bool saved;
    } cases[] = {
        {"escape", Leave::Escape, "Wet", false},
        {"notes again", Leave::NotesAgain, "Wet", true},
        {"notes again, untouched", Leave::NotesAgain, "", false},
        {"mode change", Leave::ModeChange, "Wet", true},
        {"mode change, untouched", Leave::ModeChange, "", false},
    };
    QWidget* panel = screen->findChild<QWidget*>("picnotes");
    ASSERT_TRUE(panel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts without a notes file, so its existence at the end tells whether this
        // way of leaving saved.
        QFile::remove(folder + "/BH1_notes.trv");
        openNotepad();
        ASSERT_FALSE(panel->isHidden());
        // Taken while the pad is open, to compare with the screen after Escape has closed it.
        const QImage open = screen->grab().toImage();
        controls(screen).Txtnotes->moveCursor(QTextCursor::End);
        type(c.typed);
        switch (c.how) {
            case Leave::Escape: {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, "\x1b");
                QApplication::sendEvent(controls(screen).Txtnotes, &escape);
                break;
            }
            case Leave::NotesAgain:
                // With the pad open, the same toolbar click closes it.
                openNotepad();
                break;
            case Leave::ModeChange:
                // The test does not set the mode back, so the second mode change case asks for
                // Review again, and the pad must close all the same.
                setprogrammode(ProgramMode::Review);
                break;
        }
        EXPECT_TRUE(panel->isHidden());
        EXPECT_EQ(scaleFrameCaption(*screen), " Log characteristics ");
        EXPECT_EQ(QFileInfo::exists(folder + "/BH1_notes.trv"), c.saved);
        if (c.saved) {
            EXPECT_TRUE(notesFile().endsWith("Wet\r\n"));
        }
        // The pictures are compared for Escape only; the other cases end with the checks above.
        if (c.how != Leave::Escape) continue;
        // On the screen (1024 x 768) the pad and its frame are gone from where they stood.
        const QImage closed = screen->grab().toImage();
        ASSERT_EQ(closed.size(), QSize(1024, 768));
        open.save(artefactFolder() + "/main-screen-notepad-open.png");
        closed.save(artefactFolder() + "/main-screen-notepad-closed.png");
        // The panel's corner is turned into screen coordinates, since both pictures are of the
        // whole screen. A hidden widget keeps its geometry, so this still works after closing.
        const QRect where(panel->mapTo(screen, QPoint(0, 0)), panel->size());
        int same = 0, all = 0;
        // QRect's bottom and right are the last row and column inside it, hence <= in both loops.
        for (int y = where.top(); y <= where.bottom(); ++y)
            for (int x = where.left(); x <= where.right(); ++x, ++all)
                if (open.pixel(x, y) == closed.pixel(x, y)) ++same;
        // Fewer than half the pixels in the pad's place may be unchanged. Some may match by
        // chance, so the test does not ask for none.
        EXPECT_LT(same, all / 2) << "the pad still shows";
    }
}

namespace {

// A notes printout as a reader sees it: one page, "NOTES" centred between the logos 105.6 mm into
// the printable area (5 mm margin), the hole, the date and the notes; kept in the artefacts.
void checkNotesPrintout(const QString& pdf, const QString& name, const QString& notes) {
    using testing_support::PdfWord;
    // A failed ASSERT leaves only this helper, and the test that called it goes on.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Title"), "Tarvik - BH1_notes");
    EXPECT_EQ(testing_support::pdfInfo(pdf, "Pages"), "1");
    const std::vector<PdfWord> words = testing_support::pdfWords(pdf);
    const auto title = testing_support::pdfWordsNamed(words, "NOTES");
    ASSERT_EQ(title.size(), 1u);
    // The middle of the word is measured from the page edge, so the 5 mm margin comes off first: a
    // middle at 110.6 mm gives the 105.6 wanted, within half a millimetre.
    EXPECT_NEAR((title[0].xMin + title[0].xMax) / 2 - 5, 105.6, 0.5);
    QStringList text;
    for (const PdfWord& w : words) text << w.text;
    // Joining the words with single spaces removes line breaks and spacing, so the date and the
    // notes below it can be matched as one string.
    const QString all = text.join(' ');
    EXPECT_TRUE(all.contains("Hole : BH1")) << all.toStdString();
    EXPECT_TRUE(all.contains("Printed on Monday, 16-Mar-2026 09:00 am Page 1 of 1"))
        << all.toStdString();
    EXPECT_TRUE(all.contains("Mon, 16-Mar-2026 " + notes)) << all.toStdString();
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first.
    QFile::remove(artefactFolder() + "/" + name + ".pdf");
    QFile::copy(pdf, artefactFolder() + "/" + name + ".pdf");
    EXPECT_TRUE(
        testing_support::pdfPageToPng(pdf, 1, 60, artefactFolder() + "/" + name + "_page1.png"));
}

}  // namespace

// As a user: the notepad's Print, then the file manager's Print of the notes file, to the PDF
// printer.
TEST_F(NotepadScreenTest, TheNotepadsPrintAndTheFileManagersPrintGiveFramedNotesPages) {
    ASSERT_TRUE(platform::setCurrentPrinter(platform::kPdfPrinterName));
    // The date and time must agree with the fixed texts in checkNotesPrintout: 16 March 2026 is a
    // Monday.
    clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0)));
    const QString pdf = root() + "/Printouts/Tarvik - BH1_notes.pdf";
    openNotepad();
    controls(screen).Txtnotes->moveCursor(QTextCursor::End);
    type("Water struck at 12 m");
    controls(screen).comprintnotes->click();
    checkNotesPrintout(pdf, "print_notes_from_notepad", "Water struck at 12 m");
    // Printing leaves the pad open; Update writes the notes and closes it before the file manager
    // is used.
    button("comupdatenotes")->click();

    // The file manager prints the file as it stands on disk.
    ASSERT_TRUE(QFile::remove(pdf));
    // Set before the click on MB-Open, because the dialog holds up that click until it is closed.
    // The steps inside run while it is open: they pick the row of the notes file, which must make
    // Print available, and press it.
    modal.expect("frmFile", [&](QDialog& d) {
        auto& f = static_cast<frmFile&>(d);
        for (int row = 0; row < f.entryCount(); ++row)
            if (f.entry(row).path.endsWith("BH1_notes.trv")) f.filelist->setListIndex(row);
        ASSERT_TRUE(f.comprint->isEnabled());
        f.comprint->click();
    });
    controls(screen).controlbar.click("MB-Open");
    // Shows that the file manager did open and the steps above ran.
    EXPECT_EQ(modal.pending(), 0);
    checkNotesPrintout(pdf, "print_notes_from_file_manager", "Water struck at 12 m");
}
