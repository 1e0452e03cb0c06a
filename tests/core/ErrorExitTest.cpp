/*
 * Drives the error exit from a raised fault to the end of the program and checks what it leaves
 * behind: the error window, the errors file, the event log and the exit code. A fault raised
 * inside handleEvent() is reported with the form, routine and step last set, so these have to be
 * set before it. expectProgramEnd() hands back the exit code and lets the test go on, so files can
 * be read after the program has closed down. Trapping decides the path: with it on, the error
 * window is shown and the code is 0; with it off, a plain message and 1.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/CloseProgram.h"
#include "app/frmERROR.h"
#include "core/ErrorExit.h"
#include "core/EventLog.h"
#include "core/Version.h"
#include "platform/Clock.h"
#include "platform/Paths.h"
#include "state/LinkState.h"
#include "support/TarvikTest.h"

using namespace platform;

namespace {
// Gives "<missing>" for a file that cannot be opened, so that it differs from an empty one. The
// file is read without text mode, so the \r\n line ends the tests compare are kept.
QString fileText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString("<missing>");
}
QString todaysLog() {
    return fileText(eventLogFilePath(Now()));
}

// A helper without a trap of its own.
void readMissingFile() {
    raiseFault(errFileNotFound);
}
}  // namespace

class ErrorExitTest : public TarvikTest {
  protected:
    // Trapping is switched on for each test, and the one that needs it off does so itself. The
    // base set-up runs first.
    void SetUp() override {
        TarvikTest::SetUp();
        installErrorExit(errorExitWindow());
        errorContext().ErrorTrapping = true;
    }
};

TEST_F(ErrorExitTest, AFaultInAHandlerIsReportedInTheErrorWindowAndTheProgramClosesDown) {
    linkState().VekPort = 3;
    setFormContext("Setup");
    const int beeps = beepCount();
    QStringList shown;
    // The fields are copied while the window is up, since it is unloaded by the time they are
    // compared. The click on close lets the error exit go on.
    modal.expect("frmERROR", [&](QDialog& d) {
        auto& w = static_cast<frmERROR&>(d);
        shown << w.lbform->text() << w.lbroutine->text() << w.lberrornumber->text()
              << w.lbdescription->text() << w.lblevel->text();
        EXPECT_TRUE(w.picinfo->text().contains(QDir::toNativeSeparators(errorsFilePath())));
        w.cmdclose->click();
    });

    const int code = expectProgramEnd([] {
        handleEvent([] {
            const RoutineScope routine("comstartlogging click");
            setStep(4);
            // A trapped routine that runs and returns puts the caller's context back: the
            // report names the routine where the fault happened.
            logstatus("Starting run", false, "BLK");
            // The report must give this step, 7, and not the 4 set before logstatus().
            setStep(7);
            readMissingFile();
            // Reached only if the fault came back to the routine instead of ending the program.
            ADD_FAILURE() << "no trapped routine resumes after a fault";
        });
    });

    EXPECT_EQ(code, 0);
    EXPECT_EQ(beepCount(), beeps + 1);
    EXPECT_EQ(shown, (QStringList{"Form : Setup", "Routine : comstartlogging click",
                                  "Error number : 53", "File not found", "Level : 7"}));
    EXPECT_FALSE(frmERROR::isLoaded());
    const QString errors = fileText(errorsFilePath());
    EXPECT_TRUE(errors.contains("\r\n\r\nMonday 16-Mar-26 09:00:00  Tarvik - Version "))
        << errors.toStdString();
    EXPECT_TRUE(
        errors.endsWith("   Form : Setup  Routine : comstartlogging click\r\n"
                        "   Error : 53  File not found  (Level=7)\r\n"
                        "\r\n"))
        << errors.toStdString();
    // The order of closing down counts: the port is closed and logged before the program's own
    // last line. COM3 comes from the VekPort set above.
    EXPECT_TRUE(
        todaysLog().endsWith("09:00:00  Starting run\r\n"
                             "09:00:00  Port COM3 closed\r\n"
                             "09:00:00  Tarvik program closed\r\n"))
        << todaysLog().toStdString();
}

TEST_F(ErrorExitTest, WithTrappingOffTheErrorWindowIsNotShown) {
    // Without trapping the fault ends in a message box with exit code 1, and no errors file is
    // written.
    errorContext().ErrorTrapping = false;
    msgbox.expect(vbOK, "File not found");
    EXPECT_EQ(expectProgramEnd([] { handleEvent(readMissingFile); }), 1);
    EXPECT_FALSE(QFile::exists(errorsFilePath()));
}

// An errors file that cannot take the report (here something that is no folder where the
// run-history folder belongs) leaves the error exit as it is: the error window shows the fault,
// and says the report is not in the file, and the program closes down. The event log's own
// refusal is told too.
TEST_F(ErrorExitTest, AnErrorsFileThatCannotBeWrittenIsToldInTheErrorWindow) {
    QFile block(runHistoryFolder());
    ASSERT_TRUE(block.open(QIODevice::WriteOnly));
    block.close();
    QString note;
    modal.expect("frmERROR", [&](QDialog& d) {
        auto& w = static_cast<frmERROR&>(d);
        EXPECT_EQ(w.lbdescription->text(), "File not found");
        note = w.picinfo->text();
        w.cmdclose->click();
    });
    msgbox.expect(vbOK, "The event log could not be written");
    EXPECT_EQ(expectProgramEnd([] {
                  handleEvent([] {
                      const RoutineScope routine("Form load");
                      readMissingFile();
                  });
              }),
              0);
    EXPECT_TRUE(note.startsWith("  This report could not be added to " +
                                QDir::toNativeSeparators(errorsFilePath()) +
                                ": a file stands where its folder belongs."))
        << note.toStdString();
    EXPECT_TRUE(note.contains(SupportEmail));
    // The file in the way must still be there: the failed report neither replaces it nor turns it
    // into a folder.
    EXPECT_TRUE(QFileInfo(runHistoryFolder()).isFile());
}

TEST_F(ErrorExitTest, CloseDownReportsThePortLastUsed) {
    struct Case {
        qint32 port;
        const char* line;
    } cases[] = {{0, "Port COM0 already closed"}, {1, "Port COM1 closed"}, {3, "Port COM3 closed"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        // All cases run on the same day of the test clock and so share one log file. Removing it
        // leaves each case only its own lines.
        QFile::remove(eventLogFilePath(Now()));
        linkState().VekPort = c.port;
        EXPECT_EQ(expectProgramEnd([] { closeprogram(); }), 0);
        EXPECT_TRUE(todaysLog().endsWith(QString("09:00:00  ") + c.line +
                                         "\r\n09:00:00  Tarvik program closed\r\n"))
            << todaysLog().toStdString();
    }
}
