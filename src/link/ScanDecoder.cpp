#include "link/ScanDecoder.h"

#include <QStringView>

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AppState.h"
#include "core/BoxNumbers.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolKinds.h"
#include "link/Deviation.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "platform/Numbers.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace {

constexpr int MaxChannels = DecodedScan::MaxChannels;

// Byte k of a scan; 0 outside the buffer.
struct ScanBytes {
    const OneBasedBuffer<qint32>& buffer;
    qint32 operator()(int k) const { return buffer.byteOrZero(k); }
    qint32 word(int k) const { return (*this)(k)*256 + (*this)(k + 1); }
};

// The tool and its bridle, metres.
double toolLengthMetres(const ToolRecord& tool) {
    return double(tool.ToolLength + tool.BridleLength) * 0.01;
}

// Channels of a scan of N bytes: (N - 7) / 2 on a Vek2Plus, (N - 12) / 2 on a Vek4, rounded.
qint16 channelCount(int N, int trailer) {
    return qint16(roundHalfEven((N - trailer) / 2.0));
}

// Channels the scan's arrays can hold of a count (a count beyond them is kept for the run's check).
int heldChannels(int count) {
    return std::clamp(count, 0, MaxChannels);
}

void logProblem(const QString& text) {
    logstatus(text, true, "RED");
}
}  // namespace

QString runTimeFullText() {
    return "The run has reached the longest time a run file can record (59.6 hours) and was "
           "stopped.";
}

namespace {

// The derived temperature channels of the tools that carry a temperature sensor on channel 2:
// channel 1 compensated to 25 degrees C, and the change of temperature since the previous scan.
void temperatureChannels(int compensated, int differential) {
    DecodedScan& s = decodedScan();
    const EquipmentState& eq = equipmentState();
    const int mode = eq.ToolModeIndex;
    float t = s.ScanCalibrated(2);
    if (QStringView(eq.CurrentToolRec.SensorUnits(mode, 2).str()).trimmed() == u"Deg F")
        t = (t - 32) * 5 / 9;
    if (t > 100) t = 100;

    const auto& order = eq.CurrentCalibration.FitOrder;
    if (order(mode, 1) != 0 && order(mode, 2) != 0) {
        const double offset = double(t) - 25.0;
        const double base = 1.0 + 0.02 * (offset > 0 ? 1 : offset < 0 ? -1 : 0);
        s.ScanRaw(compensated) = float(roundHalfEven(double(s.ScanCalibrated(1)) * 1000.0 *
                                                     std::pow(base, std::fabs(offset))));
    } else {
        s.ScanRaw(compensated) = 0;
    }

    if (order(mode, 2) != 0) {
        s.ScanRaw(differential) =
            liveRings().RingCount > 0 ? (s.ScanCalibrated(2) - s.PrevDiffValue) * 1000 : 0.0f;
        s.PrevDiffValue = s.ScanCalibrated(2);
    } else {
        s.ScanRaw(differential) = 0;
    }
    ConvertToCalibData(compensated);
    ConvertToCalibData(differential);
}

// The deviation tool's channels: the components put in order (1-3 magnetic, 4-6 gravity), then
// azimuth, inclination, total field and the hole path.
void deviationChannels() {
    DecodedScan& s = decodedScan();
    auto& raw = s.ScanRaw;
    // Each exchange goes through a whole-number holder, so the value moving up is rounded.
    auto exchange = [&raw](int low, int high) {
        const float moving = raw(low);
        raw(low) = raw(high);
        raw(high) = float(roundHalfEven(moving));
    };
    exchange(2, 3);
    exchange(3, 5);
    exchange(4, 5);

    CalcAzimuth(raw(7));
    CalcInclination(raw(8));
    CalcTotalMag(raw(9));
    qint32 east = 0, north = 0;
    CalcHoleEastNorth(east, north);
    s.DevEastTotal += float(east);
    s.DevNorthTotal += float(north);
    raw(10) = s.DevEastTotal;
    raw(11) = s.DevNorthTotal;
    const double e = double(s.DevEastTotal) * 0.0001, n = double(s.DevNorthTotal) * 0.0001;
    s.DevDisplacement = float(std::sqrt(e * e + n * n) * 10000.0);
    raw(12) = s.DevDisplacement;

    s.ScanChannels = qint16(s.ScanChannels + 4);
    for (int i = 1; i <= heldChannels(s.ScanChannels); ++i) ConvertToCalibData(i);
}

// The driller's depth is typed in the display unit; scan depths are metres.
double drillerDepthMetres() {
    const double factor = settings().DepthUnitFactor > 0 ? settings().DepthUnitFactor : 1.0;
    return double(displayState().DrillerDepthValue) / factor;
}

// The tool's depth window: whether the tool is inside the hole, whether the depth is sane, and
// whether the scan is recorded.
void depthWindow() {
    DecodedScan& s = decodedScan();
    const scandecode::DepthMarks marks = scandecode::depthMarks(linkState().CurrentDepth);
    s.DepthInRange = marks.inRange;
    s.DepthPlausible = marks.plausible;
    if (s.DepthInRange) scandecode::recordingTest();
}

// Whether a depth lies within the warning distance of the hole's end (logging up, of its top).
bool withinWarningDistance(double depth) {
    const EquipmentState& eq = equipmentState();
    // The warning distance is typed in the display unit too.
    const double factor = settings().DepthUnitFactor > 0 ? settings().DepthUnitFactor : 1.0;
    const double warning = settings().WarningDistance / factor;
    if (eq.LogDirection == LogDirection::Up) return warning > depth - displayState().TopDepthLimit;
    return warning > (drillerDepthMetres() - depth) - toolLengthMetres(eq.CurrentToolRec);
}

}  // namespace

