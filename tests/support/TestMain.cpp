// Entry of every test program: an offscreen application, fonts that measure the same on every
// machine, one named machine for the files that record the computer, a fixed C locale for number
// texts, a print system of the tests' own, the name of the test a time limit ended, and the part
// of a copy started for a bounded call (support/Bounded.h).

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QLocale>

#include <unistd.h>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/Events.h"
#include "platform/GdiObjects.h"
#include "platform/SystemInfo.h"
#include "support/Bounded.h"
#include "support/TarvikTest.h"

namespace {

// The test under way, as a line ready to write, for the time limit's signal to name.
char runningLine[512] = "the time limit ended the program before its first test\n";

class RunningTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override {
        std::snprintf(runningLine, sizeof runningLine,
                      "[  FAILED  ] %s.%s: the time limit ended the program while it ran\n",
                      test.test_suite_name(), test.name());
        testing_support::startBoundedCalls();
    }
};

// scripts/test.sh ends a test program that runs past its time limit (a test that hangs): the line
// names the test, so that the run says which one.
void endedByTimeLimit(int) {
    const ssize_t written = ::write(STDERR_FILENO, runningLine, std::strlen(runningLine));
    (void)written;
    ::_exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    // A copy of this program started for one bounded call of a test runs that test alone.
    testing_support::takeBoundedCallPart();
    // Each line of the tests' report goes out as it is written, so that a program ended from
    // outside (the time limit, a crash) leaves every failure it found in the log.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // No test reaches a real printer: the print system is asked at a socket in the tests' own
    // temporary folder, where only a test that starts its own print server answers.
    testing_support::usePrivatePrintServer();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTest);
    std::signal(SIGTERM, endedByTimeLimit);
    platform::EventTrap app(argc, argv);
    platform::useWindowsFace();
    // A run file's hole header records the computer it was written on: every test writes the same
    // one, so a file's bytes compared with those it always had do not change with the machine.
    platform::setMachineFacts(
        platform::MachineFacts{"Debian GNU/Linux 12 (bookworm), Linux 6.1.0-18-amd64", 8ULL << 30});
    std::setlocale(LC_NUMERIC, "C");
    return RUN_ALL_TESTS();
}
