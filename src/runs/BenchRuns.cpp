#include "runs/BenchRuns.h"

#include <algorithm>
#include <cmath>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/LinkLamps.h"
#include "link/PolledScans.h"
#include "link/ScanDecoder.h"
#include "link/ScanFrame.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRun.h"
#include "runs/BenchState.h"
#include "runs/ToolCommandSetup.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

BenchScreen* installedScreen = nullptr;

// A threshold step the box does not finish ends after this many passes with what it has.
constexpr int SilentPassLimit = 300;

const QString bufferOverrunText =
    "There has been a buffer overrun probably because you are attempting to log at too high a "
    "speed.  The Vek will be reset.";

void logRed(const QString& text) {
    logstatus(text, true, "RED");
}

// What became of one bench scan reading.
enum class BenchRead { Nothing, Complete, Fault, Missed };

// Takes one scan of the run's stream off the port into `buffer`, once it is shown whole. A frame
// the box broke off, and, once the box has stopped sending, one whose rest never came, are missed,
// each told in the event log as what it was. A frame longer than the buffer, or more bytes
// waiting than the backlog holds, is fault kind 1; as many arriving while a scan's rest was
// awaited, kind 2. Either fault and a missed scan set the box's last status to -1. `streamOver`:
// the box has stopped sending, and the scan the bytes end with is taken.
BenchRead readBenchScan(OneBasedBuffer<qint32>& buffer, int& bytes, qint16& faultKind,
                        PolledScans& scans, bool streamOver = false) {
    LinkState& link = linkState();
    const FrameRead r = scans.read(buffer, streamOver);
    bytes = 0;
    switch (r.outcome) {
        case FrameOutcome::NoData:
            return BenchRead::Nothing;
        case FrameOutcome::Complete:
            bytes = r.count;
            return BenchRead::Complete;
        case FrameOutcome::OverflowAtStart:
        case FrameOutcome::TooLong:
        // A reading followed by bytes that are no scan may itself be short: it is not taken.
        case FrameOutcome::NoScanBehind:
            faultKind = 1;
            link.VekLastStatus = -1;
            return BenchRead::Fault;
        case FrameOutcome::OverflowWhileWaiting:
            faultKind = 2;
            link.VekLastStatus = -1;
            return BenchRead::Fault;
        case FrameOutcome::TimeOut:
        case FrameOutcome::Cut:
            break;
    }
    logRed(r.outcome == FrameOutcome::Cut ? brokenScanLine : "Time-out waiting for Vek data");
    link.VekLastStatus = -1;
    return BenchRead::Missed;
}

void flushWaiting() {
    const int port = linkState().VekPort;
    if (ComStatus(port) > 0) Com_Flush(port, 1);
}

void reportBufferOverrun(BenchScreen& w) {
    logRed("Buffer overflow acquiring Vek data");
    ShowVekStatus(w.benchLamps());
    MsgBox(bufferOverrunText, vbExclamation, "Data error");
}

ToolModeKind currentMode() {
    const EquipmentState& eq = equipmentState();
    return toolModeOfField(eq.CurrentToolRec.ModeName(eq.ToolModeIndex));
}

// The power command of the current mode for the box and the slot (a blank: an empty line).
QString powerCommand(int slot) {
    const EquipmentState& eq = equipmentState();
    const VekBoxModel model = linkState().VekModel;
    const int m = eq.ToolModeIndex;
    if (model == VekBoxModel::Vek2Plus && slot >= 1 && slot <= 2)
        return eq.CurrentToolRec.PowerCommandVek2(m, slot).trimmed();
    if (model == VekBoxModel::Vek4 && slot >= 1 && slot <= 4)
        return eq.CurrentToolRec.PowerCommandVek4(m, slot).trimmed();
    return " ";
}

// "!" and the tool's threshold level for its mode and winch.
void sendThresholdLevel() {
    QString level;
    CheckThreshholdlevel(level);
    Vek_Command("!" + level.trimmed());
}

// The stored data-format list as it stands, "I" for a pulse mode and "i" for a multiplexed one.
void sendFormatCommand() {
    const EquipmentState& eq = equipmentState();
    const QString format =
        dataFormatCommand(currentMode(), QString(), eq.CurrentToolRec.ICommand(eq.ToolModeIndex));
    if (!format.isEmpty()) Vek_Command(format);
}

