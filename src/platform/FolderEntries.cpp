#include "platform/FolderEntries.h"

#include <QDir>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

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
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return EntryKind::Missing;
    return kindOfMode(st.st_mode);
}

bool nameTaken(const QString& path) {
    return entryKind(path) != EntryKind::Missing;
}

QDateTime entryModified(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::stat(p.constData(), &st) != 0 && ::lstat(p.constData(), &st) != 0) return {};
    return QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1000000);
}

bool readableFile(const QString& path) {
    // Anything but a regular file is not opened at all.
    if (entryKind(path) != EntryKind::File) return false;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool openFileForReading(QFile& file) {
    if (file.isOpen()) file.close();
    const QByteArray name = QFile::encodeName(file.fileName());
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !S_ISREG(before.st_mode)) return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

std::vector<FolderEntry> folderEntries(const QString& folder) {
    std::vector<FolderEntry> entries;
    DIR* dir = ::opendir(QFile::encodeName(folder.isEmpty() ? QStringLiteral(".") : folder));
    if (!dir) return entries;
    const int fd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const char* raw = e->d_name;
        if (std::strcmp(raw, ".") == 0 || std::strcmp(raw, "..") == 0) continue;
        struct stat st {};
        // An entry gone since the listing read it is no entry.
        if (::fstatat(fd, raw, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        entries.push_back({QFile::decodeName(raw), kindOfMode(st.st_mode)});
    }
    ::closedir(dir);
    return entries;
}

QString folderWriteProblem(const QString& folder) {
    const QByteArray f = QFile::encodeName(folder);
    struct stat st {};
    if (::stat(f.constData(), &st) != 0) return "the folder " + shown(folder) + " is not there";
    if (!S_ISDIR(st.st_mode)) return shown(folder) + " is not a folder";
    // The effective rights: those the file system applies when the program creates the file.
    if (::faccessat(AT_FDCWD, f.constData(), W_OK | X_OK, AT_EACCESS) == 0) return {};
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
    if (kind == EntryKind::Missing || kind == EntryKind::File) return {};
    return entryProblem(path);
}

QString entryProblem(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) return QStringLiteral("an entry that is no longer there");
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        if (::stat(p.constData(), &target) != 0)
            return QStringLiteral("a link to a file that is not there");
        return "a link to " + shown(QFile::symLinkTarget(path));
    }
    if (S_ISDIR(st.st_mode)) return QStringLiteral("a folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("a FIFO (a named pipe)");
    if (S_ISSOCK(st.st_mode)) return QStringLiteral("a socket");
    if (!S_ISREG(st.st_mode)) return QStringLiteral("a device");
    if (!readableFile(path)) return QStringLiteral("a file you may not read");
    return {};
}

}  // namespace platform
