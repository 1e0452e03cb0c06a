/*
 * Builds the list of logs to plot from the loaded channel table and lets the operator edit how
 * each is drawn. Row k of listlogreqd, listposition and listfilter stands for entry k + 1 of the
 * PlotLog tables in the print state, so adding or removing a log must change the list and the
 * tables together and then rebuild the two dependent lists. Item data holds the channel number,
 * positive for a calibrated log and negative for one plotted as read. Selecting a row copies its
 * entry into the window's boxes; the update handlers check those boxes, write them back to the
 * print state and refresh the preview.
 */
#include "printing/PlotLogs.h"

#include "core/EventLog.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Canvas.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "printing/LasExport.h"
#include "printing/PageNumbers.h"
#include "printing/PrintRange.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

using platform::Canvas;
using platform::RGB;

namespace {

const QString kGridTitle = QStringLiteral("Grid settings");

// The name is trimmed before the run is added and the units after, so padding in the channel table
// does not reach the lists. Callers check c with isChannel first.
QString nameAndUnits(int c) {
    const LoadedLogStore& s = loadedLogStore();
    return listedLogName(s.ChanName(c).trimmed(), c) + " (" + s.ChanUnits(c).trimmed() + ")";
}

QString countsText(int c) {
    return listedLogName(loadedLogStore().ChanName(c).trimmed(), c) + " (counts/sec)";
}

// A channel of the print channel table: 1 to the table's last entry.
bool isChannel(int c) {
    // Both upper limits are tested, so a ChanCount above MaxLogs cannot lead to a channel past the
    // table's end.
    return c >= 1 && c <= LoadedLogStore::MaxLogs && c <= loadedLogStore().ChanCount;
}

// Samples drawn beside the choices.
QImage lineSample(const std::vector<std::pair<int, int>>& bars, int top, int bottom) {
    // top and bottom are both rows that get painted, hence bottom + 1 for the rectangle's lower
    // edge.
    Canvas c(72, 14);
    for (auto [left, right] : bars)
        c.FillRect(left, top, right, bottom + 1, platform::CreateSolidBrush(RGB(0, 0, 0)));
    // copy() gives the sample its own pixels, so it does not depend on the canvas, which ends with
    // this function.
    return c.image().copy();
}

// Bar k runs from k * every to k * every + length. With 18 bars of 1 every 4, the last covers 68
// to 69 and stays inside the 72 pixel canvas; a new pattern must fit in the same way.
QImage barsEvery(int count, int length, int every, int top = 7, int bottom = 7) {
    std::vector<std::pair<int, int>> bars;
    for (int k = 0; k < count; ++k) bars.emplace_back(k * every, k * every + length);
    return lineSample(bars, top, bottom);
}

QImage colourSample(platform::COLORREF colour) {
    Canvas c(22, 14);
    // Leaves a border of two pixels on each side of the 22 by 14 canvas.
    c.FillRect(2, 2, 20, 12, platform::CreateSolidBrush(colour));
    return c.image().copy();
}

struct Choice {
    QString name;
    QImage sample;
};

// Refills a choice list and marks the entry at `current` with the "\B" prefix, which shows it
// bold. With current 2, the third entry is marked, r becomes 3 and ListIndex ends at 2. A current
// that matches no entry leaves r at 0, so ListIndex becomes -1.
void fill(PrintList& list, const std::vector<Choice>& choices, int current) {
    list.Clear();
    int r = 0;
    for (const Choice& c : choices) {
        const int index = list.ListCount();
        list.AddItem(index == current ? "\\B" + c.name : c.name, 0, c.sample);
        if (index == current) r = list.ListCount();
    }
    list.ListIndex = r - 1;
}

// The plot log selected in a list, 1 to 20; 0 when none is.
int selectedLog(const PrintList& list) {
    // With nothing selected, ListIndex is -1 and i is 0, which fails the first test. The other two
    // tests keep a row without a table entry from being used as an index.
    const int i = list.ListIndex + 1;
    return i >= 1 && i <= printState().PlotLogCount && i <= kMaxPlotLogs ? i : 0;
}

// Copies every setting of one plot log over another, for closing the gap when a log is removed. A
// new per-log setting must be added here too, or after a removal it would stay with the old
// position and apply to the wrong log.
void copyPlotLog(int from, int to) {
    PrintState& ps = printState();
    ps.PlotLogName(to) = ps.PlotLogName(from);
    ps.PlotLogUnits(to) = ps.PlotLogUnits(from);
    ps.PlotLogOffset(to) = ps.PlotLogOffset(from);
    ps.PlotLogPanel(to) = ps.PlotLogPanel(from);
    ps.PlotLogLeft(to) = ps.PlotLogLeft(from);
    ps.PlotLogRight(to) = ps.PlotLogRight(from);
    ps.PlotLogStyle(to) = ps.PlotLogStyle(from);
    ps.PlotLogWidth(to) = ps.PlotLogWidth(from);
    ps.PlotLogColour(to) = ps.PlotLogColour(from);
    ps.PlotLogWrap(to) = ps.PlotLogWrap(from);
    ps.PlotLogFilter(to) = ps.PlotLogFilter(from);
    ps.PlotLogLHS(to) = ps.PlotLogLHS(from);
    ps.PlotLogRHS(to) = ps.PlotLogRHS(from);
    ps.PlotLogChannel(to) = ps.PlotLogChannel(from);
    ps.PlotLogCalibrated(to) = ps.PlotLogCalibrated(from);
}

// The lists are rebuilt from listlogreqd and the PlotLog tables, so call this only after both have
// been changed.
void afterPlotLogsChanged() {
    UpdatePositionList();
    UpdateRangeList();
    UpdateFilterList();
    RefreshPreview();
}

}  // namespace

