#pragma once
// The texts under a plot log's heading line: its units between the two scale values. A narrow
// track has little room for the three; the values are what a reader of the log needs, so the
// units give way to them.

#include <QString>

#include <functional>

// Plot log i's units as its heading shows them: "CPS" for a log plotted in counts per second.
QString headingUnits(int i);

// The units as they fit centred between x1 and x2 (the track's ends) without touching the left
// scale value, which ends at leftEnd, nor the right one, which starts at rightStart: cut from
// their end, one character at a time, until they stand at least `gap` clear of both, or dropped
// (empty) when not even their first character does. `width` measures a text in the same units
// as the positions.
QString unitsClearOfScaleValues(const QString& units, double x1, double x2, double leftEnd,
                                double rightStart, double gap,
                                const std::function<double(const QString&)>& width);
