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
    EXPECT_EQ(t.Track.size(), ReviewDisplayTable::MaxTracks);
    EXPECT_EQ(t.DisplayLogCount, 0);
    EXPECT_EQ(t.ReviewBackColour, 1);
    EXPECT_EQ(t.Track(8), ReviewTrack{});
    ReviewLayout& l = reviewLayout();
    EXPECT_EQ(l.DispTrackLeft.size(), ReviewLayout::MaxColumns);
    EXPECT_EQ(l.TrackHit, 0);

    t.DisplayLogCount = 3;
    t.Track(2).DispName = "Gamma";
    l.TrackHit = 2;
    platform::resetAllState();
    EXPECT_EQ(reviewDisplayTable().DisplayLogCount, 0);
    EXPECT_TRUE(reviewDisplayTable().Track(2).DispName.isEmpty());
    EXPECT_EQ(reviewLayout().TrackHit, 0);
}

// A position outside the table or the layout is a subscript fault, never a read or write past
// the arrays; the first and last positions are there.
TEST_F(ReviewTableShapeTest, APositionOutsideIsASubscriptFault) {
    ReviewDisplayTable& t = reviewDisplayTable();
    ReviewLayout& l = reviewLayout();
    for (int k : {0, ReviewDisplayTable::MaxTracks + 1}) {
        SCOPED_TRACE(k);
        EXPECT_EQ(faultNumberOf([&] { t.Track(k).DispColour = 3; }), platform::errSubscript);
    }
    for (int p : {0, ReviewLayout::MaxColumns + 1}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(faultNumberOf([&] { l.DispTrackWidth(p) = 5; }), platform::errSubscript);
        EXPECT_EQ(faultNumberOf([&] { (void)l.DispTrackPos(p); }), platform::errSubscript);
    }
    EXPECT_EQ(t.Track, ReviewDisplayTable{}.Track);
    EXPECT_EQ(l.DispTrackWidth, ReviewLayout{}.DispTrackWidth);
    EXPECT_EQ(faultNumberOf([&] { t.Track(ReviewDisplayTable::MaxTracks).DispColour = 3; }), 0);
    EXPECT_EQ(faultNumberOf([&] { l.DispTrackLeft(ReviewLayout::MaxColumns) = 5; }), 0);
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