namespace scandecode {

qint32 depthCount(qint32 b1, qint32 b2, qint32 b3) {
    // The box counts in 24 bits, two's complement: 0x800000 is the most negative count.
    qint32 n = (b1 * 256 + b2) * 256 + b3;
    if (n >= 8388608) n -= 16777216;
    return n;
}

bool scanLengthOfTheBox(int N) {
    const auto channelsFit = [N](int trailer) { return N >= trailer && (N - trailer) % 2 == 0; };
    switch (linkState().VekModel) {
        case VekBoxModel::Vek2Plus:
            return N == 0 || channelsFit(7);
        case VekBoxModel::Vek4:
            return N == 0 || channelsFit(12);
        default:
            return true;
    }
}

int statusByteNumber(int N) {
    switch (linkState().VekModel) {
        case VekBoxModel::Vek2Plus:
            return N - 1;
        case VekBoxModel::Vek4:
            return N - 6;
        default:
            return 0;
    }
}

float depthMetres(qint32 count) {
    return float(double(float(count)) * 0.01 * equipmentState().CurrentWinchRec.DepthFactor *
                 linkState().DepthCountScale);
}

void scanNotDeciphered() {
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    logProblem("Problems deciphering data from Vek");
    link.VekLastStatus = -1;
    s.ToolCurrent = s.ToolVoltage = 0;
    s.ScanAux = 0;
    s.ScanChannels = 0;
    link.CurrentDepth = 0;
    for (int i = 1; i <= 10; ++i) s.ScanRaw(i) = 0;
}

float singleScanMeasure(qint32 word, double scale) {
    // The single-scan reply counts 2048 and above as negative, less 4095.
    if (word >= 2048) word -= 4095;
    return float(roundHalfEven(std::abs(word) * scale));
}

float twelveBitMeasure(qint32 word, qint32 limit, double scale) {
    if (word > limit) word -= 4096;
    return float(roundHalfEven(std::abs(word) * scale));
}

void recordingTest() {
    DecodedScan& s = decodedScan();
    const EquipmentState& eq = equipmentState();
    const float depth = linkState().CurrentDepth;
    if (s.LastRecordedDepth == -9999.0f) {
        s.LastRecordedDepth = depth;  // the reference of the run: recording starts with the next
        return;
    }
    if (settings().LoggingMethod != ::SamplingMethod::Depth) {
        s.ScanToRecord = true;
        return;
    }
    const bool up = eq.LogDirection == LogDirection::Up;
    const double moved =
        up ? double(s.LastRecordedDepth) - depth : double(depth) - s.LastRecordedDepth;
    if (!(moved > 0 && moved < MostRecordedMoveMetres)) return;
    s.ScanToRecord = true;
    s.LastRecordedDepth = depth;
    s.DepthWarning = withinWarningDistance(depth);
}

DepthMarks depthMarks(float metres) {
    const EquipmentState& eq = equipmentState();
    const DisplayState& d = displayState();
    const double depth = metres;
    const double driller = drillerDepthMetres();
    DepthMarks m;
    m.inRange =
        (depth + toolLengthMetres(eq.CurrentToolRec) <= driller && depth >= d.TopDepthLimit) ||
        eq.AllowLogging;
    m.plausible = double(d.TopDepthLimit) - 100 <= depth && depth <= driller + 1000;
    m.warning = settings().LoggingMethod == ::SamplingMethod::Depth && withinWarningDistance(depth);
    return m;
}

}  // namespace scandecode

