#include "app/DailyBackup.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

namespace {

// Copies every file under `from` into `to`, replacing older copies. A copy marked read-only is
// left as it is (the program never clears that mark) and the others are copied: gives the names,
// within `to`, of those left.
QStringList copyTree(const QString& from, const QString& to) {
    QStringList left;
    for (const QString& name : platform::filesUnder(from)) {
        const QString file = platform::joinPath(from, name);
        const QString target = platform::joinPath(to, name);
        if (platform::pathExists(target) && platform::isReadOnly(target)) {
            left << name;
            continue;
        }
        QDir().mkpath(QFileInfo(target).path());
        platform::copyFile(file, target, true);
    }
    return left;
}

// Says which copies of a backup folder were left as they were, by name (the first few).
void tellLeftCopies(const char* drive, const QString& folder, const QStringList& left) {
    if (left.isEmpty()) return;
    constexpr int kNamed = 5;
    QString names = left.mid(0, kNamed).join(", ");
    if (left.size() > kNamed) names += ", ...";
    MsgBox(QString("Backup drive ") + drive + ": " + QString::number(left.size()) +
               (left.size() == 1 ? " copy" : " copies") + " in " +
               QDir::toNativeSeparators(folder) + (left.size() == 1 ? " is" : " are") +
               " read-only and left as " + (left.size() == 1 ? "it was" : "they were") + " (" +
               names + ").",
           vbOKOnly | vbExclamation);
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
        try {
            tellLeftCopies(t.drive, folder, copyTree(platform::programFolder(), folder));
        } catch (const platform::WriteFault& f) {
            // A copy the backup disk refuses part-way leaves the copy before it as it was; the
            // backup of this drive stops there, told once.
            MsgBox(QString("Backup drive ") + t.drive + ": the copy " +
                       QDir::toNativeSeparators(f.path()) +
                       " is not written: " + platform::writeFailureText(f) +
                       ". The backup stops there; the copies already made are whole.",
                   vbOKOnly | vbExclamation);
        }
    }
}
