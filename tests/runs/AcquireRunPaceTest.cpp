// The main logging run keeps pace with the box: a fast time run starts without piling scans up on
// the line, Stop waits for a slow winch's next step before it counts the winch as standing, and a
// slow box's frames show as they come.

#include <gtest/gtest.h>

#include <map>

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

// A slow box's frames reach the screen as they come, not a step later: at 10 cm and 1 m/min (a
// frame every 6 s) the depth odometer shows each frame's depth, and turns to the depth warning's
// colour with the first frame within the warning distance, within a second of the box sending it;
// a time run at 2 s keeps each scan and shows its depth within a second too (the box sends each
// frame in some 16 ms at 9600 baud).
TEST_F(AcquireRunTest, ASlowBoxsFramesShowWithinASecondOfComing) {
    const struct {
        const char* what;
        bool depthRun;
        float interval;  // cm or s
        double metresPerMinute;
        qint64 movingMs;
        double currentMa = -1;  // the tool current the box sends (-1: the tool's own)
    } cases[] = {
        {"depth run, 10 cm at 1 m/min", true, 10.0f, 1.0, 60000},
        {"time run at 2 s, 6 m/min", false, 2.0f, 6.0, 40000},
        // A current word of 14, the frames' length byte, as each frame's last byte: a frame that
        // could end in the next one's start waits for it, and the odometer shows its depth.
        {"depth run whose frames end in their length byte (7.7 mA)", true, 10.0f, 1.0, 60000, 7.7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        prepare();
        veksim::Faults faults;
        faults.currentMa = c.currentMa;
        // The winch starts from 20 m as the box begins to stream.
        veksim::VekBox& box = boxFor("K101", faults, veksim::BoxModel::Vek4, 0.0, 20.0);
        if (c.depthRun)
            depthSampling(c.interval);
        else
            timeSampling(c.interval);
        // The depth run's hole ends so that its frames from the fifth on lie within the warning
        // distance (a time run tells no warning).
        const ToolRecord& tool = equipmentState().CurrentToolRec;
        const double warnFrom = 20.45;
        if (c.depthRun)
            displayState().DrillerDepthValue = float(warnFrom + settings().WarningDistance +
                                                     (tool.ToolLength + tool.BridleLength) * 0.01);
        // When the odometer first showed each frame's depth, and its warning colour.
        std::map<int, qint64> shownAt, keptBy;
        qint64 warnedAt = -1;
        qint64 winchStoppedAt = -1;
        clock().addListener([&](qint64 now) {
            if (box.streaming() && box.winchSpeed() == 0 && winchStoppedAt < 0)
                box.setWinchSpeed(c.metresPerMinute);
            const OdometerDisplay& odometer = runDisplays().Odometer[0];
            if (warnedAt < 0 && odometer.DigitColour == statuscolour::depthWarningOrange)
                warnedAt = now;
            for (const veksim::SentDataFrame& f : box.dataFramesSent()) {
                if (std::abs(f.depthCount * 0.0025 - odometer.Value) < 0.005)
                    shownAt.emplace(f.number, now);
                if (acquireRunState().RunScans >= f.number - 3) keptBy.emplace(f.number, now);
            }
        });
        stopAfter(box, c.movingMs, [&] {
            winchStoppedAt = clock().elapsedMs();
            box.setWinchSpeed(0);
        });
        start();
        clock().clearListeners();
        EXPECT_EQ(decodedScan().OverflowType, 0);
        // The first frame of the run the decoder reads is the third; the fourth is the first on
        // file.
        int checked = 0;
        qint64 firstWarned = -1;
        for (const veksim::SentDataFrame& f : box.dataFramesSent()) {
            if (f.number < 3 || f.sentMs > winchStoppedAt - 1000) continue;
            SCOPED_TRACE(testing::Message() << "frame " << f.number);
            ++checked;
            ASSERT_TRUE(shownAt.count(f.number));
            EXPECT_LE(shownAt[f.number] - f.sentMs, 1000);
            if (f.number >= 4 && c.currentMa < 0) {
                ASSERT_TRUE(keptBy.count(f.number));
                EXPECT_LE(keptBy[f.number] - f.sentMs, 1000);
            }
            // A depth run's first scan on file is the first the warning can be told of.
            if (firstWarned < 0 && f.number >= 4 && f.depthCount * 0.0025 > warnFrom + 0.001)
                firstWarned = f.sentMs;
        }
        EXPECT_GE(checked, c.depthRun ? 7 : 15);
        if (!c.depthRun) continue;
        ASSERT_GE(firstWarned, 0);
        ASSERT_GE(warnedAt, 0);
        EXPECT_LE(warnedAt - firstWarned, 1000);
    }
}

}  // namespace
