#include "link/ScanRecord.h"

#include "platform/BinaryFile.h"
#include "platform/RecordLayout.h"

void ReadScanRecord(platform::BinaryFile& file, qint64& position, qint32& depth, qint32& timeStep,
                    int count, std::vector<qint32>& values, ScanTrailer& trailer) {
    ChannelScanRecord scan(count);
    const int size = scan.size();
    QByteArray bytes = file.readUpTo(position, size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    position += size;

    record::decode(bytes, scan);
    depth = scan.Depth;
    timeStep = scan.TimeStep;
    count = int(scan.Channels.size());
    if (int(values.size()) <= count) values.resize(size_t(count) + 1);
    std::copy(scan.Channels.begin(), scan.Channels.end(), values.begin() + 1);
    trailer = scan.Trailer;
}
