/*
 * Carries a run file from its path to the printout, by way of the print window's model and the
 * shared print state. The entry routine reads the file, records its depth and time extents and
 * shows the window through a hook. Opening the window sets defaults first and then lays the file's
 * stored settings over them, while the option handlers copy their boxes into flags and save. The
 * Print command checks the numbers, saves and passes control to one of two printing routines by
 * page style. PrintRunning is the gate between printouts: both the entry and the Print command
 * test it before they start anything.
 */
#include "printing/PrintEntry.h"

#include <cmath>

#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Printer.h"
#include "platform/SharedState.h"
#include "printing/PageNumbers.h"
#include "printing/PlotLogs.h"
#include "printing/PrintLog.h"
#include "printing/PrintNotes.h"
#include "printing/PrintRange.h"
#include "printing/PrintSettings.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

namespace {

bool isSonic() {
    return runFileRecords().HoleHeaderRec.ToolType.trimmed() == QLatin1String("SONIC");
}

// The lithology column's width, read from its box by the preview and the printout while the column
// is wanted, refused where a page cannot use it.
bool lithologyWidthRefused() {
    // While the column is off the box is not read, so a bad number left in it cannot stop a
    // printout.
    const PrintWindowModel& w = printWindow();
    return w.optlithology == 1 &&
           !pageBoxNumber(PageNumber::Width, w.lithologywidth,
                          QStringLiteral("the lithology width"), QStringLiteral("Lithology"));
}

// The bullseye plot's circle size, read from its box by the plan's preview and printout, refused
// where the plan cannot use it.
bool circleSizeRefused() {
    return !pageBoxNumber(PageNumber::CircleSize, printWindow().deviation_circlesize,
                          QStringLiteral("the circle size"), QStringLiteral("Bullseye plot"));
}

}  // namespace

PrintEntryHooks& printEntryHooks() {
    return platform::ownedState<PrintEntryHooks>();
}

void doprintlog(const QString& path) {
    platform::RoutineScope routine("Logprintexport_doprintlog");
    PrintState& ps = printState();
    const PrintEntryHooks& hooks = printEntryHooks();
    // A run file or notes printed from the file manager while a notes printout yields: not now.
    if (ps.PrintRunning) {
        printStillRunning();
        return;
    }
    // Stored before the file type is decided, because printnotes takes no path and the full header
    // later reads the file's size and depth range through this name.
    ps.PrintFileName = path;
    if (path.contains(QLatin1String("_notes.trv"), Qt::CaseInsensitive)) {
        printnotes();
        return;
    }
    qint32 a = 0, b = 0;
    // This first open makes the header available, which is enough to tell a sonic file; the scans
    // of other files are read by the second open below.
    if (!Tarvikfileopen(path, 0, a, b)) return;
    const RunFileReaderState& file = runFileReader();
    LoadedLogStore& store = loadedLogStore();
    if (isSonic()) {
        // A run logged upwards has its deeper end first, so the ends are put in order: 120 to 5
        // becomes start 5, end 120.
        ps.PrintDepthStart = std::min(file.FileFirstDepth, file.FileLastDepth);
        ps.PrintDepthEnd = std::max(file.FileFirstDepth, file.FileLastDepth);
        ps.PrintTimeStart = 0;
        ps.PrintTimeEnd = file.FileTimeSpan;
    } else {
        platform::setStep(1);
        hooks.clearlogdisplay();
        DoEvents();
        hooks.showinformation("Reading data file ..", " ");
        if (!Tarvikfileopen(path, 1, a, b)) return;
        // The store now holds this run file's scans, whatever file was reviewed before: the
        // bullseye plan reads a deviation run's path from it.
        store.FileOrigin = LoadedFileOrigin::Tarvik;
    }
    ps.PrintHole = runFileRecords().HoleHeaderRec.HoleID.str();
    hooks.setmaincaption("..." + appState().Current_project + "\\" + file.FileName);
    store.ChanCount = file.FileLogCount;
    // Filled by the copy below. A sonic file ignores them and keeps the extents taken from the
    // reader above.
    float depthMin = 0, depthMax = 0;
    copyRunFileChannels(depthMin, depthMax);
    if (!isSonic()) {
        ps.PrintDepthStart = depthMin;
        ps.PrintDepthEnd = depthMax;
        platform::setStep(2);
        ps.PrintTimeStart = 0;
        double total = 0;
        // Steps are held in units of 0.0001, so a step of 5000 adds 0.5. Scan 1 adds nothing, and
        // a store of one scan or none gives a span of 0. The sum runs in double so that many small
        // steps do not lose precision before the result is narrowed to float.
        for (qint32 n = 2; n <= store.ScanCount; ++n) total += store.ScanTimeSteps(n) * 0.0001;
        ps.PrintTimeEnd = float(total);
    }
    DoEvents();
    hooks.showPrintWindow();
}