void sendStartCommand() {
    const EquipmentState& eq = equipmentState();
    const QString start = eq.CurrentToolRec.StartCommand(eq.ToolModeIndex).trimmed();
    if (!start.isEmpty()) Vek_Command(start);
}

bool idleStatus() {
    const LinkState& link = linkState();
    return link.VekLastStatus == link.VekExpectedStatus;
}

void passWait() {
    DoEvents();
    Wait(20);
}

// ---- the test run's display

void drawTestDisplay(BenchScreen& w, int fields) {
    BenchState& b = benchState();
    const std::optional<BenchTestStyle> style = w.testStyle();
    const bool zoomed = w.testZoomed();
    if (style == BenchTestStyle::Graph) {
        b.BenchCount =
            qint16(firstRowShown(b.BenchIndex, testGraphRows(w.testPlotHeight(), zoomed)));
        w.drawtestlogs();
    } else if (style == BenchTestStyle::Values) {
        const int rows = zoomed ? 12 : 19;
        b.BenchCount = qint16(firstRowShown(b.BenchIndex, rows));
        // No sensor chosen: the heading alone.
        const int sensor = w.testSensorShown();
        w.printListing(sensor >= 1 && sensor <= BenchState::Channels
                           ? valuesListing(zoomed, sensor, b.BenchCount, b.BenchIndex)
                           : valuesListing(zoomed, 1, 1, 0));
    } else if (style == BenchTestStyle::FullScan) {
        b.BenchCount = qint16(firstRowShown(b.BenchIndex, 19));
        w.printListing(fullScanListing(b.BenchCount, b.BenchIndex, fields));
    }
}

// The text of a value as the listings print it: the shortest decimal form, a blank in front when
// it is not negative.
QString signedText(float value) {
    const QString s = CStr(value);
    return value >= 0 ? " " + s : s;
}

}  // namespace

QString benchTestStyleCaption(BenchTestStyle style) {
    switch (style) {
        case BenchTestStyle::Graph:
            return QStringLiteral("Graph");
        case BenchTestStyle::Values:
            return QStringLiteral("Values");
        case BenchTestStyle::FullScan:
            return QStringLiteral("Full scan");
    }
    return QString();
}

std::optional<BenchTestStyle> benchTestStyleOfCaption(const QString& text) {
    const QString entry = text.trimmed();
    for (BenchTestStyle style :
         {BenchTestStyle::Graph, BenchTestStyle::Values, BenchTestStyle::FullScan})
        if (entry == benchTestStyleCaption(style)) return style;
    return std::nullopt;
}

BenchScreen* benchScreen() {
    return installedScreen;
}

void setBenchScreen(BenchScreen* screen) {
    installedScreen = screen;
}

BenchScreen& benchScreenInUse() {
    if (!installedScreen)
        platform::raiseFault(platform::errApplicationDefined,
                             "The workbench of the bench runs is not installed");
    return *installedScreen;
}

namespace {

// What every bench run works with: the workbench, and the shared states it reads and sets.
struct BenchRunParts {
    BenchScreen& w;
    AppState& app;
    LinkState& link;
    DecodedScan& scan;
    BenchState& b;
    const EquipmentState& eq;
};

BenchRunParts benchRunParts() {
    return {benchScreenInUse(), appState(),   linkState(),
            decodedScan(),      benchState(), equipmentState()};
}

// The tool's warm-up on the bench: a line a second counting the seconds down, shown through
// `show`.
void countWarmUp(BenchScreen& w, void (BenchScreen::*show)(const QString&)) {
    const int seconds = w.warmUpSeconds();
    for (int i = 1; i <= seconds; ++i) {
        (w.*show)("Warm up - standby " + CStr(seconds - i + 1) + " secs...");
        Wait(1000);
        DoEvents();
    }
}

}  // namespace

// ---- the test run

void stopBenchTest(BenchScreen& screen) {
    screen.setBusyPointer(true);
    runState().LoggingActive = false;
    screen.setTestStopEnabled(false);
}

