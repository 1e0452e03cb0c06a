/*
 * Turns the state left by an interrupted scan read into a text block for the errors file. The
 * lines are built from the shared scan, settings and run state as they stand at the call, so it
 * has to come before another scan read changes them. analyseOverflow decodes the bytes, and
 * logerrorreport takes the finished lines.
 */
#include "runs/BufferOverflowReport.h"

#include "core/AppState.h"
#include "core/EventLog.h"
#include "core/Version.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {
// The step counts tenths of a millisecond: 57 is 5.7 ms, printed as a whole number of at least two
// digits, 06.
QString timeText(qint32 timeStep) {
    return Format(timeStep * 0.1, "##00");
}
}  // namespace

QString notAScanLine() {
    return "The bytes that followed the last scan were not a scan.";
}

QStringList bufferOverflowReport(const QString& timeStamp) {
    const DecodedScan& scan = decodedScan();
    const int expected = scan.RxScanLength;   // E
    const int received = scan.ScanBytesRead;  // R
    const OneBasedBuffer<qint32>& buffer = scan.ScanBuffer;

    QStringList lines;
    lines << timeStamp + "  Tarvik - Version " + versionAndBuildText();
    lines << "   Buffer overflow type " + CStr(int(scan.OverflowType)) + " expected " +
                 CStr(expected) + " chars, received " + CStr(received - 1);
    if (scan.RxNotAScan) lines << "   " + notAScanLine();
    lines << "   Sampling method " + samplingMethodField(settings().LoggingMethod) + "  interval " +
                 CStr(settings().SamplingInterval) + "  Speed " +
                 Format(runState().LastSpeed, "##0.0");

    const OverflowAnalysis a = analyseOverflow();
    if (a.decoded)
        lines << "   Initial buffer bytes give values :  Depth " +
                     Format(a.first.depth, "#,###.00") + "  time " + timeText(a.first.timeStep) +
                     " msecs ";
    if (!a.followingDecoded) {
        lines << "   Insufficient remaining bytes to analyse as a full scan";
    } else {
        lines << "   Additional buffer bytes give values :  Depth " +
                     Format(a.following.depth, "#,###.00") + "  time " +
                     timeText(a.following.timeStep) + " msecs";
        // The verdict lines are added only when the following bytes decoded as a scan.
        lines << overflowVerdictLines(a, "   ");
    }

    QString line = "   Byte values ";
    for (int i = 1; i <= received; ++i) {
        line += Format(buffer(i), "000") + " ";
        // Ten values go on a line and the last line may be short: 23 bytes give lines of 10, 10
        // and 3, and 0 bytes give none.
        if (i % 10 == 0 || i == received) {
            lines << line;
            line = "   Byte values ";
        }
    }
    lines << QString();
    return lines;
}

QString logbufferoverflow(const QString& timeStamp) {
    return logerrorreport(timeStamp, bufferOverflowReport(timeStamp));
}
