#pragma once
// What a folder holds, entry by entry, as the file system says without following a link or
// opening anything: a project folder may hold, beside the program's files, a link (to nothing or
// to another folder), a folder, a FIFO or another special file, and files the running user may not
// read. Reading a FIFO waits for a writer, and writing through a link writes wherever it points:
// the program lists and names such entries by what they are, and opens only regular files.

#include <QDateTime>
#include <QFile>
#include <QString>

#include <vector>

namespace platform {

enum class EntryKind {
    Missing,  // no entry of that name
    File,     // a regular file
    Link,     // a symbolic link, whatever it points to (nothing included)
    Folder,
    Special,  // a FIFO, a socket or a device
};

// The kind of the entry at path itself (a link is a link, never what it points to).
EntryKind entryKind(const QString& path);

// Whether a name in a folder is held by any entry: a dangling link holds it too.
bool nameTaken(const QString& path);

// When the entry at path last changed: the file's time, or a link's own when it points to nothing
// (invalid when there is no entry).
QDateTime entryModified(const QString& path);

// Whether path is a regular file (not a link) that the running user may open for reading. Opens
// it without waiting (a FIFO is never waited on) and closes it.
bool readableFile(const QString& path);

// Opens the file named by file.fileName() for reading as QFile::open(ReadOnly) does, but only a
// regular file (through a link too), and without waiting: a FIFO or a device is refused at once.
// False when it cannot be opened so.
bool openFileForReading(QFile& file);

struct FolderEntry {
    QString name;
    EntryKind kind = EntryKind::Missing;
};

// Every entry of a folder but "." and "..", names taken as they are (a leading ".", "[", "*", "?"
// or "\" included), in no particular order. Nothing for a folder that cannot be listed.
std::vector<FolderEntry> folderEntries(const QString& folder);

// Why the running user cannot make a new file in folder, naming it ("this user may not write in
// the folder <path>", "the folder <path> is on a disk that is read-only", "the folder <path> is not
// there", ...); empty when it can. Asked of the file system for this user's own rights, so a
// superuser whose rights are narrowed is told the truth too.
QString folderWriteProblem(const QString& folder);

// The one rule of every writer on the name it writes: a name that is free, or held by a regular
// file, may be written (the file replaced whole); one held by anything else - a link (to a file,
// to a folder, to nothing), a folder, a FIFO, a socket, a device - is the user's, neither written
// through nor replaced. What holds it, for a sentence ("a link to /data/x.trv", "a FIFO (a named
// pipe)", "a folder"); empty when the name may be written.
QString nameHeldBy(const QString& path);

// What an entry that is not a readable file is, for a sentence about it ("a link to a file that is
// not there", "a FIFO", "a file you may not read", ...); empty for a readable file.
QString entryProblem(const QString& path);

}  // namespace platform
