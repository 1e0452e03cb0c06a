/*
 * Turns a raw scan into text for the diagnostics log and converts depths between box counts and
 * the display unit. diag_GetValues writes the shared decoded-scan and link state, and
 * diagLogLineOfScan formats whatever that state then holds, so a scan has to be decoded before its
 * line is built. The log text and its full flag stay with the caller.
 */
#include "link/Diagnostics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/ScanDecoder.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"

namespace {

// A piece of a log line: left-aligned, padded with blanks or cut to its width.
QString column(const QString& text, int width) {
    return text.leftJustified(width, QLatin1Char(' '), true);
}

}  // namespace

QString Diag_checkbits(qint32 value) {
    QString text;
    for (int bit = 7; bit >= 0; --bit) text += (value >> bit) & 1 ? "1 " : "0 ";
    return text;
}

QString diagStatusBitsText(qint32 statusByte) {
    return statusByte < 1 ? QStringLiteral("- - - - - - - -") : Diag_checkbits(statusByte);
}

void diag_GetValues(int N, const OneBasedBuffer<qint32>& buffer) {
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    s.ScanTimeStep = 0;
    // Clears the previous scan's channels, using its count, before the length is checked, so a
    // scan that cannot be read leaves zeros and not old readings.
    for (int i = 1; i <= std::clamp(int(s.ScanChannels), 0, DecodedScan::MaxChannels); ++i)
        s.ScanRaw(i) = 0;
    if (N <= 0) {
        scandecode::scanNotDeciphered();
        return;
    }
    auto at = [&buffer](int k) { return buffer.byteOrZero(k); };
    auto word = [&at](int k) { return at(k) * 256 + at(k + 1); };
    int trailer = 0;
    // The trailer counts all bytes that are not channel data: three of depth and two of time step
    // at the front, plus the model's closing bytes. Those are two for a Vek2Plus (status, current)
    // and seven for a Vek4 (status, then three words).
    if (link.VekModel == VekBoxModel::Vek2Plus) {
        link.VekLastStatus = at(N - 1);
        s.ToolCurrent = float(at(N));
        s.ToolVoltage = 0;
        s.ScanAux = 0;
        trailer = 7;
    } else if (link.VekModel == VekBoxModel::Vek4) {
        link.VekLastStatus = at(N - 6);
        s.ScanAux = word(N - 5);
        s.ToolVoltage = scandecode::singleScanMeasure(word(N - 3), 0.0485);
        s.ToolCurrent = scandecode::singleScanMeasure(word(N - 1), 0.55);
        trailer = 12;
    }
    // A Vek4 scan of 28 bytes gives (28 - 12) / 2 = 8 channels, in bytes 6 to 21, with the status
    // at byte 22. For any other model the trailer stays 0 and the earlier channel count is kept.
    if (trailer > 0) s.ScanChannels = qint16(roundHalfEven((N - trailer) / 2.0));
    // Metres as the box counts them: the box's count scale applies (a Vek4 counts quarter
    // centimetres), the winch's calibration factor does not.
    link.CurrentDepth =
        float(scandecode::depthCount(at(1), at(2), at(3)) * 0.01 * link.DepthCountScale);
    s.ScanTimeStep = word(4);
    // The step is added on every call, so decoding the same scan twice counts its time twice.
    s.RunTime += s.ScanTimeStep;
    // A scan of more channels than the decoded scan holds shows those it holds.
    const int channels = std::clamp(int(s.ScanChannels), 0, DecodedScan::MaxChannels);
    // The limited count is stored back because the log line takes its number of channels from it;
    // a scan shorter than its trailer gives a negative count, which becomes 0.
    s.ScanChannels = qint16(channels);
    for (int i = 1; i <= channels; ++i) s.ScanRaw(i) = float(word(2 * i + 4));
}

QString diagLogLine(double depth, qint32 timeStep, const std::vector<qint32>& channels,
                    qint32 status, double current, double voltage) {
    QString line =
        " " + column(Format(depth, "###0.00"), 8) + column(Format(timeStep / 10.0, "####00"), 6);
    for (qint32 value : channels) line += column(Format(value, "####0"), 8);
    line += column(Str(status), 6) + column(Str(current), 6) + column(Str(voltage), 6);
    return line + "\r\n";
}

QString diagLogLineOfScan() {
    const DecodedScan& s = decodedScan();
    std::vector<qint32> channels;
    for (int i = 1; i <= std::clamp(int(s.ScanChannels), 0, DecodedScan::MaxChannels); ++i)
        channels.push_back(qint32(s.ScanRaw(i)));
    return diagLogLine(linkState().CurrentDepth, s.ScanTimeStep, channels,
                       linkState().VekLastStatus, s.ToolCurrent, s.ToolVoltage);
}

QString Diag_setheading(int channels) {
    // These 15 characters match the leading blank and the depth and time columns (8 and 6) of
    // diagLogLine.
    QString heading = " Depth   Time  ";
    for (int i = 1; i <= channels; ++i) heading += "Chan" + Format(i, "0") + "   ";
    return heading + " Status/Current/Volt";
}

bool diagAppendLog(QString& log, const QString& line, bool& full) {
    if (full) return false;
    // The size is tested before appending, so the log can pass the limit by one line. The line
    // that then meets the limit is replaced by the notice, and whoever empties the log must also
    // clear the full flag.
    if (log.size() > DiagLogLimit) {
        log += "Log file FULL - please clear\r\n";
        full = true;
    } else {
        log += line;
    }
    return true;
}

std::optional<qint32> diagPresetCount(double typedDepth, double depthUnitFactor) {
    // The factor is display units per metre: 100 feet at 3.28 gives 10000 / 3.28 = 3048.78, so
    // 3049 cm.
    const double count =
        roundHalfEven(typedDepth * 100.0 / (depthUnitFactor > 0 ? depthUnitFactor : 1.0));
    // Written as a negated comparison so that a count that is not a number is refused too.
    if (!(std::fabs(count) <= double(std::numeric_limits<qint32>::max()))) return std::nullopt;
    return qint32(count);
}

double diagDisplayDepth(qint32 count) {
    // With no winch chosen yet (no depth factor) the box's own metres are shown: a winch test
    // must show the counter moving, not a steady 0.
    const double metres = equipmentState().CurrentWinchRec.DepthFactor != 0
                              ? double(scandecode::depthMetres(count))
                              : count * 0.01 * linkState().DepthCountScale;
    return metres * settings().DepthUnitFactor;
}

QString diagUnitName() {
    return settings().DepthUnits == DepthUnits::Feet ? QStringLiteral("feet")
                                                     : QStringLiteral("metres");
}

QString winchTestCaption(WinchTest state) {
    return state == WinchTest::Running ? QStringLiteral("STOP Winch test")
                                       : QStringLiteral("RUN Winch test");
}
