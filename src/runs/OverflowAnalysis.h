#pragma once
// What the bytes kept from a receive-buffer overflow say: the last complete scan's depth and time,
// the following scan's when enough bytes came, and whether the two depths are close enough for
// valid scans sent too fast or too far apart for anything but corrupted data. The overflow window
// and the errors file both print this one analysis, so they never disagree.

#include <QStringList>
#include <QtGlobal>

#include <functional>

#include "platform/OneBasedBuffer.h"

// Depth (metres) and time step (0.0001 s) of a decoded scan.
struct ScanDepthAndTime {
    float depth = 0.0f;
    qint32 timeStep = 0;
};

struct OverflowAnalysis {
    int length = 0;                 // L, the length byte of the overflowing scan
    bool decoded = false;           // L above 0: the first L bytes were decoded
    ScanDepthAndTime first;         // bytes 1 to L
    bool followingDecoded = false;  // at least 2L + 1 bytes came: bytes L + 1 to 2L were decoded
    ScanDepthAndTime following;
    bool corrupted = false;  // the depths differ by 0.2 m or more
};

// Analyses the interrupted scan read (`RxScanLength`, `ScanBytesRead`, `ScanBuffer`). Each scan
// is decoded as the run decodes it, leaving its results where any decode leaves them; a scan the
// run's decoder would pass over (the first two of a run) is read for its depth and time directly,
// so the report never shows a depth left from before.
OverflowAnalysis analyseOverflow();

// The two lines of the verdict on a decoded following scan, each after `indent`.
QStringList overflowVerdictLines(const OverflowAnalysis& a, const QString& indent);

// Decodes bytes 1..n of a data scan. Tests install the plain decoder; with none
// installed the run's own decoder serves.
using OverflowScanDecoder =
    std::function<ScanDepthAndTime(qint16 n, const OneBasedBuffer<qint32>& bytes)>;
void setOverflowScanDecoder(OverflowScanDecoder decoder);

// The depth count (bytes 1-3, 24-bit two's complement, hundredths of a metre scaled by the
// winch's depth factor and the box's depth-count scale) and the time step (bytes 4-5) of a scan;
// sets the link's `CurrentDepth` and the decoded `ScanTimeStep`.
ScanDepthAndTime plainDepthAndTime(qint16 n, const OneBasedBuffer<qint32>& bytes);
