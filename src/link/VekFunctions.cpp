#include "link/VekFunctions.h"

#include <cmath>

#include "core/AppState.h"
#include "core/EventLog.h"
#include "equipment/EquipmentState.h"
#include "link/BoxWatch.h"
#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

namespace {

constexpr int kVek2PlusIdle = 129;
constexpr int kVek4Idle = 145;

// The status failure of a box that sent nothing back.
const char* const kNoReply = "  No chars recd from Vek ";

// The box's depth counter is 24 bits wide.
constexpr qint64 kCountSpan = 16777216;

// One talk with the box at a time. A routine takes the link for its whole exchange; a call from a
// handler that runs inside one of its waits finds it taken and is refused. While a stream runs,
// only what stops it may go to the box.
// A stream ends with the port it ran on, however the port was closed.
bool streamRunning() {
    LinkState& s = linkState();
    if (s.StreamUnderWay && !platform::serialPortIsOpen(s.VekPort)) s.StreamUnderWay = false;
    return s.StreamUnderWay;
}

class Exchange {
  public:
    explicit Exchange(bool stopsStream = false) {
        LinkState& s = linkState();
        streamRunning();
        granted_ = !s.ExchangeUnderWay && (!s.StreamUnderWay || stopsStream);
        if (granted_) s.ExchangeUnderWay = true;
    }
    ~Exchange() {
        if (granted_) linkState().ExchangeUnderWay = false;
    }
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;
    bool granted() const { return granted_; }

  private:
    bool granted_ = false;
};

bool stopsStream(const QString& command) {
    return command == "X" || command == "#Sh";
}

void send(const QString& text) {
    ComPuts(linkState().VekPort, text.toLatin1() + '\n');
}

void waitOnPort(int ms) {
    ComSleepMS(linkState().VekPort, ms);
}

void flushPort() {
    Com_Flush(linkState().VekPort, 1);
}

// After the command that ends a stream the box's last frames may still come: a frame on its way
// down a slow line, or what a line held back while the program did not read passes on at once.
// The line is read empty until it has stood quiet for the command's wait, and for no longer than
// the longest frame takes on the slowest line, so that the answer to the status request that
// follows is the box's, not a frame's. A box that sends on beyond that has not stopped, and the
// status check says so.
constexpr int StreamEndQuietMs = 250;
constexpr int StreamEndLongestMs = 6000;

void drainEndedStream() {
    const int port = linkState().VekPort;
    const quint32 start = GetTickCount();
    quint32 heard = start;
    for (;;) {
        const int n = ComStatus(port);
        const quint32 now = GetTickCount();
        if (n > 0) {
            Com_Flush(port, 1);
            heard = now;
        }
        if (n < 0 || now - heard >= quint32(StreamEndQuietMs) ||
            now - start >= quint32(StreamEndLongestMs))
            return;
        waitOnPort(20);
    }
}

// Takes the box model a status byte names; false for any other byte.
bool takeModel(int status) {
    LinkState& s = linkState();
    if (status == kVek2PlusIdle) {
        s.VekModel = VekBoxModel::Vek2Plus;
        s.VekExpectedStatus = kVek2PlusIdle;
        return true;
    }
    if (status == kVek4Idle) {
        s.VekModel = VekBoxModel::Vek4;
        s.VekExpectedStatus = kVek4Idle;
        return true;
    }
    return false;
}

}  // namespace

QStringList statusErrorWords(int status) {
    static const struct {
        int bit;
        const char* words;
    } bits[] = {
        {0x02, "Vek has not got block"},
        {0x04, "Vek receiver has timed out"},
        {0x08, "Vek Data Check sum error"},
        {0x40, "Vek Command error"},
    };
    QStringList out;
    for (const auto& b : bits)
        if (status & b.bit) out << b.words;
    return out;
}

QString statusErrorNote(int status) {
    const QStringList words = statusErrorWords(status);
    return words.isEmpty() ? QString() : " (" + words.join(", ") + ")";
}