void Vek_GetValues(int N, const OneBasedBuffer<qint32>& buffer) {
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    s.ScanToRecord = s.DepthPlausible = s.DepthInRange = s.DepthWarning = false;
    s.ScanTimeStep = 0;
    for (int i = 1; i <= heldChannels(s.ScanChannels); ++i) s.ScanRaw(i) = 0;
    if (s.ScansReceived < 3) return;  // the first two scans of a run are not decoded

    ShowDataActivity(mainScreenLamps(), true);
    if (N < 1) {
        scandecode::scanNotDeciphered();
        return;
    }

    const ScanBytes at{buffer};
    if (link.VekModel == VekBoxModel::Vek2Plus) {
        link.VekLastStatus = at(scandecode::statusByteNumber(N));
        s.ToolCurrent = float(at(N));
        s.ToolVoltage = 0;
        s.ScanAux = 0;
        s.ScanChannels = channelCount(N, 7);
    } else if (link.VekModel == VekBoxModel::Vek4) {
        link.VekLastStatus = at(scandecode::statusByteNumber(N));
        s.ScanAux = at.word(N - 5);
        s.ToolVoltage = scandecode::twelveBitMeasure(at.word(N - 3), 2048, 0.0485);
        s.ToolCurrent = scandecode::twelveBitMeasure(at.word(N - 1), 2048, 0.55);
        s.ScanChannels = channelCount(N, 12);
    }

    link.CurrentDepth = scandecode::depthMetres(scandecode::depthCount(at(1), at(2), at(3)));
    depthWindow();

    s.ScanTimeStep = at.word(4);
    if (s.ScanTimeStep > std::numeric_limits<qint32>::max() - s.RunTime) {
        // The run's time is a 32-bit count of 0.0001 s (about 59.6 hours): rather than let it
        // wrap to a negative time, the run ends here and this scan is not recorded.
        logProblem(runTimeFullText());
        s.ScanToRecord = false;
        runState().LoggingActive = false;
    } else {
        s.RunTime += s.ScanTimeStep;
    }

    const EquipmentState& eq = equipmentState();
    const ToolKind& kind = toolKindOf(eq.CurrentToolRec.ToolID.str());
    const int channels = heldChannels(s.ScanChannels);
    for (int i = 1; i <= channels; ++i) {
        qint32 r = at.word(2 * i + 4);
        if (r > 32767 && kind.signedFromChannel > 0 && i >= kind.signedFromChannel) r -= 65536;
        float& raw = s.ScanRaw(i);
        if (s.ScanTimeStep == 0) {
            raw = 0;  // the calibrated value of the previous scan stays
            continue;
        }
        switch (eq.SensorFormatType(i)) {
            case 1:  // counts per second
                raw = float(roundHalfEven(double(r) * 10000.0 / s.ScanTimeStep));
                break;
            case 2:  // frequency from a period
                if (r == 0) {
                    raw = 0;
                    s.ScanCalibrated(i) = 0;
                    continue;
                }
                raw = float(double(eq.SensorFormatFactor(i)) * 1000000.0 / r);
                break;
            case 3:  // 12-bit signed
                raw = float(r > 2048 ? r - 4096 : r);
                break;
            case 5:  // as received
                raw = float(r);
                break;
            default:  // no value
                raw = 0;
                s.ScanCalibrated(i) = 0;
                continue;
        }
        ConvertToCalibData(i);
    }

    // The channels the tool's kind adds to those the box sent, or takes away.
    s.ScanChannels = qint16(s.ScanChannels + kind.extraScanChannels);
    if (kind.deviation) deviationChannels();
    for (int i = std::max(kind.zeroedFromChannel, 1); i <= kind.zeroedToChannel; ++i)
        s.ScanRaw(i) = 0;
    if (kind.fixedChannel > 0) s.ScanRaw(kind.fixedChannel) = kind.fixedChannelValue;
    if (const int first = kind.firstSyntheticTemperature; first > 0)
        temperatureChannels(first, first + 1);
}

