#include "platform/BinaryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/NameBytes.h"

namespace platform {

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
}  // namespace

namespace {

// The fault of an open that the file system refused, by its reason.
[[noreturn]] void openFault(int error, BinaryFile::Mode mode, const QString& path) {
    switch (error) {
        case ENOENT:
            raiseFault(mode == BinaryFile::ReadOnly ? errFileNotFound : errPathNotFound);
        case ENOTDIR:
            raiseFault(errPathNotFound);
        case EEXIST:
            raiseFault(errFileExists, QDir::toNativeSeparators(path) + " already exists");
        case ELOOP:
            raiseFault(errPermissionDenied,
                       QDir::toNativeSeparators(path) + " is a link, not a file of its folder");
        case EACCES:
        case EPERM:
        case EROFS:
            raiseFault(errPermissionDenied);
        case ENOSPC:
        case EDQUOT:
            raiseFault(errDiskFull);
        default:
            raiseFault(errPathFileAccess);
    }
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
            flags |= O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
            m = QIODevice::ReadWrite;
            break;
        case Create:
            flags |= O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK;
            m = QIODevice::ReadWrite;
            break;
        case CreateNew:
            flags |= O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW;
            m = QIODevice::ReadWrite;
            break;
    }
    const QByteArray name = nameBytes(path);
    // What is not a regular file is refused before it is opened (a FIFO's open would be the first
    // thing another program could be waiting on); a link is followed only for reading.
    struct stat before {};
    const int known =
        mode == ReadOnly ? ::stat(name.constData(), &before) : ::lstat(name.constData(), &before);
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
    if (b.isNull() && n > 0 && offset < file_.size()) faultFor(file_);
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
    if (!file_.seek(offset)) faultFor(file_);
    // Flushed at once: a disk that cannot take the bytes faults here, not silently at the close.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) faultFor(file_);
}

void BinaryFile::append(const QByteArray& bytes) {
    write(file_.size(), bytes);
}

void BinaryFile::flush() {
    if (file_.isOpen() && !file_.flush()) faultFor(file_);
}

QByteArray readWholeFile(const QString& path) {
    BinaryFile f(path, BinaryFile::ReadOnly);
    return f.readUpTo(0, f.length());
}

namespace {

// replaceFileAtomically for a name only its own bytes reach: the same steps as Qt's save (a new
// file beside it under its name, a point and six letters, written, flushed to the disk and
// renamed over it), by the file system's own calls.
void replaceByName(const QString& path, const QByteArray& bytes) {
    const QByteArray name = nameBytes(path);
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = name + '.';
        for (int i = 0; i < 6; ++i)
            temporary += char('a' + QRandomGenerator::global()->bounded(26));
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    0666);
        if (fd < 0 && errno != EEXIST) openFault(errno, BinaryFile::CreateNew, path);
    }
    if (fd < 0) raiseFault(errPathFileAccess);
    int error = 0;
    // The file keeps its rights, as a save of Qt's keeps them.
    struct stat was {};
    if (::stat(name.constData(), &was) == 0 && ::fchmod(fd, was.st_mode & 07777) != 0)
        error = errno;
    for (qint64 written = 0; written < bytes.size() && error == 0;) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    if (error == 0 && ::fdatasync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && ::rename(temporary.constData(), name.constData()) != 0) error = errno;
    if (error != 0) {
        // Nothing of a save cut short stays beside the file, which is as it was.
        ::unlink(temporary.constData());
        openFault(error, BinaryFile::Create, path);
    }
}

}  // namespace

void replaceFileAtomically(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) raiseFault(errPathNotFound);
    // A save writes the file of its folder: one held by a link (which the save would follow to
    // wherever it points), a folder, a FIFO or a device is not replaced.
    const EntryKind kind = entryKind(path);
    if (kind != EntryKind::Missing && kind != EntryKind::File)
        raiseFault(errPermissionDenied, QDir::toNativeSeparators(path) + " is " +
                                            entryProblem(path) + ", not a file of its folder");
    const QString problem = folderWriteProblem(folder);
    if (!problem.isEmpty()) raiseFault(errPermissionDenied, problem);
    // Qt's save would write such a name as other bytes: another file beside the one meant.
    if (holdsKeptBytes(path)) {
        replaceByName(path, bytes);
        return;
    }
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) raiseFault(errPathFileAccess);
    // The flush is where a disk that takes only part of the bytes says so; the commit would
    // otherwise put the short file in the old one's place.
    if (f.write(bytes) != bytes.size() || !f.flush()) {
        f.cancelWriting();
        raiseFault(errDiskFull);
    }
    if (!f.commit()) raiseFault(errPathFileAccess);
}

QByteArray toFileText(const QString& text) {
    return text.toLatin1();
}

QString fromFileText(const QByteArray& bytes) {
    return QString::fromLatin1(bytes);
}

void appendTextLines(const QString& path, const QStringList& lines) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) faultFor(f);
    QByteArray out;
    for (const QString& line : lines) out += toFileText(line) + "\r\n";
    if (f.write(out) != out.size() || !f.flush()) faultFor(f);
}

}  // namespace platform
