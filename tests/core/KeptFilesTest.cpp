#include "core/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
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
