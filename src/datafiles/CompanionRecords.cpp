/*
 * Converts hole details and formation records to and from their fixed-size bytes through each
 * record's own field list, so reading and writing share the same offsets.
 */
#include "datafiles/CompanionRecords.h"

#include <vector>

#include "platform/RecordLayout.h"

// A short record (a cut file) reads as if zero-filled.
HoleDetailsRecord HoleDetailsRecord::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<HoleDetailsRecord>(bytes);
}

QByteArray HoleDetailsRecord::toBytes() const {
    return record::encode(*this);
}

LithologyRecord LithologyRecord::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<LithologyRecord>(bytes);
}

QByteArray LithologyRecord::toBytes() const {
    return record::encode(*this);
}

std::vector<LithologyRecord> lithologyRecords(const QByteArray& fileBytes) {
    std::vector<LithologyRecord> list;
    // Whole division drops a cut record at the end: 250 bytes give 2 records. 6000 bytes give 50,
    // not 60, and no bytes give an empty list.
    const qsizetype count = std::min<qsizetype>(fileBytes.size() / LithologyRecord::Size,
                                                LithologyRecord::MaxFormations);
    for (qsizetype i = 0; i < count; ++i)
        list.push_back(LithologyRecord::fromBytes(
            fileBytes.mid(i * LithologyRecord::Size, LithologyRecord::Size)));
    return list;
}