// Works out the run of every channel, since whether one name needs its run depends on the names
// and runs of the others. When mergedRuns gives no runs, the name comes back as it was.
QString listedLogName(const QString& name, int c) {
    const LoadedLogStore& s = loadedLogStore();
    const RunFileRecords& r = runFileRecords();
    const std::vector<QString> runsOfFile = mergedRuns(r.HoleHeaderRec, r.HistoryRec, s);
    if (runsOfFile.empty()) return name;
    // Channel k is the store's log after it.
    std::vector<QString> names, runs;
    for (int k = 1; k <= s.ChanCount && k <= LoadedLogStore::MaxLogs; ++k) {
        names.push_back(s.ChanName(k).trimmed());
        runs.push_back(runOfLog(runsOfFile, k + 1));
    }
    // For c = 0 this wraps to a huge value, which is harmless because c >= 1 is tested before `at`
    // is used. Keep that order of tests.
    const size_t at = size_t(c - 1);
    const bool byRun = c >= 1 && at < names.size() && namedByRun(names, runs)[at];
    return byRun ? nameWithRun(name, runs[at]) : name;
}

// With a ChanCount of 12, the fixed logs are channels 1, 9, 10 and 11; channel 12 is not one. In a
// very short table count - 3 can fall to 0 or below, and isChannel then rules those numbers out.
bool isFixedLog(int c) {
    const int count = loadedLogStore().ChanCount;
    return isChannel(c) && (c == 1 || (c >= count - 3 && c <= count - 1));
}

void setLineColours() {
    PrintState& ps = printState();
    ps.LineColour(1) = RGB(0, 0, 0);
    ps.LineColour(2) = RGB(255, 34, 5);
    ps.LineColour(3) = RGB(40, 90, 255);
    ps.LineColour(4) = RGB(50, 215, 0);
    ps.LineColour(5) = RGB(250, 200, 100);
}

// With a ChanCount of 12, this lists channels 2 to 9, then 1, then 10 and 11; channel 12 is not
// offered. The sign of the item data tells comaddlog_Click whether the log was offered calibrated
// or as read.
void ShowLogsAvailable() {
    PrintWindowModel& w = printWindow();
    const LoadedLogStore& s = loadedLogStore();
    w.listlogavail.Clear();
    const int count = s.ChanCount;
    for (int c = 2; c <= count - 3; ++c) {
        // Stopping is enough here: from channel 2 upwards, once one number lies past the table's
        // end, so do all later ones.
        if (!isChannel(c)) break;
        if (s.ChanCalibrated(c))
            w.listlogavail.AddItem(nameAndUnits(c), c);
        else
            w.listlogavail.AddItem(countsText(c), -c);
    }
    if (isChannel(1)) w.listlogavail.AddItem(nameAndUnits(1), -1);
    // In a table of 3 channels, count - 2 is 1, which has just been listed; c >= 2 keeps it from
    // appearing twice.
    for (int c : {count - 2, count - 1})
        if (c >= 2 && isChannel(c)) w.listlogavail.AddItem(nameAndUnits(c), -c);
}

