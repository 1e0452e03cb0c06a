#include "review/ProjectFiles.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/FileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RuvoReader.h"
#include "platform/ErrorTrap.h"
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
    if (!f.open(QIODevice::ReadOnly)) return;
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
    const QString ending = name.right(3).toUpper();
    if (ending == QLatin1String("LAS")) return ProjectFileKind::LAS;
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return ProjectFileKind::Unknown;
    const qint64 length = probe.size();
    probe.close();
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
    const QString hole = holeFilter.trimmed();
    for (const QString& name : folderFiles(folder)) {
        const QString path = platform::joinPath(folder, name);
        const ProjectFileKind kind = projectFileKind(path);
        platform::setStep(1);
        const QDateTime modified = QFileInfo(path).lastModified();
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
            listed = trv && listedName(name).contains(hole);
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
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) continue;
        const qint64 length = probe.size();
        probe.close();
        FileType kind = FileType::Other;
        getfilekind(path, kind);
        const qsizetype under = name.indexOf(QLatin1Char('_'));
        if (kind != FileType::RunFile || length < runfile::DataStart || under < 0) continue;
        const QString hole = name.left(under).toUpper();
        const bool known = std::any_of(holes.begin(), holes.end(), [&](const QString& h) {
            return h.trimmed() == hole.trimmed();
        });
        if (!known) holes << hole;
    }
    return holes;
}