// The run file must have been read already, since its tool record decides the deviation options.
// Defaults have to be set before reloadPrintSettings, or they would overwrite what the file has
// stored.
void printWindowLoad(const std::function<void()>& windowSteps) {
    platform::RoutineScope routine("Form load", "Print");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    appState().ProgramMode = ProgramMode::Print;
    w.recordDamageTold.clear();
    // Also puts the current printer's page size into the print state, ahead of the preview drawn
    // at the end of loading.
    loadprinternames();
    w.optNOTprintlogs = 0;
    ps.PrintFullHeader = true;
    ps.PrintStandardLines = false;
    ps.PrintPageNumbers = false;
    w.optsmallheader = 0;
    ps.PrintShowLithology = false;
    w.optlithology = 0;
    // This tool's runs get the deviation frame and start with the bullseye plan ticked; for others
    // the frame is hidden and the plan left out.
    const bool deviation = runFileRecords().RunToolRec.ToolID.trimmed() == QLatin1String("K305");
    w.frame_deviationVisible = deviation;
    w.includebullseye = deviation ? 1 : 0;
    w.frame_sonicVisible = false;
    drawlogstyle(0, true);
    w.lbstyle[0].bold = true;
    ps.PrintStyle = 0;
    drawlogstyle(1, false);
    w.lbstyle[1].bold = false;
    w.spinpanelMax = 1;
    if (windowSteps) windowSteps();
    ShowLogsAvailable();
    ShowInitialPlotLogs();
    LoadLineStyles(-1);
    LoadGridLineStyles(-1);
    LoadLineWidth(-1);
    LoadLineColours(-1);
    LoadLineWrap(-1);
    reloadPrintSettings();
    printEntryHooks().clearlogdisplay();
    // The window opens on the logs, so the first click of the bullseye button must lead to the
    // plan and not back from it.
    appState().ShowMagnetics = false;
}

void drawlogstyle(int index, bool selected) {
    // The style is recorded before the drawing callback is looked at, so the choice holds even
    // when no callback is set. A call with selected false leaves the style alone.
    if (selected) printState().PrintStyle = qint16(index);
    const PrintWindowModel& w = printWindow();
    if (w.drawStyleSample) w.drawStyleSample(index, selected);
}

void picstyle_DblClick(int index) {
    // Stored first because the calls that follow are given no style of their own.
    printState().PrintStyle = qint16(index);
    SetDefaultValues(horizUnitsShown(), vertUnitsShown());
    SetCurrentStyle();
    RefreshPreview();
}

void combullseye_Click() {
    PrintWindowModel& w = printWindow();
    AppState& app = appState();
    // The flag tells which picture is showing, and the caption names the one the next click
    // brings. A refused circle size returns before either changes, so the log preview stays up.
    if (!app.ShowMagnetics) {
        if (circleSizeRefused()) return;
        if (w.drawBullseye) w.drawBullseye();
        app.ShowMagnetics = true;
        w.combullseyeCaption = QStringLiteral("Back to logs");
    } else {
        if (w.drawPreview) w.drawPreview();
        app.ShowMagnetics = false;
        w.combullseyeCaption = QStringLiteral("Preview");
    }
}

void comupdatelitho_Click() {
    if (lithologyWidthRefused()) return;
    RefreshPreview();
}

void reloadPrintSettings() {
    // The stored values come first and the preview last, so that the picture is drawn after the
    // lists and the style have been brought up to date.
    GetPreviousPlotValues();
    UpdatePositionList();
    UpdateRangeList();
    UpdateFilterList();
    SetCurrentStyle();
    RefreshPreview();
}

void printWindowUnload() {
    platform::setFormContext(QStringLiteral("unload print"));
    appState().ProgramMode = ProgramMode::Review;
}

