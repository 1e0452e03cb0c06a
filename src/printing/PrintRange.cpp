/*
 * Turns the print window's boxes into the print settings: the grid, the default track of each plot
 * log, the printed range and its length on paper. A change of units refills the boxes with
 * defaults, lays out the tracks, copies the boxes into the print state and then sets the range to
 * cover the whole file. A range end is kept in its box as an index, a count of major divisions,
 * and becomes a depth or time when multiplied by the state's PrintMajorSpan. That span is stored
 * apart from the scale and division boxes, so whoever changes those must renew it before an index
 * is set, or the range comes out at the old scale.
 */
#include "printing/PrintRange.h"

#include <utility>
#include <vector>

#include "core/FeetAndMetres.h"
#include "core/Settings.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldInteger.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/LogHeading.h"
#include "printing/PageNumbers.h"
#include "printing/PlotLogs.h"
#include "printing/PrintHeaders.h"
#include "printing/PrintLog.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

namespace {

bool fileInFeet() {
    // Depths in a file whose unit field does not read as feet are taken as metres by the
    // conversions below.
    return depthUnitsOfField(runFileRecords().HoleHeaderRec.DepthUnits.str()) == DepthUnits::Feet;
}

// The index boxes: each change runs its change handler.
void setStartIndex(const QString& text) {
    // The box is filled first because the handler reads the index back from the window.
    printWindow().startindex = text;
    UpdateDepthTimeRange(1);
}
void setEndIndex(const QString& text) {
    printWindow().endindex = text;
    UpdateDepthTimeRange(2);
}

// With no units the caption stays as it was.
void showDepthUnit(std::optional<PrintUnits> vertUnits) {
    PrintLabel& l = printWindow().lbdepth;
    if (vertUnits == PrintUnits::Cms)
        l.Caption = QStringLiteral("metres");
    else if (vertUnits == PrintUnits::Inches)
        l.Caption = QStringLiteral("feet");
    else if (vertUnits == PrintUnits::Seconds)
        l.Caption = QStringLiteral("seconds");
}

// A whole number of divisions, halves to even, never below 0.
qint32 divisions(double value) {
    const double r = roundHalfEven(value);
    // The cap keeps the conversion inside qint32, whose largest value is 2147483647. Halves to
    // even makes 2.5 divisions 2 and 3.5 divisions 4.
    return r < 0 ? 0 : qint32(std::min(r, 2.0e9));
}

// The default tracks of `count` logs side by side across a panel `width` horizontal units wide,
// from its left edge: each log gets its share of the panel's major divisions rounded halves to
// even where the tracks then fit the panel, else rounded down, so that no track runs past the
// panel and off the paper; with more logs than divisions, whole divisions cannot go round and the
// logs share the panel equally rather than every track having no width.
std::vector<std::pair<float, float>> defaultTracks(double width, float major, int count) {
    std::vector<std::pair<float, float>> tracks;
    if (count < 1) return tracks;
    const qint32 n = divisions(width / major);
    qint32 p = divisions(double(n) / count);
    // Three logs on a 16 cm panel with 2 cm divisions: n is 8 and 8 / 3 rounds to 3, but 3 * 3 is
    // more than 8, so p drops to 2 and the tracks are 0-4, 4-8 and 8-12, the last 4 cm staying
    // free. The product is taken in 64 bits because p may be as large as 2.0e9.
    if (qint64(p) * count > n) p = n / count;
    for (int k = 1; k <= count; ++k) {
        if (p > 0) {
            const float left = float(k - 1) * float(p) * major;
            tracks.emplace_back(left, left + float(p) * major);
        } else {
            // Ten logs on the same 8 divisions leave p at 0, and each track is then 1.6 cm wide,
            // off the division lines.
            tracks.emplace_back(float(width * (k - 1) / count), float(width * k / count));
        }
    }
    return tracks;
}

// The start and end indexes that cover the file's whole depth or time range at the major span of
// the boxes for `units`: the start on or above the first data, the end on or below the last.
std::pair<qint32, qint32> wholeRangeIndexes(std::optional<PrintUnits> units) {
    // The file's first and last depths are in the file's own units, so the span s is converted to
    // those units and not the depths to the print's. The indexes are the same either way, being
    // plain counts. Times need no conversion.
    const PrintState& ps = printState();
    const double d = majorSpanOfBoxes(units);
    double s = 0.0, first = 0.0, last = 0.0;
    if (units == PrintUnits::Cms) {
        s = d * (fileInFeet() ? FeetPerMetreExact : 1.0);
        first = ps.PrintDepthStart;
        last = ps.PrintDepthEnd;
    } else if (units == PrintUnits::Inches) {
        s = d * (fileInFeet() ? 1.0 : MetresPerFoot);
        first = ps.PrintDepthStart;
        last = ps.PrintDepthEnd;
    } else if (units == PrintUnits::Seconds) {
        s = d;
        first = ps.PrintTimeStart;
        last = ps.PrintTimeEnd;
    }
    qint32 i = 0, j = 0;
    // No units, or a span of 0, gives indexes 0 and 0 rather than a division by zero.
    if (s > 0) {
        i = divisions(first / s);
        // Rounding goes to the nearest division, which may lie inside the data, so each end is
        // then moved outwards by one if needed. Data from 3 m to 15 m with a span of 2 m: 1.5
        // rounds to 2, which is 4 m and too late, so i becomes 1 (2 m); 7.5 rounds to 8 (16 m),
        // which already covers the end.
        if (i * s > first && i >= 1) --i;
        j = divisions(last / s);
        if (j * s < last) ++j;
    }
    return {i, j};
}

}  // namespace

