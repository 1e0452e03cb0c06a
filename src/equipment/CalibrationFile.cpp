#include "equipment/CalibrationFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <algorithm>
#include <cmath>

#include "core/KeptFiles.h"
#include "equipment/DamagedFiles.h"
#include "equipment/EquipmentState.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordLayout.h"

QString calibrationFilePath() {
    return platform::joinPath(platform::programFolder(), "Corvan-Calibrations.dat");
}

bool calibrationFileExists() {
    return QFileInfo(calibrationFilePath()).isFile();
}

namespace {

const EquipmentFileKind& calibrationFileKind() {
    static const EquipmentFileKind kind{
        "The calibration file", "Calibration error",
        "No calibration it holds is used; when a calibration is next saved or the history "
        "shown, a new file is started and this one is kept beside it under another name."};
    return kind;
}

// The version text of the file's header; none when the file is missing or empty.
std::optional<QString> calibrationVersionText() {
    if (!calibrationFileExists()) return std::nullopt;
    platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
    if (file.length() == 0) return std::nullopt;
    // A header cut short reads as if zero-filled.
    const QByteArray bytes = file.readUpTo(0, CalibrationFileHeader::Size);
    return CalibrationFileHeader::fromBytes(bytes).CalFileVersion.str();
}

// The most an older-layout count rate is taken to be: read as a Single, any whole number up to it
// is below 1.1E-19, a count rate no tool gives. The upgrade converts counts beyond 16,777,216 too
// (no longer exactly), so such a count is no sign of the current layout.
constexpr qint32 kMostOlderCount = 536870912;

// Whether the point count rates of the file's records are all kept in the older layout (`older`)
// or all in the current one. A count rate of the older layout is a whole number from 1 to
// kMostOlderCount; a count rate of the current layout other than 0 is a Single that read as a Long
// lies beyond that. 0 reads alike in both. The file is read where it lies (mapped, not copied): it
// is checked before each use, start-up included, and may hold thousands of records.
bool countsKeptAs(bool older) {
    QFile file(calibrationFilePath());
    if (!file.open(QIODevice::ReadOnly)) platform::raiseFault(platform::errPathFileAccess);
    const qint64 length = file.size();
    QByteArray copy;
    const char* all = reinterpret_cast<const char*>(file.map(0, length));
    if (!all) {
        copy = file.readAll();
        all = copy.constData();
    }
    static const CalibrationRecord layout;
    static const qsizetype pointsAt = record::offsetOf(layout, layout.CalPoints);
    static const qsizetype countsAt = record::offsetOf(layout, layout.PointCounts(1));
    const int n = calibrationRecordCount(length);
    for (int k = 1; k <= n; ++k) {
        const char* r = all + calibrationRecordOffset(k);
        const int points = std::clamp<int>(qFromLittleEndian<qint16>(r + pointsAt), 0, 20);
        for (int p = 0; p < points; ++p) {
            const char* count = r + countsAt + 4 * p;
            const qint32 whole = qFromLittleEndian<qint32>(count);
            const bool olderCount = whole > 0 && whole <= kMostOlderCount;
            const bool currentCount =
                !olderCount && whole != 0 && std::isfinite(qFromLittleEndian<float>(count));
            if (older ? currentCount : olderCount) return false;
        }
    }
    return true;
}

}  // namespace

std::optional<QString> calibrationFileProblem() {
    const std::optional<QString> version = calibrationVersionText();
    if (!version) return std::nullopt;
    // A version never written (blanks, or the zeros of a field never filled) is version 0: the
    // older layout, which the upgrade converts. A text there that is no version is damage.
    const bool blank = shownField(*version).isEmpty();
    if (!blank) {
        if (auto problem = versionProblem("version", *version)) return problem;
    }
    const QString named = blank ? QStringLiteral("its version is blank, which marks")
                                : "its version \"" + shownField(*version) + "\" marks";
    const double number = blank ? 0.0 : *versionNumber(*version);
    if (number < 0)
        return "its version \"" + shownField(*version) +
               "\" is below any version a calibration file has";
    // The version says how the records keep their count rates; records that keep them the other
    // way would be misread, or converted into numbers no tool counted.
    const bool older = number < 200;
    if (!countsKeptAs(older))
        return named + (older ? " the older layout, but its records hold count rates of the "
                                "current layout"
                              : " the current layout, but its records hold count rates of the "
                                "older layout");
    return std::nullopt;
}

bool calibrationFileUsable() {
    return calibrationFileExists() &&
           usableUnlessDamaged(calibrationFileKind(), calibrationFilePath(),
                               calibrationFileProblem());
}

std::optional<double> calibrationFileVersion() {
    const std::optional<QString> version = calibrationVersionText();
    if (!version || calibrationFileProblem()) return std::nullopt;
    if (shownField(*version).isEmpty()) return 0.0;
    return Val(*version);
}

int calibrationRecordCount(qint64 length) {
    // Whole records only: the tail of a save cut short is no record (read, it would list a
    // calibration of zeros), and the next save writes over it.
    const qint64 n = (length - CalibrationFileHeader::Size) / CalibrationRecord::Size;
    return n > 0 ? int(n) : 0;
}

CalibrationFileHeader readCalibrationHeader(platform::BinaryFile& file) {
    // A header cut short reads as if zero-filled, as the version check and the records read it.
    return CalibrationFileHeader::fromBytes(file.readUpTo(0, CalibrationFileHeader::Size));
}

CalibrationRecord readCalibrationRecord(platform::BinaryFile& file, int k) {
    return CalibrationRecord::fromBytes(
        file.readUpTo(calibrationRecordOffset(k), CalibrationRecord::Size));
}

