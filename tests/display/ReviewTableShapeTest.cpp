#include <gtest/gtest.h>

#include "display/ReviewDisplayTable.h"
#include "display/ReviewLayout.h"
#include "platform/SharedState.h"
#include "support/TarvikTest.h"

class ReviewTableShapeTest : public TarvikTest {};

// Eight track positions and ten layout columns reachable by position; both start empty, and a
// test's changes do not reach the next one.
TEST_F(ReviewTableShapeTest, PositionsAndFreshState) {
    ReviewDisplayTable& t = reviewDisplayTable();
    EXPECT_EQ(t.Track.size(), size_t(ReviewDisplayTable::MaxTracks + 1));
    EXPECT_EQ(t.DisplayLogCount, 0);
    EXPECT_EQ(t.ReviewBackColour, 1);
    EXPECT_EQ(t.Track[8], ReviewTrack{});
    ReviewLayout& l = reviewLayout();
    EXPECT_EQ(l.DispTrackLeft.size(), size_t(ReviewLayout::MaxColumns + 1));
    EXPECT_EQ(l.TrackHit, 0);

    t.DisplayLogCount = 3;
    t.Track[2].DispName = "Gamma";
    l.TrackHit = 2;
    platform::resetAllState();
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
    EXPECT_TRUE(reviewDisplayTable().Track[2].DispName.isEmpty());
    EXPECT_EQ(reviewLayout().TrackHit, 0);
}

// A track copied whole carries every field, the ones the drawing ignores included.
TEST_F(ReviewTableShapeTest, TrackCopiesEveryField) {
    ReviewTrack a;
    a.DispName = "Res";
    a.DispFilter = 7;
    a.ChanCalRightSet = 12.5f;
    a.DispLabel = "ohm-m";
    ReviewTrack b = a;
    EXPECT_EQ(a, b);
    b.DispFilter = 0;
    EXPECT_NE(a, b);
}
