#pragma once
// Where things live on disk. The data root stands for the program's drive: $TARVIK_ROOT, by
// default ~/Tarvik. Paths are returned without a trailing separator unless said otherwise.

#include <QString>

namespace platform {

// The data root ($TARVIK_ROOT or ~/Tarvik).
QString dataRoot();
// The program folder, <root>/Program: databases, calibration file, templates, release notes.
QString programFolder();
// The run-history folder, <root>/Tarvik_RunHistory: daily event logs and the errors file.
QString runHistoryFolder();
// The projects root of a drive: <drive>/Corvan Projects/ (with the trailing separator, as the
// program joins project names to it).
QString projectsRoot(const QString& drive);
// What ships with the program: $TARVIK_DATA; else share/tarvik/program of an installed program's
// prefix, or data/program beside the program; else the build tree's staged folder.
QString shippedProgramFiles();
// Makes the program folder on first start and copies in every shipped file it does not have yet,
// so its databases stay writable. Returns false when the folder cannot be made or a file cannot
// be copied into it; each copy is made whole (WholeFile.h), so a disk that refuses one leaves no
// copy cut short to stand for the shipped file at the next start.
bool ensureProgramFolder();

// Joins a folder and a name with one separator: the path of that name inside that folder, whatever
// the name begins with. Every path made from a name (a user's, or one read from a folder) is made
// here. Qt's own joins (QDir::filePath, QFileInfo(dir, name)) give a name that begins with ":"
// back alone, which Qt then reads as a built-in resource rather than a file of the folder.
QString joinPath(const QString& folder, const QString& name);

// Whether a name taken from outside (a project name, a hole id) stays inside the folder it is
// joined to: no separator of either kind, no "..", no NUL.
bool isSingleName(const QString& name);

}  // namespace platform
