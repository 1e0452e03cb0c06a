// A logging run killed outright (SIGKILL, as a power cut or a crash would end it) leaves a run
// file that reads back with every scan the run had accepted: each scan reaches the system as it
// is accepted, never held back in the program.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>

#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileReader.h"
#include "platform/Paths.h"
#include "runs/AcquireRun.h"
#include "support/BuildPaths.h"
#include "support/TarvikTest.h"
#include "support/VekSimProcess.h"

namespace {

class AcquireRunKillTest : public TarvikTest {};

TEST_F(AcquireRunKillTest, AKilledRunLeavesEveryScanItHadAcceptedWholeOnFile) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20", "--quiet"});
    ASSERT_TRUE(sim.running());
    QProcess run;
    run.setProgram(testing_support::headlessRunProgram());
    run.setArguments({veksim::shippedToolDatabase()});
    run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    run.start();
    ASSERT_TRUE(run.waitForStarted(10000));

    // Reads the run's lines; the highest count it reported.
    QByteArray pending;
    QString file;
    int reported = 0;
    auto readLines = [&] {
        pending += run.readAllStandardOutput();
        qsizetype nl;
        while ((nl = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLocal8Bit(pending.left(nl));
            pending.remove(0, nl + 1);
            if (line.startsWith("accepted ")) reported = std::max(reported, line.mid(9).toInt());
            if (line.startsWith("file ")) file = line.mid(5);
            if (line.startsWith("failed ") || line.startsWith("message "))
                ADD_FAILURE() << line.toStdString();
        }
    };
    // Killed mid-run, once twenty scans are on file (two minutes at most on a loaded machine).
    QElapsedTimer waited;
    waited.start();
    while (reported < 20 && run.state() == QProcess::Running && waited.elapsed() < 120000) {
        run.waitForReadyRead(100);
        readLines();
    }
    ASSERT_GE(reported, 20) << "the run did not get going";
    ASSERT_EQ(::kill(pid_t(run.processId()), SIGKILL), 0);
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
    readLines();  // what it told before it died
    // The killed run could not power the tool down; our own box goes by its id.
    ASSERT_GT(sim.pid(), 0);
    EXPECT_EQ(::kill(pid_t(sim.pid()), SIGTERM), 0);

    appState().ProjectRoot = platform::projectsRoot(root());
    appState().Current_project = "Kestrel";
    EXPECT_EQ(file, runFilePath(projectFolder(), "ABC-001", "GAM", 1));
    const auto layout = readableRunFile(file);
    ASSERT_TRUE(layout) << file.toStdString();
    EXPECT_EQ(layout->length, layout->dataStart + layout->scans * layout->scanLength);
    EXPECT_GE(layout->scans, reported);
    EXPECT_LE(layout->scans, reported + 1);
    // The header reads back whole: the reader loads every scan with the tool's sensor.
    qint32 a = 0;
    qint32 b = 0;
    ASSERT_TRUE(Tarvikfileopen(file, 1, a, b));
    EXPECT_EQ(loadedLogStore().ScanCount, layout->scans);
}

}  // namespace
