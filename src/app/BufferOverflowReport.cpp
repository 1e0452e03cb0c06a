/*
 * Builds the text written to the error log when the receive buffer overflows. The report decodes
 * the scan at the head of the buffer and, if enough bytes followed, the next one. The gap between
 * the two depths decides whether it blames corrupt data or logging speed, and a dump of the bytes
 * ends it. Decoding goes through a replaceable hook, and the decoders here pass their results
 * through the shared link and scan state, so making a report can change the current depth and time
 * step.
 */
#include "app/BufferOverflowReport.h"

#include <cmath>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/Version.h"
#include "link/DecodedScan.h"
#include "link/LinkState.h"
#include "link/ScanDecoder.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "runs/RunState.h"

namespace {
struct Hooks {
    OverflowScanDecoder decoder;
};
Hooks& hooks() {
    return platform::ownedState<Hooks>();
}

// The run's own scan decoder, unless a test installed another.
ScanDepthAndTime decode(qint16 n, const std::vector<qint32>& bytes) {
    // An installed decoder's return value is used as it is; Vek_GetValues leaves its results in
    // shared state, so they are read straight after the call.
    if (hooks().decoder) return hooks().decoder(n, bytes);
    Vek_GetValues(n, bytes);
    return ScanDepthAndTime{linkState().CurrentDepth, decodedScan().ScanTimeStep};
}

QString timeText(qint32 timeStep) {
    return Format(timeStep * 0.1, "##00");
}
}  // namespace

// An empty decoder brings back Vek_GetValues.
void setOverflowScanDecoder(OverflowScanDecoder decoder) {
    hooks().decoder = std::move(decoder);
}

ScanDepthAndTime plainDepthAndTime(qint16 n, const std::vector<qint32>& bytes) {
    // Positions count from 1, and those past n read as 0, so a short scan still decodes.
    auto byte = [&](int k) { return k <= n ? bytes.at(size_t(k)) & 0xFF : 0; };
    qint32 count = (byte(1) << 16) | (byte(2) << 8) | byte(3);
    // The count is 24-bit two's complement, high byte first: FF FF 9C is 16777116, which becomes
    // -100, a depth of -1.00 before scaling.
    if (count > 8388608) count -= 16777216;
    ScanDepthAndTime r;
    r.depth = float(double(float(count)) * 0.01 * linkState().DepthCountScale);
    r.timeStep = (byte(4) << 8) | byte(5);
    linkState().CurrentDepth = r.depth;
    decodedScan().ScanTimeStep = r.timeStep;
    return r;
}

QStringList bufferOverflowReport(const QString& timeStamp) {
    const DecodedScan& scan = decodedScan();
    const int expected = scan.RxScanLength;   // E
    const int received = scan.ScanBytesRead;  // R
    const std::vector<qint32>& buffer = scan.ScanBuffer;

    QStringList lines;
    lines << timeStamp + "  Tarvik - Version " + versionAndBuildText();
    lines << "   Buffer overflow type " + CStr(int(scan.OverflowType)) + " expected " +
                 CStr(expected) + " chars, received " + CStr(received - 1);
    lines << "   Sampling method " + appState().LoggingMethod + "  interval " +
                 CStr(appState().SamplingInterval) + "  Speed " +
                 Format(runState().LastSpeed, "##0.0");

    const ScanDepthAndTime first = decode(qint16(expected), buffer);
    lines << "   Initial buffer bytes give values :  Depth " + Format(first.depth, "#,###.00") +
                 "  time " + timeText(first.timeStep) + " msecs ";

    if (received < 2 * expected + 1) {
        lines << "   Insufficient remaining bytes to analyse as a full scan";
    } else {
        // The following scan's bytes, in a work copy as long as the length byte announced.
        std::vector<qint32> work(size_t(expected) + 1, 0);
        // With 20 bytes expected, this copies bytes 21 to 40 into slots 1 to 20.
        for (int i = 1; i <= expected; ++i) work[size_t(i)] = buffer.at(size_t(expected + i));
        const ScanDepthAndTime second = decode(qint16(expected), work);
        lines << "   Additional buffer bytes give values :  Depth " +
                     Format(second.depth, "#,###.00") + "  time " + timeText(second.timeStep) +
                     " msecs";
        if (std::fabs(second.depth - first.depth) >= 0.2f) {
            lines << "   The additional buffer bytes appear to indicate corrupted"
                  << "   or spurious Vek data as the depth value is not sensible";
        } else {
            lines << "   It appears that the Vek sent valid scan data therefore"
                  << "   this indicates too high a logging speed";
        }
    }

    QString line = "   Byte values ";
    for (int i = 1; i <= received; ++i) {
        line += Format(buffer.at(size_t(i)), "000") + " ";
        // The second test writes out a last, partly filled row: 23 bytes give rows of 10, 10 and
        // 3.
        if (i % 10 == 0 || i == received) {
            lines << line;
            line = "   Byte values ";
        }
    }
    lines << QString();
    return lines;
}

void logbufferoverflow(const QString& timeStamp) {
    logerrorreport(timeStamp, bufferOverflowReport(timeStamp));
}