namespace {

int statusNow() {
    LinkState& s = linkState();
    const int port = s.VekPort;
    s.VekLastStatus = -1;
    s.VekStatusError.clear();

    int n = ComStatus(port);
    if (n > 0) {
        Com_Flush(port, 1);
        logstatus("Vek Status : Comms buffer flushed of " + CStr(n) + " characters", true, "BLK");
    }
    auto askOnce = [&](const QString& colour) {
        const int sent = ComPuts(port, "Q\n");
        if (sent != 1)
            logstatus("Vek Status : Problem with sending chars to port " + CStr(sent), true,
                      colour);
        const int waited = ComSleepMS(port, 300);
        if (waited != 1)
            logstatus("Vek Status : Problem with comms port wait " + CStr(waited), true, colour);
        return ComStatus(port);
    };
    n = askOnce("RED");
    if (n == 0) {
        logstatus("Vek Status: Vek did not respond to status request", true, "BLK");
    } else if (n < 0) {
        logstatus("Vek Status : Expected characters not rec'd", true, "BLK");
    }
    if (n == 0) {
        logstatus("STATUS : Trying a second time for Vek status", true, "RED");
        n = askOnce("BLK");
    }

    int result = 0;
    if (n > 0) {
        ComGetc(port);  // the first byte of the reply says nothing we use
        const int status = ComGetc(port);
        s.VekLastStatus = status;
        s.VekStatusByte = status;
        if (takeModel(status)) {
            result = 1;
            boxAnswered();
        } else {
            s.VekModel = VekBoxModel::None;
            s.VekStatusError = "Error : " + CStr(status);
            logstatus("Vek Status error - value " + CStr(status), true, "RED");
            for (const QString& words : statusErrorWords(status))
                logstatus("....Error - " + words, false, "RED");
            s.VekLastStatus = -1;
        }
    } else {
        s.VekModel = VekBoxModel::None;
        s.VekStatusError = kNoReply;
        s.VekLastStatus = -1;
        logstatus("Vek Status: Vek did not respond to status request", true, "RED");
    }

    ComSleepMS(port, 200);
    Com_Flush(port, 1);
    s.VekCTSState = Vek_CheckCTS();
    ShowVekStatus(mainScreenLamps());
    return result;
}

int commandNow(const QString& command) {
    LinkState& s = linkState();
    const QString sent = command.trimmed();
    const bool streamed = s.StreamUnderWay;
    flushPort();
    // A command the line did not take never reached the box: that is a failure even when the
    // status is not asked for.
    const int put = ComPuts(s.VekPort, sent.toLatin1() + '\n');
    if (put != 1)
        logstatus("Vek Command : Problem with sending chars to port " + CStr(put), true, "RED");
    if (put == 1 && (sent == "V" || sent == "#Sa")) {
        s.StreamUnderWay = true;
    } else if (stopsStream(sent)) {
        s.StreamUnderWay = false;
    }
    // The box's answer to a command comes within the wait; once it streams, its scans come
    // instead, and a wait would only let them pile up on the line. The command that ends the
    // stream waits for the line to fall quiet.
    if (put == 1 && streamed && !s.StreamUnderWay)
        drainEndedStream();
    else if (!s.StreamUnderWay)
        waitOnPort(250);
    int result = s.CheckStatusAfterCommand ? statusNow() : 1;
    if (put != 1) result = 0;
    if (result == 1) {
        logstatus("Command " + sent + " sent to " + vekModelName(s) + " OK.", false, "BLK");
    } else {
        logstatus("Above problems occurred after sending " + sent + " to " + vekModelName(s), true,
                  "RED");
        if (!s.DiagnosticsOpen && !s.LineLost && !(s.QuietWhenSilent && Vek_NoAnswer()))
            MsgBox("Problems sending this command to Vek > " + command + "\r\n" + s.VekStatusError,
                   vbCritical + vbOKOnly, "Communications error");
    }
    return result;
}

int firmwareNow(bool tool, QString& version) {
    const int port = linkState().VekPort;
    flushPort();
    version.clear();
    send(tool ? "y" : "Y");
    waitOnPort(tool ? 500 : 100);
    const int n = ComStatus(port);
    int result = 0;
    if (n >= 2) {
        ComGetc(port);  // the reply's first byte
        for (int i = 0; i < n - 1; ++i) {
            const int c = ComGetc(port);
            if (c >= 0 && c <= 255) version += QChar(c);
        }
        result = 1;
    } else if (tool) {
        version = " ??";
    }
    waitOnPort(tool ? 200 : 100);
    flushPort();
    return result;
}

// Reads the reply to "D" when exactly four bytes came.
bool readDepthReply(qint32& count) {
    const int port = linkState().VekPort;
    if (ComStatus(port) != 4) return false;
    ComGetc(port);
    const int high = ComGetc(port);
    const int middle = ComGetc(port);
    const int low = ComGetc(port);
    count = depthCountFromBytes(high, middle, low);
    return true;
}

int depthNow(qint32& count) {
    flushPort();
    send("D");
    waitOnPort(20);
    const int result = readDepthReply(count) ? 1 : 0;
    flushPort();
    return result;
}

struct SearchPlan {
    std::vector<int> ports;
    QString noBox;
};

SearchPlan searchPlan(int vekComms) {
    switch (vekComms) {
        case 34:
            return {{3, 4}, "No Vek device found on COM3 or COM4"};
        case 1:
        case 2:
        case 3:
        case 4:
            return {{vekComms}, "No Vek device found on COM" + CStr(vekComms)};
        default:
            return {{1, 2}, "No Vek device found on COM1 or COM2"};
    }
}

// Opens a port at a baud rate and asks whether a box is there. True when one answered with an
// idle status; `answered` is set when any status was read.
bool probe(int port, int baud, bool& answered) {
    LinkState& s = linkState();
    s.VekBaudRate = baud;
    if (ComOpen(s.VekPortName, port, baud, 8, 1, 1, 8192, 8192) != port) {
        logstatus(
            "Problems opening COM" + CStr(port) + " port at " + CStr(baud) + " - may be in use",
            true, "RED");
        return false;
    }
    logstatus("Port COM" + CStr(port) + " opened OK at " + CStr(baud) + " baud", false, "BLK");
    Com_Flush(port, 1);
    ComPuts(port, "X\n");
    ComSleepMS(port, 100);
    ComPuts(port, "X\n");
    ComSleepMS(port, 100);
    Com_Flush(port, 1);
    ComPuts(port, "Q\n");
    ComSleepMS(port, 300);
    const int n = ComStatus(port);
    logstatus("Buffer returned " + CStr(n) + " characters", false, "BLK");
    if (n > 0) {
        ComGetc(port);
        const int status = ComGetc(port);
        logstatus("Status value " + CStr(status), false, "BLK");
        s.VekLastStatus = status;
        answered = true;
        if (takeModel(status)) {
            s.DepthCountScale = s.VekModel == VekBoxModel::Vek4 ? 0.25 : 1.0;
            return true;
        }
    }
    ComClose(port);
    return false;
}

void boxFound() {
    LinkState& s = linkState();
    LinkScreen& screen = linkScreen();
    const int port = s.VekPort;
    const int flow = ComSetFlow(port, 2);
    if (flow != 1)
        logstatus("Problem setting flow off on comms port - error " + Str(flow), true, "RED");
    const int yield = ComSetYield(port, 1);
    if (yield != 1)
        logstatus("Problem setting Windows yield on comms port - error " + Str(yield), true, "RED");
    firmwareNow(false, s.VekFirmwareVersion);
    const QString where = " on COM" + CStr(port) + "   (Firmware " + s.VekFirmwareVersion + ")";
    logstatus(vekModelName(s) + " activated" + where, false, "BLK");
    screen.StatusPicture = "VekOK";
    screen.StatusText = " " + vekModelName(s) + where;
    screen.Interface = interfaceFrameLayoutFor(s.VekModel)
                           .value_or(*interfaceFrameLayoutFor(VekBoxModel::Vek2Plus));
    screen.InterfaceLaidOut = true;
    screen.changed();
    boxWatch().BoxLost = false;  // a box answers again: runs may start
    // The lamps a box lost or missed before had put out show the box found.
    s.VekCTSState = Vek_CheckCTS();
    ShowVekStatus(mainScreenLamps());
}

void setProgress(double value) {
    linkScreen().ProgressBar1 = float(value);
    linkScreen().changed();
}

void search() {
    LinkState& s = linkState();
    LinkScreen& screen = linkScreen();
    s.VekModel = VekBoxModel::None;  // known again only when a box answers
    setHourglass(true);
    showinformationOnMainScreen("Searching for Vek", "");
    const SearchPlan plan = searchPlan(appState().VekComms);
    double progress = 10;
    setProgress(progress);
    const double step = 90.0 / (s.VekSearchPasses * double(plan.ports.size()) * 2.01);

    bool found = false;
    bool answered = false;  // some probe of this search read a status
    for (int pass = 1; pass <= s.VekSearchPasses && !found; ++pass) {
        if (s.VekPort != 0) {
            logstatus("Closing comms port COM" + CStr(s.VekPort) + "  standby ..", false, "BLK");
            ComClose(s.VekPort);
            DoEvents();
            ComSleepMS(s.VekPort, 500);
        }
        for (int port : plan.ports) {
            s.VekPort = port;
            screen.StatusText = " Checking port COM" + CStr(port);
            screen.changed();
            DoEvents();
            ComSleepMS(port, 50);
            for (int baud : {9600, 115200}) {
                if (probe(port, baud, answered)) {
                    found = true;
                    break;
                }
                progress += step;
                setProgress(progress);
            }
            if (found) break;
        }
    }

    if (found) {
        boxFound();
    } else {
        logstatus(plan.noBox, true, "RED");
        // The status a probe read stays as the box answered it (the diagnostics window shows its
        // bits); with no answer at all, no status is known. The lamps say there is no link,
        // whatever a box found before had lit.
        if (!answered) s.VekLastStatus = -1;
        mainScreenLamps().setColour(Lamp::Status_Vek, lampRed());
        mainScreenLamps().setColour(Lamp::Status_Comms, lampRed());
        ShowDataActivity(mainScreenLamps(), false);
        ShowDepthActivity(false);
        screen.StatusPicture = "VeknotOK";
        screen.StatusText = plan.noBox + " ";
        screen.changed();
    }
}

}  // namespace

