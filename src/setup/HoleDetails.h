#pragma once
// Holes apart from any window: the hole id's key filter, the hole-detail boxes to and from the
// hole-details file, the project's other holes, and the checks and replacing write that the hole
// and lithology files share.

#include <QString>
#include <QStringList>

#include <functional>

#include "datafiles/CompanionRecords.h"

class SetupModel;
namespace platform {
class TextBox;
}

namespace holes {

// The most characters a hole id holds: the run file's hole field.
constexpr int kHoleIdLength = 10;

// The hole id's KeyPress: every key is consumed. "-", digits and letters (made upper case) are
// appended at the end whatever the caret, Backspace removes the last character, and the caret
// goes to the end; an 11th character and every other key are dropped.
void holeIdKeyPress(platform::TextBox& box, int& KeyAscii);

// The eighteen boxes as a record (texts as shown, cut to their fields; numbers as the number the
// text begins with) and a record shown in them (texts without outer blanks, numbers in general
// form: "12.5", "0").
HoleDetailsRecord holeDetailsFromBoxes(const SetupModel& s);
void showHoleDetails(SetupModel& s, const HoleDetailsRecord& r);

// What a hole file cannot be saved without, in this order: the message for the first that is
// missing, or empty when drive, project and hole are all there.
QString missingForHoleFile(const QString& drive, const QString& project, const QString& hole);

// Replaces a hole file whole (platform::WholeFile); the old file stays byte for byte when the
// write fails (a full disk told as such), and so does a file whose owner-write bit is off. Once
// the new bytes are written whole, and only then, `keepFirst` (when given) keeps the old file
// beside it, giving an empty text or the message that nothing was saved: a disk that refuses the
// new file leaves no copy kept for nothing. Gives an empty text on success, else a message naming
// the file and the reason.
QString replaceHoleFile(const QString& path, const QByteArray& bytes,
                        const std::function<QString()>& keepFirst = {});

// Keeps a damaged hole file beside it ("<name>.damaged-<date>", core/KeptFiles.h, the event log
// naming both, `reason` ending its line) before a save replaces it with what its window could
// show. Gives an empty text when kept, else the message that nothing was saved (`saved` names
// what: "the list was").
QString keepDamagedHoleFile(const QString& path, const QString& subject, const QString& reason,
                            const QString& saved);

// "Save hole details": the boxes into the current hole's details file. Says what is missing or
// what failed in a message (critical, OK, `title`) and returns false. A details file that is not
// the one record the boxes show (bytes beyond it or a record cut short, or spare bytes that are not
// zero) is kept beside it first ("damaged"), and so is one that holds other details than the boxes
// ("replaced"): a save never loses details the boxes did not show. A file marked read-only is
// refused, nothing kept of it.
bool saveHoleDetails(SetupModel& s);
// Reads a hole's details file into the boxes, sets `HoleID`, `CurrentHole` and the "General" tab.
// A hole id that cannot name a file, or a file that cannot be read, changes nothing (message).
bool loadHoleDetails(SetupModel& s, const QString& hole);
// The holes of the current project with a details file, other than `currentHole`, in name order.
QStringList otherHoles(const QString& currentHole);

}  // namespace holes
