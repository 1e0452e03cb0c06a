#include "core/FileHelpers.h"
#include "core/HoleNotes.h"
#include "datafiles/RunFileHelpers.h"

#include <QDirIterator>

#include "datafiles/RunFileFixture.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDisplaySetup.h"
#include "platform/SystemInfo.h"
#include "state/PrintState.h"
#include "support/FailingDisk.h"
#include "support/FolderInputs.h"

class HoleNotesTest : public RunFileTest {};

TEST_F(HoleNotesTest, SavingEndsTheTextWithALineEndAndReplacesTheFile) {
    QString text = "Water at 12 m";
    savenotestext(text, " BH-7 ");
    EXPECT_EQ(text, "Water at 12 m\r\n");
    EXPECT_EQ(fileBytes(projectFile("BH-7_notes.trv")), "Water at 12 m\r\n");

    QString shorter = "Dry\n";
    EXPECT_TRUE(savenotestext(shorter, "BH-7"));
    EXPECT_EQ(shorter, "Dry\n");
    EXPECT_EQ(fileBytes(projectFile("BH-7_notes.trv")), "Dry\n");
    // Nothing is left behind but the notes file itself.
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Files), QStringList{"BH-7_notes.trv"});

    QString read;
    readnotestext("BH-7 ", read);
    EXPECT_EQ(read, "Dry\n");
    readnotestext("BH-8", read);
    EXPECT_EQ(read, "");
}

// A disk that refuses the notes part-way (full, or a file past the size this user may write) is
// told once, naming the notes file and why; the notes file stays as it was, nothing is left beside
// it, and the notes stay in the box to save again once there is room.
TEST_F(HoleNotesTest, NotesTheDiskRefusesAreToldOnceAndSavedAgainOnceThereIsRoom) {
    using namespace testing_support;
    const QString path = projectFile("BH-7_notes.trv");
    QString first = "Water at 12 m";
    ASSERT_TRUE(savenotestext(first, "BH-7"));
    const QString longer = QString(3000, 'n') + "\r\n";
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        QString text = longer;
        expectRefusalToldOnce(msgbox, r, 1000,
                              "The notes are not saved: the notes file " +
                                  QDir::toNativeSeparators(path) +
                                  " is not written: " + refusalWords(r) + ".",
                              projectDir(), [&] { EXPECT_FALSE(savenotestext(text, "BH-7")); });
        EXPECT_EQ(text, longer);
        const size_t told = msgbox.shown().size();
        EXPECT_TRUE(savenotestext(text, "BH-7"));
        EXPECT_EQ(fileBytes(path), longer.toLatin1());
        EXPECT_TRUE(savenotestext(first, "BH-7"));
        EXPECT_EQ(msgbox.shown().size(), told);
    }
}

TEST_F(HoleNotesTest, AHoleFileInAnotherCaseIsTheHolesFile) {
    for (const char* name : {"bh7_notes.trv", "Bh7_HoleDetails.TRV"}) {
        QFile f(projectFile(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(holeFilePath("BH7", "_notes.trv"), projectFile("bh7_notes.trv"));
    EXPECT_EQ(holeFilePath("BH7", "_holedetails.trv"), projectFile("Bh7_HoleDetails.TRV"));
    // A hole without a file gets its own name.
    EXPECT_EQ(holeFilePath("BH8", "_notes.trv"), projectFile("BH8_notes.trv"));
}

TEST_F(HoleNotesTest, NotesReachTheRunFileCutOrPaddedTo4000Characters) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f, 2.0f});
    const QByteArray before = fileBytes(path);
    const QString notesRecord[] = {QString(4100, 'n'), "Short notes"};
    for (const QString& notes : notesRecord) {
        QString text = notes;
        savenotestext(text, "BH-7");
        runFileRecords().HoleHeaderRec.HoleID = "other";
        updatefilenotestext("BH-7", path);
        const QByteArray after = fileBytes(path);
        ASSERT_EQ(after.size(), before.size());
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

namespace {
// Every file under a folder, with its contents.
std::map<QString, QByteArray> filesUnder(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = platform::readWholeFile(path);
    }
    return files;
}
}  // namespace

// Each hole id or project name that becomes part of a path, through each routine that makes a
// path of it: refused with one message and nothing read or written anywhere, or kept inside its
// folder with what is saved read back.
TEST_F(HoleNotesTest, NamesThatBecomePathsAreRefusedOrStayInsideTheirFolder) {
    const QString run = recordRun("BH-7_GAMMA_01.trv", {1.0f});
    // A notes file and a lithology file where the escaping names would lead.
    platform::replaceFileAtomically(appState().ProjectRoot + "Outside_notes.trv", "outside\r\n");
    platform::replaceFileAtomically(root() + "/Escaped_lithology.trv", QByteArray(100, 'x'));
    appState().ProgramMode = ProgramMode::Print;

    struct Case {
        bool projectName;  // the name is the project's, with hole id "BH-7"; else the hole id
        QString name;
        const char* refusal;  // part of the message; nullptr when the name is kept
    };
    const Case cases[] = {
        {false, "../Outside", "separator"},
        {false, "../../Escaped", "separator"},
        {false, "/abs", "separator"},
        {false, "a\\b", "separator"},
        {false, ".", "names a folder"},
        {false, "", "empty"},
        {false, QString("BH-7") + QChar(0) + "x", "control character"},
        {false, QString(300, 'H'), "too long"},
        {false, QString::fromUtf8("\xce\xa9"), "Western Europe"},
        {false, " BH-9 ", nullptr},
        {true, "../Outside", "separator"},
        {true, QString(300, 'P'), "too long"},
        {true, "..", "names a folder"},
        {true, "Proj ", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.projectName ? "project " : "hole ") + c.name.left(20).toStdString());
        appState().Current_project = c.projectName ? c.name : "Proj";
        const QString hole = c.projectName ? "BH-7" : c.name;
        const auto before = filesUnder(root());
        QString text = "Water at 12 m\r\n";
        QString read = "old";
        printState().PrintHole = hole;
        if (c.refusal) {
            // No hole id is no lithology, without a message.
            const int messages = hole.trimmed().isEmpty() ? 3 : 4;
            for (int i = 0; i < messages; ++i) msgbox.expect(vbOK, c.refusal);
            EXPECT_FALSE(savenotestext(text, hole));
            readnotestext(hole, read);
            EXPECT_EQ(read, "");
            updatefilenotestext(hole, run);
            loadTarviklithology();
            EXPECT_EQ(loadedLogStore().LithCount, 0);
            EXPECT_EQ(filesUnder(root()), before);
            EXPECT_EQ(msgbox.pending(), 0);
            continue;
        }
        EXPECT_TRUE(savenotestext(text, hole));
        readnotestext(hole, read);
        EXPECT_EQ(read, text);
        updatefilenotestext(hole, run);
        EXPECT_EQ(fileBytes(run).mid(22188, 15), "Water at 12 m\r\n");
        // The same file, under the trimmed names, whichever routine built the path.
        EXPECT_TRUE(QFileInfo::exists(projectDir() + "/" + hole.trimmed() + "_notes.trv"));
        EXPECT_EQ(*notesFilePath(hole), projectDir() + "/" + hole.trimmed() + "_notes.trv");
        QFile::remove(projectDir() + "/" + hole.trimmed() + "_notes.trv");
    }
}

