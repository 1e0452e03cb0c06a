/*
 * Follows a hole's notes from the text in memory to the hole's own file and on into a run file.
 * The update gets only the hole's name and the run file's path, so the notes have to be saved
 * first. Run files are compared byte by byte around the notes' fixed field.
 */
#include "app/HoleNotes.h"

#include "../datafiles/RunFileFixture.h"

class HoleNotesTest : public RunFileTest {};

TEST_F(HoleNotesTest, SavingEndsTheTextWithALineEndAndReplacesTheFile) {
    QString text = "Water at 12 m";
    savenotestext(text, " BH-7 ");
    EXPECT_EQ(text, "Water at 12 m\r\n");
    EXPECT_EQ(fileBytes(projectFile("BH-7_notes.trv")), "Water at 12 m\r\n");

    QString shorter = "Dry\n";
    savenotestext(shorter, "BH-7");
    EXPECT_EQ(shorter, "Dry\n");
    EXPECT_EQ(fileBytes(projectFile("BH-7_notes.trv")), "Dry\n");
    // Nothing is left behind but the notes file itself.
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), QStringList{"BH-7_notes.trv"});

    QString read;
    readnotestext("BH-7 ", read);
    EXPECT_EQ(read, "Dry\n");
    // BH-8 has no saved notes: the text left by the read before must be emptied, not kept.
    readnotestext("BH-8", read);
    EXPECT_EQ(read, "");
}

TEST_F(HoleNotesTest, NotesReachTheRunFileCutOrPaddedTo4000Characters) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f, 2.0f});
    const QByteArray before = fileBytes(path);
    const QString notesRecord[] = {QString(4100, 'n'), "Short notes"};
    for (const QString& notes : notesRecord) {
        QString text = notes;
        savenotestext(text, "BH-7");
        // A wrong value set beforehand shows that the update refills the shared records from the
        // run file.
        runFileRecords().HoleHeaderRec.HoleID = "other";
        updatefilenotestext("BH-7", path);
        const QByteArray after = fileBytes(path);
        ASSERT_EQ(after.size(), before.size());
        // With its added line end the first text has 4102 characters and loses 102; "Short notes"
        // has 13 and gains 3987 blanks.
        EXPECT_EQ(after.mid(22188, 4000), (text + QString(4000, ' ')).left(4000).toLatin1());
        // Everything else of the file stays as it was; the shared records hold the file's values.
        EXPECT_EQ(after.left(22188), before.left(22188));
        EXPECT_EQ(after.mid(26188), before.mid(26188));
        EXPECT_EQ(runFileRecords().HoleHeaderRec.HoleID.trimmed(), "BH-7");
    }
}

TEST_F(HoleNotesTest, AMissingRunFileIsNotMade) {
    updatefilenotestext("BH-7", projectFile("BH-7_GAMMA_09.trv"));
    EXPECT_FALSE(QFileInfo::exists(projectFile("BH-7_GAMMA_09.trv")));
}
