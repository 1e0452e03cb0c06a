// Lines appended to a text file (the event log, the errors file): whole or not at all, told in
// words, never a fault.

#include <gtest/gtest.h>

#include <QFile>

#include "platform/BinaryFile.h"
#include "platform/Paths.h"
#include "support/FileSizeLimit.h"
#include "support/TarvikTest.h"

using testing_support::FileSizeLimit;

class AppendedLinesTest : public TarvikTest {};

// The disk takes none or part of the lines: the file is as it was (a file the append would have
// made is not there at all), and the cause is said. With room the same append goes in once; a new
// (or empty) file takes its own first lines.
TEST_F(AppendedLinesTest, AnAppendTheDiskRefusesLeavesTheFileAsItWas) {
    const QString path = platform::joinPath(root(), "day.txt");
    const QString line(300, 'x');
    struct Case {
        const char* what;
        const char* before;  // nullptr: no file
        qint64 room;         // bytes the limit leaves beyond the file's size
        const char* after;   // once there is room
    } const cases[] = {
        {"no file, no room", nullptr, 0, "new\r\n"},
        {"no file, room for part", nullptr, 100, "new\r\n"},
        {"an empty file", "", 10, "new\r\n"},
        {"lines, room for part", "a\r\n", 10, "a\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path);
        if (c.before) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.before);
        }
        const qint64 size = c.before ? qint64(qstrlen(c.before)) : 0;
        QString cause;
        {
            FileSizeLimit limit(size + c.room);
            cause = platform::appendTextLines(path, {line}, {"new", line});
        }
        EXPECT_EQ(cause, "the file has reached the largest size allowed");
        EXPECT_EQ(QFile::exists(path), c.before != nullptr);
        QFile f(path);
        if (c.before) {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray(c.before));
            f.close();
        }
        EXPECT_EQ(platform::appendTextLines(path, {line}, {"new", line}), "");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(c.after) + line.toLatin1() + "\r\n");
    }
}