void Vek_AcquireData_Test() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_AcquireData_Test");
    auto [w, app, link, scan, b, eq] = benchRunParts();

    app.ProgramState = ProgramState::CalibTest;
    Vek_PowerOFF_Reset();
    // The tool is powered down here and again at the end: the next calibration reading must
    // power, configure and warm it up afresh.
    b.CalibToolWarmedUp = false;
    platform::setStep(1);
    Vek_Command("TT50");
    Vek_Command(powerCommand(benchPowerSlot(link.VekModel, eq.CurrentWinchRec.CableLength)));
    Wait(600);
    sendThresholdLevel();
    sendStartCommand();
    Vek_AdjustToolCommands();
    sendFormatCommand();
    scan.ScansReceived = 0;
    runState().LoggingActive = true;
    link.VekLastStatus = link.VekExpectedStatus;
    qint16 fault = 0;
    ShowVekStatus(w.benchLamps());
    w.clearTestPlot(false);
    b.BenchCount = 0;
    b.BenchIndex = 0;
    Vek_Command("V");
    w.setTestStopEnabled(true);
    w.setBusyPointer(false);

    platform::setStep(2);
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    PolledScans scans;
    while (runState().LoggingActive && idleStatus()) {
        int bytes = 0;
        // A box that stopped part-way through a scan ends the run as a time-out; one that stopped
        // behind a whole scan leaves the run waiting for Stop, that scan shown.
        const BenchRead read = readBenchScan(buffer, bytes, fault, scans, scans.boxStopped());
        if (read == BenchRead::Fault) break;
        if (read == BenchRead::Complete) {
            ++scan.ScansReceived;
            int fields = 0;
            Vek_GetRawDataScan(bytes, buffer, fields);
            Vek_GetValues(bytes, buffer);
            if (link.VekLastStatus < 0) break;
            ShowDataActivity(w.benchLamps(), true);
            if (scan.ScansReceived > BenchState::RowsUsed) scan.ScansReceived = 1;
            b.BenchIndex = qint16(scan.ScansReceived);
            w.showVekCurrent();
            if (app.CurrentShutdown && link.VekModel == VekBoxModel::Vek4 &&
                float(eq.CurrentToolRec.MaxCurrent * 1.2) < scan.ToolCurrent) {
                link.VekLastStatus = -1;
                fault = 3;
            }
            const int row = b.BenchIndex;
            const int sensors = std::min(w.testSensorCount(), BenchState::Channels);
            for (int c = 1; c <= sensors; ++c) {
                b.BenchData(c, 1, row) = scan.ScanRaw(c);
                b.BenchData(c, 2, row) = scan.ScanCalibrated(c);
            }
            fields = std::min(fields, BenchState::Channels);
            for (int c = 1; c <= fields; ++c) b.BenchData(c, 3, row) = float(scan.ScanCounts(c));
            b.BenchFields = qint16(fields);
            drawTestDisplay(w, fields);
        }
        passWait();
    }

    platform::setStep(3);
    if (fault == 1 || fault == 2) reportBufferOverrun(w);
    if (fault == 3) {
        logCurrentShutdownLines();
        ShowVekStatus(w.benchLamps());
    }
    flushWaiting();
    Vek_PowerOFF_Reset();
    // No scan comes now: the data lamp rests, whichever way its last blink left it.
    ShowDataActivity(w.benchLamps(), false);
    app.ProgramState = ProgramState::Standby;
    runState().LoggingActive = false;
    w.setTestStartEnabled(true);
    w.setTestStopEnabled(false);
    w.setCloseEnabled(true);
    w.setScaleBoxesEnabled(true);
    w.setBusyPointer(false);
    if (fault > 0) {
        ShowVekStatus(w.benchLamps());
        w.frmEventLog();
    }
}

// ---- a calibration reading