std::optional<PrintUnits> vertUnitsShown() {
    // The units are found from the wording of the selected entry, not its place in the list, so
    // the entries' texts must stay ones that printUnitsOf knows.
    const PrintList& l = printWindow().vertunits;
    return printUnitsOf(l.PlainText(l.ListIndex));
}

std::optional<PrintUnits> horizUnitsShown() {
    const PrintList& l = printWindow().horizunits;
    return printUnitsOf(l.PlainText(l.ListIndex));
}

float majorSpanOfBoxes(std::optional<PrintUnits> vertUnits) {
    const PrintWindowModel& w = printWindow();
    const PrintState& ps = printState();
    // Paper per division times the scale. At 1:100 a 2 cm division covers 200 cm, and the factor
    // 0.01 makes that 2 m. At 8 feet per inch a 1 inch division is 8 feet, and at 500 seconds per
    // centimetre a 2 cm division is 1000 seconds, so these need no factor.
    const float d =
        float(pageBoxValue(PageNumber::Scale, w.vertscale, ps.PrintVertScale) *
              pageBoxValue(PageNumber::Division, w.majorvertdivn, ps.PrintMajorVertDivn));
    return vertUnits == PrintUnits::Cms ? d * 0.01f : d;
}

qint16 vertAnnotationOf(const QString& text, qint16 inForce) {
    return CInt(pageBoxValue(PageNumber::Annotation, text, inForce));
}

