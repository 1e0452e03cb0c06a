#pragma once
// What the diagnostics window computes, apart from its controls: the status bits as text, the
// simplified scan decoder (raw counts, no calibration), the scan log's lines and heading with
// its size limit, and the depth preset and winch-test depths.

#include <QString>

#include <QtGlobal>
#include <optional>

#include <vector>

#include "platform/OneBasedBuffer.h"

// The eight bits of `value`, highest first, "1 " or "0 " each ("1 0 0 1 0 0 0 1 " for hex 91).
QString Diag_checkbits(qint32 value);
// What the status-bits label shows for a status byte: its bits, or "- - - - - - - -" below 1.
QString diagStatusBitsText(qint32 statusByte);

// Decodes a data scan of N bytes into the decoded-scan state as counts: the depth in the box's
// metres (count x 0.01 x the box's count scale, no winch factor), the time step (added to
// `RunTime`), each channel's unsigned word, status, current and voltage. N <= 0 is a scan that
// could not be read (logged, status -1). At most 20 channels are decoded.
void diag_GetValues(int N, const OneBasedBuffer<qint32>& buffer);

// One log line of the decoded scan: depth, time step in ms, the channels, status, current and
// voltage in fixed-width columns, ending in CR LF.
QString diagLogLine(double depth, qint32 timeStep, const std::vector<qint32>& channels,
                    qint32 status, double current, double voltage);
// The log line of the scan `diag_GetValues` decoded last.
QString diagLogLineOfScan();
// The heading over the log's columns for `channels` channels.
QString Diag_setheading(int channels);

// The log takes lines until it holds more than this many characters.
constexpr int DiagLogLimit = 25000;
// Appends `line` to `log` under the limit: once the log is past it, the notice that it is full
// is appended once and `full` set; a full log takes nothing more. True when the log changed.
bool diagAppendLog(QString& log, const QString& line, bool& full);

// The preset count in centimetres of a depth typed in the display unit; nothing when no Long holds
// it (no counter reaches such a depth).
std::optional<qint32> diagPresetCount(double typedDepth, double depthUnitFactor);
// The depth, in the display unit, of a count of the box's depth counter (as runs show it; the
// box's own metres while no winch is chosen).
double diagDisplayDepth(qint32 count);
// The display unit's name in a log line: "metres" or "feet".
QString diagUnitName();

// Whether the winch test follows the box's depth counter. Its button offers the other state.
enum class WinchTest { Stopped, Running };
// The winch-test button's caption in a state: "RUN Winch test" while stopped, "STOP Winch test"
// while running.
QString winchTestCaption(WinchTest state);
