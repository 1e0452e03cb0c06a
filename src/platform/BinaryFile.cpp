#include "platform/BinaryFile.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/SharedState.h"
#include "platform/WholeFile.h"

namespace platform {

WriteFault::WriteFault(int number, int systemError, QString path, QString description)
    : RuntimeFault(number, std::move(description)),
      systemError_(systemError),
      path_(std::move(path)) {}

bool refusedByTheDisk(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
        case EIO:
        case EROFS:
            return true;
        default:
            return false;
    }
}

int writeFaultNumber(int systemError) {
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return errDiskFull;
        case EIO:
            return errDeviceIO;
        case EACCES:
        case EPERM:
        case EROFS:
            return errPermissionDenied;
        case ENOENT:
        case ENOTDIR:
            return errPathNotFound;
        case EEXIST:
            return errFileExists;
        case ENAMETOOLONG:
            return errBadFileName;
        default:
            return errPathFileAccess;
    }
}

void raiseWriteFault(int systemError, const QString& path) {
    throw WriteFault(writeFaultNumber(systemError), systemError, path);
}

QString systemErrorText(int systemError) {
    switch (systemError) {
        case ENOSPC:
            return QStringLiteral("the disk is full");
        case EDQUOT:
            return QStringLiteral("this user's disk quota is used up");
        case EFBIG:
            return QStringLiteral("the file would be larger than this user may write");
        case EIO:
            return QStringLiteral("the disk reported an input/output error");
        case ENAMETOOLONG:
            return QStringLiteral("the name is too long for the disk");
        case EROFS:
            return QStringLiteral("the disk is read-only");
        case EACCES:
        case EPERM:
            return QStringLiteral("this user may not write it");
        case ENOENT:
        case ENOTDIR:
            return QStringLiteral("its folder is not there");
        case EEXIST:
            return QStringLiteral("another file took its name meanwhile");
        case ENOMEM:
            return QStringLiteral("the computer is out of memory");
        default:
            return "the system refused it (" + QString::fromLocal8Bit(std::strerror(systemError)) +
                   ")";
    }
}

QString writeFailureText(const RuntimeFault& fault) {
    if (const auto* w = dynamic_cast<const WriteFault*>(&fault))
        return systemErrorText(w->systemError());
    return fault.description();
}

namespace {

// The disk a test made, and the bytes it still takes.
struct DiskRoom {
    qint64 bytes = -1;  // below 0: as much as the disk has
    int systemError = ENOSPC;
};

DiskRoom& diskRoom() {
    return ownedState<DiskRoom>();
}

}  // namespace

void limitDiskRoom(qint64 bytes, int systemError) {
    diskRoom() = {bytes, systemError};
}

namespace {
[[noreturn]] void faultFor(const QFile& f) {
    switch (f.error()) {
        case QFileDevice::ResourceError:
            raiseFault(errDiskFull);
        case QFileDevice::PermissionsError:
            raiseFault(errPermissionDenied);
        case QFileDevice::OpenError:
            raiseFault(errPathFileAccess);
        case QFileDevice::WriteError:
        case QFileDevice::ReadError:
            raiseFault(errDeviceIO);
        default:
            raiseFault(errPathFileAccess);
    }
}

// The fault of an open that the file system refused, by its reason. An open for writing that
// fails is a WriteFault, keeping the reason for a writer that tells it.
[[noreturn]] void openFault(int error, BinaryFile::Mode mode, const QString& path) {
    int number = errPathFileAccess;
    QString description;
    switch (error) {
        case ENOENT:
            number = mode == BinaryFile::ReadOnly ? errFileNotFound : errPathNotFound;
            break;
        case ENOTDIR:
            number = errPathNotFound;
            break;
        case EEXIST:
            number = errFileExists;
            description = QDir::toNativeSeparators(path) + " already exists";
            break;
        case ELOOP:
            number = errPermissionDenied;
            description = QDir::toNativeSeparators(path) + " is a link, not a file of its folder";
            break;
        case EACCES:
        case EPERM:
        case EROFS:
            number = errPermissionDenied;
            break;
        case ENOSPC:
        case EDQUOT:
            number = errDiskFull;
            break;
        default:
            break;
    }
    if (mode == BinaryFile::ReadOnly) raiseFault(number, description);
    throw WriteFault(number, error, path, description);
}

}  // namespace