// PrintMajorSpan is not renewed here, though the scale and major division it depends on are: the
// caller sets it with majorSpanOfBoxes.
void readGridBoxes() {
    const PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    // A box the page cannot use keeps the value in force.
    auto take = [](float& inForce, PageNumber kind, const QString& box) {
        inForce = float(pageBoxValue(kind, box, inForce));
    };
    take(ps.PrintPanelWidth1, PageNumber::Width, w.widthpanel1);
    take(ps.PrintPanelWidth2, PageNumber::Width, w.widthpanel2);
    // The position step follows the minor horizontal division's box, which is read again below for
    // the division itself; each falls back on its own value in force.
    take(ps.PrintPositionStep, PageNumber::Division, w.minorhorizdivn);
    ps.PrintVertUnits = vertUnitsShown();
    ps.PrintHorizUnits = horizUnitsShown();
    take(ps.PrintVertScale, PageNumber::Scale, w.vertscale);
    ps.PrintVertAnnotation = vertAnnotationOf(w.vertannotation, ps.PrintVertAnnotation);
    take(ps.PrintMinorVertDivn, PageNumber::Division, w.minorvertdivn);
    take(ps.PrintMajorVertDivn, PageNumber::Division, w.majorvertdivn);
    take(ps.PrintMinorHorizDivn, PageNumber::Division, w.minorhorizdivn);
    take(ps.PrintMajorHorizDivn, PageNumber::Division, w.majorhorizdivn);
}

// Recomputes one end of the range from its index (2 the end, another number the start), then the
// length, captions and warning from both ends. The other end is taken as the state holds it, so
// after both indexes change the length is right only once the second has been handled.
void UpdateDepthTimeRange(int which) {
    platform::RoutineScope routine("updatedepthtimerange");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    // An index no range can be keeps the end in force; Print refuses it.
    const std::optional<double> index = usablePageBoxNumber(
        PageNumber::Range, which != 2 ? w.startindex : w.endindex, ps.PrintMajorSpan);
    if (index && which != 2) {
        // The value is read back from its text so that the state holds exactly the figure shown: 3
        // divisions of 2.2 give "6.6", and a product with more decimals is kept to the tenth.
        w.printstartvalue = Format(ps.PrintMajorSpan * *index, "###0.0");
        ps.PrintRangeStart = float(Val(w.printstartvalue));
    } else if (index) {
        w.printendvalue = Format(ps.PrintMajorSpan * *index, "###0.0");
        ps.PrintRangeEnd = float(Val(w.printendvalue));
    }
    const std::optional<PrintUnits> units = vertUnitsShown();
    const double scale = pageBoxValue(PageNumber::Scale, w.vertscale, ps.PrintVertScale);
    // Measured as the printout measures it, so that its refusal tells the figure shown here.
    const double range = printedRange(ps.PrintRangeStart, ps.PrintRangeEnd);
    const QString figure = printedLengthFigure(range, scale, units);
    double length = 0.0;
    // The factor f brings the file's depths to the units shown; the total time is in seconds
    // whatever the units.
    auto depthRange = [&](double f, const char* unit) {
        w.lbdepthrange.Caption = "Depth range  " + Format(ps.PrintDepthStart * f, "###0.0") +
                                 "  to  " + Format(ps.PrintDepthEnd * f, "###0.0") + unit +
                                 Format(ps.PrintTimeEnd, "##,##0.0") + " seconds";
    };
    // A scale of 0 has no length to show; the grid update refuses it.
    if (units) {
        length = printedLength(range, scale, units);
        if (units == PrintUnits::Cms) {
            w.lbprintlength.Caption = "Plot length will be " + figure + " cms";
            depthRange(fileInFeet() ? MetresPerFoot : 1.0, " metres.  Total time ");
            ps.PrintLengthUnits = PrintUnits::Cms;
        } else if (units == PrintUnits::Inches) {
            w.lbprintlength.Caption = "Plot length will be " + figure + " inches";
            depthRange(fileInFeet() ? 1.0 : FeetPerMetreExact, " feet.  Total time ");
            ps.PrintLengthUnits = PrintUnits::Inches;
        } else {
            // A time plot runs at seconds per centimetre, so its length is in centimetres like
            // that of a 1:n plot, and the depths are told in metres.
            w.lbprintlength.Caption = "Plot length will be " + figure + " cms";
            depthRange(fileInFeet() ? MetresPerFoot : 1.0, " metres.  Total time ");
            ps.PrintLengthUnits = PrintUnits::Cms;
        }
    }
    // Without units the length is 0 and the figure empty, which also clears the warning, while the
    // two captions keep their last text.
    ps.PrintLength = float(length);
    ps.PrintLengthFigure = units ? figure : QString();
    // Both limits come to about two metres of paper: 80 inches are 203.2 cm.
    const bool warn =
        (units == PrintUnits::Inches && ps.PrintLength > 80.0f) ||
        ((units == PrintUnits::Seconds || units == PrintUnits::Cms) && ps.PrintLength > 200.0f);
    w.lbprintlength.colour = warn ? 12 : 0;
    w.lbprintlength.bold = warn;
    ps.PrintLengthWarning = warn;
}

