#include "core/FileHelpers.h"
#include "datafiles/RunFileHelpers.h"

#include "core/HoleNotes.h"
#include "datafiles/RunFileFixture.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/SystemInfo.h"
#include "support/FolderInputs.h"
#include "support/LoggedLines.h"

class FileHelpersTest : public RunFileTest {
  protected:
    void writeFile(const QString& name, const QByteArray& bytes) {
        platform::BinaryFile f(projectFile(name), platform::BinaryFile::Create);
        f.write(0, bytes);
    }
};

TEST_F(FileHelpersTest, FileKindsOfAProjectFolder) {
    recordRun("BH-7_GAMMA_01.trv", {1.0f});
    writeFile("notes.txt", "TARVI is not enough");
    writeFile("short.trv", "TAR");
    writeFile("BH-7_NOTES.trv", "TARVIK - the name test is exact in case");
    struct Case {
        const char* name;
        FileType kind;
    };
    using T = FileType;
    // Companion names are never opened: those files need not exist.
    const Case cases[] = {{"BH-7_lithology.trv", T::HoleCompanion},
                          {"BH-7_holedetails.trv", T::HoleCompanion},
                          {"BH-7_notes.trv", T::HoleCompanion},
                          {"BH-7_GAMMA_01.trv", T::RunFile},
                          {"BH-7_NOTES.trv", T::RunFile},
                          {"notes.txt", T::Other},
                          {"short.trv", T::Other}};
    for (const Case& c : cases) {
        // Set to another type first: each answer is the call's own.
        FileType kind = c.kind == T::Other ? T::RunFile : T::Other;
        getfilekind(projectFile(c.name), kind);
        EXPECT_EQ(kind, c.kind) << c.name;
    }
    FileType kind = FileType::Other;
    EXPECT_EQ(faultNumberOf([&] { getfilekind(projectFile("missing.trv"), kind); }),
              platform::errFileNotFound);
}

TEST_F(FileHelpersTest, DepthRangeCountsWholeScansOnly) {
    settings().DepthUnits = DepthUnits::Feet;
    const QString path = recordRun("BH-7_GAMMA_01.trv", {5.0f, 6.0f, 7.0f});
    qint32 scans = -1;
    float first = -1;
    float last = -1;
    QString units;
    checkfiledepthrange(path, scans, first, last, units);
    EXPECT_EQ(scans, 3);
    EXPECT_FLOAT_EQ(first, 16.404f);  // 5 m in thousandths of a foot, read back in feet
    EXPECT_FLOAT_EQ(last, 22.966f);
    EXPECT_EQ(units, "Feet");
    EXPECT_EQ(runFileRecords().FileHeaderRec.ScanLength, 52);

    // Half a scan more: still three whole scans, and the last is the last whole one.
    {
        platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
        f.append(QByteArray(26, '\x7f'));
    }
    checkfiledepthrange(path, scans, first, last, units);
    EXPECT_EQ(scans, 3);
    EXPECT_FLOAT_EQ(last, 22.966f);
}

// The range reads as the depths' texts read: 100.2 m held as 100200 thousandths is the Single
// of "100.2", never one a step off it, so a depth typed as shown compares equal.
TEST_F(FileHelpersTest, DepthRangeIsTheSingleOfEachStoredDepth) {
    for (const char* text : {"100.000", "100.200", "12.344", "1234.567", "-3.250", "0.001"}) {
        const float depth = QString(text).toFloat();
        const QString path = recordRun("BH-7_GAMMA_01.trv", {depth, depth + 1.0f});
        qint32 scans = 0;
        float first = 0, last = 0;
        QString units;
        ASSERT_TRUE(checkfiledepthrange(path, scans, first, last, units));
        EXPECT_EQ(first, depth) << text;
        EXPECT_EQ(last, float(QString(text).toDouble() + 1.0)) << text;
        const std::optional<RunFileDepthRange> range = runFileDepthRange(path);
        ASSERT_TRUE(range);
        EXPECT_EQ(range->firstStored, qint32(std::lround(QString(text).toDouble() * 1000))) << text;
        EXPECT_EQ(storedDepthValue(range->firstStored), depth) << text;
        QFile::remove(path);
    }
}

