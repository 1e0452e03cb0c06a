/*
 * Answers questions about paths by asking the file system directly, with names passed as bytes
 * through `nameBytes` and `nameText`. The central distinction is lstat, which describes the entry
 * itself, against stat, which describes what a link reaches. Listings keep both answers for each
 * entry, and the name lists and the recursive walk choose between them. Failures come back as
 * Missing, false, -1, an empty result or a sentence for the operator, not as a RuntimeFault raised
 * here.
 */
#include "platform/FolderEntries.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/NameBytes.h"
#include "platform/Paths.h"

namespace platform {

namespace {

// Link can come only from a mode read without following; after stat the mode is that of the link's
// end.
EntryKind kindOfMode(mode_t mode) {
    if (S_ISLNK(mode)) return EntryKind::Link;
    if (S_ISREG(mode)) return EntryKind::File;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    return EntryKind::Special;
}

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace

EntryKind entryKind(const QString& path) {
    struct stat st {};
    // Any failure counts as Missing, including a folder on the way that may not be searched.
    if (::lstat(nameBytes(path).constData(), &st) != 0) return EntryKind::Missing;
    return kindOfMode(st.st_mode);
}

bool nameTaken(const QString& path) {
    return entryKind(path) != EntryKind::Missing;
}

QDateTime entryModified(const QString& path) {
    const QByteArray p = nameBytes(path);
    struct stat st {};
    // stat comes first so that a link shows its file's time; lstat answers only when the link
    // reaches nothing.
    if (::stat(p.constData(), &st) != 0 && ::lstat(p.constData(), &st) != 0) return {};
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
}

EntryKind reachedKind(const QString& path) {
    struct stat st {};
    if (::stat(nameBytes(path).constData(), &st) != 0) return EntryKind::Missing;
    return kindOfMode(st.st_mode);
}

bool pathExists(const QString& path) {
    return reachedKind(path) != EntryKind::Missing;
}

qint64 entrySize(const QString& path) {
    struct stat st {};
    if (::stat(nameBytes(path).constData(), &st) != 0) return -1;
    return qint64(st.st_size);
}

QString linkTarget(const QString& path) {
    const QByteArray p = nameBytes(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return {};
    // The size of a link is the length of its target, but some file systems report 0, hence
    // PATH_MAX. readlink adds no terminator, so the count it returns sets the length: a 7-byte
    // target gets an 8-byte buffer, cut back to 7.
    QByteArray target(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t n = ::readlink(p.constData(), target.data(), size_t(target.size()));
    if (n < 0) return {};
    target.truncate(qsizetype(n));
    const QString to = nameText(target);
    if (to.startsWith(QLatin1Char('/'))) return QDir::cleanPath(to);
    // The slash is kept so that a link directly under the root gives "/" and not an empty folder.
    // With "/data/x.trv" pointing to "../y.trv", the folder is "/data" and the result "/y.trv".
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QString folder =
        QDir(slash < 0 ? QStringLiteral(".") : path.left(slash + 1)).absolutePath();
    return QDir::cleanPath(joinPath(folder, to));
}

bool readableFile(const QString& path) {
    // Anything but a regular file is not opened at all.
    if (entryKind(path) != EntryKind::File) return false;
    // The entry may change after the check above: O_NOFOLLOW then refuses a link, and O_NONBLOCK
    // keeps a FIFO from holding up the program.
    const int fd = ::open(nameBytes(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    // Asks the open descriptor, which cannot be swapped for another entry as a name can.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool writableFile(const QString& path) {
    const QByteArray p = nameBytes(path);
    struct stat st {};
    // AT_EACCESS tests the effective user, whose rights apply to a real open; without it the real
    // user's would be tested.
    return ::stat(p.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::faccessat(AT_FDCWD, p.constData(), W_OK, AT_EACCESS) == 0;
}

bool openFileForReading(QFile& file) {
    if (file.isOpen()) file.close();
    const QByteArray name = nameBytes(file.fileName());
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return false;
    // Links are followed here, so O_NOFOLLOW is absent. O_NONBLOCK matters only for the open
    // itself and is cleared again once the descriptor proves to be a regular file.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // On success the QFile owns the descriptor and closes it; on failure it is still ours to
    // close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::vector<FolderEntry> folderEntries(const QString& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(nameBytes(folder.isEmpty() ? QStringLiteral(".") : folder).constData());
    if (!dir) return entries;
    // The descriptor belongs to `dir` and goes with closedir. Looking names up relative to it uses
    // the raw bytes as listed, with no path to build.
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* raw = e->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) continue;
        struct stat st {};
        // An entry gone since the listing read it is no entry.
        if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        FolderEntry entry{nameText(raw), kindOfMode(st.st_mode), kindOfMode(st.st_mode),
                          qint64(st.st_size)};
        // Only a link needs the second, following look; for other entries kind and target are the
        // same.
        if (entry.kind == EntryKind::Link) {
            struct stat reached {};
            const bool reaches = ::fstatat(fd, raw, &reached, 0) == 0;
            entry.target = reaches ? kindOfMode(reached.st_mode) : EntryKind::Missing;
            entry.size = reaches ? qint64(reached.st_size) : 0;
        }
        entries.push_back(std::move(entry));
    }
    ::closedir(dir);
    return entries;
}

QStringList folderNames(const QString& folder, EntryKind kind, bool throughLinks) {
    QStringList names;
    for (const FolderEntry& e : folderEntries(folder))
        if ((throughLinks ? e.target : e.kind) == kind) names << e.name;
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // The second comparison settles names equal but for case, so "A.trv" always precedes
        // "a.trv" whatever order the folder was read in.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

bool nameMatches(const QString& pattern, const QString& name) {
    // The classic backtracking match: on a mismatch the last "*" takes one character more.
    qsizetype p = 0;
    qsizetype n = 0;
    qsizetype star = -1;
    qsizetype starAt = 0;
    const auto same = [](QChar a, QChar b) {
        return a == b || a.toCaseFolded() == b.toCaseFolded();
    };
    while (n < name.size()) {
        // The star is tested before the literal comparison, so a "*" in the name cannot use it up
        // as an ordinary character. It first stands for nothing.
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            starAt = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star >= 0) {
            // Goes back to just after the last star. For "*.TRV" and "a.b.trv", the first "."
            // matches but "b" fails against "T"; the star then grows to "a.b" and the rest
            // matches.
            p = star + 1;
            n = ++starAt;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    // Stars left over match nothing, so "a*" accepts "a"; any other leftover character means the
    // name was too short.
    return p == pattern.size();
}

QStringList filesUnder(const QString& folder) {
    QStringList files;
    // Folders still to read, relative to the start; the empty string is the starting folder
    // itself.
    QStringList pending{QString()};
    while (!pending.isEmpty()) {
        const QString at = pending.takeLast();
        for (const FolderEntry& e : folderEntries(at.isEmpty() ? folder : joinPath(folder, at))) {
            const QString relative = at.isEmpty() ? e.name : joinPath(at, e.name);
            if (e.target == EntryKind::File) files << relative;
            // Tests the entry's own kind, not its target: following folder links could lead the
            // walk round in a circle.
            if (e.kind == EntryKind::Folder) pending << relative;
        }
    }
    return files;
}

bool removeEntry(const QString& path) {
    // unlink does not take a folder, so a folder stays and gives false.
    return ::unlink(nameBytes(path).constData()) == 0;
}

QString folderWriteProblem(const QString& folder) {
    const QByteArray f = nameBytes(folder);
    struct stat st {};
    if (::stat(f.constData(), &st) != 0) return "the folder " + shown(folder) + " is not there";
    if (!S_ISDIR(st.st_mode)) return shown(folder) + " is not a folder";
    // The effective rights: those the file system applies when the program creates the file.
    if (::faccessat(AT_FDCWD, f.constData(), W_OK | X_OK, AT_EACCESS) == 0) return {};
    // errno is still that of faccessat. Creating a file needs search permission on the folder as
    // well as write permission.
    switch (errno) {
        case EACCES:
        case EPERM:
            return "this user may not write in the folder " + shown(folder);
        case EROFS:
            return "the folder " + shown(folder) + " is on a disk that is read-only";
        default:
            return "the folder " + shown(folder) +
                   " cannot be written: " + QString::fromLocal8Bit(std::strerror(errno));
    }
}

QString nameHeldBy(const QString& path) {
    const EntryKind kind = entryKind(path);
    // A regular file passes even if unreadable, since being replaced does not depend on reading
    // it.
    if (kind == EntryKind::Missing || kind == EntryKind::File) return {};
    return entryProblem(path);
}

QString entryProblem(const QString& path) {
    const QByteArray p = nameBytes(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return QStringLiteral("an entry that is no longer there");
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(p.constData(), &target) == 0) return "a link to " + shown(linkTarget(path));
        // The reason comes from the failed stat. ENOTDIR means that a part of the target's path is
        // not a folder.
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
                return QStringLiteral("a link to a file that is not there");
            case ELOOP:
                // The link leads through links back to one of them: it reaches no file at all.
                return QStringLiteral("a link that loops back on itself");
            default:
                return "a link that cannot be followed (" +
                       QString::fromLocal8Bit(std::strerror(errno)) + ")";
        }
    }
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("a FIFO (a named pipe)");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
    // Links, folders, FIFOs and sockets are already answered, which leaves the device files.
    if (!S_ISREG(st.st_mode)) return QStringLiteral("a device");
    if (!readableFile(path)) return QStringLiteral("a file you may not read");
    return {};
}

}  // namespace platform