void Vek_AcquireData_SingleScan(OneBasedBuffer<qint32>& reply, int& bytes, int& fault) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_AcquireData_SingleScan");
    LinkState& link = linkState();
    const int port = link.VekPort;
    link.CheckStatusAfterCommand = false;
    Vek_Command("U");
    link.CheckStatusAfterCommand = true;
    bytes = 0;
    fault = 0;
    int w = ComStatus(port);
    if (w < 1) return;
    const VekBoxModel model = link.VekModel;
    int length = 0;
    if (model == VekBoxModel::Vek2Plus) {
        length = ComGetc(port);
    } else if (model == VekBoxModel::Vek4) {
        length = 9;
        ++w;
    }
    // The reply is kept whole, however long it says it is; bytes beyond it are read off the line
    // and dropped.
    reply = OneBasedBuffer<qint32>(std::max(length, 1));
    int count = 0;
    auto take = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const int byte = ComGetc(port);
            ++count;
            if (count <= length) reply(count) = byte;
        }
    };
    if (w > length + 1) {
        link.VekLastStatus = -1;
        fault = 1;
    }
    take(w - 1);
    const int missing = length - count;
    int polls = 0;
    while (count < length) {
        if (polls >= PolledFrameWaitPolls) return;
        const int m = ComStatus(port);
        if (m > 0) {
            if (m > missing) {
                link.VekLastStatus = -1;
                fault = 1;
            }
            take(m);
        }
        ++polls;
        ComSleepMS(port, PolledFrameSleepMs);
    }
    bytes = std::min(count, length);
    GetUcmdValues(bytes, reply);
}

int Vek_AcquireData_Calibration(int sensorCount, const OneBased<qint16, 10>& channels, int wanted,
                                OneBased<float, 10>& averages, OneBased<float, 10>& variations) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_AcquireData_Calibration");
    auto [w, app, link, scan, b, eq] = benchRunParts();
    sensorCount = std::clamp(sensorCount, 0, 10);
    wanted = std::clamp(wanted, 0, BenchState::MaxReadings);

    app.ProgramState = ProgramState::CalibTest;
    Vek_AdjustToolCommands();
    if (!b.CalibToolWarmedUp) {
        platform::setStep(1);
        w.printStatusLine(" Reset the Vek");
        Vek_PowerOFF_Reset();
        w.setCloseEnabled(false);
        w.printStatusLine(" Send initialise commands..");
        Vek_Command(powerCommand(powerCommandSlot(link.VekModel, eq.CurrentWinchRec.CableLength)));
        Wait(600);
        sendThresholdLevel();
        sendStartCommand();
        sendFormatCommand();
        for (int i = 0; i < 2; ++i) {
            OneBasedBuffer<qint32> reply;
            int bytes = 0;
            int fault = 0;
            Vek_AcquireData_SingleScan(reply, bytes, fault);
        }
        ShowDataActivity(w.benchLamps(), true);
        w.showVekCurrent();
        b.CalibToolWarmedUp = true;
        countWarmUp(w, &BenchScreen::setWarmUpCaption);
        w.setWarmUpCaption("");
    }

    platform::setStep(2);
    Vek_Command("TT50");
    scan.ScansReceived = 0;
    link.VekLastStatus = link.VekExpectedStatus;
    qint16 fault = 0;
    ShowVekStatus(w.benchLamps());
    int k = 0;
    link.CheckStatusAfterCommand = false;
    Vek_Command("V");
    link.CheckStatusAfterCommand = true;
    w.printStatusLine(" Ready to acquire data");
    w.setWarmUpCaption("Standby ...");
    w.printStatusLine(" Number of readings reqd = " + CStr(wanted));

    // The readings, sensor by sensor, each sensor's k readings one after the other.
    std::vector<float> readings(size_t(std::max(sensorCount, 1)) * size_t(std::max(wanted, 1)));
    auto reading = [&](int s, int i) -> float& {
        return readings[size_t(s - 1) * size_t(wanted) + size_t(i - 1)];
    };
    for (int s = 1; s <= 10; ++s) {
        averages(s) = 0;
        variations(s) = 0;
    }
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    PolledScans scans;
    // The scan taken last was taken because the box had stopped: the last it sent.
    bool stopped = false;
    while (scan.ScansReceived < wanted + 2) {
        int bytes = 0;
        // A box that stops sending ends the reading with the scans it gave, the last of them
        // taken once it has stopped, and the reading ends at the next pass that finds no more.
        // One that goes on sending only scans it breaks off ends it as well once the looks are
        // over, each broken scan told as it came: it has not gone quiet.
        const bool looksOver = stopped || scans.looksWithoutScan() >= QuietLooks;
        const bool silent = looksOver && scans.lineQuiet();
        const BenchRead read = readBenchScan(buffer, bytes, fault, scans, silent);
        if (read == BenchRead::Fault) break;
        if (read != BenchRead::Complete) {
            if (looksOver) {
                if (silent && read == BenchRead::Nothing) logRed("Time-out waiting for Vek data");
                break;
            }
            passWait();
            continue;
        }
        stopped = silent;
        ++scan.ScansReceived;
        Vek_GetValues(bytes, buffer);
        if (link.VekLastStatus < 0) break;
        ShowDataActivity(w.benchLamps(), true);
        w.showVekCurrent();
        if (scan.ScanTimeStep < 1) {
            w.setWarmUpCaption("Standby....");
            DoEvents();
            passWait();
            continue;
        }
        w.setWarmUpCaption("");
        ++k;
        QString last;
        for (int s = 1; s <= sensorCount; ++s) {
            const int ch = channels(s);
            reading(s, k) = ch >= 1 && ch <= DecodedScan::MaxChannels ? scan.ScanRaw(ch) : 0.0f;
            last += "  " + Format(reading(s, k), "####0");
        }
        w.showCalibrationProgress(k, wanted);
        QString avgText;
        QString varText;
        for (int s = 1; s <= sensorCount; ++s) {
            averageAndVariation(&reading(s, 1), k, averages(s), variations(s));
            avgText += "  " + Format(averages(s), "####0.0");
            varText += "  " + Format(variations(s), "####0.0");
        }
        w.showReadingSoFar(last, avgText, varText);
        passWait();
    }

    platform::setStep(3);
    if (fault > 0) reportBufferOverrun(w);
    flushWaiting();
    Vek_StopDataStream();
    link.VekLastStatus = -1;
    ShowVekStatus(w.benchLamps());
    ShowDataActivity(w.benchLamps(), false);
    w.setCloseEnabled(true);
    app.ProgramState = ProgramState::Standby;
    return k;
}