TEST_F(HoleNotesTest, NotesBeyondTheSingleByteFileAreRefusedNotSavedAsQuestionMarks) {
    QString saved = QString::fromLatin1("Gr\xfcn, 12\xb0 dip\r\n");
    EXPECT_TRUE(savenotestext(saved, "BH-7"));
    QString text = QString::fromUtf8("Clay \xe2\x86\x92 sand\r\n");
    msgbox.expect(vbOK, "cannot keep");
    EXPECT_FALSE(savenotestext(text, "BH-7"));
    QString read;
    readnotestext("BH-7", read);
    EXPECT_EQ(read, saved);
}

// A notes file the user marked read-only keeps its notes and its mark: the save is refused with a
// word, whoever runs the program, and the notes stay in the box.
TEST_F(HoleNotesTest, ANotesFileMarkedReadOnlyKeepsItsNotes) {
    QString saved = "Water at 12 m";
    ASSERT_TRUE(savenotestext(saved, "BH-7"));
    const QString path = projectFile("BH-7_notes.trv");
    platform::setReadOnly(path, true);
    const auto mode = QFile::permissions(path);
    QString text = "Dry";
    msgbox.expect(vbOK, "The notes are not saved: the notes file " +
                            QDir::toNativeSeparators(path) + " is read-only.");
    EXPECT_FALSE(savenotestext(text, "BH-7"));
    EXPECT_EQ(fileBytes(path), "Water at 12 m\r\n");
    EXPECT_EQ(QFile::permissions(path), mode);
    platform::setReadOnly(path, false);
}

// The notes are a file of the project folder: where the user may not write, the save says so,
// naming the folder, and ends nothing; a notes name held by a link or a FIFO is not read (a FIFO
// would hold the program), not written through and not replaced.
TEST_F(HoleNotesTest, NotesThatCannotBeSavedInTheirFolderSaySoNamingIt) {
    const QString folder = projectDir();
    {
        testing_support::UnwritableFolder closed(folder);
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        QString text = "Water at 12 m";
        msgbox.expect(vbOK,
                      "The notes file BH-7_notes.trv is not written: this user may not "
                      "write in the folder " +
                          folder + ".");
        EXPECT_FALSE(savenotestext(text, "BH-7"));
        EXPECT_EQ(msgbox.last().title, "Notes");
    }
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());

    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH-7_notes.trv")));
    testing_support::WatchedFifo fifo(projectFile("BH-8_notes.trv"));
    ASSERT_TRUE(fifo.made());
    const struct {
        const char* hole;
        QString is;
    } cases[] = {{"BH-7", "a link to a file that is not there"}, {"BH-8", "a FIFO (a named pipe)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hole);
        QString read = "planted";
        readnotestext(c.hole, read);
        EXPECT_EQ(read, "");
        QString text = "Dry";
        msgbox.expect(vbOK, "The notes are not saved: the notes file " +
                                projectFile(QString(c.hole) + "_notes.trv") + " is " + c.is + ".");
        EXPECT_FALSE(savenotestext(text, c.hole));
    }
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_TRUE(QFileInfo(projectFile("BH-7_notes.trv")).isSymLink());
    EXPECT_FALSE(fifo.opened());
}
