#pragma once
// The file manager's view of a project folder, apart from its window: what kind each file is,
// the list entries with their two layouts and sort keys, the hole filter, and the holes that
// have run files. The window (`frmFile`) shows what these return.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

// Kinds of file the list tells apart.
enum class ProjectFileKind { Tarvik, LAS, Ruvo, Unknown };

// The kind as the list shows it, always six characters: "Tarvik", "LogASC", "RUVO  ", "??    ".
QString projectFileKindText(ProjectFileKind kind);
// The kind such a text shows (exact, blanks included); any other text is `Unknown`.
ProjectFileKind projectFileKindOfText(const QString& text);

// result = 1 when the file is a Ruvo file of the earlier program: its first 254-byte record
// names N (the 10th character's code less 48, 1 to 20) and M (the 11th character's code less
// 32, 1 to 15), and the next N - 1 records are whole and each start with "H", "T" or "L" (the
// reader's own check, so the list shows what the reader reads). Anything else, a file
// shorter than one record or one that cannot be opened, gives 0.
void check_corvan_old(const QString& path, int& result);

// The kind of a project file, by the last three characters of its name in capitals ("LAS",
// "TRV", anything else) and, for run-file names, its signature. A file that cannot be opened, a
// run-file name shorter than a run file's header records, or a name under four characters is
// unknown.
ProjectFileKind projectFileKind(const QString& path);

// 99999999999999 less the time written as the number yyyymmddhhnnss, as text: ascending keys put
// the most recent file first.
QString fileSortKey(const QDateTime& modified);

// The entry texts. name is the file name; the text holds the name less its last four characters
// (cut or padded to 26), the date and time, the kind, then ">" kind " <" and the path.
QString fullEntryText(const QString& name, const QDateTime& modified, ProjectFileKind kind,
                      const QString& path);
QString runEntryText(const QString& name, const QDateTime& modified, ProjectFileKind kind,
                     const QString& path);

// Reading an entry's text back as the layouts put it: the kind the six characters after the first
// ">" show, and everything after the first "<".
ProjectFileKind entryKind(const QString& text);
QString entryPath(const QString& text);

// One entry of the file list. The kind and path travel beside the text, so a name that holds
// "<" or ">" still opens its own file.
struct FileEntry {
    QString text;
    QString sortKey;
    ProjectFileKind kind = ProjectFileKind::Unknown;
    QString path;
};

// Hole filter texts that are not holes.
inline const QString AllHoles = QStringLiteral("All holes");
inline const QString TodaysHoles = QStringLiteral("Todays holes");

// The file list of a project folder under the hole filter (AllHoles, TodaysHoles or a hole),
// the "ALL logging type files" option and the sort order (by sort key when byDate, else by
// text), with `today` the date that "Todays holes" keeps. Listing reads the folder and changes
// nothing in it: a user's copy of a run file ("BH1_K120_01.trv.OldRun") stays, and so does what a
// save never ended may leave beside a file on a disk that cannot write a file with no name (its
// name, a point and six letters), neither listed.
std::vector<FileEntry> listProjectFileEntries(const QString& folder, const QString& holeFilter,
                                              bool showAll, bool byDate, const QDate& today);

// The holes of a project folder: the part before the first underscore, in capitals, of each run
// file's name ("*.TRV" rated a run file), each once, in the folder's order.
QStringList projectHoles(const QString& folder);
