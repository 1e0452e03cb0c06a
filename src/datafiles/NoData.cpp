/*
 * Tells which Longs mark no data in a run file and moves real values off the null: a Single goes
 * to its neighbour away from zero, a Long to the next whole number on the side where its unrounded
 * value lies.
 */
#include "datafiles/NoData.h"

#include <cmath>
#include <limits>

#include "datafiles/RunFileRecords.h"
#include "platform/Numbers.h"

qint32 convertedNoData(const RunFileHeader& file, const RunHoleHeader& hole) {
    const bool converted = runFileKindOfField(hole.FileKind.str()) == RunFileKind::OldRuvo;
    if (!converted || file.version() <= 1.99f) return hole.NullValue;
    return qint32(hole.NullValue) * 100;
}

RunFileNoData runFileNoData(const RunFileHeader& file, const RunHoleHeader& hole) {
    return {hole.NullValue, convertedNoData(file, hole)};
}

int sideApartFromNull(double value, double nullValue) {
    if (value != nullValue) return value > nullValue ? 1 : -1;
    return nullValue < 0.0 ? 1 : -1;
}

float heldApartFromNull(float value, float nullValue) {
    if (!isNoData(value, nullValue)) return value;
    const float away = std::numeric_limits<float>::infinity();
    return std::nextafter(nullValue, nullValue < 0.0f ? -away : away);
}

double storedApartFromNull(double units, qint32 nullValue) {
    const double whole = roundHalfEven(units);
    if (whole != double(nullValue)) return whole;
    // The side comes from the unrounded units: with a null of -1, -1.4 becomes -2 and -0.6 becomes
    // 0.
    return whole + double(sideApartFromNull(units, double(nullValue)));
}