// ---- the threshold sweep

void Vek_AcquireData_Threshhold(int steps, float stepWidth, int sensor, int readMs) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_AcquireData_Threshhold");
    auto [w, app, link, scan, b, eq] = benchRunParts();
    steps = std::clamp(steps, 0, BenchState::MaxThresholdSteps);

    app.ProgramState = ProgramState::CalibTest;
    logstatus("Threshhold test", true, "BLK");
    Vek_PowerOFF_Reset();
    // As the test run: the sweep leaves the tool powered down, not warmed up for a reading.
    b.CalibToolWarmedUp = false;
    platform::setStep(1);
    Vek_Command(powerCommand(benchPowerSlot(link.VekModel, eq.CurrentWinchRec.CableLength)));
    Wait(500);
    Vek_Command("!30,30");
    sendFormatCommand();
    Vek_Command("TT25");
    countWarmUp(w, &BenchScreen::showThresholdText);

    platform::setStep(2);
    qint16 fault = 0;
    OneBasedBuffer<qint32> buffer(PolledFrameBufferBytes);
    bool failed = false;
    for (int j = 1; j <= steps && !failed; ++j) {
        // A stop takes effect between steps: the sweep ends as a finished one does.
        if (!b.ThresholdRunning) break;
        const int t = thresholdOfStep(j, stepWidth);
        const QString level = Format(t, "##0");
        Vek_Command("!" + level + "," + level);
        scan.ScansReceived = 0;
        link.VekLastStatus = link.VekExpectedStatus;
        fault = 0;
        ShowVekStatus(w.benchLamps());
        b.BenchCount = 0;
        b.BenchIndex = 0;
        double sum = 0;
        int count = 0;
        PolledScans scans;
        Vek_Command("V");
        const int wanted = thresholdScansWanted(readMs);
        int passes = 0;
        while (scan.ScansReceived < wanted && passes < SilentPassLimit) {
            ++passes;
            int bytes = 0;
            // The step's last pass takes the scan the bytes end with: no later pass would.
            const BenchRead read =
                readBenchScan(buffer, bytes, fault, scans, passes == SilentPassLimit);
            if (read == BenchRead::Fault) {
                failed = true;
                break;
            }
            if (read != BenchRead::Complete) {
                passWait();
                continue;
            }
            ++scan.ScansReceived;
            Vek_GetValues(bytes, buffer);
            if (link.VekLastStatus < 0) {
                failed = true;
                break;
            }
            ShowDataActivity(w.benchLamps(), true);
            if (scan.ScansReceived > BenchState::RowsUsed) scan.ScansReceived = 1;
            b.BenchIndex = qint16(scan.ScansReceived);
            if (scan.ScanTimeStep >= 1 && sensor >= 1 && sensor <= DecodedScan::MaxChannels) {
                sum += scan.ScanRaw(sensor);
                ++count;
            }
            passWait();
        }
        if (failed) break;
        b.ThresholdSteps(j) = qint16(t);
        b.ThresholdValues(j) = count > 0 ? float(sum / count) : 0.0f;
        w.drawthreshholdgraph(j);
        w.showThresholdProgress(j, steps);
        Vek_StopDataStream();
    }

    platform::setStep(3);
    if (fault > 0) reportBufferOverrun(w);
    flushWaiting();
    Vek_PowerOFF_Reset();
    w.setThresholdStartEnabled(true);
    w.setCloseEnabled(true);
    w.setThresholdStopEnabled(false);
    app.ProgramState = ProgramState::Standby;
}

