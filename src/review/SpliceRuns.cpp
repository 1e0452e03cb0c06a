#include "review/SpliceRuns.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "core/FileHelpers.h"
#include "core/KeptFiles.h"
#include "core/Settings.h"
#include "datafiles/ChannelScanFile.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/RecordLayout.h"
#include "platform/SharedState.h"
#include "platform/WholeFile.h"
#include "review/ProjectFiles.h"
#include "runs/RunNumbering.h"

namespace {

struct RunHeaders {
    RunFileHeader file;
    RunHoleHeader hole;
    RunToolRecord tool;
};

RunHeaders headersOf(platform::BinaryFile& f) {
    RunHeaders h;
    h.file.fromBytes(readPadded(f, 0, runfile::FileHeaderSize));
    h.hole.fromBytes(readPadded(f, runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    h.tool.fromBytes(readPadded(f, runfile::ToolRecordOffset, runfile::ToolRecordSize));
    return h;
}

// The run's file name less its extension, as the procedure shows a file.
QString shownName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QString runFile(int run) {
    const SpliceState& s = spliceState();
    const int entry = s.entryOf(run);
    return entry >= 1 && entry <= s.HoleRunCount ? s.HoleRunFile[size_t(entry - 1)] : QString();
}

float depthOf(const SpliceState& s, int run, qint32 scan) {
    return storedDepthValue(s.SpliceData(run)(1)[size_t(scan - 1)]);
}

// The depth units of run 1 and run 2, "Metres and Feet" or the other way round.
QString differingUnits() {
    const SpliceState& s = spliceState();
    return s.HoleRunUnits[size_t(s.SpliceRunA - 1)].trimmed() + " and " +
           s.HoleRunUnits[size_t(s.SpliceRunB - 1)].trimmed();
}

// Why the two chosen runs cannot be spliced for their depth units: the refusal of the first whose
// unit is neither word; empty when both have one.
QString unitsRefusal(const SpliceState& s) {
    for (const int entry : {s.SpliceRunA, s.SpliceRunB}) {
        const QString refusal = depthUnitsRefusal(s.HoleRunUnits[size_t(entry - 1)], "splice");
        if (!refusal.isEmpty()) return refusal;
    }
    return QString();
}

// "ft" for depths in feet, "m" for depths in metres, "?" for depths of a unit that is neither.
QString depthUnitAbbreviation(const QString& depthUnits) {
    const std::optional<DepthUnits> units = depthUnitsOfField(depthUnits);
    if (!units) return QStringLiteral("?");
    return *units == DepthUnits::Feet ? QStringLiteral("ft") : QStringLiteral("m");
}

void resetSegments(SpliceState& s) {
    s.SegRun = {};
    s.SegStartScan = {};
    s.SegEndScan = {};
    s.SegStartDepth = {};
    s.SegEndDepth = {};
}

}  // namespace

SpliceState& spliceState() {
    return platform::ownedState<SpliceState>();
}

void LocateDrillHoleRuns(const QString& folder, const QString& hole) {
    const platform::RoutineScope routineScope("Locate drill hole runs");
    SpliceState& s = spliceState();
    s.HoleRunCount = 0;
    s.HoleRunFile.clear();
    s.HoleRunTool.clear();
    s.HoleRunStep.clear();
    s.RunTopDepth.clear();
    s.RunBottomDepth.clear();
    s.HoleRunKind.clear();
    s.HoleRunUnits.clear();
    s.tools.clear();
    for (const QString& name : folderFiles(folder, QStringLiteral("*.TRV"))) {
        if (s.HoleRunCount >= SpliceState::MaxRuns) break;
        const QString path = platform::joinPath(folder, name);
        if (!name.contains(QLatin1Char('_')) || !sameHole(runFileHole(name), hole) ||
            !isRunFile(path))
            continue;
        // Depths and scans are read where the header places them: a header that does not
        // describe its scans gives no run to splice.
        const std::optional<RunFileLayout> layout = runFileLayout(path);
        if (!layout || layout->sonic) continue;
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        const RunHeaders h = headersOf(f);
        ++s.HoleRunCount;
        s.HoleRunFile.push_back(path);
        s.HoleRunTool.push_back(h.tool.Description);
        s.HoleRunStep.push_back(h.hole.SamplingStep);
        s.RunTopDepth.push_back(0.0f);
        s.RunBottomDepth.push_back(0.0f);
        s.HoleRunKind.push_back(runFileKindOfField(h.hole.FileKind));
        s.HoleRunUnits.push_back(h.hole.DepthUnits.str());
    }
    for (const QString& description : s.HoleRunTool) {
        auto same =
            std::find_if(s.tools.begin(), s.tools.end(), [&](const SpliceState::ToolLine& t) {
                return t.description.trimmed() == description.trimmed();
            });
        if (same != s.tools.end())
            ++same->runs;
        else
            s.tools.push_back({description, 1});
    }
}

void ShowRunDetails(bool onlyOriginal) {
    const platform::RoutineScope routineScope("showrundetails");
    SpliceState& s = spliceState();
    s.runLines.clear();
    s.SpliceRunCount = 0;
    s.SpliceSelection = {{-1, -1}};
    // A splice belongs to the runs chosen from this list: the one before, its points and its
    // file, is forgotten with the list it was chosen from.
    s.SpliceRunA = s.SpliceRunB = 0;
    s.SpliceReload = true;
    s.clearPoints();
    resetSegments(s);
    s.SpliceFileName.clear();
    std::vector<QString> units;  // of each listed line
    for (int r = 1; r <= s.HoleRunCount; ++r) {
        const size_t i = size_t(r - 1);
        const QString& path = s.HoleRunFile[i];
        const std::optional<RunFileLayout> layout = runFileLayout(path);
        if (!layout) platform::raiseFault(platform::errInputPastEnd);
        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        const RunHeaders h = headersOf(f);
        s.HoleRunStep[i] = h.hole.SamplingStep;
        float first = 0.0f;
        float last = 0.0f;
        if (layout->scans > 0) {
            first = storedDepthValue(storedScanDepth(f, layout->dataStart));
            last = storedDepthValue(storedScanDepth(f, layout->scanOffset(layout->scans)));
        }
        s.RunTopDepth[i] = std::min(first, last);
        s.RunBottomDepth[i] = std::max(first, last);
        const RunFileKind kind = runFileKindOfField(h.hole.FileKind);
        s.HoleRunKind[i] = kind;
        s.HoleRunUnits[i] = h.hole.DepthUnits.str();
        if (onlyOriginal && kind == RunFileKind::Spliced) continue;
        QString text = kind == RunFileKind::Spliced ? QStringLiteral("[2") : QString();
        text += h.hole.Loggingday.trimmed() + ", " + h.hole.Loggingdate.trimmed();
        text += "[t  " + h.hole.LoggingTime.str();
        text += "[t  " + Format(s.RunTopDepth[i], "###0.000");
        text += "[t  " + Format(s.RunBottomDepth[i], "###0.000");
        const QDate date =
            QLocale::c().toDate(h.hole.Loggingdate.trimmed(), QStringLiteral("dd-MMM-yyyy"));
        s.runLines.push_back({text, date.isValid() ? date.toString("yyyyMMdd") : QString(), r});
        units.push_back(depthUnitAbbreviation(s.HoleRunUnits[i]));
    }
    // The headings name the unit of the listed depths; with runs of more than one unit listed
    // (a unit that is neither word included), each line names its own.
    const bool oneUnit = std::all_of(units.begin(), units.end(),
                                     [&](const QString& u) { return u == units.front(); });
    s.runListUnit = units.empty() ? QStringLiteral("m") : oneUnit ? units.front() : QString();
    if (s.runListUnit.isEmpty())
        for (size_t k = 0; k < s.runLines.size(); ++k) s.runLines[k].text += " " + units[k];
}

void selectRunLine(int i) {
    const platform::RoutineScope routineScope("runlist click");
    SpliceState& s = spliceState();
    if (i < 0 || i >= int(s.runLines.size())) return;
    s.SpliceFileName.clear();
    s.SpliceReload = true;
    s.clearPoints();
    s.SpliceUpperRun = 1;
    resetSegments(s);
    platform::setStep(1);
    auto& sel = s.SpliceSelection;
    if (i == sel(1)) {
        if (s.SpliceRunCount == 2) {
            sel(1) = sel(2);
            sel(2) = -1;
            s.SpliceRunCount = 1;
        } else {
            sel(1) = -1;
            s.SpliceRunCount = 0;
        }
    } else if (i == sel(2)) {
        sel(2) = -1;
        s.SpliceRunCount = 1;
    } else if (s.SpliceRunCount < 2) {
        sel(++s.SpliceRunCount) = i;
    } else {
        sel(1) = sel(2);
        sel(2) = i;
    }
    s.SpliceOverlap = s.SpliceOverlapB = s.SpliceOverlapA = 0;
    s.overlapLength = 0.0f;
    s.unitsDiffer = false;
    if (s.SpliceRunCount < 2) {
        s.SpliceRunA = s.SpliceRunB = 0;
        return;
    }
    platform::setStep(3);
    s.SpliceRunA = qint16(s.runLines[size_t(sel(1))].entry);
    s.SpliceRunB = qint16(s.runLines[size_t(sel(2))].entry);
    // Depths in feet and in metres are no measure of each other: such runs are not compared, and
    // a spliced run holds its depths in one unit. Nor are depths of a unit that is neither.
    s.unitsDiffer =
        !unitsRefusal(s).isEmpty() || depthsInFeet(s.HoleRunUnits[size_t(s.SpliceRunA - 1)]) !=
                                          depthsInFeet(s.HoleRunUnits[size_t(s.SpliceRunB - 1)]);
    if (s.unitsDiffer) return;
    const float ta = s.RunTopDepth[size_t(s.SpliceRunA - 1)];
    const float ba = s.RunBottomDepth[size_t(s.SpliceRunA - 1)];
    const float tb = s.RunTopDepth[size_t(s.SpliceRunB - 1)];
    const float bb = s.RunBottomDepth[size_t(s.SpliceRunB - 1)];
    if (tb > ba) s.SpliceOverlap = 1;
    if (ta > bb) s.SpliceOverlap = 2;
    if (s.SpliceOverlap != 0) return;
    if (ta >= tb && ba <= bb) {
        s.SpliceOverlapB = 1;
        s.overlapLength = ba - ta;
    }
    if (tb >= ta && bb <= ba) {
        s.SpliceOverlapB = 2;
        s.overlapLength = bb - tb;
    }
    if (s.SpliceOverlapB != 0) return;
    if (ta <= tb && bb >= ba) {
        s.SpliceOverlapA = 1;
        s.overlapLength = ba - tb;
    }
    if (tb <= ta && ba >= bb) {
        s.SpliceOverlapA = 2;
        s.overlapLength = bb - ta;
    }
}

QString overlapText(bool& bold) {
    const SpliceState& s = spliceState();
    bold = false;
    if (s.SpliceRunCount < 2) return QString();
    if (s.unitsDiffer) {
        bold = true;
        const QString refusal = unitsRefusal(s);
        if (!refusal.isEmpty()) return refusal;
        return "These runs are in different depth units (" + differingUnits() +
               ") and cannot be spliced";
    }
    // The length is in the runs' own depth unit, which both share.
    const QString unit = depthsInFeet(s.HoleRunUnits[size_t(s.SpliceRunA - 1)])
                             ? QStringLiteral(" feet")
                             : QStringLiteral(" metres");
    if (s.SpliceOverlapA >= 1)
        return "Runs PARTIALLY overlap by " + Format(s.overlapLength, "####0.000") + unit;
    if (s.SpliceOverlap > 0) {
        bold = true;
        return QStringLiteral("These runs do NOT overlap");
    }
    if (s.SpliceOverlapB > 0)
        return "Runs FULLY overlap by " + Format(s.overlapLength, "####0.000") + unit;
    return QString();
}

void GetSpliceDepthLimits(bool complete, bool overlap) {
    const platform::RoutineScope routineScope("Logdisplay1-GetSpliceDepthLimits");
    SpliceState& s = spliceState();
    s.SpliceTop = 0.0f;
    s.SpliceBottom = 100.0f;
    if (s.SpliceRunA < 1 || s.SpliceRunB < 1) return;
    const float ta = s.RunTopDepth[size_t(s.SpliceRunA - 1)];
    const float ba = s.RunBottomDepth[size_t(s.SpliceRunA - 1)];
    const float tb = s.RunTopDepth[size_t(s.SpliceRunB - 1)];
    const float bb = s.RunBottomDepth[size_t(s.SpliceRunB - 1)];
    float& t = s.SpliceTop;
    float& b = s.SpliceBottom;
    if (complete) {
        t = std::min(ta, tb);
        b = std::max(ba, bb);
        return;
    }
    if (!overlap) return;
    if (s.SpliceOverlapB == 1)
        t = ta, b = ba;
    else if (s.SpliceOverlapB == 2)
        t = tb, b = bb;
    else if (s.SpliceOverlapA == 1)
        t = tb, b = ba;
    else if (s.SpliceOverlapA == 2)
        t = ta, b = bb;
    else if (s.SpliceOverlap == 1)
        t = ba, b = tb;
    else if (s.SpliceOverlap == 2)
        t = bb, b = ta;
    const float d = b - t;
    b = b + 0.15f * d;
    t = t - 0.15f * d;
}

float spliceGridInterval(float span) {
    for (float step : {1.0f, 5.0f, 10.0f, 20.0f, 50.0f, 100.0f, 200.0f})
        if (roundHalfEven(double(span / step)) <= 10) return step;
    return 200.0f;
}

bool LoadSpliceData(const QString& path, int run) {
    const platform::RoutineScope routineScope("load splice data");
    SpliceState& s = spliceState();
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout) return false;
    if (layout->sonic || layout->scans > SpliceState::MaxScans) {
        MsgBox("The run" + QString("\r\n") + path + "\r\n" +
                   "cannot be spliced: only runs of at most " + CStr(SpliceState::MaxScans) +
                   " data scans are spliced.",
               vbOKOnly + vbExclamation, "Splice");
        return false;
    }
    platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
    const RunHeaders h = headersOf(f);
    const int channels = h.tool.Channels - 1;
    if (run == 2 && channels != s.SpliceChannel) {
        MsgBox("The selected runs do not hold the same number of logs and cannot be spliced.",
               vbOKOnly + vbExclamation, "Splice");
        return false;
    }
    const QString refusal = depthUnitsRefusal(h.hole.DepthUnits.str(), "splice");
    if (!refusal.isEmpty()) {
        MsgBox("The run" + QString("\r\n") + path + "\r\n" + refusal, vbOKOnly + vbExclamation,
               "Splice");
        return false;
    }
    const bool feet = depthsInFeet(h.hole.DepthUnits.str());
    if (run == 2 && feet != s.inFeet(1)) {
        MsgBox("The selected runs are in different depth units and cannot be spliced.",
               vbOKOnly + vbExclamation, "Splice");
        return false;
    }
    s.inFeet(run) = feet;
    s.runNoData(run) = runFileNoData(h.file, h.hole);
    s.SpliceChannel = qint16(channels);
    platform::setStep(1);
    if (run == 1)
        for (int i = 1; i <= channels; ++i) {
            s.SpliceScaleLeft(i) = h.tool.CpsMin[size_t(i)];
            s.SpliceScaleRight(i) = h.tool.CpsMax[size_t(i)];
        }
    s.valueScale(run) = h.file.version() > 1.995f ? 0.01f : 1.0f;
    const qint32 scans = qint32(layout->scans);
    const std::vector<ChannelScanRecord> records = ChannelScanFile(f, *layout).read(1, scans);
    f.close();
    auto& data = s.SpliceData(run);
    auto& steps = s.SpliceSteps(run);
    for (auto& column : data.v) column.clear();
    for (int k = 1; k <= channels + 1; ++k) data(k).resize(size_t(scans));
    steps.resize(size_t(scans));
    for (qint32 n = 0; n < scans; ++n) {
        const ChannelScanRecord& scan = records[size_t(n)];
        data(1)[size_t(n)] = scan.Depth;
        steps[size_t(n)] = scan.TimeStep;
        for (int k = 2; k <= channels + 1; ++k) data(k)[size_t(n)] = scan.channel(k);
    }
    s.SpliceScans(run) = scans;
    platform::setStep(2);
    s.reversed(run) = scans > 0 && data(1).front() > data(1).back();
    if (s.reversed(run)) {
        for (int k = 1; k <= channels + 1; ++k) std::reverse(data(k).begin(), data(k).end());
        std::reverse(steps.begin(), steps.end());
    }
    return true;
}

void deriveSpliceSegments() {
    SpliceState& s = spliceState();
    if (!(s.SplicePointsA(1) > 0)) return;
    const bool two = s.SplicePointsA(2) > 0;
    const int segments = two ? 3 : 2;
    float lastTaken = 0.0f;
    for (int k = 1; k <= segments; ++k) {
        int run = 0;
        if (k < segments)
            run = int(s.SplicePointsB(k));
        else
            run = int(s.SplicePointsB(two ? 2 : 1)) == 1 ? 2 : 1;
        s.SegRun(k) = qint16(run);
        // A segment that takes no scan holds none, rather than the scans of an earlier one.
        s.SegStartScan(k) = s.SegEndScan(k) = 0;
        s.SegStartDepth(k) = s.SegEndDepth(k) = 0.0f;
        if (run != 1 && run != 2) continue;
        const float above = k == 1 ? -1e30f : k < segments ? s.SplicePointsA(1) : lastTaken;
        const float below = k < segments ? s.SplicePointsA(k) : 1e30f;
        float taken = 0.0f;
        bool any = false;
        for (qint32 n = 1; n <= s.SpliceScans(run); ++n) {
            const float d = depthOf(s, run, n);
            const bool in = k == 1         ? d <= below
                            : k < segments ? (d > above && d <= below)
                                           : d > above;
            if (!in) continue;
            if (!any) {
                s.SegStartScan(k) = n;
                s.SegStartDepth(k) = d;
                any = true;
            }
            s.SegEndScan(k) = n;
            s.SegEndDepth(k) = d;
            taken = d;
        }
        lastTaken = any ? taken : 0.0f;
    }
}

bool setSplicePoint(float height) {
    const platform::RoutineScope routineScope("comsplicept click");
    SpliceState& s = spliceState();
    bool set = false;
    if (s.SpliceOverlap == 1 || s.SpliceOverlap == 2) {
        const int upper = s.SpliceOverlap;
        s.SplicePointsA(1) = s.RunBottomDepth[size_t(s.entryOf(upper) - 1)];
        s.SplicePointsB(1) = float(upper);
        set = true;
    } else {
        const float span = s.SpliceBottom - s.SpliceTop;
        const float d =
            height > 0 ? s.SpliceTop + span * s.SpliceMarkerDepth / height : s.SpliceTop;
        // A point outside the depths both runs hold leaves a gap in the spliced run: the
        // operator is asked, and No keeps the points as they were.
        const size_t a = size_t(s.SpliceRunA - 1);
        const size_t b = size_t(s.SpliceRunB - 1);
        const float top = std::max(s.RunTopDepth[a], s.RunTopDepth[b]);
        const float bottom = std::min(s.RunBottomDepth[a], s.RunBottomDepth[b]);
        const bool pointFree = s.SplicePointsA(1) < 0 || s.SplicePointsA(2) < 0;
        if (pointFree && (d < top || d > bottom) &&
            MsgBox("The splice point at " + Format(double(d), "####0.000") +
                       " metres lies outside the overlap of the two runs (" +
                       Format(double(top), "####0.000") + " to " +
                       Format(double(bottom), "####0.000") +
                       " metres): the spliced run would have a gap there.\r\n\r\n"
                       "Set the splice point all the same?",
                   vbYesNo + vbQuestion, "Splice point") != vbYes)
            return false;
        for (int p : {1, 2})
            if (s.SplicePointsA(p) < 0) {
                s.SplicePointsA(p) = d;
                s.SplicePointsB(p) = float(s.SpliceUpperRun);
                set = true;
                break;
            }
    }
    if (s.SplicePointsA(2) > 0 && s.SplicePointsA(2) < s.SplicePointsA(1)) {
        std::swap(s.SplicePointsA(1), s.SplicePointsA(2));
        std::swap(s.SplicePointsB(1), s.SplicePointsB(2));
    }
    deriveSpliceSegments();
    if (set) swapUpperRun();
    return set;
}

void swapUpperRun() {
    SpliceState& s = spliceState();
    s.SpliceUpperRun = s.SpliceUpperRun != 1 ? 1 : 2;
}

bool zoomSplice(int button, float y, float height) {
    const platform::RoutineScope routineScope("picsplice mousedown");
    SpliceState& s = spliceState();
    const float span = s.SpliceBottom - s.SpliceTop;
    if (span == 0 || height <= 0) return false;
    const float d = y / height * span + s.SpliceTop;
    if (button == 1) {
        s.SpliceTop = d - 0.4f * span;
        s.SpliceBottom = d + 0.4f * span;
    } else if (button == 2) {
        s.SpliceTop = d - 0.6f * span;
        s.SpliceBottom = d + 0.6f * span;
    }
    const float now = s.SpliceBottom - s.SpliceTop;
    s.SplicePointDepth = height / now;
    s.SpliceOffset = spliceGridInterval(now);
    return true;
}

bool spliceProcedure(bool headerFromFirst, int avg, std::vector<ProcedureLine>& lines) {
    const platform::RoutineScope routineScope("comsplice click");
    SpliceState& s = spliceState();
    lines.clear();
    lines.push_back({" "});
    lines.push_back({"  Splice procedure :", true});
    lines.push_back({" "});
    const bool three = s.SegRun(3) >= 1;
    auto segment = [&](int k, const QString& heading) {
        lines.push_back({heading, false, s.SegRun(k), k, " "});
        lines.push_back({"        File name : " + shownName(runFile(s.SegRun(k)))});
        lines.push_back({"        Scan " + CStr(s.SegStartScan(k)) + " depth " +
                         CStr(s.SegStartDepth(k)) + " to scan " + CStr(s.SegEndScan(k)) +
                         " depth " + CStr(s.SegEndDepth(k))});
        lines.push_back({"  "});
    };
    segment(1, "  1) Start with file  ");
    platform::setStep(1);
    segment(2, three ? "  2) Insert data from file   " : "  2) Add data from file   ");
    platform::setStep(2);
    if (three) segment(3, "  3) Add data from file  ");
    platform::setStep(3);
    lines.push_back({"  New file : ", true});
    lines.push_back({" "});
    if (s.SpliceFileName.isEmpty()) {
        // The new run is numbered among the runs of the first run's hole and tool: its name up to
        // its second underscore (the folder's own underscores play no part).
        const QString first = runFile(1);
        const QString name = QFileInfo(first).fileName();
        const qsizetype u1 = name.indexOf(QLatin1Char('_'));
        const qsizetype u2 = u1 < 0 ? -1 : name.indexOf(QLatin1Char('_'), u1 + 1);
        const QString stem = u2 >= 0 ? name.left(u2 + 1) : shownName(first) + "_";
        const QString pattern = platform::joinPath(QFileInfo(first).path(), stem + "*.trv");
        qint16 found = 0;
        qint16 next = 0;
        QString last;
        if (!CheckLoggingRuns(pattern, found, next, last)) return false;
        lines.push_back({"    Run number will be " + Format(int(next), "00")});
        s.SpliceFileName = pattern.left(pattern.size() - 5) + Format(int(next), "00") + ".trv";
    }
    lines.push_back({"    File name : " + shownName(s.SpliceFileName)});
    platform::setStep(4);
    lines.push_back({"    Header will be copied from file  ", false, headerFromFirst ? 1 : 2, 4});
    lines.push_back({" "});
    platform::setStep(5);
    lines.push_back({"    Splices will be averaged over " + CStr(avg) + " data scans"});
    lines.push_back({" "});
    return true;
}

namespace {

// The data scans of a run's depth-ordered scans first..last, read from its file (laid out as the
// header source's, checked before), with the nulls of a join that leaves a gap.
QByteArray segmentScans(int run, const RunFileLayout& layout, qint32 first, qint32 last,
                        qint32 null, bool nullFirst, bool nullLast) {
    const SpliceState& s = spliceState();
    QByteArray out;
    if (first < 1 || last < first || last > s.SpliceScans(run)) return out;
    platform::BinaryFile f(runFile(run), platform::BinaryFile::ReadOnly);
    const qint32 low = std::min(s.fileScan(run, first), s.fileScan(run, last));
    const std::vector<ChannelScanRecord> scans =
        ChannelScanFile(f, layout).read(low, last - first + 1);
    out.reserve(qsizetype((last - first + 1) * layout.scanLength));
    for (qint32 n = first; n <= last; ++n) {
        ChannelScanRecord scan = scans[size_t(s.fileScan(run, n) - low)];
        // The run's no data is the new file's null, and a value of the run that is that null
        // (-0.01 of a run whose null is -9999) is one apart from it. The speed is never no data.
        for (size_t c = 1; c < scan.Channels.size(); ++c) {
            qint32& v = scan.Channels[c];
            v = s.noData(run, v, scan.TimeStep) ? null
                                                : qint32(storedApartFromNull(double(v), null));
        }
        if ((n == first && nullFirst) || (n == last && nullLast))
            std::fill(scan.Channels.begin(), scan.Channels.end(), null);
        out += record::encode(scan);
    }
    return out;
}

// The two runs' files as the splice is about to read them, or nothing after a message: each must
// still pass the run-file check and hold the header source's channels, or a scan would be read
// or written with another scan's bytes. Runs 1 and 2 at [0] and [1].
std::optional<std::array<RunFileLayout, 2>> spliceLayouts(int source) {
    std::array<RunFileLayout, 2> layouts;
    for (int run : {1, 2}) {
        const std::optional<RunFileLayout> layout = readableRunFile(runFile(run));
        if (!layout) return std::nullopt;
        layouts[size_t(run - 1)] = *layout;
    }
    const RunFileLayout& head = layouts[size_t(source - 1)];
    for (const RunFileLayout& l : layouts)
        if (l.sonic || l.channels != head.channels || l.scanLength != head.scanLength) {
            MsgBox("The selected runs do not hold the same number of logs and cannot be spliced.",
                   vbOKOnly + vbExclamation, "Splice");
            return std::nullopt;
        }
    // The segments were worked out on the scans the plot loaded: a run that holds other scans
    // now (copied over, or cut short) would be read at scans it no longer has.
    for (int run : {1, 2})
        if (layouts[size_t(run - 1)].scans != spliceState().SpliceScans(run)) {
            MsgBox("The run file " + QFileInfo(runFile(run)).fileName() +
                       " has changed since the runs were plotted. Plot them again before splicing.",
                   vbOKOnly + vbExclamation, "Splice");
            return std::nullopt;
        }
    return layouts;
}

// Channels 2 on of depth-ordered scan n of a run, each whether it has data, or nothing outside
// the run.
std::optional<OneBased<std::optional<qint32>, SpliceState::MaxChannels>> scanValues(int run,
                                                                                    qint32 n,
                                                                                    int channels) {
    const SpliceState& s = spliceState();
    if (n < 1 || n > s.SpliceScans(run)) return std::nullopt;
    OneBased<std::optional<qint32>, SpliceState::MaxChannels> v{};
    const qint32 step = s.SpliceSteps(run)[size_t(n - 1)];
    for (int c = 2; c <= channels && c <= s.SpliceChannel + 1; ++c) {
        const qint32 stored = s.SpliceData(run)(c)[size_t(n - 1)];
        if (!s.noData(run, stored, step)) v(c) = stored;
    }
    return v;
}

}  // namespace

QStringList writeSplicedRun(const SpliceInputs& in) {
    const platform::RoutineScope routineScope("comproceedyes click");
    SpliceState& s = spliceState();
    const int source = in.headerFromFirst ? 1 : 2;
    // Checked before the earlier splice file goes: a refused splice leaves every file as it was.
    const std::optional<std::array<RunFileLayout, 2>> layouts = spliceLayouts(source);
    if (!layouts) return {};
    // The rule of every writer of a run file: an earlier splice file marked read-only stays.
    if (runFileReadOnly(s.SpliceFileName)) {
        MsgBox("The splice file " + QFileInfo(s.SpliceFileName).fileName() +
                   " is read-only and is not written again.",
               vbOKOnly + vbExclamation, "Splice");
        return {};
    }
    const QString fileName = QFileInfo(s.SpliceFileName).fileName();
    // The splice writes a file of its own in the runs' folder: a name held by anything but a
    // file (a link, to nothing or elsewhere, a folder, a FIFO) is not the splice's to replace.
    const QString heldBy = platform::nameHeldBy(s.SpliceFileName);
    if (!heldBy.isEmpty()) {
        MsgBox(
            "The splice file " + fileName + " is not written: its name is held by " + heldBy + ".",
            vbOKOnly + vbExclamation, "Splice");
        return {};
    }
    if (!folderTakesNewFile(QFileInfo(s.SpliceFileName).path(), "The splice file " + fileName,
                            "Splice"))
        return {};
    const bool again = platform::nameTaken(s.SpliceFileName);
    QStringList printed{QString()};
    if (again)
        printed << "   NOTE : Deleting current splice file...."
                << "    Updating spliced file with above procedures.";
    platform::setStep(1);
    QByteArray header;
    RunHoleHeader hole;
    {
        platform::BinaryFile f(runFile(source), platform::BinaryFile::ReadOnly);
        header = readPadded(f, 0, runfile::DataStart);
        hole = headersOf(f).hole;
    }
    hole.FileKind = runFileKindField(RunFileKind::Spliced);
    hole.Loggingdate = in.loggingDate;
    hole.Loggingday = in.loggingDay;
    hole.LoggingTime = Format(in.now, "hh:mm am/pm");
    platform::setStep(2);
    const int segments = s.SegRun(3) >= 1 ? 3 : 2;
    RunHistoryRecord history;
    history.EntryCount = qint16(segments);
    for (int k = 1; k <= segments; ++k) {
        HistoryEntry& e = history.Entries[size_t(k - 1)];
        e.EntryDate = Format(in.now, "dd-mmm-yy");
        e.EntryTime = Format(in.now, "hh:mm:ss");
        // The run by its file's name, as the procedure text names it: its line in the hole's run
        // table tells a reader of the history nothing (another tool's runs may stand before it).
        // A name too long for the entry (a file renamed by hand) is shortened, so that the depths
        // stay whole.
        const QString head = QStringLiteral("SPLICE, run ");
        const QString depths =
            " from depth " + CStr(s.SegStartDepth(k)) + " to " + CStr(s.SegEndDepth(k));
        QString name = shownName(runFile(s.SegRun(k)));
        const qsizetype room = decltype(e.EntryText)::width - head.size() - depths.size();
        if (name.size() > room) name = name.left(std::max<qsizetype>(room - 3, 0)) + "...";
        e.EntryText = head + name + depths;
    }
    header.replace(runfile::HoleHeaderOffset, runfile::HoleHeaderSize, hole.toBytes());
    header.replace(runfile::HistoryOffset, runfile::HistoryRecordSize, history.toBytes());

    platform::setStep(3);
    QByteArray bytes = header;
    const bool gap = s.SpliceOverlap > 0;
    const char* reading[] = {"", "    Reading first file....", "    Reading second file....",
                             "    Reading first file again ...."};
    for (int k = 1; k <= segments; ++k) {
        platform::setStep(k == 1 ? 3 : k == 2 ? 4 : 6);
        const int run = s.SegRun(k);
        if (run == 1 || run == 2)
            bytes += segmentScans(run, (*layouts)[size_t(run - 1)], s.SegStartScan(k),
                                  s.SegEndScan(k), hole.NullValue, gap && k == 2, gap && k == 1);
        printed << QString(reading[k]) + "DONE";
    }
    // The spliced run is written whole beside the runs and takes its name only then: a disk
    // that refuses it part-way leaves no file cut short, and the earlier splice file, the runs
    // and the splice points as they were, to splice again. Nothing that came to hold the name
    // meanwhile is written over.
    try {
        platform::WholeFile out(s.SpliceFileName, platform::WholeFile::New);
        {
            platform::BinaryFile f(out.path(), platform::BinaryFile::ReadWrite);
            f.write(0, bytes);
        }
        platform::setStep(7);
        if (!gap) AverageSplicePoints(in.avg, out.path());
        // The earlier file keeps its bytes beside it: it may have been edited or printed since,
        // or be another run that took the number meanwhile.
        const QString kept =
            again ? keepFileBeside(s.SpliceFileName, KeepHow::Move, "replaced", "The splice file",
                                   " before this splice writes it again")
                  : QString();
        try {
            out.putInPlace();
        } catch (const platform::WriteFault&) {
            // The earlier file back under its name; where even that is refused, it stays under
            // the name the event log gave it.
            try {
                if (!kept.isEmpty()) platform::moveToFreeName(kept, s.SpliceFileName);
            } catch (const platform::RuntimeFault&) {
            }
            throw;
        }
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The splice file " + fileName + " is not written: " + platform::writeFailureText(f) +
                   ". The runs are as they were: the splice can be made again.",
               vbOKOnly + vbExclamation, "Splice");
        return {};
    }
    if (!gap)
        printed << QStringLiteral("    Averaging data values at splice points ...") +
                       (in.avg > 1 ? "DONE" : "");
    printed << "    File output complete, new file size " +
                   Format(double(QFileInfo(s.SpliceFileName).size()), "###,###,##0") + " bytes";
    return printed;
}