qint32 depthCountFromBytes(int high, int middle, int low) {
    return scandecode::depthCount(high & 0xFF, middle & 0xFF, low & 0xFF);
}

QString depthPresetCommand(qint32 count) {
    return "D" + CStr(qint64(count < 0 ? count + kCountSpan : count));
}

int Vek_Locate() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_Locate");
    Exchange exchange(true);  // the search resets the box, whatever it was doing
    if (!exchange.granted()) return 0;
    LinkState& s = linkState();
    LinkScreen& screen = linkScreen();
    s.StreamUnderWay = false;
    if (!appState().VekSearch) {
        s.VekModel = VekBoxModel::None;
        s.VekLastStatus = -1;
        screen.StatusText = " Vek search cancelled by user";
        screen.changed();
    } else {
        search();
    }
    setProgress(0);
    showinformationOnMainScreen("", "");
    setHourglass(false);
    // The box found now may be another, at another depth: its speed is measured from its own
    // depths only, never from one the box before gave.
    RunState& run = runState();
    run.SpeedRefTick = 0;
    run.LastPollTick = 0;
    return 0;
}

int Vek_Command(const QString& command) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_Command");
    const QString sent = command.trimmed();
    Exchange exchange(stopsStream(sent));
    if (!exchange.granted()) {
        logstatus(
            "Command " + sent + " not sent to " + vekModelName(linkState()) + " - the link is busy",
            true, "RED");
        return 0;
    }
    return commandNow(command);
}

