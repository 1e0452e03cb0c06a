/*
 * Works out what can be said about a drive and the projects on it, and checks and makes the
 * folders a new project needs. Nothing is remembered between calls: each one asks the platform's
 * drive list or the disk again, so a drive that comes or goes shows at the next call. The listing
 * and the duplicate-name check both stand behind rootExists and read the root through the same
 * folderNames call. checkProjectName only judges a name; makeFolder does the making, and its
 * non-empty result is the reason folderFailureText puts into a message.
 */
#include "setup/ProjectFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <cerrno>
#include <cstring>

#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/NameBytes.h"
#include "platform/PathNames.h"
#include "platform/Paths.h"
#include "platform/SystemInfo.h"

namespace projects {

namespace {
// The listed drive whose folder is the given one (outer blanks aside).
const platform::DriveInfo* listedDrive(const std::vector<platform::DriveInfo>& list,
                                       const QString& drive) {
    // The result points into the caller's list, so the list must stay alive while it is used.
    const QString wanted = drive.trimmed();
    if (wanted.isEmpty()) return nullptr;
    // Both paths are normalised, so "/media/stick/" finds "/media/stick".
    for (const platform::DriveInfo& d : list)
        if (QDir::cleanPath(d.path) == QDir::cleanPath(wanted)) return &d;
    return nullptr;
}

bool hidden(const QString& name) {
    return name.startsWith('.');
}
}  // namespace

QString freeSpaceText(quint64 bytes) {
    // The division is done in double before narrowing: 1,234,567,890 bytes become about 1234.57,
    // shown as " 1,234.6".
    const float megabytes = float(double(bytes) / 1000000.0);
    return " " + Format(megabytes, "###,##0.0");
}

QString freeSpaceText(const QString& drive) {
    const auto list = platform::drives();
    const platform::DriveInfo* d = listedDrive(list, drive);
    return freeSpaceText(d ? d->freeBytes : 0);
}

QString volumeName(const QString& drive) {
    const auto list = platform::drives();
    const platform::DriveInfo* d = listedDrive(list, drive);
    // A drive still listed whose folder has gone also gives an empty name.
    if (!d || !QFileInfo(d->path).isDir()) return QString();
    return d->volumeName;
}

QString rootFolder(const QString& drive) {
    QString root = platform::projectsRoot(drive.trimmed());
    if (root.endsWith('/')) root.chop(1);
    return root;
}

bool rootExists(const QString& drive) {
    // The blank drive is ruled out first, so that a root derived from an empty text is never
    // looked for.
    return !drive.trimmed().isEmpty() && QFileInfo(rootFolder(drive)).isDir();
}

QString rootStateText(bool exists) {
    return exists ? "Project directory exists on this drive."
                  : "No project directory yet exists on drive.";
}

QString projectCountText(bool exists, int count) {
    if (!exists) return " ";
    if (count == 0) return "No projects yet.";
    return QString::number(count) + " projects.";
}

QString projectLine(const QString& name, qint64 files, qint64 bytes) {
    // 345,999 bytes give 345; 0 and 999 bytes both give 1.
    const qint64 k = std::max<qint64>(1, bytes / 1000);
    return name + "  <" + QString::number(files) + " files, " + QString::number(k) + "K>";
}

ProjectListing listProjects(const QString& drive) {
    ProjectListing listing;
    if (!rootExists(drive)) return listing;
    const QString root = rootFolder(drive);
    // A project is a folder of the root, or a link to one; a name beginning with "." is hidden.
    for (const QString& name : platform::folderNames(root, platform::EntryKind::Folder, true)) {
        if (hidden(name)) continue;
        qint64 files = 0;
        qint64 bytes = 0;
        for (const platform::FolderEntry& f :
             platform::folderEntries(platform::joinPath(root, name))) {
            if (hidden(f.name) || f.target != platform::EntryKind::File) continue;
            ++files;
            bytes += f.size;
        }
        // Names and lines are appended together, so an index into one serves for the other.
        listing.names << name;
        listing.lines << projectLine(name, files, bytes);
    }
    return listing;
}

NameVerdict checkProjectName(const QString& name, const QString& drive) {
    // The checks run in order and the first that fails gives the message.
    for (QChar c : QStringLiteral("/*?<>|")) {
        if (name.contains(c))
            return {false, "Project name error",
                    "Project name must not include any of the following characters /*?<>|   "
                    "Please change name"};
    }
    const QString title = "Project name error";
    const QString problem = platform::pathNameProblem(name);
    if (!problem.isEmpty())
        return {
            false, title,
            "Project name cannot be used as a folder name: " + problem + ".   Please change name"};
    for (QChar c : name) {
        if (c == ':' || c == '"')
            return {false, title, "Project name must not include : or \".   Please change name"};
    }
    // listProjects skips such names, so the project would never appear in the list.
    if (name.startsWith('.'))
        return {false, title, "Project name must not begin with \".\".   Please change name"};
    if (rootExists(drive)) {
        const QStringList existing =
            platform::folderNames(rootFolder(drive), platform::EntryKind::Folder, true);
        for (const QString& e : existing) {
            // Case is ignored even where the disk would hold both: "alpha" is refused beside
            // "Alpha".
            if (e.compare(name, Qt::CaseInsensitive) == 0)
                return {false, title,
                        "A project named \"" + e +
                            "\" already exists on this drive.   Please "
                            "change name"};
        }
    }
    return {};
}

QString makeFolder(const QString& path) {
    if (QFileInfo(path).isDir()) return QString();
    if (::mkdir(platform::nameBytes(path).constData(), 0777) == 0) return QString();
    // errno is copied at once, because the QFileInfo query below may change it.
    const int error = errno;
    // The folder may have appeared between the first look and mkdir; that counts as success.
    if (error == EEXIST && QFileInfo(path).isDir()) return QString();
    if (error == EEXIST) return "a file of that name is in the way";
    return QString::fromLocal8Bit(std::strerror(error));
}

QString folderFailureText(const QString& path, const QString& reason) {
    return "The folder " + QDir::toNativeSeparators(path) + " could not be made: " + reason + ".";
}

}  // namespace projects
