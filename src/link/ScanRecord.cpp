/*
 * Reads one record as a full-size block, then decodes it into the caller's variables.
 */
#include "link/ScanRecord.h"

#include "platform/BinaryFile.h"
#include "platform/RecordLayout.h"

void ReadScanRecord(platform::BinaryFile& file, qint64& position, qint32& depth, qint32& timeStep,
                    int count, OneBasedBuffer<qint32>& values, ScanTrailer& trailer) {
    ChannelScanRecord scan(count);
    const int size = scan.size();
    QByteArray bytes = file.readUpTo(position, size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    // Moves by the full record size even after a short read, so it can pass the file's end.
    position += size;

    record::decode(bytes, scan);
    depth = scan.Depth;
    timeStep = scan.TimeStep;
    count = int(scan.Channels.size());
    if (values.size() != count) values = OneBasedBuffer<qint32>(count);
    // Channels counts from 0, values from 1: Channels[0] goes to values(1).
    for (int c = 1; c <= count; ++c) values(c) = scan.Channels[size_t(c - 1)];
    trailer = scan.Trailer;
}
