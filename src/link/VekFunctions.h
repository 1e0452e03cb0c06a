#pragma once
// The program's side of the serial protocol with the Vek box: the search over ports and baud
// rates, commands with their status check, the status request, reset, stream stop and power-down,
// the firmware versions, and the box's depth counter. Everything goes through the serial-port
// layer on `VekPort`; waits are the fixed ones the box needs.
//
// Nothing here fails to its caller: problems go to the event log and become a result of 0. One
// talk with the box happens at a time: a call made from a handler that runs while another is
// waiting for the box, or while a scan stream runs, is refused with 0 (commands that stop the
// stream excepted).

#include <QString>
#include <QStringList>

// Searches the ports of `VekComms` at 9600 and 115200 baud. Always 0; `VekModel` None after it
// means no box.
int Vek_Locate();
// Sends a command (trimmed, with a line feed), waits 250 ms and, with `CheckStatusAfterCommand`,
// requests the status. 1 when the status check passed or is off.
int Vek_Command(const QString& command);
// Status request: 1 for an idle status (129 or 145), else 0.
int Vek_Status();
// What the error bits set in a status byte mean, in bit order ("Vek has not got block" for 0x02,
// "Vek receiver has timed out" for 0x04, "Vek Data Check sum error" for 0x08, "Vek Command
// error" for 0x40); empty when none of them is set.
QStringList statusErrorWords(int status);
// Those words after a status named in a text, in brackets after a blank (" (Vek has not got
// block)"); empty when none of the bits is set.
QString statusErrorNote(int status);
// Whether the box said nothing to the latest status request, or its line hung up.
bool Vek_NoAnswer();
int Vek_Reset();
int Vek_StopDataStream();
int Vek_PowerOFF_Reset();
// Firmware of the box and of the tool: 1 when a version came back. With none the box's version
// is empty and the tool's " ??".
int Vek_FirmwareVersion(QString& version);
int Vek_ToolFirmwareVersion(QString& version);
// Presets the depth counter to `count` centimetres; on return `count` holds the count sent and
// `readBack` the count read back (the negated count when none came). 1 when the read-back came.
int Vek_SetDepth(qint32& count, qint32& readBack);
// Reads the depth counter into `count`; 0 (count unchanged) when no reply came.
int Vek_getdepth(qint32& count);
// True while the box streams scans on an open port (only what stops the stream may be sent).
bool Vek_StreamUnderWay();

// The depth poll of the winch timers: reads the counter into `CurrentDepth`. A poll without a
// reply keeps the last depth (never 0), sets `DepthReplyMissing`, turns the depth lamp red and
// logs the first miss of a row; the next answered poll turns the lamp back to grey. A poll while
// the link is busy is skipped. 1 when a depth came.
int Vek_PollDepth();

// A depth count of the three count bytes of the reply to "D" (signed 24-bit, high byte first;
// hex 800000 is the most negative count, as the box's counter wraps).
qint32 depthCountFromBytes(int high, int middle, int low);
// The preset command for a count: "D" and the count, a negative one as count + 16777216.
QString depthPresetCommand(qint32 count);
