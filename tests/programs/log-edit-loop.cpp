// Log edits in a loop with no screen and no test harness round it, for the test that kills it
// mid-edit: saves, depth shifts and hole renames of the run file given, again and again, on a
// virtual clock that starts at a fixed moment. Every question is answered OK; any other message
// is told on standard output ("message <prompt>"). It prints "ready" before the first edit and
// "edited <n>" after edit n.
//
//     log-edit-loop <run file>

#include <QCoreApplication>

#include <cstdio>

#include "platform/Clock.h"
#include "platform/SharedState.h"
#include "review/FileDetails.h"
#include "support/HeadlessProgram.h"
#include "support/LogEditLoop.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc < 2 || qEnvironmentVariable("TARVIK_ROOT").isEmpty()) {
        std::printf("failed give a run file and set TARVIK_ROOT\n");
        return 2;
    }
    platform::resetAllState();
    platform::VirtualClock clock;
    clock.setNow(testing_support::logEditLoopStart());
    platform::setClock(&clock);
    testing_support::tellBoxesAndEndOnStdout();
    platform::setMessageBoxHandler([](const platform::MessageBoxCall& c) {
        if ((c.buttons & 7) == vbOKCancel) return int(vbOK);
        std::printf("message %s\n", qPrintable(c.prompt));
        std::fflush(stdout);
        return int(vbOK);
    });
    const QString path = QString::fromLocal8Bit(argv[1]);
    fileManagerState().EditFileName = path;
    if (!loadFileForEditing(path)) {
        std::printf("failed the file does not load\n");
        return 2;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (int n = 1;; ++n) {
        if (!testing_support::logEditStep(n)) {
            std::printf("failed edit %d\n", n);
            return 2;
        }
        std::printf("edited %d\n", n);
        std::fflush(stdout);
    }
}
