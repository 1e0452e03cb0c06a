#pragma once
// Files read and written in binary, by byte offset. Failures are faults (ErrorTrap.h) with the
// numbers the error window reports; expected failures are tested by the caller before it opens.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include "platform/ErrorTrap.h"

namespace platform {

// A write the system refused: a full disk (ENOSPC), a used-up quota (EDQUOT), a file larger than
// this user may write (EFBIG), an input/output error (EIO), a name too long, ... It is the fault
// the error window reports by number ("61 Disk full" for a full disk, a quota or a size limit,
// "57 Device I/O error" for an input/output error), and it keeps the system's own reason, so a
// writer that goes on can tell the user why in words (`writeFailureText`).
class WriteFault : public RuntimeFault {
  public:
    WriteFault(int number, int systemError, QString path, QString description = {});
    int systemError() const { return systemError_; }
    const QString& path() const { return path_; }

  private:
    int systemError_;
    QString path_;
};

// Whether `systemError` is the disk's own refusal of bytes (full, a quota, a size limit, an
// input/output error, read-only), which a writer tells and goes on from, as against a file or
// folder that is not where the writer meant.
bool refusedByTheDisk(int systemError);

// The fault number of a write the system refused with `systemError` (an errno value).
int writeFaultNumber(int systemError);
// Raises the WriteFault of `systemError` for the file at `path`.
[[noreturn]] void raiseWriteFault(int systemError, const QString& path);

// Why a write failed, in words for a sentence about the file ("the disk is full", "the disk
// reported an input/output error", "the name is too long for the disk", ...): a WriteFault's
// reason, otherwise the fault's own description as it stands.
QString writeFailureText(const RuntimeFault& fault);
// The same for a system error (an errno value).
QString systemErrorText(int systemError);

// The disk as a test makes it: the next `bytes` bytes that BinaryFile writes go to disk, then
// every write is refused with `systemError` (ENOSPC: a full disk; EIO: a failing one). A
// negative `bytes` gives the disk back. Reset between tests.
void limitDiskRoom(qint64 bytes, int systemError);

class BinaryFile {
  public:
    enum Mode {
        ReadOnly,   // the file must exist
        ReadWrite,  // made when missing; writes anywhere
        Create,     // made when missing, emptied when there
        CreateNew,  // made new: a name already held (by a file, a link, anything) faults
    };
    // Every mode opens only a regular file (anything else faults, and a FIFO is never waited on);
    // the writing modes never follow a link at the path itself, so nothing is written outside the
    // folder the path names.
    BinaryFile() = default;
    BinaryFile(const QString& path, Mode mode) { open(path, mode); }
    ~BinaryFile() { close(); }
    BinaryFile(const BinaryFile&) = delete;
    BinaryFile& operator=(const BinaryFile&) = delete;

    void open(const QString& path, Mode mode);
    void close();
    bool isOpen() const { return file_.isOpen(); }
    qint64 length() const;
    const QString& path() const { return path_; }

    // Reads n bytes at a 0-based offset; faults errInputPastEnd when fewer are there.
    QByteArray read(qint64 offset, qint64 n);
    // Reads up to n bytes at offset (fewer at the end of the file).
    QByteArray readUpTo(qint64 offset, qint64 n);
    // Reads exactly n bytes at offset into the caller's buffer (errInputPastEnd when the file
    // ends first), for readers that reuse one buffer.
    void readInto(qint64 offset, char* data, qint64 n);
    // Writes at a 0-based offset (beyond the end the file grows), straight to the system: a
    // disk that cannot take the bytes is a WriteFault here, never a success that loses them
    // when the file is closed.
    void write(qint64 offset, const QByteArray& bytes);
    void append(const QByteArray& bytes);
    // Nothing waits in the program: each write went to the system whole.
    void flush() {}
    // Has the system put the file's bytes on the disk (a WriteFault when it cannot).
    void sync();

  private:
    QFile file_;
    QString path_;
};

// The whole file; faults errFileNotFound when missing.
QByteArray readWholeFile(const QString& path);
// Replaces a file whole (platform::WholeFile, WholeFile.h): the bytes go to a file of their own
// beside it, which takes the name only once whole and on the disk, so an interruption or a
// refused write leaves the file before byte for byte as it was. Faults on failure: a refused
// write is a WriteFault, a name held by anything but a file or a folder closed to the user a
// fault naming it.
void replaceFileAtomically(const QString& path, const QByteArray& bytes);

// Text files the program writes: single-byte text (Latin-1), every line ending in CR LF.
QByteArray toFileText(const QString& text);
QString fromFileText(const QByteArray& bytes);
// Appends lines, each followed by CR LF, to the regular file at path (made when missing), whole
// or not at all: a write the disk refuses part-way is taken back, and a file this call made and
// could not fill is removed, so the file holds only whole appends. When the file is new (missing
// or empty) `whenNew` is written in place of `lines`, if given (a new file's heading and the lines
// as they begin a file). Never faults, never waits and never follows a link at path: an entry
// there that is no regular file (a link, a folder, a FIFO) is refused untouched. Returns why the
// lines were not appended, in words for a sentence ("the disk is full", "it is a FIFO (a named
// pipe), not a file"); empty when they were.
QString appendTextLines(const QString& path, const QStringList& lines,
                        const QStringList& whenNew = {});

}  // namespace platform
