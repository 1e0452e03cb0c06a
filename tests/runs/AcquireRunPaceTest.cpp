// The main logging run keeps pace with the box: a fast time run starts without piling scans up on
// the line, and Stop waits for a slow winch's next step before it counts the winch as standing.

#include <gtest/gtest.h>

#include "AcquireRunSupport.h"

namespace {

TEST_F(AcquireRunTest, ATenthOfASecondTimeRunStartsWithoutAnOverflow) {
    veksim::VekBox& box = boxFor("K101");
    timeSampling(0.1f);
    stopAfter(box, 3000);
    start();
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_EQ(screen.windows, QStringList{"frmContinue"});
    EXPECT_TRUE(loggedTexts().filter("Buffer overflow type").isEmpty());
    const auto layout = readableRunFile(runFile(1));
    ASSERT_TRUE(layout);
    EXPECT_GE(layout->scans, 25);
}

TEST_F(AcquireRunTest, StopWaitsForASlowWinchsNextStepBeforeItIsOffered) {
    struct Case {
        double metresPerMinute;
        qint64 movingMs;
        // From the winch's standing still to the operator's Stop.
        qint64 atLeast, atMost;
    };
    // 5 cm steps: at 1 m/min a scan every 3 s, so Stop waits 6 s after the last one; at 30 m/min
    // the 2 s rule holds.
    const Case cases[] = {{1.0, 30000, 3000, 6300}, {30.0, 5000, 1900, 2300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metresPerMinute);
        prepare();
        veksim::VekBox& box = boxFor("K101", {}, veksim::BoxModel::Vek4, c.metresPerMinute, 20.0);
        depthSampling(5.0f);
        bool moving = true;
        bool speedShown = false;
        int offeredWhileMoving = 0;
        clock().addListener([&](qint64) {
            if (!moving || !runState().LoggingActive) return;
            if (runDisplays().Odometer[1].Value > 0) speedShown = true;
            if (speedShown && screen.stopEnabled) ++offeredWhileMoving;
        });
        stopAfter(box, c.movingMs, [&] {
            moving = false;
            box.setWinchSpeed(0);
        });
        start();
        EXPECT_TRUE(speedShown);
        EXPECT_EQ(offeredWhileMoving, 0);
        EXPECT_GE(stopPressedAtMs, c.atLeast);
        EXPECT_LE(stopPressedAtMs, c.atMost);
        EXPECT_EQ(decodedScan().OverflowType, 0);
        clock().clearListeners();
    }
}

}  // namespace
