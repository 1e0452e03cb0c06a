#include "printing/PrintSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "core/FileHelpers.h"
#include "core/KeptFiles.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/Printer.h"
#include "platform/WholeFile.h"
#include "printing/PageNumbers.h"
#include "printing/PlotLogs.h"
#include "printing/PrintEntry.h"
#include "printing/PrintRange.h"
#include "printing/PrintTemplates.h"
#include "printing/PrintWindowModel.h"
#include "state/PrintState.h"

namespace {

// The field without blanks and NULs at its ends: a field of blanks and NULs is empty.
QString stripped(const QString& field) {
    QString t = field.trimmed();
    while (!t.isEmpty() && t.front() == QChar(0)) t.remove(0, 1);
    while (!t.isEmpty() && t.back() == QChar(0)) t.chop(1);
    return t.trimmed();
}

QString storedTime(const QString& field) {
    const QTime t = QTime::fromString(field.trimmed(), QStringLiteral("hh:mm ap"));
    return t.isValid() ? Format(QDateTime(QDate(2000, 1, 1), t), "hh:mm am/pm") : field.trimmed();
}

void showStamp(const PrintSettingsRecord& r) {
    PrintWindowModel& w = printWindow();
    w.lbprintwhen =
        "File was last printed on " + r.PrintDate.trimmed() + ", " + storedTime(r.PrintTime);
    w.lbprintused = "Printer used : " + r.PrinterName.trimmed();
}

// A stored choice outside its list (1 to n) reads as the first.
qint16 choice(qint16 stored, int n) {
    return stored >= 1 && stored <= n ? stored : 1;
}

void selectUnits(PrintList& list, const QString& stored) {
    const std::optional<PrintUnits> units = printUnitsOf(stored);
    for (int k = 0; k < list.ListCount() && k <= 2; ++k)
        if (printUnitsOf(list.PlainText(k)) == units) list.ListIndex = k;
}

// The window's settings into the record held in memory (all but the stamp and the comments).
void fillRecord(PrintSettingsRecord& r) {
    const PrintState& ps = printState();
    const PrintWindowModel& w = printWindow();
    r.RangeStart = ps.PrintRangeStart;
    r.RangeEnd = ps.PrintRangeEnd;
    r.Style = ps.PrintStyle;
    r.vertunits = printUnitsText(vertUnitsShown());
    r.horizunits = printUnitsText(horizUnitsShown());
    // A box typed into and not applied is stored as it reads, or as the value in force where a
    // page cannot use its text.
    auto box = [](PageNumber kind, const QString& text, float inForce) {
        return float(pageBoxValue(kind, text, inForce));
    };
    r.widthpanel1 = box(PageNumber::Width, w.widthpanel1, ps.PrintPanelWidth1);
    r.widthpanel2 = box(PageNumber::Width, w.widthpanel2, ps.PrintPanelWidth2);
    r.majorhorizdivn = box(PageNumber::Division, w.majorhorizdivn, ps.PrintMajorHorizDivn);
    r.minorhorizdivn = box(PageNumber::Division, w.minorhorizdivn, ps.PrintMinorHorizDivn);
    r.vertscale = box(PageNumber::Scale, w.vertscale, ps.PrintVertScale);
    r.vertannotation = vertAnnotationOf(w.vertannotation, ps.PrintVertAnnotation);
    r.majorvertdivn = box(PageNumber::Division, w.majorvertdivn, ps.PrintMajorVertDivn);
    r.minorvertdivn = box(PageNumber::Division, w.minorvertdivn, ps.PrintMinorVertDivn);
    platform::setStep(1);
    r.FineGrid = ps.PrintFineGrid ? -1 : 0;
    r.GridStyle = ps.PrintGridStyle;
    r.TrackWidth = ps.PrintTrackWidth;
    const int count = std::clamp<int>(ps.PlotLogCount, 0, kMaxPlotLogs);
    r.LogCount = qint16(count);
    for (int k = 1; k <= count; ++k) {
        PrintLogRecord& e = runFileRecords().PrintLogBuf;
        e = r.Logs[size_t(k - 1)];
        e.LogName = ps.PlotLogName(k);
        // The speed, current, voltage or marker plotted as read is stored as it always was, as
        // counts ("CPS", not calibrated), which reads back in the own units of the file it is
        // opened on: a template keeps no metres' speed units for a file logged in feet.
        const bool fixedAsRead =
            !ps.PlotLogCalibrated(k) && isFixedLog(std::abs(int(ps.PlotLogChannel(k))));
        e.Units = fixedAsRead ? QStringLiteral("CPS") : ps.PlotLogUnits(k);
        e.Channel = ps.PlotLogChannel(k);
        e.Calibrated = e.Units.trimmed() == QLatin1String("CPS") ? 0 : -1;
        e.Panel = ps.PlotLogPanel(k);
        e.Left = ps.PlotLogLeft(k);
        e.Right = ps.PlotLogRight(k);
        e.LHS = ps.PlotLogLHS(k);
        e.RHS = ps.PlotLogRHS(k);
        e.LineStyle = ps.PlotLogStyle(k);
        e.LineWidth = ps.PlotLogWidth(k);
        e.Colour = ps.PlotLogColour(k);
        e.Wrap = ps.PlotLogWrap(k);
        e.Filter = ps.PlotLogFilter(k).left(4);
        e.SensorOffset = float(Val(ps.PlotLogOffset(k)));
        r.Logs[size_t(k - 1)] = e;
    }
    r.FullHeader = ps.PrintFullHeader ? -1 : 0;
    r.StandardLines = ps.PrintStandardLines ? -1 : 0;
    r.ShowLithology = ps.PrintShowLithology ? -1 : 0;
    r.PageNumbers = ps.PrintPageNumbers ? -1 : 0;
}

// The numbers of a record that a page cannot use (no number, infinite, or beyond what a page can
// place or step through: a damaged record or template).
struct Unusable {
    std::vector<float PrintSettingsRecord::*> fields;
    std::array<bool, kMaxPlotLogs> track{}, lhs{}, rhs{}, offset{};  // by stored entry
    bool has(float PrintSettingsRecord::*field) const {
        return std::find(fields.begin(), fields.end(), field) != fields.end();
    }
};

// Finds the numbers of the record that a page cannot use and reads each, meanwhile, as the record
// of a new run file holds it: no such number reaches the window's boxes, ranges, tracks or scales.
Unusable unusableNumbers(PrintSettingsRecord& r) {
    RunFileRecords& rec = runFileRecords();
    const PrintSettingsRecord kept = rec.PrintSettingsRec;
    ClearPrintSettingsRecord();
    const PrintSettingsRecord fresh = rec.PrintSettingsRec;
    rec.PrintSettingsRec = kept;
    Unusable unusable;
    using Field = float PrintSettingsRecord::*;
    for (const auto& [field, kind] :
         {std::pair<Field, PageNumber>{&PrintSettingsRecord::RangeStart, PageNumber::Range},
          {&PrintSettingsRecord::RangeEnd, PageNumber::Range},
          {&PrintSettingsRecord::widthpanel1, PageNumber::Width},
          {&PrintSettingsRecord::widthpanel2, PageNumber::Width},
          {&PrintSettingsRecord::majorhorizdivn, PageNumber::Division},
          {&PrintSettingsRecord::minorhorizdivn, PageNumber::Division},
          {&PrintSettingsRecord::vertscale, PageNumber::Scale},
          {&PrintSettingsRecord::majorvertdivn, PageNumber::Division},
          {&PrintSettingsRecord::minorvertdivn, PageNumber::Division},
          {&PrintSettingsRecord::TrackWidth, PageNumber::Width}})
        if (!pageCanUse(kind, r.*field)) {
            r.*field = fresh.*field;
            unusable.fields.push_back(field);
        }
    using LogField = float PrintLogRecord::*;
    for (size_t k = 0; k < r.Logs.size() && k < unusable.track.size(); ++k)
        for (const auto& [field, kind, flag] :
             {std::tuple<LogField, PageNumber, bool*>{&PrintLogRecord::Left, PageNumber::Width,
                                                      &unusable.track[k]},
              {&PrintLogRecord::Right, PageNumber::Width, &unusable.track[k]},
              {&PrintLogRecord::LHS, PageNumber::Value, &unusable.lhs[k]},
              {&PrintLogRecord::RHS, PageNumber::Value, &unusable.rhs[k]},
              {&PrintLogRecord::SensorOffset, PageNumber::Offset, &unusable.offset[k]}})
            if (!pageCanUse(kind, r.Logs[k].*field)) {
                r.Logs[k].*field = fresh.Logs[k].*field;
                *flag = true;
            }
    return unusable;
}

void stampNow(PrintSettingsRecord& r, const QString& printer) {
    const QDateTime now = Now();
    r.PrintDate = Format(now, "dd-mmm-yyyy");
    r.PrintTime = Format(now, "hh:mm am/pm");
    r.PrinterName = printer;
}

// Whether the record holds settings: a file never printed has an empty printer field.
bool holdsSettings(const PrintSettingsRecord& r) {
    return !stripped(r.PrinterName).isEmpty();
}

// The last channel a print of a run file can name: its logs but the depth, as the window offers
// them (the speed, the sensors, the tool current, voltage and magnetic marker). A header whose
// count of channels no run file holds says nothing of them: every channel the store holds.
int lastPrintedChannel(const RunToolRecord& tool) {
    if (tool.Channels < 1 || tool.Channels > runfile::MaxRunChannels)
        return LoadedLogStore::MaxLogs - 1;
    return tool.Channels + 3;
}

}  // namespace

