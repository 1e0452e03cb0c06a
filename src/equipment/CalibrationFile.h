#pragma once
// Access to the calibration file "Corvan-Calibrations.dat" in the program folder: a 128-byte
// header, then 600-byte records in the order they were saved (CalibrationRecords.h). The record
// count is (length - 128) / 600 rounded to the nearest whole number, halves to even; a short last
// record reads as if zero-filled.

#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "equipment/CalibrationRecords.h"

namespace platform {
class BinaryFile;
}

QString calibrationFilePath();
bool calibrationFileExists();

// Why the file cannot be used, when it is there and not empty: a version that is no version
// number (DamagedFiles.h) or is below 0, or records whose count rates are kept in the other layout
// than the version says (whole numbers in the older one, below 200; Singles in the current one).
// Nothing when it can; a version never written (a blank field) is 0, the older layout.
std::optional<QString> calibrationFileProblem();
// The file is there and may be read. A damaged one counts as missing, and is told.
bool calibrationFileUsable();
// The numeric value of the file's version text, read at start-up to find files of the older
// layout (below 200), 0 for a blank one; none when the file is missing, empty or damaged.
std::optional<double> calibrationFileVersion();

// Whole records in a file of `length` bytes.
int calibrationRecordCount(qint64 length);

// The header; one cut short (a file of fewer than 128 bytes) reads as if zero-filled.
CalibrationFileHeader readCalibrationHeader(platform::BinaryFile& file);
// Record k (from 1).
CalibrationRecord readCalibrationRecord(platform::BinaryFile& file, int k);
// Every record, in file order.
std::vector<CalibrationRecord> readCalibrationRecords(platform::BinaryFile& file);
// Why a record read from the file cannot be used: its points beyond the record's 20, an order
// below 0 or of more coefficients than the calibration graph's curves hold (10), or a point's
// count rate no Long holds. Nothing when it can. Readers leave such a record out, as if the file
// did not hold it.
std::optional<QString> calibrationRecordProblem(const CalibrationRecord& r);
// Whether record `k` of the file, read as `r`, may be used. A damaged one is told once
// (DamagedFiles.h), naming it by its number, tool serial and sensor, and is left out by the
// reader, the file as it is.
bool calibrationRecordUsable(const CalibrationRecord& r, int k);

// The last usable record, in file order, of a tool serial and sensor (each compared trimmed,
// exactly) that `also` accepts (any, without it); none when there is none.
std::optional<CalibrationRecord> lastCalibrationOf(
    platform::BinaryFile& file, const QString& tool, const QString& serial, const QString& sensor,
    const std::function<bool(const CalibrationRecord&)>& also = {});

// The header of a new file: "201", "31-Aug-2002", spare zero.
CalibrationFileHeader freshCalibrationHeader();
// Writes a fresh header ("201", "31-Aug-2002", spare zero) at the start of the file, making the
// file when it is missing. The file is written whole (platform::WholeFile): a disk that refuses it
// leaves the file as it was.
void createcalibrationhistoryfile();
// Keeps a damaged file beside itself under a name that says so (DamagedFiles.h), and tells it, so
// that a new file can be started in its place. Nothing for a sound or missing file.
void keepDamagedCalibrationFile();
// A file of `length` bytes cut short, in its header or in a record at its end, keeps its bytes
// beside it ("<name>.damaged-<date>", core/KeptFiles.h) before a new header or a calibration saved
// is written over what was cut. Nothing for an empty file or one of whole records. A file that
// cannot be kept is a fault.
void keepCalibrationFileCutShort(qint64 length);
// Creates the file when it is missing (a damaged one kept first, as above), and gives a fresh
// header to a file too short to hold one (its creation cut short; its bytes kept as above):
// records behind a blank header would be taken for the older layout. A disk that refuses the new
// file (or the copy kept before it) is told once, naming the file and why: false, the file as it
// was, and the history is shown as none.
bool ensurecalibrationfile();
