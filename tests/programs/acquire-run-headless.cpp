// A logging run with no screen and no test harness round it, for the test that kills it mid-run:
// a time run of the natural gamma tool (K101) every 0.3 s against the box on COM1 (point
// TARVIK_COM1 at vek-sim) into the project "Kestrel" under TARVIK_ROOT. It prints "accepted <n>"
// each time a scan has reached the run file, and "file <path>" before the first.
//
//     acquire-run-headless <tools database>

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>

#include "core/AppState.h"
#include "core/FileHelpers.h"
#include "equipment/EquipmentState.h"
#include "equipment/ToolDatabaseFile.h"
#include "equipment/ToolWinchData.h"
#include "link/VekFunctions.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/MsgBox.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/SharedState.h"
#include "runs/AcquireRun.h"
#include "runs/LiveLogHooks.h"
#include "state/DecodedScan.h"
#include "state/DisplayState.h"
#include "state/LinkState.h"
#include "state/RunState.h"
#include "support/HeadlessProgram.h"
#include "support/RunWorld.h"

namespace {

int fail(const char* why) {
    std::printf("failed %s\n", why);
    std::fflush(stdout);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc != 2) return fail("usage: acquire-run-headless <tools database>");
    const QString root = qEnvironmentVariable("TARVIK_ROOT");
    if (root.isEmpty()) return fail("TARVIK_ROOT is not set");

    platform::resetAllState();
    platform::setSettingsFile(root + "/settings.ini");
    platform::setClock(nullptr);
    testing_support::tellBoxesAndEndOnStdout();
    testing_support::QuietAcquireScreen screen;
    setAcquireScreen(&screen);

    testing_support::prepareLoggingRun(root);
    settings().LoggingMethod = SamplingMethod::Time;
    settings().SamplingInterval = 0.3f;
    EquipmentState& eq = equipmentState();
    bool found = false;
    for (const ToolRecord& t : readToolDatabase(QString::fromLocal8Bit(argv[1])).tools) {
        if (t.ToolID.trimmed() == "K101") {
            eq.CurrentToolRec = t;
            found = true;
        }
    }
    if (!found) return fail("no tool K101");
    eq.ToolModeIndex = 1;
    getcurrentsensorfactors();

    appState().VekComms = 1;
    Vek_Locate();
    if (linkState().VekModel == VekBoxModel::None) return fail("no box on COM1");

    // The time run draws its logs right after each scan is on file.
    liveLogHooks().drawacquiretimelogs = [] {
        static int told = 0;
        const int scans = acquireRunState().RunScans;
        if (scans == told) return;
        if (told == 0) std::printf("file %s\n", qPrintable(runState().RunFileName));
        told = scans;
        std::printf("accepted %d\n", scans);
        std::fflush(stdout);
    };
    decodedScan().LastRecordedDepth = -9999;
    runState().SpeedRefTick = 0;
    runState().LastPollTick = 0;
    Vek_AcquireData_Pulse();
    std::printf("ended\n");
    return 0;
}
