#include "link/ScanRecord.h"

#include "platform/BinaryFile.h"
#include "platform/RecordCodec.h"

void ReadScanRecord(platform::BinaryFile& file, qint64& position, qint32& depth, qint32& timeStep,
                    int count, std::vector<qint32>& values, ScanTrailer& trailer) {
    count = std::max(count, 0);
    const int size = 8 + 4 * count + runfile::TrailerSize;
    QByteArray bytes = file.readUpTo(position, size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    position += size;

    const RecordReader record(bytes);
    depth = record.i32(0);
    timeStep = record.i32(4);
    if (int(values.size()) <= count) values.resize(size_t(count) + 1);
    for (int i = 1; i <= count; ++i) values[size_t(i)] = record.i32(4 + 4 * i);
    trailer.fromBytes(record.raw(8 + 4 * count, runfile::TrailerSize));
}