TEST_F(FileHelpersTest, DepthRangeOfFilesWithoutWholeScans) {
    const QString empty = recordRun("BH-7_GAMMA_01.trv", {});
    QByteArray cut = fileBytes(empty).left(20000);
    writeFile("BH-7_GAMMA_02.trv", cut);
    for (const QString& path : {empty, projectFile("BH-7_GAMMA_02.trv")}) {
        qint32 scans = -1;
        float first = -1;
        float last = -1;
        QString units;
        // A file cut inside its header is refused with the run-file check's message.
        const bool cutHeader = path != empty;
        if (cutHeader) msgbox.expect(vbOK, "BH-7_GAMMA_02.trv cannot be read: it is 20000 bytes");
        EXPECT_EQ(checkfiledepthrange(path, scans, first, last, units), !cutHeader);
        EXPECT_EQ(scans, 0);
        EXPECT_EQ(first, 0.0f);
        EXPECT_EQ(last, 0.0f);
    }
}

TEST_F(FileHelpersTest, SamplingMethodAndReadOnlyAttribute) {
    RunSetupFields f = setupFields();
    f.SamplingMethod = "TIME";
    const QString path = projectFile("BH-7_GAMMA_01.trv");
    runState().RunFileName = path;
    ASSERT_TRUE(Vek_SetupFileHeader(f));
    QString method;
    getfilesamplingmethod(path, method);
    EXPECT_EQ(method, "TIME");

    checkfilereadonly(path);
    EXPECT_FALSE(appState().FileReadOnly);
    platform::setReadOnly(path, true);
    checkfilereadonly(path);
    EXPECT_TRUE(appState().FileReadOnly);
    platform::setReadOnly(path, false);
}

TEST_F(FileHelpersTest, BackupGoesToABackupFolderOfAnyLetterCase) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f});
    backuploggingrun(path);
    EXPECT_EQ(QDir(projectDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 0);

    QDir(projectDir()).mkdir("BackUp");
    writeFile("BackUp/BH-7_GAMMA_01.trv", "an older copy");
    backuploggingrun(path);
    EXPECT_EQ(fileBytes(projectFile("BackUp/BH-7_GAMMA_01.trv")), fileBytes(path));
}

