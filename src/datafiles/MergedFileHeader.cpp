#include "datafiles/MergedFileHeader.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <limits>

#include "core/FeetAndMetres.h"
#include "core/FileHelpers.h"
#include "core/Settings.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileHelpers.h"
#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/RecordLayout.h"
#include "platform/TypedNumber.h"
#include "platform/WholeFile.h"

namespace {

constexpr qint64 LongMax = std::numeric_limits<qint32>::max();
constexpr qint64 LongMin = std::numeric_limits<qint32>::min();
constexpr qint64 BlankTimeStep = 5000;  // half a second, in 0.0001 s
// The scans of one block write: about 64 KB whatever the channels.
constexpr int BlockBytes = 64 * 1024;
// The hole details that are depths or heights of the hole, held in the run's depth unit (the
// diameters, the casing's thickness and the hole's angles are not).
constexpr float RunHoleHeader::*HoleLengths[] = {
    &RunHoleHeader::PermanentDatum, &RunHoleHeader::CollarElevation, &RunHoleHeader::DrillerDepth,
    &RunHoleHeader::CasingDepth, &RunHoleHeader::FluidLevel};

void refuseGrid(const QString& text) {
    MsgBox(text, vbOKOnly + vbExclamation, "Data error");
}

// The number a merge box holds, read whole as the merge page reads it, or nothing after a message.
std::optional<double> boxNumber(const QString& text, const QString& what) {
    const TypedNumber typed = readTypedNumber(text);
    if (typed.reading == TypedNumber::Number) return typed.value;
    refuseGrid("The " + what + " of the merge, \"" + text + "\", is not a number.");
    return std::nullopt;
}

QString metres(qint64 thousandths) {
    return CStr(double(thousandths) / 1000.0) + " m";
}

// Positions (from 0) of the ticked runs in list order.
std::vector<size_t> tickedRuns(const MergeInputs& merge) {
    std::vector<size_t> ticked;
    const size_t count = std::min<size_t>(size_t(std::max<int>(merge.MergeRunCount, 0)),
                                          merge.MergeRunSelected.size());
    for (size_t i = 0; i < count; ++i)
        if (merge.MergeRunSelected[i] == 1) ticked.push_back(i);
    return ticked;
}

}  // namespace

std::optional<MergeGrid> mergeGridOf(const MergeInputs& merge) {
    const std::optional<double> top = boxNumber(merge.mergeMINdepth, "top depth");
    if (!top) return std::nullopt;
    const std::optional<double> bottom = boxNumber(merge.mergeMAXdepth, "bottom depth");
    if (!bottom) return std::nullopt;
    const std::optional<double> step = boxNumber(merge.mergeinterval, "depth interval");
    if (!step) return std::nullopt;
    if (!(*step > 0)) {
        refuseGrid("The depth interval of the merge must be more than 0 cms.");
        return std::nullopt;
    }
    // A grid running upwards holds no scan, or one at the top: no merge of the runs between.
    if (*bottom < *top) {
        refuseGrid("The bottom depth of the merge, " + merge.mergeMAXdepth.trimmed() +
                   " m, is above its top depth, " + merge.mergeMINdepth.trimmed() + " m.");
        return std::nullopt;
    }

    // Scan count, depths and times are worked in doubles and 64 bits, and each is checked
    // against its 32-bit field before it is used.
    const double count = roundHalfEven(((*bottom - *top) * 100.0 + 0.001) / *step);
    if (!std::isfinite(count) || count + 1 > double(LongMax) || count < double(LongMin)) {
        refuseGrid("The merge from " + merge.mergeMINdepth.trimmed() + " m to " +
                   merge.mergeMAXdepth.trimmed() + " m every " + merge.mergeinterval.trimmed() +
                   " cms has more scans than a run file can count (" + CStr(LongMax) + ").");
        return std::nullopt;
    }
    MergeGrid grid;
    grid.scans = qint64(count) + 1;

    // Depths go into Longs of thousandths of a metre, within the depths a run file holds.
    constexpr qint64 shallowest = runfile::ShallowestStoredDepth;
    constexpr qint64 deepest = runfile::DeepestStoredDepth;
    const QString depthLimits =
        "a run file holds depths from " + metres(shallowest) + " to " + metres(deepest) + ".";
    const double first = roundHalfEven(*top * 1000.0);
    if (!(first >= double(shallowest) && first <= double(deepest))) {
        refuseGrid("The top depth of the merge, " + merge.mergeMINdepth.trimmed() +
                   " m, is out of range: " + depthLimits);
        return std::nullopt;
    }
    grid.first = qint64(first);
    const double increment = roundHalfEven(*step * 10.0);
    if (increment < 1) {
        refuseGrid(
            "The depth interval of the merge must be at least 0.1 cms: the merged file "
            "holds depths in whole millimetres.");
        return std::nullopt;
    }
    // The step itself is a depth of the file, however few scans the grid has.
    if (increment > double(deepest)) {
        refuseGrid("The depth interval of the merge, " + merge.mergeinterval.trimmed() +
                   " cms, is out of range: it must be at most " + CStr(double(deepest) / 10.0) +
                   " cms (" + metres(deepest) + ").");
        return std::nullopt;
    }
    if (grid.scans > 1) {
        const double last = double(grid.scans - 1) * increment + first;
        if (!(last <= double(deepest))) {
            refuseGrid("The merge grid ends at " + CStr(last / 1000.0) +
                       " m, out of range: " + depthLimits);
            return std::nullopt;
        }
    }
    grid.increment = qint64(increment);

    const qint64 lastTime = BlankTimeStep * std::max<qint64>(grid.scans, 0);
    if (lastTime > LongMax) {
        refuseGrid("The merge grid's " + CStr(grid.scans) + " scans of 0.5 s end at " +
                   CStr(double(lastTime) / 10000.0) +
                   " s, past the longest time a run file holds (" +
                   CStr(double(LongMax) / 10000.0) + " s).");
        return std::nullopt;
    }
    if (grid.scans > LoadedLogStore::MaxScans) {
        refuseGrid("The merge grid has " + CStr(grid.scans) + " scans; a log holds at most " +
                   CStr(LoadedLogStore::MaxScans) + ". Use a larger interval or a shorter range.");
        return std::nullopt;
    }
    return grid;
}