void AverageSplicePoints(int n, const QString& path) {
    const platform::RoutineScope routineScope("average splice points");
    SpliceState& s = spliceState();
    if (s.SpliceOverlap > 0 || n <= 1) return;
    // The file was just written from runs that passed the check: one that fails it now is a
    // fault, never blended at guessed places.
    const std::optional<RunFileLayout> layout = runFileLayout(path);
    if (!layout) platform::raiseFault(platform::errInputPastEnd);
    platform::BinaryFile f(path, platform::BinaryFile::ReadWrite);
    ChannelScanFile file(f, *layout);
    const qint64 scans = file.scans();
    const int channels = file.channels();
    const int window = 2 * n - 2;
    const float step = 100.0f / float(2 * n - 1);
    // The new file's null, as its header (the header source's) holds it.
    const qint32 null = headersOf(f).hole.NullValue;
    const qint32 p1 = s.SegEndScan(1) - s.SegStartScan(1) + 1;
    const qint32 p2 = p1 + s.SegEndScan(2) - s.SegStartScan(2) + 1;
    const int points = s.SegRun(3) >= 1 ? 2 : 1;
    for (int k = 1; k <= points; ++k) {
        platform::setStep(k == 1 ? 1 : 4);
        const int upper = s.SegRun(k);
        if (upper != 1 && upper != 2) continue;  // a segment of no run has nothing to blend
        const int lower = upper == 1 ? 2 : 1;
        const qint32 p = k == 1 ? p1 : p2;
        for (int j = 1; j <= window; ++j) {
            const qint64 q = qint64(p) - (n - 1) + (j - 1);
            if (q < 1 || q > scans) continue;
            const float wu = std::fabs(100.0f - float(j) * step);
            const float wl = 100.0f - wu;
            const auto up = scanValues(upper, s.SegEndScan(k) - (n - 1) + (j - 1), channels);
            const auto low = scanValues(lower, s.SegStartScan(k + 1) - (n - 1) + (j - 1), channels);
            ChannelScanRecord scan = file.read(q);
            for (int c = 2; c <= channels; ++c) {
                // No data of either run, each by its own header, is no end of a blend.
                if (!up || !low || !(*up)(c) || !(*low)(c)) continue;
                const qint32 u = *(*up)(c);
                const qint32 l = *(*low)(c);
                // A blend of two values is a value: never stored as the null.
                const float blend = (float(u) * wu + float(l) * wl) * 0.01f;
                scan.channel(c) = qint32(storedApartFromNull(double(blend), null));
            }
            file.write(q, scan);
        }
    }
}

