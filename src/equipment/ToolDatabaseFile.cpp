#include "equipment/ToolDatabaseFile.h"

#include <QFile>

#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Paths.h"

QString factoryDatabasePath() {
    return platform::joinPath(platform::programFolder(), "CorvanTools-Winches.dat");
}

QString userDatabasePath() {
    return platform::joinPath(platform::programFolder(), "UserTools-Winches.dat");
}

ToolDatabaseHeader readDatabaseHeader(platform::BinaryFile& file) {
    return ToolDatabaseHeader::fromBytes(file.read(0, ToolDatabaseHeader::Size));
}

ToolRecord readToolRecord(platform::BinaryFile& file, int i) {
    return ToolRecord::fromBytes(file.read(toolRecordOffset(i), ToolRecord::Size));
}

WinchRecord readWinchRecord(platform::BinaryFile& file, int toolCount, int j) {
    return WinchRecord::fromBytes(file.read(winchRecordOffset(toolCount, j), WinchRecord::Size));
}

void writeToolRecord(platform::BinaryFile& file, int i, const ToolRecord& tool) {
    file.write(toolRecordOffset(i), tool.toBytes());
}

void writeWinchRecord(platform::BinaryFile& file, int toolCount, int j, const WinchRecord& winch) {
    file.write(winchRecordOffset(toolCount, j), winch.toBytes());
}

ToolDatabase readToolDatabase(const QString& path) {
    platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
    ToolDatabase db;
    db.header = readDatabaseHeader(file);
    for (int i = 1; i <= db.header.ToolCount; ++i) db.tools.push_back(readToolRecord(file, i));
    for (int j = 1; j <= db.header.WinchCount; ++j)
        db.winches.push_back(readWinchRecord(file, db.header.ToolCount, j));
    return db;
}

QByteArray toolDatabaseBytes(const ToolDatabase& db) {
    ToolDatabaseHeader header = db.header;
    header.ToolCount = qint16(db.tools.size());
    header.WinchCount = qint16(db.winches.size());
    QByteArray bytes = header.toBytes();
    for (const auto& t : db.tools) bytes += t.toBytes();
    for (const auto& w : db.winches) bytes += w.toBytes();
    return bytes;
}

void writeToolDatabase(const QString& path, const ToolDatabase& db) {
    // A database the operator made read-only stays as it is: the rename would replace it anyway.
    if (QFile::exists(path) && !(QFile::permissions(path) & QFileDevice::WriteOwner))
        platform::raiseFault(platform::errPermissionDenied);
    platform::replaceFileAtomically(path, toolDatabaseBytes(db));
}
