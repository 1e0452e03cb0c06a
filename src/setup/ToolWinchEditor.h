#pragma once
// The tools-and-winches editor of the setup window apart from the window: the serial-number
// boxes' key filter, the details print-out of a factory tool, and the two updates of the current
// winch (depth scale factor and cable length) in the user database.

#include <QList>
#include <QString>

#include "equipment/PolyCalibration.h"
#include "platform/DetailsPanel.h"

class QWidget;
struct ToolRecord;

// ---- Serial-number entry

// The box's text after a key: a character above the blank is appended at the end (one the
// single-byte field cannot hold is refused), backspace (8) takes the last character off, every
// other key changes nothing.
QString serialNumberAfterKey(const QString& text, int keyAscii);
// Whether the ADD button goes with the text: more than 3 characters without outer blanks.
bool serialNumberComplete(const QString& text);
// Why ADD stays off for a number typed but too short; empty for an empty box or a number ADD
// takes.
QString serialNumberShortText(const QString& text);

// ---- Tool details

// One line of the details print-out, with the error step in force while it is printed.
struct ToolDetailLine {
    DetailLine line;
    int step = 0;
};
// The print-out of a tool record, line by line: the heading, then a block of sensors, offsets and
// box commands per mode.
QList<ToolDetailLine> tooldetaillines(const ToolRecord& tool);
// Prints the details of factory tool `toolNumber` (from 1) into the details panel of `form`
// (routine "showtooldetails"). Without a factory database nothing changes.
void showtooldetails(const DetailsPanel& panel, int toolNumber);

// ---- Winch updates

// Writes a new depth scale factor, the size of the number the text starts with, into the current
// winch's record and into CurrentWinchRec; the setup window's `winchscalefactor` and the options'
// `newscalefactor` show it, and a sign left out ("-1.02" stored as 1.02) is told. A factor of 0 is
// refused with a message, since every depth would read 0.
void updatewinchdepthfactor(const QString& text);
// Writes a new cable length, the size of the number the text starts with rounded to whole metres,
// into the current winch's record and CurrentWinchRec. A length outside 50 to 2000 m is asked
// about; one that the record cannot hold (above 32767) is refused with a message.
void updatewinchcablelength(const QString& text);
// Both do nothing without a user database, and write nothing, with a message, when the current
// winch (found by identifier and serial number) is no longer in it.
