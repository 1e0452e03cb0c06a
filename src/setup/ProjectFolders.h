#pragma once
// Projects and project drives apart from any window: the texts of the Project tab (free space,
// whether the drive holds a projects root, the project lines and their count), the rules a new
// project's name must pass, and the making of the folders.
//
// A drive is a folder of the platform's drive list (platform/SystemInfo.h); its projects root is
// `platform::projectsRoot(drive)`, one folder per project inside it.

#include <QString>
#include <QStringList>

namespace projects {

// Free space of a drive of the list as the Project tab shows it: a blank, then the available
// megabytes (1,000,000 bytes) as "###,##0.0" (" 1,234.6"); a drive not listed shows " 0.0".
QString freeSpaceText(const QString& drive);
QString freeSpaceText(quint64 bytes);

// The volume name of a listed drive; empty for an empty drive text and for a drive no longer
// listed (a stick taken out), so that a stored drive never faults.
QString volumeName(const QString& drive);

// The drive's projects root without its closing separator, and whether it is there.
QString rootFolder(const QString& drive);
bool rootExists(const QString& drive);

// "Project directory exists on this drive." or "No project directory yet exists on drive."
QString rootStateText(bool exists);
// " " without a root, "No projects yet." with none, else "<n> projects.".
QString projectCountText(bool exists, int count);

// One line of the project list: "<name>  <12 files, 345K>" - the files directly in the folder
// that are not hidden (sub-folders and their contents not counted) and their size in K (bytes
// / 1000 rounded down, at least 1).
QString projectLine(const QString& name, qint64 files, qint64 bytes);

// The projects of a drive, bare names and list lines line for line: the root's folders that are
// not hidden (a name beginning with "."), in name order with case ignored. Empty without a root.
struct ProjectListing {
    QStringList names;
    QStringList lines;
};
ProjectListing listProjects(const QString& drive);

// Why a new project's name (already trimmed) cannot be made on the drive; ok when it can. The six
// characters the program has always refused keep their message and title; the rest are ours.
struct NameVerdict {
    bool ok = true;
    QString title;
    QString message;
};
NameVerdict checkProjectName(const QString& name, const QString& drive);

// Makes one folder (its parent must exist); an existing folder is fine. Gives an empty text when
// the folder is there afterwards, else the system's reason.
QString makeFolder(const QString& path);
// The message for a folder the system would not make, naming it and the reason.
QString folderFailureText(const QString& path, const QString& reason);

}  // namespace projects
