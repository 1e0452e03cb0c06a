#include "display/LiveWindowIndexes.h"

#include <cmath>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "equipment/MonitorTrace.h"
#include "platform/ErrorTrap.h"
#include "state/LiveRings.h"

namespace {

constexpr int Ring = LiveRings::UsedSlots;

// Rounds to the nearest whole number, halves to even (the default rounding of the machine).
double keyOf(double value) {
    return std::nearbyint(value);
}

int forward(int slot) {
    return slot == Ring ? 1 : slot + 1;
}
int backward(int slot) {
    return slot == 1 ? Ring : slot - 1;
}

struct Walk {
    int slot;
    int visits;
};

// Walks the ring from `slot` (forward or backward, wrapping) while the slot's key is below
// `bound`, visiting each held scan at most once: it ends on the first slot at or above the
// bound, or on the last slot it may visit.
template <class Key>
Walk walk(int slot, bool ahead, double bound, int held, const Key& key) {
    int visits = 1;
    double k = key(slot);
    while (k < bound && visits < held) {
        slot = ahead ? forward(slot) : backward(slot);
        k = key(slot);
        ++visits;
    }
    return {slot, visits};
}

// Both ring searches: the start walk against `startBound` (stepping back one slot towards where
// it began when it moved), the end walk against the window bottom.
template <class Key>
void searchRing(double startBound, qint32 windowBottom, bool up, qint16& startSlot, qint16& endSlot,
                qint16& slotCount, const Key& key) {
    const LiveRings& r = liveRings();
    const int held = r.held();
    if (held < 1) {
        startSlot = 0;
        endSlot = 0;
        slotCount = 0;
        return;
    }
    const int from = up ? r.RingIndexFiltered : r.RingIndex;
    const bool ahead = !up;
    Walk s = walk(from, ahead, startBound, held, key);
    if (s.visits > 1) s.slot = ahead ? backward(s.slot) : forward(s.slot);
    const Walk e = walk(from, ahead, double(windowBottom), held, key);
    startSlot = qint16(s.slot);
    endSlot = qint16(e.slot);
    const int older = up ? e.slot : s.slot;
    const int newer = up ? s.slot : e.slot;
    slotCount = qint16(newer >= older ? newer - older + 1 : Ring + 1 - older + newer);
}

}  // namespace

qint32 depthKey(float metres) {
    return qint32(keyOf(double(metres) * 1000.0 * settings().DepthUnitFactor));
}

void GetLogStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startSlot, qint16& endSlot,
                         qint16& slotCount) {
    static const QString routine = QStringLiteral("Logdisplay1-GetLogStartEndIndex");
    const platform::RoutineScope routineScope(routine);
    const double factor = settings().DepthUnitFactor * 1000.0;
    const float* depth = liveRings().LiveRaw.data();  // row 1 of slot s at (s - 1) x 20
    auto key = [depth, factor](int slot) {
        return keyOf(double(depth[(slot - 1) * LiveRings::Rows]) * factor);
    };
    // Curves are drawn from 3 metres above the window, so that they enter it from its top edge.
    const double startBound = keyOf(windowTop - 3000.0 * settings().DepthUnitFactor);
    searchRing(startBound, windowBottom, equipmentState().LogDirection == LogDirection::Up,
               startSlot, endSlot, slotCount, key);
}

void GetTimeLogStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startSlot,
                             qint16& endSlot, qint16& slotCount) {
    // Error reports name the depth search for both.
    static const QString routine = QStringLiteral("Logdisplay1-GetLogStartEndIndex");
    const platform::RoutineScope routineScope(routine);
    const float* time = liveRings().LiveRaw.data() + 1;  // row 2
    auto key = [time](int slot) {
        return keyOf(double(time[(slot - 1) * LiveRings::Rows]) / 10.0);
    };
    searchRing(double(windowTop), windowBottom, false, startSlot, endSlot, slotCount, key);
}

void GetMonitorStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startPoint,
                             qint16& endPoint) {
    static const QString routine = QStringLiteral("Logdisplay1-GetMonitorStartEndIndex");
    const platform::RoutineScope routineScope(routine);
    const MonitorTraceState& m = monitorTraceState();
    const int count = std::max<int>(m.MonitorCount, 1);
    const double factor = settings().DepthUnitFactor * 1000.0;
    auto key = [&m, factor](int point) { return keyOf(double(m.MonitorTrace(1, point)) * factor); };
    // The first point from point 1 whose key is at or above the bound, or the last point when
    // none is. A walk from point 1 takes the same point: the keys grow with the point number.
    auto firstAtOrAbove = [&](double bound) {
        int low = 1;
        int high = count;  // the answer lies in low..high
        while (low < high) {
            const int mid = low + (high - low) / 2;
            if (key(mid) < bound) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        return low;
    };
    startPoint = qint16(std::max(firstAtOrAbove(double(windowTop)) - 1, 1));
    endPoint = qint16(firstAtOrAbove(double(windowBottom)));
}
