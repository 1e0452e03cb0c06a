#pragma once
// The one check for a name that becomes part of a path: a hole id, a project name or a file name
// typed by the operator or read from a file, joined to a folder. Such a name must stay one entry
// inside its folder, and the same text must always give the same path.
//
// A name is taken without outer blanks (hole ids and project names are compared trimmed
// everywhere, so "Proj " and "Proj" are one project). It is refused when it is then empty, is "."
// or "..", holds a separator ("/" or "\"), a NUL or another control character, holds a character
// the run files' single-byte text cannot keep (beyond Latin-1), or, with its suffix, is longer
// than the 255 bytes a file name can have. A byte of a name read from the file system that is no
// UTF-8 (platform/NameBytes.h) is taken as the one byte it is, so that a hole read from such a
// run's name reaches its hole's files.

#include <QString>

#include <optional>

namespace platform {

// Why name + suffix cannot be one entry of a folder ("" when it can). The name is trimmed first.
QString pathNameProblem(const QString& name, const QString& suffix = {});

// folder, one separator, the trimmed name and suffix; or nothing, after one message naming what
// the name is (`what`, e.g. "hole id") and why it is refused, so that nothing is read or written.
std::optional<QString> namedPath(const QString& folder, const QString& name, const QString& suffix,
                                 const QString& what);

}  // namespace platform
