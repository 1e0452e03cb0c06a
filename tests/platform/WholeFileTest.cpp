// A file written whole: any write may fail part-way, and the user's file of that name is never
// cut short by it.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <functional>
#include <optional>

#include "platform/BinaryFile.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "platform/WholeFile.h"
#include "support/FailingDisk.h"
#include "support/FileSizeLimit.h"
#include "support/FolderInputs.h"
#include "support/TarvikTest.h"

using testing_support::FailingDisk;
using testing_support::folderSnapshot;
using testing_support::namesOf;

class WholeFileTest : public TarvikTest {
  protected:
    QString folder() const { return root(); }
    QString at(const QString& name) const { return platform::joinPath(root(), name); }

    // A disk that refuses the write part-way, as each failure makes it: 1000 bytes go first.
    struct Failure {
        const char* what;
        int systemError;  // 0: a limit on the file's size the system itself keeps (EFBIG)
        int fault;
        const char* words;
    };
    static constexpr Failure failures[] = {
        {"full disk", ENOSPC, platform::errDiskFull, "the disk is full"},
        {"quota", EDQUOT, platform::errDiskFull, "this user's disk quota is used up"},
        {"failing disk", EIO, platform::errDeviceIO, "the disk reported an input/output error"},
        {"size limit", 0, platform::errDiskFull,
         "the file would be larger than this user may write"},
    };
    template <class F>
    auto onFailingDisk(const Failure& f, F&& write) {
        std::optional<FailingDisk> disk;
        std::optional<testing_support::FileSizeLimit> limit;
        if (f.systemError != 0)
            disk.emplace(1000, f.systemError);
        else
            limit.emplace(1000);
        return write();
    }
};

// Whatever refuses the write part-way, the file before stays byte for byte, nothing else is left
// in the folder (no file cut short, no temporary file), the reason comes back in words and as
// the fault the error window would name; with room again the same write goes through.
TEST_F(WholeFileTest, AWriteRefusedPartWayLeavesTheFolderAsItWas) {
    const QByteArray before(300, 'o');
    const QByteArray bytes(5000, 'n');
    for (const Failure& f : failures) {
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(std::string(f.what) + (existing ? ", over a file" : ", a new file"));
            const QString path = at("BH1_GAMMA_01.LAS");
            QFile::remove(path);
            if (existing) platform::replaceFileAtomically(path, before);
            const auto folderBefore = folderSnapshot(folder());

            const QString words =
                onFailingDisk(f, [&] { return platform::writeFileWhole(path, bytes); });
            EXPECT_EQ(words, f.words);
            EXPECT_EQ(folderSnapshot(folder()), folderBefore)
                << namesOf(folderSnapshot(folder())).toStdString();
            const int fault = onFailingDisk(f, [&] {
                return faultNumberOf([&] { platform::replaceFileAtomically(path, bytes); });
            });
            EXPECT_EQ(fault, f.fault);
            EXPECT_EQ(folderSnapshot(folder()), folderBefore)
                << namesOf(folderSnapshot(folder())).toStdString();

            EXPECT_EQ(platform::writeFileWhole(path, bytes), "");
            EXPECT_EQ(platform::readWholeFile(path), bytes);
            EXPECT_EQ(folderSnapshot(folder()).size(), 1u)
                << namesOf(folderSnapshot(folder())).toStdString();
        }
    }
}

// A writer that writes its file in parts (a merge fills its scans after the header) writes them
// to the temporary file: a part refused leaves the name free, and the temporary file goes with
// the writer.
TEST_F(WholeFileTest, AFileWrittenInPartsTakesItsNameOnlyWhenWhole) {
    const QString path = at("BH1_mergedlog_01.trv");
    {
        platform::WholeFile whole(path, platform::WholeFile::New);
        platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
        f.write(0, QByteArray(800, 'h'));
        EXPECT_FALSE(platform::nameTaken(path));
        FailingDisk full(100);
        f.append(QByteArray(50, 's'));
        try {
            f.append(QByteArray(4000, 's'));
            ADD_FAILURE() << "a write the disk refused went through";
        } catch (const platform::WriteFault& fault) {
            EXPECT_EQ(fault.systemError(), ENOSPC);
            EXPECT_EQ(platform::writeFailureText(fault), "the disk is full");
        }
    }
    EXPECT_TRUE(folderSnapshot(folder()).empty())
        << namesOf(folderSnapshot(folder())).toStdString();

    {
        platform::WholeFile whole(path, platform::WholeFile::New);
        {
            platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
            f.write(0, QByteArray(800, 'h'));
            f.append(QByteArray(4000, 's'));
        }
        whole.putInPlace();
        EXPECT_TRUE(whole.inPlace());
    }
    EXPECT_EQ(platform::readWholeFile(path), QByteArray(800, 'h') + QByteArray(4000, 's'));
    EXPECT_EQ(folderSnapshot(folder()).size(), 1u)
        << namesOf(folderSnapshot(folder())).toStdString();
}

