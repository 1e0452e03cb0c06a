#include "review/ProjectFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/FileHelpers.h"
#include "datafiles/RuvoReader.h"
#include "datafiles/RunFileRecords.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/SaveLeftovers.h"

namespace {

// The name as the list shows it: less its last four characters, cut or padded to 26.
QString listedName(const QString& name) {
    const QString stem = name.size() >= 4 ? name.left(name.size() - 4) : QString();
    return stem.left(26).leftJustified(26, QLatin1Char(' '));
}

QString tail(const QString& kind, const QString& path) {
    return QStringLiteral(">") + kind + QStringLiteral(" <") + path;
}

bool endsInTrv(const QString& name) { return name.right(3).toUpper() == QLatin1String("TRV"); }

}  // namespace

void check_corvan_old(const QString& path, int& result) {
    const platform::RoutineScope routineScope("check_corvan_old");
    result = 0;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    // The reader's own check: a file listed as a Ruvo file is one the reader reads.
    result = ruvoHeaderShape(f) ? 1 : 0;
}

QString projectFileKind(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.size() < 4) return filekind::Unknown;
    const QString ending = name.right(3).toUpper();
    if (ending == QLatin1String("LAS")) return filekind::LAS;
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return filekind::Unknown;
    const qint64 length = probe.size();
    probe.close();
    if (ending == QLatin1String("TRV")) {
        int kind = 0;
        getfilekind(path, kind);
        // A run file cut short before its scans cannot be read for review.
        if (kind == 2 && length < runfile::DataStart) kind = 0;
        return kind == 1 || kind == 2 ? filekind::Tarvik : filekind::Unknown;
    }
    int ruvo = 0;
    check_corvan_old(path, ruvo);
    return ruvo == 1 ? filekind::Ruvo : filekind::Unknown;
}

QString fileSortKey(const QDateTime& modified) {
    const qint64 stamp = Format(modified, "yyyymmddhhnnss").toLongLong();
    return QString::number(99999999999999LL - stamp);
}

QString fullEntryText(const QString& name, const QDateTime& modified, const QString& kind,
                      const QString& path) {
    return listedName(name) + QLatin1Char(' ') +
           Format(modified, "dd-mmm-yy").leftJustified(10, QLatin1Char(' ')) +
           QStringLiteral("  ") + kind + QString(9, QLatin1Char(' ')) + tail(kind, path);
}

QString runEntryText(const QString& name, const QDateTime& modified, const QString& kind,
                     const QString& path) {
    return listedName(name) + QStringLiteral("   ") +
           Format(modified, "dd-mmm-yy").leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ') +
           Format(modified, "hh:nn") + QString(8, QLatin1Char(' ')) + tail(kind, path);
}

QString entryKind(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('>'));
    return at < 0 ? QString() : text.mid(at + 1, 6);
}

QString entryPath(const QString& text) {
    const qsizetype at = text.indexOf(QLatin1Char('<'));
    return at < 0 ? QString() : text.mid(at + 1);
}

std::vector<FileEntry> listProjectFileEntries(const QString& folder, const QString& holeFilter,
                                              bool showAll, bool byDate, const QDate& today) {
    const platform::RoutineScope routineScope("listprojectfiles");
    // What a save killed half-way left beside a run file or a hole's companion file goes first.
    platform::removeLeftoverReplacements(folder, QStringLiteral(".trv"));
    std::vector<FileEntry> entries;
    const QString todayText = Format(QDateTime(today, QTime(0, 0)), "dd-mmm-yy");
    const QString hole = holeFilter.trimmed();
    for (const QString& name : folderFiles(folder)) {
        const QString path = QDir(folder).filePath(name);
        const QString kind = projectFileKind(path);
        platform::setStep(1);
        const QDateTime modified = QFileInfo(path).lastModified();
        const bool trv = endsInTrv(name);
        bool listed = false;
        bool full = false;
        if (holeFilter == AllHoles) {
            if (showAll) {
                listed = kind != filekind::Unknown;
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
    std::stable_sort(entries.begin(), entries.end(), [byDate](const FileEntry& a, const FileEntry& b) {
        if (byDate) return a.sortKey < b.sortKey;
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

QStringList projectHoles(const QString& folder) {
    const platform::RoutineScope routineScope("locate drill holes");
    QStringList holes;
    for (const QString& name : folderFiles(folder, QStringLiteral("*.TRV"))) {
        const QString path = QDir(folder).filePath(name);
        QFile probe(path);
        if (!probe.open(QIODevice::ReadOnly)) continue;
        const qint64 length = probe.size();
        probe.close();
        int kind = 0;
        getfilekind(path, kind);
        const qsizetype under = name.indexOf(QLatin1Char('_'));
        if (kind != 2 || length < runfile::DataStart || under < 0) continue;
        const QString hole = name.left(under).toUpper();
        const bool known = std::any_of(holes.begin(), holes.end(), [&](const QString& h) {
            return h.trimmed() == hole.trimmed();
        });
        if (!known) holes << hole;
    }
    return holes;
}
