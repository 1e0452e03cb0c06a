#pragma once
// File routines of the common module `Utilities`: the read-only attribute of a file, the kind of a
// project file, the backup copy of a
// finished run, and a drive's volume name.

#include <QString>
#include <QStringList>

#include <optional>

// The current project's folder: the projects root and the project's name without outer blanks (no
// separator at the end), the same for every file of the project.
QString projectFolder();

// The file of a hole in the current project: the hole id and the suffix ("_notes.trv",
// "_lithology.trv", ...) inside the project folder. Project name and hole id go through the one
// name check (platform/PathNames.h); either refused gives nothing, after its message.
// An existing file of the hole whose name differs only in case is that file.
std::optional<QString> holeFilePath(const QString& hole, const QString& suffix);

// FileReadOnly = the file's read-only attribute. Faults (errFileNotFound) for a missing file.
void checkfilereadonly(const QString& path);

// The one rule of every writer of a run file: a file marked read-only is left as it is, whoever
// runs the program. Marked so are a file whose read-only attribute is set (the owner's write bit
// cleared: the superuser, who may write anything, is held by it too), a file the running user may
// not write, and a run file whose header carries the read-only flag. A missing file is not
// read-only: its writer tells that case its own way.
bool runFileReadOnly(const QString& path);

// What a project file is, by its name and signature.
enum class FileType {
    Other,          // anything else, a file shorter than the signature included
    HoleCompanion,  // "_lithology.trv", "_holedetails.trv" or "_notes.trv" in its name, exact case
    RunFile,        // its first six bytes read "TARVIK"
};

// The file's type. A companion's name is enough: it is never opened. Faults for any other file
// that cannot be opened.
void getfilekind(const QString& path, FileType& kind);

// Whether the running user can make a new file in folder. When not, says so in a message naming
// what is not written and the folder ("The splice file BH1_K120_03.trv is not written: the folder
// ... cannot be written (Permission denied).", with `title`), writes the same to the event log,
// and returns false: the writer then leaves every file as it was.
bool folderTakesNewFile(const QString& folder, const QString& what, const QString& title);

// Whether getfilekind rates the file a run file. A file that cannot be read (gone, or closed to
// the user, since its folder was listed) is none, and the routine that asked goes on.
bool isRunFile(const QString& path);

// Copies a finished run file into the project's backup folder (a folder named "Backup" in any
// letter case), replacing the copy of its name; does nothing when the project has none. A copy
// the run file does not begin with (another run that took the number after the run file of that
// name was deleted, or the run changed in place since) is kept beside first (keepFileBeside,
// "replaced"); the copy of an earlier state of the same run, which an append grew, is replaced.
// A copy marked read-only (runFileReadOnly) is a fault, and nothing is copied; so is a copy's name
// held by anything but a file (a link, a folder, a FIFO), and a link named "Backup" in place of
// the folder: the copy is never written through a link into a folder the project does not hold.
void backuploggingrun(const QString& path);

// The volume label of a drive; an empty drive gives an empty name. Faults (errDiskNotReady) for a
// drive that is not there.
void getvolumename(const QString& drive, QString& name);

// The files of a folder the program can read, in name order with letter case ignored; with a
// pattern (the program's own, such as "*.TRV", never one made from a name) only those that match
// it in any case. Left out, never opened: links (to nothing or to anything else), folders, FIFOs
// and other special files, and files the running user may not read.
QStringList folderFiles(const QString& folder, const QString& pattern = QString());

// The one rule of a run file's hole, for every window: the hole is the part of the file's name
// before its first "_" (without outer blanks; empty when the name has none), and two holes are one
// when they agree in capitals, so that runs named on a drive that ignores letter case ("bh2_...",
// or a hole with an accented letter in small) are the runs of the hole the lists show in capitals.
QString runFileHole(const QString& fileName);
// A hole as the hole lists show it and compare it: without outer blanks, in capitals.
QString holeKey(const QString& hole);
bool sameHole(const QString& a, const QString& b);
