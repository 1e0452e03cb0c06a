#pragma once
// Reading and writing the tools-and-winches database files whole, and where they live. A file is
// its header, then ToolCount tool records, then WinchCount winch records (ToolDatabaseRecords.h).

#include <QString>

#include <vector>

#include "equipment/ToolDatabaseRecords.h"

namespace platform {
class BinaryFile;
}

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
// Rewrites one record in place (the file open for writing).
void writeToolRecord(platform::BinaryFile& file, int i, const ToolRecord& tool);
void writeWinchRecord(platform::BinaryFile& file, int toolCount, int j, const WinchRecord& winch);

// The header and every record, in file order, as the header's counts say.
ToolDatabase readToolDatabase(const QString& path);
// The file's bytes: the header with the counts of the records it holds, the tools, the winches.
QByteArray toolDatabaseBytes(const ToolDatabase& db);
// Replaces the file whole through a temporary file and a rename, so an interruption leaves the
// old file or the new one, never neither. A file without its owner's write permission is not
// replaced: "Permission denied".
void writeToolDatabase(const QString& path, const ToolDatabase& db);
