// The program started where the names of its event log and errors file are held by FIFOs (a
// FIFO once held the start-up for ever, no window shown): it tells them and comes up.

#include <QDir>

#include <sys/stat.h>

#include <cerrno>

#include "ShellTestSupport.h"
#include "core/EventLog.h"
#include "platform/FolderEntries.h"
#include "support/Bounded.h"

namespace {

using testing_support::BoundedOutcome;
using testing_support::runBounded;

class RunHistoryStartTest : public ShellTest {};

TEST_F(RunHistoryStartTest, FifosAtTheNamesOfTheRunHistoryFilesAreToldAndTheProgramComesUp) {
    ASSERT_TRUE(QDir().mkpath(platform::runHistoryFolder()));
    const QString eventLog = eventLogFilePath(Now());
    for (const QString& path : {eventLog, errorsFilePath()}) {
        // Made again, as it stands, by the copy the bounded call runs in.
        ASSERT_TRUE(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST);
        ASSERT_EQ(platform::entryKind(path), platform::EntryKind::Special);
    }
    const BoundedOutcome started = runBounded(testing_support::HangSeconds, [&] {
        msgbox.answerAllWith(vbOK);
        start();
        return msgbox.transcript().contains("cannot be written: it is a FIFO") ? 0 : 1;
    });
    EXPECT_TRUE(started.finished) << "the start-up waited on a FIFO";
    EXPECT_EQ(started.code, 0);
    for (const QString& path : {eventLog, errorsFilePath()})
        EXPECT_EQ(platform::entryKind(path), platform::EntryKind::Special);
    if (!started.finished) return;

    // Here too: one message names both, and the main screen comes up with the lines in its
    // event-log window.
    msgbox.expect(vbOK, "The event log " + QDir::toNativeSeparators(eventLog) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.\r\n\r\n"
                            "The errors file " +
                            QDir::toNativeSeparators(errorsFilePath()) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.");
    IntroScreen& screen = start();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(msgbox.shown().size(), 1u) << msgbox.transcript().toStdString();
    EXPECT_GT(loggedTexts().size(), 2);
    EXPECT_EQ(loggedTexts().filter(" cannot be written: it is a FIFO").size(), 1);
}

}  // namespace
