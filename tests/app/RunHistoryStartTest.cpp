// The program started where the names of its event log, its errors file and its settings file
// are held by FIFOs (a FIFO once held the start-up for ever, no window shown): it tells them and
// comes up.

#include <QDir>

#include <sys/stat.h>

#include <cerrno>

#include "ShellTestSupport.h"
#include "core/AppState.h"
#include "core/EventLog.h"
#include "platform/FolderEntries.h"
#include "platform/Settings.h"
#include "support/Bounded.h"

namespace {

using testing_support::BoundedOutcome;
using testing_support::runBounded;

class RunHistoryStartTest : public ShellTest {};

TEST_F(RunHistoryStartTest, FifosAtTheNamesOfItsLogsAndSettingsAreToldAndTheProgramComesUp) {
    ASSERT_TRUE(QDir().mkpath(platform::runHistoryFolder()));
    const QString eventLog = eventLogFilePath(Now());
    const QString settingsFile = platform::settingsFilePath();
    for (const QString& path : {eventLog, errorsFilePath(), settingsFile}) {
        // Made again, as it stands, by the copy the bounded call runs in.
        ASSERT_TRUE(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 || errno == EEXIST);
        ASSERT_EQ(platform::entryKind(path), platform::EntryKind::Special);
    }
    const BoundedOutcome started = runBounded(testing_support::HangSeconds, [&] {
        msgbox.answerAllWith(vbOK);
        start();
        return msgbox.transcript().contains("cannot be written: it is a FIFO") &&
                       msgbox.transcript().contains("The settings file could not be read")
                   ? 0
                   : 1;
    });
    EXPECT_TRUE(started.finished) << "the start-up waited on a FIFO";
    EXPECT_EQ(started.code, 0);
    for (const QString& path : {eventLog, errorsFilePath(), settingsFile})
        EXPECT_EQ(platform::entryKind(path), platform::EntryKind::Special);
    if (!started.finished) return;

    // Here too: one message names both run-history files, one the settings file (whose defaults
    // are taken), and the main screen comes up with the lines in its event-log window.
    msgbox.expect(vbOK, "The event log " + QDir::toNativeSeparators(eventLog) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.\r\n\r\n"
                            "The errors file " +
                            QDir::toNativeSeparators(errorsFilePath()) +
                            " cannot be written: it is a FIFO (a named pipe), not a file.");
    msgbox.expect(vbOK, "The settings file could not be read:\r\n\r\n" +
                            QDir::toNativeSeparators(settingsFile) +
                            "\r\n\r\nIt is a FIFO (a named pipe).");
    IntroScreen& screen = start();
    EXPECT_TRUE(screen.isVisible());
    EXPECT_EQ(msgbox.shown().size(), 2u) << msgbox.transcript().toStdString();
    EXPECT_EQ(appState().VekComms, 12);
    EXPECT_GT(loggedTexts().size(), 2);
    EXPECT_EQ(loggedTexts().filter(" cannot be written: it is a FIFO").size(), 1);
}

}  // namespace
