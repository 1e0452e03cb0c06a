// The event log and the errors file on a disk that refuses them: nothing ends, nothing is written
// part-way, what the file could not take is held and written once, and the refusal is told.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/SystemDetails.h"
#include "core/Version.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Paths.h"
#include "platform/SharedState.h"
#include "support/FileSizeLimit.h"
#include "support/LoggedLines.h"
#include "support/TarvikTest.h"

using testing_support::FileSizeLimit;

namespace {
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class EventLogRefusedTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        clock().setNow(QDateTime(QDate(2026, 3, 16), QTime(9, 0, 0)));
        // The day's file, begun.
        logstatus("Tarvik started", false, "BLK");
        path = eventLogFilePath(Now());
        before = fileBytes(path);
        ASSERT_TRUE(before.startsWith("File created : Monday, 16-Mar-2026\r\n"));
    }
    QString path;
    QByteArray before;
};

// A full disk in the middle of the day: each line is shown, none written part-way; the refusal
// is told once; the lines held are written, in order and once each, at the first line after room
// returns, with the refusal and its end noted where they happened. A second spell is told again.
TEST_F(EventLogRefusedTest, LinesTheDiskRefusesAreHeldToldOnceAndWrittenOnceRoomReturns) {
    const QString told = "The event log " + QDir::toNativeSeparators(path) +
                         " could not be written: the file has reached the largest size allowed. "
                         "Its lines are held and written once it takes them.";
    for (int spell = 1; spell <= 2; ++spell) {
        SCOPED_TRACE(spell);
        const QByteArray start = fileBytes(path);
        const int shown = int(msgbox.shown().size());
        msgbox.expect(vbOK, "The event log could not be written:\r\n\r\n" +
                                QDir::toNativeSeparators(path) +
                                "\r\n\r\nThe file has reached the largest size allowed.");
        {
            FileSizeLimit limit(start.size());
            logstatus("held one", false, "BLK");
            clock().advance(1000);
            logstatus("==========", true, "BLK");
            logstatus("held three", false, "RED");
        }
        EXPECT_EQ(fileBytes(path), start) << "nothing of a refused line is in the file";
        EXPECT_EQ(int(msgbox.shown().size()), shown + 1) << "told once";
        const QStringList texts = loggedTexts();
        EXPECT_EQ(texts.mid(texts.size() - 4),
                  (QStringList{"held one", told, "==========", "held three"}));
        EXPECT_EQ(loggedLines().at(size_t(texts.size() - 3)).colour, 2);

        clock().advance(1000);
        logstatus("room again", false, "BLK");
        const QString t1 = QString("09:00:0%1").arg(spell * 2 - 1);
        const QString t2 = QString("09:00:0%1").arg(spell * 2);
        const QString t0 = QString("09:00:0%1").arg(spell * 2 - 2);
        EXPECT_EQ(QString::fromLatin1(fileBytes(path)),
                  QString::fromLatin1(start) + t0 + "  " + told + "\r\n" + t0 +
                      "  held one\r\n\r\n" + t1 + "  ==========\r\n" + t1 + "  held three\r\n" +
                      t2 +
                      "  The event log is written again: the lines above it held while it could "
                      "not be written are in it (3).\r\n" +
                      t2 + "  room again\r\n");
        EXPECT_EQ(lastOf(loggedTexts()), "room again");
    }
}