std::optional<QString> printLogsDamage(const PrintSettingsRecord& r, int lastChannel) {
    if (r.LogCount < 0 || r.LogCount > kMaxPlotLogs)
        return "they list " + CStr(int(r.LogCount)) + " logs, where a print holds 0 to " +
               CStr(kMaxPlotLogs);
    if (!holdsSettings(r)) return std::nullopt;
    for (int k = 1; k <= r.LogCount; ++k) {
        const PrintLogRecord& e = r.Logs[size_t(k - 1)];
        const int channel = std::abs(int(e.Channel));
        if (channel <= std::min(lastChannel, LoadedLogStore::MaxLogs - 1)) continue;
        const QString name = stripped(e.LogName);
        return "their log " + CStr(k) + (name.isEmpty() ? QString() : " (" + name + ")") +
               " names channel " + CStr(int(e.Channel)) +
               (channel < LoadedLogStore::MaxLogs ? QStringLiteral(", which the file does not have")
                                                  : QStringLiteral(", which no run file has"));
    }
    return std::nullopt;
}

std::optional<QString> printRecordDamage(const PrintSettingsRecord& r, int lastChannel) {
    if (std::optional<QString> logs = printLogsDamage(r, lastChannel)) return logs;
    if (!holdsSettings(r)) return std::nullopt;
    PrintSettingsRecord read = r;
    const Unusable unusable = unusableNumbers(read);
    const auto any = [](const auto& flags) {
        return std::find(flags.begin(), flags.end(), true) != flags.end();
    };
    if (!unusable.fields.empty() || any(unusable.track) || any(unusable.lhs) || any(unusable.rhs) ||
        any(unusable.offset))
        return QStringLiteral("they hold numbers a page cannot use");
    return std::nullopt;
}

