#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/NameBytes.h"
#include "platform/Paths.h"

namespace platform {

namespace {

QByteArray onDisk(const QString& path) {
    return nameBytes(path);
}

// Six letters no file of the folder is likely to end in.
QString sixLetters() {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString s;
    for (int i = 0; i < 6; ++i)
        s += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)]);
    return s;
}

// Puts what the folder holds on the disk, so the rename that gave the file its name outlasts a
// power cut. A folder the system will not sync leaves the rename as the system keeps it.
void syncFolder(const QString& folder) {
    const int fd = ::open(onDisk(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

QString handlePath(int fd) {
    return QStringLiteral("/proc/self/fd/") + QString::number(fd);
}

bool isHandlePath(const QString& path) {
    static const QString head = QStringLiteral("/proc/self/fd/");
    if (!path.startsWith(head) || path.size() == head.size()) return false;
    for (qsizetype i = head.size(); i < path.size(); ++i)
        if (!path.at(i).isDigit()) return false;
    return true;
}

qsizetype longestName(const QString& folder) {
    const long n = ::pathconf(onDisk(folder).constData(), _PC_NAME_MAX);
    return n > 0 ? qsizetype(n) : 255;
}

QString nameWithin(const QString& stem, const QString& tail, qsizetype bytes) {
    const qsizetype room = bytes - onDisk(tail).size();
    QString cut = stem;
    while (!cut.isEmpty() && onDisk(cut).size() > room) {
        // A whole character at a time: a surrogate pair goes as one.
        const qsizetype last = cut.size() - 1;
        cut.chop(last > 0 && cut.at(last).isLowSurrogate() && cut.at(last - 1).isHighSurrogate()
                     ? 2
                     : 1);
    }
    return cut + tail;
}

WholeFile::WholeFile(const QString& target, Mode mode) : target_(target), mode_(mode) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QFileInfo(folder).isDir())
        raiseFault(errPathNotFound,
                   "the folder " + QDir::toNativeSeparators(folder) + " is not there");
    // A file of its folder: a name held by a link (which a write would follow to wherever it
    // points), a folder, a FIFO or a device is not the program's to replace.
    const QString held = nameHeldBy(target);
    if (!held.isEmpty()) raiseFault(errPermissionDenied, "its name is held by " + held);
    const QString problem = folderWriteProblem(folder);
    if (!problem.isEmpty()) raiseFault(errPermissionDenied, problem);
    const qsizetype longest = longestName(folder);
    if (onDisk(info.fileName()).size() > longest) raiseWriteFault(ENAMETOOLONG, target);
    // A file with no name at all while it is written, where the disk makes one: a save the
    // program never ends (a kill, a power cut) then leaves nothing in the folder.
    const int unnamed = ::open(onDisk(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (unnamed >= 0) {
        handle_ = unnamed;
        temporary_ = handlePath(unnamed);
        // Written and read through the system's own name of the handle: a system without it
        // gives the file a name of its own, as a disk without such files does.
        if (::access(onDisk(temporary_).constData(), R_OK | W_OK) == 0) return;
        ::close(unnamed);
        handle_ = -1;
    } else if (errno == ENOSPC || errno == EDQUOT || errno == EIO || errno == EROFS) {
        raiseWriteFault(errno, target);
    }
    temporary_ = makeNamed(target, longest);
}

QString WholeFile::makeNamed(const QString& target, qsizetype longest) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    for (int tries = 0;; ++tries) {
        const QString name = nameWithin(info.fileName(), "." + sixLetters(), longest);
        const QString path = joinPath(folder, name);
        const int fd = ::open(onDisk(path).constData(),
                              O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0) {
            if (errno == EEXIST && tries < 100) continue;
            raiseWriteFault(errno, target);
        }
        struct stat made {};
        const bool known = ::fstat(fd, &made) == 0;
        if (!known) ::unlink(onDisk(path).constData());
        ::close(fd);
        if (!known) raiseWriteFault(EIO, target);
        device_ = made.st_dev;
        inode_ = made.st_ino;
        return path;
    }
}

WholeFile::~WholeFile() {
    if (!inPlace_) removeTemporary();
    if (handle_ >= 0) ::close(handle_);
}

void WholeFile::removeTemporary() {
    // Only the file this made: whatever came to hold its name since is left alone. A file with no
    // name goes with its handle.
    if (handle_ >= 0 || temporary_.isEmpty()) return;
    const QByteArray name = onDisk(temporary_);
    struct stat now {};
    if (::lstat(name.constData(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
        ::unlink(name.constData());
}

void WholeFile::putInPlace() {
    putInPlace(target_);
}

void WholeFile::putInPlace(const QString& target) {
    if (inPlace_) return;
    const QByteArray to = onDisk(target);
    {
        // On the disk before it takes the name: a disk that keeps the bytes only in memory would
        // otherwise say so after the file before is gone.
        const int fd = handle_ >= 0 ? handle_
                                    : ::open(onDisk(temporary_).constData(),
                                             O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) raiseWriteFault(errno, target);
        const int synced = ::fsync(fd);
        const int error = errno;
        if (fd != handle_) ::close(fd);
        if (synced != 0) raiseWriteFault(error, target);
    }
    const QString held = nameHeldBy(target);
    if (!held.isEmpty()) raiseFault(errPermissionDenied, "its name is held by " + held);
    if (mode_ == Replace) {
        // The file keeps the mode bits of the one it replaces (who may read it, an executable
        // bit); a file new to the folder has those the user's file mask gives.
        struct stat before {};
        if (::lstat(to.constData(), &before) == 0 && S_ISREG(before.st_mode))
            ::chmod(onDisk(temporary_).constData(), before.st_mode & 07777);
        // A file with no name takes one of its own first, for the one rename that replaces.
        if (handle_ >= 0) {
            const QString named = nameWithin(QFileInfo(target).fileName(), "." + sixLetters(),
                                             longestName(QFileInfo(target).absolutePath()));
            const QString path = joinPath(QFileInfo(target).absolutePath(), named);
            if (::linkat(AT_FDCWD, onDisk(temporary_).constData(), AT_FDCWD,
                         onDisk(path).constData(), AT_SYMLINK_FOLLOW) != 0)
                raiseWriteFault(errno, target);
            if (::rename(onDisk(path).constData(), to.constData()) != 0) {
                const int error = errno;
                ::unlink(onDisk(path).constData());
                raiseWriteFault(error, target);
            }
        } else if (::rename(onDisk(temporary_).constData(), to.constData()) != 0) {
            raiseWriteFault(errno, target);
        }
    } else if (handle_ >= 0) {
        // A second name is never made over what holds it.
        if (::linkat(AT_FDCWD, onDisk(temporary_).constData(), AT_FDCWD, to.constData(),
                     AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                raiseFault(errFileExists, QStringLiteral("a file of that name is there already"));
            raiseWriteFault(errno, target);
        }
    } else {
        moveToFreeName(temporary_, target);
    }
    inPlace_ = true;
    syncFolder(QFileInfo(target).absolutePath());
}

namespace {
void writeWhole(const QString& path, const QByteArray& bytes, WholeFile::Mode mode) {
    WholeFile whole(path, mode);
    try {
        BinaryFile f(whole.path(), BinaryFile::ReadWrite);
        f.write(0, bytes);
    } catch (const WriteFault& f) {
        // Told as a fault of the file meant, not of its temporary name.
        throw WriteFault(f.number(), f.systemError(), path, f.description());
    }
    whole.putInPlace();
}
}  // namespace

void moveToFreeName(const QString& from, const QString& to) {
    const QByteArray f = onDisk(from);
    const QByteArray t = onDisk(to);
    if (::renameat2(AT_FDCWD, f.constData(), AT_FDCWD, t.constData(), RENAME_NOREPLACE) == 0)
        return;
    int error = errno;
    if (error == EINVAL || error == ENOSYS) {
        // A disk that cannot rename without replacing: a second name, which cannot be taken
        // over another file, then the first one goes.
        if (::link(f.constData(), t.constData()) == 0) {
            ::unlink(f.constData());
            return;
        }
        error = errno;
    }
    if (error == EEXIST)
        raiseFault(errFileExists, QStringLiteral("a file of that name is there already"));
    raiseWriteFault(error, to);
}

QString writeFileWhole(const QString& path, const QByteArray& bytes, WholeFile::Mode mode) {
    try {
        writeWhole(path, bytes, mode);
    } catch (const RuntimeFault& fault) {
        return writeFailureText(fault);
    }
    return {};
}

void replaceFileAtomically(const QString& path, const QByteArray& bytes) {
    writeWhole(path, bytes, WholeFile::Replace);
}

}  // namespace platform
