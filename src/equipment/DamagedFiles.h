#pragma once
// The equipment files of the program folder (the two tools-and-winches databases and the
// calibration file) are acted on only by numbers read soundly. A number of a file that decides
// what the program does to it (a version, a count) that is no usable number marks the file
// damaged: it is never converted, rewritten or deleted; the operator is told which file and why,
// in a message and in the event log, and the program goes on as without it. Before a new file
// is written in its place, the damaged one is kept beside it under a name that says so.

#include <QString>

#include <optional>

// The number a version text begins with, when that is a usable version: a number a Single
// holds. Nothing for a text that begins with no number ("nan", a blank text) or with one beyond a
// Single's range ("1E39", "-1E400").
std::optional<float> versionNumber(const QString& text);
// Why a version field is no usable version, naming the field as the operator reads it
// ("its critical version \"1E400\" is not a version number"); nothing when it is one.
std::optional<QString> versionProblem(const QString& field, const QString& text);
// A field's text as the operator is shown it: without the padding, a zero-filled field as blank.
QString shownField(const QString& text);

// How a kind of equipment file is named to the operator.
struct EquipmentFileKind {
    QString what;     // "The calibration file"
    QString title;    // the title of its messages
    QString without;  // one sentence: what going on without the file means
};

// Whether a file that is there may be used: false when `problem` says why not. A damaged file is
// told (a message and a red event-log line) the first time, and again only when the reason
// changes or after it was found sound.
bool usableUnlessDamaged(const EquipmentFileKind& kind, const QString& path,
                         const std::optional<QString>& problem);

// Tells, the first time only, that a record of the file at `path` cannot be used: `record` names
// it as the operator knows it ("The tool K120 SN-G-1"), `problem` says why, and `outcome` what
// becomes of it. A message and a red event-log line, each naming the file; the file itself is
// left as it is. Told again only for another record or another reason.
void tellDamagedRecord(const EquipmentFileKind& kind, const QString& path, const QString& record,
                       const QString& problem, const QString& outcome);

// Moves the damaged file at `path` beside it as "<name>.damaged-<dd-mmm-yyyy>" (keepFileBeside,
// core/KeptFiles.h), never over another file, and tells it (a message and an event-log line), so
// that a new file can be written at `path`. A file that cannot be moved is a fault: nothing is
// then written in its place.
void keepDamagedFile(const EquipmentFileKind& kind, const QString& path);
