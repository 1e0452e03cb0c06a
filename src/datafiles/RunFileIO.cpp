/*
 * Moves the eight header records between a run file and the shared instances, and reads a single
 * scan's depth without decoding the rest of the scan. Reading goes through readPadded, so a file
 * cut short decodes as zeros instead of stopping the caller. Reading and writing must agree on the
 * layout: one side cuts at fixed offsets, the other relies on order alone.
 */
#include "datafiles/RunFileIO.h"

#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/RecordLayout.h"

QByteArray readPadded(platform::BinaryFile& file, qint64 offset, int size) {
    QByteArray b = file.readUpTo(offset, size);
    if (b.size() < size) b.append(QByteArray(size - b.size(), '\0'));
    return b;
}

qint32 storedScanDepth(platform::BinaryFile& file, qint64 scanOffset) {
    ScanStart start;
    // Only the first 8 bytes are read, the depth and time step. Past the end of the file the depth
    // comes out as 0.
    record::decode(readPadded(file, scanOffset, ScanStart::Size), start);
    return start.Depth;
}

void readRunHeaderRecords(platform::BinaryFile& file, int lastRecord) {
    RunFileRecords& rec = runFileRecords();
    const QByteArray all = readPadded(file, 0, runfile::DataStart);
    const auto part = [&](int offset, int size) { return all.mid(offset, size); };
    // The tests are cumulative: a lastRecord of 3 fills records 1, 2 and 3 and leaves 4 to 8
    // holding whatever they held before.
    if (lastRecord >= 1) rec.FileHeaderRec.fromBytes(part(0, runfile::FileHeaderSize));
    if (lastRecord >= 2)
        rec.HoleHeaderRec.fromBytes(part(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    if (lastRecord >= 3)
        rec.RunWinchRec.fromBytes(part(runfile::WinchRecordOffset, runfile::WinchRecordSize));
    if (lastRecord >= 4)
        rec.RunToolRec.fromBytes(part(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    if (lastRecord >= 5)
        rec.RunCalibrationRec.fromBytes(
            part(runfile::CalibrationOffset, runfile::CalibrationRecordSize));
    if (lastRecord >= 6)
        rec.PrintSettingsRec.fromBytes(
            part(runfile::PrintSettingsOffset, runfile::PrintSettingsSize));
    if (lastRecord >= 7)
        rec.HistoryRec.fromBytes(part(runfile::HistoryOffset, runfile::HistoryRecordSize));
    if (lastRecord >= 8)
        rec.NotesRec.fromBytes(part(runfile::NotesOffset, runfile::NotesRecordSize));
}

QByteArray runHeaderBytes() {
    const RunFileRecords& rec = runFileRecords();
    QByteArray b;
    b.reserve(runfile::DataStart);
    // No offsets are written, so this order is the layout: 128 + 1024 puts the winch record at
    // 1152, where the reader cuts it.
    b += rec.FileHeaderRec.toBytes();
    b += rec.HoleHeaderRec.toBytes();
    b += rec.RunWinchRec.toBytes();
    b += rec.RunToolRec.toBytes();
    b += rec.RunCalibrationRec.toBytes();
    b += rec.PrintSettingsRec.toBytes();
    b += rec.HistoryRec.toBytes();
    b += rec.NotesRec.toBytes();
    return b;
}