// Fills the list and, beside it, the scales, channel, name, units and offset of each entry. Panel,
// position, line settings, wrap and filter are not touched here, so they keep whatever the print
// state already holds.
void ShowInitialPlotLogs() {
    platform::RoutineScope routine("showinitialplotlogs");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const LoadedLogStore& s = loadedLogStore();
    w.listlogreqd.Clear();
    auto add = [&](int c, bool calibrated) {
        // The next free entry is taken from the list's length, which keeps row and table index in
        // step. Past kMaxPlotLogs nothing is added to either.
        const int n = w.listlogreqd.ListCount() + 1;
        if (n > kMaxPlotLogs) return;
        w.listlogreqd.AddItem(calibrated ? nameAndUnits(c) : countsText(c), calibrated ? c : -c);
        ps.PlotLogLHS(n) = calibrated ? s.ChanCalLeft(c) : s.ChanUncalLeft(c);
        ps.PlotLogRHS(n) = calibrated ? s.ChanCalRight(c) : s.ChanUncalRight(c);
        ps.PlotLogChannel(n) = qint16(calibrated ? c : -c);
        ps.PlotLogCalibrated(n) = calibrated;
        ps.PlotLogName(n) = s.ChanName(c);
        ps.PlotLogUnits(n) = s.ChanUnits(c);
        ps.PlotLogOffset(n) = CStr(s.ChanOffset(c));
    };
    // For this tool ID a fixed set of channels is plotted, taken as calibrated without asking
    // ChanCalibrated; those beyond the loaded table are left out. Other tools start with channels
    // 2 to ChanCount - 3, each as its own calibration flag says.
    if (runFileRecords().RunToolRec.ToolID.trimmed() == QLatin1String("K305")) {
        for (int c : {8, 9, 10, 13})
            if (isChannel(c)) add(c, true);
    } else {
        for (int c = 2; c <= s.ChanCount - 3 && isChannel(c); ++c) add(c, s.ChanCalibrated(c));
    }
    ps.PlotLogCount = qint16(w.listlogreqd.ListCount());
}

// Clears and refills the list, so a caller that wants the row to stay selected must set ListIndex
// again, as comupdateposns_Click does. Positions are shown with one decimal place; the stored
// values are not changed.
void UpdatePositionList() {
    PrintWindowModel& w = printWindow();
    const PrintState& ps = printState();
    w.listposition.Clear();
    for (int k = 0; k < w.listlogreqd.ListCount() && k < kMaxPlotLogs; ++k) {
        const int i = k + 1;
        w.listposition.AddItem(
            w.listlogreqd.DisplayText(k) + " \\t    " + CStr(int(ps.PlotLogPanel(i))) + "\\t  " +
                Format(ps.PlotLogLeft(i), "#0.0") + "\\t  " + Format(ps.PlotLogRight(i), "#0.0"),
            w.listlogreqd.ItemData(k));
    }
}

void UpdateFilterList() {
    PrintWindowModel& w = printWindow();
    w.listfilter.Clear();
    for (int k = 0; k < w.listlogreqd.ListCount() && k < kMaxPlotLogs; ++k)
        w.listfilter.AddItem(
            w.listlogreqd.DisplayText(k) + " \\t   " + printState().PlotLogFilter(k + 1),
            w.listlogreqd.ItemData(k));
}

void LoadLineWidth(int current) {
    // The samples differ only in height: row 7 alone for normal, rows 7 to 9 for thick.
    fill(printWindow().listwidth,
         {{"Normal", lineSample({{0, 72}}, 7, 7)}, {"Thick", lineSample({{0, 72}}, 7, 9)}},
         current);
}

