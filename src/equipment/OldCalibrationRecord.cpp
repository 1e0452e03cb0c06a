#include "equipment/OldCalibrationRecord.h"

#include <QDir>

#include "core/EventLog.h"
#include "core/KeptFiles.h"
#include "equipment/CalibrationFile.h"
#include "equipment/DamagedFiles.h"
#include "platform/BinaryFile.h"
#include "platform/Numbers.h"
#include "platform/RecordLayout.h"
#include "platform/WholeFile.h"

OldCalibrationRecord OldCalibrationRecord::fromBytes(const QByteArray& bytes) {
    // A short last record of a damaged file reads as if zero-filled.
    return record::decodePadded<OldCalibrationRecord>(bytes);
}

QByteArray OldCalibrationRecord::toBytes() const {
    return record::encode(*this);
}

CalibrationRecord OldCalibrationRecord::upgraded() const {
    CalibrationRecord current = Fields;
    for (int p = 1; p <= 20; ++p) current.PointCounts(p) = float(PointCounts(p));
    return current;
}

int calibrationUpgradePause(int records) {
    return records > 0 ? CLng(5000.0 / records) : 0;
}

void upgradeCalibrationFile(const QString& path, const std::function<void(int, int)>& progress) {
    const QByteArray old = platform::readWholeFile(path);
    CalibrationFileHeader header =
        CalibrationFileHeader::fromBytes(old.left(CalibrationFileHeader::Size));
    const QString oldVersion = shownField(header.CalFileVersion);
    header.CalFileVersion = "201";

    const int n = calibrationRecordCount(old.size());
    QByteArray upgraded = header.toBytes();
    upgraded.reserve(qMax<qint64>(old.size(), calibrationRecordOffset(n + 1)));
    for (int i = 1; i <= n; ++i) {
        const QByteArray bytes = old.mid(calibrationRecordOffset(i), OldCalibrationRecord::Size);
        upgraded += OldCalibrationRecord::fromBytes(bytes).upgraded().toBytes();
        if (progress) progress(i, n);
    }
    // Bytes beyond the records the program counts (less than a record) are kept.
    if (old.size() > upgraded.size()) upgraded += old.mid(upgraded.size());
    // Written whole first: a disk that refuses it leaves the file and its folder as they were.
    // Then the file as it was stays beside it: a conversion the operator did not look for keeps
    // everything it converted.
    platform::WholeFile whole(path, platform::WholeFile::Replace);
    {
        platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
        f.write(0, upgraded);
    }
    keepFileBeside(path, KeepHow::Copy, "older-layout", "The calibration file",
                   " before it is converted to version 201");
    whole.putInPlace();
    const QString from =
        oldVersion.isEmpty() ? QStringLiteral("a file without a version") : "version " + oldVersion;
    logstatus("The calibration file " + QDir::toNativeSeparators(path) + " was converted from " +
                  from + " to version 201 (" + CStr(n) + (n == 1 ? " record)." : " records)."),
              false, "BLK");
}
