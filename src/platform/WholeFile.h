#pragma once
// A file the program writes whole (a spliced or merged run, a LAS export, the notes, a database,
// the calibration history, a copy): any write may fail part-way (a full disk, a quota, an
// input/output error, a name too long), and the user's file of that name must not be cut short
// by it. The bytes go to a file of their own in the same folder; only once they are all written
// and on the disk does that file take the name, in one rename. A write that fails leaves nothing
// under the name, the file before byte for byte as it was, and the temporary file gone; the writer
// gets a WriteFault (BinaryFile.h) whose reason `writeFailureText` gives in words, tells the user
// once and goes on, keeping what it meant to save so it can be saved again.
//
// Where the disk makes files with no name (most Linux disks), the file is written with none and
// is reached through the program's own handle on it (handlePath): the program ending in the
// middle of a save (a kill, a power cut) leaves nothing in the folder. It takes the file's name
// by a second name: for New, the name itself, never over what holds it; for Replace, a temporary
// name renamed over the file at once. Elsewhere the file is written under a temporary name, the
// file's name, a point and six letters, cut short where that would pass the longest name the disk
// takes (255 bytes), so a file of the longest name is written as any other; a save never ended
// leaves that file beside the file, where the program lists it nowhere and leaves it, as it
// cannot tell it from a copy the user named so.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace platform {

class WholeFile {
  public:
    enum Mode {
        Replace,  // the file takes the name, a file of that name before it or not
        New,      // the name must be free when the file takes it: nothing is written over (a
                  // writer may move a file of that name aside meanwhile)
    };

    // Checks that a file may be written at `target` and makes the (empty) temporary file beside
    // it. A name held by anything but a regular file (nameHeldBy, FolderEntries.h) and a folder
    // the user may not write in (folderWriteProblem) are faults naming it; a name too long, or a
    // temporary file the disk refuses, a WriteFault.
    WholeFile(const QString& target, Mode mode);
    // Removes the temporary file when it has not taken the name.
    ~WholeFile();
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;

    // The file the bytes go to until it takes the name: written and read as any file by path
    // (BinaryFile), as often as the writer needs. For a file with no name, its handlePath.
    const QString& path() const { return temporary_; }
    const QString& target() const { return target_; }

    // Puts the file's bytes on the disk and gives it the name (for Replace, with the mode bits of
    // the file it replaces). A WriteFault when the disk refuses, a fault when the name was taken
    // meanwhile (New) or came to be held by anything but a file: the file before then stays as
    // it was and the temporary file goes.
    void putInPlace();
    // The same under another name than the one it was made for (in the same folder).
    void putInPlace(const QString& target);
    // Whether the file took its name.
    bool inPlace() const { return inPlace_; }

  private:
    void removeTemporary();
    QString makeNamed(const QString& target, qsizetype longest);

    QString target_;
    QString temporary_;
    Mode mode_;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    bool inPlace_ = false;
    int handle_ = -1;  // the file with no name, while it has none
};

// The path by which the program reaches the file of its handle `fd`, named or not
// ("/proc/self/fd/N"): the system follows it to the file itself. BinaryFile opens it as the
// program's own file, never as a link of the user's.
QString handlePath(int fd);
bool isHandlePath(const QString& path);

// Writes `bytes` as the whole file at `path` through a WholeFile. Empty when written; otherwise
// why not, in words for a sentence naming the file ("the disk is full", "its name is held by a
// FIFO (a named pipe)", "this user may not write in the folder /data/x"), and nothing changed.
QString writeFileWhole(const QString& path, const QByteArray& bytes,
                       WholeFile::Mode mode = WholeFile::Replace);

// Gives the file at `from` the name `to` in one step, never over what holds it: a fault
// (errFileExists) when `to` is taken, a WriteFault when the disk refuses. Writes no byte of the
// file, so a full disk cannot cut it short.
void moveToFreeName(const QString& from, const QString& to);

// The longest name, in bytes, a file of `folder` may have (255 on the usual disks).
qsizetype longestName(const QString& folder);

// `stem` followed by `tail`, the stem cut short at its end (a whole character at a time) so that
// the name takes at most `bytes` bytes on the disk. The tail is kept whole.
QString nameWithin(const QString& stem, const QString& tail, qsizetype bytes);

}  // namespace platform
