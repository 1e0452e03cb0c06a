#pragma once
// Files read and written in binary, by byte offset. Failures are faults (ErrorTrap.h) with the
// numbers the error window reports; expected failures are tested by the caller before it opens.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace platform {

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
    // Writes at a 0-based offset (beyond the end the file grows).
    void write(qint64 offset, const QByteArray& bytes);
    void append(const QByteArray& bytes);
    void flush();

  private:
    QFile file_;
    QString path_;
};

// The whole file; faults errFileNotFound when missing.
QByteArray readWholeFile(const QString& path);
// Replaces a file through a temporary file in the same folder and a rename, so an interruption
// leaves either the old file or the new one whole. Faults on failure. Where the file system keeps
// no nameless file, a save cut short leaves its temporary file beside the file (its name, a point
// and six letters): the program lists it nowhere and leaves it there, as it cannot tell it from a
// copy the user named so.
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
