#include "core/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "support/FailingDisk.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

namespace {

class KeptFilesTest : public TarvikTest {
  protected:
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = root() + "/" + name;
        platform::BinaryFile f(path, platform::BinaryFile::Create);
        f.write(0, bytes);
        return path;
    }
};

}  // namespace

// A file kept twice a day, and kept again after another file took the next name, is kept each
// time under a name of its own: no copy kept before is written over. Copied, the file stays; moved,
// it leaves its name. Each is named with its copy in the event log.
TEST_F(KeptFilesTest, EachKeepTakesANameOfItsOwnAndTheEventLogNamesBoth) {
    clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    const QString path = write("BH1_K120_01.trv", "first");
    write("BH1_K120_01.trv.replaced-16-Dec-2026-3", "another file");
    const struct {
        KeepHow how;
        QByteArray bytes;
        const char* kept;
    } cases[] = {
        {KeepHow::Copy, "first", "BH1_K120_01.trv.replaced-16-Dec-2026"},
        {KeepHow::Move, "second", "BH1_K120_01.trv.replaced-16-Dec-2026-2"},
        {KeepHow::Copy, "third", "BH1_K120_01.trv.replaced-16-Dec-2026-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        write("BH1_K120_01.trv", c.bytes);
        EXPECT_EQ(keepFileBeside(path, c.how, "replaced", "The run file", " before the test"),
                  root() + "/" + c.kept);
        EXPECT_EQ(platform::readWholeFile(root() + "/" + c.kept), c.bytes);
        EXPECT_EQ(QFileInfo::exists(path), c.how == KeepHow::Copy);
        EXPECT_EQ(lastOf(loggedTexts()), "The run file " + QDir::toNativeSeparators(path) +
                                             " is kept as " + c.kept + " before the test.");
    }
    EXPECT_EQ(platform::readWholeFile(root() + "/BH1_K120_01.trv.replaced-16-Dec-2026-3"),
              "another file");
}

// A file that cannot be kept (here one gone meanwhile) is a fault naming it, and nothing is kept
// or logged: the act it was kept for does not happen.
TEST_F(KeptFilesTest, AFileThatCannotBeKeptIsAFault) {
    const QString path = root() + "/UserTools-Winches.dat";
    for (const KeepHow how : {KeepHow::Copy, KeepHow::Move}) {
        try {
            keepFileBeside(path, how, "outdated", "Your tools and winches database", "");
            ADD_FAILURE() << "no fault";
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_EQ(fault.number(), platform::errPathFileAccess);
            EXPECT_TRUE(fault.description().contains(QDir::toNativeSeparators(path)));
        }
    }
    EXPECT_TRUE(QDir(root()).entryList({"UserTools-Winches.dat*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(loggedTexts().filter("is kept as").isEmpty());
}

// A copy the disk refuses part-way (full, or a file past the size this user may write) leaves no
// copy cut short beside the file: it is a fault of the disk, whose reason the act it was kept for
// tells, and nothing is logged as kept. Once there is room the copy is made.
TEST_F(KeptFilesTest, ACopyTheDiskRefusesLeavesNoCopyAndKeepsTheDisksReason) {
    using namespace testing_support;
    const QString path = write("BH1_K120_01.trv", QByteArray(5000, 'r'));
    for (const Refusal r : kRefusals) {
        SCOPED_TRACE(refusalName(r));
        const auto before = folderSnapshot(root());
        {
            RefusingDisk disk(r, 1000);
            try {
                keepFileBeside(path, KeepHow::Copy, "replaced", "The run file", "");
                ADD_FAILURE() << "no fault";
            } catch (const platform::WriteFault& fault) {
                EXPECT_EQ(platform::writeFailureText(fault), refusalWords(r));
            }
        }
        EXPECT_EQ(folderSnapshot(root()), before) << namesOf(folderSnapshot(root())).toStdString();
        EXPECT_TRUE(loggedTexts().filter("is kept as").isEmpty());
    }
    const QString kept = keepFileBeside(path, KeepHow::Copy, "replaced", "The run file", "");
    EXPECT_EQ(platform::readWholeFile(kept), QByteArray(5000, 'r'));
}

// A file of the longest name the disk takes is kept too: its own name is cut short before the
// tail that says what the copy is, so that the copy's name fits the disk, taken or not.
TEST_F(KeptFilesTest, AFileOfTheLongestNameIsKeptUnderANameTheDiskTakes) {
    clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    const QString name = QString(251, 'B') + ".trv";
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    const QString path = write(name, "run");
    const struct {
        KeepHow how;
        QString kept;
    } cases[] = {
        {KeepHow::Copy, QString(234, 'B') + ".replaced-16-Dec-2026"},
        {KeepHow::Move, QString(232, 'B') + ".replaced-16-Dec-2026-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.how));
        ASSERT_EQ(QFile::encodeName(c.kept).size(), 255);
        EXPECT_EQ(keepFileBeside(path, c.how, "replaced", "The run file", ""),
                  root() + "/" + c.kept);
        EXPECT_EQ(platform::readWholeFile(root() + "/" + c.kept), "run");
    }
}

// A file whose name begins with ":" (a hole's file, the hole id beginning so) is kept in its own
// folder like any other, and the event log names the copy that is there: Qt reads a bare ":name"
// as a built-in resource, and the copy once went to the working folder.
TEST_F(KeptFilesTest, AFileWhoseNameBeginsWithAColonIsKeptInItsOwnFolder) {
    clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    const QString path = write(":BH1_notes.trv", "notes");
    const struct {
        KeepHow how;
        const char* kept;
    } cases[] = {
        {KeepHow::Copy, ":BH1_notes.trv.damaged-16-Dec-2026"},
        {KeepHow::Move, ":BH1_notes.trv.damaged-16-Dec-2026-2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        const QString stray = QDir::current().absolutePath() + "/" + c.kept;
        const QString kept = keepFileBeside(path, c.how, "damaged", "The notes file", "");
        EXPECT_FALSE(QFileInfo::exists(stray));
        QFile::remove(stray);
        EXPECT_EQ(kept, root() + "/" + c.kept);
        EXPECT_EQ(platform::readWholeFile(root() + "/" + c.kept), "notes");
        EXPECT_EQ(lastOf(loggedTexts()), "The notes file " + QDir::toNativeSeparators(path) +
                                             " is kept as " + c.kept + ".");
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}
