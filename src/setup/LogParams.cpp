#include "setup/LogParams.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

#include "app/LogPicture.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileRecords.h"
#include "display/ReviewDisplayTable.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/SystemInfo.h"

using namespace platform;

void filterlogs(int n) {
    const RoutineScope routineScope("filter logs");
    setStep(1);
    LoadedLogStore& st = loadedLogStore();
    const ReviewDisplayTable& table = reviewDisplayTable();
    const int t = table.SelectedLog;
    if (t < 1 || t > ReviewDisplayTable::MaxTracks) return;
    const int log = table.Track[size_t(t)].DispChannel + 1;
    if (log < 2 || log > LoadedLogStore::MaxLogs) return;
    const int scans = st.ScanCount;
    const float null = st.LoadedNullValue;
    const float* raw = st.logDataColumn(1, log);
    const float* current = st.logDataColumn(2, log);
    float* shownRaw = st.changeLogDataDisplay(1, log);
    float* shownCurrent = st.changeLogDataDisplay(2, log);
    setStep(2);
    if (n <= 1) {
        std::copy(raw, raw + scans, shownRaw);
        std::copy(current, current + scans, shownCurrent);
    } else if (scans >= n) {
        const int h = n / 2;
        // Sums and nulls over the window, carried along the trace (scan s at [s - 1]).
        double sumRaw = 0, sumCurrent = 0;
        int nulls = 0;
        for (int i = 0; i < n; ++i) {
            sumRaw += raw[i];
            sumCurrent += current[i];
            if (raw[i] == null) ++nulls;
        }
        for (int s = h + 1; s <= scans - h; ++s) {
            if (nulls > 0) {
                shownRaw[s - 1] = null;
                shownCurrent[s - 1] = null;
            } else {
                shownRaw[s - 1] = float(sumRaw / n);
                shownCurrent[s - 1] = float(sumCurrent / n);
            }
            const int out = s - h;       // leaves the window
            const int in = s + h + 1;    // enters it
            if (in > scans) break;
            sumRaw += raw[in - 1] - raw[out - 1];
            sumCurrent += current[in - 1] - current[out - 1];
            nulls += (raw[in - 1] == null) - (raw[out - 1] == null);
        }
    }
    redrawReviewDisplay();
}

namespace {

// "Not a run file" for a file too short for its records or with an impossible channel count.
bool readsAsRunFile(BinaryFile& f, RunToolRecord& tool) {
    if (f.length() < runfile::DataStart) return false;
    tool.fromBytes(f.read(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    return tool.Channels >= 0 && tool.Channels <= runfile::MaxChannels;
}

}  // namespace

bool SaveScaleSettings(int t) {
    const RoutineScope routineScope("save scale settings");
    const LoadedLogStore& st = loadedLogStore();
    if (st.FileOrigin.trimmed() != "Tarvik") return true;
    if (t < 1 || t > ReviewDisplayTable::MaxTracks) return true;
    const ReviewTrack& track = reviewDisplayTable().Track[size_t(t)];
    // The file Plot loaded, by its kept path: the project chosen since may be another one.
    const QString path = st.ReviewFilePath;
    RunToolRecord tool;
    bool ok = !path.isEmpty() && QFileInfo(path).isFile();
    BinaryFile f;
    if (ok) {
        f.open(path, BinaryFile::ReadOnly);
        ok = readsAsRunFile(f, tool);
        f.close();
    }
    if (!ok) {
        MsgBox("Changed parameter values NOT saved to data file." + QString("\r\n\r\n") +
                   "The file no longer reads as a Tarvik run file.",
               vbOKOnly, "File error");
        return false;
    }
    const QString name = track.DispName.trimmed();
    for (int k = 0; k < tool.Channels; ++k) {
        const QString channel = tool.ChannelName[size_t(k)].trimmed();
        tool.ChannelName[size_t(k)] = channel;
        if (channel != name) continue;
        tool.CalMin[size_t(k)] = track.ChanCalLeftSet;
        tool.CalMax[size_t(k)] = track.ChanCalRightSet;
        tool.CpsMin[size_t(k)] = track.ChanUncalLeftSet;
        tool.CpsMax[size_t(k)] = track.ChanUncalRightSet;
    }
    f.open(path, BinaryFile::ReadWrite);
    f.write(runfile::ToolRecordOffset, tool.toBytes());
    f.close();
    return true;
}

void closeLogParams() {
    Wait(40);
    DoEvents();
    redrawReviewDisplay();
    const QString path = loadedLogStore().ReviewFilePath;
    if (QFileInfo::exists(path) && isReadOnly(path)) {
        MsgBox("Changed parameter values NOT saved to data file.\r\n\r\nFile has READ-ONLY "
               "attribute set",
               vbOKOnly, "File READ-ONLY");
        return;
    }
    SaveScaleSettings(reviewDisplayTable().SelectedLog);
}
