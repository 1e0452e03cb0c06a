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
// bold is for separator lines.
//
// A line the day's file cannot take (a full disk, a quota, an entry at its name that is no file)
// ends nothing: the line is in the event-log window as any, and the file's lines are held, in
// order, and written at the first line after the file takes them again, each once. At most
// `MostHeldEventLogCharacters` characters of lines are held (about 1 MB); the lines past that
// bound are counted, and a line where they belong in the file says how many are missing there,
// up to which time. Each spell of refusal is told once: a red line in the event-log window (held
// for the file too) and a "Warning" message naming the file and the cause, shown with the first
// line logged while no loop works the box (a message would hold a run, the bench or a motor
// meanwhile); the line after the file takes lines again says so.
void logstatus(const QString& text, bool bold, const QString& colour);
constexpr qsizetype MostHeldEventLogCharacters = 500'000;

// Held by a run for as long as its loop works the box: the event log's message waits meanwhile.
class EventLogMessagesWait {
  public:
    EventLogMessagesWait();
    ~EventLogMessagesWait();
    EventLogMessagesWait(const EventLogMessagesWait&) = delete;
    EventLogMessagesWait& operator=(const EventLogMessagesWait&) = delete;
};

// At start: an entry at the name of today's event log or of the errors file that is no file (a
// FIFO, a link, a folder) is told at once in a "Warning" message and a red line, and left as it
// is; the event log's refusal is then told, not again at its first line.
void checkRunHistoryFiles();

// The errors file, "Tarvik_Errors.txt" in the run-history folder. A new file (none, or an empty
// one) starts with the day it was made, the operating system, the memory and a blank line.
QString errorsFilePath();
// Appends the report of a trapped fault, from the error context, under the caller's time stamp
// ("dddd dd-mmm-yy hh:mm:ss"), whole or not at all. Returns why the file did not take it (for
// the error window to tell), empty when it did.
QString logerror(const QString& timeStamp);
// Appends a report of several lines (the analysis of a receive-buffer overflow); a new file gets
// the caller's time stamp under its heading first. Returns as logerror.
QString logerrorreport(const QString& timeStamp, const QStringList& report);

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
