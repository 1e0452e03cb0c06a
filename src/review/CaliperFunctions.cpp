/*
 * Finds the caliper channel of a recorded run, turns its depths and units into forms that can be
 * calculated with, works out the volume of the hole, and changes the channel's units in the run
 * file. Radii are in metres throughout, while depths stay in the file's own units until a volume
 * is formed. Diameters are turned back into the channel's units at the very end. Units that are
 * not recognised travel as an empty optional, and each function settles what that means for its
 * result.
 */
#include "review/CaliperFunctions.h"

#include <QStringList>

#include <cmath>

#include "core/FeetAndMetres.h"
#include "platform/Format.h"
#include "platform/Numbers.h"
#include "review/LogEditRules.h"
#include "review/PostProcessing.h"

namespace {

// The rounded pi the hole volume has always been worked out with.
constexpr double Pi = 3.14159;

}  // namespace

// Recognised units come back in one standard spelling, in capitals. Other text is kept, just
// trimmed and in capitals.
QString normalisedCaliperUnits(const QString& unitText) {
    const std::optional<CaliperUnits> units = caliperUnitsOfText(unitText);
    return units ? caliperUnitsField(*units).toUpper() : unitText.trimmed().toUpper();
}

// The search does not stop at a match, so if two channels are named CALIPER the last one is
// returned. Channel numbers count from 1, the record's arrays from 0.
std::optional<CaliperChannel> caliperChannelOf(const RunToolRecord& tool,
                                               const RunCalibrationRecord& calibration) {
    std::optional<CaliperChannel> found;
    const int channels = std::min<int>(tool.Channels, runfile::MaxChannels);
    for (int c = 1; c <= channels; ++c) {
        if (tool.ChannelName[size_t(c - 1)].str().trimmed().toUpper() != "CALIPER") continue;
        CaliperChannel ch;
        ch.channel = c;
        const QString unitText = tool.ChannelUnits[size_t(c - 1)].str();
        ch.units = caliperUnitsOfText(unitText);
        ch.unitsText = normalisedCaliperUnits(unitText);
        ch.offset = tool.SensorOffset[size_t(c - 1)];
        ch.calibrated = calibration.CalSource[size_t(c - 1)].str().trimmed() != "None";
        ch.calType = calibration.CalType[size_t(c - 1)].str().trimmed();
        found = ch;
    }
    return found;
}

// Turns a diameter reading into a radius in metres, so each factor is half the unit: 200 mm *
// 0.0005 = 0.1 m. Unknown units give 0, and with it a radius of 0.
double caliperRadiusFactor(std::optional<CaliperUnits> units) {
    if (units == CaliperUnits::Millimetres) return 0.0005;
    if (units == CaliperUnits::Centimetres) return 0.005;
    if (units == CaliperUnits::Inches) return 0.0127;
    return 0;
}

std::optional<DepthUnits> caliperDepthUnitsOf(const QString& fileUnits) {
    return depthUnitsOfField(fileUnits);
}

// Sensor offsets are stored in centimetres: 50 becomes 0.5 in a file in metres. Depth units other
// than metres are taken as feet.
double caliperOffsetInDepthUnits(float offsetCm, DepthUnits depthUnits) {
    return double(offsetCm) *
           (depthUnits == DepthUnits::Metres ? 0.01 : FeetPerCentimetreToThreeFigures);
}

float caliperDepth(qint32 storedThousandths, double offset) {
    return float(double(storedThousandths) * 0.001 + offset);
}

// Rounding recovers the stored whole number, so a loaded 123.449997 goes back to 123450, where
// cutting off the fraction would give 123449. Both routes then yield the same depth.
float caliperDepthOfLoaded(float loadedDepth, double offset) {
    // The Single of a stored depth is nearer to it than to the next thousandth.
    return caliperDepth(qint32(std::lround(double(loadedDepth) * 1000.0)), offset);
}

QString caliperDepthBoxText(float depth, bool start) {
    QString text = Format(depth, "####0.00");
    // Read back as the Calculate button reads the box.
    const float shown = float(Val(text));
    // Rounding to two decimals may step outside the logged range, so the text is moved one
    // hundredth inwards: a start of 10.004 shows as 10.01 instead of 10.00, and an end of 10.006
    // as 10.00 instead of 10.01.
    if (start ? shown < depth : shown > depth)
        text = Format(double(shown) + (start ? 0.01 : -0.01), "####0.00");
    return text;
}

