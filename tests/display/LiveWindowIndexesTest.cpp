#include "display/LiveWindowIndexes.h"

#include <random>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "equipment/MonitorTrace.h"
#include "runs/LiveRingUpdates.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/LiveRings.h"
#include "support/TarvikTest.h"

namespace {

// A run of `adds` scans: scan i at 0.1 i metres going down, 1000 - 0.1 i going up (depth keys
// 100 i and 100 (10000 - i) in metres), at the run time 1000 i (time key 100 i).
void run(int adds, bool up) {
    ringReset();
    equipmentState().LogDirection = up ? LogDirection::Up : LogDirection::Down;
    decodedScan().ScanChannels = 1;
    for (int i = 1; i <= adds; ++i) {
        linkState().CurrentDepth = float(up ? 10000 - i : i) / 10.0f;
        decodedScan().RunTime = 1000 * i;
        ringAddScan();
    }
}

struct Found {
    int start, end, count;
    bool operator==(const Found&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Found& f) {
    return os << f.start << ", " << f.end << ", " << f.count;
}

Found depthSearch(qint32 top, qint32 bottom) {
    qint16 s = -1, e = -1, n = -1;
    GetLogStartEndIndex(top, bottom, s, e, n);
    return {s, e, n};
}

Found timeSearch(qint32 top, qint32 bottom) {
    qint16 s = -1, e = -1, n = -1;
    GetTimeLogStartEndIndex(top, bottom, s, e, n);
    return {s, e, n};
}

// The trace's points as a walk from point 1 finds them.
std::pair<int, int> walkTrace(qint32 top, qint32 bottom) {
    const MonitorTraceState& m = monitorTraceState();
    auto key = [&m](int j) { return depthKey(m.MonitorTrace(1, j)); };
    int j = 1;
    while (key(j) < top && j < m.MonitorCount) ++j;
    const int start = std::max(j - 1, 1);
    j = 1;
    while (key(j) < bottom && j < m.MonitorCount) ++j;
    return {start, j};
}

std::pair<int, int> traceSearch(qint32 top, qint32 bottom) {
    qint16 s = -1, e = -1;
    GetMonitorStartEndIndex(top, bottom, s, e);
    return {s, e};
}

void loadTrace(const std::vector<float>& metres) {
    MonitorTraceState& m = monitorTraceState();
    m.MonitorCount = qint16(metres.size());
    for (size_t j = 0; j < metres.size(); ++j) m.MonitorTrace(1, int(j + 1)) = metres[j];
}

}  // namespace

class LiveWindowIndexesTest : public TarvikTest {};

TEST_F(LiveWindowIndexesTest, TheRingSearchesFindTheWindowsStretch) {
    struct Case {
        const char* name;
        int adds;
        bool up;
        bool time;
        qint32 top, bottom;
        Found found;
    };
    const Case cases[] = {
        {"empty ring", 0, false, false, 0, 99999, {0, 0, 0}},
        {"empty ring in time", 0, false, true, 0, 99999, {0, 0, 0}},
        {"one scan", 1, false, false, 50000, 60000, {1, 1, 1}},
        {"one scan upwards", 1, true, false, 0, 10, {1, 1, 1}},
        {"one scan in time", 1, false, true, 50000, 60000, {1, 1, 1}},
        // Everything above the window: the last two scans, and no walk passes 2000 slots.
        {"all above the window", 4500, false, false, 900000, 950000, {499, 500, 2}},
        {"all at or below the window", 4500, false, false, 1000, 2000, {501, 501, 1}},
        // Oldest in slot 1500: scan 1901 is the first at the margin (3000 above the top),
        // scan 2200 (slot 200) the first at the bottom.
        {"across the wrap", 3499, false, false, 193100, 220000, {1900, 200, 301}},
        {"margin in slot 1 after the wrap", 3499, false, false, 203100, 220000, {2000, 200, 201}},
        {"in time, the top in slot 1 after the wrap",
         3499,
         false,
         true,
         200100,
         220000,
         {2000, 200, 201}},
        // Upwards the walks go back from the newest (slot 1499); the start walk stops in slot 2000
        // (scan 2000) and steps forward to slot 1; the end walk stops at scan 1600.
        {"upwards, stopping in slot 2000", 3499, true, false, 803000, 840000, {1, 1600, 402}},
        {"upwards while the ring fills", 100, true, false, 997000, 998000, {61, 20, 42}},
    };
    for (const Case& c : cases) {
        run(c.adds, c.up);
        const Found f = c.time ? timeSearch(c.top, c.bottom) : depthSearch(c.top, c.bottom);
        EXPECT_EQ(f, c.found) << c.name;
    }
}

TEST_F(LiveWindowIndexesTest, KeysAreThousandthsRoundedHalfToEven) {
    EXPECT_EQ(depthKey(10.0f), 10000);
    settings().DepthUnitFactor = 3.28084;
    EXPECT_EQ(depthKey(10.0f), 32808);
    EXPECT_EQ(depthKey(100.0f), 328084);

    // Feet: a scan at 10.0 m is at 32808, the bottom of a window ending there.
    run(3, false);
    LiveRings& r = liveRings();
    LiveRings::cell(r.LiveRaw, 1, 2) = 10.0f;
    EXPECT_EQ(depthSearch(-50000, 32808).end, 2);
    EXPECT_EQ(depthSearch(-50000, 32809).end, 3);

    // A run time of 123456 has the key 12346: a window from there starts one scan before it.
    LiveRings::cell(r.LiveRaw, 2, 1) = 100000;
    LiveRings::cell(r.LiveRaw, 2, 2) = 123456;
    LiveRings::cell(r.LiveRaw, 2, 3) = 130000;
    EXPECT_EQ(timeSearch(12346, 20000).start, 1);
    EXPECT_EQ(timeSearch(12347, 20000).start, 2);
}

TEST_F(LiveWindowIndexesTest, TheMonitorTracePointsOfTheWindow) {
    struct Case {
        const char* name;
        std::vector<float> metres;
        qint32 top, bottom;
        std::pair<int, int> points;
    };
    const Case cases[] = {
        {"starts in the window", {20, 21, 22, 23}, 10000, 21500, {1, 3}},
        {"wholly above the window", {1, 2, 3, 4, 5}, 10000, 20000, {4, 5}},
        {"one point", {50}, 10000, 20000, {1, 1}},
        {"no trace", {}, 10000, 20000, {1, 1}},
        {"across the window", {1, 2, 3, 4, 5, 6}, 2500, 4000, {2, 4}},
    };
    for (const Case& c : cases) {
        loadTrace(c.metres);
        EXPECT_EQ(traceSearch(c.top, c.bottom), c.points) << c.name;
    }
    // Feet: a point at 100.0 m lies inside the window from 300 to 400 feet.
    settings().DepthUnitFactor = 3.28084;
    loadTrace({90.0f, 100.0f, 125.0f});
    EXPECT_EQ(traceSearch(300000, 400000), std::make_pair(1, 3));
    EXPECT_EQ(traceSearch(328084, 328085), std::make_pair(1, 3));
    EXPECT_EQ(traceSearch(328085, 400000), std::make_pair(2, 3));
}

TEST_F(LiveWindowIndexesTest, TheMonitorSearchFindsWhatAWalkFromPointOneFinds) {
    std::mt19937 random(17);
    std::uniform_real_distribution<float> step(0.0f, 0.3f);
    std::uniform_int_distribution<int> length(1, 3000);
    for (int trace = 0; trace < 300; ++trace) {
        settings().DepthUnitFactor = trace % 3 == 0 ? 3.28084 : 1.0;
        std::vector<float> metres;
        float d = float(trace % 7) - 2.0f;
        const int n = length(random);
        for (int j = 0; j < n; ++j) {
            // Runs of equal depths too, where the first of them must be found.
            if (random() % 5 != 0) d += float(int(step(random) * 100)) / 100.0f;
            metres.push_back(d);
        }
        loadTrace(metres);
        const qint32 deepest = depthKey(metres.back());
        std::uniform_int_distribution<qint32> bound(-3000, deepest + 3000);
        for (int w = 0; w < 20; ++w) {
            qint32 top = bound(random);
            qint32 bottom = bound(random);
            if (w % 4 == 0) top = depthKey(metres[size_t(random() % size_t(n))]);
            if (top > bottom) std::swap(top, bottom);
            ASSERT_EQ(traceSearch(top, bottom), walkTrace(top, bottom))
                << "trace " << trace << " of " << n << " points, window " << top << " to "
                << bottom;
        }
    }
}
