#include "review/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/FileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RuvoReader.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/Paths.h"

namespace {

// The name as the list shows it: less its last four characters, cut or padded to 26.
QString listedName(const QString& name) {
    const QString stem = name.size() >= 4 ? name.left(name.size() - 4) : QString();
    return stem.left(26).leftJustified(26, QLatin1Char(' '));
}

QString tail(ProjectFileKind kind, const QString& path) {
    return QStringLiteral(">") + projectFileKindText(kind) + QStringLiteral(" <") + path;
}

bool endsInTrv(const QString& name) {
    return name.right(3).toUpper() == QLatin1String("TRV");
}

}  // namespace

void check_corvan_old(const QString& path, int& result) {
    const platform::RoutineScope routineScope("check_corvan_old");
    result = 0;
    QFile f(path);
    if (!platform::openFileForReading(f)) return;
    // The reader's own check: a file listed as a Ruvo file is one the reader reads.
    result = ruvoHeaderShape(f) ? 1 : 0;
}

QString projectFileKindText(ProjectFileKind kind) {
    switch (kind) {
        case ProjectFileKind::Tarvik:
            return QStringLiteral("Tarvik");
        case ProjectFileKind::LAS:
            return QStringLiteral("LogASC");
        case ProjectFileKind::Ruvo:
            return QStringLiteral("RUVO  ");
        case ProjectFileKind::Unknown:
            break;
    }
    return QStringLiteral("??    ");
}

ProjectFileKind projectFileKindOfText(const QString& text) {
    for (const ProjectFileKind kind :
         {ProjectFileKind::Tarvik, ProjectFileKind::LAS, ProjectFileKind::Ruvo})
        if (text == projectFileKindText(kind)) return kind;
    return ProjectFileKind::Unknown;
}

ProjectFileKind projectFileKind(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 4) return ProjectFileKind::Unknown;
    // A FIFO, a device or a folder is no file at all, whatever its name: never opened here (a FIFO
    // would hold the list until something wrote to it).
    const platform::EntryKind entry = platform::entryKind(path);
    if (entry != platform::EntryKind::File && entry != platform::EntryKind::Link)
        return ProjectFileKind::Unknown;
    const QString ending = name.right(3).toUpper();
    if (ending == QLatin1String("LAS")) return ProjectFileKind::LAS;
    // Otherwise only a file of the folder that can be read is one of the project's files: a link
    // (to nothing, or elsewhere, which a command would write through) or a file the user may not
    // read is listed as unknown.
    if (!platform::readableFile(path)) return ProjectFileKind::Unknown;
    const qint64 length = platform::entrySize(path);
    if (ending == QLatin1String("TRV")) {
        FileType kind = FileType::Other;
        getfilekind(path, kind);
        // A run file cut short before its scans cannot be read for review.
        if (kind == FileType::RunFile && length < runfile::DataStart) kind = FileType::Other;
        return kind == FileType::Other ? ProjectFileKind::Unknown : ProjectFileKind::Tarvik;
    }
    int ruvo = 0;
    check_corvan_old(path, ruvo);
    return ruvo == 1 ? ProjectFileKind::Ruvo : ProjectFileKind::Unknown;
}

QString fileSortKey(const QDateTime& modified) {
    const qint64 stamp = Format(modified, "yyyymmddhhnnss").toLongLong();
    return QString::number(99999999999999LL - stamp);
}

QString fullEntryText(const QString& name, const QDateTime& modified, ProjectFileKind kind,
                      const QString& path) {
    return listedName(name) + QLatin1Char(' ') +
           Format(modified, "dd-mmm-yy").leftJustified(10, QLatin1Char(' ')) +
           QStringLiteral("  ") + projectFileKindText(kind) + QString(9, QLatin1Char(' ')) +
           tail(kind, path);
}

QString runEntryText(const QString& name, const QDateTime& modified, ProjectFileKind kind,
                     const QString& path) {
    return listedName(name) + QStringLiteral("   ") +
           Format(modified, "dd-mmm-yy").leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ') +
           Format(modified, "hh:nn") + QString(8, QLatin1Char(' ')) + tail(kind, path);
}

ProjectFileKind entryKind(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('>'));
    return at < 0 ? ProjectFileKind::Unknown : projectFileKindOfText(text.mid(at + 1, 6));
}

QString entryPath(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('<'));
    return at < 0 ? QString() : text.mid(at + 1);
}

std::vector<FileEntry> listProjectFileEntries(const QString& folder, const QString& holeFilter,
                                              bool showAll, bool byDate, const QDate& today) {
    const platform::RoutineScope routineScope("listprojectfiles");
    std::vector<FileEntry> entries;
    const QString todayText = Format(QDateTime(today, QTime(0, 0)), "dd-mmm-yy");
    const QString hole = holeKey(holeFilter);
    // Every entry but a folder is listed, as what it is: one that is not a readable file of the
    // folder (a link, a FIFO, a file the user may not read) as unknown, which the details panel
    // explains when it is clicked.
    for (const platform::FolderEntry& entry : platform::folderEntries(folder)) {
        if (entry.kind == platform::EntryKind::Folder) continue;
        const QString& name = entry.name;
        const QString path = platform::joinPath(folder, name);
        const ProjectFileKind kind = projectFileKind(path);
        platform::setStep(1);
        // A link to nothing has a time of its own, shown as a file's is.
        const QDateTime modified = platform::entryModified(path);
        const bool trv = endsInTrv(name);
        bool listed = false;
        bool full = false;
        if (holeFilter == AllHoles) {
            if (showAll) {
                listed = kind != ProjectFileKind::Unknown;
                full = true;
            } else {
                listed = trv;
            }
        } else if (holeFilter == TodaysHoles) {
            listed = trv && Format(modified, "dd-mmm-yy") == todayText;
        } else {
            // The hole's rule: its letters in any case (runs named on a drive that ignores it).
            listed = trv && listedName(name).toUpper().contains(hole);
        }
        if (!listed) continue;
        FileEntry e;
        e.text = full ? fullEntryText(name, modified, kind, path)
                      : runEntryText(name, modified, kind, path);
        e.sortKey = fileSortKey(modified);
        e.kind = kind;
        e.path = path;
        entries.push_back(std::move(e));
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [byDate](const FileEntry& a, const FileEntry& b) {
                         if (byDate) return a.sortKey < b.sortKey;
                         return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
                     });
    return entries;
}

QStringList projectHoles(const QString& folder) {
    const platform::RoutineScope routineScope("locate drill holes");
    QStringList holes;
    for (const QString& name : folderFiles(folder, QStringLiteral("*.TRV"))) {
        const QString path = platform::joinPath(folder, name);
        if (platform::entrySize(path) < runfile::DataStart || !name.contains('_') ||
            !isRunFile(path))
            continue;
        const QString hole = holeKey(runFileHole(name));
        const bool known = std::any_of(holes.begin(), holes.end(),
                                       [&](const QString& h) { return sameHole(h, hole); });
        if (!known) holes << hole;
    }
    return holes;
}
