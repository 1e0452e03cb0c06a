#pragma once
// One scan record of a run file read back at the current position of an open file: the depth,
// the time step, `count` Longs (channel 1 the logging speed, then the sensors), then the 20-byte
// trailer, all little-endian. The position moves past the record. Callers seek and skip records
// themselves; bytes past the end of the file read as zeros.

#include <QtGlobal>

#include "datafiles/RunFileRecords.h"
#include "platform/OneBasedBuffer.h"

namespace platform {
class BinaryFile;
}

// values(1..count) receive the channel Longs (a buffer of another size is made anew with count).
void ReadScanRecord(platform::BinaryFile& file, qint64& position, qint32& depth, qint32& timeStep,
                    int count, OneBasedBuffer<qint32>& values, ScanTrailer& trailer);