// The indexes are worked out from the boxes but turned into the range by PrintMajorSpan, so the
// two must agree before this is called.
void InitialiseStartEndValues() {
    platform::RoutineScope routine("initialisestartendvalues");
    const std::optional<PrintUnits> units = vertUnitsShown();
    setStartIndex(QStringLiteral("t"));
    const auto [i, j] = wholeRangeIndexes(units);
    setStartIndex(QString::number(i));
    platform::setStep(1);
    setEndIndex(QStringLiteral("t"));
    setEndIndex(QString::number(j));
    showDepthUnit(units);
}

// Gives the range that InitialiseStartEndValues would set, in the units shown, without touching
// the window or the state: indexes 1 and 8 at a span of 2 m are 2 m to 16 m.
std::pair<float, float> wholeRange() {
    const std::optional<PrintUnits> units = vertUnitsShown();
    const float d = majorSpanOfBoxes(units);
    const auto [i, j] = wholeRangeIndexes(units);
    return {float(i) * d, float(j) * d};
}

namespace {
// An end of a stored range in whole major divisions of the boxes for the print's units.
qint32 storedIndex(float end) {
    const double d = majorSpanOfBoxes(printState().PrintVertUnits);
    return d > 0 ? divisions(end / d) : 0;
}
}  // namespace

// Brings a stored range back onto whole major divisions. With a span of 2, a stored start of 5 is
// 2.5 divisions, index 2, and the handler then rewrites the stored start as 4.
void SetStartEndValues() {
    platform::RoutineScope routine("setstartendvalues");
    PrintState& ps = printState();
    setStartIndex(QString::number(storedIndex(ps.PrintRangeStart)));
    platform::setStep(1);
    // Handling the start leaves PrintRangeEnd alone, so this still reads the stored end.
    setEndIndex(QString::number(storedIndex(ps.PrintRangeEnd)));
    showDepthUnit(ps.PrintVertUnits);
}

bool storedRangeHasLength(float start, float end) {
    // Compared after rounding, because that is how the range would be set: 4.2 to 5.0 at a span of
    // 2 has both ends at index 2 and so no length.
    return storedIndex(end) > storedIndex(start);
}

DefaultGridBoxes defaultGridBoxes(std::optional<PrintUnits> horiz, std::optional<PrintUnits> vert,
                                  bool twoPanels) {
    // Without vertical units `vertical` stays empty and the caller leaves those boxes alone;
    // horizontal units other than centimetres get the inch figures.
    DefaultGridBoxes d;
    if (vert == PrintUnits::Cms)
        d.vertical = {"100", "2.0", "0.4"};
    else if (vert == PrintUnits::Inches)
        d.vertical = {"8", "1.0", "0.2"};
    else if (vert == PrintUnits::Seconds)
        d.vertical = {"500", "2.0", "0.5"};
    const bool cms = horiz == PrintUnits::Cms;
    d.widthpanel1 = twoPanels ? (cms ? "4" : "2.0") : (cms ? "16" : "6.0");
    d.widthpanel2 = cms ? "10" : "4.0";
    d.majorhorizdivn = cms ? "2.0" : "1.0";
    d.minorhorizdivn = cms ? "0.4" : "0.2";
    d.depthtrackwidth = cms ? "2.0" : "1.0";
    return d;
}

