// A logging run on the main screen against the in-process box, and what the status bar shows
// through it.

#include <gtest/gtest.h>

#include <QDialog>

#include "AcquireShellTest.h"
#include "platform/StatusBar.h"
#include "runs/AcquireRun.h"
#include "state/RunState.h"

namespace {

class RunOnMainScreenTest : public AcquireShellTest {};

// The run's clock stands in the first panel of the status bar in every look from the run's first
// refresh to its end: the progress each scan shows and the time texts every 5 s put the box's
// lamp back over it (it showed in 2 looks of 12). Once the run has ended the lamp is back.
TEST_F(RunOnMainScreenTest, TheRunsClockShowsInEveryLookUntilTheRunEnds) {
    IntroScreen& screen = start();
    ASSERT_NO_FATAL_FAILURE(acquireWith("K101", 9600));
    platform::StatusBar& bar = *controls(screen).StatusBar1;
    const QString lamp = bar.panelPicture(1);
    ASSERT_EQ(lamp, "VekOK");
    int looks = 0;
    int otherLooks = 0;
    QStringList others;  // what showed in the clock's place, and when: the first few
    bool timeTextSeen = false;
    bool stopped = false;
    qint64 firstAt = -1;
    clock().addListener([&](qint64 now) {
        const AcquireRunState& a = acquireRunState();
        if (stopped || !runState().LoggingActive || !a.Refreshed || a.RunScans == 0) return;
        if (firstAt < 0) firstAt = now;
        ++looks;
        if (bar.panelPicture(1) != "imgclock" && ++otherLooks <= 5)
            others << QString("%1 at %2 ms").arg(bar.panelPicture(1)).arg(now - firstAt);
        timeTextSeen = timeTextSeen || bar.panelText(1).startsWith(" Elapsed logging time");
        if (now - firstAt >= 12000) {
            stopped = true;
            screen.comstoplogging_Click();
        }
    });
    clock().awaiting("twelve seconds of the run, to press Stop");
    modal.expect("frmContinue", [](QDialog& d) { d.close(); });
    screen.comstartlogging_Click();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(timeTextSeen) << "the time texts never showed";
    EXPECT_GE(looks, 12);
    EXPECT_EQ(otherLooks, 0) << "of " << looks << " looks; " << others.join(", ").toStdString();
    EXPECT_EQ(bar.panelPicture(1), lamp);
}

}  // namespace
