// The real program started without a screen: it writes the day's event log and waits in review
// mode.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

namespace {

// The day's event-log file of the run-history folder (there is one after a start).
QString eventLogText(const QString& root) {
    const QDir history(root + "/Tarvik_RunHistory");
    const QStringList days = history.entryList({"*.txt"}, QDir::Files);
    for (const QString& name : days) {
        if (name == "Tarvik_Errors.txt") continue;
        QFile f(history.filePath(name));
        if (f.open(QIODevice::ReadOnly)) return QString::fromLatin1(f.readAll());
    }
    return {};
}

TEST(HeadlessStart, WritesTheEventLogAndWaitsInReviewMode) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVIK_ROOT", root.path());
    // The settings of this start stay in the temporary folder.
    env.insert("XDG_CONFIG_HOME", root.path() + "/config");
    program.setProcessEnvironment(env);
    program.setProgram(testing_support::buildDir() + QStringLiteral("/tarvik"));
    program.start();
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

    // The start-up's last header line is the memory line; give a slow machine time.
    QString log;
    for (int i = 0; i < 600 && !log.contains(" mbytes"); ++i) {
        if (program.waitForFinished(50)) break;
        log = eventLogText(root.path());
    }
    EXPECT_EQ(program.state(), QProcess::Running) << program.readAllStandardError().toStdString();

    const QStringList lines = log.split("\r\n");
    ASSERT_GE(lines.size(), 6) << log.toStdString();
    EXPECT_TRUE(lines[0].startsWith("File created : "));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2].mid(8), "  ==========================================");
    EXPECT_EQ(lines[3].mid(8), "  Tarvik program started - Version 2.05  (build 1)");
    EXPECT_TRUE(lines[4].mid(8).startsWith("  Operating system : ")) << lines[4].toStdString();
    EXPECT_TRUE(lines[5].mid(8).startsWith("  Memory : ")) << lines[5].toStdString();
    EXPECT_TRUE(lines[5].endsWith(" mbytes"));
    // Nothing was searched for and nothing went wrong.
    EXPECT_FALSE(log.contains("Port COM"));
    EXPECT_FALSE(QFile::exists(root.path() + "/Tarvik_RunHistory/Tarvik_Errors.txt"));

    // Still there, waiting in review mode, after the start-up.
    EXPECT_FALSE(program.waitForFinished(500));
    program.kill();
    program.waitForFinished(5000);
}

TEST(HeadlessStart, StopsWithAClearMessageWhenTheProgramFolderCannotBeMade) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The data root is a plain file: no program folder can be made under it.
    const QString root = dir.path() + "/not-a-folder";
    QFile file(root);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVIK_ROOT", root);
    env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    program.setProcessEnvironment(env);
    program.start(testing_support::buildDir() + QStringLiteral("/tarvik"), {});
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not stop";
    EXPECT_NE(program.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains("cannot make or fill its program folder " + root + "/Program"))
        << said.toStdString();
}

}  // namespace
