#pragma once
// The lithology of a hole apart from any window: the formation list's entries (display line,
// data text and key), what a data text saves as, the limits of the list, and the file.

#include <QString>

#include <optional>
#include <vector>

#include "datafiles/CompanionRecords.h"

namespace lithology {

// One entry of the formation list.
struct FormationEntry {
    QString display;  // "12.3 - 15.0      Sandstone": the depth range filled to 17, then the name
    QString data;     // "12.3,15.0,Sandstone": what saving reads back
    int key = 0;      // the start depth times 10
};

// An entry from typed depths and name; from a record read back (its name with filling blanks).
FormationEntry formationEntry(double start, double end, const QString& name);
FormationEntry formationEntry(const LithologyRecord& r);

// Why typed depths cannot make an entry (a depth beyond a Single, a start whose key would not fit
// the list); nothing when they can.
std::optional<QString> depthProblem(double start, double end);

// The entries of a hole's formations read from its file, in file order. A formation whose depths
// could not have been typed (not finite, beyond a Single, a start whose key would not fit the
// list) is left out and counted.
struct FormationList {
    std::vector<FormationEntry> entries;
    int leftOut = 0;
};
FormationList formationList(const std::vector<LithologyRecord>& records);

// What a hole's lithology file holds that its list cannot: formations whose depths cannot be
// shown (of the first 50), the bytes of a formation cut short at the file's end, and formations
// beyond the 50 the list keeps. Saving the list drops them, so such a file is kept beside first.
struct FileDamage {
    int leftOut = 0;
    int cutBytes = 0;
    int beyond = 0;
    bool any() const { return leftOut > 0 || cutBytes > 0 || beyond > 0; }
};
FileDamage fileDamage(const QString& path);

// The message when a hole's lithology file holds what its list leaves out.
QString damageText(const QString& fileName, const FileDamage& damage);

// The record an entry's data text saves as: the numbers its first and second fields begin with,
// and the whole text after the second separator ("," or ";") as the name, cut to 30.
LithologyRecord formationRecord(const QString& data);

// The message when the list already holds as many formations as the file keeps.
QString fullListText();

// The hole's formations from its file in the current project (none without a file).
std::vector<LithologyRecord> readLithology(const QString& path);

}  // namespace lithology