// Sets the colour table first, because the samples are drawn from it.
void LoadLineColours(int current) {
    setLineColours();
    const PrintState& ps = printState();
    std::vector<Choice> choices = {{"Black", colourSample(ps.LineColour(1))}};
    // The list has one entry or five, depending on the printer, so a stored colour index can lie
    // beyond it; listposition_Click handles that case.
    if (platform::currentPrinter().ColorMode == 2) {
        const char* names[] = {"Red", "Blue", "Green", "Orange"};
        for (int k = 2; k <= 5; ++k)
            choices.push_back({names[k - 2], colourSample(ps.LineColour(k))});
    }
    fill(printWindow().listcolour, choices, current);
}

void LoadLineStyles(int current) {
    // The order is part of the stored data: PlotLogStyle is the row number plus 1, so "Dash" in
    // row 3 is kept as 4. Moving an entry would change how existing settings are drawn. The same
    // holds for the width, colour, wrap and grid lists.
    fill(printWindow().listline,
         {{"Solid", lineSample({{0, 72}}, 7, 7)},
          {"Small dot", barsEvery(18, 1, 4)},
          {"Large dot", barsEvery(12, 2, 6)},
          {"Dash", barsEvery(6, 7, 12)},
          {"Long dash", barsEvery(4, 12, 18)}},
         current);
}

void LoadLineWrap(int current) {
    fill(printWindow().listwrap,
         {{"Truncate at edge of panel", {}},
          {"Truncate at edge of page", {}},
          {"Wrap at edge of panel", {}},
          {"Wrap at edge of page", {}}},
         current);
}

void LoadGridLineStyles(int current) {
    fill(printWindow().gridlistline,
         {{"Very fine", barsEvery(12, 1, 6)},
          {"Fine", barsEvery(12, 2, 6)},
          {"Solid", lineSample({{0, 72}}, 7, 7)}},
         current);
}

void listlogavail_Click() {
    printWindow().comaddlogEnabled = printWindow().listlogavail.ListIndex >= 0;
}

void listlogreqd_Click() {
    printWindow().comremovelogEnabled = printWindow().listlogreqd.ListIndex >= 0;
}

// Appends the selected available log to the list and gives its new table entry default drawing
// settings. Both limits, the count and the channel, are checked before anything changes, so a
// refusal leaves list and tables in step.
void comaddlog_Click() {
    platform::RoutineScope routine("comaddlog click");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int index = w.listlogavail.ListIndex;
    if (index < 0) return;
    // The tables and the file's print settings hold 20 plot logs.
    if (ps.PlotLogCount >= kMaxPlotLogs) {
        MsgBox(
            QStringLiteral("A print can plot at most 20 logs: remove one before adding another."),
            vbExclamation, QStringLiteral("Add log"));
        return;
    }
    const QString t = w.listlogavail.DisplayText(index);
    const int v = w.listlogavail.ItemData(index);
    // The sign only tells calibrated from as read; the channel number is the size of the value.
    const int c = std::abs(v);
    if (!isChannel(c)) return;
    const LoadedLogStore& s = loadedLogStore();
    w.listlogreqd.AddItem(t, v);
    const int n = ++ps.PlotLogCount;
    ps.PlotLogName(n) = s.ChanName(c);
    // A log listed as -4 gets "CPS", while the speed, listed as -1, keeps its own units because
    // isFixedLog holds for it.
    ps.PlotLogUnits(n) = v >= 0 || isFixedLog(c) ? s.ChanUnits(c) : QStringLiteral("CPS");
    ps.PlotLogOffset(n) = CStr(s.ChanOffset(c));
    // Starts the log in panel 1 from 0 to 5, with the first style, width, colour and wrap choice
    // and no filter.
    ps.PlotLogPanel(n) = 1;
    ps.PlotLogLeft(n) = 0.0f;
    ps.PlotLogRight(n) = 5.0f;
    ps.PlotLogStyle(n) = 1;
    ps.PlotLogWidth(n) = 1;
    ps.PlotLogColour(n) = 1;
    ps.PlotLogWrap(n) = 1;
    ps.PlotLogFilter(n) = QStringLiteral("None");
    // Both are needed: the channel has a calibration, and it was picked from a row that offers it
    // calibrated.
    const bool calibrated = s.ChanCalibrated(c) && v > 0;
    // The speed, voltage and marker plotted as read take the scale they are shown in, in their
    // own units as their values are (a count rate's scale would put 48 Volts past a 0 to 1 track).
    const bool ownScale = !calibrated && isFixedLog(c);
    ps.PlotLogLHS(n) = ownScale     ? s.ChanScaleLeft(c)
                       : calibrated ? s.ChanCalLeft(c)
                                    : s.ChanUncalLeft(c);
    ps.PlotLogRHS(n) = ownScale     ? s.ChanScaleRight(c)
                       : calibrated ? s.ChanCalRight(c)
                                    : s.ChanUncalRight(c);
    ps.PlotLogChannel(n) = qint16(calibrated ? v : -v);
    ps.PlotLogCalibrated(n) = calibrated;
    afterPlotLogsChanged();
}