int lastPrintedChannel(const QString& path) {
    QByteArray bytes;
    {
        platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
        bytes = file.readUpTo(runfile::ToolRecordOffset, runfile::ToolRecordSize);
    }
    RunToolRecord tool;
    if (bytes.size() == runfile::ToolRecordSize) tool.fromBytes(bytes);
    return lastPrintedChannel(tool);
}

void keepDamagedPrintRecord(const QString& path, qint64 offset) {
    QByteArray bytes;
    {
        platform::BinaryFile file(path, platform::BinaryFile::ReadOnly);
        bytes = file.readUpTo(offset, runfile::PrintSettingsSize);
    }
    if (bytes.size() < runfile::PrintSettingsSize) return;
    PrintSettingsRecord stored;
    stored.fromBytes(bytes);
    if (const std::optional<QString> damage = printRecordDamage(stored, lastPrintedChannel(path)))
        keepFileBeside(path, KeepHow::Copy, "damaged", "The file",
                       " before its print settings, where " + *damage + ", are written over");
}

namespace {

// Whether a template file holds what a template saved over it would drop: bytes other than one
// record, or a damaged record.
bool templateDamaged(const QString& path) {
    const QByteArray bytes = platform::readWholeFile(path);
    if (bytes.size() != PrintSettingsRecord::Size) return true;
    PrintSettingsRecord stored;
    stored.fromBytes(bytes);
    return printRecordDamage(stored).has_value();
}

}  // namespace

