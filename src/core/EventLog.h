#pragma once
// The daily event log: one time-stamped line per noteworthy step, written to a text file per day
// in the run-history folder and kept, bold or plain and in one of three colours, in the lines that
// the event-log window shows (and in the diagnostics window's list while that window is open).
// Writing a line never makes a window.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/ListRows.h"

// Adds one event line. colour is "BLK" (normal lines), "BLU" (run reports) or "RED" (problems);
// bold is for separator lines. Faults (a file that cannot be written) travel to the caller's trap.
void logstatus(const QString& text, bool bold, const QString& colour);

// The errors file, "Tarvik_Errors.txt" in the run-history folder. A new file starts with the day
// it was made, the operating system, the memory and a blank line.
QString errorsFilePath();
// Appends the report of a trapped fault, from the error context, under the caller's time stamp
// ("dddd dd-mmm-yy hh:mm:ss"). Faults pass to the caller.
void logerror(const QString& timeStamp);
// Appends a report of several lines (the analysis of a receive-buffer overflow); a new file gets
// the caller's time stamp under its heading first.
void logerrorreport(const QString& timeStamp, const QStringList& report);

// The list item of an event line: time, two blanks, "\B" or "\b", "\0", "\1" or "\2", the text.
QString eventLogItem(const QString& time, const QString& text, bool bold, const QString& colour);
// The list's colour code of a colour text: "BLK" 0, "BLU" 1, "RED" 2, anything else 0.
int eventLogColourCode(const QString& colour);
// The daily file of a day: "Sat-13-Dec-2025.txt" in the run-history folder.
QString eventLogFilePath(const QDateTime& day);

// Every event line since start-up, as the event-log window's list shows it (item, no second text,
// colour code as the key).
platform::ListRows& eventLogLines();

// While the diagnostics window is open it takes each event line too: the window registers here,
// as it opens, what appends the item to its own list and selects it (the item and its colour
// code), and registers an empty sink as it closes.
using DiagnosticsLogSink = std::function<void(const QString& item, int colourCode)>;
void setDiagnosticsLogSink(DiagnosticsLogSink sink);