// The tracks come in plot log order, the first for log 1, with edges measured from the left of
// their own panel. In the two-panel style log 1 has panel 1 to itself and the others share panel
// 2: four logs on a 10 cm panel 2 with 2 cm divisions put logs 2 to 4 at 0-2, 2-4 and 4-6.
std::vector<DefaultTrack> defaultLayout(int count, bool twoPanels) {
    const PrintWindowModel& w = printWindow();
    const PrintState& ps = printState();
    // The boxes as a page takes them; a text it cannot use lays out with the value in force.
    const float major =
        float(pageBoxValue(PageNumber::Division, w.majorhorizdivn, ps.PrintMajorHorizDivn));
    const double panel1 = pageBoxValue(PageNumber::Width, w.widthpanel1, ps.PrintPanelWidth1);
    const double panel2 = pageBoxValue(PageNumber::Width, w.widthpanel2, ps.PrintPanelWidth2);
    std::vector<DefaultTrack> tracks;
    if (!twoPanels) {
        for (const auto& [left, right] : defaultTracks(panel1, major, count))
            tracks.push_back({left, right, 1});
        return tracks;
    }
    if (count >= 1) tracks.push_back({0.0f, float(panel1), 1});
    for (const auto& [left, right] : defaultTracks(panel2, major, count - 1))
        tracks.push_back({left, right, 2});
    return tracks;
}

// The order matters: the boxes are filled first, then the span and the tracks are computed from
// them, and the range is set last. The range and the stored units come from the lists shown, not
// from the arguments, so callers pass the units shown. Track positions and styles the operator had
// chosen are replaced.
void SetDefaultValues(std::optional<PrintUnits> horiz, std::optional<PrintUnits> vert) {
    platform::RoutineScope routine("setdefaultvalues");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const bool twoPanels = ps.PrintStyle != 0;
    const DefaultGridBoxes d = defaultGridBoxes(horiz, vert, twoPanels);
    if (d.vertical) {
        w.vertscale = d.vertical->scale;
        w.majorvertdivn = d.vertical->major;
        w.minorvertdivn = d.vertical->minor;
        w.lbftinchVisible = vert == PrintUnits::Inches;
        w.lbsecscmVisible = vert == PrintUnits::Seconds;
    }
    platform::setStep(1);
    w.vertannotation = "1";
    // Needed before InitialiseStartEndValues below, whose indexes are multiplied by this span.
    ps.PrintMajorSpan = majorSpanOfBoxes(vert);
    if (twoPanels) {
        platform::setStep(2);
        w.widthpanel2 = d.widthpanel2;
    }
    w.widthpanel1 = d.widthpanel1;
    w.majorhorizdivn = d.majorhorizdivn;
    w.minorhorizdivn = d.minorhorizdivn;
    w.depthtrackwidth = d.depthtrackwidth;
    // No plot log: nothing to lay out.
    const int count = std::min<int>(ps.PlotLogCount, kMaxPlotLogs);
    // Plot logs are numbered from 1, so k is raised before it is used.
    int k = 0;
    for (const DefaultTrack& t : defaultLayout(count, twoPanels)) {
        ++k;
        ps.PlotLogLeft(k) = t.left;
        ps.PlotLogRight(k) = t.right;
        ps.PlotLogPanel(k) = qint16(t.panel);
        ps.PlotLogStyle(k) = 1;
        ps.PlotLogWidth(k) = 1;
        ps.PlotLogColour(k) = 1;
        ps.PlotLogWrap(k) = 1;
        ps.PlotLogFilter(k) = QStringLiteral("None");
    }
    platform::setStep(3);
    readGridBoxes();
    ps.PrintGridStyle = 1;
    ps.PrintFineGrid = true;
    ps.PrintTrackWidth = -1.0f;
    w.chkfinegrid = 1;
    w.gridlistline.ListIndex = w.gridlistline.ListCount() > 0 ? 0 : -1;
    ps.PrintShowLithology = w.optlithology == 1;
    InitialiseStartEndValues();
}

