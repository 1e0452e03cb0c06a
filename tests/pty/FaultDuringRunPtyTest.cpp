// A fault raised on purpose in a handler that runs inside a logging run's yield, against vek-sim
// on a real pseudo-terminal in real time: before the error window the box's stream is stopped and
// the tool powered down, the day's event log says the run ended before Stop, where and why, and
// the run file keeps every scan taken before the fault, readable by the program's own reader.

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <functional>

#include "app/frmERROR.h"
#include "core/ErrorExit.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "platform/Clock.h"
#include "platform/ErrorTrap.h"
#include "platform/Numbers.h"
#include "platform/SerialPort.h"
#include "runs/AcquireRunSupport.h"
#include "support/LoggedLines.h"
#include "support/VekSimProcess.h"

namespace {

// The real clock, with a hand at each yield of the program: the place where the operator's
// handlers run while a run goes on. It acts once.
class YieldingClock : public platform::RealClock {
  public:
    void doEvents() override {
        platform::RealClock::doEvents();
        if (!atYield) return;
        const std::function<void()> act = atYield;
        if (act) act();
    }
    std::function<void()> atYield;
};

class FaultDuringRunPtyTest : public AcquireRunWorld {
  protected:
    void SetUp() override {
        AcquireRunWorld::SetUp();
        platform::setClock(&realTime);
        appState().VekComms = 1;
        testing_support::useShippedTool("K101");
        installErrorExit(errorExitWindow());
        platform::errorContext().ErrorTrapping = true;
    }
    void TearDown() override {
        platform::setClock(nullptr);
        AcquireRunWorld::TearDown();
    }
    YieldingClock realTime;
};

TEST_F(FaultDuringRunPtyTest, AFaultDuringALoggingRunPowersTheToolDownAndKeepsTheRunFile) {
    testing_support::VekSimProcess sim(1, {"--tool", "K101", "--depth", "20"});
    ASSERT_TRUE(sim.running());
    Vek_Locate();
    ASSERT_EQ(linkState().VekModel, VekBoxModel::Vek4);
    timeSampling(0.5f);

    // Once six scans are on file, a handler of the main screen faults as the scale frame's Apply
    // did with a number no Double holds.
    qint32 scansAtFault = -1;
    QElapsedTimer overall;
    overall.start();
    realTime.atYield = [&] {
        if (overall.elapsed() > 60000) {
            ADD_FAILURE() << "no fault was raised";
            realTime.atYield = nullptr;
            runState().LoggingActive = false;
            return;
        }
        if (acquireRunState().RunScans < 6) return;
        realTime.atYield = nullptr;
        scansAtFault = acquireRunState().RunScans;
        platform::handleEvent("comapplyscale click", [] { (void)Val("1E400"); });
    };
    QStringList report;
    QStringList sentBeforeTheWindow;
    modal.expect("frmERROR", [&](QDialog& d) {
        auto& w = static_cast<frmERROR&>(d);
        report << w.lbroutine->text() << w.lberrornumber->text() << w.lbdescription->text();
        sentBeforeTheWindow = sim.settledCommands();
        w.cmdclose->click();
    });

    EXPECT_EQ(expectProgramEnd([this] { start(); }), 0);

    ASSERT_GE(scansAtFault, 6);
    EXPECT_EQ(report,
              (QStringList{"Routine : comapplyscale click", "Error number : 6", "Overflow"}));
    // The stream was stopped and the tool powered down before the window showed, as Stop does:
    // the box's commands after the run's "V" are the power-down's.
    ASSERT_TRUE(sentBeforeTheWindow.contains("V"));
    EXPECT_EQ(sentBeforeTheWindow.mid(sentBeforeTheWindow.lastIndexOf("V") + 1),
              (QStringList{"X", "Q", "P", "Q", "ER0", "Q", "Q"}))
        << sentBeforeTheWindow.join(" ").toStdString();
    EXPECT_FALSE(linkState().ToolPowerOn);

    const QStringList log = testing_support::loggedTexts();
    const QString ended =
        "Run ended before Stop : a program fault in comapplyscale click at level 0: error 6 "
        "Overflow";
    ASSERT_TRUE(log.contains(ended)) << log.join("\n").toStdString();
    const qsizetype endLine = log.indexOf(ended);
    EXPECT_GT(log.indexOf("Vek powered down OK", endLine), endLine);
    EXPECT_GT(log.indexOf("Depth range on file 20.00 to 20.00", endLine), endLine);
    EXPECT_GT(log.indexOf("Tarvik program closed", endLine), endLine);

    // Every scan taken before the fault is on file, whole, as the program's reader reads it.
    qint32 records = 0;
    qint32 scans = 0;
    ASSERT_TRUE(Tarvikfileopen(runFile(1), 1, records, scans));
    EXPECT_EQ(loadedLogStore().ScanCount, acquireRunState().RunScans);
    EXPECT_GE(loadedLogStore().ScanCount, scansAtFault);
}

}  // namespace