bool Vek_NoAnswer() {
    const LinkState& s = linkState();
    // The status request's own words for a box that sent nothing back.
    return ComStatus(s.VekPort) < 0 || s.VekStatusError == kNoReply;
}

int Vek_Status() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_Status");
    Exchange exchange;
    if (!exchange.granted()) return 0;
    return statusNow();
}

namespace {
// The box's line has hung up: nothing is sent; the link is forgotten as a status request that
// found no box would forget it, and the lamps say so.
void lineGone() {
    LinkState& s = linkState();
    logstatus("Vek not powered down : the line to the Vek on COM" + CStr(s.VekPort) + " is gone",
              true, "RED");
    s.StreamUnderWay = false;
    s.VekModel = VekBoxModel::None;
    s.VekStatusError = kNoReply;
    s.VekLastStatus = -1;
    s.VekCTSState = Vek_CheckCTS();
    ShowVekStatus(mainScreenLamps());
}

// The end of a reset or a stream stop: the status, its line, and the data and depth lamps idle.
int reportStopped(const char* ok, const char* failed) {
    const int result = statusNow();
    if (result == 1) {
        logstatus(ok, false, "BLK");
    } else {
        logstatus(failed, true, "RED");
    }
    ShowDataActivity(mainScreenLamps(), false);
    ShowDepthActivity(false);
    return result;
}
}  // namespace

int Vek_Reset() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_Reset");
    Exchange exchange(true);
    if (!exchange.granted()) return 0;
    commandNow("X");
    waitOnPort(50);
    commandNow("X");
    return reportStopped("Vek reset OK", "Vek reset error");
}

int Vek_StopDataStream() {
    Exchange exchange(true);
    if (!exchange.granted()) return 0;
    commandNow("X");
    return reportStopped("Vek data stream stopped OK", "Vek data stream stop error");
}