// Row k stands for plot log k + 1, and the click handlers below find a log's scale ends by that
// place. Rebuilding starts from an empty list, so a caller that needs the selection kept sets it
// again.
void UpdateRangeList() {
    PrintWindowModel& w = printWindow();
    const PrintState& ps = printState();
    w.listrange.Clear();
    for (int k = 0; k < w.listlogreqd.ListCount() && k < kMaxPlotLogs; ++k) {
        const int i = k + 1;
        w.listrange.AddItem(w.listlogreqd.DisplayText(k) + " \\t   " + CStr(ps.PlotLogLHS(i)) +
                                "\\t   " + CStr(ps.PlotLogRHS(i)),
                            w.listlogreqd.ItemData(k));
    }
}

void listrange_Click() {
    PrintWindowModel& w = printWindow();
    const int i = w.listrange.ListIndex + 1;
    // With no row selected ListIndex is -1 and i is 0.
    if (i < 1 || i > kMaxPlotLogs) return;
    w.LHSvalue = CStr(printState().PlotLogLHS(i));
    w.RHSvalue = CStr(printState().PlotLogRHS(i));
}

void comupdaterange_Click() {
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int index = w.listrange.ListIndex;
    // Nothing selected: nothing to update.
    if (index < 0 || index >= kMaxPlotLogs) return;
    const int i = index + 1;
    const QString title = QStringLiteral("Range");
    // Both boxes are read before either value is stored, so one that cannot be used leaves the
    // log's scale as it was.
    const std::optional<double> lhs =
        boxNumber(BoxNumber::ScaleEnd, w.LHSvalue, QStringLiteral("the LHS value"), title);
    if (!lhs) return;
    const std::optional<double> rhs =
        boxNumber(BoxNumber::ScaleEnd, w.RHSvalue, QStringLiteral("the RHS value"), title);
    if (!rhs) return;
    ps.PlotLogLHS(i) = float(*lhs);
    ps.PlotLogRHS(i) = float(*rhs);
    // Equal ends would give the trace a scale without a span: 50 and 50 become 50 and 51. The
    // comparison is made on the stored floats, so entries that differ by less than a float can
    // hold count as equal.
    if (ps.PlotLogLHS(i) == ps.PlotLogRHS(i)) ps.PlotLogRHS(i) = ps.PlotLogLHS(i) + 1.0f;
    UpdateRangeList();
    w.listrange.ListIndex = index;
    RefreshPreview();
}

void showUnitLabels() {
    PrintWindowModel& w = printWindow();
    const std::optional<PrintUnits> vert = vertUnitsShown();
    const QString horiz = printUnitsText(horizUnitsShown());
    // Vertical divisions are measured on paper, so for a time plot these labels read centimetres,
    // not seconds.
    const QString paper =
        printUnitsText(vert == PrintUnits::Inches ? PrintUnits::Inches : PrintUnits::Cms);
    for (PrintLabel& l : w.lbvertunit) l.Caption = paper;
    for (PrintLabel& l : w.lbhorizunit) l.Caption = horiz;
    w.lbplotstart.Caption = "Start (" + horiz + ")";
    w.lbplotend.Caption = "End (" + horiz + ")";
    w.lbftinchVisible = vert == PrintUnits::Inches;
    w.lbsecscmVisible = vert == PrintUnits::Seconds;
}

namespace {
// What a unit list's click does after its labels.
void afterUnitsChanged() {
    // A change of either unit puts the grid, tracks and range back to defaults, since the old
    // figures were in the old unit; the logs' LHS and RHS scale ends stay. The lists and the
    // preview follow because they show what this has just set.
    SetDefaultValues(horizUnitsShown(), vertUnitsShown());
    DoEvents();
    UpdatePositionList();
    UpdateRangeList();
    UpdateFilterList();
    RefreshPreview();
}
}  // namespace

