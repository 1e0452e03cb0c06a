#pragma once
// Header records of a run file between the file and the shared record instances.

#include <QByteArray>

namespace platform {
class BinaryFile;
}

// Reads records 1 to lastRecord (1 to 8) of an open run file into the shared instances, from the
// start of the file. Bytes a short file does not have read as NULs.
void readRunHeaderRecords(platform::BinaryFile& file, int lastRecord = 8);

// Records 1 to 8 of the shared instances one after the other: the first 26188 bytes of a run file.
QByteArray runHeaderBytes();

// `size` bytes at `offset` of an open file; bytes beyond its end read as NULs.
QByteArray readPadded(platform::BinaryFile& file, qint64 offset, int size);

// The stored depth (times 1000, in the file's unit) of the scan at `scanOffset` of an open run
// file, whatever the scan's layout.
qint32 storedScanDepth(platform::BinaryFile& file, qint64 scanOffset);
