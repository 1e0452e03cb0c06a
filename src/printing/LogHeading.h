#pragma once
// A plot log's heading on the printout and in its preview: the log's name above the heading's
// line, its two scale values at the line's ends and its units between them below it. Each of the
// four is shown whole (a name cut only so far as it still tells its log from the others), in a
// type no smaller than can be read on the paper, and none over another: a narrow track takes a
// smaller type, then more lines below its line, and the headings stand as far apart as the
// tallest of them needs.

#include <QString>

#include <functional>
#include <vector>

namespace platform {
struct PrinterInfo;
}

// The type of a printed heading's name, units and scale values, in points.
inline constexpr double kHeadingPoints = 10.0;
// The least type a heading takes: 6 points, the type of the printout's own foot line (page number
// and file name), whose capitals stand 1.5 mm high. A smaller type is not read from a printed log
// at arm's length; a heading that does not fit in it takes more lines rather than less type.
inline constexpr double kLeastHeadingPoints = 6.0;
// A heading's name stands a millimetre above its line and its units and scale values a millimetre
// below it, each a line of the heading's type some 4 mm high: a heading takes some 10 mm down the
// page. Headings stacked over a panel stand at least this far apart (mm); headings that take more
// lines stand further apart, as their block needs (PlotHeadings::lines).
inline constexpr float kHeadingPitchMm = 11.0f;
// The end ticks of a heading's line rise this far (mm) above it and reach kEndTickBelowMm below
// it, as its scale ticks do: no further, where they would stand on the first sign of the left
// scale value ("-100" reading as a corner and 100).
inline constexpr float kEndTickAboveMm = 3.0f;
inline constexpr float kEndTickBelowMm = 0.5f;
// The name keeps this far (mm) inside the end ticks, which rise beside it; its letters' own
// margins add to that. No more, as every millimetre less of a track cuts more names short.
inline constexpr float kHeadingInsetMm = 0.3f;

// Plot log i's units as its heading shows them: "CPS" for a log plotted in counts per second.
QString headingUnits(int i);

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

// How a heading's texts measure: a text's width and a line's height (mm) in a type of `points`.
struct HeadingType {
    std::function<double(double points, const QString& text)> width;
    std::function<double(double points)> height;
};
// The printer's own type: Arial, as the printout writes its headings.
HeadingType printerHeadingType(const platform::PrinterInfo& printer);

// A name as its heading shows it, in a type of `points`.
struct FittedName {
    QString text;
    double points = kHeadingPoints;
    bool fits = true;  // within its room; else it stands above the end ticks
};
// The names of headings `rooms` mm wide (the room between the end ticks), names[k] in rooms[k]:
// each whole in the largest type down to the least in which it fits; else, in the least type,
// cut short so far as it still tells its log from every other of `names`: its beginning alone
// where no other name begins so, else with its run whole ("GA (GAM_02)"), else its beginning and
// its end ("NEA...12", "...12"), the longest that fits. Where no such cut fits, the shortest; it
// does not fit (`fits` false). Logs of the same name and run are one log plotted twice.
std::vector<FittedName> fittedLogNames(const std::vector<PrintedLogName>& names,
                                       const std::vector<double>& rooms, const HeadingType& type);

// One text of a heading: its box in mm, x from the track's left end and y from the heading's line
// (negative above it).
struct HeadingText {
    QString text;
    double points = kHeadingPoints;
    double x = 0, y = 0, width = 0, height = 0;
    double right() const { return x + width; }
    double bottom() const { return y + height; }
};
// A heading's four texts on a track `trackMm` wide, and how far they reach above and below its
// line (mm, both positive).
struct HeadingLayout {
    HeadingText name, units, lhs, rhs;
    double above = 0, below = 0;
};
// The heading of a track `trackMm` wide with its fitted name, units and scale values: the name
// centred above the line, its bottom a millimetre above it (above the end ticks when it does not
// fit between them); below the line, from a millimetre under it, the left value from the track's
// left end and the right value ending a millimetre short of its right end, the units centred
// between them, a blank's width at least apart, in one line in the largest type down to the least
// in which they fit (the units centred in the room between the values where the track's centre
// would put them against one); else the values in one line and the units in a second, centred;
// else the left value, the right value and the units each in a line of its own, in the largest
// type in which each fits the track (the least: a text wider than the track keeps its own end at
// its end of the track and reaches past the other, over no other text of the heading).
HeadingLayout layOutHeading(double trackMm, const FittedName& name, const QString& units,
                            const QString& lhs, const QString& rhs, const HeadingType& type);

// The headings of plot logs 1 to PlotLogCount as the printout lays them out (plot log i as element
// i - 1), each on its own track's width, in `type`, and their rows: on one panel a row a log, on
// two (`twoPanels`) each panel's logs stacked upwards from the panels' top in list order. Each row
// stands below the one above it as far as its texts need, kHeadingPitchMm at least, so that no
// heading's texts reach the next row's name or end ticks; the panels' top as far below the last.
struct PlotHeadings {
    std::vector<HeadingLayout> logs;
    std::vector<int> rowOfLog;  // plot log i's row as element i - 1, the top row 0
    std::vector<double> lines;  // each row's line, mm below the top row's
    double height = 0;          // mm from the top row's line to the panels' top
    // Each log's row's room, summed over the logs: as much as `height` on one panel, more on two
    // (the preview's two-panel legend block and Print on one page keep a row's room a log).
    double perLog = 0;
    double above = 0, below = 0;  // how far the tallest texts reach above and below their lines
};
PlotHeadings plotHeadings(const HeadingType& type, bool twoPanels);
