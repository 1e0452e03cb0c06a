#include "review/CaliperFunctions.h"

#include <QStringList>

#include <cmath>

#include "platform/Format.h"
#include "platform/Numbers.h"
#include "review/LogEditRules.h"
#include "review/PostProcessing.h"

namespace {

// The rounded constants the hole volume has always been worked out with.
constexpr double Pi = 3.14159;
constexpr double FeetToMetres = 0.3048;
constexpr double MetresToFeet = 3.28;

}  // namespace

QString normalisedCaliperUnits(const QString& unitText) {
    const QString u = unitText.trimmed().toUpper();
    // Later tests win: "CMS" holds "MS" but not "MM"; "INCHES" holds neither.
    QString units = u;
    if (u.contains("INCH")) units = "INCHES";
    if (u.contains("INS")) units = "INCHES";
    if (u.contains("MM")) units = "MMS";
    if (u.contains("CM")) units = "CMS";
    return units;
}

std::optional<CaliperChannel> caliperChannelOf(const RunToolRecord& tool,
                                               const RunCalibrationRecord& calibration) {
    std::optional<CaliperChannel> found;
    const int channels = std::min<int>(tool.Channels, runfile::MaxChannels);
    for (int c = 1; c <= channels; ++c) {
        if (tool.ChannelName[size_t(c - 1)].str().trimmed().toUpper() != "CALIPER") continue;
        CaliperChannel ch;
        ch.channel = c;
        ch.units = normalisedCaliperUnits(tool.ChannelUnits[size_t(c - 1)].str());
        ch.offset = tool.SensorOffset[size_t(c - 1)];
        ch.calibrated = calibration.CalSource[size_t(c - 1)].str().trimmed() != "None";
        ch.calType = calibration.CalType[size_t(c - 1)].str().trimmed();
        found = ch;
    }
    return found;
}

double caliperRadiusFactor(const QString& units) {
    if (units == "MMS") return 0.0005;
    if (units == "CMS") return 0.005;
    if (units == "INCHES") return 0.0127;
    return 0;
}

double caliperOffsetInDepthUnits(float offsetCm, const QString& depthUnits) {
    return double(offsetCm) * (depthUnits == "metres" ? 0.01 : 0.0328);
}

float caliperDepth(qint32 storedThousandths, double offset) {
    return float(double(storedThousandths) * 0.001 + offset);
}

float caliperDepthOfLoaded(float loadedDepth, double offset) {
    // The Single of a stored depth is nearer to it than to the next thousandth.
    return caliperDepth(qint32(std::lround(double(loadedDepth) * 1000.0)), offset);
}

QString caliperDepthBoxText(float depth, bool start) {
    QString text = Format(depth, "####0.00");
    // Read back as the Calculate button reads the box.
    const float shown = float(Val(text));
    if (start ? shown < depth : shown > depth)
        text = Format(double(shown) + (start ? 0.01 : -0.01), "####0.00");
    return text;
}

std::optional<HoleVolume> holeVolume(const std::vector<CaliperReading>& readings, double start,
                                     double end, bool metres, const QString& units,
                                     QString& refusal) {
    if (start > end) {
        refusal = " Start depth is greater than end depth";
        return std::nullopt;
    }
    const size_t count = readings.size();
    // a: the first reading at or below the start; b: the first at or below the end (0-based).
    size_t a = 0;
    while (a + 1 < count && start > readings[a].depth) ++a;
    size_t b = a;
    while (b + 1 < count && end > readings[b].depth) ++b;
    if (count == 0 || b == 0) {
        refusal = " No caliper reading above the end depth";
        return std::nullopt;
    }
    const double toMetres = metres ? 1.0 : FeetToMetres;
    HoleVolume v;
    double radiusSum = 0;
    double minRadius = 0, maxRadius = 0;
    double p = start;
    const auto piece = [&](double radius, double to, bool first) {
        const double step = (to - p) * toMetres;
        p = to;
        if (first || radius < minRadius) {
            minRadius = radius;
            v.minDepth = p;
        }
        if (first || radius > maxRadius) {
            maxRadius = radius;
            v.maxDepth = p;
        }
        radiusSum += radius;
        v.volume += Pi * radius * radius * step;
    };
    for (size_t s = a; s < b; ++s) piece(readings[s].radius, readings[s].depth, s == a);
    piece(readings[b - 1].radius, end, a == b);

    double toDiameter = 1;
    if (units == "MMS") toDiameter = 2000;
    if (units == "CMS") toDiameter = 200;
    if (units == "INCHES") toDiameter = 2 * 39.37;
    v.meanDiameter = radiusSum / double(b - a + 1) * toDiameter;
    v.minDiameter = minRadius * toDiameter;
    v.maxDiameter = maxRadius * toDiameter;
    return v;
}

QStringList holeVolumeLines(const HoleVolume& v, const QString& units, const QString& depthUnits) {
    const QString u = units.toLower();
    return {
        "Hole volume is " + Format(v.volume, "###,##0.00") + " cu.metres",
        "or " + Format(v.volume * MetresToFeet * MetresToFeet * MetresToFeet, "###,##0.00") +
            " cu.feet",
        "Average hole diameter is " + Format(v.meanDiameter, "###0.00") + " " + u,
        "Min hole diameter is " + Format(v.minDiameter, "###0.00") + " " + u + " at " +
            Format(v.minDepth, "###,##0.00") + " " + depthUnits,
        "Max hole diameter is " + Format(v.maxDiameter, "###0.00") + " " + u + " at " +
            Format(v.maxDepth, "###,##0.00") + " " + depthUnits,
    };
}

std::optional<CaliperUnitChange> caliperUnitChange(const QString& units, CaliperUnitOption option) {
    using O = CaliperUnitOption;
    const struct {
        const char* from;
        O to;
        double factor;
        const char* units;
    } table[] = {
        {"MMS", O::Centimetres, 0.1, "cms"},     {"MMS", O::Inches, 0.1 / 2.54, "inches"},
        {"CMS", O::Millimetres, 10.0, "mms"},    {"CMS", O::Inches, 1.0 / 2.54, "inches"},
        {"INCHES", O::Millimetres, 25.4, "mms"}, {"INCHES", O::Centimetres, 2.54, "cms"},
    };
    for (const auto& row : table)
        if (units == row.from && option == row.to) return CaliperUnitChange{row.factor, row.units};
    return std::nullopt;
}

void changeCaliperUnitsBytes(QByteArray& bytes, int channel, const CaliperUnitChange& change) {
    RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
    RunCalibrationRecord cal = recordAt<RunCalibrationRecord>(bytes, runfile::CalibrationOffset);
    const size_t c = size_t(channel - 1);
    tool.ChannelUnits[c] = change.units;
    const int terms = std::min<int>(cal.FitOrder[c] + 1, runfile::MaxChannels);
    for (int k = 1; k <= terms; ++k) cal.Coefficients[c][size_t(k - 1)] *= change.factor;
    putRecordAt(bytes, runfile::ToolRecordOffset, tool);
    putRecordAt(bytes, runfile::CalibrationOffset, cal);
}

RunFileChangeResult changeCaliperUnits(const QString& path, int channel,
                                       const CaliperUnitChange& change) {
    return changeRecordedRunFile(path, [&](QByteArray& bytes, QString&) {
        changeCaliperUnitsBytes(bytes, channel, change);
        return true;
    });
}