std::vector<CalibrationRecord> readCalibrationRecords(platform::BinaryFile& file) {
    // One read for the whole history: a file of thousands of records is read in one go, not a
    // record at a time.
    const int n = calibrationRecordCount(file.length());
    const QByteArray all = file.readUpTo(0, calibrationRecordOffset(n + 1));
    std::vector<CalibrationRecord> records;
    records.reserve(size_t(n));
    for (int k = 1; k <= n; ++k)
        records.push_back(CalibrationRecord::fromBytes(
            all.mid(qsizetype(calibrationRecordOffset(k)), CalibrationRecord::Size)));
    return records;
}

std::optional<QString> calibrationRecordProblem(const CalibrationRecord& r) {
    constexpr int most = 20;
    if (r.CalPoints < 0 || r.CalPoints > most)
        return "it has " + CStr(int(r.CalPoints)) + " calibration points (0 to 20 are read)";
    // The calibration graph draws a stored curve from as many coefficients as it holds; the bench
    // fits orders 1 to 7.
    constexpr int mostOrder = decltype(EquipmentState::PrevCalCoefficients)::size() - 1;
    if (r.FitOrder < 0 || r.FitOrder > mostOrder)
        return "its curve is of order " + CStr(int(r.FitOrder)) + " (0 to " + CStr(mostOrder) +
               " are read)";
    for (int p = 1; p <= r.CalPoints; ++p) {
        const double counts = r.PointCounts(p);
        if (!std::isfinite(counts) || std::fabs(counts) > 2147483647.0)
            return "its point " + CStr(p) + " has no count rate a Long holds";
    }
    return std::nullopt;
}

bool calibrationRecordUsable(const CalibrationRecord& r, int k) {
    const std::optional<QString> problem = calibrationRecordProblem(r);
    if (!problem) return true;
    tellDamagedRecord(calibrationFileKind(), calibrationFilePath(),
                      "Calibration " + CStr(k) + " (tool " + r.ToolID.trimmed() + " SN-" +
                          r.SerialNumber.trimmed() + ", sensor " + r.SensorName.trimmed() + ")",
                      *problem, "The calibration is not used, and the file is left as it is.");
    return false;
}

std::optional<CalibrationRecord> lastCalibrationOf(
    platform::BinaryFile& file, const QString& tool, const QString& serial, const QString& sensor,
    const std::function<bool(const CalibrationRecord&)>& also) {
    static const CalibrationRecord layout;
    struct Key {
        int offset;
        int width;
        QString text;
    };
    const Key keys[] = {
        {record::offsetOf(layout, layout.ToolID), layout.ToolID.width, tool.trimmed()},
        {record::offsetOf(layout, layout.SerialNumber), layout.SerialNumber.width,
         serial.trimmed()},
        {record::offsetOf(layout, layout.SensorName), layout.SensorName.width, sensor.trimmed()},
    };
    const int n = calibrationRecordCount(file.length());
    const QByteArray all = file.readUpTo(0, calibrationRecordOffset(n + 1));
    for (int k = n; k >= 1; --k) {
        const qsizetype at = qsizetype(calibrationRecordOffset(k));
        bool same = true;
        for (const Key& key : keys) {
            // Only these fields are read before the record is known to be one of them.
            same = same &&
                   QString::fromLatin1(all.constData() + at + key.offset, key.width).trimmed() ==
                       key.text;
        }
        if (!same) continue;
        CalibrationRecord r = CalibrationRecord::fromBytes(all.mid(at, CalibrationRecord::Size));
        if (calibrationRecordProblem(r)) continue;
        if (!also || also(r)) return r;
    }
    return std::nullopt;
}

CalibrationFileHeader freshCalibrationHeader() {
    CalibrationFileHeader header;
    header.CalFileVersion = "201";
    header.CalFileDate = "31-Aug-2002";
    return header;
}

void createcalibrationhistoryfile() {
    // The header takes the file's first bytes, whatever follows it staying as it is; the file is
    // written whole, so a disk that refuses it leaves the file as it was.
    const QString path = calibrationFilePath();
    QByteArray bytes = calibrationFileExists() ? platform::readWholeFile(path) : QByteArray();
    const QByteArray header = freshCalibrationHeader().toBytes();
    bytes.replace(0, std::min<qsizetype>(bytes.size(), header.size()), header);
    platform::replaceFileAtomically(path, bytes);
}

void keepDamagedCalibrationFile() {
    if (calibrationFileProblem()) keepDamagedFile(calibrationFileKind(), calibrationFilePath());
}

void keepCalibrationFileCutShort(qint64 length) {
    const qint64 whole = calibrationRecordOffset(calibrationRecordCount(length) + 1);
    if (length == 0 || length == whole) return;
    keepFileBeside(calibrationFilePath(), KeepHow::Copy, "damaged", "The calibration file",
                   length < CalibrationFileHeader::Size
                       ? " before a new header is written over its " + CStr(length) + " bytes"
                       : " before a calibration saved is written over the " + CStr(length - whole) +
                             " bytes of a record cut short at its end");
}

bool ensurecalibrationfile() {
    keepDamagedCalibrationFile();
    try {
        if (calibrationFileExists()) {
            qint64 length = 0;
            {
                platform::BinaryFile file(calibrationFilePath(), platform::BinaryFile::ReadOnly);
                length = file.length();
            }
            if (length >= CalibrationFileHeader::Size) return true;
            keepCalibrationFileCutShort(length);
        }
        createcalibrationhistoryfile();
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The calibration file " + QDir::toNativeSeparators(calibrationFilePath()) +
                   " is not written: " + platform::writeFailureText(f) +
                   ". It is as it was; its history is shown once the disk takes it.",
               vbOKOnly + vbExclamation, calibrationFileKind().title);
        return false;
    }
    return true;
}
