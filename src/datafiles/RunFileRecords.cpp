#include "datafiles/RunFileRecords.h"

#include "platform/RecordLayout.h"
#include "platform/SharedState.h"

RunFileRecords& runFileRecords() {
    return platform::ownedState<RunFileRecords>();
}

#define RECORD_CODEC(Type)                          \
    QByteArray Type::toBytes() const {              \
        return record::encode(*this);               \
    }                                               \
    void Type::fromBytes(const QByteArray& bytes) { \
        record::decode(bytes, *this);               \
    }

RECORD_CODEC(RunFileHeader)
RECORD_CODEC(RunHoleHeader)
RECORD_CODEC(RunWinchRecord)
RECORD_CODEC(RunToolRecord)
RECORD_CODEC(RunCalibrationRecord)
RECORD_CODEC(PrintLogRecord)
RECORD_CODEC(PrintSettingsRecord)
RECORD_CODEC(HistoryEntry)
RECORD_CODEC(RunHistoryRecord)
RECORD_CODEC(RunNotesRecord)
RECORD_CODEC(ScanTrailer)
