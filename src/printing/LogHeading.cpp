/*
 * Measures and places the texts of the plotted logs' headings, in millimetres, and draws nothing
 * itself. The work comes together in plotHeadings: it takes the names from the shared print state
 * and the loaded file's runs, fits them to the track widths, lays out each heading by itself, then
 * spaces the rows by what those layouts need. Names are fitted as a group because how far one may
 * be cut depends on the others. Text is measured only through the HeadingType handed in, so the
 * layout follows whatever type the caller supplies. The print state and run file must be filled in
 * before the names are asked for.
 */
#include "printing/LogHeading.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "datafiles/LoadedLogStore.h"
#include "datafiles/LogNames.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/PageNumbers.h"
#include "printing/PrintPage.h"
#include "state/PrintState.h"

namespace {

// The mark of a name cut between its beginning and its end.
const QString kCut = QStringLiteral("\u2026");
// How far apart (mm) the texts of two rows of headings stand at least.
constexpr double kRowGapMm = 0.5;

// The type sizes a heading tries, largest first.
template <class Try>
std::optional<double> largestType(Try&& fits) {
    // Whole points only: 10, 9, 8, 7, 6, with the least size itself tried. The first success wins,
    // so `fits` need not hold at every smaller size.
    for (double points = kHeadingPoints; points >= kLeastHeadingPoints; points -= 1.0)
        if (fits(points)) return points;
    return std::nullopt;
}

}  // namespace

QString headingUnits(int i) {
    const QString units = printState().PlotLogUnits(i).trimmed();
    // The match is exact and on the trimmed text, so any other spelling of the units goes through
    // as written.
    return units == QLatin1String("counts/sec") ? QStringLiteral("CPS") : units;
}

QString PrintedLogName::text() const {
    return run.isEmpty() ? name : nameWithRun(name, run);
}

std::vector<PrintedLogName> printedLogNames() {
    const PrintState& ps = printState();
    const RunFileRecords& r = runFileRecords();
    const std::vector<QString> runsOfFile =
        mergedRuns(r.HoleHeaderRec, r.HistoryRec, loadedLogStore());
    // The clamp keeps a count below 0 or above kMaxPlotLogs from indexing outside the plot log
    // entries.
    const int count = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    std::vector<QString> names, runs;
    for (int i = 1; i <= count; ++i) {
        names.push_back(ps.PlotLogName(i).trimmed());
        // A plot log's channel (negative for its counts) is the store's log after it.
        runs.push_back(runOfLog(runsOfFile, std::abs(int(ps.PlotLogChannel(i))) + 1));
    }
    // Needs the complete lists, since whether a name takes its run depends on the other plotted
    // names. Where it does not, the run is left empty below and text() gives the name alone.
    const std::vector<bool> byRun = namedByRun(names, runs);
    std::vector<PrintedLogName> printed;
    for (size_t k = 0; k < names.size(); ++k)
        printed.push_back({names[k], byRun[k] ? runs[k] : QString()});
    return printed;
}

HeadingType printerHeadingType(const platform::PrinterInfo& printer) {
    // Shared because both functions returned below hold the measuring canvas, which must live on
    // after this function returns.
    auto measure = std::make_shared<platform::Canvas>(0, 0);
    const double tppY = printer.TwipsPerPixelY();
    const PrintPage page = PrintPage::of(*measure, printer);
    // Pixels per millimetre: dividing a measured extent by these gives the millimetres that the
    // layout works in.
    const float pxX = page.pxX, pxY = page.pxY;
    const auto extent = [measure, tppY](double points, const QString& text) {
        platform::LOGFONT lf;
        lf.lfFaceName = QStringLiteral("Arial");
        SelectedForStep font(*measure, printFont(lf, points, false, tppY));
        return measure->GetTextExtentPoint32(text);
    };
    return {[extent, pxX](double points, const QString& text) {
                return double(extent(points, text).cx) / double(pxX);
            },
            [extent, pxY](double points) {
                return double(extent(points, QStringLiteral("Ag")).cy) / double(pxY);
            }};
}

