#include "review/RunFileChange.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/EventLog.h"
#include "core/FileHelpers.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/MsgBox.h"
#include "platform/RecordLayout.h"
#include "platform/WholeFile.h"

namespace {

void refuse(const QString& text) {
    MsgBox(text, vbOKOnly | vbCritical, "File error");
}

QString nativeName(const QString& path) {
    return QDir::toNativeSeparators(path);
}

}  // namespace

LoadedRunFile loadedRunFileOf(const QString& path, const QByteArray& bytes) {
    LoadedRunFile f;
    f.path = path;
    f.length = bytes.size();
    if (bytes.size() < runfile::DataStart) return f;
    RunFileHeader header;
    record::decode(bytes.left(runfile::FileHeaderSize), header);
    RunToolRecord tool;
    record::decode(bytes.mid(runfile::ToolRecordOffset, runfile::ToolRecordSize), tool);
    f.scanLength = header.ScanLength;
    f.dataStart = header.DataStart;
    f.channels = tool.Channels;
    f.version = header.version();
    return f;
}

LoadedRunFile loadedRunFileFromRecords(const QString& path, qint64 length) {
    const RunFileRecords& rec = runFileRecords();
    LoadedRunFile f;
    f.path = path;
    f.length = length;
    f.scanLength = rec.FileHeaderRec.ScanLength;
    f.dataStart = rec.FileHeaderRec.DataStart;
    f.channels = rec.RunToolRec.Channels;
    f.version = rec.FileHeaderRec.version();
    return f;
}

RunFileChangeResult changeRunFile(LoadedRunFile& file, const RunFileBytesChange& change,
                                  const QString& newPath) {
    const QString name = nativeName(file.path);
    // The rule of every writer of a run file: a file marked read-only is left as it is.
    if (runFileReadOnly(file.path)) {
        refuse("The file " + name + " is read-only." + "\r\n\r\n" + "Nothing was changed.");
        return RunFileChangeResult::Refused;
    }
    QByteArray bytes;
    {
        QFile f(file.path);
        if (!platform::openFileForReading(f)) {
            refuse("The file " + name + " cannot be read." + "\r\n\r\n" + "Nothing was changed.");
            return RunFileChangeResult::Refused;
        }
        bytes = f.readAll();
    }
    if (loadedRunFileOf(file.path, bytes) != file) {
        refuse("The file " + name +
               " is no longer the file loaded in the editor: it was changed "
               "since it was opened." +
               "\r\n\r\n" +
               "Nothing was changed. Close the editor and "
               "open the file again.");
        return RunFileChangeResult::Refused;
    }
    QString refusal;
    if (!change(bytes, refusal)) {
        if (refusal.isEmpty()) return RunFileChangeResult::Unchanged;
        refuse(refusal);
        return RunFileChangeResult::Refused;
    }
    const QString target = newPath.isEmpty() ? file.path : newPath;
    if (!newPath.isEmpty() && platform::pathExists(newPath)) {
        refuse(
            "Attempted rename to a file that already exists.\r\n\r\nFile update will be "
            "aborted");
        return RunFileChangeResult::Refused;
    }
    // Written whole beside the file, taking its name only once whole: a disk that refuses it
    // part-way leaves the file as it was, and the change to make again. A new name is never
    // taken over a file that came to hold it.
    const QString refused = platform::writeFileWhole(
        target, bytes, newPath.isEmpty() ? platform::WholeFile::Replace : platform::WholeFile::New);
    if (!refused.isEmpty()) {
        refuse("The file " + nativeName(target) + " cannot be written: " + refused + "." +
               "\r\n\r\n" + "Nothing was changed.");
        return RunFileChangeResult::Refused;
    }
    if (!newPath.isEmpty()) {
        // The new file is whole: only now does the old name go. A stop before this line leaves
        // both files whole, the old one unchanged.
        if (platform::removeEntry(file.path))
            logstatus("The run file " + nativeName(file.path) + " was renamed " +
                          QFileInfo(newPath).fileName() + ".",
                      false, "BLK");
        else
            logstatus("The run file " + nativeName(file.path) + " was written as " +
                          QFileInfo(newPath).fileName() + ", but could not be removed.",
                      false, "RED");
        file.path = newPath;
    }
    file.length = bytes.size();
    return RunFileChangeResult::Written;
}
