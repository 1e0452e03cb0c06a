#include "core/FileHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/KeptFiles.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/PathNames.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

QString projectFolder() {
    const AppState& app = appState();
    return platform::joinPath(app.ProjectRoot, app.Current_project.trimmed());
}

std::optional<QString> holeFilePath(const QString& hole, const QString& suffix) {
    const AppState& app = appState();
    const std::optional<QString> project =
        platform::namedPath(app.ProjectRoot, app.Current_project, {}, "project name");
    if (!project) return std::nullopt;
    const std::optional<QString> path = platform::namedPath(*project, hole, suffix, "hole id");
    if (!path || platform::pathExists(*path)) return path;
    // Hole files come from drives that ignore the case of names ("bh7_notes.trv" is hole BH7's):
    // a file of the hole in another case is the hole's file, read and written in place.
    const QString wanted = hole.trimmed() + suffix;
    for (const QString& name : platform::folderNames(*project, platform::EntryKind::File, true))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return platform::joinPath(*project, name);
    return path;
}

void checkfilereadonly(const QString& path) {
    appState().FileReadOnly = platform::isReadOnly(path);
}

namespace {

// Record 1 of a run file: its signature, and the flag that marks the file read-only (-1).
constexpr qint64 kReadOnlyFlagOffset = 84;

bool headerMarkedReadOnly(const QString& path) {
    QFile f(path);
    if (!platform::openFileForReading(f)) return false;
    const QByteArray header = f.read(kReadOnlyFlagOffset + 2);
    if (header.size() < kReadOnlyFlagOffset + 2 || !header.startsWith("TARVIK")) return false;
    const auto low = quint8(header[kReadOnlyFlagOffset]);
    const auto high = quint8(header[kReadOnlyFlagOffset + 1]);
    return qint16(quint16(low | (high << 8))) == -1;
}

}  // namespace

bool runFileReadOnly(const QString& path) {
    if (platform::reachedKind(path) != platform::EntryKind::File) return false;
    return platform::isReadOnly(path) || !platform::writableFile(path) ||
           headerMarkedReadOnly(path);
}

void getfilekind(const QString& path, FileType& kind) {
    const QString name = QFileInfo(path).fileName();
    if (name.contains("_lithology.trv") || name.contains("_holedetails.trv") ||
        name.contains("_notes.trv")) {
        kind = FileType::HoleCompanion;
        return;
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const QByteArray signature = f.read(0, std::min<qint64>(f.length(), 6));
    f.close();
    kind = signature == "TARVIK" ? FileType::RunFile : FileType::Other;
}

bool folderTakesNewFile(const QString& folder, const QString& what, const QString& title) {
    const QString problem = platform::folderWriteProblem(folder);
    if (problem.isEmpty()) return true;
    const QString text = what + " is not written: " + problem + ".";
    logstatus(text, false, "RED");
    MsgBox(text, vbOKOnly + vbExclamation, title);
    return false;
}

bool isRunFile(const QString& path) {
    FileType kind = FileType::Other;
    try {
        getfilekind(path, kind);
    } catch (const platform::RuntimeFault&) {
        platform::resumeRoutine();
        return false;
    }
    return kind == FileType::RunFile;
}

namespace {

// Whether the file at `path` begins with every byte of the file at `start`: an append only adds
// scans after the ones a run file holds.
bool fileBeginsWith(const QString& path, const QString& start) {
    QFile whole(path);
    QFile head(start);
    if (!platform::openFileForReading(whole) || !platform::openFileForReading(head)) return false;
    if (head.size() > whole.size()) return false;
    constexpr qint64 block = 1 << 16;
    while (!head.atEnd()) {
        const QByteArray expected = head.read(block);
        if (expected.isEmpty() || whole.read(expected.size()) != expected) return false;
    }
    return true;
}

}  // namespace

void backuploggingrun(const QString& path) {
    const platform::RoutineScope routineScope("Utilities_backuploggingrun");
    const QString project = QDir(projectFolder()).path();
    // The backup folder is a folder of the project itself. A link of that name points somewhere
    // the program does not mean to write (another project, another disk): the copy is not made
    // through it, and that is said, as the operator may count on the copy.
    QString folder;
    QString link;
    for (const platform::FolderEntry& e : platform::folderEntries(project)) {
        if (e.name.toUpper() != "BACKUP") continue;
        const QString at = platform::joinPath(project, e.name);
        if (e.kind == platform::EntryKind::Folder && (folder.isEmpty() || at < folder)) folder = at;
        if (e.kind == platform::EntryKind::Link && (link.isEmpty() || at < link)) link = at;
    }
    if (folder.isEmpty() && !link.isEmpty())
        platform::raiseFault(platform::errPermissionDenied,
                             "The backup folder " + QDir::toNativeSeparators(link) +
                                 " is a link to " +
                                 QDir::toNativeSeparators(platform::linkTarget(link)) +
                                 ", not a folder of the project: the run file is not copied");
    if (folder.isEmpty()) return;
    platform::setStep(1);
    const QString target = platform::joinPath(folder, QFileInfo(path).fileName());
    // What holds the copy's name and is no file (a link, to another file or to nothing, a folder,
    // a FIFO) is the user's: neither replaced nor written through.
    const QString heldBy = platform::nameHeldBy(target);
    if (!heldBy.isEmpty())
        platform::raiseFault(platform::errPermissionDenied,
                             "The backup copy " + QDir::toNativeSeparators(target) + " is " +
                                 heldBy + ": it is not replaced");
    if (platform::nameTaken(target)) {
        if (runFileReadOnly(target))
            platform::raiseFault(platform::errPermissionDenied,
                                 "The backup copy " + QDir::toNativeSeparators(target) +
                                     " is read-only: it is not replaced");
        // The backup folder may hold the only copy of a run whose file left the project:
        // numbers come from the project folder alone, so a later run can take its name.
        if (!fileBeginsWith(path, target))
            keepFileBeside(target, KeepHow::Move, "replaced", "The backup copy",
                           " before the copy of the run file " + QFileInfo(path).fileName() +
                               ", which does not continue it, replaces it");
    }
    platform::copyFile(path, target, true);
}

void getvolumename(const QString& drive, QString& name) {
    if (drive.isEmpty()) {
        name = QString();
        return;
    }
    name = platform::volumeName(drive.trimmed());
}

QStringList folderFiles(const QString& folder, const QString& pattern) {
    QStringList names;
    for (const platform::FolderEntry& e : platform::folderEntries(folder)) {
        if (e.kind != platform::EntryKind::File) continue;
        if (!pattern.isEmpty() && !platform::nameMatches(pattern, e.name)) continue;
        if (!platform::readableFile(platform::joinPath(folder, e.name))) continue;
        names << e.name;
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

QString runFileHole(const QString& fileName) {
    const qsizetype under = fileName.indexOf(QLatin1Char('_'));
    return under < 0 ? QString() : fileName.left(under).trimmed();
}

QString holeKey(const QString& hole) {
    return hole.trimmed().toUpper();
}

bool sameHole(const QString& a, const QString& b) {
    return holeKey(a) == holeKey(b);
}