std::vector<FittedName> fittedLogNames(const std::vector<PrintedLogName>& names,
                                       const std::vector<double>& rooms, const HeadingType& type) {
    // All whole names are gathered before any is fitted, because a cut name is compared with the
    // later names as well as the earlier ones.
    std::vector<QString> wholeNames;
    for (const PrintedLogName& n : names) wholeNames.push_back(n.text());
    std::vector<FittedName> fitted;
    for (size_t k = 0; k < names.size(); ++k) {
        // A name without a matching room gets none, so it takes the cutting path below. The test
        // for a whole name is strict: a width equal to the room does not fit.
        const double room = k < rooms.size() ? rooms[k] : 0.0;
        if (const std::optional<double> points =
                largestType([&](double p) { return type.width(p, wholeNames[k]) < room; })) {
            fitted.push_back({wholeNames[k], *points, true});
            continue;
        }
        // On paper a name cut at its end shows no mark, as a name always was cut.
        const ShownName shown = tellingName(
            names[k].name, names[k].run, wholeNames,
            [&](const QString& t) { return type.width(kLeastHeadingPoints, t); }, room, QString(),
            kCut);
        fitted.push_back({shown.text, kLeastHeadingPoints, shown.fits});
    }
    return fitted;
}

HeadingLayout layOutHeading(double trackMm, const FittedName& name, const QString& units,
                            const QString& lhs, const QString& rhs, const HeadingType& type) {
    const double W = std::max(trackMm, 0.0);
    // The right value ends a millimetre short of the track's right end.
    const double room = W - 1.0;
    HeadingLayout h;
    const auto text = [&](const QString& t, double points) {
        HeadingText out;
        out.text = t;
        out.points = points;
        out.width = t.isEmpty() ? 0.0 : type.width(points, t);
        out.height = type.height(points);
        return out;
    };

    h.name = text(name.text, name.points);
    h.name.x = (W - h.name.width) / 2;
    // With a line height of 4 mm, a fitting name has its top at -5 and its bottom at -1. One that
    // does not fit has its bottom at -3.3, clear of the 3 mm end ticks it would otherwise cross.
    h.name.y = -(name.fits ? 1.0 : double(kEndTickAboveMm) + 0.3) - h.name.height;

    const auto blank = [&](double points) { return type.width(points, QStringLiteral(" ")); };
    const auto valuesFit = [&](double points) {
        return type.width(points, lhs) + blank(points) + type.width(points, rhs) <= room;
    };
    // The units' left edge on one line with the values, if they stand clear of both.
    const auto unitsBetween = [&](double points) -> std::optional<double> {
        if (!valuesFit(points)) return std::nullopt;
        const double wl = type.width(points, lhs), wr = type.width(points, rhs);
        const double wu = units.isEmpty() ? 0.0 : type.width(points, units), b = blank(points);
        // Empty units need no place of their own, so the values fitting is enough. The 0 is a
        // position and still counts as a success.
        if (units.isEmpty()) return 0.0;
        // On a 40 mm track with values 4 and 10 wide, units 8 and a blank 1, the free stretch is 5
        // to 28 and the centred units, 16 to 24, stay. With a right value 20 wide the stretch ends
        // at 18, so the units move to its middle, at 7.5.
        const double from = wl + b, to = room - wr - b;
        const double centred = (W - wu) / 2;
        if (centred >= from && centred + wu <= to) return centred;
        if (wu <= to - from) return from + (to - from - wu) / 2;
        return std::nullopt;
    };
    const double top = 1.0;
    if (const std::optional<double> points =
            largestType([&](double p) { return unitsBetween(p).has_value(); })) {
        h.lhs = text(lhs, *points);
        h.rhs = text(rhs, *points);
        h.units = text(units, *points);
        h.units.x = *unitsBetween(*points);
        h.lhs.y = h.rhs.y = h.units.y = top;
    } else if (const std::optional<double> points = largestType(valuesFit)) {
        h.lhs = text(lhs, *points);
        h.rhs = text(rhs, *points);
        h.lhs.y = h.rhs.y = top;
        // The units may take smaller type than the values but never larger. If even the least type
        // is too wide, they stay centred and overhang both ends of the track.
        const double unitsPoints = largestType([&](double p) {
                                       return p <= *points && type.width(p, units) <= W;
                                   }).value_or(kLeastHeadingPoints);
        h.units = text(units, unitsPoints);
        h.units.x = (W - h.units.width) / 2;
        h.units.y = top + h.lhs.height;
    } else {
        const double each = largestType([&](double p) {
                                return type.width(p, lhs) <= room && type.width(p, rhs) <= room &&
                                       type.width(p, units) <= W;
                            }).value_or(kLeastHeadingPoints);
        h.lhs = text(lhs, each);
        h.rhs = text(rhs, each);
        h.units = text(units, each);
        h.units.x = (W - h.units.width) / 2;
        h.lhs.y = top;
        h.rhs.y = top + h.lhs.height;
        h.units.y = h.rhs.y + h.rhs.height;
    }
    h.lhs.x = 0;
    // Placed from its right end, so a value wider than the room gets a negative x and runs out to
    // the left.
    h.rhs.x = room - h.rhs.width;

    h.above = h.name.text.isEmpty() ? 0.0 : -h.name.y;
    h.below = double(kEndTickBelowMm);
    // Empty texts are skipped because their boxes still carry a line's height and would push the
    // rows apart for nothing.
    for (const HeadingText* t : {&h.units, &h.lhs, &h.rhs})
        if (!t->text.isEmpty()) h.below = std::max(h.below, t->bottom());
    return h;
}

