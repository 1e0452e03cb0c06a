// A logging run against vek-sim on a pseudo-terminal, in real time, through the real run loop and
// the live depth display: a 15-channel tool (the most a run file holds) on a 115200-baud line, the
// winch moving at the given speed with the given depth step. At 150 m/min and 1 cm the box sends
// a frame every 4 ms, as fast as the line carries them. After the given time the run is stopped,
// and the program prints what the box sent, what the run kept and drew, and the processor time
// it used.
//
//     veksim_live_run [--seconds S] [--speed M/MIN] [--step CM] [--stall MS]
//
// (defaults 60 s, 150 m/min, 1 cm, no stall). With --stall the program is held up for MS
// milliseconds once a second, between passes of the run's loop, as when the screen holds it; the
// run catches up with the scans the port kept meanwhile. A run keeps up when every frame sent
// while it ran is in the run file and no overflow was reported; the longest backlog (bytes
// waiting at the port at the start of a pass) says how close it came to the port's buffer. A slow
// run (15 m/min, 5 cm) should use at most a twentieth of a core. The speeds on file, from 3 s of
// the box's time on, are set against the winch's: each should be within 0.5 % of it, however
// loaded the computer.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "LiveBenchScreen.h"
#include "ToolFromDatabase.h"
#include "core/AppState.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileHeaderCheck.h"
#include "datafiles/RunFileReader.h"
#include "display/LiveDepthDisplay.h"
#include "display/LiveDisplaySetup.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/VekFunctions.h"
#include "platform/BinaryFile.h"
#include "platform/Clock.h"
#include "platform/RecordCodec.h"
#include "platform/SerialPort.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/BuildPaths.h"
#include "support/FifteenChannelTool.h"
#include "support/HeadlessProgram.h"
#include "support/RunWorld.h"

namespace {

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
    double seconds = 60, speed = 150, step = 1, stallMs = 0;
    const char* usage =
        "usage: veksim_live_run [--seconds S] [--speed M/MIN] [--step CM] [--stall MS]";
    const QStringList args = application.arguments();
    for (int i = 1; i < args.size(); i += 2) {
        bool ok = false;
        const double v = i + 1 < args.size() ? args[i + 1].toDouble(&ok) : 0;
        if (!ok) return fail(usage);
        if (args[i] == "--seconds")
            seconds = v;
        else if (args[i] == "--speed")
            speed = v;
        else if (args[i] == "--step")
            step = v;
        else if (args[i] == "--stall")
            stallMs = v;
        else
            return fail(usage);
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
    const QString toolsDb = root.path() + "/tools.dat";
    if (!testing_support::useFifteenChannelTool(toolsDb)) return fail("no shipped tool database");

    QProcess sim;
    sim.setProgram(testing_support::vekSimProgram());
    sim.setArguments(
        {"--tools-db", toolsDb, "--tool", "B15", "--baud", "115200", "--depth", "20", "--frames"});
    sim.start();
    if (!sim.waitForStarted(5000) || !sim.waitForReadyRead(5000))
        return fail("vek-sim did not start");
    QByteArray out = sim.readLine();
    qputenv("TARVIK_COM1", out.trimmed());

    appState().VekComms = 1;
    Vek_Locate();
    if (linkState().VekModel == VekBoxModel::None) return fail("no box on COM1");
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
    // The program held up once a second: nothing runs, the box goes on sending.
    int stalls = 0;
    QTimer holdUp;
    QObject::connect(&holdUp, &QTimer::timeout, [&] {
        if (!wall.isValid() || readByStop >= 0) return;
        ++stalls;
        QElapsedTimer held;
        held.start();
        while (held.elapsed() < qint64(stallMs)) {
            // Blocked, as a program whose screen is held: time passes, nothing is served.
            QThread::msleep(1);
        }
    });
    if (stallMs > 0) holdUp.start(1000);
    decodedScan().LastRecordedDepth = -9999;
    runState().SpeedRefTick = 0;
    runState().LastPollTick = 0;
    Vek_AcquireData_Pulse();
    operatorHand.stop();
    holdUp.stop();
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
                speed, step, testing_support::FifteenChannels);
    std::printf("frames sent by the box:   %d (also those sent after Stop)\n", framesSent);
    std::printf(
        "frames read (by Stop):    %d (the first 3 start the run: the box's first two\n"
        "                          are not decoded, the third is the depth reference)\n",
        int(readByStop >= 0 ? readByStop : decodedScan().ScansReceived));
    std::printf("scans in the run file:    %d (the run kept %d)\n",
                read ? int(loadedLogStore().ScanCount) : -1, int(acquireRunState().RunScans));
    std::printf("overflow reports:         %d (the run ended with kind %d)\n", screen.overflows,
                int(decodedScan().OverflowType));
    std::printf("stalls of %4.0f ms:        %d\n", stallMs, stalls);
    std::printf("longest backlog:          %d bytes (the run ends as an overflow above %d)\n",
                int(acquireRunState().LongestBacklog), MainRunBacklogBytes);
    std::printf("redraws made / skipped:   %d / %d\n", draws,
                int(acquireRunState().RedrawsSkipped));
    std::printf("draw time mean / longest: %.2f / %.2f ms\n",
                draws > 0 ? double(drawNs) / 1e6 / draws : 0.0, double(longestDrawNs) / 1e6);
    std::printf("processor time / wall:    %.3f of a core\n", took > 0 ? cpu / took : 0.0);

    // The speed each scan stored, from 3 s of the box's time (its elapsed time on file) on.
    int checked = 0, off = 0;
    double lowest = 0, highest = 0;
    if (const auto layout = readableRunFile(runState().RunFileName)) {
        platform::BinaryFile f(runState().RunFileName, platform::BinaryFile::ReadOnly);
        qint32 firstElapsed = -1;
        for (qint64 n = 1; n <= layout->scans; ++n) {
            const RecordReader r(f.read(layout->scanOffset(n), int(layout->scanLength)));
            const qint32 elapsed = r.i32(int(layout->scanLength) - 14);
            if (firstElapsed < 0) firstElapsed = elapsed;
            if (elapsed - firstElapsed < 30000) continue;
            const double stored = r.i32(8) / 100.0;
            lowest = checked == 0 ? stored : std::min(lowest, stored);
            highest = checked == 0 ? stored : std::max(highest, stored);
            ++checked;
            if (std::abs(stored - speed) > 0.005 * speed) ++off;
        }
    }
    std::printf("speeds on file from 3 s:  %d scans, %.2f to %.2f m/min, %d more than 0.5 %% off\n",
                checked, lowest, highest, off);
    return 0;
}
