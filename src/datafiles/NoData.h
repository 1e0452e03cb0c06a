#pragma once
// What "no data" is in a run file and in the loaded-log store, and how a value is kept apart
// from it.
//
// A run file marks no data with its hole header's NullValue, as stored: a channel's Long (or a
// trailer value) equal to it, compared before any scaling, in every version; and every log but
// the depth and the speed of a scan whose time step is not above 0. Every other Long is a value:
// in a file that stores hundredths, -100 is the value -1.00, while -1 (which would be -0.01) is no
// data. (A run converted from a Ruvo log earlier holds its no data as the NullValue times 100:
// convertedNoData.) The loaded-log store holds no data as the null (NullValue as a Single), in the
// value as read and the current value alike, and never holds a value as it. No writer stores a
// value as the null.

#include <QtGlobal>

struct RunFileHeader;
struct RunHoleHeader;

// The Long that marks no data in a run file's sensor channels besides its NullValue: in a file
// converted from a Ruvo log ("OLD RUVO") that stores hundredths, the NullValue times 100 (-999900
// for -9999), as conversions stored a Ruvo no data before they stored the NullValue itself; no
// value of a Ruvo log is converted to it. In every other file the NullValue itself.
qint32 convertedNoData(const RunFileHeader& file, const RunHoleHeader& hole);

// The side of a null a value is kept on where it would be taken for the null: its own side, and
// for the null itself the side towards zero (below a null of 0). +1 above the null, -1 below.
int sideApartFromNull(double value, double nullValue);

// A value as the loaded-log store holds it: the value itself, or, where it equals the store's
// null, the next Single away from zero (a value of -1.00 in a file whose null is -1 is held as
// -1.0000001), which reads, rounds and is written with up to 7 figures as the value itself.
float heldApartFromNull(float value, float nullValue);

// The whole number a value is stored as in a channel's Long, given the value in the Long's units
// (times 100 in a file that stores hundredths): the nearest (halves to even), or, where that is
// the null, the next one on the value's side (sideApartFromNull): -0.01 is stored as 0 and
// -0.014 as -2 in a file whose null is -1. A value that is no number stays one; the caller checks
// that the result fits a Long.
double storedApartFromNull(double units, qint32 nullValue);
