#pragma once
// A run file of the shared records, made for a print test: one whose header the run-file check
// takes (the given channels, the standard data start and scan length), followed by `tail`.

#include <QByteArray>
#include <QString>

#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"

inline void writePrintedRunFile(const QString& path, const QByteArray& tail = QByteArray(),
                                int channels = 2) {
    RunFileRecords& rec = runFileRecords();
    rec.FileHeaderRec.Signature = "TARVIK";
    rec.FileHeaderRec.DataStart = qint16(runfile::DataStart);
    rec.FileHeaderRec.ScanLength = 4 * channels + 28;
    rec.RunToolRec.Channels = qint16(channels);
    platform::BinaryFile(path, platform::BinaryFile::Create).write(0, runHeaderBytes() + tail);
}
