#pragma once
// The texts under a plot log's heading line: its units between the two scale values. A narrow
// track has little room for the three; the values are what a reader of the log needs, so the
// units give way to them, whole, and the values take a smaller type rather than print over each
// other.

#include <QString>

#include <functional>

// Plot log i's units as its heading shows them: "CPS" for a log plotted in counts per second.
QString headingUnits(int i);

// The units centred between x1 and x2 (the track's ends) when they stand at least `gap` clear of
// the left scale value, which ends at leftEnd, and of the right one, which starts at rightStart;
// otherwise none (empty): units are shown whole or not at all, since a part of them ("CP", "m"
// of "mA") reads as other units. `width` measures a text in the same units as the positions.
QString unitsClearOfScaleValues(const QString& units, double x1, double x2, double leftEnd,
                                double rightStart, double gap,
                                const std::function<double(const QString&)>& width);

// The type of a printed heading's name, units and scale values, in points.
inline constexpr double kHeadingPoints = 10.0;
// The least type the scale values take.
inline constexpr double kLeastScaleValuePoints = 6.0;

// The type size of a heading's two scale values: the heading's own, or the largest whole size
// below it, down to kLeastScaleValuePoints, in which the left value, a blank and the right value
// fit in `room` (from the left value's start to the right value's end); the least when none does.
// `width` measures a text at a size in the same units as `room`.
double scaleValuesPoints(const QString& lhs, const QString& rhs, double room,
                         const std::function<double(double points, const QString&)>& width);