void writeBlankMergeScans(platform::BinaryFile& file, qint64 dataStart, const MergeGrid& grid,
                          int channels, qint32 nullValue, const ScanTrailer& trailer) {
    channels = std::clamp(channels, 1, runfile::MaxChannels);
    // One scan with every field that is the same in each; depth and elapsed time change.
    ChannelScanRecord scan(channels);
    scan.TimeStep = qint32(BlankTimeStep);
    scan.Channels[0] = 100;
    for (int c = 2; c <= channels; ++c) scan.Channels[size_t(c - 1)] = nullValue;
    scan.Trailer = trailer;
    const int scanLength = scan.size();
    // Each scan is that one's bytes with its depth and time put in, laid into one block used again
    // and again: the longest grid is written without a single allocation per scan.
    const QByteArray model = record::encode(scan);
    const int depthAt = record::offsetOf(scan, scan.Depth);
    const int timeAt = record::offsetOf(scan, scan.Trailer.ElapsedTime);

    const qint64 perBlock = std::max(1, BlockBytes / scanLength);
    RecordWriter block(int(perBlock * scanLength));
    qint64 position = dataStart;
    for (qint64 n = 1; n <= grid.scans;) {
        const qint64 inBlock = std::min(perBlock, grid.scans - n + 1);
        for (qint64 k = 0; k < inBlock; ++k, ++n) {
            const qint64 depth = (n - 1) * grid.increment + grid.first;
            const qint64 time = BlankTimeStep * n;
            if (depth < runfile::ShallowestStoredDepth || depth > runfile::DeepestStoredDepth ||
                time > LongMax)
                platform::raiseFault(platform::errOverflow);
            const int at = int(k * scanLength);
            block.raw(at, model);
            block.i32(at + depthAt, qint32(depth));
            block.i32(at + timeAt, qint32(time));
        }
        const qint64 length = inBlock * scanLength;
        file.write(position, length == block.size() ? block.bytes() : block.bytes().left(length));
        position += length;
    }
}

