#include "datafiles/RunFileHelpers.h"

#include <QFileInfo>

#include "core/HoleNotes.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/RecordCodec.h"

void checkfiledepthrange(const QString& path, qint32& scans, float& firstDepth, float& lastDepth,
                         QString& units) {
    platform::enterRoutine("Utilities_checkfiledepthrange");
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const qint64 length = f.length();
    firstDepth = 0.0f;
    lastDepth = 0.0f;
    readRunHeaderRecords(f, 2);
    const RunFileRecords& rec = runFileRecords();
    units = rec.HoleHeaderRec.DepthUnits.trimmed();

    // Whole scans only: a scan cut short at the end of the file is not one.
    const qint64 dataStart = rec.FileHeaderRec.DataStart;
    const qint64 scanLength = rec.FileHeaderRec.ScanLength;
    qint64 whole = 0;
    if (scanLength > 0 && length > dataStart) whole = (length - dataStart) / scanLength;
    scans = qint32(whole);
    if (scans > 0) {
        const auto depthAt = [&](qint64 offset) {
            RecordReader r(f.read(offset, 4));
            return float(r.i32(0)) * 0.001f;
        };
        firstDepth = depthAt(dataStart);
        lastDepth = depthAt(dataStart + (whole - 1) * scanLength);
    }
    f.close();
}

void getfilesamplingmethod(const QString& path, QString& method) {
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    readRunHeaderRecords(f, 2);
    f.close();
    method = runFileRecords().HoleHeaderRec.SamplingMethod.trimmed();
}

void updatefilenotestext(const QString& hole, const QString& runFile) {
    platform::enterRoutine("Utilities_updatefilenotestext");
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
