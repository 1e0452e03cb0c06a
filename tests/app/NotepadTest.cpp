#include "app/Notepad.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QApplication>
#include <QKeyEvent>

#include "../datafiles/RunFileFixture.h"
#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "core/HoleNotes.h"
#include "app/IntroScreenHooks.h"
#include "app/IntroScreenNotepad.h"
#include "printing/PrintState.h"
#include "core/SetupModel.h"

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
    EXPECT_DOUBLE_EQ(notesUsage(1000), 25.6);
}

TEST(NotepadRules, OneDateLinePerDay) {
    QString text;
    addDateLine(text, QDate(2024, 3, 5));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\n");
    addDateLine(text, QDate(2024, 3, 5));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\n");
    text += "Water at 12 m";
    addDateLine(text, QDate(2024, 3, 6));
    EXPECT_EQ(text, "\r\nTue, 05-Mar-2024\r\n\r\nWater at 12 m\r\nWed, 06-Mar-2024\r\n\r\n");
}

class NotepadHolesTest : public RunFileTest {};

TEST_F(NotepadHolesTest, HolesWithNotesAndTheCurrentHole) {
    for (const char* name : {"bh1_notes.trv", "BH2_NOTES.TRV", "BH3_notes.trv", "BH4_K120_01.trv"}) {
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    int chosen = -2;
    EXPECT_EQ(notesHoleList(projectDir(), " BH3 ", chosen), (QStringList{"BH1", "BH3"}));
    EXPECT_EQ(chosen, 1);
    // The current hole is offered and chosen without a notes file.
    EXPECT_EQ(notesHoleList(projectDir(), "BH9", chosen), (QStringList{"BH1", "BH3", "BH9"}));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(notesHoleList(projectDir(), "", chosen), (QStringList{"BH1", "BH3"}));
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(notesHoleList(projectDir() + "/absent", "BH9", chosen), QStringList{"BH9"});
}

class NotepadScreenTest : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        screen = &start();
        AppState& app = appState();
        app.ProjectRoot = platform::projectsRoot(root());
        app.Current_project = "Proj ";
        folder = app.ProjectRoot + "Proj";
        QDir().mkpath(folder);
        setupModel().HoleID.setText("BH1");
        clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        callHook(introScreenHooks().loadnotesholes);
    }
    void openNotepad() { screen->controlbar.click("MB-Notes"); }
    QString text() const { return notesText(*screen->Txtnotes); }
    QByteArray notesFile() const { return platform::readWholeFile(folder + "/BH1_notes.trv"); }
    // Keys typed into the notes box, one character each.
    void type(const QString& keys) {
        for (QChar ch : keys) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(screen->Txtnotes, &press);
        }
    }
    QPushButton* button(const char* name) { return screen->findChild<QPushButton*>(name); }
    IntroScreen* screen = nullptr;
    QString folder;
};

TEST_F(NotepadScreenTest, TypingIsSavedWithItsDateLineAndALineEnd) {
    EXPECT_EQ(screen->notesholenames->currentText(), "BH1");
    openNotepad();
    EXPECT_EQ(scaleFrameCaption(*screen), " Notepad ");
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\n");
    // Printing the notes is not in this version: the button says so.
    EXPECT_FALSE(screen->comprintnotes->isEnabled());
    EXPECT_EQ(screen->comprintnotes->toolTip(), "Not available in this version");
    screen->Txtnotes->moveCursor(QTextCursor::End);
    type("Wet");
    button("comupdatenotes")->click();
    EXPECT_EQ(notesFile(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
    EXPECT_EQ(scaleFrameCaption(*screen), " Log characteristics ");
    // The same day adds no second date line.
    openNotepad();
    EXPECT_EQ(text(), "\r\nTue, 05-Mar-2024\r\n\r\nWet\r\n");
}

TEST_F(NotepadScreenTest, CancelKeepsTheTextUntilTheNextOpening) {
    openNotepad();
    screen->Txtnotes->moveCursor(QTextCursor::End);
    type("lost");
    button("comcancelnotes")->click();
    EXPECT_TRUE(text().endsWith("lost"));
    EXPECT_FALSE(QFileInfo::exists(folder + "/BH1_notes.trv"));
    openNotepad();
    EXPECT_FALSE(text().contains("lost"));
}

TEST_F(NotepadScreenTest, AFullNotepadTakesNoMoreKeys) {
    openNotepad();
    struct Case {
        int length;
        QString after;  // what the text ends with after one key
        int grows;
    } cases[] = {
        {3900, "x", 1},
        {3901, " NOTEPAD FULL \r\n", 18},
        {3910, " NOTEPAD FULL \r\n", 18},
        {3911, "a", 0},
    };
    for (const Case& c : cases) {
        const QString start = QString(c.length, 'a');
        screen->Txtnotes->setPlainText(start);
        screen->Txtnotes->moveCursor(QTextCursor::End);
        type("x");
        EXPECT_EQ(text().size(), c.length + c.grows) << c.length;
        EXPECT_TRUE(text().endsWith(c.after)) << c.length;
    }
    // Past 3910 Backspace and Enter are dropped too, and the caret goes to the end.
    const QString full(3911, 'a');
    for (const auto& [key, keyText] : {std::pair{Qt::Key_Backspace, QString("\x08")},
                                      std::pair{Qt::Key_Return, QString("\r")}}) {
        screen->Txtnotes->setPlainText(full);
        screen->Txtnotes->moveCursor(QTextCursor::End);
        screen->Txtnotes->moveCursor(QTextCursor::Left);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, keyText);
        QApplication::sendEvent(screen->Txtnotes, &press);
        EXPECT_EQ(text(), full) << key;
        EXPECT_TRUE(screen->Txtnotes->textCursor().atEnd()) << key;
    }
}

TEST_F(NotepadScreenTest, PrintSavesAndPrintsTheTrimmedProjectsNotes) {
    QStringList calls;
    introScreenHooks().printnotes = [&] { calls << printState().PrintFileName; };
    openNotepad();
    EXPECT_TRUE(screen->comprintnotes->isEnabled());
    screen->comprintnotes->click();
    EXPECT_EQ(calls, QStringList{folder + "/BH1_notes.trv"});
    EXPECT_TRUE(notesFile().startsWith("\r\nTue, 05-Mar-2024"));
}
