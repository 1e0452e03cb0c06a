#pragma once
// Decoding the box's data scans into the decoded-scan state (DecodedScan.h and the link state's
// CurrentDepth and VekLastStatus): depth, time step, status, tool current and voltage, the
// channels converted by their sensor format and calibrated with the current tool's polynomials,
// the tool-specific derived channels, and the flags that decide which scans are recorded.
//
// A data scan is a length byte L and L bytes, multi-byte fields high byte first. Byte k is the
// k-th byte after the length byte; C channels.
//   Vek2Plus, L = 2C + 7: 1-3 depth count, 4-5 time step (0.0001 s), 2i+4..2i+5 channel i,
//     L-1 status, L tool current (mA).
//   Vek4, L = 2C + 12: as above up to the channels, then L-6 status, L-5..L-4 auxiliary word,
//     L-3..L-2 tool voltage and L-1..L tool current (12-bit).
// Buffers hold byte k at element k. A byte number outside the buffer reads 0 (`byteOrZero`): a
// scan shorter than its fields say decodes its missing bytes as 0.

#include <QString>
#include <QtGlobal>

#include "platform/OneBased.h"
#include "platform/OneBasedBuffer.h"

// Decodes one data scan of N bytes. The caller counts the scan in `ScansReceived` first; the first
// two scans of a run only clear the outputs.
// A scan whose time step would carry the run's time (`RunTime`) past its 32-bit count ends the
// run (`LoggingActive` cleared) with runTimeFullText() in the event log; the time never wraps.
void Vek_GetValues(int N, const OneBasedBuffer<qint32>& buffer);
QString runTimeFullText();

// ScanCalibrated(channel) from ScanRaw(channel) with the current tool's calibration polynomial.
void ConvertToCalibData(int channel);

// The box's reply to a single-scan request "U": status, tool current and voltage only.
void GetUcmdValues(int N, const OneBasedBuffer<qint32>& buffer);

// Every field of a data scan as counts into ScanCounts(1..count), for the bench display: depth,
// time step, the channels, then status, current (and on a Vek4 voltage and auxiliary word).
void Vek_GetRawDataScan(int N, const OneBasedBuffer<qint32>& buffer, int& count);

// The eight bits of a status byte, lowest first: bits(k) is bit k - 1, text "1 " or "0 " each.
void SplitStatusBits(qint32 value, QString& text, OneBased<qint16, 8>& bits);

namespace scandecode {

// A 24-bit two's-complement depth count from three bytes, high byte first.
qint32 depthCount(qint32 b1, qint32 b2, qint32 b3);
// Whether N can be the length byte of a data scan of the link's box: 2C + 7 on a Vek2Plus, 2C + 12
// on a Vek4 (C channels, none or more), or 0 (a scan of no bytes); any N for no box.
bool scanLengthOfTheBox(int N);
// The byte number of the status byte in a data scan of N bytes from the link's box (L-1 on a
// Vek2Plus, L-6 on a Vek4; below 1 when the scan is too short to hold one), 0 for no box.
int statusByteNumber(int N);
// Metres of a box depth count: count x 0.01 x the winch's depth factor x the box's count scale.
float depthMetres(qint32 count);
// A tool current or voltage word of a data scan or sonic frame: a 12-bit value (above `limit`
// less 4096), its magnitude times the scale, rounded to a whole number.
float twelveBitMeasure(qint32 word, qint32 limit, double scale);
// A scan that came without bytes: logged, status -1, its values zeroed.
void scanNotDeciphered();
// A current or voltage word of the single-scan reply (2048 and above less 4095), its magnitude
// times the scale, rounded.
float singleScanMeasure(qint32 word, double scale);
// Whether the scan at CurrentDepth is recorded: the first in-range scan of a run only becomes the
// reference; then with depth sampling a move of more than 0 and less than 1 m in the logging
// direction is recorded (and may raise the end-of-hole warning), with time sampling every scan.
void recordingTest();

// What the tool's depth window says of a depth the box sent (metres): the tool inside the hole,
// the depth sane, and, in a depth run, the tool within the warning distance of the hole's end
// (of its top, logging up).
struct DepthMarks {
    bool inRange = false;
    bool plausible = false;
    bool warning = false;
};
DepthMarks depthMarks(float depth);

}  // namespace scandecode
