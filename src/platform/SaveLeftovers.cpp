#include "platform/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

int removeLeftoverReplacements(const QString& folder, const QString& extension) {
    // The writer's temporary name: the whole name of the file it replaces, a point and six
    // letters drawn from A to Z and a to z.
    const QRegularExpression leftover(
        QStringLiteral("^.+%1\\.[A-Za-z]{6}$").arg(QRegularExpression::escape(extension)),
        QRegularExpression::CaseInsensitiveOption);
    int removed = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : files)
        if (leftover.match(f.fileName()).hasMatch() && QFile::remove(f.filePath())) ++removed;
    return removed;
}

}  // namespace platform
