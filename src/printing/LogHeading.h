#pragma once
// The texts under a plot log's heading line: its units between the two scale values. A narrow
// track has little room for the three; the values are what a reader of the log needs, so the
// units give way to them, whole, and the values take a smaller type rather than print over each
// other.

#include <QString>

#include <functional>
#include <vector>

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
// A heading's name stands a millimetre above its line and its units and scale values a millimetre
// below it, each a line of the heading's type some 4 mm high: a heading takes some 10 mm down the
// page. Headings stacked over a panel stand this far apart (mm), so that no heading's texts reach
// into the next one's, on the page and in its preview alike.
inline constexpr float kHeadingPitchMm = 11.0f;
// The end ticks of a heading's line rise 3 mm above it and reach this far (mm) below it, as its
// scale ticks do: no further, where they would stand on the first sign of the left scale value
// ("-100" reading as a corner and 100).
inline constexpr float kEndTickBelowMm = 0.5f;
// The name keeps this far (mm) inside the end ticks, which rise beside it; its letters' own
// margins add to that. No more, as every millimetre less of a track cuts more names short.
inline constexpr float kHeadingInsetMm = 0.3f;

// A plot log's name as a printout names it: in a merged file, where logs of several runs among
// the plotted logs share a name, with the log's run (`run` empty for any other log).
struct PrintedLogName {
    QString name;  // trimmed
    QString run;
    // The name, and its run besides where it has one: "GAMMA (GAM_02)".
    QString text() const;
};
// The names of plot logs 1 to PlotLogCount (at most 20) as the printout of the loaded run file
// names them, plot log i as element i - 1.
std::vector<PrintedLogName> printedLogNames();
// The longest text of `n` that `fits`: the whole text; else the name cut short, its run kept
// whole; else the run alone, "(GAM_02)"; else (no run, or not even the run fits) the longest
// beginning of the whole text, which may be empty.
QString fittedLogName(const PrintedLogName& n, const std::function<bool(const QString&)>& fits);
// The type of the heading's name (points): the heading's own; for a log named by its run where
// not even the run fits at it (a narrow track), the largest whole size below it, down to `least`,
// at which the fitted name (fittedLogName) still shows its run whole, so that repeated logs never
// print as the same cut name ("GAMMA (G" five times); the heading's own when none does. `fits`
// tells whether a text at a size fits the track.
double logNamePoints(const PrintedLogName& n,
                     const std::function<bool(double points, const QString&)>& fits, double least);
// The least type the scale values take: small, but it still reads on the page, where two values
// run into one do not (an ELK run's eight logs and the tool current on two panels put seven on
// 12.5 mm tracks, whose "-32768" and "32767" need 5 points).
inline constexpr double kLeastScaleValuePoints = 4.0;

// The type size of a heading's two scale values: the heading's own, or the largest whole size
// below it, down to `least`, in which the left value, a blank and the right value fit in `room`
// (from the left value's start to the right value's end); the least when none does. `width`
// measures a text at a size in the same units as `room`.
double scaleValuesPoints(const QString& lhs, const QString& rhs, double room,
                         const std::function<double(double points, const QString&)>& width,
                         double least = kLeastScaleValuePoints);