bool mergeHeaderRecords(const MergeInputs& merge, const QString& mergedPath) {
    if (!mergeGridOf(merge)) return false;
    const std::vector<size_t> ticked = tickedRuns(merge);
    const int k = int(ticked.size());
    if (k < 1 || k > runfile::MaxRunSensors) {
        MsgBox("Tick from 1 to " + CStr(runfile::MaxRunSensors) + " runs to merge (" + CStr(k) +
                   " are ticked).",
               vbOKOnly + vbExclamation, "Data error");
        return false;
    }
    // Every ticked run must be a run file whose scans can be read, at depths of a unit, before
    // anything is written.
    for (const size_t i : ticked) {
        const QString& run = merge.MergeRunFile.at(i);
        if (!readableRunFile(run)) return false;
        platform::BinaryFile f(run, platform::BinaryFile::ReadOnly);
        RunHoleHeader hole;
        hole.fromBytes(readPadded(f, runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
        f.close();
        const QString refusal = depthUnitsRefusal(hole.DepthUnits.str(), "merge");
        if (!refusal.isEmpty()) {
            MsgBox("The run" + QString("\r\n") + run + "\r\n" + refusal, vbOKOnly + vbExclamation,
                   "Data error");
            return false;
        }
    }
    // A new file of the merge's own: whatever holds the name (a run, a link to elsewhere, a
    // folder) is never written over or through.
    const QString heldBy = platform::nameHeldBy(mergedPath);
    if (!heldBy.isEmpty()) {
        MsgBox("The merged file " + QFileInfo(mergedPath).fileName() +
                   " is not written: its name is held by " + heldBy + ".",
               vbOKOnly + vbExclamation, "Data error");
        return false;
    }
    if (platform::nameTaken(mergedPath)) {
        MsgBox("The merged file" + QString("\r\n") + mergedPath + "\r\n" +
                   "already exists and is not written over.",
               vbOKOnly + vbCritical, "Data error");
        return false;
    }
    if (!folderTakesNewFile(QFileInfo(mergedPath).path(),
                            "The merged file " + QFileInfo(mergedPath).fileName(), "Data error"))
        return false;

    RunFileRecords& rec = runFileRecords();
    RunToolRecord& tool = rec.RunToolRec;
    RunCalibrationRecord& cal = rec.RunCalibrationRec;

    tool.ChannelName[0] = "Speed";
    tool.ChannelUnits[0] = "m/Min";
    tool.SensorOffset[0] = 0;
    tool.CalMin[0] = 0;
    tool.CalMax[0] = 30;
    tool.CpsMin[0] = 0;
    tool.CpsMax[0] = 30;
    tool.EditedScans[0] = 0;
    cal.CalSource[0] = "None";
    cal.CalPoints[0] = 0;
    cal.FitOrder[0] = 0;
    cal.CalReference[0] = "";
    cal.CalReferenceAtLogging[0] = "";

    for (int j = 1; j <= k; ++j) {
        const size_t i = ticked[size_t(j - 1)];
        const int to = j;  // merged channel j + 1, at index j
        platform::BinaryFile f(merge.MergeRunFile.at(i), platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 3);
        RunToolRecord runTool;
        runTool.fromBytes(readPadded(f, runfile::ToolRecordOffset, runfile::ToolRecordSize));
        RunCalibrationRecord runCal;
        runCal.fromBytes(readPadded(f, runfile::CalibrationOffset, runfile::CalibrationRecordSize));
        f.close();

        const int c = merge.MergeRunChannels.at(i);
        if (c < 1 || c > runfile::MaxChannels) platform::raiseFault(platform::errSubscript);
        const int from = c - 1;
        tool.ChannelName[to] = runTool.ChannelName[from];
        tool.ChannelUnits[to] = runTool.ChannelUnits[from];
        tool.SensorOffset[to] = runTool.SensorOffset[from];
        tool.CalMin[to] = runTool.CalMin[from];
        tool.CalMax[to] = runTool.CalMax[from];
        tool.CpsMin[to] = runTool.CpsMin[from];
        tool.CpsMax[to] = runTool.CpsMax[from];
        tool.EditedScans[to] = 0;

        // The run's current calibration of the channel, copied into both fields of each pair.
        cal.CalType[to] = runCal.CalType[from];
        cal.CalSource[to] = runCal.CalSource[from];
        cal.CalReference[to] = runCal.CalReference[from];
        cal.CalReferenceAtLogging[to] = cal.CalReference[to];
        cal.CalDate[to] = runCal.CalDate[from];
        cal.CalDateAtLogging[to] = cal.CalDate[to];
        cal.CalTime[to] = runCal.CalTime[from];
        cal.CalUser[to] = runCal.CalUser[from];
        cal.CalUserAtLogging[to] = cal.CalUser[to];
        cal.CalPlace[to] = runCal.CalPlace[from];
        cal.CalPlaceAtLogging[to] = cal.CalPlace[to];
        cal.CalPoints[to] = runCal.CalPoints[from];
        cal.Units[to] = runCal.Units[from];
        cal.FitOrder[to] = runCal.FitOrder[from];
        cal.CountMin[to] = runCal.CountMin[from];
        cal.CountMax[to] = runCal.CountMax[from];
        const int points = std::clamp<int>(cal.CalPoints[to], 0, runfile::MaxChannels);
        for (int p = 0; p < points; ++p) {
            cal.PointCounts[to][p] = runCal.PointCounts[from][p];
            cal.PointValues[to][p] = runCal.PointValues[from][p];
        }
        const int terms = std::clamp<int>(cal.FitOrder[to] + 1, 0, runfile::MaxChannels);
        for (int t = 0; t < terms; ++t) cal.Coefficients[to][t] = runCal.Coefficients[from][t];
    }

    tool.ToolID = "TMERGE";
    tool.Description = "Merged Log File";
    tool.SerialNumber = "MRG-001";
    tool.Mode = 1;
    tool.ToolLength = 200;
    tool.FileIdentifier = "MERGE";
    tool.BridleLength = 0;
    tool.BridleFlag = 0;
    tool.Channels = qint16(k + 1);

    // The merged file keeps the last ticked run's hole details and winch.
    {
        platform::BinaryFile f(merge.MergeRunFile.at(ticked.back()),
                               platform::BinaryFile::ReadOnly);
        readRunHeaderRecords(f, 2);
    }

    RunFileHeader& h = rec.FileHeaderRec;
    h.Signature = "TARVIK";
    h.ToolMode = toolModeField(ToolModeKind::Merged);
    h.HeaderLength = runfile::FileHeaderSize;
    h.VersionMajor = runfile::WriterVersionMajor;
    h.VersionMinor = runfile::WriterVersionMinor;
    h.InterfaceName = "Vek-MRG";
    h.InterfaceFirmware = "MRG-01";
    h.ToolFirmware = "MRG-01";
    h.RecordLengths = {runfile::HoleHeaderSize,    runfile::WinchRecordSize,
                       runfile::ToolRecordSize,    runfile::CalibrationRecordSize,
                       runfile::PrintSettingsSize, runfile::HistoryRecordSize,
                       runfile::NotesRecordSize};
    h.DataStart = runfile::DataStart;
    h.ScanLength = 4 * (k + 1) + 28;
    h.ReadOnly = 0;
    h.TrailerLength = runfile::TrailerSize;
    h.Spare1 = "";
    h.Spare2 = "";

    const QDateTime now = Now();
    RunHoleHeader& hole = rec.HoleHeaderRec;
    // The merged file is in metres: a last run logged in feet gives its hole's depths in metres.
    if (depthsInFeet(hole.DepthUnits.str()))
        for (float RunHoleHeader::*length : HoleLengths)
            hole.*length = float(double(hole.*length) * MetresPerFoot);
    hole.Loggingday = Format(now, "dddd");
    hole.Loggingdate = Format(now, "dd-mmm-yyyy");
    hole.LoggingTime = Format(now, "hh:mm am/pm");
    hole.DepthUnits = depthUnitsField(DepthUnits::Metres);
    hole.SamplingMethod = samplingMethodField(SamplingMethod::Depth);
    hole.SamplingStep = float(readTypedNumber(merge.mergeinterval).value);
    hole.FileKind = runFileKindField(RunFileKind::Merged);
    hole.ToolType = "";

    ClearPrintSettingsRecord();

    ClearHistoryRecord();
    RunHistoryRecord& history = rec.HistoryRec;
    history.EntryCount = qint16(k);
    for (int j = 1; j <= k; ++j) {
        const size_t i = ticked[size_t(j - 1)];
        // The run's file name without its extension, in capitals.
        const QString name = QFileInfo(merge.MergeRunFile.at(i)).fileName();
        HistoryEntry& e = history.Entries[size_t(j - 1)];
        e.EntryDate = Format(now, "dd-mmm-yy");
        e.EntryTime = Format(now, "hh:mm");
        e.EntryText = "MERGE  " + merge.MergeRunLogs.at(i).trimmed() + " " +
                      name.left(name.size() - 4).toUpper();
    }

    rec.NotesRec.NotesText = "";
    return true;
}

bool merge_setupfileheader(const MergeInputs& merge, const QString& mergedPath) {
    if (!mergeHeaderRecords(merge, mergedPath)) return false;
    // A new file, whole: nothing that came to hold the name is written over.
    platform::WholeFile out(mergedPath, platform::WholeFile::New);
    {
        platform::BinaryFile f(out.path(), platform::BinaryFile::ReadWrite);
        f.write(0, runHeaderBytes());
    }
    out.putInPlace();
    return true;
}

bool setupblankmergedata(const MergeInputs& merge, const QString& mergedPath) {
    const std::optional<MergeGrid> grid = mergeGridOf(merge);
    if (!grid) {
        // The header alone, just written for this merge, is no merged file.
        if (QFileInfo(mergedPath).size() == runfile::DataStart) QFile::remove(mergedPath);
        return false;
    }

    platform::BinaryFile f(mergedPath, platform::BinaryFile::ReadWrite);
    readRunHeaderRecords(f, 4);
    RunFileRecords& rec = runFileRecords();
    ScanTrailer& trailer = rec.ScanTrailerRec;
    trailer.ToolCurrent = 0;
    trailer.ToolVoltage = 0;
    trailer.AuxValue = 0;
    writeBlankMergeScans(f, rec.FileHeaderRec.DataStart, *grid, rec.RunToolRec.Channels,
                         rec.HoleHeaderRec.NullValue, trailer);
    if (grid->scans > 0) trailer.ElapsedTime = qint32(BlankTimeStep * grid->scans);
    f.close();
    return true;
}
