/*
 * Feeds a ramp of scans into the live rings and checks the smoothed rings against means worked out
 * from the same ramp. The log table says which channel each log shows and how wide its smoothing
 * is, so it is filled before the scans that it should affect. Two of the tests add scans through
 * ringAddScan and make no filter call of their own; the empty ring is the one case that calls the
 * filter directly. Raw and calibrated rings are checked side by side.
 */
#include "display/LiveFilter.h"

#include "runs/LiveRingUpdates.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveDisplayTable.h"
#include "state/LiveRings.h"
#include "support/TarvikTest.h"

namespace {

constexpr int Channels = 6;

// Channel c of scan i reads 10000 c + i (raw) and twice that (calibrated).
float rawValue(int channel, int scan) {
    // On a ramp, a trailing mean equals the value at the middle of its stretch, so a wrong width
    // shows at once: scans 4 to 10 of channel 5 give 50007. The step of 10000 keeps channels apart
    // for runs of up to 2002 scans.
    return 10000.0f * float(channel) + float(scan);
}

void addScans(int from, int to) {
    DecodedScan& s = decodedScan();
    s.ScanChannels = Channels;
    // Both ends count, so a later call continues a run by starting at the next number.
    for (int i = from; i <= to; ++i) {
        linkState().CurrentDepth = 0.01f * float(i);
        s.RunTime = 500 * i;
        for (int c = 1; c <= Channels; ++c) {
            s.ScanRaw(c) = rawValue(c, i);
            s.ScanCalibrated(c) = 2.0f * rawValue(c, i);
        }
        s.ScanAux = i % 7;
        ringAddScan();
    }
}

void showLogs(const std::vector<int>& channels, const std::vector<int>& widths) {
    // The table counts from 1 and the vectors from 0. Widths needs an entry for each channel,
    // since the index is not checked.
    LiveDisplayTable& t = liveDisplayTable();
    t.AcqLogCount = qint16(channels.size());
    for (size_t k = 0; k < channels.size(); ++k) {
        t.AcqLogChannel(int(k + 1)) = qint16(channels[k]);
        t.AcqLogFilter(int(k + 1)) = qint16(widths[k]);
    }
}

float newest(const std::vector<float>& ring, int channel) {
    // Rows 1 and 2 hold depth and time, so channel 1 is in row 3.
    return LiveRings::cell(ring, channel + 2, liveRings().RingIndexFiltered);
}

}  // namespace

class LiveFilterTest : public TarvikTest {};

TEST_F(LiveFilterTest, TheNewestScanTakesTheMeanOfItsChannelsNewestValues) {
    struct Expect {
        int channel;
        int scans;  // the mean covers this many of the newest scans
    };
    struct Case {
        const char* name;
        std::vector<int> logChannels;
        std::vector<int> widths;
        int adds;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"width 0 copies", {1}, {0}, 5, {{1, 1}}},
        {"width 1 copies", {1}, {1}, 5, {{1, 1}}},
        {"first scan at width 7", {1}, {7}, 1, {{1, 1}}},
        {"third scan at width 7", {1}, {7}, 3, {{1, 3}}},
        // Scan 2002 sits in slot 2: slots 2, 1, 2000 ... 1996.
        {"wrapped ring at width 7", {1}, {7}, 2002, {{1, 7}}},
        // Slots 2000 ... 1986; nothing wraps before the ring is full.
        {"exactly 2000 scans at width 15", {1}, {15}, 2000, {{1, 15}}},
        // The EAL tool's first log shows sensor 5: its width smooths channel 5, not channel 1.
        {"a log showing another channel",
         {5, 1, 2, 3, 4, 6},
         {7, 0, 0, 0, 0, 0},
         10,
         {{5, 7}, {1, 1}, {6, 1}}},
        {"two logs of one channel take the larger width", {3, 3}, {3, 7}, 10, {{3, 7}, {1, 1}}},
        {"a channel no log shows is copied", {2}, {15}, 10, {{1, 1}, {2, 10}}},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty ring, so that scan 1 lands in slot 1 and the slots named
        // in the cases hold.
        ringReset();
        showLogs(c.logChannels, c.widths);
        addScans(1, c.adds);
        const LiveRings& r = liveRings();
        for (const Expect& e : c.expect) {
            double sum = 0;
            // With 2002 scans and a mean over 7, this sums scans 1996 to 2002, giving 11999 for
            // channel 1.
            for (int i = c.adds - e.scans + 1; i <= c.adds; ++i) sum += rawValue(e.channel, i);
            const float mean = float(sum / e.scans);
            EXPECT_FLOAT_EQ(newest(r.LiveRawFiltered, e.channel), mean)
                << c.name << ", channel " << e.channel;
            EXPECT_FLOAT_EQ(newest(r.LiveCalFiltered, e.channel), 2 * mean)
                << c.name << ", channel " << e.channel;
        }
    }
}

TEST_F(LiveFilterTest, AnEmptyRingIsLeftAsItIs) {
    showLogs({1, 2}, {7, 0});
    ringReset();
    decodedScan().ScanChannels = Channels;
    // A copy, since a reference would change along with the rings and the comparison could not
    // fail.
    const LiveRings before = liveRings();
    filteracquireddata();
    EXPECT_EQ(liveRings().LiveRawFiltered, before.LiveRawFiltered);
    EXPECT_EQ(liveRings().LiveCalFiltered, before.LiveCalFiltered);
}

TEST_F(LiveFilterTest, AWidthChangedDuringARunAppliesFromTheNextScanOn) {
    showLogs({1, 2}, {15, 15});
    addScans(1, 20);
    const LiveRings& r = liveRings();
    const std::vector<float> before = r.LiveRawFiltered;
    showLogs({1, 2}, {0, 15});
    addScans(21, 25);
    // Rows 3 and 4 are channels 1 and 2. Slots filled under the old width must keep their values.
    for (int slot = 1; slot <= 20; ++slot)
        for (int row = 3; row <= 4; ++row)
            EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, row, slot),
                      LiveRings::cell(before, row, slot));
    EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, 3, 25), rawValue(1, 25));
    EXPECT_FLOAT_EQ(LiveRings::cell(r.LiveRawFiltered, 4, 25), rawValue(2, 18));  // 11 ... 25

    // Depth, time and the auxiliary value are never smoothed.
    for (int slot = 1; slot <= 25; ++slot)
        for (int row : {1, 2, Channels + 3}) {
            EXPECT_EQ(LiveRings::cell(r.LiveRawFiltered, row, slot),
                      LiveRings::cell(r.LiveRaw, row, slot));
            EXPECT_EQ(LiveRings::cell(r.LiveCalFiltered, row, slot),
                      LiveRings::cell(r.LiveCalibrated, row, slot));
        }
}