void comremovelog_Click() {
    platform::RoutineScope routine("comremovelog click");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int k = w.listlogreqd.ListIndex;
    if (k < 0 || k >= w.listlogreqd.ListCount()) return;
    // Read before RemoveItem shortens the list, so that the last entry is moved too.
    const int entries = std::min(w.listlogreqd.ListCount(), kMaxPlotLogs);
    // Moves each later entry down by one. Removing row 1 of 4 copies entry 3 to 2, then 4 to 3.
    // The order must be upwards: going down, entry 3 would be overwritten before it had been
    // moved.
    for (int j = k + 2; j <= entries; ++j) copyPlotLog(j, j - 1);
    ps.PlotLogCount = qint16(std::max(0, ps.PlotLogCount - 1));
    w.listlogreqd.RemoveItem(k);
    // The selected row is gone, so there is nothing left for the button to remove until another is
    // clicked.
    w.comremovelogEnabled = false;
    afterPlotLogsChanged();
}

// Loads the selected log's settings into the boxes. Each choice index is followed by a call of its
// handler, so that the pointer value and the bold entry match the log now selected.
void listposition_Click() {
    platform::RoutineScope routine("listposition click");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int i = selectedLog(w.listposition);
    if (i == 0) return;
    const float step = ps.PrintPositionStep;
    // A position step of 0 leaves no whole multiple to show.
    if (step != 0.0f) {
        // The index is the nearest whole number of steps: with a step of 0.5, a left edge of 2.5
        // gives 5, and so does 2.6, for which the box then shows 2.5. Updating the settings
        // afterwards stores the position shown.
        w.posnstartindex = CStr(qint64(roundHalfEven(ps.PlotLogLeft(i) / step)));
        posnstartindex_Change();
        w.posnendindex = CStr(qint64(roundHalfEven(ps.PlotLogRight(i) / step)));
        posnendindex_Change();
    }
    w.listline.ListIndex = ps.PlotLogStyle(i) - 1;
    listline_Click();
    w.listwidth.ListIndex = ps.PlotLogWidth(i) - 1;
    listwidth_Click();
    // A colour the present list does not offer is set to 1, black, in the print state itself and
    // not only in the window.
    if (ps.PlotLogColour(i) - 1 >= w.listcolour.ListCount()) ps.PlotLogColour(i) = 1;
    w.listcolour.ListIndex = ps.PlotLogColour(i) - 1;
    listcolour_Click();
    w.panelnumber = CStr(int(ps.PlotLogPanel(i)));
    w.listwrap.ListIndex = ps.PlotLogWrap(i) - 1;
    listwrap_Click();
}

// An index no page can place leaves the position shown; "Update settings" refuses it.
void posnstartindex_Change() {
    PrintWindowModel& w = printWindow();
    const float step = printState().PrintPositionStep;
    // The result is written with one decimal place, and comupdateposns_Click reads the position
    // from this text, so that rounding reaches the stored value.
    if (const auto index = usablePageBoxNumber(PageNumber::Width, w.posnstartindex, step))
        w.posnstart = Format(step * *index, "#0.0");
}

void posnendindex_Change() {
    PrintWindowModel& w = printWindow();
    const float step = printState().PrintPositionStep;
    if (const auto index = usablePageBoxNumber(PageNumber::Width, w.posnendindex, step))
        w.posnend = Format(step * *index, "#0.0");
}

