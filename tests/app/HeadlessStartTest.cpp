// The real program started without a screen: it writes the day's event log and waits in review
// mode.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include "support/BuildPaths.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <csignal>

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

// The program started with no screen on a data root, its settings kept in the root's "config".
void startOn(QProcess& program, const QString& root) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("TARVIK_ROOT", root);
    // The settings of this start stay in the temporary folder.
    env.insert("XDG_CONFIG_HOME", root + "/config");
    program.setProcessEnvironment(env);
    program.setProgram(testing_support::buildDir() + QStringLiteral("/tarvik"));
    program.start();
}

TEST(HeadlessStart, WritesTheEventLogAndWaitsInReviewMode) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QProcess program;
    startOn(program, root.path());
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

namespace {

// A data root prepared before the start, as a damaged disk or another program can leave it.
struct DamagedStart {
    const char* name;
    // The settings file's lines (section and key as the store writes them), if any.
    const char* settings;
    // A file of the program folder and the text written over it at an offset.
    const char* file;
    qint64 offset;
    const char* text;
    // What the event log says of a damaged file (the message box the program then shows waits
    // for an operator, who is not there).
    const char* told;
};

// Copies a shipped file into the program folder (as the first start would) and writes `text` over
// it at `offset`; the calibration file, which ships with none, is made as a header and a record.
bool damageProgramFile(const QString& program, const DamagedStart& c) {
    const QString path = program + "/" + c.file;
    const QString shipped = testing_support::buildDir() + "/data/program/";
    if (QString(c.file) == "UserTools-Winches.dat") {
        if (!QFile::copy(shipped + "CorvanTools-Winches.dat", path)) return false;
    } else if (QString(c.file) == "Corvan-Calibrations.dat") {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) return false;
        QByteArray header(128 + 600, '\0');
        header.replace(0, 30, QByteArray("201       31-Aug-2002         "));
        f.write(header);
    } else if (!QFile::copy(shipped + c.file, path)) {
        return false;
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    QFile f(path);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(c.offset)) return false;
    return f.write(QByteArray(c.text).leftJustified(10, ' ')) == 10;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A number no Double holds in the settings, or a number that is no version in a tools database's
// header or in the calibration file's header, no longer stops the program at its start: it
// starts, tells why and waits, with no fault reported and every file as it was. A damaged setting
// reads as its default and says so.
TEST(HeadlessStart, StartsWithANumberNoDoubleHoldsInASettingOrAFileVersion) {
    const DamagedStart cases[] = {
        {"sampling interval", "[Tarvik]\nWinchTool\\SamplingInterval=1E400\n", nullptr, 0, nullptr,
         nullptr},
        {"hole diameter", "[Tarvik]\nHole\\HoleDiameter=-1E400\n", nullptr, 0, nullptr, nullptr},
        {"factory version", nullptr, "CorvanTools-Winches.dat", 0, "1E400",
         "CorvanTools-Winches.dat cannot be used: its version \"1E400\" is not a version number"},
        {"factory critical version", nullptr, "CorvanTools-Winches.dat", 54, "1E400",
         "CorvanTools-Winches.dat cannot be used: its critical version \"1E400\" is not a version "
         "number"},
        {"user version", nullptr, "UserTools-Winches.dat", 0, "1E400",
         "UserTools-Winches.dat cannot be used: its version \"1E400\" is not a version number"},
        {"calibration version", nullptr, "Corvan-Calibrations.dat", 0, "-1E400",
         "Corvan-Calibrations.dat cannot be used: its version \"-1E400\" is not a version number"},
        {"calibration version nan", nullptr, "Corvan-Calibrations.dat", 0, "nan",
         "Corvan-Calibrations.dat cannot be used: its version \"nan\" is not a version number"},
    };
    for (const DamagedStart& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        if (c.settings) {
            ASSERT_TRUE(QDir().mkpath(root.path() + "/config/Tarvik"));
            QFile ini(root.path() + "/config/Tarvik/Tarvik.ini");
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(c.settings);
        }
        QByteArray damaged;
        if (c.file) {
            ASSERT_TRUE(QDir().mkpath(root.path() + "/Program"));
            ASSERT_TRUE(damageProgramFile(root.path() + "/Program", c));
            damaged = bytesOf(root.path() + "/Program/" + c.file);
        }
        QProcess program;
        startOn(program, root.path());
        ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

        // The start-up's last header line is the memory line, and a damaged file is told in the
        // log as the program shows its message; a fault on the way writes its report to the
        // errors file and waits in the error window.
        const QString errors = root.path() + "/Tarvik_RunHistory/Tarvik_Errors.txt";
        const QString awaited = c.told ? QString(c.told) : QStringLiteral(" mbytes");
        QString log;
        for (int i = 0; i < 600 && !log.contains(awaited) && !QFile::exists(errors); ++i) {
            if (program.waitForFinished(50)) break;
            log = eventLogText(root.path());
        }
        EXPECT_FALSE(QFile::exists(errors)) << "the start-up faulted";
        EXPECT_TRUE(log.contains(awaited)) << log.toStdString();
        // A damaged setting is told in the log, as the settings are read after the header lines.
        for (int i = 0; c.settings && i < 200 && !log.contains(" could not be used"); ++i) {
            if (program.waitForFinished(50)) break;
            log = eventLogText(root.path());
        }
        if (c.settings) {
            EXPECT_TRUE(log.contains(" could not be used (\"")) << log.toStdString();
        }
        EXPECT_FALSE(program.waitForFinished(500)) << "the program ended";
        if (c.file) {
            EXPECT_EQ(bytesOf(root.path() + "/Program/" + c.file), damaged);
        }
        program.kill();
        program.waitForFinished(5000);
    }
}

// A write past the largest file this user may write (a limit the system keeps, as a quota does)
// is refused and told as any write the disk refuses: the system would otherwise end the program
// at that write, with no word. Here the program folder's first filling passes the limit: the
// program stops saying so, and keeps no copy cut short.
TEST(HeadlessStart, AWritePastTheUsersFileSizeLimitIsToldNotTheProgramEnded) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.path() + "/root";
    QProcess program;
    // The limit as a login sets it, with the system's own answer to a write past it.
    program.setChildProcessModifier([] {
        ::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 1000;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    startOn(program, root);
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not stop";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "ended by the system";
    EXPECT_NE(program.exitCode(), 0);
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains("cannot make or fill its program folder " + root + "/Program"))
        << said.toStdString();
    // Each file of the program folder is a whole copy of the one shipped.
    const QString shipped = testing_support::buildDir() + "/data/program/";
    QDirIterator it(root + "/Program", QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root + "/Program").relativeFilePath(path);
        EXPECT_EQ(bytesOf(path), bytesOf(shipped + rel)) << rel.toStdString();
    }
}