// A save the program never ends (killed while it writes) leaves nothing in the folder: the file
// being written has no name there until it takes its own. A file of its own name, left by the
// kill, stood beside the file for good.
TEST_F(WholeFileTest, ASaveKilledPartWayLeavesNothingInTheFolder) {
    const QString path = at("BH1_GAMMA_01.LAS");
    platform::replaceFileAtomically(path, "the export before");
    const auto before = folderSnapshot(folder());
    for (const auto mode : {platform::WholeFile::Replace, platform::WholeFile::New}) {
        const QString target = mode == platform::WholeFile::New ? at("BH1_mergedlog_01.trv") : path;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Killed in the middle of the save: no destructor, no clean-up.
            platform::WholeFile whole(target, mode);
            platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
            f.write(0, QByteArray(5000, 'n'));
            ::raise(SIGKILL);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
        EXPECT_EQ(folderSnapshot(folder()), before)
            << namesOf(folderSnapshot(folder())).toStdString();
    }
    // Saves ended well take their names, nothing beside.
    EXPECT_EQ(platform::writeFileWhole(path, "the export"), "");
    EXPECT_EQ(
        platform::writeFileWhole(at("BH1_mergedlog_01.trv"), "merged", platform::WholeFile::New),
        "");
    EXPECT_EQ(platform::readWholeFile(path), "the export");
    EXPECT_EQ(folderSnapshot(folder()).size(), 2u)
        << namesOf(folderSnapshot(folder())).toStdString();
}

// A new file never takes a name another file holds: not one there when it began, nor one that
// came while it was written. The other file keeps its bytes.
TEST_F(WholeFileTest, ANewFileNeverWritesOverAFileOfItsName) {
    const QString path = at("BH1_mergedlog_01.trv");
    platform::replaceFileAtomically(path, "a run of the user's");
    EXPECT_EQ(platform::writeFileWhole(path, "merged", platform::WholeFile::New),
              "a file of that name is there already");
    EXPECT_EQ(platform::readWholeFile(path), "a run of the user's");
    EXPECT_EQ(folderSnapshot(folder()).size(), 1u)
        << namesOf(folderSnapshot(folder())).toStdString();
    QFile::remove(path);
    {
        platform::WholeFile whole(path, platform::WholeFile::New);
        {
            platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
            f.write(0, "merged");
        }
        platform::replaceFileAtomically(path, "came meanwhile");
        EXPECT_EQ(faultNumberOf([&] { whole.putInPlace(); }), platform::errFileExists);
        EXPECT_FALSE(whole.inPlace());
    }
    EXPECT_EQ(platform::readWholeFile(path), "came meanwhile");
    EXPECT_EQ(folderSnapshot(folder()).size(), 1u)
        << namesOf(folderSnapshot(folder())).toStdString();
}

