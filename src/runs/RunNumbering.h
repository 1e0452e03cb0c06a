#pragma once
// Runs of a hole are numbered in their file names: the hole id, "_", the mode's file identifier,
// "_", a two-digit run number and ".trv". Before a run is recorded (and for merged and spliced
// files) the next free number is found; before a run is appended to the latest run file, that
// file is checked against the current settings and its scans are replayed into the live rings.

#include <QString>

// The highest run number two digits hold.
constexpr int MaxRunNumber = 99;

// The run number of a run file's name: the digits between its last "_" and its extension (0 when
// there are none), so a hole id holding "_" numbers right.
int runNumberOf(const QString& fileName);

// Whether a file name matches a run-file pattern: its last "*" stands for any text, and every
// other character is itself ("[", "?", "\" and a leading "." included), in any letter case.
bool runNameMatches(const QString& pattern, const QString& name);

// Counts the run files matching pattern (a path whose name ends in a wildcard, as
// "<project>/BH-7_GAMMA_*.trv": runNameMatches), gives the highest run number held plus 1 (1 when
// none matches) and the modification date and time of the last file found ("dddd, dd-mmm-yyyy at
// hh:mm"; unchanged when none matches). A name held by anything but a file (a link, to nothing or
// elsewhere, a folder, a FIFO) is no run but is taken: the next number passes it. `latestRun`, when
// given, gets the path of the matching file of the highest number (empty when none). Returns
// false, after saying so, when that number would have three digits: no run file can then be
// numbered without colliding with another.
bool CheckLoggingRuns(const QString& pattern, qint16& runCount, qint16& nextRun,
                      QString& lastRunText, QString* latestRun = nullptr);
// Checks the latest run file `RunFileName` against the current depth units, sampling interval,
// scan length (the tool mode's channels, or a sonic run's waveform samples) and logging direction
// before a run is appended to it; each mismatch is shown and gives false.
// When the check passes, the file's scans are replayed into the live rings (not for the deviation
// tool), so the live display continues the earlier log. Also refused, with a message, is a tool
// mode with more sensors than a run holds.
void CheckLatestRunSpecs(bool& ok);
