#pragma once
// The numbers of the print settings that a printed page can use. Read from a print settings record
// or template, a number outside them (a damaged disk, a foreign file) is read as a new run file's
// record holds it; typed into a box of the print window, it is refused.

#include <QString>

#include <functional>
#include <limits>
#include <optional>

#include "core/BoxNumbers.h"
#include "platform/PaperFactors.h"
#include "state/PrintState.h"

// Millimetres of paper in the unit the print's widths, divisions and scales count in: an inch when
// it counts in inches, else a centimetre (seconds per centimetre count in centimetres too).
using platform::kMmPerInch;
constexpr double kMmPerCm = 10.0;
constexpr double paperUnitMm(std::optional<PrintUnits> units) {
    return units == PrintUnits::Inches ? kMmPerInch : kMmPerCm;
}
// The same as a Single, for the page's sums worked in Singles.
constexpr float paperUnitMmSingle(std::optional<PrintUnits> units) {
    return float(paperUnitMm(units));
}
static_assert(paperUnitMmSingle(PrintUnits::Inches) == float(kMmPerInch));

// The most paper a printout may take: a kilometre (100,000 cm), over three thousand pages and
// more than a box of fan-fold paper. Each page draws every log's whole trace, a point every
// 0.25 mm, four million of them a log at this length; at a fine scale a long run asks for more
// (150,000 s at 0.01 s a centimetre is 150 km of paper), which no printout is made of.
constexpr double kMostPrintedMm = 1.0e6;

// The most lines one family of grid lines (minor or major, across or down) draws on the page
// preview: more than any grid asks for (2000 on a 287 mm page are 0.14 mm apart, finer than the
// preview's pixels), and a damaged record's division of a millionth cannot stall the preview.
// The printout draws no more than the page has device pixels.
constexpr int kMaxGridLines = 2000;

// What a number of the print settings stands for.
enum class PageNumber {
    Range,       // an end of the printed range: metres, feet or seconds
    Scale,       // the vertical scale: n of 1:n, feet per inch or seconds per centimetre
    Width,       // a panel or depth track width, or a track's edge, in horizontal units
    Division,    // a grid division on the paper, in its units
    Value,       // a log's value at a track's edge
    Offset,      // a log's sensor offset, in metres
    Annotation,  // the depth annotation: a depth printed every so many major divisions
    Panel,       // the panel a log is printed in
    Filter,      // a log's filter length, in points
    CircleSize,  // the offset the bullseye plot's outer ring stands for, metres
};

// The limits are Singles, as the record stores the numbers: a number typed at a limit is read back
// from the record as it was typed.
struct PageLimits {
    float least, most;
};

constexpr PageLimits pageLimits(PageNumber kind) {
    constexpr float any = std::numeric_limits<float>::max();
    switch (kind) {
        // Ten million: a time-sampled run's seconds pass 100,000 (30,000 scans 5 s apart are
        // 150,000 s), and the labels and the reserved annotation width are sized to the number
        // printed. A range to 1e15 is none a log reaches.
        case PageNumber::Range:
            return {-10000000.0f, 10000000.0f};
        // From 0.01 (a hundredth of a second to the centimetre sets the scans of the finest time
        // sampling, a hundredth of a second, a centimetre apart) to 1:100,000, a kilometre of log
        // on a centimetre of paper. A scale of a millionth, which no log asks for, is none; the
        // length a scale gives the printout is bounded where the log is printed.
        case PageNumber::Scale:
            return {0.01f, 100000.0f};
        // 1000 units (10 m, or 25.4 m, of paper) are wider than any page, and their device pixels
        // still fit an int on a printer of 9600 dpi (9.6 million).
        case PageNumber::Width:
            return {-1000.0f, 1000.0f};
        // Grid lines 0.1 mm apart (0.254 mm in inches) are as close as a printer's pen can draw
        // them apart: a page holds at most ten rows a millimetre, where a division of 1e-45 holds
        // billions, or none a loop can step to. At most a width, as a division is a length across
        // the page as well.
        case PageNumber::Division:
            return {0.01f, 1000.0f};
        // As far either way of the tool's reference as a run file's channel may hold it (the
        // reader refuses a run file whose channel is offset farther): an offset of 1e38 moves
        // every value of the log off any page and prints across the header's columns.
        case PageNumber::Offset:
            return {float(-MaxSensorOffsetCm / 100.0), float(MaxSensorOffsetCm / 100.0)};
        // The record keeps it as an Integer; a depth is printed at most at every major division.
        case PageNumber::Annotation:
            return {1.0f, 32767.0f};
        // The first panel, or the second of the two-panel style.
        case PageNumber::Panel:
            return {1.0f, 2.0f};
        // A length of 1 or less filters nothing (the box shows 0 for a log with no filter), as
        // far below as above; the record keeps the length in four characters, and a longer
        // filter smooths a log past reading.
        case PageNumber::Filter:
            return {-99.0f, 99.0f};
        // A ring of 0 draws the rings with no path; at most as far as the main screen's plan.
        case PageNumber::CircleSize:
            return {0.0f, float(boxLimits(BoxNumber::CircleSize).most)};
        case PageNumber::Value:
            break;
    }
    return {-any, any};
}

// No number (NaN) and the infinities are never within the limits.
constexpr bool pageCanUse(PageNumber kind, double v) {
    const PageLimits l = pageLimits(kind);
    return v >= double(l.least) && v <= double(l.most);
}

// Refuses a number typed for a box of the print window (`box` names it: "the panel width") that a
// page cannot use: the operator is told the limit it passes in a box titled `title` ("Please enter
// a number of at most 1000 for the panel width."). False, telling nothing, when the page can use
// it.
bool refusedForThePage(PageNumber kind, double typed, const char* box, const QString& title);

// A number typed into a box of the print window, read whole (`readTypedNumber`), or nothing when
// a page cannot use it. An index box takes a count of divisions `per` units of the value long,
// the value `per` times the index within the limits. An empty width or index box reads as 0, as
// it always did (no lithology column, an automatic depth track).
std::optional<double> usablePageBoxNumber(PageNumber kind, const QString& text, double per = 1.0);
// The same, telling the operator what the box (`box`: "the depth track width") takes in a
// message box titled `title`: "Please enter a number of at most 1000 for the depth track width.",
// and for a text that is no number "Please enter a number from -1000 to 1000 for the depth track
// width.". The caller keeps the value in force.
std::optional<double> pageBoxNumber(PageNumber kind, const QString& text, const QString& box,
                                    const QString& title, double per = 1.0);
// What refuses a paste or a drop into a box of the print window whose key filter would change it
// (`pasteRefusal`): a message box titled `title`, as `pageBoxNumber` tells a refusal.
std::function<void(const QString& pasted)> pagePasteRefuser(PageNumber kind, const QString& box,
                                                            const QString& title);
// The number of a box while a page can use it, else `inForce`: the value the record, the range
// and the printout take from a box typed into and not applied.
double pageBoxValue(PageNumber kind, const QString& text, double inForce);
