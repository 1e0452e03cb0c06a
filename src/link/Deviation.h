#pragma once
// The deviation and magnetics tool ("K305") sends three magnetic and three gravity components.
// From them every decoded scan gets its magnetic azimuth (with the magnetic declination added),
// inclination and total field, and the east and north step of the hole path for one depth sample.
//
// Channel values are stored x 10000: the routines scale their inputs by 0.0001 into single
// precision and their results by 10000. Angles are in degrees. The named routines read the scan
// being decoded (`decodedScan().ScanRaw`: 1-3 magnetic, 4-6 gravity, 7 azimuth, 8 inclination)
// and the run's settings; the plain functions below them take their inputs as arguments.

#include <QtGlobal>

#include "state/DecodedScan.h"

// Azimuth x 10000 from ScanRaw(1..6) and the run's magnetic declination.
void CalcAzimuth(float& result);
// Inclination x 10000 from ScanRaw(4..6): (theta - 90 degrees), theta the angle from the tool axis.
void CalcInclination(float& result);
// Total magnetic field x 10000 from ScanRaw(1..3).
void CalcTotalMag(float& result);
// The east and north step of one depth sample, metres x 10000, from ScanRaw(7) and ScanRaw(8),
// the sampling method, interval and logging direction, and the scans already in the live ring.
void CalcHoleEastNorth(qint32& east, qint32& north);

namespace deviation {

// A scan's channel values as ScanRaw holds them (raw(1)..raw(6) read).
using ScanValues = OneBased<float, DecodedScan::MaxChannels>;
float azimuth(const ScanValues& raw, float declination);
float inclination(const ScanValues& raw);
float totalMagnetic(const ScanValues& raw);

struct Step {
    qint32 east = 0;
    qint32 north = 0;
};
// azimuth and inclination x 10000 (ScanRaw(7), ScanRaw(8)); samplingInterval in cm.
Step holeEastNorth(float azimuth, float inclination, bool depthSampling, float samplingInterval,
                   bool logDirectionUp, qint32 ringCount);

}  // namespace deviation
