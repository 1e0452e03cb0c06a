#pragma once
// The analysis of a receive-buffer overflow during a logging run, for the errors file: what the
// box announced and sent, what the first and the following scan's bytes decode to, whether the
// data look corrupted or the winch ran too fast, and every byte received.

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Depth (metres) and time step (0.0001 s) of a decoded scan.
struct ScanDepthAndTime {
    float depth = 0.0f;
    qint32 timeStep = 0;
};

// Decodes bytes 1..n of a data scan (element 0 unused) as the runs decode it, leaving its results
// where any decode leaves them, and returns the scan's depth and time step. The report uses the
// runs' decoder (`Vek_GetValues`) unless one is installed here (tests install the plain decoder).
using OverflowScanDecoder =
    std::function<ScanDepthAndTime(qint16 n, const std::vector<qint32>& bytes)>;
void setOverflowScanDecoder(OverflowScanDecoder decoder);

// The depth count (bytes 1-3, 24-bit two's complement, hundredths of a metre scaled by the box's
// depth-count scale) and the time step (bytes 4-5) of a scan; sets the link's `CurrentDepth` and
// the decoded `ScanTimeStep`.
ScanDepthAndTime plainDepthAndTime(qint16 n, const std::vector<qint32>& bytes);

// The report lines (after the time stamp's line, to the closing blank line) from the state of the
// interrupted scan read and the run's sampling and speed.
QStringList bufferOverflowReport(const QString& timeStamp);

// Appends the analysis of a receive-buffer overflow of the logging run just ended to the errors
// file.
void logbufferoverflow(const QString& timeStamp);