// The checks all come before the save, and each refusal returns with the running flag still clear.
// The track width is stored part-way, so it stays changed when a later check stops the printout.
bool comprint_Click() {
    PrintState& ps = printState();
    PrintWindowModel& w = printWindow();
    // One printout at a time: a second Print while one runs is not started.
    if (ps.PrintRunning) return false;
    // A typed number a page cannot use is refused before anything is saved or printed, as the
    // grid's "Update settings" refuses it: the depth track width set by hand, the index boxes and
    // either end of the range they give, and the boxes the printout reads itself.
    std::optional<double> trackWidth = -1.0;
    // A width of -1 is kept when the track is automatic or its frame is hidden. An empty value
    // means that the box was refused, which the test below tells apart from -1.
    if (w.frdepthtrackVisible && !w.opttrackauto)
        trackWidth =
            pageBoxNumber(PageNumber::Width, w.depthtrackwidth,
                          QStringLiteral("the depth track width"), QStringLiteral("Grid settings"));
    // The tests below stop at the first refusal, so later boxes are not looked at. The circle size
    // is tested just when the plan is to be printed.
    const QString range = QStringLiteral("Range");
    if (!trackWidth ||
        !pageBoxNumber(PageNumber::Range, w.startindex, QStringLiteral("the start index"), range,
                       ps.PrintMajorSpan) ||
        !pageBoxNumber(PageNumber::Range, w.endindex, QStringLiteral("the end index"), range,
                       ps.PrintMajorSpan) ||
        refusedForThePage(PageNumber::Range, ps.PrintRangeStart, "the print start value", range) ||
        refusedForThePage(PageNumber::Range, ps.PrintRangeEnd, "the end value", range) ||
        lithologyWidthRefused() || (w.includebullseye == 1 && circleSizeRefused()))
        return false;
    ps.PrintTrackWidth = float(*trackWidth);
    // Nothing is stamped unless printing starts.
    if (isSonic()) {
        MsgBox(QStringLiteral("Sonic logs cannot be printed."), vbExclamation,
               QStringLiteral("Warning"));
        printsonic_1();
        return false;
    }
    // A range that ends where it starts, or before, would print a page of headings and no log.
    if (w.optNOTprintlogs != 1 && !(ps.PrintRangeEnd > ps.PrintRangeStart)) {
        // Start 50 with end 50 comes here, and so does an end that is not a number, because the
        // comparison is negated. A printout without logs skips this test.
        MsgBox("Please enter an end index greater than the start index: the range from " +
                   w.printstartvalue + " to " + w.printendvalue + " " + w.lbdepth.Caption +
                   " holds no log.",
               vbExclamation, range);
        return false;
    }
    // A printout longer than a printout may be is not started: the operator is told how long, as
    // the window's "Plot length will be" tells it, never as the limit itself.
    if (const double length = printedLengthMm(); length > kMostPrintedMm) {
        // Any scale not in inches is worded in centimetres; a time scale, too, is given as seconds
        // per centimetre of paper. The limit is divided by the same unit so that both figures in
        // the message can be compared.
        const bool inches = ps.PrintVertUnits == PrintUnits::Inches;
        const double perUnit = paperUnitMm(ps.PrintVertUnits);
        const QString units = printUnitsText(inches ? PrintUnits::Inches : PrintUnits::Cms);
        MsgBox("This log would be " +
                   printedLengthFigure(printedRange(ps.PrintRangeStart, ps.PrintRangeEnd),
                                       Val(CStr(ps.PrintVertScale)), ps.PrintVertUnits) +
                   " " + units + " long, more than the " + Format(kMostPrintedMm / perUnit, "0") +
                   " " + units +
                   " a printout can take.\r\n\r\nPlease choose a larger vertical scale or a "
                   "shorter range.",
               vbExclamation, QStringLiteral("Print length warning"));
        return false;
    }
    // The second button is the default, so pressing Enter answers No and nothing is printed.
    if (ps.PrintLengthWarning &&
        MsgBox("You are about to print a log that is " + ps.PrintLengthFigure + " " +
                   printUnitsText(ps.PrintLengthUnits) +
                   " long.\r\n\r\n Are you sure you wish to proceed ??",
               vbYesNo + vbExclamation + vbDefaultButton2,
               QStringLiteral("Print length warning")) == vbNo)
        return false;
    // Sets the flag for as long as the object lives and clears it on leaving the function, even by
    // an exception. Without that, one failed printout would block the later ones.
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(ps.PrintRunning);
    // A file that cannot take the settings (read-only) is printed unsaved; the operator is told.
    SavePrintSettings(0);
    // Style 0 has its own routine and any other style takes the second. The flag is cleared after
    // the chosen routine has returned.
    return ps.PrintStyle == 0 ? printlog_1() : printlog_2();
}