// Records the chosen row and rebuilds the list so that the bold mark moves to it. The index is
// passed by value, so clearing the list inside the load does not lose it. The four handlers that
// follow work the same way.
void listwidth_Click() {
    PrintWindowModel& w = printWindow();
    w.pointlinewidth = w.listwidth.ListIndex;
    LoadLineWidth(w.listwidth.ListIndex);
}
void listcolour_Click() {
    PrintWindowModel& w = printWindow();
    w.pointcolour = w.listcolour.ListIndex;
    LoadLineColours(w.listcolour.ListIndex);
}
void listline_Click() {
    PrintWindowModel& w = printWindow();
    w.pointlinestyle = w.listline.ListIndex;
    LoadLineStyles(w.listline.ListIndex);
}
void listwrap_Click() {
    PrintWindowModel& w = printWindow();
    w.pointlinewrap = w.listwrap.ListIndex;
    LoadLineWrap(w.listwrap.ListIndex);
}
void gridlistline_Click() {
    PrintWindowModel& w = printWindow();
    w.pointgrid = w.gridlistline.ListIndex;
    LoadGridLineStyles(w.gridlistline.ListIndex);
}

// Checks everything before writing anything, so a refused box leaves the log's settings as they
// were.
void comupdateposns_Click() {
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int i = selectedLog(w.listposition);
    if (i == 0) return;
    // The positions the index boxes give, refused whole where a page cannot place them.
    const QString title = QStringLiteral("Position");
    const float step = ps.PrintPositionStep;
    const std::optional<double> panel =
        pageBoxNumber(PageNumber::Panel, w.panelnumber, QStringLiteral("the panel"), title);
    // The tests stop at the first box that fails, so the operator gets one message at a time. The
    // index boxes must be checked although the positions are read below: an unusable index leaves
    // the previous position showing, and that would otherwise be stored.
    if (!panel ||
        !pageBoxNumber(PageNumber::Width, w.posnstartindex, QStringLiteral("the start index"),
                       title, step) ||
        !pageBoxNumber(PageNumber::Width, w.posnendindex, QStringLiteral("the end index"), title,
                       step))
        return;
    const double left = Val(w.posnstart), right = Val(w.posnend);
    if (refusedForThePage(PageNumber::Width, left, "the start position", title) ||
        refusedForThePage(PageNumber::Width, right, "the end position", title))
        return;
    // A track runs from its start to the right: one of no width has no room for its heading's
    // name, units and values, and one that ends before it starts would show its values reversed.
    if (!(right > left)) {
        MsgBox("Please enter an end position right of the start position.", vbExclamation, title);
        return;
    }
    // List rows count from 0 and the stored settings from 1; listposition_Click takes the 1 off
    // again.
    ps.PlotLogStyle(i) = qint16(w.listline.ListIndex + 1);
    ps.PlotLogColour(i) = qint16(w.listcolour.ListIndex + 1);
    ps.PlotLogWidth(i) = qint16(w.listwidth.ListIndex + 1);
    ps.PlotLogWrap(i) = qint16(w.listwrap.ListIndex + 1);
    ps.PlotLogLeft(i) = float(left);
    ps.PlotLogRight(i) = float(right);
    // A panel number out of range is brought to the nearest allowed one rather than refused: 3
    // with a spinpanelMax of 2 is stored as 2. std::clamp requires spinpanelMax to be at least 1.
    ps.PlotLogPanel(i) = CInt(std::clamp(*panel, 1.0, double(w.spinpanelMax)));
    UpdatePositionList();
    // Rebuilding the list dropped the selection; it is put back so that the same log can be
    // adjusted again.
    w.listposition.ListIndex = i - 1;
    RefreshPreview();
}

void listfilter_Click() {
    PrintWindowModel& w = printWindow();
    const int i = selectedLog(w.listfilter);
    if (i == 0) return;
    const QString& f = printState().PlotLogFilter(i);
    // The box works with numbers, so "None" is shown as 0, which comupdatefilter_Click turns back
    // into "None". Trimming removes the two spaces stored in front of a length.
    w.filterlevel = f == QLatin1String("None") ? QStringLiteral("0") : f.trimmed();
}

