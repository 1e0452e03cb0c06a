#pragma once
// The caliper log of a run file: which channel holds it, the hole volume and the average,
// smallest and largest hole diameter between two depths, and the change of the channel's unit
// (its unit text and calibration coefficients; the recorded scans stay as they are).

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "core/Settings.h"
#include "datafiles/CaliperUnits.h"
#include "datafiles/RunFileRecords.h"
#include "review/RunFileChange.h"

// The caliper channel of a run file: the last channel named "CALIPER".
struct CaliperChannel {
    int channel = 0;  // 1 to 20
    // Its units as its unit text names them (none: a unit not known), and as the window shows
    // them: "MMS", "CMS", "INCHES", or else the unit text in capitals.
    std::optional<CaliperUnits> units;
    QString unitsText;
    float offset = 0.0f;      // sensor offset, centimetres
    bool calibrated = false;  // the channel has a calibration source
    QString calType;          // the kind of its calibration
};
std::optional<CaliperChannel> caliperChannelOf(const RunToolRecord& tool,
                                               const RunCalibrationRecord& calibration);

// A unit text as the caliper functions name it: "INCHES", "MMS", "CMS", or itself in capitals.
QString normalisedCaliperUnits(const QString& unitText);

// A caliper value to the hole radius in metres (0 for a unit not known).
double caliperRadiusFactor(std::optional<CaliperUnits> units);

// The depth unit of a run file as the caliper functions read its word: "Metres" or "Feet", outer
// blanks aside, as every reader of run files reads it; nothing for any other word, whose depths
// give no volume (depthUnitsRefusal).
std::optional<DepthUnits> caliperDepthUnitsOf(const QString& fileUnits);

// The sensor offset (centimetres) in the file's depth unit.
double caliperOffsetInDepthUnits(float offsetCm, DepthUnits depthUnits);

// A depth of the caliper log as the window shows it and compares a typed depth with it: a scan's
// depth as the file holds it (thousandths of its unit) with the sensor offset (in that unit), as
// a Single, as a typed depth is read. A range end and the reading of the same scan are one Single.
float caliperDepth(qint32 storedThousandths, double offset);

// The same from a depth loaded from the file (a Single of its stored thousandths).
float caliperDepthOfLoaded(float loadedDepth, double offset);

// The text a depth box is filled with: the log's start (`start`) or end formatted "####0.00",
// moved a hundredth inwards when the rounding took it outside the log (a start rounded down, an
// end rounded up), so the depths the window fills in are always ones it accepts.
QString caliperDepthBoxText(float depth, bool start);

// One caliper reading: the depth (sensor offset included, in the file's unit) and the radius (m).
struct CaliperReading {
    double depth = 0;
    double radius = 0;
};

// The hole between two depths; diameters in the channel's unit, depths in the file's unit.
struct HoleVolume {
    double volume = 0;  // cubic metres
    double meanDiameter = 0, minDiameter = 0, maxDiameter = 0;
    double minDepth = 0, maxDepth = 0;
};

// The volume of the hole from start to end depth over readings in increasing depth: each reading
// stands for the hole from the reading before it (or the start depth) down to its own depth; the
// last reading above the end depth stands for the rest. Nothing, with the operator's line in
// `refusal`, when the start is below the end or no reading lies above the end depth.
std::optional<HoleVolume> holeVolume(const std::vector<CaliperReading>& readings, double start,
                                     double end, DepthUnits depthUnits,
                                     std::optional<CaliperUnits> units, QString& refusal);

// The five result lines, as the window shows them (`unitsText` as the channel's).
QStringList holeVolumeLines(const HoleVolume& v, const QString& unitsText,
                            const QString& depthUnits);

// The factor and new units of a change from `units` to the option chosen; nothing for the option
// of the present unit or a unit outside the three.
struct CaliperUnitChange {
    double factor = 1;
    CaliperUnits units = CaliperUnits::Millimetres;
};
std::optional<CaliperUnitChange> caliperUnitChange(std::optional<CaliperUnits> units,
                                                   CaliperUnits option);

// The change in a whole run file's bytes: the channel's unit text, and its calibration
// coefficients multiplied by the factor.
void changeCaliperUnitsBytes(QByteArray& bytes, int channel, const CaliperUnitChange& change);

// The change written to the run file at path, through the same whole-file write as every other
// change of a recorded run; a read-only or unreadable file is refused with a message.
RunFileChangeResult changeCaliperUnits(const QString& path, int channel,
                                       const CaliperUnitChange& change);
