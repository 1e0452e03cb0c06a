/*
 * Checks virtual time: the clock moves when a test waits or yields, so the durations below are
 * exact and cost no real waiting. Timers and listeners run from inside those waits, on the same
 * clock, so a handler's effects can be read as soon as Wait returns.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "support/TarvikTest.h"

using platform::Timer;

class ClockTest : public TarvikTest {};

TEST_F(ClockTest, WaitMovesVirtualTimeExactly) {
    quint32 t0 = GetTickCount();
    QDateTime d0 = Now();
    Wait(850);
    EXPECT_EQ(GetTickCount() - t0, 850u);
    EXPECT_EQ(d0.msecsTo(Now()), 850);
}

TEST_F(ClockTest, EachYieldCostsALittleTimeSoPollingLoopsEnd) {
    quint32 t0 = GetTickCount();
    int passes = 0;
    while (GetTickCount() - t0 < 200) {
        DoEvents();
        ++passes;
    }
    // An exact 200 passes for 200 ms means one DoEvents moves the clock by 1 ms.
    EXPECT_EQ(passes, 200);
}

TEST_F(ClockTest, TimersFireAtTheirIntervalsDuringWaits) {
    std::vector<qint64> ticks;
    Timer depth([&] { ticks.push_back(clock().elapsedMs()); }, 1000);
    depth.setEnabled(true);
    Wait(3500);
    // Ticks fall 1000, 2000 and 3000 ms into the wait; the fourth would need 4000.
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[1] - ticks[0], 1000);
    depth.setEnabled(false);
    Wait(3000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(ClockTest, TimerDoesNotReenterItsOwnHandler) {
    int depth = 0, maxDepth = 0, count = 0;
    Timer t;
    t.setOnTick([&] {
        ++count;
        maxDepth = std::max(maxDepth, ++depth);
        // This wait spans two more 100 ms intervals while the handler is still running, so a
        // nested tick would push maxDepth to 2.
        Wait(250);  // a handler that waits, as the depth poll does
        --depth;
    });
    t.setInterval(100);
    t.setEnabled(true);
    Wait(1000);
    EXPECT_EQ(maxDepth, 1);
    EXPECT_GE(count, 3);
}

TEST_F(ClockTest, ListenersSeeTimeMove) {
    qint64 seen = -1;
    clock().addListener([&](qint64 now) { seen = now; });
    Wait(20);
    EXPECT_EQ(seen, clock().elapsedMs());
}

TEST_F(ClockTest, AFaultInATimerHandlerGoesToTheErrorExit) {
    platform::errorContext().ErrorTrapping = true;
    int reported = 0;
    QString routine;
    platform::setErrorExitHandler([&](const platform::RuntimeFault& f) {
        reported = f.number();
        routine = platform::errorContext().RoutineName;
        platform::EndProgram(0);
    });
    Timer flash(
        [] {
            const platform::RoutineScope routine("flash1 timer");
            platform::raiseFault(platform::errOverflow);
        },
        100);
    flash.setEnabled(true);
    int faultInWaiter = 0;
    // Had the fault come out of Wait, faultInWaiter would hold its number and the program would
    // not have ended.
    const int code = expectProgramEnd([&] { faultInWaiter = faultNumberOf([] { Wait(150); }); });
    EXPECT_EQ(faultInWaiter, 0) << "the fault does not travel into the routine that was waiting";
    EXPECT_EQ(code, 0);
    EXPECT_EQ(reported, platform::errOverflow);
    EXPECT_EQ(routine, "flash1 timer");
}

// A window's timer outlives the test clocks: a stopped timer must let go of a clock that goes,
// or the next test's reset reaches into freed memory.
TEST_F(ClockTest, AStoppedTimerLetsGoOfAClockThatGoes) {
    platform::Clock* before = &clock();
    Timer marker([] {}, 500);
    {
        platform::VirtualClock own;
        platform::setClock(&own);
        // Even a call that stops the timer attaches it to the current clock, here the short-lived
        // one.
        marker.setEnabled(false);
        EXPECT_EQ(marker.attachedClock(), &own);
        // Put back before own is destroyed, or the current clock would dangle.
        platform::setClock(before);
    }
    EXPECT_EQ(marker.attachedClock(), nullptr);
    int ticks = 0;
    marker.setOnTick([&] { ++ticks; });
    marker.setEnabled(true);
    Wait(1200);
    // Enabling attached the timer to the restored clock: ticks at 500 and 1000 of 1200 ms.
    EXPECT_EQ(ticks, 2);
}
