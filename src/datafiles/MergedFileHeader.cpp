#include "datafiles/MergedFileHeader.h"

#include <QFileInfo>

#include "datafiles/RunFileIO.h"
#include "datafiles/RunFileRecords.h"
#include "datafiles/RunFileWriter.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/RecordCodec.h"

namespace {

bool stepUsable(const MergeInputs& merge) {
    if (Val(merge.mergeinterval) > 0) return true;
    MsgBox("The depth interval of the merge must be more than 0 cms.", vbOKOnly + vbExclamation,
           "Data error");
    return false;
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

bool merge_setupfileheader(const MergeInputs& merge, const QString& mergedPath) {
    if (!stepUsable(merge)) return false;
    const std::vector<size_t> ticked = tickedRuns(merge);
    const int k = int(ticked.size());
    if (k < 1 || k > runfile::MaxRunSensors) {
        MsgBox("Tick from 1 to " + CStr(runfile::MaxRunSensors) + " runs to merge (" + CStr(k) +
                   " are ticked).",
               vbOKOnly + vbExclamation, "Data error");
        return false;
    }
    if (QFileInfo(mergedPath).size() > 0) {
        MsgBox("The merged file" + QString("\r\n") + mergedPath + "\r\n" +
                   "already exists and is not written over.",
               vbOKOnly + vbCritical, "Data error");
        return false;
    }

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
    h.ToolMode = "MERGED";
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
    hole.Loggingday = Format(now, "dddd");
    hole.Loggingdate = Format(now, "dd-mmm-yyyy");
    hole.LoggingTime = Format(now, "hh:mm am/pm");
    hole.DepthUnits = "Metres";
    hole.SamplingMethod = "DEPTH";
    hole.SamplingStep = float(Val(merge.mergeinterval));
    hole.FileKind = "MERGED";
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

    platform::BinaryFile out(mergedPath, platform::BinaryFile::ReadWrite);
    out.write(0, runHeaderBytes());
    out.close();
    return true;
}

bool setupblankmergedata(const MergeInputs& merge, const QString& mergedPath) {
    if (!stepUsable(merge)) return false;
    const double top = Val(merge.mergeMINdepth);
    const double bottom = Val(merge.mergeMAXdepth);
    const double step = Val(merge.mergeinterval);
    const qint32 scans = CLng(((bottom - top) * 100.0 + 0.001) / step) + 1;

    platform::BinaryFile f(mergedPath, platform::BinaryFile::ReadWrite);
    readRunHeaderRecords(f, 4);
    RunFileRecords& rec = runFileRecords();
    const qint32 first = CLng(top * 1000.0);
    const qint32 increment = CLng(step * 10.0);
    const int channels = std::max<int>(rec.RunToolRec.Channels, 1);
    const int scanLength = 4 * channels + 28;

    ScanTrailer& trailer = rec.ScanTrailerRec;
    trailer.ToolCurrent = 0;
    trailer.ToolVoltage = 0;
    trailer.AuxValue = 0;
    QByteArray all;
    all.reserve(qsizetype(std::max(scans, 0)) * scanLength);
    for (qint32 n = 1; n <= scans; ++n) {
        RecordWriter w(scanLength);
        w.i32(0, (n - 1) * increment + first);
        w.i32(4, 5000);
        w.i32(8, 100);
        for (int c = 2; c <= channels; ++c) w.i32(4 + 4 * c, rec.HoleHeaderRec.NullValue);
        trailer.ElapsedTime = 5000 * n;
        w.raw(4 * channels + 8, trailer.toBytes());
        all += w.bytes();
    }
    f.write(rec.FileHeaderRec.DataStart, all);
    f.close();
    return true;
}