// ---- rules

int benchPowerSlot(VekBoxModel model, int cableLength) {
    if (model != VekBoxModel::Vek2Plus && model != VekBoxModel::Vek4) return 0;
    return cableLength > 500 ? 2 : 1;
}

int testGraphRows(int height, bool zoomed) {
    return int(CLng((height - 29) * (zoomed ? 0.25 : 0.5))) - 3;
}

int firstRowShown(int index, int rows) {
    return index >= rows ? index - rows + 1 : 1;
}

BenchListing valuesListing(bool zoomed, int sensor, int first, int last) {
    BenchListing out;
    const BenchState& b = benchState();
    out.points = zoomed ? 12 : 8;
    const int col1 = zoomed ? 90 : 65;
    const int col2 = zoomed ? 205 : 150;
    out.lines.push_back({true,
                         {{-1, zoomed ? " Scan     Uncalibrated     Calibrated  "
                                      : " Scan     Uncalibrated    Calibrated"}}});
    for (int i = first; i <= last; ++i) {
        const float raw = b.BenchData(sensor, 1, i);
        const float cal = b.BenchData(sensor, 2, i);
        out.lines.push_back({zoomed,
                             {{-1, CStr(i) + "  "},
                              {col1, signedText(raw) + " "},
                              {col2, Format(cal, cal > 100 ? "####0.0" : "####0.000")}}});
    }
    return out;
}

BenchListing fullScanListing(int first, int last, int fields) {
    BenchListing out;
    const BenchState& b = benchState();
    out.lines.push_back({true, {{-1, " Scan     Data values"}}});
    fields = std::min(fields, BenchState::Channels);
    for (int i = first; i <= last; ++i) {
        ListingLine line{false, {{-1, CStr(i) + "  "}}};
        for (int c = 1; c <= fields; ++c) {
            QString text = signedText(b.BenchData(c, 3, i));
            if (c < fields) text = text.left(6).leftJustified(6, ' ');
            line.pieces.push_back({30 + 40 * (c - 1), text});
        }
        out.lines.push_back(line);
    }
    return out;
}

int readingsWanted(int option) {
    switch (option) {
        case 0:
            return 10;
        case 1:
            return 20;
        case 2:
            return 100;
        case 3:
            return 200;
        default:
            return 0;
    }
}

void averageAndVariation(const float* readings, int count, float& average, float& variation) {
    average = 0;
    variation = 0;
    if (count <= 0) return;
    float sum = 0;
    for (int i = 0; i < count; ++i) sum += readings[i];
    average = sum / float(count);
    float deviation = 0;
    for (int i = 0; i < count; ++i) deviation += std::abs(readings[i] - average);
    deviation /= float(count);
    variation = average > 0 ? deviation * 100.0f / average : 0.0f;
}

void thresholdSteps(const QString& stepText, const QString& fallback, int& steps,
                    float& stepWidth) {
    auto percent = [](const QString& text) { return int(CLng(Val(text.section('%', 0, 0)))); };
    int p = percent(stepText);
    if (p <= 0) p = percent(fallback);
    if (p <= 0) p = 2;
    const int n = std::max(100 / p, 1);
    steps = n + 1;
    stepWidth = 254.0f / float(n);
}

int thresholdOfStep(int j, float stepWidth) {
    const int t = int(CLng(float(float(j - 1) * stepWidth)));
    return t == 0 ? 5 : t;
}

int thresholdScansWanted(int readMs) {
    return int(CLng(readMs / 250.0 + 2));
}
