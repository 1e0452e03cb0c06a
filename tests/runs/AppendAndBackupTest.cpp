// What the main logging run does to files that were there before it: the latest run file it is
// asked to append to, and the copy of a run in the project's Backup folder.

#include <gtest/gtest.h>

#include <QFile>

#include "AcquireRunSupport.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/SystemInfo.h"
#include "support/FolderInputs.h"

namespace {

// An append its checks refuse leaves the latest run file as it was, the part of a scan a run cut
// short left at its end included; a file marked read-only is refused as every writer refuses it.
TEST_F(AcquireRunTest, ARefusedAppendLeavesTheLatestRunFileAsItWas) {
    const struct {
        const char* what;
        std::function<void(const QString& path)> before;
        const char* message;
    } cases[] = {
        {"another sampling interval", [this](const QString&) { timeSampling(1.0f); },
         "Current sampling interval NOT the same as latest run file."},
        {"a file marked read-only", [](const QString& path) { platform::setReadOnly(path, true); },
         "Latest run file ABC-001_GAM_01.trv is READ-ONLY.\r\n\r\n"
         "Clear its read-only mark if you wish to append data."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        veksim::VekBox& first = boxFor("K101");
        timeSampling(0.5f);
        stopAfter(first, 3000);
        start();
        const QString path = runFile(1);
        ASSERT_GT(scansOnFile(path), 0);
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(QByteArray(7, '\x11'));
        }
        c.before(path);
        const QByteArray bytes = platform::readWholeFile(path);
        const auto mode = QFile::permissions(path);

        screen.windows.clear();
        screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
        veksim::VekBox& second = boxFor("K101");
        msgbox.expect(vbOK, c.message);
        start();

        EXPECT_EQ(msgbox.last().title, "Check previous run");
        EXPECT_EQ(platform::readWholeFile(path), bytes);
        EXPECT_EQ(QFile::permissions(path), mode);
        EXPECT_TRUE(second.commands().empty());
        EXPECT_FALSE(QFileInfo::exists(runFile(2)));
        EXPECT_TRUE(loggedTexts().filter("were cut off").isEmpty());
        platform::setReadOnly(path, false);
    }
}

// The operator deletes a bad run from the project; the next run takes its number. The copy in
// the Backup folder, the only one left of the deleted run, is kept beside; an append, which only
// grows the run, replaces its own earlier copy.
TEST_F(AcquireRunTest, ARunThatTakesTheNumberOfADeletedRunKeepsItsBackupBeside) {
    QDir(projectFolder()).mkdir("Backup");
    const QString backup = projectFolder() + "/Backup/ABC-001_GAM_01.trv";
    const QString kept = backup + ".replaced-" + Format(Now(), "dd-mmm-yyyy");
    const auto backupFiles = [&] {
        return QDir(projectFolder() + "/Backup").entryList(QDir::Files, QDir::Name);
    };
    // Logging down, and on down in the append.
    veksim::VekBox& first = boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, 20.0);
    timeSampling(0.5f);
    stopAfter(first, 3000, [&first] { first.setWinchSpeed(0); });
    start();
    const QString path = runFile(1);
    ASSERT_EQ(platform::readWholeFile(backup), platform::readWholeFile(path));

    screen.dataFileChoice = [] { runState().AppendToLatestRun = true; };
    veksim::VekBox& append =
        boxFor("K101", {}, veksim::BoxModel::Vek4, 6.0, fileDepths(path).back());
    stopAfter(append, 3000, [&append] { append.setWinchSpeed(0); });
    start();
    ASSERT_GT(acquireRunState().RunScans, 0);
    const QByteArray deleted = platform::readWholeFile(path);
    EXPECT_EQ(platform::readWholeFile(backup), deleted);
    EXPECT_EQ(backupFiles(), QStringList{"ABC-001_GAM_01.trv"});

    ASSERT_TRUE(QFile::remove(path));
    screen.dataFileChoice = nullptr;
    veksim::VekBox& next = boxFor("K101");
    stopAfter(next, 3000);
    start();
    ASSERT_GT(acquireRunState().RunScans, 0);
    EXPECT_EQ(platform::readWholeFile(backup), platform::readWholeFile(path));
    EXPECT_EQ(backupFiles(), (QStringList{"ABC-001_GAM_01.trv", QFileInfo(kept).fileName()}));
    EXPECT_EQ(platform::readWholeFile(kept), deleted);
    EXPECT_EQ(loggedTexts().filter("is kept as").size(), 1);
}

}  // namespace

namespace {

// A name of the hole's runs held by a link, to nothing or to a file in another folder, is taken:
// the run passes it, and not a byte goes through it to the other folder.
TEST_F(AcquireRunTest, ARunPassesANameHeldByALinkAndWritesNothingThroughIt) {
    prepare();
    const QString elsewhere = root() + "/Elsewhere";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere + "/gone.trv", runFile(1)));
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    stopAfter(box, 3000);
    start();
    EXPECT_GT(scansOnFile(runFile(2)), 0);
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/gone.trv"));
    EXPECT_TRUE(QFileInfo(runFile(1)).isSymLink());
    EXPECT_TRUE(screen.windows.filter("frmDataFileExists").isEmpty());
}

// A run into a project folder the user may not write in is refused at Start, naming the folder,
// before anything is sent to the box.
TEST_F(AcquireRunTest, ARunIntoAFolderTheUserMayNotWriteIsRefusedAtStartNamingIt) {
    prepare();
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.5f);
    const QString folder = projectFolder();
    {
        testing_support::UnwritableFolder closed(folder);
        if (!closed.held()) GTEST_SKIP() << closed.why().toStdString();
        msgbox.expect(vbOK,
                      "The run file ABC-001_GAM_01.trv is not written: this user may not "
                      "write in the folder " +
                          folder + ".");
        start();
    }
    EXPECT_EQ(msgbox.last().title, "Data error");
    EXPECT_TRUE(box.commands().empty());
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(runState().LoggingActive);
}

}  // namespace