int Vek_PowerOFF_Reset() {
    const platform::RoutineScope routineScope("VekFunctions-Vek_PowerOFF_Reset");
    Exchange exchange(true);
    if (!exchange.granted()) return 0;
    LinkState& s = linkState();
    const VekBoxModel model = s.VekModel;
    int result = 0;
    if (s.LineLost) {
        // The line has hung up: commands and status requests would only wait seconds on it.
        lineGone();
    } else {
        commandNow("X");
        commandNow("P");
        if (s.VekModel == VekBoxModel::Vek4) commandNow("ER0");
        result = statusNow();
        if (result == 1) {
            logstatus("Vek powered down OK", false, "BLK");
        } else {
            logstatus("Problems powering down Vek", true, "RED");
        }
    }
    // Every run ends here, the motor and bench runs too, whose scans blink the main screen's data
    // lamp: with the stream stopped it rests grey, not in the phase of the last scan.
    ShowDataActivity(mainScreenLamps(), false);
    decodedScan().ToolCurrent = 0;
    decodedScan().ToolVoltage = 0;
    // A box that stopped answering (its cable pulled) is forgotten by the status checks above;
    // its gauges still go to 0 on their own scale rather than keep the tool's last reading.
    const VekBoxModel answered = s.VekModel;
    s.VekModel = model;
    showVekCurrentOnMainScreen();
    if (appState().ProgramMode == ProgramMode::CalibTest) linkScreenHooks().showWorkbenchCurrent();
    s.VekModel = answered;
    s.ToolPowerOn = false;
    return result;
}

int Vek_FirmwareVersion(QString& version) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_FirmwareVersion");
    Exchange exchange;
    if (!exchange.granted()) {
        version.clear();
        return 0;
    }
    return firmwareNow(false, version);
}

int Vek_ToolFirmwareVersion(QString& version) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_ToolFirmwareVersion");
    Exchange exchange;
    if (!exchange.granted()) {
        version = " ??";
        return 0;
    }
    return firmwareNow(true, version);
}

int Vek_getdepth(qint32& count) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_getdepth");
    Exchange exchange;
    if (!exchange.granted()) return 0;
    return depthNow(count);
}

int Vek_SetDepth(qint32& count, qint32& readBack) {
    const platform::RoutineScope routineScope("VekFunctions-Vek_SetDepth");
    Exchange exchange;
    if (!exchange.granted()) return 0;
    LinkState& s = linkState();
    const double countUnit = s.DepthCountScale * equipmentState().CurrentWinchRec.DepthFactor;
    const double wanted = countUnit != 0 ? count / countUnit : HUGE_VAL;
    // A winch without a depth factor, or a depth beyond the box's counter, cannot be preset.
    if (!std::isfinite(wanted) || std::fabs(wanted) >= kCountSpan / 2) {
        logstatus("Depth preset not sent to Vek - " +
                      QString(countUnit != 0 ? "depth beyond the Vek depth counter"
                                             : "the winch has no depth factor"),
                  true, "RED");
        readBack = 0;
        return 0;
    }
    count = CLng(wanted);
    readBack = -count;
    flushPort();
    send(depthPresetCommand(count));
    waitOnPort(50);
    flushPort();
    waitOnPort(50);
    send("D");
    waitOnPort(50);
    int result = 0;
    if (readDepthReply(readBack)) {
        result = 1;
        s.CurrentDepth = scandecode::depthMetres(readBack);
        s.DepthReplyMissing = false;
    } else {
        // The depth stays the last one read: a made-up depth would show as a wild speed.
        s.DepthReplyMissing = true;
    }
    waitOnPort(100);
    flushPort();
    return result;
}

bool Vek_StreamUnderWay() {
    return streamRunning();
}

int Vek_PollDepth() {
    LinkState& s = linkState();
    if (s.ExchangeUnderWay || streamRunning()) return 0;  // skipped: the link is busy
    qint32 count = 0;
    if (Vek_getdepth(count) == 1) {
        s.CurrentDepth = scandecode::depthMetres(count);
        s.DepthReplyMissing = false;
        // The lamp follows the latest poll: the red of one that went unanswered goes.
        if (mainScreenLamps().colour(Lamp::Status_Depth) == lampRed()) ShowDepthActivity(false);
        return 1;
    }
    if (!s.DepthReplyMissing)
        logstatus("No depth reply from Vek - the depth shown is the last one read", true, "RED");
    s.DepthReplyMissing = true;
    mainScreenLamps().setColour(Lamp::Status_Depth, lampRed());
    return 0;
}
