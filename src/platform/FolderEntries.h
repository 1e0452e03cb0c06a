#pragma once
// What a folder holds, entry by entry, as the file system says without following a link or
// opening anything: a project folder may hold, beside the program's files, a link (to nothing or
// to another folder), a folder, a FIFO or another special file, and files the running user may not
// read. Reading a FIFO waits for a writer, and writing through a link writes wherever it points:
// the program lists and names such entries by what they are, and opens only regular files.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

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

// The kind of what the entry at path leads to: its own kind, or what a link reaches (Missing for
// a link to nothing).
EntryKind reachedKind(const QString& path);

// Whether path leads to anything, through a link too (a link to nothing leads nowhere): what
// QFileInfo::exists says, for any name the file system gives.
bool pathExists(const QString& path);

// The size in bytes of the file at path (through a link too); -1 when there is none.
qint64 entrySize(const QString& path);

// Where the link at path points, as an absolute path (a relative target taken from the link's
// folder); empty when path is no link.
QString linkTarget(const QString& path);

// Whether path is a regular file (not a link) that the running user may open for reading. Opens
// it without waiting (a FIFO is never waited on) and closes it.
bool readableFile(const QString& path);

// Whether path leads to a regular file (through a link too) that the running user may write, by
// the file system's own rights for this user.
bool writableFile(const QString& path);

// Opens the file named by file.fileName() for reading as QFile::open(ReadOnly) does, but only a
// regular file (through a link too), and without waiting: a FIFO or a device is refused at once.
// False when it cannot be opened so.
bool openFileForReading(QFile& file);

struct FolderEntry {
    QString name;
    EntryKind kind = EntryKind::Missing;
    // What the entry leads to: its own kind, or for a link what the link reaches (Missing when
    // it reaches nothing), and that one's size in bytes.
    EntryKind target = EntryKind::Missing;
    qint64 size = 0;
};

// Every entry of a folder but "." and "..", names taken as they are (a leading ".", "[", "*", "?"
// or "\" included, and bytes that are no UTF-8 kept: NameBytes.h), in no particular order. Nothing
// for a folder that cannot be listed. Every listing of a folder in the program reads it here.
std::vector<FolderEntry> folderEntries(const QString& folder);

// The names of the entries of one kind in a folder (or, throughLinks, that lead to one: a link
// to a folder is one of its folders then), in name order with letter case ignored (names that
// differ only in case, in their own order).
QStringList folderNames(const QString& folder, EntryKind kind, bool throughLinks = false);

// Whether a name matches a pattern of the program's own ("*.TRV", "K135-*.gif"): "*" stands for
// any characters, "?" for any one, and every other character for itself in any letter case. A
// name holding bytes that are no UTF-8 is matched too (Qt's own matching refuses it).
bool nameMatches(const QString& pattern, const QString& name);

// Every file under folder and its folders (a link to a file too), as paths relative to it
// ("help/a.gif"), in no particular order. A link to a folder is not followed.
QStringList filesUnder(const QString& folder);

// Removes the entry at path (a link itself, never what it points to); false when it cannot.
bool removeEntry(const QString& path);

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
