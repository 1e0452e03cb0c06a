#pragma once
// A user's file that the program deletes, converts or rewrites on its own account (an outdated
// database, a file of an older layout, a damaged file, an earlier output written again) keeps its
// bytes beside it first, in its own folder, under a name that says so: never over another file,
// and named with the file in the event log.

#include <QString>

enum class KeepHow {
    Copy,  // the file stays in place, to be converted or rewritten
    Move,  // the file leaves its name, as a delete would take it
};

// The name a kept file takes in its folder: its own name, "." and `tag`, "-" and today's date
// ("UserTools-Winches.dat.outdated-16-Dec-2026"), then "-2", "-3" ... when an earlier kept copy
// holds that name.
QString keptFileName(const QString& path, const QString& tag);

// Keeps the bytes of the file at `path` beside it under `keptFileName(path, tag)` and writes the
// event-log line "<subject> <path> is kept as <kept name><reason>.", returning the kept file's
// path. A file that cannot be kept is a fault: the act it was kept for must not then happen.
QString keepFileBeside(const QString& path, KeepHow how, const QString& tag, const QString& subject,
                       const QString& reason);