// The backup folder may hold the only copy of a run whose file the operator deleted: a later run
// takes its number, and its backup must not take that copy's place.
TEST_F(FileHelpersTest, ABackupCopyTheRunFileDoesNotContinueIsKeptBeside) {
    const QString path = recordRun("BH-7_GAMMA_02.trv", {1.0f, 1.05f, 1.1f});
    const QByteArray run = fileBytes(path);
    QDir(projectDir()).mkdir("Backup");
    const QString backup = projectFile("Backup/BH-7_GAMMA_02.trv");
    const QString kept = backup + ".replaced-" + Format(Now(), "dd-mmm-yyyy");
    QByteArray edited = run.left(run.size() - 52);
    edited[edited.size() - 1] = char(edited.at(edited.size() - 1) ^ 1);
    const struct {
        const char* what;
        QByteArray earlier;
        bool keptBeside;
    } cases[] = {
        // An append only adds scans: the earlier copy is where the run file begins.
        {"the same run before an append", run.left(run.size() - 2 * 52), false},
        {"the same run unchanged", run, false},
        {"another run of that number", QByteArray(run.size() - 52, 'o'), true},
        {"the run changed in place since", edited, true},
        {"a longer copy", run + QByteArray(52, 'x'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(kept);
        writeFile("Backup/BH-7_GAMMA_02.trv", c.earlier);
        const qsizetype logged = loggedTexts().size();
        backuploggingrun(path);
        EXPECT_EQ(fileBytes(backup), run);
        EXPECT_EQ(QFileInfo::exists(kept), c.keptBeside);
        const QStringList lines = loggedTexts().mid(logged);
        if (c.keptBeside) {
            EXPECT_EQ(fileBytes(kept), c.earlier);
            EXPECT_EQ(lines,
                      QStringList{"The backup copy " + backup + " is kept as " +
                                  QFileInfo(kept).fileName() +
                                  " before the copy of the run file BH-7_GAMMA_02.trv, which does "
                                  "not continue it, replaces it."});
        } else {
            EXPECT_TRUE(lines.isEmpty()) << lines.join("|").toStdString();
        }
        EXPECT_EQ(QDir(projectFile("Backup")).entryList(QDir::Files).size(), c.keptBeside ? 2 : 1);
    }
}

// The copy goes only into a folder of the project and only as a file of its own: a link named
// "Backup" (to another folder or to nothing) or a link at the copy's name in the backup folder is
// neither written through nor replaced, and the operator is told why no copy was made.
TEST_F(FileHelpersTest, ABackupIsNeverWrittenThroughALink) {
    const QString path = recordRun("BH-7_GAMMA_02.trv", {1.0f});
    const QString elsewhere = projectFile("../Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const QString theirs = elsewhere + "/BH-7_GAMMA_02.trv";
    const auto backupFault = [&] {
        try {
            backuploggingrun(path);
        } catch (const platform::RuntimeFault& f) {
            platform::resumeRoutine();
            return f.description();
        }
        return QString("(no fault)");
    };
    const struct {
        const char* what;
        const char* linkTo;  // where "Backup" points
        bool theirsThere;
    } folders[] = {{"a link to another folder", "../Elsewhere", false},
                   {"a link to another folder holding the run's name", "../Elsewhere", true},
                   {"a link to nothing", "../Gone", false}};
    for (const auto& c : folders) {
        SCOPED_TRACE(c.what);
        QFile::remove(theirs);
        if (c.theirsThere) writeFile("../Elsewhere/BH-7_GAMMA_02.trv", "the user's");
        QFile::remove(projectFile("Backup"));
        ASSERT_TRUE(QFile::link(c.linkTo, projectFile("Backup")));
        EXPECT_EQ(backupFault(), "The backup folder " + projectFile("Backup") + " is a link to " +
                                     QDir::cleanPath(projectFile(c.linkTo)) +
                                     ", not a folder of the project: the run file is not copied");
        EXPECT_EQ(QFileInfo::exists(theirs), c.theirsThere);
        if (c.theirsThere) {
            EXPECT_EQ(fileBytes(theirs), "the user's");
        }
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files).size(), c.theirsThere ? 1 : 0);
        EXPECT_FALSE(QFileInfo::exists(projectFile("../Gone")));
    }
    // A folder of the project beside the link is the backup folder.
    QDir(projectDir()).mkdir("BACKUP");
    EXPECT_EQ(backupFault(), "(no fault)");
    EXPECT_EQ(fileBytes(projectFile("BACKUP/BH-7_GAMMA_02.trv")), fileBytes(path));
    EXPECT_TRUE(QDir(elsewhere).entryList(QDir::Files).isEmpty());

    // In the backup folder, a link at the copy's name is the user's entry, left as it is.
    QFile::remove(projectFile("Backup"));
    ASSERT_TRUE(QFile::remove(projectFile("BACKUP/BH-7_GAMMA_02.trv")));
    writeFile("../Elsewhere/BH-7_GAMMA_02.trv", "the user's");
    for (const QString& to : {theirs, elsewhere + "/gone.trv"}) {
        SCOPED_TRACE(to.toStdString());
        const QString copy = projectFile("BACKUP/BH-7_GAMMA_02.trv");
        QFile::remove(copy);
        ASSERT_TRUE(QFile::link(to, copy));
        EXPECT_TRUE(backupFault().startsWith("The backup copy " + copy + " is a link to "));
        EXPECT_TRUE(QFileInfo(copy).isSymLink());
        EXPECT_EQ(QDir(projectFile("BACKUP"))
                      .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"BH-7_GAMMA_02.trv"});
        EXPECT_EQ(fileBytes(theirs), "the user's");
        EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    }
}

// A backup copy marked read-only keeps its bytes and its mark, the superuser's run too.
TEST_F(FileHelpersTest, AReadOnlyBackupCopyIsNotReplaced) {
    const QString path = recordRun("BH-7_GAMMA_02.trv", {1.0f});
    QDir(projectDir()).mkdir("Backup");
    writeFile("Backup/BH-7_GAMMA_02.trv", "an earlier run");
    const QString backup = projectFile("Backup/BH-7_GAMMA_02.trv");
    platform::setReadOnly(backup, true);
    const auto mode = QFile::permissions(backup);
    EXPECT_EQ(faultNumberOf([&] { backuploggingrun(path); }), platform::errPermissionDenied);
    EXPECT_EQ(fileBytes(backup), "an earlier run");
    EXPECT_EQ(QFile::permissions(backup), mode);
    EXPECT_EQ(QDir(projectFile("Backup")).entryList(QDir::Files).size(), 1);
    platform::setReadOnly(backup, false);
}

