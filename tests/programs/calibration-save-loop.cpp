// Calibration saves in a loop with no screen and no test harness round it, for the test that
// kills it mid-save: the three sensors of the triple detector density tool saved as one group
// into the calibration file under TARVIK_ROOT, again and again, on a virtual clock that starts at
// a fixed moment. It prints "ready" before the first save and "saved <n>" after save n.
//
//     calibration-save-loop

#include <QCoreApplication>

#include <cstdio>

#include "equipment/PolyCalibration.h"
#include "platform/Clock.h"
#include "platform/SharedState.h"
#include "support/CalibrationSaveLoop.h"
#include "support/HeadlessProgram.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (qEnvironmentVariable("TARVIK_ROOT").isEmpty()) {
        std::printf("failed TARVIK_ROOT is not set\n");
        return 2;
    }
    platform::resetAllState();
    platform::VirtualClock clock;
    clock.setNow(testing_support::saveLoopStart());
    platform::setClock(&clock);
    testing_support::tellBoxesAndEndOnStdout();
    testing_support::useSaveLoopTool();
    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        CalibrationWorkbench bench = testing_support::saveLoopBench();
        if (!savecalibrationhistorydata(testing_support::saveLoopSensors(), "g/cc", bench)) {
            std::printf("failed save %d refused\n", n);
            return 2;
        }
        std::printf("saved %d\n", n);
        std::fflush(stdout);
    }
}
