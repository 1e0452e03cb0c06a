// A deviation run on the in-process box playing "K305", its live bullseye chosen once the box
// streams: the run draws the plan view after its scans, the ring size set outside review counts
// from the next scan, automatic depth keeps the window on the trace, and the file recorded holds
// the same path as the live trace.

#include <QImage>

#include <memory>

#include "AcquireRunSupport.h"
#include "datafiles/LoadedLogStore.h"
#include "datafiles/RunFileReader.h"
#include "display/BullseyeDisplay.h"
#include "platform/PictureBox.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"

namespace {

class PictureBullseyeScreen : public BullseyeScreen {
  public:
    platform::PictureBox picture;
    int shown = 0;
    platform::PictureBox& pictlog() override { return picture; }
    QString circleSizeText() override { return "0.5"; }
    QString startDepthText() override { return "0"; }
    QString endDepthText() override { return "20"; }
    QString directionText() override { return "North"; }
    void hideMoveLog(int) override {}
    void disableScroll() override {}
    void showBullseyeFrame() override { ++shown; }
    void yield() override {}
};

}  // namespace

TEST_F(AcquireRunTest, ADeviationRunsLiveBullseyeFollowsTheToolAndMatchesItsFile) {
    // 6 m/min down from 2 m, a scan every 10 cm.
    veksim::VekBox& box = boxFor("K305", {}, veksim::BoxModel::Vek4, 6.0, 2.0);
    depthSampling(10);
    // As the equipment window leaves the tool: calibrated from the factory's defaults, every
    // sensor's value x 10000 to degrees and metres.
    SensorCalibrationTable& cal = equipmentState().CurrentCalibration;
    for (int sensor = 1; sensor <= 12; ++sensor) {
        cal.CalSource(1, sensor) = "Factory";
        cal.FitOrder(1, sensor) = 1;
        cal.Coefficients(1, sensor, 1) = 0.0;
        cal.Coefficients(1, sensor, 2) = 0.0001;
    }
    PictureBullseyeScreen picture;
    picture.picture.resize(1024, 768);
    const AcquireRunState& a = acquireRunState();
    // The operator picks the plan view once the box streams, sets a ring size of 1.0 and
    // automatic depth a little later, and stops after some 30 m.
    int step = 0;
    int drawsBefore = 0;
    float sizeSeenAtSecondStep = 0;
    clock().addListener([&](qint64) {
        if (!runState().LoggingActive || !box.streaming()) return;
        AppState& app = appState();
        DisplayState& ds = displayState();
        if (step == 0) {
            app.BullseyeViewCycle = 2;
            app.ShowDeviation = false;
            app.ShowBullseye = true;
            step = 1;
        } else if (step == 1 && linkState().CurrentDepth > 10) {
            drawsBefore = screen.bullseyeDraws;
            ds.BullseyeCircleSize = 1.0f;
            ds.BullseyeDepthSize = 20.0f;
            ds.BullseyeAutoDepth = true;
            sizeSeenAtSecondStep = ds.BullseyeCircleSize;
            step = 2;
        } else if (step == 2 && linkState().CurrentDepth > 32) {
            runState().LoggingActive = false;
            step = 3;
        }
    });
    clock().awaiting("the tool below 10 m and then 32 m, to change the view and press Stop");
    start();
    ASSERT_EQ(step, 3);
    EXPECT_EQ(decodedScan().OverflowType, 0);
    EXPECT_GT(drawsBefore, 0);
    EXPECT_GT(screen.bullseyeDraws, drawsBefore);
    EXPECT_FLOAT_EQ(sizeSeenAtSecondStep, 1.0f);
    // The window followed the trace down: its end on the last point, 20 m long.
    ASSERT_GT(a.BullseyeCount, 40);
    const float last = a.BullseyeDepth(a.BullseyeCount);
    EXPECT_NEAR(displayState().BullseyeEndDepth, last, 0.051);
    EXPECT_NEAR(displayState().BullseyeEndDepth - displayState().BullseyeStartDepth, 20.0, 1e-3);
    // Points at least 0.49 m apart, in logging order.
    for (int k = 2; k <= a.BullseyeCount; ++k)
        EXPECT_GE(a.BullseyeDepth(k) - a.BullseyeDepth(k - 1), 0.49f - 1e-4f) << k;

    // The live picture of the trace as the run left it.
    liveDisplayTable().AcqLogCount = 6;
    drawbullseyelogs(picture, {a.BullseyeCount, a.BullseyeEast.v.data(), a.BullseyeNorth.v.data(),
                               a.BullseyeDepth.v.data()});
    EXPECT_EQ(picture.shown, 1);
    EXPECT_TRUE(picture.picture.SavePicture(artefactFolder() + "/bullseye-live-run.png"));

    // Reviewed, the file holds the same path: at each point's depth its logs 12 and 13 are the
    // point's offsets east and north.
    qint32 x = 0, y = 0;
    ASSERT_TRUE(Tarvikfileopen(runState().RunFileName, 1, x, y));
    const LoadedLogStore& st = loadedLogStore();
    int matched = 0;
    for (int k = 1; k <= a.BullseyeCount; ++k) {
        for (int i = 1; i <= st.ScanCount; ++i) {
            if (std::abs(st.logData(1, 1, i) - a.BullseyeDepth(k)) > 0.005f) continue;
            EXPECT_NEAR(st.logData(2, 12, i), a.BullseyeEast(k), 0.01) << k;
            EXPECT_NEAR(st.logData(2, 13, i), a.BullseyeNorth(k), 0.01) << k;
            ++matched;
            break;
        }
    }
    EXPECT_EQ(matched, a.BullseyeCount);
    // The path goes somewhere: the box's tool is not plumb.
    EXPECT_GT(
        std::abs(a.BullseyeEast(a.BullseyeCount)) + std::abs(a.BullseyeNorth(a.BullseyeCount)),
        0.01f);
}
