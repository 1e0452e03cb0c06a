/*
 * Answers questions about a run file on disk and makes small changes to it in place. The depth
 * range and the cutting of a partial scan both start from the layout that readableRunFile has
 * checked, so their offsets rest on a verified scan length. Several routines load header records
 * into the shared set that runFileRecords gives, replacing what was there, so a caller must not
 * count on earlier contents surviving the call.
 */
#include "datafiles/RunFileHelpers.h"

#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <limits>

#include "core/FeetAndMetres.h"
#include "core/HoleNotes.h"
#include "core/Settings.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/NameBytes.h"
#include "platform/Numbers.h"

std::optional<RunFileDepthRange> runFileDepthRange(const QString& path) {
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return std::nullopt;
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    // Comes after the check, so a refused file leaves the shared records as they were.
    readRunHeaderRecords(f, 2);
    RunFileDepthRange range;
    range.units = runFileRecords().HoleHeaderRec.DepthUnits.trimmed();
    // Whole scans only: a scan cut short at the end of the file is not one.
    range.scans = qint32(std::min<qint64>(layout->scans, std::numeric_limits<qint32>::max()));
    if (range.scans > 0) {
        range.firstStored = storedScanDepth(f, layout->dataStart);
        // In a file of one scan this is the same offset as the first, and both depths agree.
        range.lastStored = storedScanDepth(f, layout->scanOffset(layout->scans));
    }
    f.close();
    return range;
}

float storedDepthValue(qint32 thousandths) {
    // In double first: a Single 0.001 is not a thousandth, and 100000 x 0.001f gives 100.0000076
    // where the file holds 100.000.
    return float(double(thousandths) * 0.001);
}

QString depthUnitsRefusal(const QString& depthUnits, const QString& act) {
    if (depthUnitsOfField(depthUnits)) return QString();
    return "Depth units not Metres or Feet: no " + act;
}

bool depthsInFeet(const QString& depthUnits) {
    return depthUnitsOfField(depthUnits) != DepthUnits::Metres;
}

qint64 metreThousandthsOfFeet(qint64 feetThousandths) {
    // For example, 1000 thousandths of a foot are 304.8 thousandths of a metre and become 305.
    return qint64(roundHalfEven(double(feetThousandths) * MetresPerFoot));
}

bool checkfiledepthrange(const QString& path, qint32& scans, float& firstDepth, float& lastDepth,
                         QString& units) {
    const platform::RoutineScope routineScope("Utilities_checkfiledepthrange");
    // Cleared first so that a refusal leaves zeros in them; `units` keeps the caller's text in
    // that case.
    scans = 0;
    firstDepth = 0.0f;
    lastDepth = 0.0f;
    const std::optional<RunFileDepthRange> range = runFileDepthRange(path);
    if (!range) return false;
    units = range->units;
    scans = range->scans;
    firstDepth = storedDepthValue(range->firstStored);
    lastDepth = storedDepthValue(range->lastStored);
    return true;
}

qint64 cutPartialLastScan(const QString& path) {
    // A refused file also gives 0, so the result alone does not tell it from a file that ends in a
    // whole scan.
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return 0;
    // With 48-byte scans and a file of 26288 bytes, 2 scans are whole and the next would begin at
    // 26284, so 4 bytes are cut.
    const qint64 whole = layout->scanOffset(layout->scans + 1);  // where a next scan would begin
    if (layout->length <= whole) return 0;
    if (::truncate(platform::nameBytes(path).constData(), whole) != 0)
        platform::raiseFault(platform::errPermissionDenied,
                             QString::fromLocal8Bit(std::strerror(errno)));
    return layout->length - whole;
}

void getfilesamplingmethod(const QString& path, QString& method) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 2);
    f.close();
    method = runFileRecords().HoleHeaderRec.SamplingMethod.trimmed();
}

void updatefilenotestext(const QString& hole, const QString& runFile) {
    const platform::RoutineScope routineScope("Utilities_updatefilenotestext");
    const std::optional<QString> path = notesFilePath(hole);
    if (!path) return;
    QString text;
    // A hole without a notes file leaves the text empty, and that empty text then replaces the
    // notes held in the run file.
    if (platform::pathExists(*path)) text = platform::fromFileText(platform::readWholeFile(*path));
    // Tested before the file is opened for writing, so that a missing run file is not created.
    if (!platform::pathExists(runFile)) return;

    platform::BinaryFile f(runFile, platform::BinaryFile::ReadWrite);
    readRunHeaderRecords(f, 7);
    RunFileRecords& rec = runFileRecords();
    rec.NotesRec.NotesText = text;
    // The record is compared as the bytes it would be written as, so cutting and padding are
    // already applied on both sides.
    const QByteArray notes = rec.NotesRec.toBytes();
    // Notes unchanged since the run began are not written again: a disk that has filled by the
    // end of the run then has nothing of the file to refuse.
    if (notes != readPadded(f, runfile::NotesOffset, runfile::NotesRecordSize))
        f.write(runfile::NotesOffset, notes);
    f.close();
}

bool checkRunSensorLimit(int sensors) {
    // The limit itself is allowed: 15 sensors pass, 16 are refused.
    if (sensors <= runfile::MaxRunSensors) return true;
    MsgBox("The current tool mode has " + CStr(sensors) + " sensors." + "\r\n" +
               "A run file holds at most " + CStr(runfile::MaxRunSensors) +
               " sensors, so this mode cannot be recorded.",
           vbOKOnly + vbCritical, "Data error");
    return false;
}
