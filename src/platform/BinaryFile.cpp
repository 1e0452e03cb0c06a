#include "platform/BinaryFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/ErrorTrap.h"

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

void BinaryFile::open(const QString& path, Mode mode) {
    close();
    path_ = path;
    file_.setFileName(path);
    QIODevice::OpenMode m;
    switch (mode) {
        case ReadOnly:
            if (!QFileInfo::exists(path)) raiseFault(errFileNotFound);
            m = QIODevice::ReadOnly;
            break;
        case ReadWrite:
            if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) raiseFault(errPathNotFound);
            m = QIODevice::ReadWrite;
            break;
        case Create:
            if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) raiseFault(errPathNotFound);
            m = QIODevice::ReadWrite | QIODevice::Truncate;
            break;
    }
    if (!file_.open(m)) faultFor(file_);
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
    QFile f(path);
    if (!f.exists()) raiseFault(errFileNotFound);
    if (!f.open(QIODevice::ReadOnly)) faultFor(f);
    return f.readAll();
}

void replaceFileAtomically(const QString& path, const QByteArray& bytes) {
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) raiseFault(errPathNotFound);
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
