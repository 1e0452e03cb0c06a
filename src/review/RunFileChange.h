#pragma once
// The one way the log editor changes a run file. The file is the hole's only record, so a change
// never writes into it in place: the whole file is read, checked to be the file the editor loaded
// (same length and scan layout), changed in memory through the record codec, written beside the
// old one and renamed over it. A stop at any moment leaves the old file or the new one whole.

#include <QByteArray>
#include <QString>

#include <functional>

// The run file the editor loaded, as it was laid out when loaded.
struct LoadedRunFile {
    QString path;
    qint64 length = 0;
    qint32 scanLength = 0;
    qint16 dataStart = 0;
    qint16 channels = 0;
    float version = 0.0f;

    bool operator==(const LoadedRunFile&) const = default;
};

// The layout of the run file in the shared records (read just now from `path`, `length` long).
LoadedRunFile loadedRunFileFromRecords(const QString& path, qint64 length);

// The layout of a run file as its own bytes (the whole file at `path`) give it.
LoadedRunFile loadedRunFileOf(const QString& path, const QByteArray& bytes);

enum class RunFileChangeResult {
    Written,    // the file now holds the change
    Unchanged,  // the change had nothing to write
    Refused,    // the operator was told why; nothing was written
};

// A change of a run file's bytes: returns false when there is nothing to write (the bytes are
// then left alone), or sets `refusal` (a message for the operator) to refuse the change.
using RunFileBytesChange = std::function<bool(QByteArray& bytes, QString& refusal)>;

// Reads file.path whole, checks it is still the file loaded, applies the change and writes the
// result over the file. With a newPath the result is written there instead (which must not
// exist yet), and the old file is removed only once the new one is whole; file.path then follows.
// A file that is no longer the one loaded, cannot be read or cannot be written is refused with a
// message naming it, and nothing is written.
RunFileChangeResult changeRunFile(LoadedRunFile& file, const RunFileBytesChange& change,
                                  const QString& newPath = QString());
