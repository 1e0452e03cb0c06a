#include "link/DemoReplay.h"

#include <QFileInfo>

#include <algorithm>

#include "core/Settings.h"
#include "datafiles/NoData.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "link/ScanRecord.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SharedState.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

constexpr int StoppedWinchWaitMs = 500;

struct LastReplayed {
    QString file;
    qint64 index = 0;
    qint16 pass = -1;
};

}  // namespace

namespace {

// The replay cannot go on with this file (removed, cut short or not a data run any more): the
// operator is told once, and the demonstration ends rather than repeating or stopping the program.
void endReplay(const QString& path, const QString& problem) {
    DecodedScan& s = decodedScan();
    RunState& run = runState();
    s.DepthPlausible = s.DepthInRange = s.ScanToRecord = false;
    run.WinchRunning = false;
    run.LoggingActive = false;
    run.AbortRun = true;
    MsgBox("The demonstration file " + QFileInfo(path).fileName() + " cannot be read: " + problem +
               ".\r\nThe demonstration ends.",
           vbOKOnly + vbExclamation, "Demonstration");
}

}  // namespace

void Vek_GetDemoValues() {
    const platform::RoutineScope routineScope("VekFunctions_Vek_GetDemoValues");
    const quint32 t0 = GetTickCount();
    DecodedScan& s = decodedScan();
    LinkState& link = linkState();
    RunState& run = runState();
    s.DepthPlausible = s.DepthInRange = true;
    s.ScanToRecord = s.DepthWarning = false;

    // The file's own records, read apart from the shared instances so that a replay leaves the
    // records of the run being written untouched. Only whole scans are replayed: the index never
    // goes past the scans the demo was set up with, nor past the last whole one the file holds.
    QString problem;
    const std::optional<RunFileLayout> layout = runFileLayout(run.DemoFile, &problem);
    if (!layout) return endReplay(run.DemoFile, problem);
    if (layout->sonic) return endReplay(run.DemoFile, "it holds waveform scans");
    const qint64 last = std::min<qint64>(run.DemoScanCount, layout->scans);
    if (last < 1) return endReplay(run.DemoFile, "it holds no whole scan");
    const qint64 index = std::clamp<qint64>(run.DemoScanIndex, 1, last);

    platform::setStep(1);
    RunHoleHeader hole;
    RunFileNoData noData;
    qint32 depth = 0, timeStep = 0;
    const int channels = layout->channels;  // channel 1 is the speed
    OneBasedBuffer<qint32> values(channels);
    ScanTrailer trailer;
    double divisor = 1.0;
    try {
        platform::BinaryFile file(run.DemoFile, platform::BinaryFile::ReadOnly);
        RunFileHeader header;
        header.fromBytes(file.read(0, runfile::FileHeaderSize));
        hole.fromBytes(file.read(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
        noData = runFileNoData(header, hole);
        divisor = header.VersionMajor > 1 ? 100.0 : 1.0;
        platform::setStep(2);
        qint64 position = layout->scanOffset(index);
        ReadScanRecord(file, position, depth, timeStep, channels, values, trailer);
        if (position > file.length()) return endReplay(run.DemoFile, "it was cut short");
        file.close();
    } catch (const platform::RuntimeFault& fault) {
        return endReplay(run.DemoFile, fault.description());
    }
    if (depthUnitsOfField(hole.DepthUnits.str()) == DepthUnits::Feet)
        depth = CLng(depth / FeetPerMetre);
    s.ScanChannels = qint16(std::min(channels - 1, int(DecodedScan::MaxChannels)));
    for (int i = 1; i <= s.ScanChannels; ++i) {
        // No data (a stored null: blank scans of a merge, the join of a splice, a shifted end; an
        // earlier conversion's; every sensor of a scan without a time step) is no reading: the
        // channel keeps its last replayed values, as the file's reader draws it.
        const qint32 stored = values(i + 1);
        if (isNoData(stored, timeStep, noData)) continue;
        s.ScanRaw(i) = float(stored / divisor);
        ConvertToCalibData(i);
    }

    platform::setStep(3);
    // The scan this pass showed last comes again while the winch stands.
    LastReplayed& shown = platform::ownedState<LastReplayed>();
    const bool again =
        shown.file == run.DemoFile && shown.index == index && shown.pass == run.DemoRunCount;
    shown = {run.DemoFile, index, run.DemoRunCount};
    if (run.WinchRunning) {
        run.DemoScanIndex += 1;
        if (run.DemoScanIndex > run.DemoScanCount - 2) run.WinchRunning = false;
    } else {
        Wait(StoppedWinchWaitMs);
        if (run.DemoScanIndex > run.DemoScanCount - 2 && run.DemoAutoRepeat)
            run.LoggingActive = false;
    }

    ShowDataActivity(mainScreenLamps(), true);
    link.VekLastStatus = link.VekExpectedStatus;
    s.ToolCurrent = trailer.ToolCurrent;
    s.ToolVoltage = trailer.ToolVoltage;
    link.CurrentDepth = float(depth * 0.001);
    s.ScanAux = trailer.AuxValue;
    scandecode::recordingTest();
    // A scan shown again is no new reading, even in a run sampled by time.
    if (again) s.ScanToRecord = false;
    s.ScanTimeStep = timeStep;
    s.RunTime = trailer.ElapsedTime;

    // The recorded pace: the time step is in 0.0001 s, so step / 10 is milliseconds.
    const double speed = run.DemoSpeedFactor > 0 ? double(run.DemoSpeedFactor) : 1.0;
    const double wait = roundHalfEven(timeStep / (speed * 10.0) - double(GetTickCount() - t0));
    if (run.WinchRunning && wait > 0) Wait(int(wait));
}