void vertunits_Click() {
    showUnitLabels();
    afterUnitsChanged();
}

void horizunits_Click() {
    showUnitLabels();
    printState().PrintHorizUnits = horizUnitsShown();
    afterUnitsChanged();
}

// Finds the scale at which the file's whole range fits a page `pageHeightMm` high, trying 20, 40,
// 60 and so on; with the option off, the defaults are restored instead.
void optprintpage_Click(float pageHeightMm) {
    platform::RoutineScope routine("optprintpage click");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    if (w.optprintpage != 1) {
        SetDefaultValues(horizUnitsShown(), vertUnitsShown());
        RefreshPreview();
        return;
    }
    // Set before the defaults, which lay out one or two panels by this style.
    ps.PrintStyle = 0;
    SetDefaultValues(horizUnitsShown(), vertUnitsShown());
    const std::optional<PrintUnits> units = vertUnitsShown();
    // Paper per unit of the range and the span of a major division, in the units chosen.
    auto setScale = [&](float scale) {
        // State, box and span change together: the indexes are computed from the box, the range
        // from the span and the height from the state.
        ps.PrintVertScale = scale;
        w.vertscale = CStr(scale);
        ps.PrintMajorSpan = majorSpanOfBoxes(units);
    };
    setScale(20.0f);
    // The small header grows 5 mm a line of names past the first, and the headings and panel
    // move down with it: a merged file's names with their runs can take three lines and more.
    const platform::PrinterInfo printer = platform::currentPrinter();
    const double extra = w.optNOTprintlogs == 1 ? 0.0 : double(titleBandExtraHeight(printer));
    // The headings take a row's room a log, as the two-panel printout's may.
    const double headings = plotHeadings(printerHeadingType(printer), ps.PrintStyle != 0).perLog;
    double height = 9999.0;
    // Each scale changes the major span and so the rounded-out range, which is why the range is
    // set anew in each pass. For 0 to 50 m with 2 cm divisions, 60 mm of headings and margins and
    // a 297 mm page, 1:220 gives 52.8 m, 240 mm and 300 in all; 1:240 gives 52.8 m, 220 mm and
    // 280, which fits. After 100 passes the search ends at 2000, fitting or not.
    for (int pass = 1; pass <= 100 && height > pageHeightMm; ++pass) {
        InitialiseStartEndValues();
        ps.PrintRangeEnd = float(Val(w.printendvalue));
        ps.PrintRangeStart = float(Val(w.printstartvalue));
        height = printedLength(double(ps.PrintRangeEnd) - ps.PrintRangeStart, ps.PrintVertScale,
                               units.value_or(PrintUnits::Cms)) *
                     paperUnitMm(units) +
                 49.0 + extra + headings;
        setScale(ps.PrintVertScale + 20.0f);
    }
    platform::setStep(2);
    // The loop raises the scale after measuring, so it ends one step past the scale last measured.
    setScale(ps.PrintVertScale - 20.0f);
    InitialiseStartEndValues();
    RefreshPreview();
}

void RefreshPreview() {
    PrintWindowModel& w = printWindow();
    // A sonic file has its notice instead of a preview, and its range and length are not
    // recomputed.
    if (runFileRecords().HoleHeaderRec.ToolType.trimmed() == QLatin1String("SONIC")) {
        if (w.printOnPage)
            w.printOnPage(10, 20, QStringLiteral("SONIC LOG - NO PREVIEW AVAILABLE"));
        w.frame_sonicVisible = true;
        return;
    }
    if (w.drawPreview) w.drawPreview();
    // The indexes stand while the scale or division may have changed, so both ends are worked out
    // again from the span in force.
    UpdateDepthTimeRange(1);
    UpdateDepthTimeRange(2);
    w.frame_sonicVisible = false;
}
