#include "datafiles/RunFileHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <limits>

#include "core/HoleNotes.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"

bool checkfiledepthrange(const QString& path, qint32& scans, float& firstDepth, float& lastDepth,
                         QString& units) {
    const platform::RoutineScope routineScope("Utilities_checkfiledepthrange");
    scans = 0;
    firstDepth = 0.0f;
    lastDepth = 0.0f;
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return false;
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 2);
    const RunFileRecords& rec = runFileRecords();
    units = rec.HoleHeaderRec.DepthUnits.trimmed();

    // Whole scans only: a scan cut short at the end of the file is not one.
    scans = qint32(std::min<qint64>(layout->scans, std::numeric_limits<qint32>::max()));
    if (scans > 0) {
        const auto depthAt = [&](qint64 offset) {
            return float(storedScanDepth(f, offset)) * 0.001f;
        };
        firstDepth = depthAt(layout->dataStart);
        lastDepth = depthAt(layout->scanOffset(layout->scans));
    }
    f.close();
    return true;
}

void cutPartialLastScan(const QString& path) {
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return;
    const qint64 whole = layout->scanOffset(layout->scans + 1);  // where a next scan would begin
    if (layout->length <= whole) return;
    QFile f(path);
    if (!f.resize(whole)) platform::raiseFault(platform::errPermissionDenied, f.errorString());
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
    if (QFileInfo::exists(*path)) text = platform::fromFileText(platform::readWholeFile(*path));
    if (!QFileInfo::exists(runFile)) return;

    platform::BinaryFile f(runFile, platform::BinaryFile::ReadWrite);
    readRunHeaderRecords(f, 7);
    RunFileRecords& rec = runFileRecords();
    rec.NotesRec.NotesText = text;
    f.write(runfile::NotesOffset, rec.NotesRec.toBytes());
    f.close();
}
