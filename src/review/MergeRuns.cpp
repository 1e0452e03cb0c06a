#include "review/MergeRuns.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/ChannelScanFile.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/MergedFileHeader.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileReader.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/Paths.h"
#include "platform/SBList.h"
#include "platform/SharedState.h"
#include "platform/TypedNumber.h"
#include "platform/WholeFile.h"
#include "review/ProjectFiles.h"
#include "runs/RunNumbering.h"

int MergeList::tickedCount() const {
    return int(std::count(MergeRunSelected.begin(), MergeRunSelected.end(), qint16(1)));
}

namespace {
// Grid scans read and written back at a time while a log is merged.
constexpr qint64 MergeBlockScans = 1024;
// A thousandth of a foot and a thousandth of a metre in tenths of a micrometre, both whole.
constexpr double TenthMicrometresPerFootKey = 3048.0;
constexpr double TenthMicrometresPerMetreKey = 10000.0;
}  // namespace

MergeList& mergeList() {
    return platform::ownedState<MergeList>();
}

void locateMergeRuns(const QString& folder, const QString& hole) {
    const platform::RoutineScope routineScope("Locate drill hole merge runs");
    MergeList& m = mergeList();
    m.clear();
    for (const QString& name : folderFiles(folder, QStringLiteral("*.TRV"))) {
        const QString path = platform::joinPath(folder, name);
        const qsizetype under = name.indexOf(QLatin1Char('_'));
        if (under < 0 || !sameHole(runFileHole(name), hole) || !isRunFile(path)) continue;
        // Depths are read where the header places the scans: a header that does not describe
        // them, or a file without a whole scan, has no depth range to offer.
        const std::optional<RunFileLayout> layout = runFileLayout(path);
        if (!layout || layout->sonic || layout->scans < 1) continue;

        const qsizetype second = name.indexOf(QLatin1Char('_'), under + 1);
        const QString fileId =
            second < 0 ? name.mid(under + 1) : name.mid(under + 1, second - under - 1);
        const qsizetype dot = name.indexOf(QLatin1Char('.'));
        const qint16 number = qint16(Val(dot >= 2   ? name.mid(dot - 2, 2)
                                         : dot >= 0 ? name.left(dot)
                                                    : QString()));

        platform::BinaryFile f(path, platform::BinaryFile::ReadOnly);
        RunFileHeader header;
        header.fromBytes(readPadded(f, 0, runfile::FileHeaderSize));
        RunHoleHeader holeHeader;
        holeHeader.fromBytes(readPadded(f, runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
        RunToolRecord tool;
        tool.fromBytes(readPadded(f, runfile::ToolRecordOffset, runfile::ToolRecordSize));
        // The list and the merge work in metres: a run logged in feet offers its depths as a run
        // logged in metres would hold them. A run of a unit that is neither offers them as held:
        // the merge refuses it.
        const bool feet = depthUnitsOfField(holeHeader.DepthUnits.str()) == DepthUnits::Feet;
        const auto metres = [&](qint64 at) {
            const qint32 stored = storedScanDepth(f, at);
            return storedDepthValue(feet ? qint32(metreThousandthsOfFeet(stored)) : stored);
        };
        const float first = metres(layout->dataStart);
        const float last = metres(layout->scanOffset(layout->scans));
        f.close();

        if (toolModeOfField(header.ToolMode) == ToolModeKind::Merged ||
            samplingMethodOfField(holeHeader.SamplingMethod.str()) != SamplingMethod::Depth)
            continue;
        for (int k = 2; k <= tool.Channels && m.MergeRunCount < MergeList::MaxEntries; ++k) {
            ++m.MergeRunCount;
            m.MergeRunFile.push_back(path);
            m.MergeRunLogs.push_back(tool.ChannelName[size_t(k - 1)]);
            m.MergeRunChannels.push_back(qint16(k));
            m.MergeRunTool.push_back(tool.Description);
            m.MergeRunFileId.push_back(fileId);
            m.MergeRunNumber.push_back(number);
            m.MergeRunMinDepth.push_back(std::min(first, last));
            m.MergeRunMaxDepth.push_back(std::max(first, last));
            m.MergeRunInterval.push_back(holeHeader.SamplingStep);
            m.MergeRunSelected.push_back(0);
        }
    }
}

QString mergeRowText(int r) {
    const MergeList& m = mergeList();
    const size_t i = size_t(r - 1);
    using platform::SBList;
    return " " + SBList::literal(m.MergeRunLogs.at(i)) + "\\t  " +
           SBList::literal(m.MergeRunTool.at(i)) + "\\t  " +
           SBList::literal(m.MergeRunFileId.at(i)) + "\\t    " + CStr(int(m.MergeRunNumber.at(i))) +
           "\\t   " + CStr(m.MergeRunMinDepth.at(i)) + "\\t   " + CStr(m.MergeRunMaxDepth.at(i)) +
           "\\t       " + CStr(m.MergeRunInterval.at(i));
}

bool SetMergeParameters(MergeFields& fields) {
    const platform::RoutineScope routineScope("set merge parameters");
    const MergeList& m = mergeList();
    std::optional<float> low, high, step;
    for (size_t i = 0; i < size_t(m.MergeRunCount); ++i) {
        if (m.MergeRunSelected[i] != 1) continue;
        low = low ? std::min(*low, m.MergeRunMinDepth[i]) : m.MergeRunMinDepth[i];
        high = high ? std::max(*high, m.MergeRunMaxDepth[i]) : m.MergeRunMaxDepth[i];
        step = step ? std::min(*step, m.MergeRunInterval[i]) : m.MergeRunInterval[i];
    }
    if (!low) return false;
    fields.mergeMINdepth = Format(*low, "###0.0");
    fields.mergeMAXdepth = Format(*high, "###0.0");
    fields.mergeinterval = Format(*step, "#0");
    return true;
}

MergeInputs mergeInputsOf(const MergeFields& fields) {
    const MergeList& m = mergeList();
    MergeInputs in;
    in.mergeMINdepth = fields.mergeMINdepth;
    in.mergeMAXdepth = fields.mergeMAXdepth;
    in.mergeinterval = fields.mergeinterval;
    in.MergeRunCount = m.MergeRunCount;
    in.MergeRunFile = m.MergeRunFile;
    in.MergeRunSelected = m.MergeRunSelected;
    in.MergeRunChannels = m.MergeRunChannels;
    in.MergeRunLogs = m.MergeRunLogs;
    return in;
}

namespace {
// The largest hundredths of a value a scan's Long holds (either sign).
constexpr double LongLimit = double(std::numeric_limits<qint32>::max());

// Lays one log of a run on the grid, as channel n + 1 of the grid's scans: at each grid depth d
// the value u1 + (d - z1) x (u2 - u1) / (z2 - z1) between the scans around it. `Depth` is the
// arithmetic: a run in metres is worked in Singles, as its depths are held; a run in feet at its
// true depths in metres. The grid starts at `d`, then `gridDepth` gives each depth from the grid's
// accumulator (thousandths of a metre).
// `null` is the run's no data as loaded, `blank` the merged file's own: no value is written as it.
template <typename Depth, typename GridDepth>
void layLogOnGrid(ChannelScanFile& grid, qint64 gridCount, int n, const Depth* depth,
                  const float* value, qint32 scans, float null, qint32 blank, Depth d,
                  qint64 firstKey, qint64 stepKey, GridDepth gridDepth, qint64& unstorable) {
    qint32 j = 1;
    qint64 accumulator = firstKey;
    // The grid's scans are filled a block at a time: each read, given this log's values as
    // channel n + 1, and written back where it was.
    for (qint64 first = 1; first <= gridCount; first += MergeBlockScans) {
        const qint64 count = std::min(MergeBlockScans, gridCount - first + 1);
        std::vector<ChannelScanRecord> block = grid.read(first, count);
        for (qint64 g = first; g < first + count; ++g) {
            // Scan j is the first not above the grid depth, or the last scan.
            while (j < scans && depth[j - 1] < d) ++j;
            // A grid depth on a scan takes that scan's value, whatever the scan above holds: the
            // run's first and last scans included. One between two scans takes the line between
            // them, unless either is a scan without data, which is no end of a line to draw.
            // Above the first scan and below the last the blank stays.
            std::optional<Depth> v;
            if (scans >= 1) {
                const Depth z2 = depth[j - 1];
                const float u2 = value[j - 1];
                if (d == z2) {
                    if (!isNoData(u2, null)) v = Depth(u2);
                } else if (j >= 2 && z2 > d) {
                    const Depth z1 = depth[j - 2];
                    const float u1 = value[j - 2];
                    if (!isNoData(u1, null) && !isNoData(u2, null))
                        v = Depth(u1) + (d - z1) * (Depth(u2) - Depth(u1)) / (z2 - z1);
                }
            }
            if (v) {
                // A value whose hundredths are the blank's (-0.01) is kept apart from it, as a
                // value. One whose hundredths no Long holds (an old file's raw counts) leaves the
                // blank, and is counted for the report.
                const double stored = storedApartFromNull(double(*v * Depth(100)), blank);
                if (std::isfinite(stored) && std::fabs(stored) <= LongLimit)
                    block[size_t(g - first)].channel(n + 1) = qint32(stored);
                else
                    ++unstorable;
            }
            accumulator += stepKey;
            d = gridDepth(accumulator);
        }
        grid.write(first, block);
    }
}

// Fills the blank scans of the merged file being written at `path` with each ticked log, laid on
// the grid `blank`; false when the file, as written, is none the readers take.
bool fillMergedScans(const QString& path, const MergeGrid& blank, const MergeFields& fields,
                     MergeOutcome& out) {
    // The grid's step and first depth in thousandths, as the blank scans took them (each within
    // a Long); the count as the fields give it, at most the blank scans.
    // The fields as the grid took them, each wholly a number.
    const double interval = readTypedNumber(fields.mergeinterval).value;
    const qint64 depthStep = blank.increment;
    const double minimum = readTypedNumber(fields.mergeMINdepth).value;
    const double maximum = readTypedNumber(fields.mergeMAXdepth).value;
    const double fieldCount = roundHalfEven((maximum - minimum) / (interval * 0.01)) + 1;
    qint64 gridCount = std::isfinite(fieldCount) && fieldCount < double(blank.scans)
                           ? qint64(fieldCount)
                           : blank.scans;

    platform::setStep(1);
    // The blank scans are filled where the new file's own header places them, by the same check
    // every reader of run files makes; a merged file that fails it is not kept.
    const std::optional<RunFileLayout> layout = readableRunFile(path);
    if (!layout || layout->sonic) return false;
    platform::BinaryFile merged(path, platform::BinaryFile::ReadWrite);
    ChannelScanFile grid(merged, *layout);
    RunHoleHeader mergedHole;
    mergedHole.fromBytes(readPadded(merged, runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    const qint32 blankValue = mergedHole.NullValue;
    gridCount = std::min(gridCount, grid.scans());

    const MergeList& m = mergeList();
    LoadedLogStore& store = loadedLogStore();
    int n = 0;
    for (size_t i = 0; i < size_t(m.MergeRunCount); ++i) {
        if (m.MergeRunSelected[i] != 1) continue;
        ++n;
        qint32 scansA = 0;
        qint32 scansB = 0;
        if (!Tarvikfileopen(m.MergeRunFile[i], 1, scansA, scansB)) continue;
        const int log = m.MergeRunChannels[i] + 1;
        if (log > store.ChanCount) continue;
        const float* depth = store.logDataColumn(1, 1);
        const float* value = store.logDataColumn(1, log);
        const qint32 scans = store.ScanCount;
        const float null = store.LoadedNullValue;
        if (!depthsInFeet(runFileRecords().HoleHeaderRec.DepthUnits.str())) {
            layLogOnGrid(
                grid, gridCount, n, depth, value, scans, null, blankValue, float(minimum),
                blank.first, depthStep,
                [](qint64 key) { return float(double(float(key)) * 0.001); }, out.unstorable);
            continue;
        }
        // The grid is in metres: a run logged in feet is laid on it at its true depths, in
        // tenths of a micrometre (a thousandth of a foot is 3048 of them, a thousandth of a
        // metre 10,000), where a scan and a grid depth at the same depth are one number.
        std::vector<double> inMetres(size_t(std::max(scans, 0)));
        for (size_t s = 0; s < inMetres.size(); ++s)
            inMetres[s] = roundHalfEven(double(depth[s]) * 1000.0) * TenthMicrometresPerFootKey;
        layLogOnGrid(
            grid, gridCount, n, inMetres.data(), value, scans, null, blankValue,
            std::round(minimum * TenthMicrometresPerMetreKey * 1000.0), blank.first, depthStep,
            [](qint64 key) { return double(key) * TenthMicrometresPerMetreKey; }, out.unstorable);
    }
    return true;
}

}  // namespace

MergeOutcome mergeTickedRuns(const QString& folder, const QString& hole,
                             const MergeFields& fields) {
    const platform::RoutineScope routineScope("commerge click");
    MergeOutcome out;
    const QString pattern =
        platform::joinPath(folder, hole.trimmed() + QStringLiteral("_mergedlog") + "_*.trv");
    qint16 found = 0;
    qint16 next = 0;
    QString lastRun;
    if (!CheckLoggingRuns(pattern, found, next, lastRun)) return out;
    out.path = pattern.left(pattern.size() - 5) + Format(int(next), "00") + ".trv";

    const MergeInputs inputs = mergeInputsOf(fields);
    if (!mergeHeaderRecords(inputs, out.path)) return out;
    // The grid the blank scans take: values never go past them.
    const std::optional<MergeGrid> blank = mergeGridOf(inputs);
    if (!blank) return out;
    try {
        // The merged file is written whole beside the runs and takes its name only then: a disk
        // that refuses it part-way leaves nothing under the name (no file of 0 bytes taking the
        // run number), and the ticks and boxes to merge again.
        platform::WholeFile whole(out.path, platform::WholeFile::New);
        {
            platform::BinaryFile header(whole.path(), platform::BinaryFile::ReadWrite);
            header.write(0, runHeaderBytes());
        }
        if (!setupblankmergedata(inputs, whole.path())) return out;
        if (!fillMergedScans(whole.path(), *blank, fields, out)) return out;
        whole.putInPlace();
    } catch (const platform::WriteFault& f) {
        platform::resumeRoutine();
        MsgBox("The merged file " + QFileInfo(out.path).fileName() +
                   " is not written: " + platform::writeFailureText(f) +
                   ". The runs are as they were: the merge can be made again.",
               vbOKOnly + vbExclamation, "Data error");
        return out;
    }
    out.written = true;
    out.length = QFileInfo(out.path).size();
    return out;
}