void ConvertToCalibData(int channel) {
    DecodedScan& s = decodedScan();
    if (channel < 1 || channel > MaxChannels) return;
    const EquipmentState& eq = equipmentState();
    const int mode = eq.ToolModeIndex;
    int order = eq.CurrentCalibration.FitOrder(mode, channel);
    if (order == 0) {
        s.ScanCalibrated(channel) = 0;
        return;
    }
    constexpr int MaxOrder = 19;  // 20 coefficients are held per sensor
    if (order > MaxOrder) {
        if (s.CalibrationOrderWarned(channel) != order) {
            s.CalibrationOrderWarned(channel) = qint16(order);
            logProblem("Calibration order " + CStr(order) + " of sensor " + CStr(channel) +
                       " is beyond the coefficients held - order " + CStr(MaxOrder) + " used");
        }
        order = MaxOrder;
    }
    // The polynomial in double precision, constant term first, evaluated from the top.
    const double x = s.ScanRaw(channel);
    const auto& c = eq.CurrentCalibration.Coefficients;
    double sum = 0.0;
    for (int k = order + 1; k >= 1; --k) sum = sum * x + c(mode, channel, k);
    s.ScanCalibrated(channel) = float(sum);
}

void GetUcmdValues(int N, const OneBasedBuffer<qint32>& buffer) {
    ShowDataActivity(mainScreenLamps(), true);
    if (N <= 0) return;
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    const ScanBytes at{buffer};
    const auto measure = scandecode::singleScanMeasure;
    if (link.VekModel == VekBoxModel::Vek2Plus) {
        link.VekLastStatus = at(scandecode::statusByteNumber(N));
        s.ToolCurrent = float(at(N));
        s.ToolVoltage = 0;
    } else if (link.VekModel == VekBoxModel::Vek4) {
        link.VekLastStatus = link.VekExpectedStatus;
        s.ToolCurrent = measure(at.word(N - 1), 0.55);
        s.ToolVoltage = measure(at.word(N - 3), 0.0485);
    }
}

void Vek_GetRawDataScan(int N, const OneBasedBuffer<qint32>& buffer, int& count) {
    if (N <= 0) {
        count = 0;
        return;
    }
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    const ScanBytes at{buffer};
    auto& counts = s.ScanCounts;
    // Entries past the end of the counts are not kept.
    auto put = [&counts](int index, qint32 value) {
        if (index >= 1 && index <= MaxChannels) counts(index) = value;
    };
    put(1, scandecode::depthCount(at(1), at(2), at(3)));
    put(2, at.word(4));

    const bool vek2 = link.VekModel == VekBoxModel::Vek2Plus,
               vek4 = link.VekModel == VekBoxModel::Vek4;
    if (vek2) s.ScanChannels = channelCount(N, 7);
    if (vek4) s.ScanChannels = channelCount(N, 12);

    const bool signedCounts =
        toolKindOf(QStringView(equipmentState().CurrentTool).left(4)).signedSingleScan;
    const int channels = std::max<int>(s.ScanChannels, 0);
    for (int i = 1; i <= channels; ++i) {
        qint32 r = at.word(2 * i + 4);
        if (signedCounts && r > 32767) r -= 65536;
        put(i + 2, r);
    }
    // Current, voltage and auxiliary word of a Vek4 as 12-bit values, 2048 and above less 4095.
    auto twelveBit = [](qint32 word) { return word >= 2048 ? word - 4095 : word; };
    int last = s.ScanChannels + 2;
    if (vek2) {
        put(last + 1, at(N - 1));
        put(last + 2, at(N));
        last += 2;
    } else if (vek4) {
        put(last + 1, at(N - 6));
        put(last + 2, twelveBit(at.word(N - 1)));
        put(last + 3, twelveBit(at.word(N - 3)));
        put(last + 4, twelveBit(at.word(N - 5)));
        last += 4;
    }
    count = std::clamp(last, 0, MaxChannels);
}

void SplitStatusBits(qint32 value, QString& text, OneBased<qint16, 8>& bits) {
    text.clear();
    for (int k = 1; k <= 8; ++k) {
        bits(k) = qint16((value >> (k - 1)) & 1);
        text += bits(k) ? QStringLiteral("1 ") : QStringLiteral("0 ");
    }
}