// Adds up cylinders between start and end. The readings must run from shallow to deep with radii
// in metres. With readings at 10, 11 and 12 m, all of radius 0.1, and a range of 10 to 12, the
// pieces are 0, 1 and 1 m long and the volume is about 0.063 cubic metres.
std::optional<HoleVolume> holeVolume(const std::vector<CaliperReading>& readings, double start,
                                     double end, DepthUnits depthUnits,
                                     std::optional<CaliperUnits> units, QString& refusal) {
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
    // The last piece takes its radius from the reading before b, so b must be at least 1.
    if (count == 0 || b == 0) {
        refusal = " No caliper reading above the end depth";
        return std::nullopt;
    }
    const double toMetres = depthUnits == DepthUnits::Metres ? 1.0 : MetresPerFoot;
    HoleVolume v;
    double radiusSum = 0;
    double minRadius = 0, maxRadius = 0;
    double p = start;
    // p holds the depth reached so far, so each piece starts where the one before it ended. A
    // smallest or largest radius is noted with the lower end of its piece, and among equal ones
    // the first is kept.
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
    // Closes the gap down to the end depth. When the whole range lies between two readings, the
    // loop above adds nothing and this is also the first piece, which then has to set the minimum
    // and maximum.
    piece(readings[b - 1].radius, end, a == b);

    // Doubles the radius and changes metres to the channel's units: 0.1 m becomes 200 mm, 20 cm or
    // 7.874 inches.
    double toDiameter = 1;
    if (units == CaliperUnits::Millimetres) toDiameter = 2000;
    if (units == CaliperUnits::Centimetres) toDiameter = 200;
    if (units == CaliperUnits::Inches) toDiameter = 2 * 39.37;
    // A plain mean over the b - a + 1 pieces, not weighted by their lengths.
    v.meanDiameter = radiusSum / double(b - a + 1) * toDiameter;
    v.minDiameter = minRadius * toDiameter;
    v.maxDiameter = maxRadius * toDiameter;
    return v;
}

QStringList holeVolumeLines(const HoleVolume& v, const QString& unitsText,
                            const QString& depthUnits) {
    const QString u = unitsText.toLower();
    return {
        "Hole volume is " + Format(v.volume, "###,##0.00") + " cu.metres",
        "or " +
            Format(v.volume * FeetPerMetreToThreeFigures * FeetPerMetreToThreeFigures *
                       FeetPerMetreToThreeFigures,
                   "###,##0.00") +
            " cu.feet",
        "Average hole diameter is " + Format(v.meanDiameter, "###0.00") + " " + u,
        "Min hole diameter is " + Format(v.minDiameter, "###0.00") + " " + u + " at " +
            Format(v.minDepth, "###,##0.00") + " " + depthUnits,
        "Max hole diameter is " + Format(v.maxDiameter, "###0.00") + " " + u + " at " +
            Format(v.maxDepth, "###,##0.00") + " " + depthUnits,
    };
}

// Gives the factor for a change between two different known units, such as 25.4 from inches to
// millimetres. Unknown units, or an option equal to the present units, give nothing to change.
std::optional<CaliperUnitChange> caliperUnitChange(std::optional<CaliperUnits> units,
                                                   CaliperUnits option) {
    using U = CaliperUnits;
    const struct {
        U from;
        U to;
        double factor;
    } table[] = {
        {U::Millimetres, U::Centimetres, 0.1},  {U::Millimetres, U::Inches, 0.1 / 2.54},
        {U::Centimetres, U::Millimetres, 10.0}, {U::Centimetres, U::Inches, 1.0 / 2.54},
        {U::Inches, U::Millimetres, 25.4},      {U::Inches, U::Centimetres, 2.54},
    };
    for (const auto& row : table)
        if (units == row.from && option == row.to) return CaliperUnitChange{row.factor, row.to};
    return std::nullopt;
}

void changeCaliperUnitsBytes(QByteArray& bytes, int channel, const CaliperUnitChange& change) {
    RunToolRecord tool = recordAt<RunToolRecord>(bytes, runfile::ToolRecordOffset);
    RunCalibrationRecord cal = recordAt<RunCalibrationRecord>(bytes, runfile::CalibrationOffset);
    const size_t c = size_t(channel - 1);
    tool.ChannelUnits[c] = caliperUnitsField(change.units);
    // A fit of order n has n + 1 coefficients. Scaling every one scales the whole result: 5 and 2
    // with the factor 0.1 become 0.5 and 0.2, so readings come out in the new units.
    const int terms = std::min<int>(cal.FitOrder[c] + 1, runfile::MaxChannels);
    for (int k = 1; k <= terms; ++k) cal.Coefficients[c][size_t(k - 1)] *= change.factor;
    // Both records were edited as copies, so both must be written back; the units' name and the
    // coefficients have to change together.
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