PlotHeadings plotHeadings(const HeadingType& type, bool twoPanels) {
    const PrintState& ps = printState();
    const float U = paperUnitMmSingle(ps.PrintHorizUnits);
    const std::vector<PrintedLogName> names = printedLogNames();
    const int N = int(names.size());
    std::vector<double> rooms;
    for (int i = 1; i <= N; ++i)
        rooms.push_back(double(U * (ps.PlotLogRight(i) - ps.PlotLogLeft(i))) -
                        2.0 * double(kHeadingInsetMm));
    const std::vector<FittedName> fitted = fittedLogNames(names, rooms, type);
    PlotHeadings p;
    p.above = double(kEndTickAboveMm);
    p.below = double(kEndTickBelowMm);
    for (int i = 1; i <= N; ++i) {
        p.logs.push_back(layOutHeading(double(U * (ps.PlotLogRight(i) - ps.PlotLogLeft(i))),
                                       fitted[size_t(i - 1)], headingUnits(i),
                                       Str(ps.PlotLogLHS(i)), Str(ps.PlotLogRHS(i)), type));
        p.above = std::max(p.above, p.logs.back().above);
        p.below = std::max(p.below, p.logs.back().below);
    }
    // The rows: two panels stack each panel's logs upwards from the panels' top.
    int rows = N;
    if (twoPanels) {
        int inPanel1 = 0;
        for (int i = 1; i <= N; ++i) inPanel1 += ps.PlotLogPanel(i) == 1 ? 1 : 0;
        // The fuller panel sets the number of rows. A log not on panel 1 counts as being on the
        // second.
        rows = std::max(inPanel1, N - inPanel1);
    }
    int stacked[2] = {0, 0};
    // With three logs on panel 1 and two on the other, panel 1 fills rows 2, 1, 0 and the other
    // rows 2, 1, so both stacks start at the bottom row, next to the panels.
    for (int i = 1; i <= N; ++i)
        p.rowOfLog.push_back(twoPanels ? rows - ++stacked[ps.PlotLogPanel(i) == 1 ? 0 : 1] : i - 1);
    // What each row's texts reach above its line (its end ticks at least) and below it.
    std::vector<double> above = std::vector<double>(size_t(rows), double(kEndTickAboveMm));
    std::vector<double> below = std::vector<double>(size_t(rows), double(kEndTickBelowMm));
    for (int i = 1; i <= N; ++i) {
        const size_t r = size_t(p.rowOfLog[size_t(i - 1)]);
        above[r] = std::max(above[r], p.logs[size_t(i - 1)].above);
        below[r] = std::max(below[r], p.logs[size_t(i - 1)].below);
    }
    // A row's texts below its line stay clear of the next row's name and end ticks, and of the
    // panels below the last.
    std::vector<double> room;
    for (int r = 0; r < rows; ++r) {
        const double next = r + 1 < rows ? above[size_t(r + 1)] : 0.0;
        // A row reaching 5 mm below, over one reaching 5 mm above, needs 10.5 and gets the 11 mm
        // pitch. One reaching 13 mm below gets 18.5.
        room.push_back(std::max(double(kHeadingPitchMm), below[size_t(r)] + next + kRowGapMm));
        // Taken before the row's own room is added, so the top row's line is at 0 and the final
        // height includes the room under the last row.
        p.lines.push_back(p.height);
        p.height += room.back();
    }
    // A row shared by two panels counts twice: the five logs above, at 11 mm a row, give 55
    // against a height of 33.
    for (int row : p.rowOfLog) p.perLog += room[size_t(row)];
    return p;
}
