#pragma once
// What a save killed half-way leaves behind. The writer (`replaceFileAtomically`) writes a
// replacement into a temporary file beside the file it replaces and renames it over that file.
// Where the file system cannot hold a nameless file, the temporary file is named after the file
// replaced, a point and six random letters ("BH1_K120_01.trv.AbcDef"), and a program killed while
// it writes leaves it there.

#include <QString>

namespace platform {

// Removes such leftovers from the folder for the files whose names end in `extension` (".trv":
// a run file or a hole's companion file), and nothing else: no folder, link or file of another
// name, nor a copy a user named with a word ("BH1_K120_01.trv.backup", ".BACKUP", ".Backup").
// Returns how many went.
int removeLeftoverReplacements(const QString& folder, const QString& extension);

}  // namespace platform