bool GetPreviousPlotValues() {
    platform::RoutineScope routine("getpreviousplotvalues");
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    RunFileRecords& rec = runFileRecords();
    if (w.clearPage) w.clearPage();
    if (!QFileInfo(ps.PrintFileName).isFile()) return false;
    {
        platform::BinaryFile file(ps.PrintFileName, platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(file, 6);
    }
    PrintSettingsRecord& r = rec.PrintSettingsRec;
    // A record that cannot be true is told: what the window shows is not what was printed.
    const int lastChannel = lastPrintedChannel(rec.RunToolRec);
    const std::optional<QString> damage = printLogsDamage(r, lastChannel);
    if (damage && *damage != w.recordDamageTold)
        MsgBox("The print settings kept in " + QFileInfo(ps.PrintFileName).fileName() +
                   " cannot all be used: " + *damage +
                   ". When they are next saved, the file is first kept beside it under another "
                   "name.",
               vbExclamation, QStringLiteral("Print settings"));
    w.recordDamageTold = damage.value_or(QString());
    const Unusable unusable = unusableNumbers(r);
    const bool settings = holdsSettings(r);
    if (settings) {
        showStamp(r);
    } else {
        w.lbprintwhen = QStringLiteral("NOTE : File has never been printed before.");
        w.lbprintused = QStringLiteral(" ");
    }
    platform::setStep(1);
    if (settings) {
        ps.PrintStyle = r.Style;
        selectUnits(w.vertunits, r.vertunits);
        selectUnits(w.horizunits, r.horizunits);
        ps.PrintVertUnits = vertUnitsShown();
        ps.PrintHorizUnits = horizUnitsShown();
        ps.PrintRangeStart = r.RangeStart;
        ps.PrintRangeEnd = r.RangeEnd;
        // A number a page cannot use reads as the window shows it for a file never printed, in
        // the units and page style shown: the defaults' boxes, the whole range.
        const DefaultGridBoxes fresh =
            defaultGridBoxes(horizUnitsShown(), vertUnitsShown(), r.Style != 0);
        const std::optional<DefaultGridBoxes::Vertical> vertical = fresh.vertical;
        using Field = float PrintSettingsRecord::*;
        for (const auto& [box, field, shown] :
             {std::tuple<QString*, Field, std::optional<QString>>{
                  &w.widthpanel1, &PrintSettingsRecord::widthpanel1, fresh.widthpanel1},
              {&w.widthpanel2, &PrintSettingsRecord::widthpanel2, fresh.widthpanel2},
              {&w.majorhorizdivn, &PrintSettingsRecord::majorhorizdivn, fresh.majorhorizdivn},
              {&w.minorhorizdivn, &PrintSettingsRecord::minorhorizdivn, fresh.minorhorizdivn},
              {&w.vertscale, &PrintSettingsRecord::vertscale,
               vertical ? std::optional(vertical->scale) : std::nullopt},
              {&w.majorvertdivn, &PrintSettingsRecord::majorvertdivn,
               vertical ? std::optional(vertical->major) : std::nullopt},
              {&w.minorvertdivn, &PrintSettingsRecord::minorvertdivn,
               vertical ? std::optional(vertical->minor) : std::nullopt}}) {
            if (unusable.has(field) && shown) r.*field = float(Val(*shown));
            *box = unusable.has(field) && shown ? *shown : CStr(r.*field);
        }
        w.vertannotation = CStr(int(r.vertannotation));
        if (unusable.has(&PrintSettingsRecord::RangeStart) ||
            unusable.has(&PrintSettingsRecord::RangeEnd)) {
            const auto [start, end] = wholeRange();
            if (unusable.has(&PrintSettingsRecord::RangeStart)) ps.PrintRangeStart = start;
            if (unusable.has(&PrintSettingsRecord::RangeEnd)) ps.PrintRangeEnd = end;
        }
        // A range that ends before it starts, or within one major division, prints a page of
        // headings and no log: it reads as the whole file, as the range of a file never printed.
        if (!storedRangeHasLength(ps.PrintRangeStart, ps.PrintRangeEnd))
            std::tie(ps.PrintRangeStart, ps.PrintRangeEnd) = wholeRange();
        ps.PrintVertScale = float(Val(w.vertscale));
        ps.PrintPanelWidth1 = r.widthpanel1;
        ps.PrintPanelWidth2 = r.widthpanel2;
        ps.PrintMajorHorizDivn = r.majorhorizdivn;
        ps.PrintMinorHorizDivn = r.minorhorizdivn;
        ps.PrintMajorVertDivn = r.majorvertdivn;
        ps.PrintMinorVertDivn = r.minorvertdivn;
        ps.PrintVertAnnotation = r.vertannotation;
        ps.PrintGridStyle = r.GridStyle;
        ps.PrintTrackWidth = r.TrackWidth;
        w.opttrackauto = r.TrackWidth <= 0;
        w.depthtrackwidthEnabled = !w.opttrackauto;
        if (!w.opttrackauto) w.depthtrackwidth = CStr(r.TrackWidth);
        platform::setStep(2);
        if (r.GridStyle < 1 || r.GridStyle > 3) r.GridStyle = 1;
        ps.PrintGridStyle = r.GridStyle;
        w.gridlistline.ListIndex = r.GridStyle - 1;
        ps.PrintFineGrid = r.FineGrid == -1;
        w.chkfinegrid = ps.PrintFineGrid ? 1 : 0;
        ps.PrintShowLithology = r.ShowLithology == -1;
        ps.PrintComments[0] = r.comment[0].trimmed();
        ps.PrintComments[1] = r.comment[1].trimmed();
        w.comment[0] = ps.PrintComments[0];
        w.comment[1] = ps.PrintComments[1];
        ps.PrintMajorSpan = majorSpanOfBoxes(vertUnitsShown());
        ps.PrintPositionStep = float(Val(w.minorhorizdivn));
        w.listlogreqd.Clear();
        // A record that says more than its 20 entries holds plots those 20.
        const int stored = std::clamp<int>(r.LogCount, 0, kMaxPlotLogs);
        const bool blackOnly = w.listcolour.ListCount() == 1;
        int count = 0;
        std::vector<int> laidOut;  // logs whose track reads as a new file's
        for (int from = 1; from <= stored; ++from) {
            const PrintLogRecord& e = r.Logs[size_t(from - 1)];
            // A damaged entry naming a channel the store cannot hold would end the printout; one
            // the file does not have would print what the store holds of another file.
            if (std::abs(int(e.Channel)) > lastChannel) continue;
            const int k = ++count;
            ps.PlotLogName(k) = e.LogName.str();
            ps.PlotLogUnits(k) = e.Units.str();
            ps.PlotLogCalibrated(k) = e.Calibrated == -1;
            ps.PlotLogChannel(k) = e.Channel;
            // The speed, current, voltage or marker plotted as read (stored as counts): its
            // values as read are in its own units, those of the file opened.
            const int channel = std::abs(int(e.Channel));
            if (e.Calibrated != -1 && isFixedLog(channel))
                ps.PlotLogUnits(k) = loadedLogStore().ChanUnits(channel);
            const QString listed = listedLogName(e.LogName.trimmed(), channel);
            if (e.Calibrated == -1)
                w.listlogreqd.AddItem(listed + " (" + e.Units.trimmed() + ")", e.Channel);
            else if (isFixedLog(channel))
                w.listlogreqd.AddItem(listed + " (" + ps.PlotLogUnits(k).trimmed() + ")",
                                      -e.Channel);
            else
                w.listlogreqd.AddItem(listed + " (counts/sec)", -e.Channel);
            ps.PlotLogPanel(k) = e.Panel;
            ps.PlotLogLeft(k) = e.Left;
            ps.PlotLogRight(k) = e.Right;
            ps.PlotLogLHS(k) = e.LHS;
            ps.PlotLogRHS(k) = e.RHS;
            ps.PlotLogStyle(k) = choice(e.LineStyle, 5);
            ps.PlotLogWidth(k) = choice(e.LineWidth, 2);
            ps.PlotLogWrap(k) = choice(e.Wrap, 4);
            ps.PlotLogFilter(k) = e.Filter.str();
            ps.PlotLogOffset(k) = CStr(e.SensorOffset);
            ps.PlotLogColour(k) = blackOnly ? 1 : choice(e.Colour, 5);
            // A track, scale end or offset a page cannot use reads as for a file never printed:
            // the track laid out below, the channel's scale and offset.
            const size_t entry = size_t(from - 1);
            if (unusable.track[entry]) laidOut.push_back(k);
            const LoadedLogStore& store = loadedLogStore();
            if (channel >= 1) {
                const bool calibrated = ps.PlotLogCalibrated(k);
                if (unusable.lhs[entry])
                    ps.PlotLogLHS(k) =
                        calibrated ? store.ChanCalLeft(channel) : store.ChanUncalLeft(channel);
                if (unusable.rhs[entry])
                    ps.PlotLogRHS(k) =
                        calibrated ? store.ChanCalRight(channel) : store.ChanUncalRight(channel);
                if (unusable.offset[entry]) ps.PlotLogOffset(k) = CStr(store.ChanOffset(channel));
            }
        }
        ps.PlotLogCount = qint16(count);
        const std::vector<DefaultTrack> layout = defaultLayout(count, ps.PrintStyle != 0);
        for (int k : laidOut) {
            ps.PlotLogLeft(k) = layout[size_t(k - 1)].left;
            ps.PlotLogRight(k) = layout[size_t(k - 1)].right;
        }
    } else {
        w.vertunits.ListIndex = 0;
        w.horizunits.ListIndex = 0;
        SetDefaultValues(horizUnitsShown(), vertUnitsShown());
    }
    // The units chosen from the file, not by a click: the labels are told here.
    showUnitLabels();
    platform::setStep(3);
    gridlistline_Click();
    UpdatePositionList();
    UpdateRangeList();
    UpdateFilterList();
    SetStartEndValues();
    SetCurrentStyle();
    return true;
}

void SetCurrentStyle() {
    PrintWindowModel& w = printWindow();
    PrintState& ps = printState();
    const bool two = ps.PrintStyle != 0;
    drawlogstyle(two ? 1 : 0, true);
    drawlogstyle(two ? 0 : 1, false);
    w.lbstyle[1].bold = two;
    w.lbstyle[0].bold = !two;
    w.spinpanelMax = two ? 2 : 1;
    w.lbpanel[0].Caption = two ? QStringLiteral("Small panel") : QStringLiteral("Single panel");
    w.widthpanel2Visible = two;
    if (!two)
        for (int k = 1; k <= std::min<int>(ps.PlotLogCount, kMaxPlotLogs); ++k)
            ps.PlotLogPanel(k) = 1;
    UpdatePositionList();
    w.frdepthtrackVisible = two;
    const PrintSettingsRecord& r = runFileRecords().PrintSettingsRec;
    ps.PrintFullHeader = r.FullHeader == -1;
    w.optsmallheader = ps.PrintFullHeader ? 0 : 1;
    ps.PrintStandardLines = r.StandardLines == -1;
    w.optthinlines = ps.PrintStandardLines ? 0 : 1;
    ps.PrintShowLithology = r.ShowLithology == -1;
    w.optlithology = ps.PrintShowLithology ? 1 : 0;
    ps.PrintPageNumbers = r.PageNumbers == -1;
    w.optpagenumbers = ps.PrintPageNumbers ? 1 : 0;
}

bool SavePrintSettings(int keepStamp) {
    platform::RoutineScope routine("saveprintsettings");
    const QString path = printState().PrintFileName;
    const QFileInfo info(path);
    // The rule of every writer of a run file: a file marked read-only holds for every user.
    const bool readOnly = runFileReadOnly(path);
    if (!info.isFile() || readOnly ||
        info.size() < runfile::PrintSettingsOffset + runfile::PrintSettingsSize) {
        MsgBox("The print settings could not be saved in " + info.fileName() +
                   (readOnly ? " (the file is read-only)." : "."),
               vbExclamation, QStringLiteral("Print settings"));
        return false;
    }
    // A disk that refuses the copy kept beside or the record itself is told and the print goes
    // on: the window keeps its settings to save with the next change.
    try {
        keepDamagedPrintRecord(path, runfile::PrintSettingsOffset);
        platform::BinaryFile file(path, platform::BinaryFile::ReadWrite);
        readRunHeaderRecords(file, 6);
        PrintSettingsRecord& r = runFileRecords().PrintSettingsRec;
        if (keepStamp == 0) {
            stampNow(r, platform::currentPrinter().DeviceName.trimmed());
            showStamp(r);
        }
        fillRecord(r);
        const PrintWindowModel& w = printWindow();
        r.comment[0] = w.comment[0].trimmed();
        r.comment[1] = w.comment[1].trimmed();
        file.write(runfile::PrintSettingsOffset, r.toBytes());
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The print settings could not be saved in " + info.fileName() + " (" +
                   platform::writeFailureText(f) + ").",
               vbExclamation, QStringLiteral("Print settings"));
        return false;
    }
    return true;
}

bool saveprinttemplate(const QString& name) {
    platform::RoutineScope routine("saveprinttemplate");
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !platform::isSingleName(trimmed)) {
        MsgBox(QStringLiteral("A template name must be a plain name, without folders."),
               vbExclamation, QStringLiteral("Print template"));
        return false;
    }
    PrintSettingsRecord r = runFileRecords().PrintSettingsRec;
    stampNow(r, QStringLiteral("Loaded template"));
    fillRecord(r);
    r.comment[0] = QString();
    r.comment[1] = QString();
    // The template is the record alone, whatever a file of the name held before. A template that
    // cannot be written is named and the operator may choose another name: printing goes on.
    const QString path = templateFile(trimmed);
    // A template marked read-only keeps its settings whoever runs the program, as a run file does.
    if (runFileReadOnly(path)) {
        MsgBox("The template " + trimmed +
                   " could not be saved: " + QDir::toNativeSeparators(path) + " is read-only.",
               vbExclamation, QStringLiteral("Print template"));
        return false;
    }
    try {
        // Written whole first, so that a disk that refuses it keeps no copy for nothing; a
        // template the program could not read then keeps its bytes beside it.
        platform::WholeFile whole(path, platform::WholeFile::Replace);
        {
            platform::BinaryFile f(whole.path(), platform::BinaryFile::ReadWrite);
            f.write(0, r.toBytes());
        }
        if (QFileInfo(path).isFile() && templateDamaged(path))
            keepFileBeside(path, KeepHow::Copy, "damaged", "The print template",
                           " before the template saved replaces it");
        whole.putInPlace();
    } catch (const platform::RuntimeFault& f) {
        platform::resumeRoutine();
        // A folder the user may not write in is named: no other template name would help there.
        // Otherwise the template's file, and why it was not written (a full disk, a name held
        // by a folder): the templates there are as they were.
        const QString folderProblem = platform::folderWriteProblem(QFileInfo(path).path());
        MsgBox("The template " + trimmed + " could not be saved: " +
                   (folderProblem.isEmpty() ? QDir::toNativeSeparators(path) + " is not written: " +
                                                  platform::writeFailureText(f)
                                            : folderProblem) +
                   ".",
               vbExclamation, QStringLiteral("Print template"));
        return false;
    }
    runFileRecords().PrintSettingsRec = r;
    return true;
}
