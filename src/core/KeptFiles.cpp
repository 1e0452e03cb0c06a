#include "core/KeptFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EventLog.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"

QString keptFileName(const QString& path, const QString& tag) {
    const QFileInfo info(path);
    const QString stem = info.fileName() + "." + tag + "-" + Format(Now(), "dd-mmm-yyyy");
    QString name = stem;
    const auto taken = [&](const QString& n) {
        const QString p = platform::joinPath(info.path(), n);
        return QFileInfo::exists(p) || QFileInfo(p).isSymLink();
    };
    for (int n = 2; taken(name); ++n) name = stem + "-" + CStr(n);
    return name;
}

QString keepFileBeside(const QString& path, KeepHow how, const QString& tag, const QString& subject,
                       const QString& reason) {
    const QFileInfo info(path);
    const QString name = keptFileName(path, tag);
    const QString kept = platform::joinPath(info.path(), name);
    // Neither a copy nor a rename replaces a file of the new name: a copy kept earlier stays.
    const bool done = how == KeepHow::Copy ? QFile::copy(path, kept) : QFile::rename(path, kept);
    if (!done)
        platform::raiseFault(
            platform::errPathFileAccess,
            "The file " + QDir::toNativeSeparators(path) + " could not be kept as " + name);
    logstatus(subject + " " + QDir::toNativeSeparators(path) + " is kept as " + name + reason + ".",
              false, "BLK");
    return kept;
}
