#include "link/DemoReplay.h"

#include <algorithm>

#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileRecords.h"
#include "equipment/EquipmentState.h"
#include "link/DecodedScan.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/LinkState.h"
#include "link/ScanDecoder.h"
#include "link/ScanRecord.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "runs/RunState.h"

namespace {

constexpr int StoppedWinchWaitMs = 500;
constexpr double FeetPerMetre = 3.28084;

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
    // records of the run being written untouched.
    platform::BinaryFile file(run.DemoFile, platform::BinaryFile::ReadOnly);
    // A file whose header cannot place its scans, or a scan it does not hold whole, ends the
    // replay: nothing is shown that is not in the file.
    const std::optional<RunFileLayout> layout = readableRunFile(run.DemoFile);
    if (!layout || layout->sonic || run.DemoScanIndex < 1 || run.DemoScanIndex > layout->scans) {
        run.WinchRunning = false;
        run.LoggingActive = false;
        return;
    }
    platform::setStep(1);
    RunFileHeader header;
    header.fromBytes(file.read(0, runfile::FileHeaderSize));
    RunHoleHeader hole;
    hole.fromBytes(file.read(runfile::HoleHeaderOffset, runfile::HoleHeaderSize));
    RunToolRecord tool;
    tool.fromBytes(file.read(runfile::ToolRecordOffset, runfile::ToolRecordSize));
    const double divisor = header.VersionMajor > 1 ? 100.0 : 1.0;
    const int channels = std::max<int>(tool.Channels, 1);  // channel 1 is the speed

    platform::setStep(2);
    qint64 position = qint64(run.DemoScanIndex - 1) * layout->scanLength + layout->dataStart;
    qint32 depth = 0, timeStep = 0;
    std::vector<qint32> values(size_t(channels) + 1, 0);
    ScanTrailer trailer;
    ReadScanRecord(file, position, depth, timeStep, channels, values, trailer);
    file.close();
    if (hole.DepthUnits.trimmed() == "Feet") depth = CLng(depth / FeetPerMetre);
    s.ScanChannels = qint16(std::min(channels - 1, int(DecodedScan::MaxChannels)));
    for (int i = 1; i <= s.ScanChannels; ++i) {
        s.ScanRaw[size_t(i)] = float(values[size_t(i + 1)] / divisor);
        ConvertToCalibData(i);
    }

    platform::setStep(3);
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
    s.ScanTimeStep = timeStep;
    s.RunTime = trailer.ElapsedTime;

    // The recorded pace: the time step is in 0.0001 s, so step / 10 is milliseconds.
    const double speed = run.DemoSpeedFactor > 0 ? double(run.DemoSpeedFactor) : 1.0;
    const double wait = roundHalfEven(timeStep / (speed * 10.0) - double(GetTickCount() - t0));
    if (run.WinchRunning && wait > 0) Wait(int(wait));
}
