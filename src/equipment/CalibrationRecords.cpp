/*
 * Converts the calibration file's header and records to and from bytes through the record codec,
 * and works out where a record starts.
 */
#include "equipment/CalibrationRecords.h"

#include "platform/RecordLayout.h"

// A short last record of a damaged file reads as if zero-filled.
CalibrationFileHeader CalibrationFileHeader::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<CalibrationFileHeader>(bytes);
}

QByteArray CalibrationFileHeader::toBytes() const {
    return record::encode(*this);
}

CalibrationRecord CalibrationRecord::fromBytes(const QByteArray& bytes) {
    return record::decodePadded<CalibrationRecord>(bytes);
}

QByteArray CalibrationRecord::toBytes() const {
    return record::encode(*this);
}

qint64 calibrationRecordOffset(int k) {
    // Record 3 starts at 128 + 2 * 600 = 1328.
    return CalibrationFileHeader::Size + qint64(k - 1) * CalibrationRecord::Size;
}