void BinaryFile::open(const QString& path, Mode mode) {
    close();
    path_ = path;
    // Opened by the file system's own call, so that no read waits on a FIFO and no write follows
    // a link out of the folder the program means; only a regular file is ever read or written.
    int flags = O_CLOEXEC | O_NOCTTY;
    QIODevice::OpenMode m;
    switch (mode) {
        case ReadOnly:
            flags |= O_RDONLY | O_NONBLOCK;
            m = QIODevice::ReadOnly;
            break;
        case ReadWrite:
        case Create:
            flags |= O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
            m = QIODevice::ReadWrite;
            break;
        case CreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
            m = QIODevice::ReadWrite;
            break;
    }
    // A file open for writing is written by the system's own call (which says why it refused)
    // and read without a buffer of Qt's, so a read after a write finds what was written.
    if (mode != ReadOnly) m |= QIODevice::Unbuffered;
    const QByteArray name = QFile::encodeName(path);
    // The program's own handle on a file being written whole (WholeFile) is followed: it is no
    // link of the user's but the file itself.
    const bool ownHandle = isHandlePath(path);
    if (ownHandle) flags &= ~O_NOFOLLOW;
    // What is not a regular file is refused before it is opened (a FIFO's open would be the first
    // thing another program could be waiting on); a link is followed only for reading.
    struct stat before {};
    const int known = mode == ReadOnly || ownHandle ? ::stat(name.constData(), &before)
                                                    : ::lstat(name.constData(), &before);
    if (known == 0 && !S_ISREG(before.st_mode) && !(mode != ReadOnly && S_ISLNK(before.st_mode)))
        raiseFault(errPathFileAccess, QDir::toNativeSeparators(path) + " is not a file");
    const int fd = ::open(name.constData(), flags, 0666);
    if (fd < 0) openFault(errno, mode, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        raiseFault(errPathFileAccess, QDir::toNativeSeparators(path) + " is not a file");
    }
    // The file is regular: its reads and writes go as any file's.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // Truncated only once it is known to be a regular file of its own.
    if (mode == Create && ::ftruncate(fd, 0) != 0) {
        const int error = errno;
        ::close(fd);
        openFault(error, mode, path);
    }
    if (!file_.open(fd, m, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        faultFor(file_);
    }
}

void BinaryFile::close() {
    if (file_.isOpen()) file_.close();
}

qint64 BinaryFile::length() const {
    struct stat st {};
    if (file_.isOpen() && ::fstat(file_.handle(), &st) == 0) return qint64(st.st_size);
    return file_.size();
}

QByteArray BinaryFile::read(qint64 offset, qint64 n) {
    QByteArray b = readUpTo(offset, n);
    if (b.size() < n) raiseFault(errInputPastEnd);
    return b;
}

QByteArray BinaryFile::readUpTo(qint64 offset, qint64 n) {
    if (!file_.isOpen()) raiseFault(errBadFileName);
    if (offset < 0 || n < 0) raiseFault(errBadRecordNumber);
    if (!file_.seek(offset)) faultFor(file_);
    QByteArray b = file_.read(n);
    if (b.isNull() && n > 0 && offset < length()) faultFor(file_);
    return b;
}

void BinaryFile::readInto(qint64 offset, char* data, qint64 n) {
    if (!file_.isOpen()) raiseFault(errBadFileName);
    if (offset < 0 || n < 0) raiseFault(errBadRecordNumber);
    if (!file_.seek(offset)) faultFor(file_);
    const qint64 got = file_.read(data, n);
    if (got < 0) faultFor(file_);
    if (got < n) raiseFault(errInputPastEnd);
}

void BinaryFile::write(qint64 offset, const QByteArray& bytes) {
    if (!file_.isOpen()) raiseFault(errBadFileName);
    if (offset < 0) raiseFault(errBadRecordNumber);
    if (!file_.isWritable()) raiseFault(errBadFileMode);
    DiskRoom& room = diskRoom();
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        qint64 chunk = left;
        if (room.bytes >= 0) chunk = std::min(chunk, room.bytes);
        if (chunk == 0) raiseWriteFault(room.systemError, path_);
        const ssize_t done = ::pwrite(file_.handle(), data, size_t(chunk), off_t(offset));
        if (done < 0) {
            if (errno == EINTR) continue;
            raiseWriteFault(errno, path_);
        }
        if (done == 0) raiseWriteFault(EIO, path_);
        // A write the disk took in part: the rest is asked for again, and the system says why
        // it takes no more.
        if (room.bytes >= 0) room.bytes -= done;
        data += done;
        offset += done;
        left -= done;
    }
}

