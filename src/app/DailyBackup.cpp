#include "app/DailyBackup.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

namespace {

// Copies every file under `from` into `to`, replacing older copies.
void copyTree(const QString& from, const QString& to) {
    QDir source(from);
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = platform::joinPath(to, source.relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).path());
        platform::copyFile(file, target, true);
    }
}

}  // namespace

QString dailyBackupFolder(const QString& drive, const QDateTime& day) {
    return platform::joinPath(platform::joinPath(platform::dataRoot(), drive),
                              "Tarvik-" + Format(day, "ddd") + Format(day, "-ddmmyy"));
}

void dailybackup() {
    const QDateTime today = Now();
    const struct {
        const char* drive;
        const char* creating;
    } targets[] = {{"F", "Daily backup directory being created"},
                   {"G", "Second daily backup directory being created"}};
    for (const auto& t : targets) {
        const QString drive = platform::joinPath(platform::dataRoot(), t.drive);
        if (!QFileInfo(drive).isDir()) {
            // The drive letter stands for a folder of the data root: the message names it.
            MsgBox(QString("Backup drive ") + t.drive + " is not available (" +
                       QDir::toNativeSeparators(drive) + ")",
                   vbOKOnly | vbExclamation);
            continue;
        }
        const QString folder = dailyBackupFolder(t.drive, today);
        if (!QFileInfo(folder).isDir()) {
            MsgBox(t.creating, vbOKOnly);
            QDir().mkpath(folder);
        }
        copyTree(platform::programFolder(), folder);
    }
}
