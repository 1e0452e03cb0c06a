#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"
#include "support/FileSizeLimit.h"
#include "support/FolderInputs.h"
#include "support/TarvikTest.h"

using testing_support::FileSizeLimit;

class BinaryFileTest : public TarvikTest {};

// A write the disk cannot take is a fault at the write, never a success that loses the bytes
// when the file is closed: a scan appended to a run file, a file replaced whole.
TEST_F(BinaryFileTest, AWriteTheDiskCannotHoldIsAFault) {
    const QString path = platform::joinPath(root(), "full.trv");
    const QByteArray bytes(300, 'x');
    struct Case {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"record write",
         [&] {
             platform::BinaryFile f(path, platform::BinaryFile::Create);
             f.write(0, bytes);
             f.close();
         }},
        {"append",
         [&] {
             platform::BinaryFile f(path, platform::BinaryFile::Create);
             f.append(bytes);
         }},
        {"whole-file replace", [&] { platform::replaceFileAtomically(path, bytes); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        int fault = 0;
        {
            FileSizeLimit limit(100);
            fault = faultNumberOf(c.write);
        }
        EXPECT_NE(fault, 0);
        // With room again the same write goes through.
        QFile::remove(path);
        EXPECT_EQ(faultNumberOf(c.write), 0);
        EXPECT_EQ(QFile(path).size(), 300);
    }
}

// A backup copied over an earlier one that the disk cannot hold leaves the earlier one whole.
TEST_F(BinaryFileTest, ACopyCutShortKeepsTheEarlierCopy) {
    const QString run = platform::joinPath(root(), "BH1_GAMMA_01.trv");
    const QString backup = platform::joinPath(root(), "backup.trv");
    platform::replaceFileAtomically(run, QByteArray(300, 'n'));
    platform::replaceFileAtomically(backup, QByteArray(80, 'o'));
    int fault = 0;
    {
        FileSizeLimit limit(100);
        fault = faultNumberOf([&] { platform::copyFile(run, backup, true); });
    }
    EXPECT_NE(fault, 0);
    QFile kept(backup);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(80, 'o'));
    kept.close();

    platform::copyFile(run, backup, true);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(300, 'n'));
}

// A copy never clears the read-only mark of the file it would replace: it is refused, whoever
// runs the program.
TEST_F(BinaryFileTest, ACopyOverAReadOnlyFileIsRefusedAndKeepsItsMark) {
    const QString run = platform::joinPath(root(), "BH1_GAMMA_01.trv");
    const QString backup = platform::joinPath(root(), "backup.trv");
    platform::replaceFileAtomically(run, QByteArray(300, 'n'));
    platform::replaceFileAtomically(backup, QByteArray(80, 'o'));
    platform::setReadOnly(backup, true);
    const auto mode = QFile::permissions(backup);
    EXPECT_EQ(faultNumberOf([&] { platform::copyFile(run, backup, true); }),
              platform::errPermissionDenied);
    EXPECT_EQ(platform::readWholeFile(backup), QByteArray(80, 'o'));
    EXPECT_EQ(QFile::permissions(backup), mode);
    platform::setReadOnly(backup, false);
}

// A copy is a file of the target's folder: a link at the target's name, to another file or to
// nothing, is left as it is and nothing is written where it points; a source that is no regular
// file (a FIFO, which would hold the copy until something wrote to it) is refused unopened.
TEST_F(BinaryFileTest, ACopyNeverFollowsALinkAtItsTargetNorWaitsOnItsSource) {
    const QString run = platform::joinPath(root(), "BH1_GAMMA_01.trv");
    const QString theirs = platform::joinPath(root(), "theirs.trv");
    const QString gone = platform::joinPath(root(), "gone.trv");
    const QString backup = platform::joinPath(root(), "backup.trv");
    platform::replaceFileAtomically(run, QByteArray(300, 'n'));
    platform::replaceFileAtomically(theirs, "the user's");
    for (const QString& to : {theirs, gone}) {
        for (const bool overwrite : {true, false}) {
            SCOPED_TRACE(to.toStdString() + (overwrite ? " overwrite" : ""));
            QFile::remove(backup);
            ASSERT_TRUE(QFile::link(to, backup));
            EXPECT_EQ(faultNumberOf([&] { platform::copyFile(run, backup, overwrite); }),
                      platform::errPermissionDenied);
            EXPECT_TRUE(QFileInfo(backup).isSymLink());
            EXPECT_EQ(platform::readWholeFile(theirs), "the user's");
            EXPECT_FALSE(QFileInfo::exists(gone));
        }
    }
    QFile::remove(backup);
    const QString fifoPath = platform::joinPath(root(), "fifo.trv");
    testing_support::WatchedFifo fifo(fifoPath);
    ASSERT_TRUE(fifo.made());
    EXPECT_NE(faultNumberOf([&] { platform::copyFile(fifoPath, backup, true); }), 0);
    EXPECT_FALSE(fifo.opened());
    EXPECT_FALSE(QFileInfo::exists(backup));
}
