/*
 * Converts database records to and from their fixed-size bytes, each type's `fields` list driving
 * both directions, and works out where a record starts in the file.
 */
#include "equipment/ToolDatabaseRecords.h"

#include "platform/RecordLayout.h"

// A record shorter than its size (the end of a damaged file) reads as if zero-filled.
ToolDatabaseHeader ToolDatabaseHeader::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<ToolDatabaseHeader>(bytes);
}

QByteArray ToolDatabaseHeader::toBytes() const {
    return record::encode(*this);
}

ToolRecord ToolRecord::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<ToolRecord>(bytes);
}

QByteArray ToolRecord::toBytes() const {
    return record::encode(*this);
}

WinchRecord WinchRecord::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<WinchRecord>(bytes);
}

QByteArray WinchRecord::toBytes() const {
    return record::encode(*this);
}

qint64 toolRecordOffset(int index) {
    return ToolDatabaseHeader::Size + qint64(index - 1) * ToolRecord::Size;
}

// The winches follow the last tool, so toolCount must come from the same file's header: with 2
// tools, winch 3 starts at 128 + 2 * 4000 + 2 * 1024 = 10176.
qint64 winchRecordOffset(int toolCount, int index) {
    return ToolDatabaseHeader::Size + qint64(toolCount) * ToolRecord::Size +
           qint64(index - 1) * WinchRecord::Size;
}
