/*
 * Checks how decoded scans are added to four live rings of 2000 slots each. Each test puts a
 * made-up scan into the shared decoded-scan and link state, then calls an add that takes no
 * arguments and copies that state into the next slot of every ring. The tests then read the slots
 * back by row and slot, both counted from 1, along with the ring indexes and counters. Because the
 * state is shared, a scan has to be decoded before each add, and the counters reset between cases.
 */
#include "runs/LiveRingUpdates.h"
#include "state/LiveRings.h"

#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "support/TarvikTest.h"

namespace {

// The decoded scan of `channels` channels at `depth`: raw value 10 x channel + depth, calibrated
// value its double, auxiliary value aux.
void decode(float depth, int channels, qint32 aux = 0, qint32 runTime = 0) {
    DecodedScan& s = decodedScan();
    linkState().CurrentDepth = depth;
    s.RunTime = runTime;
    // Keeps the full count even when the loop below stops at MaxChannels, so the add under test
    // has to do its own limiting.
    s.ScanChannels = qint16(channels);
    for (int c = 1; c <= std::min(channels, DecodedScan::MaxChannels); ++c) {
        s.ScanRaw(c) = 10.0f * float(c) + depth;
        s.ScanCalibrated(c) = 2.0f * s.ScanRaw(c);
    }
    s.ScanAux = aux;
}

std::vector<std::vector<float>*> allRings() {
    LiveRings& r = liveRings();
    return {&r.LiveRaw, &r.LiveCalibrated, &r.LiveRawFiltered, &r.LiveCalFiltered};
}

}  // namespace

class LiveRingsTest : public TarvikTest {};

TEST_F(LiveRingsTest, IndexesFollowTheFillThenWrapRule) {
    struct Case {
        int adds;
        int oldest;
        int newest;
    };
    // RingIndex is the oldest slot and RingIndexFiltered the newest. After 4500 adds the newest is
    // 4500 - 2 x 2000 = 500, so the oldest is the one after it, 501.
    const Case cases[] = {
        {1, 1, 1}, {2000, 1, 2000}, {2001, 2, 1}, {4000, 1, 2000}, {4500, 501, 500}};
    for (const Case& c : cases) {
        ringReset();
        for (int i = 1; i <= c.adds; ++i) {
            decode(float(i), 2);
            ringAddScan();
        }
        const LiveRings& r = liveRings();
        EXPECT_EQ(r.RingIndex, c.oldest) << c.adds << " adds";
        EXPECT_EQ(r.RingIndexFiltered, c.newest) << c.adds << " adds";
        EXPECT_EQ(r.RingCount, c.adds);
        // Still the first scan's depth after a wrap, when that scan's slot has been overwritten.
        EXPECT_EQ(r.FirstScanDepth, 1.0f);
        EXPECT_EQ(r.LastScanDepth, float(c.adds));
        // The newest slot holds the last scan.
        EXPECT_EQ(LiveRings::cell(r.LiveRaw, 1, c.newest), float(c.adds));
    }
}

TEST_F(LiveRingsTest, AScanWritesItsOwnRowsOnlyAndTheResetKeepsTheContents) {
    struct Case {
        int channels;
        int auxRow;       // where the auxiliary value goes
        int lastWritten;  // rows above it keep what they held
    };
    // A slot has room for 17 channels beside depth, time and the auxiliary value.
    const Case cases[] = {{5, 8, 8}, {17, 20, 20}, {19, 20, 20}};
    for (const Case& c : cases) {
        ringReset();
        // No value written below is negative, so a -7 found afterwards marks a row the add left
        // alone.
        for (std::vector<float>* ring : allRings())
            for (int row = 1; row <= LiveRings::Rows; ++row) LiveRings::cell(*ring, row, 1) = -7.0f;
        decode(12.5f, c.channels, 42, 30000);
        ringAddScan();
        const LiveRings& r = liveRings();
        for (const std::vector<float>* ring : allRings()) {
            EXPECT_EQ(LiveRings::cell(*ring, 1, 1), 12.5f);
            EXPECT_EQ(LiveRings::cell(*ring, 2, 1), 30000.0f);
            EXPECT_EQ(LiveRings::cell(*ring, c.auxRow, 1), 42.0f) << c.channels;
            for (int row = c.lastWritten + 1; row <= LiveRings::Rows; ++row)
                EXPECT_EQ(LiveRings::cell(*ring, row, 1), -7.0f) << c.channels << " row " << row;
        }
        // With 5 channels the auxiliary row is 8, so channels 1 to 5 sit in rows 3 to 7; with 19,
        // channels 18 and 19 are dropped.
        for (int ch = 1; ch < c.auxRow - 2; ++ch) {
            EXPECT_EQ(LiveRings::cell(r.LiveRaw, ch + 2, 1), 10.0f * float(ch) + 12.5f);
            EXPECT_EQ(LiveRings::cell(r.LiveCalFiltered, ch + 2, 1),
                      2 * (10.0f * float(ch) + 12.5f));
        }
    }
    ringReset();
    const LiveRings& r = liveRings();
    EXPECT_EQ(r.RingIndex, 0);
    EXPECT_EQ(r.RingIndexFiltered, 0);
    EXPECT_EQ(r.RingCount, 0);
    EXPECT_EQ(LiveRings::cell(r.LiveRaw, 1, 1), 12.5f);
}

TEST_F(LiveRingsTest, TheSonicRunsAddWritesDepthAndTimeOnly) {
    LiveRings& r = liveRings();
    // The scan decoded next has four channels, so a full add would overwrite row 3.
    for (std::vector<float>* ring : allRings()) LiveRings::cell(*ring, 3, 1) = -7.0f;
    decode(3.25f, 4, 42, 500);
    ringAddDepthAndTime();
    EXPECT_EQ(r.RingCount, 1);
    EXPECT_EQ(r.RingIndexFiltered, 1);
    for (const std::vector<float>* ring : allRings()) {
        EXPECT_EQ(LiveRings::cell(*ring, 1, 1), 3.25f);
        EXPECT_EQ(LiveRings::cell(*ring, 2, 1), 500.0f);
        EXPECT_EQ(LiveRings::cell(*ring, 3, 1), -7.0f);
    }
}
