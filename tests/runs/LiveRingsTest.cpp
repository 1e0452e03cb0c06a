#include "runs/LiveRings.h"

#include "support/TarvikTest.h"

class LiveRingsTest : public TarvikTest {};

TEST_F(LiveRingsTest, IndexesFollowTheFillThenWrapRule) {
    struct Case {
        int adds;
        int oldest;
        int newest;
    };
    const Case cases[] = {
        {1, 1, 1}, {2000, 1, 2000}, {2001, 2, 1}, {4000, 1, 2000}, {4500, 501, 500}};
    for (const Case& c : cases) {
        LiveRings& r = liveRings();
        r.RingCount = 0;
        r.RingIndex = 0;
        r.RingIndexFiltered = 0;
        for (int i = 1; i <= c.adds; ++i) ringAdvance(float(i));
        EXPECT_EQ(r.RingIndex, c.oldest) << c.adds << " adds";
        EXPECT_EQ(r.RingIndexFiltered, c.newest) << c.adds << " adds";
        EXPECT_EQ(r.RingCount, c.adds);
        EXPECT_EQ(r.FirstScanDepth, 1.0f);
        EXPECT_EQ(r.LastScanDepth, float(c.adds));
    }
}

TEST_F(LiveRingsTest, WithoutAnInstalledFilterTheNewestChannelsAreCopied) {
    LiveRings& r = liveRings();
    ringAdvance(5.0f);
    LiveRings::cell(r.LiveRaw, 3, 1) = 12.5f;
    LiveRings::cell(r.LiveCalibrated, 4, 1) = 7.0f;
    LiveRings::cell(r.LiveRaw, 5, 1) = 99.0f;  // beyond the two channels: left alone
    ringFilterNewest(2);
    EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, 3, 1), 12.5f);
    EXPECT_EQ(LiveRings::cell(r.LiveCalFiltered, 4, 1), 7.0f);
    EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, 5, 1), 0.0f);
}