// However long the disk refuses, the lines held stay within their bound: the first lines are
// held, the rest counted, and the file says how many are missing, where, once room returns.
TEST_F(EventLogRefusedTest, TheLinesHeldAreBoundedAndTheFileSaysWhereSomeAreMissing) {
    const QString padding(9'990, QChar('.'));
    const int lines = int(MostHeldEventLogCharacters / padding.size()) + 20;
    msgbox.expect(vbOK, "The event log could not be written");
    {
        FileSizeLimit limit(before.size());
        for (int i = 0; i < lines; ++i) {
            logstatus(QString("line %1 ").arg(i, 3, 10, QChar('0')) + padding, false, "BLK");
            clock().advance(1000);
        }
    }
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(eventLogLines().count(), 1 + 1 + lines) << "every line is shown";
    logstatus("room again", false, "BLK");

    const QStringList written =
        QString::fromLatin1(fileBytes(path).mid(before.size())).split("\r\n");
    int held = 0;
    while (held < lines &&
           written.filter(QString("  line %1 ").arg(held, 3, 10, QChar('0'))).size() == 1)
        ++held;
    EXPECT_GT(held, 0);
    EXPECT_LE(qsizetype(held) * padding.size(), MostHeldEventLogCharacters);
    EXPECT_GE(qsizetype(held + 1) * (padding.size() + 40), MostHeldEventLogCharacters)
        << "the bound is used";
    for (int i = held; i < lines; ++i)
        EXPECT_TRUE(written.filter(QString("  line %1 ").arg(i, 3, 10, QChar('0'))).isEmpty())
            << "line " << i << " was not held and is not written";
    const QString gap = QString("%1 event-log lines from %2 to %3 are missing here")
                            .arg(lines - held)
                            .arg(QTime(9, 0, 0).addSecs(held).toString("hh:mm:ss"))
                            .arg(QTime(9, 0, 0).addSecs(lines - 1).toString("hh:mm:ss"));
    const qsizetype gapAt = written.indexOf(written.filter(gap).value(0));
    ASSERT_GE(gapAt, 0) << gap.toStdString();
    EXPECT_TRUE(
        written.at(gapAt - 1).contains(QString("  line %1 ").arg(held - 1, 3, 10, QChar('0'))));
    EXPECT_TRUE(written.at(gapAt + 1).contains("The event log is written again"));
    EXPECT_TRUE(written.at(gapAt + 2).endsWith("  room again"));
}

// An entry at the day's name that is no file is told and left as it is, and no line waits on it
// or goes through it: a FIFO (here with a reader, which a write would reach), a link to a file
// elsewhere, a link to nothing, a folder.
TEST_F(EventLogRefusedTest, AnEntryThatIsNoFileIsToldAndLeftAsItIs) {
    const QString elsewhere = root() + "/elsewhere.txt";
    struct Case {
        const char* what;
        const char* told;
        std::function<bool(const QString&)> make;
    } const cases[] = {
        {"a FIFO", "It is a FIFO (a named pipe), not a file",
         [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"a link to a file elsewhere", "It is a link to ",
         [&](const QString& p) {
             QFile f(elsewhere);
             return f.open(QIODevice::WriteOnly) && f.write("theirs") == 6 &&
                    (f.close(), QFile::link(elsewhere, p));
         }},
        {"a link to nothing", "It is a link to a file that is not there",
         [&](const QString& p) { return QFile::link(root() + "/nothing.txt", p); }},
        {"a folder", "It is a folder, not a file",
         [](const QString& p) { return QDir().mkpath(p + "/inside"); }},
    };
    int day = 17;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case a program of its own, on a day of its own.
        platform::resetAllState();
        clock().setNow(QDateTime(QDate(2026, 3, day++), QTime(10, 0, 0)));
        const QString name = eventLogFilePath(Now());
        ASSERT_TRUE(c.make(name));
        const platform::EntryKind kind = platform::entryKind(name);
        // A reader holds the FIFO open, so that a write to it would neither wait nor go unseen.
        ASSERT_NE(kind, platform::EntryKind::File);
        const int reader =
            kind == platform::EntryKind::Special
                ? ::open(QFile::encodeName(name).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                : -1;
        msgbox.expect(vbOK, c.told);
        logstatus("first", false, "BLK");
        logstatus("second", false, "BLK");
        EXPECT_EQ(lastOf(msgbox.shown()).title, "Warning");
        EXPECT_EQ(platform::entryKind(name), kind);
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LT(::read(reader, &byte, 1), 1) << "nothing was written into the FIFO";
            ::close(reader);
        }
        EXPECT_EQ(fileBytes(elsewhere), QFile::exists(elsewhere) ? "theirs" : "<missing>");
        EXPECT_FALSE(QFile::exists(root() + "/nothing.txt"));
        EXPECT_EQ(loggedTexts().mid(loggedTexts().size() - 3).filter("first").size(), 1);
        EXPECT_EQ(lastOf(loggedTexts()), "second");
    }
}

// At start, an entry at the event log's name or the errors file's that is no file is told at
// once, both in one message, without waiting on either FIFO; the event log does not tell it again.
TEST_F(EventLogRefusedTest, TheStartUpTellsWhatHoldsTheirNamesWithoutWaiting) {
    clock().advance(24 * 3600 * 1000);
    const QString today = eventLogFilePath(Now());
    for (const QString& p : {today, errorsFilePath()})
        ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0);
    msgbox.expect(vbOK, "The event log " + QDir::toNativeSeparators(today) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.\r\n\r\n"
                            "The errors file " +
                            QDir::toNativeSeparators(errorsFilePath()) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.");
    checkRunHistoryFiles();
    logstatus("a line", false, "BLK");
    logerror("Tuesday 17-Mar-26 09:00:00");
    EXPECT_EQ(msgbox.shown().size(), 1u);
    EXPECT_EQ(platform::entryKind(today), platform::EntryKind::Special);
    EXPECT_EQ(platform::entryKind(errorsFilePath()), platform::EntryKind::Special);
}

// A report the errors file cannot take ends nothing more than the error exit would, and leaves
// the file as it was: no empty file where there was none (the next report then lacking its
// heading), no report cut short after the last whole one. With room the report goes in whole.
TEST_F(EventLogRefusedTest, AReportTheErrorsFileCannotTakeLeavesItAsItWas) {
    QString os, memory;
    GetSystemDetails(os, memory);
    auto& c = platform::errorContext();
    c.FormContext = "Setup";
    c.RoutineName = "Utilities_setupsideframe";
    c.RoutineStep = 3;
    c.ErrorNumber = 61;
    c.ErrorText = "Disk full";
    const QByteArray report = "Monday 16-Mar-26 09:00:00  Tarvik - Version " +
                              versionAndBuildText().toLatin1() +
                              "\r\n   Form : Setup  Routine : Utilities_setupsideframe\r\n"
                              "   Error : 61  Disk full  (Level=3)\r\n\r\n";
    const QByteArray heading =
        "File created : Monday, 16-Mar-2026\r\nOperating system : " + os.trimmed().toLatin1() +
        "\r\n" + memory.trimmed().toLatin1() + "\r\n\r\n";
    {
        FileSizeLimit limit(0);
        EXPECT_EQ(faultNumberOf([] { logerror("Monday 16-Mar-26 09:00:00"); }), 0);
    }
    EXPECT_FALSE(QFile::exists(errorsFilePath())) << "no empty file is left";
    logerror("Monday 16-Mar-26 09:00:00");
    EXPECT_EQ(fileBytes(errorsFilePath()), heading + report);
    {
        FileSizeLimit limit(QFile(errorsFilePath()).size() + 10);
        EXPECT_EQ(faultNumberOf([] { logerror("Monday 16-Mar-26 09:00:00"); }), 0);
    }
    EXPECT_EQ(fileBytes(errorsFilePath()), heading + report) << "no report cut short";
    logerror("Monday 16-Mar-26 09:00:00");
    EXPECT_EQ(fileBytes(errorsFilePath()), heading + report + report);
}
