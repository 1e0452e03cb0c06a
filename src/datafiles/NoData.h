#pragma once
// What "no data" is in a run file and in the loaded-log store, and how a value is kept apart
// from it: the one place that asks "is this no data?" (isNoData) and that puts a value in the
// store (heldApartFromNull) or in a run file's Long (storedApartFromNull). Nothing else compares a
// value with a null (a layout test finds a comparison made by hand).
//
// A run file marks no data with its hole header's NullValue, as stored: a channel's Long (or a
// trailer value) equal to it, compared before any scaling, in every version; and every log but
// the depth and the speed of a scan whose time step is not above 0. Every other Long is a value:
// in a file that stores hundredths, -100 is the value -1.00, while -1 (which would be -0.01) is no
// data. (A run converted from a Ruvo log earlier holds its no data as the NullValue times 100:
// convertedNoData.) The loaded-log store holds no data as the null (NullValue as a Single), in the
// value as read and the current value alike, and never holds a value as it: not a reading, a
// calibrated value, a mean, a typed value nor a standing winch's speed of 0 in a run whose null
// is 0. Only the depth, the place of a scan, is held as read: no reader asks whether it is no
// data. No writer stores a value as the null.

#include <QtGlobal>

#include <type_traits>

struct RunFileHeader;
struct RunHoleHeader;

// The Long that marks no data in a run file's sensor channels besides its NullValue: in a file
// converted from a Ruvo log ("OLD RUVO") that stores hundredths, the NullValue times 100 (-999900
// for -9999), as conversions stored a Ruvo no data before they stored the NullValue itself; no
// value of a Ruvo log is converted to it. In every other file the NullValue itself.
qint32 convertedNoData(const RunFileHeader& file, const RunHoleHeader& hole);

// ---- is this no data?

// How a run file marks no data in its channels and trailer values, from its own headers: its
// NullValue, and convertedNoData (the NullValue again in every file but an earlier conversion's).
struct RunFileNoData {
    qint32 nullValue = -1;
    qint32 converted = -1;
};
RunFileNoData runFileNoData(const RunFileHeader& file, const RunHoleHeader& hole);

// Whether a channel's or a trailer value's Long, as a run file stores it, is no data in a scan
// whose time step (0.0001 s) is `timeStep`: a time step not above 0, or the Long one of the file's
// marks of no data, compared before any scaling. The depth and the speed are never no data. Takes
// one Long, or vectors of Longs and time steps lane by lane (the loader's), a lane all ones where
// it is no data.
template <class Long, class Step>
inline auto isNoData(Long stored, Step timeStep, const RunFileNoData& marks) {
    if constexpr (std::is_arithmetic_v<Long>)
        return timeStep < 1 || stored == marks.nullValue || stored == marks.converted;
    else
        return (timeStep < 1) | (stored == marks.nullValue) | (stored == marks.converted);
}

// Whether a value of the loaded-log store is no data: it equals the store's null
// (LoadedNullValue). Nothing else is, since no value is held as it (heldApartFromNull). So too for
// a run file's Long that a reader has already told by the file's marks (each no data made the
// NullValue), and for a table that keeps its own mark of no data by the same rule (the monitor
// trace's -1, a LAS cell's text against the text of its file's NULL).
template <class Value, class Null>
inline bool isNoData(const Value& value, const Null& null) {
    return value == null;
}

// ---- put this value in the store (or in a file)

// The side of a null a value is kept on where it would be taken for the null: its own side, and
// for the null itself the side towards zero (below a null of 0). +1 above the null, -1 below.
int sideApartFromNull(double value, double nullValue);

// A value as the loaded-log store holds it: the value itself, or, where it equals the store's
// null, the next Single away from zero (a value of -1.00 in a file whose null is -1 is held as
// -1.0000001), which reads, rounds and is written with up to 7 figures as the value itself. Every
// value put in the store goes through it.
float heldApartFromNull(float value, float nullValue);
// The same lane by lane, with `apart` the Single a value equal to `null` is held as
// (heldApartFromNull(null, null)): for a loader that works on many values at a time.
template <class Values>
inline Values heldApartFromNull(Values value, Values null, Values apart) {
    return value == null ? apart : value;
}

// The whole number a value is stored as in a channel's Long, given the value in the Long's units
// (times 100 in a file that stores hundredths): the nearest (halves to even), or, where that is
// the null, the next one on the value's side (sideApartFromNull): -0.01 is stored as 0 and
// -0.014 as -2 in a file whose null is -1. A value that is no number stays one; the caller checks
// that the result fits a Long.
double storedApartFromNull(double units, qint32 nullValue);