// The rule every writer of a run file asks first.
TEST_F(FileHelpersTest, ARunFileMarkedReadOnlyByItsAttributeOrItsHeader) {
    const QString path = recordRun("BH-7_GAMMA_01.trv", {1.0f});
    writeFile("notes.txt", QByteArray(84, 'n') + "\xff\xff");
    const struct {
        const char* what;
        QString path;
        std::function<void()> mark;
        bool readOnly;
    } cases[] = {
        {"a run file as recorded", path, [] {}, false},
        {"its read-only attribute", path, [&] { platform::setReadOnly(path, true); }, true},
        {"its header's flag", path,
         [&] {
             QByteArray bytes = fileBytes(path);
             RunFileHeader h = headerOf(path);
             h.ReadOnly = -1;
             bytes.replace(0, runfile::FileHeaderSize, h.toBytes());
             writeFile("BH-7_GAMMA_01.trv", bytes);
         },
         true},
        {"no run file, whatever its bytes", projectFile("notes.txt"), [] {}, false},
        {"a missing file", projectFile("missing.trv"), [] {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.mark();
        EXPECT_EQ(runFileReadOnly(c.path), c.readOnly);
        platform::setReadOnly(path, false);
    }
}

TEST_F(FileHelpersTest, VolumeNameOfADrive) {
    QString name = "x";
    getvolumename("", name);
    EXPECT_EQ(name, "");
    getvolumename(" " + platform::dataRoot() + " ", name);
    EXPECT_EQ(name, platform::drives().front().volumeName);
    EXPECT_EQ(faultNumberOf([&] { getvolumename(root() + "/no-such-drive", name); }),
              platform::errDiskNotReady);
}

// The files of a project folder are its regular files the user can read, whatever their names:
// a link (to nothing or to a file elsewhere), a folder, a FIFO and a file closed to the user are
// left out, and none of them is opened. Names with "[", "*", "?", "\" or a leading "." are files
// like any other.
TEST_F(FileHelpersTest, AFoldersFilesAreItsReadableRegularFilesWhateverTheirNames) {
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile("BH1_K120_01.trv", "TARVIK");
    for (const char* name : {".BH1_K120_01.trv", "BH[1]_K120_01.trv", "B*?_K120_01.TRV",
                             "B\\1_K120_01.trv", "notes.txt"})
        writeFile(name, "TARVIK");
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", projectFile("BH1_K120_02.trv")));
    writeFile("real.bin", "TARVIK");
    ASSERT_TRUE(QFile::link(projectFile("real.bin"), projectFile("BH1_K120_03.trv")));
    ASSERT_TRUE(QDir().mkpath(projectFile("BH1_K120_04.trv")));
    testing_support::WatchedFifo fifo(projectFile("BH1_K120_05.trv"));
    ASSERT_TRUE(fifo.made());
    writeFile("BH1_K120_06.trv", "TARVIK");
    ASSERT_TRUE(QFile::setPermissions(projectFile("BH1_K120_06.trv"), {}));

    QStringList listed;
    QStringList readable;
    {
        testing_support::PlainUserRights user;
        if (!user.held()) {
            QFile::setPermissions(projectFile("BH1_K120_06.trv"), QFileDevice::ReadOwner);
            GTEST_SKIP() << user.why().toStdString();
        }
        listed = folderFiles(projectDir(), "*.TRV");
        for (const QString& name : listed) readable << (isRunFile(projectFile(name)) ? "R" : "-");
    }
    QFile::setPermissions(projectFile("BH1_K120_06.trv"), QFileDevice::ReadOwner);
    EXPECT_EQ(listed, (QStringList{".BH1_K120_01.trv", "B*?_K120_01.TRV", "B\\1_K120_01.trv",
                                   "BH1_K120_01.trv", "BH[1]_K120_01.trv"}));
    EXPECT_EQ(readable.join(""), "RRRRR");
    EXPECT_FALSE(fifo.opened());
    // The kind of an entry that is no readable file is no run file, and nothing ends.
    for (const char* name : {"BH1_K120_02.trv", "BH1_K120_04.trv", "BH1_K120_05.trv", "absent.trv"})
        EXPECT_FALSE(isRunFile(projectFile(name))) << name;
    EXPECT_FALSE(fifo.opened());
}

// One rule for the hole of a run file, in every window: the name before its first "_", its
// letters in any case.
TEST_F(FileHelpersTest, AHoleIsOneWhateverTheCaseOfItsLetters) {
    EXPECT_EQ(runFileHole("bh2_K120_01.trv"), "bh2");
    EXPECT_EQ(runFileHole("BH_2_K120_01.trv"), "BH");
    EXPECT_EQ(runFileHole("nohole.trv"), "");
    EXPECT_EQ(holeKey(" bh\u00e9 "), "BH\u00c9");
    EXPECT_TRUE(sameHole("bh2", "BH2"));
    EXPECT_TRUE(sameHole("BH\u00e9", "BH\u00c9 "));
    EXPECT_TRUE(sameHole("stra\u00dfe", "STRASSE"));
    EXPECT_FALSE(sameHole("BH2", "BH20"));
    EXPECT_FALSE(sameHole("[1]", "1"));
}