void comupdatefilter_Click() {
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const int i = selectedLog(w.listfilter);
    if (i == 0) return;
    const std::optional<double> number =
        pageBoxNumber(PageNumber::Filter, w.filterlevel, QStringLiteral("the filter length"),
                      QStringLiteral("Filter"));
    if (!number) return;
    if (*number <= 1) {
        ps.PlotLogFilter(i) = QStringLiteral("None");
    } else {
        qint32 n = CLng(*number);
        // Even lengths go up to the next odd one: 4 is stored as "  5", while 5 stays 5.
        if (n % 2 == 0) ++n;
        ps.PlotLogFilter(i) = QStringLiteral("  ") + QString::number(n);
    }
    UpdateFilterList();
    w.listfilter.ListIndex = i - 1;
    RefreshPreview();
}

// Works in two halves: every box is checked first, with a return of false at the first refusal,
// and only then is the print state written. Keep new checks above readGridBoxes, or a refusal
// could leave the settings half changed.
bool comupdategrid_Click() {
    platform::RoutineScope routine("comupdategrid click");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    // Every computation of the range and the layout divides by these: 0 or no number is refused,
    // and so is a number a page cannot use (a division so fine no row steps off the top, a
    // panel wider than any page's coordinates), as the print settings record would not read it.
    struct Box {
        // Points at the window's own text rather than a copy, so the table serves only while the
        // model exists and is used up within this call.
        const QString* text;
        const char* name;
        PageNumber kind;
    };
    std::vector<Box> boxes = {
        {&w.vertscale, "the vertical scale", PageNumber::Scale},
        {&w.majorvertdivn, "the major vertical division", PageNumber::Division},
        {&w.minorvertdivn, "the minor vertical division", PageNumber::Division},
        {&w.vertannotation, "the depth annotation", PageNumber::Annotation},
        {&w.majorhorizdivn, "the major horizontal division", PageNumber::Division},
        {&w.minorhorizdivn, "the minor horizontal division", PageNumber::Division},
        {&w.widthpanel1, "the panel width", PageNumber::Width}};
    // The second panel's width is checked only for print styles other than 0, so an unusable text
    // there does not block an update in style 0.
    if (ps.PrintStyle != 0)
        boxes.push_back({&w.widthpanel2, "the second panel width", PageNumber::Width});
    auto refuse = [](const QString& text) {
        MsgBox(text, vbExclamation, kGridTitle);
        return false;
    };
    for (const Box& box : boxes) {
        const std::optional<double> v =
            pageBoxNumber(box.kind, *box.text, QLatin1String(box.name), kGridTitle);
        if (!v) return false;
        // pageBoxNumber can accept 0 or a negative number for some boxes, so the sign is tested
        // separately, with its own message.
        if (*v <= 0)
            return refuse(QStringLiteral("Please enter a number greater than 0 for %1.")
                              .arg(QLatin1String(box.name)));
    }
    // A width set by hand (0 or less sizes the track to its labels, as automatic); hidden with
    // the single panel, a text the page cannot use keeps the width in force.
    double trackWidth = -1.0;
    // A hidden box is read without a message, because the operator could not see which text to
    // correct. With automatic width neither branch runs and the -1 stands.
    if (!w.opttrackauto && !w.frdepthtrackVisible) {
        trackWidth = pageBoxValue(PageNumber::Width, w.depthtrackwidth, ps.PrintTrackWidth);
    } else if (!w.opttrackauto) {
        const std::optional<double> typed =
            pageBoxNumber(PageNumber::Width, w.depthtrackwidth,
                          QStringLiteral("the depth track width"), kGridTitle);
        if (!typed) return false;
        trackWidth = *typed;
    }
    readGridBoxes();
    ps.PrintMajorSpan = majorSpanOfBoxes(vertUnitsShown());
    ps.PrintGridStyle = qint16(w.gridlistline.ListIndex + 1);
    ps.PrintFineGrid = w.chkfinegrid == 1;
    ps.PrintTrackWidth = float(trackWidth);
    SetStartEndValues();
    RefreshPreview();
    return true;
}

void UpdatePlotLogs() {
    const PrintList& l = printWindow().listlogreqd;
    // Uses the list's own item data, so a negative number in the event log marks a log that is
    // plotted as read.
    for (int k = 0; k < l.ListCount(); ++k)
        logstatus(l.DisplayText(k) + "  " + CStr(l.ItemData(k)), false, QStringLiteral("BLK"));
}
