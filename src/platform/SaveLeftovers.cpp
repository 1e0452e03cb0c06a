#include "platform/SaveLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace platform {

namespace {

// Six letters a person would give a copy ("backup", "BACKUP", "Before"): all in one case, or a
// capital and then small letters. The writer's random letters almost always mix the cases in
// another way, so a user's own copy is never taken for a leftover; the few leftovers that happen
// to look like this stay, which costs only a stray file.
bool looksWritten(const QString& letters) {
    const bool laterCapital =
        std::any_of(letters.begin() + 1, letters.end(), [](QChar c) { return c.isUpper(); });
    const bool small =
        std::any_of(letters.begin(), letters.end(), [](QChar c) { return c.isLower(); });
    return !laterCapital || !small;
}

}  // namespace

int removeLeftoverReplacements(const QString& folder, const QString& extension) {
    // The writer's temporary name: the whole name of the file it replaces, a point and six
    // letters drawn at random from A to Z and a to z.
    const QRegularExpression leftover(
        QStringLiteral("^.+%1\\.([A-Za-z]{6})$").arg(QRegularExpression::escape(extension)),
        QRegularExpression::CaseInsensitiveOption);
    int removed = 0;
    const QFileInfoList files =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QFileInfo& f : files) {
        const QRegularExpressionMatch m = leftover.match(f.fileName());
        if (m.hasMatch() && !looksWritten(m.captured(1)) && QFile::remove(f.filePath())) ++removed;
    }
    return removed;
}

}  // namespace platform