namespace {

void runDetails(int run, std::vector<ProcedureLine>& lines) {
    platform::BinaryFile f(runFile(run), platform::BinaryFile::ReadOnly);
    const RunHeaders h = headersOf(f);
    lines.push_back({" Run ", true, run});
    lines.push_back({""});
    lines.push_back({""});
    lines.push_back({"    Recorded with " + h.file.InterfaceName.trimmed() + "  (" +
                     h.file.InterfaceFirmware.trimmed() + ")"});
    lines.push_back({"    Tool serial number " + h.tool.SerialNumber.str()});
    lines.push_back({"    Logging method " + h.hole.SamplingMethod.str()});
    const bool depthSampled =
        samplingMethodOfField(h.hole.SamplingMethod.str()) == SamplingMethod::Depth;
    lines.push_back({"    Logging interval " + CStr(h.hole.SamplingStep) +
                     (depthSampled ? " cms" : " seconds")});
    lines.push_back({"    Depth units " + h.hole.DepthUnits.str()});
    switch (runFileKindOfField(h.hole.FileKind)) {
        case RunFileKind::Original:
            lines.push_back({"    This is an ORIGINAL field recorded file."});
            break;
        case RunFileKind::Spliced:
            lines.push_back({"    This file has previously been SPLICED"});
            break;
        case RunFileKind::Merged:
            lines.push_back({"    This file has previously been MERGED"});
            break;
        case RunFileKind::OldRuvo:
            lines.push_back({"    This file is a CONVERTED RUVO file"});
            break;
        case RunFileKind::Other:
            break;
    }
}

struct RunIdentity {
    float step = 0.0f;
    QString serial;
};
RunIdentity identityOf(int run) {
    platform::BinaryFile f(runFile(run), platform::BinaryFile::ReadOnly);
    const RunHeaders h = headersOf(f);
    return {h.hole.SamplingStep, h.tool.SerialNumber.str()};
}

}  // namespace

std::vector<ProcedureLine> LoadRunDetails() {
    const platform::RoutineScope routineScope("loadrundetails");
    std::vector<ProcedureLine> lines{{""}};
    runDetails(1, lines);
    platform::setStep(1);
    lines.push_back({" "});
    runDetails(2, lines);
    lines.push_back({""});
    const RunIdentity a = identityOf(1);
    const RunIdentity b = identityOf(2);
    if (a.step != b.step) {
        lines.push_back({"     NOTE : Runs do NOT have the same", true});
        lines.push_back({"                 logging sampling interval", true});
    }
    if (a.serial != b.serial) {
        lines.push_back({"     NOTE : Runs have been done with", true});
        lines.push_back({"                 different tools", true});
    }
    return lines;
}

void CheckSerialNumbers(bool& same) {
    const platform::RoutineScope routineScope("check serial numbers");
    same = identityOf(1).serial.trimmed() == identityOf(2).serial.trimmed();
}
