#pragma once
// Reading and writing the tools-and-winches database files whole, and where they live. A file is
// its header, then ToolCount tool records, then WinchCount winch records (ToolDatabaseRecords.h).

#include <QString>

#include <optional>
#include <vector>

#include "equipment/ToolDatabaseRecords.h"

namespace platform {
class BinaryFile;
class WriteFault;
}  // namespace platform

// "CorvanTools-Winches.dat", the factory database, and "UserTools-Winches.dat", the operator's
// own, in the program folder.
QString factoryDatabasePath();
QString userDatabasePath();

struct ToolDatabase {
    ToolDatabaseHeader header;
    std::vector<ToolRecord> tools;
    std::vector<WinchRecord> winches;
};

// The header of an open database file.
ToolDatabaseHeader readDatabaseHeader(platform::BinaryFile& file);
// Tool record i (from 1), and winch record j (from 1) of a file with `toolCount` tools.
ToolRecord readToolRecord(platform::BinaryFile& file, int i);
WinchRecord readWinchRecord(platform::BinaryFile& file, int toolCount, int j);

// Why a database cannot be used, when it is there: shorter than its header, a version that is no
// version number (DamagedFiles.h) or, of the factory database, a critical version that is none,
// a count below 0, or counts that disagree with the file's length. Nothing when it can.
std::optional<QString> toolDatabaseProblem(const QString& path);
// The database is there and may be used. A damaged one counts as missing, and is told.
bool toolDatabaseUsable(const QString& path);
// Keeps a damaged user database beside itself under a name that says so, and tells it, so that
// a new one can be started in its place. Nothing for a sound or missing one.
void keepDamagedUserDatabase();

// Why a tool record cannot be used: a number it holds that sizes a list or picks an element of
// its arrays beyond what they hold. A mode's sensor count is 0 to 20; each place of a mode's
// calibration group, up to its sensor count, names 0 (none) or a sensor 1 to 20; the group of a
// mode the tool works in, when named, names a sensor in its first place (its units are that
// sensor's). Nothing when it can be used.
std::optional<QString> toolRecordProblem(const ToolRecord& tool);
// The tool as the operator is told of it: "The tool K120 SN-G-1" ("The tool K120" without a
// serial number).
QString toolRecordName(const ToolRecord& tool);
// Whether tool record `tool` of the database at `path` may be used. A damaged one is told once
// (DamagedFiles.h) with what becomes of it, and is left out by the reader, the file as it is.
bool toolRecordUsable(const QString& path, const ToolRecord& tool);
// Refuses an act the operator asked of a damaged tool record (`act`: "added", "changed"),
// telling why each time. False when the record is damaged, true when the act may go on.
bool toolRecordTakes(const QString& path, const ToolRecord& tool, const QString& act);
// Why a damaged tool record of the database at `path` takes no `act` ("used"), and what becomes
// of it, as toolRecordTakes tells them: "<tool> in <file> cannot be <act>: <why>." and the
// outcome after an empty line. Empty for a sound record.
QString toolRecordRefusal(const QString& path, const ToolRecord& tool, const QString& act);
// Keeps the user database beside itself ("<name>.damaged-<date>", core/KeptFiles.h) before a
// damaged tool record of it is removed; `tool` names the record. A file that cannot be kept is a
// fault, and nothing is removed; a copy the disk refuses is told (tellDatabaseNotWritten), and
// false: nothing is removed either.
bool keepUserDatabaseBeforeRemoving(const ToolRecord& tool);

// The header and every record, in file order, as the header's counts say.
ToolDatabase readToolDatabase(const QString& path);
// The file's bytes: the header with the counts of the records it holds, the tools, the winches.
QByteArray toolDatabaseBytes(const ToolDatabase& db);
// Replaces the file whole (platform::WholeFile), so an interruption leaves the old file or the
// new one, never neither. A file without its owner's write permission is not replaced:
// "Permission denied". A disk that refuses the file part-way is told once, naming the file and
// why, and the file stays as it was: false, and the act that changed the database did not
// happen (the operator may do it again).
bool writeToolDatabase(const QString& path, const ToolDatabase& db);
// Tells once that the database at `path` was not written, naming it and the disk's reason.
void tellDatabaseNotWritten(const QString& path, const platform::WriteFault& fault);