void BinaryFile::append(const QByteArray& bytes) {
    write(length(), bytes);
}

void BinaryFile::sync() {
    if (!file_.isOpen()) raiseFault(errBadFileName);
    if (::fsync(file_.handle()) != 0) raiseWriteFault(errno, path_);
}

QByteArray readWholeFile(const QString& path) {
    BinaryFile f(path, BinaryFile::ReadOnly);
    return f.readUpTo(0, f.length());
}

QByteArray toFileText(const QString& text) {
    return text.toLatin1();
}

QString fromFileText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

namespace {

// Why a file could not be written, by the system's reason, for a sentence about it.
QString appendRefusal(int error, const QString& path) {
    switch (error) {
        case ENOSPC:
            return QStringLiteral("the disk is full");
        case EDQUOT:
            return QStringLiteral("the disk quota of this user is used up");
        case EFBIG:
            return QStringLiteral("the file has reached the largest size allowed");
        case EIO:
            return QStringLiteral("the disk failed to write it (an input/output error)");
        case EROFS:
            return QStringLiteral("the disk is read-only");
        case EACCES:
        case EPERM:
            return QStringLiteral("this user may not write it");
        case ELOOP:
            return "it is " + entryProblem(path) + ", not a file";
        case ENOENT:
            return QStringLiteral("its folder is not there");
        case ENOTDIR:
            return QStringLiteral("a file stands where its folder belongs");
        default:
            return QString::fromLocal8Bit(std::strerror(error));
    }
}

// Writes all of bytes at the end of fd; 0, or the system's reason it could not.
int writeAll(int fd, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        done += n;
    }
    return 0;
}

}  // namespace

QString appendTextLines(const QString& path, const QStringList& lines, const QStringList& whenNew) {
    const QByteArray name = QFile::encodeName(path);
    // What holds the name and is no file is left as it is: a FIFO would be the first thing another
    // program could be waiting on, and a link would take the lines out of the run-history folder.
    const QString heldBy = nameHeldBy(path);
    if (!heldBy.isEmpty()) return "it is " + heldBy + ", not a file";
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    bool made = false;
    int fd = ::open(name.constData(), flags);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(name.constData(), flags | O_CREAT | O_EXCL, 0666);
        made = fd >= 0;
    }
    if (fd < 0) return appendRefusal(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return "it is " + entryProblem(path) + ", not a file";
    }
    QByteArray out;
    for (const QString& line : (st.st_size == 0 && !whenNew.isEmpty()) ? whenNew : lines)
        out += toFileText(line) + "\r\n";
    int error = writeAll(fd, out);
    // Whatever part of the lines reached the file is taken back: the next append, once there is
    // room, starts at the end of the last whole one. (A disk that cannot even shorten the file
    // is told by the write's own reason.)
    if (error != 0 && ::ftruncate(fd, st.st_size) != 0) {
        ::close(fd);
        return appendRefusal(error, path);
    }
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) return {};
    if (made) ::unlink(name.constData());
    return appendRefusal(error, path);
}

}  // namespace platform