// Names up to the longest the disk takes are written, and written again (the temporary file's
// name fits too); a longer one is refused in words, with nothing made.
TEST_F(WholeFileTest, TheLongestNameIsWrittenAndALongerOneRefusedInWords) {
    const qsizetype longest = platform::longestName(folder());
    ASSERT_EQ(longest, 255);
    const QString accented = QString(127, QChar(0xe9)) + "x";  // 254 bytes and one
    struct Case {
        QString name;
        bool fits;
    } cases[] = {
        {QString(251, 'B') + ".trv", true},
        {accented, true},
        {QString(252, 'B') + ".trv", false},
        {QString(128, QChar(0xe9)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QFile::encodeName(c.name).size());
        const QString path = at(c.name);
        const QString first = platform::writeFileWhole(path, "first");
        const QString again = platform::writeFileWhole(path, "again");
        if (c.fits) {
            EXPECT_EQ(first, "");
            EXPECT_EQ(again, "");
            EXPECT_EQ(platform::readWholeFile(path), "again");
            QFile::remove(path);
        } else {
            EXPECT_EQ(first, "the name is too long for the disk");
            EXPECT_EQ(again, "the name is too long for the disk");
        }
        EXPECT_TRUE(folderSnapshot(folder()).empty())
            << namesOf(folderSnapshot(folder())).toStdString();
    }
}

// What holds the name and is no file is the user's: the write says what it is, follows nothing
// and opens nothing (a FIFO would hold the program).
TEST_F(WholeFileTest, ANameHeldByAnythingButAFileIsToldAndLeftAlone) {
    const QString theirs = at("theirs.trv");
    platform::replaceFileAtomically(theirs, "the user's");
    const QString link = at("link.trv");
    ASSERT_TRUE(QFile::link(theirs, link));
    const QString dangling = at("dangling.trv");
    ASSERT_TRUE(QFile::link(at("nothing.trv"), dangling));
    const QString sub = at("folder.trv");
    ASSERT_TRUE(QDir().mkdir(sub));
    const QString fifoPath = at("fifo.trv");
    testing_support::WatchedFifo fifo(fifoPath);
    ASSERT_TRUE(fifo.made());
    const auto before = folderSnapshot(folder());
    const struct {
        QString path;
        QString words;
    } cases[] = {
        {link, "its name is held by a link to " + QDir::toNativeSeparators(theirs)},
        {dangling, "its name is held by a link to a file that is not there"},
        {sub, "its name is held by a folder"},
        {fifoPath, "its name is held by a FIFO (a named pipe)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(platform::nameHeldBy(c.path),
                  c.words.mid(QStringLiteral("its name is held by ").size()));
        EXPECT_EQ(platform::writeFileWhole(c.path, "mine"), c.words);
    }
    EXPECT_EQ(platform::nameHeldBy(theirs), "");
    EXPECT_EQ(platform::nameHeldBy(at("free.trv")), "");
    EXPECT_EQ(folderSnapshot(folder()), before);
    EXPECT_FALSE(fifo.opened());
}

// A file replaced keeps who may read and write it.
TEST_F(WholeFileTest, AReplacedFileKeepsItsModeBits) {
    const QString path = at("UserTools-Winches.dat");
    platform::replaceFileAtomically(path, "before");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    platform::replaceFileAtomically(path, "after");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(platform::readWholeFile(path), "after");
}

// A name cut to fit keeps its tail whole and cuts whole characters off the stem's end.
TEST(NameWithin, CutsTheStemByWholeCharacters) {
    const QString e(QChar(0xe9));                                // two bytes
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E");  // four bytes, two UTF-16 units
    const struct {
        QString stem;
        QString tail;
        qsizetype bytes;
        QString fitted;
    } cases[] = {
        {"BH1_GAMMA_01.trv", ".Ab12Cd", 255, "BH1_GAMMA_01.trv.Ab12Cd"},
        {"BH1_GAMMA_01.trv", ".Ab12Cd", 12, "BH1_G.Ab12Cd"},
        {"ab" + e, ".x", 5, "ab.x"},
        {"ab" + e, ".x", 6, "ab" + e + ".x"},
        {"a" + clef, ".x", 5, "a.x"},
        {"a" + clef, ".x", 7, "a" + clef + ".x"},
        {"abc", ".tail", 3, ".tail"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::nameWithin(c.stem, c.tail, c.bytes), c.fitted);
}

// Every system error a writer may meet reads as words a sentence about the file can hold.
TEST(WriteFailureText, NamesTheCauseInWords) {
    const struct {
        int error;
        const char* words;
    } cases[] = {
        {ENOSPC, "the disk is full"},
        {EDQUOT, "this user's disk quota is used up"},
        {EFBIG, "the file would be larger than this user may write"},
        {EIO, "the disk reported an input/output error"},
        {ENAMETOOLONG, "the name is too long for the disk"},
        {EROFS, "the disk is read-only"},
        {EACCES, "this user may not write it"},
    };
    for (const auto& c : cases) {
        const platform::WriteFault fault(platform::writeFaultNumber(c.error), c.error, "/x");
        EXPECT_EQ(platform::writeFailureText(fault), c.words);
    }
    EXPECT_EQ(platform::writeFailureText(platform::RuntimeFault(platform::errPermissionDenied,
                                                                "this user may not write in /x")),
              "this user may not write in /x");
    EXPECT_TRUE(platform::systemErrorText(ESTALE).startsWith("the system refused it ("));
}

// The program folder filled on a disk that refuses part-way holds no copy cut short: the copies
// it holds are whole, and the next start copies the rest.
TEST_F(WholeFileTest, AProgramFolderFilledOnADiskThatRefusesHoldsNoCopyCutShort) {
    const QString shipped = platform::shippedProgramFiles();
    const auto copies = [&] {
        std::map<QString, QByteArray> files;
        QDirIterator it(platform::programFolder(), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            files[QDir(platform::programFolder()).relativeFilePath(file)] =
                platform::readWholeFile(file);
        }
        return files;
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        QDir(platform::programFolder()).removeRecursively();
        const bool filled = onFailingDisk(f, [] { return platform::ensureProgramFolder(); });
        EXPECT_FALSE(filled);
        const auto made = copies();
        for (const auto& [name, bytes] : made)
            EXPECT_EQ(bytes, platform::readWholeFile(shipped + "/" + name)) << name.toStdString();
        EXPECT_TRUE(platform::ensureProgramFolder());
        const auto all = copies();
        EXPECT_GT(all.size(), made.size());
        for (const auto& [name, bytes] : all)
            EXPECT_EQ(bytes, platform::readWholeFile(shipped + "/" + name)) << name.toStdString();
    }
}
