/*
 * These tests pin down a line-by-line text reader and a splitter of delimited fields. The reader
 * gives out no handle: opening, reading and closing all work on one shared state, which
 * lumbraFileState() exposes, so a test opens a file before it reads and follows one file at a
 * time. Status 0 means a line was delivered and 1 means there is none. Most cases write exact
 * bytes to a scratch file and compare the lines that come back.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "datafiles/lumbra_file.h"
#include "platform/MsgBox.h"
#include "support/TarvikTest.h"

class LumbraFileTest : public TarvikTest {
  protected:
    QString write(const QByteArray& bytes) {
        const QString path = root() + "/notes.txt";
        QFile f(path);
        // EXPECT rather than ASSERT, because gtest's fatal checks cannot be used in a function
        // that returns a value. Truncate lets each case replace the bytes of the one before, as
        // the name is always the same.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        // Leaving the function destroys f, which flushes and closes it, so the reader finds all
        // the bytes on disk.
        return path;
    }
    // Every line the reader gives, until its status is 1 (which must come with an empty line).
    QStringList readAll(const QString& path) {
        int status = -1;
        OpenTextFile(path, status);
        EXPECT_EQ(status, 0);
        QStringList lines;
        QString line;
        // The bound turns a reader that never reaches its end into a failure: status would still
        // be 0 after the loop.
        for (int guard = 0; guard < 10000; ++guard) {
            ReadTextLine(line, status);
            if (status != 0) break;
            lines << line;
        }
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(line.isEmpty());
        ReadTextLine(line, status);  // stays at the end
        EXPECT_EQ(status, 1);
        CloseTextFile();
        return lines;
    }
};

TEST_F(LumbraFileTest, ReadsEveryLineWhateverItsEnding) {
    const QByteArray longLine(2000, 'x');
    const QByteArray straddling(1023, 'y');  // its CR ends the first window, its LF starts the next
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList expected;
    } cases[] = {
        {"three lines", "a\r\nbb\r\nccc\r\n", {"a", "bb", "ccc"}},
        {"empty line", "\r\n", {""}},
        {"empty lines between", "a\r\n\r\n\r\nb\r\n", {"a", "", "", "b"}},
        {"last line without line end", "one\r\ntwo", {"one", "two"}},
        {"one-character last line", "one\r\nx", {"one", "x"}},
        {"one character alone", "x", {"x"}},
        {"line feeds alone", "a\nb\n\nc", {"a", "b", "", "c"}},
        {"empty file", "", {}},
        {"long line", longLine + "\r\nend\r\n", {longLine, "end"}},
        {"long last line", longLine + longLine, {longLine + longLine}},
        {"CR LF across windows", straddling + "\r\nz\r\n", {straddling, "z"}},
        {"single-byte text",
         "20 \xb0"
         "C\r\n",
         {QString::fromUtf8("20 \xc2\xb0"
                            "C")}},
    };
    // The empty file also passes through readAll, so it must open with status 0 and give 1 only at
    // the first read, unlike a missing file.
    for (const auto& c : cases) EXPECT_EQ(readAll(write(c.bytes)), c.expected) << c.what;
    EXPECT_TRUE(msgbox.shown().empty());
}

TEST_F(LumbraFileTest, MissingFileGivesStatusOneAndNoLines) {
    int status = -1;
    OpenTextFile(root() + "/nothing.txt", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(lumbraFileState().TextFilePos, 0);
    EXPECT_EQ(lumbraFileState().TextFileLength, 0);
    QString line = "old";
    ReadTextLine(line, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(line.isEmpty());
}

TEST_F(LumbraFileTest, PositionAndLengthFollowTheLines) {
    int status = -1;
    OpenTextFile(write("ab\r\ncd\r\n"), status);
    EXPECT_EQ(lumbraFileState().TextFileLength, 8);
    EXPECT_EQ(lumbraFileState().TextFilePos, 1);
    QString line;
    ReadTextLine(line, status);
    // Positions count from 1: "ab" and its CR LF take bytes 1 to 4, so the next line starts at 5.
    EXPECT_EQ(lumbraFileState().TextFilePos, 5);
}

TEST_F(LumbraFileTest, FileShrunkWhileReadingIsReportedOnceAndEndsTheReading) {
    const QString path = write("abc\r\ndef\r\n");
    int status = -1;
    OpenTextFile(path, status);
    QString line;
    ReadTextLine(line, status);
    ASSERT_EQ(line, "abc");
    // "abc" and its line end took 5 bytes, so the next read starts at position 6, past the 2 bytes
    // left.
    QFile::resize(path, 2);
    msgbox.expect(vbOK, " LUMBRA file - Buffer posn 6  >");
    ReadTextLine(line, status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(line.isEmpty());
    ASSERT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(msgbox.at(0).prompt, " LUMBRA file - Buffer posn 6  >");
    EXPECT_EQ(msgbox.at(0).title, "Tarvik");
    ReadTextLine(line, status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(msgbox.shown().size(), 1u);
}

TEST_F(LumbraFileTest, DelimitedFields) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"a,b;c", 1, "a"}, {"a,b;c", 2, "b"},         {"a,b;c", 3, "c"},   {"a,b;c", 4, ""},
        {"a,b;c", 0, ""},  {"a,b;c", -1, ""},         {"a,,b", 2, ""},     {"a,,b", 3, "b"},
        {"a,b,", 2, "b"},  {"a,b,", 3, ""},           {"a,b,", 4, ""},     {"abc", 1, "abc"},
        {"abc", 2, ""},    {" x , y", 1, " x "},      {" x , y", 2, " y"}, {"", 1, ""},
        {";", 1, ""},      {"0.5,1.25;2", 2, "1.25"},
    };
    // Fields count from 1, comma and semicolon separate alike, and spaces are kept. A number
    // outside the fields gives an empty text.
    for (const auto& c : cases)
        EXPECT_EQ(GetDelimitedField(c.text, c.n), c.expected) << c.text << " field " << c.n;
    // The old text shows that a field which is not there clears the caller's string.
    QString field = "old";
    GetDelimitedField("p;q", 5, field);
    EXPECT_TRUE(field.isEmpty());
}