void loadprinternames() {
    PrintWindowModel& w = printWindow();
    w.prlist.Clear();
    const platform::PrinterInfo current = platform::currentPrinter();
    for (const platform::PrinterInfo& p : platform::installedPrinters()) {
        const bool inUse = p.DeviceName == current.DeviceName;
        // The prefix marks the entry as bold and is not part of the device name, so a name read
        // back from the list must go through PlainText.
        w.prlist.AddItem(inUse ? "\\B" + p.DeviceName : p.DeviceName);
        if (inUse) {
            w.frprdefault = p.DeviceName;
            // The entry just added is the last one, so its index is the count less one.
            w.prlist.ListIndex = w.prlist.ListCount() - 1;
        }
    }
    showprinterproperties();
}

void showprinterproperties() {
    platform::RoutineScope routine("showprinterproperties");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const platform::PrinterInfo p = platform::currentPrinter();
    w.picprop.clear();
    w.picprop << (p.ColorMode == 1   ? QStringLiteral(" Print mode : Monochrome")
                  : p.ColorMode == 2 ? QStringLiteral(" Print mode : Colour")
                                     : QStringLiteral(" Print mode : Unknown ?"));
    const char* qualities[] = {" Print quality : Draft", " Print quality : Low",
                               " Print quality : Medium", " Print quality : High"};
    // A quality of 0 or more is a resolution in dpi. From -1 to -4 it picks a name, -3 giving
    // index 2, "Medium"; anything lower adds no line, which keeps the index inside the table.
    if (p.PrintQuality >= 0)
        w.picprop << " Print resolution " + QString::number(p.PrintQuality) + " dpi";
    else if (p.PrintQuality >= -4)
        w.picprop << QString::fromLatin1(qualities[-p.PrintQuality - 1]);
    w.picprop << " Page size " + Format(p.pageWidthMm / kMmPerInch, "#0.00") + " x " +
                     Format(p.pageHeightMm / kMmPerInch, "#0.00") + " inch";
    // The state keeps millimetres although the list shows inches: a 210 mm width is shown as 8.27.
    ps.PrintPageWidth = float(p.pageWidthMm);
    ps.PrintPageHeight = float(p.pageHeightMm);
}

void prlist_DblClick() {
    comselectprinter_Click();
}

void comselectprinter_Click() {
    const PrintList& list = printWindow().prlist;
    if (list.ListIndex < 0) return;  // no printer chosen: nothing changes
    platform::setCurrentPrinter(list.PlainText(list.ListIndex));
    // Rebuilding the list moves the bold mark to the new printer and refreshes its properties and
    // the stored page size.
    loadprinternames();
    LoadLineColours(-1);
}

void optsmallheader_Click() {
    // The box asks for the small header while the flag stands for the full one, so the sense is
    // turned round; the thin lines box works the same way.
    printState().PrintFullHeader = printWindow().optsmallheader != 1;
    SavePrintSettings(-1);
}

void optthinlines_Click() {
    printState().PrintStandardLines = printWindow().optthinlines != 1;
    SavePrintSettings(-1);
}

void optpagenumbers_Click() {
    printState().PrintPageNumbers = printWindow().optpagenumbers == 1;
    SavePrintSettings(-1);
}

void optlithology_Click() {
    const bool ticked = printWindow().optlithology == 1;
    printState().PrintShowLithology = ticked;
    // The file's record holds -1 for ticked and 0 for clear. It is set before the save, so the new
    // choice is what gets written.
    runFileRecords().PrintSettingsRec.ShowLithology = ticked ? -1 : 0;
    SavePrintSettings(-1);
    RefreshPreview();
}

void opttrackauto_Click() {
    PrintWindowModel& w = printWindow();
    w.opttrackauto = true;
    w.depthtrackwidthEnabled = false;
}

void opttrackmanual_Click() {
    PrintWindowModel& w = printWindow();
    w.opttrackauto = false;
    // The box is opened for typing just while its frame is visible, the same condition under which
    // Print reads it.
    if (w.frdepthtrackVisible) w.depthtrackwidthEnabled = true;
}

void TbPrint_Click(int tab) {
    PrintWindowModel& w = printWindow();
    // An empty list has no first entry, so its index becomes -1, meaning nothing selected.
    if (tab == 4) w.listposition.ListIndex = w.listposition.ListCount() > 0 ? 0 : -1;
    if (tab == 5) w.listrange.ListIndex = w.listrange.ListCount() > 0 ? 0 : -1;
    if (tab == 6) w.listfilter.ListIndex = w.listfilter.ListCount() > 0 ? 0 : -1;
}
