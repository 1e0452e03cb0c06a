// A logging run against vek-sim on a pseudo-terminal, in real time, through the real run loop and
// the live depth display: a 15-channel tool (the most a run file holds) on a 115200-baud line, the
// winch moving at the given speed with the given depth step. At 150 m/min and 1 cm the box sends
// a frame every 4 ms, as fast as the line carries them. After the given time the run is stopped,
// and the program prints what the box sent, what the run kept and drew, and the processor time
// it used.
//
//     veksim_live_run [--seconds S] [--speed M/MIN] [--step CM]
//
// (defaults 60 s, 150 m/min, 1 cm). A run keeps up when every frame sent while it ran is in the
// run file and no overflow was reported; a slow run (15 m/min, 5 cm) should use at most a tenth
// of a core.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "LiveBenchScreen.h"
#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BuildPaths.h"
#include "support/HeadlessProgram.h"
#include "support/RunWorld.h"

namespace {

constexpr int Sensors = 15;

int fail(const char* why) {
    std::printf("failed: %s\n", why);
    return 2;
}

// Processor seconds (user and system) this process has used so far.
double processorSeconds() {
    QFile stat("/proc/self/stat");
    if (!stat.open(QIODevice::ReadOnly)) return 0;
    const QByteArray text = stat.readAll();
    // The fields after the command name in brackets: utime and stime are the 12th and 13th.
    const QList<QByteArray> f = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (f.size() < 13) return 0;
    return double(f[11].toLongLong() + f[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// A multiplexed tool of 15 channels (the most a run file holds), each sent as received, made
// from the shipped ELK tool.
ToolRecord fifteenChannelTool(const ToolDatabase& shipped) {
    ToolRecord t;
    for (const ToolRecord& r : shipped.tools)
        if (r.ToolID.trimmed() == "K327") t = r;
    t.ToolID = "B15";
    t.Description = "Fifteen channels";
    t.FileIdentifier(1) = "FIFTEEN";
    t.SensorCount(1) = Sensors;
    for (int s = 1; s <= Sensors; ++s) {
        t.SensorName(1, s) = "CHANNEL " + QString::number(s);
        t.SensorUnits(1, s) = "cps";
        t.SensorOffset(1, s) = float(10 * s);
        t.CpsMin(1, s) = 0;
        t.CpsMax(1, s) = 1000;
        t.CalMin(1, s) = 0;
        t.CalMax(1, s) = 1000;
    }
    return t;
}

// The run's screen with nothing to show, counting the overflow reports it is asked to open.
class CountingScreen : public testing_support::QuietAcquireScreen {
  public:
    int overflows = 0;
    void frmBufferOverflow() override { ++overflows; }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    double seconds = 60, speed = 150, step = 1;
    const QStringList args = application.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        bool ok = false;
        const double v = args[i + 1].toDouble(&ok);
        if (!ok) return fail("usage: veksim_live_run [--seconds S] [--speed M/MIN] [--step CM]");
        if (args[i] == "--seconds") seconds = v;
        else if (args[i] == "--speed") speed = v;
        else if (args[i] == "--step") step = v;
        else return fail("usage: veksim_live_run [--seconds S] [--speed M/MIN] [--step CM]");
    }

    QTemporaryDir root;
    if (!root.isValid()) return fail("no temporary folder");
    platform::resetAllState();
    platform::setSettingsFile(root.path() + "/settings.ini");
    platform::setClock(nullptr);
    testing_support::tellBoxesAndEndOnStdout();
    CountingScreen screen;
    setAcquireScreen(&screen);
    testing_support::prepareLoggingRun(root.path());

    // The tool, in a database of its own that vek-sim plays from too.
    ToolDatabase db = readToolDatabase(veksim::shippedToolDatabase());
    const ToolRecord tool = fifteenChannelTool(db);
    if (tool.ToolID.trimmed() != "B15") return fail("no shipped tool database");
    db.tools = {tool};
    db.header.ToolCount = 1;
    const QString toolsDb = root.path() + "/tools.dat";
    writeToolDatabase(toolsDb, db);
    EquipmentState& eq = equipmentState();
    eq.CurrentToolRec = tool;
    eq.ToolModeIndex = 1;
    getcurrentsensorfactors();

    QProcess sim;
    sim.setProgram(testing_support::vekSimProgram());
    sim.setArguments({"--tools-db", toolsDb, "--tool", "B15", "--baud", "115200", "--depth", "20",
                      "--frames"});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return fail("vek-sim did not start");
    QByteArray out = sim.readLine();
    qputenv("TARVIK_COM1", out.trimmed());

    appState().VekComms = 1;
    Vek_Locate();
    if (linkState().VekModel.isEmpty()) return fail("no box on COM1");
    settings().LoggingMethod = SamplingMethod::Depth;
    settings().DepthUnits = DepthUnits::Metres;
    settings().SamplingInterval = float(step);

    // The live display on a 1024 x 768 picture, as the main screen lays it out for the tool.
    BenchScreen live("1:200");
    live.picture.resize(1024, 768);
    setupacquirelogparameters(live.picture, {"500", "", true, false});
    changeacquirelogparameters("", live.picture);
    // The main screen has shown the display before the run starts (fonts loaded, bitmaps made).
    drawacquiredepthlogs(live);
    int draws = 0;
    qint64 drawNs = 0, longestDrawNs = 0;
    liveLogHooks().drawacquiredepthlogs = [&] {
        QElapsedTimer t;
        t.start();
        drawacquiredepthlogs(live);
        const qint64 ns = t.nsecsElapsed();
        drawNs += ns;
        longestDrawNs = std::max(longestDrawNs, ns);
        ++draws;
    };

    // The winch moves from the start; the measured time runs from the stream's first frame, and
    // Stop comes the given time after it.
    sim.write(QByteArray::number(speed) + "\n");
    QElapsedTimer wall;
    double cpuBefore = 0, cpu = 0, took = 0;
    qint32 readByStop = -1, seen = 0;
    // The time and processor time of the stream, up to Stop or, when the run ended before it, up
    // to the last frame the run read.
    auto measure = [&] {
        took = double(wall.elapsed()) / 1000.0;
        cpu = processorSeconds() - cpuBefore;
    };
    QTimer operatorHand;
    QObject::connect(&operatorHand, &QTimer::timeout, [&] {
        const qint32 received = decodedScan().ScansReceived;
        if (!wall.isValid()) {
            if (received == 0) return;
            wall.start();
            cpuBefore = processorSeconds();
        } else if (readByStop < 0 && received > seen) {
            measure();
        }
        seen = received;
        if (readByStop < 0 && wall.elapsed() >= qint64(seconds * 1000)) {
            runState().LoggingActive = false;
            readByStop = received;
            measure();
        }
    });
    operatorHand.start(20);
    decodedScan().LastRecordedDepth = -9999;
    runState().SpeedRefTick = 0;
    runState().LastPollTick = 0;
    Vek_AcquireData_Pulse();
    operatorHand.stop();
    if (!wall.isValid()) return fail("no frame came");

    // The frames the box sent, as it told them (its report may trail the run a little).
    QElapsedTimer quiet;
    quiet.start();
    out += sim.readAll();
    while (quiet.elapsed() < 1000) {
        if (sim.waitForReadyRead(200)) quiet.restart();
        out += sim.readAll();
    }
    int framesSent = 0;
    for (const QByteArray& line : out.split('\n'))
        if (line.startsWith("frame ")) ++framesSent;
    sim.terminate();
    sim.waitForFinished(3000);

    qint32 first = 0, last = 0;
    const bool read = Tarvikfileopen(runState().RunFileName, 1, first, last);
    std::printf("stream of %.1f s at %g m/min, %g cm steps, %d channels, 115200 baud\n", took,
                speed, step, Sensors);
    std::printf("frames sent by the box:   %d (also those sent after Stop)\n", framesSent);
    std::printf("frames read (by Stop):    %d (the first 3 start the run: the box's first two\n"
                "                          are not decoded, the third is the depth reference)\n",
                int(readByStop >= 0 ? readByStop : decodedScan().ScansReceived));
    std::printf("scans in the run file:    %d (the run kept %d)\n",
                read ? int(loadedLogStore().ScanCount) : -1, int(acquireRunState().RunScans));
    std::printf("overflow reports:         %d (the run ended with kind %d)\n", screen.overflows,
                int(decodedScan().OverflowType));
    std::printf("redraws made / skipped:   %d / %d\n", draws,
                int(acquireRunState().RedrawsSkipped));
    std::printf("draw time mean / longest: %.2f / %.2f ms\n",
                draws > 0 ? double(drawNs) / 1e6 / draws : 0.0, double(longestDrawNs) / 1e6);
    std::printf("processor time / wall:    %.3f of a core\n", took > 0 ? cpu / took : 0.0);
    return 0;
}
