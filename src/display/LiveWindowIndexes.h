#pragma once
// The live display draws only the scans inside the depth or time window on the screen. These
// searches find the stretch of the live rings, or of the monitor trace, that the window covers.
// They read the rings and the trace and write nothing but their results.
//
// Keys are whole numbers in thousandths, rounded halves to even: a ring scan's depth key is
// depth (m) x 1000 x DepthUnitFactor (thousandths of the display unit), its time key the run time
// (0.0001 s) / 10 (thousandths of a second); a trace point's key is its depth key. The window top
// is the smaller bound, the window bottom the larger, in the same unit.
//
// The start slot is the end of the stretch nearer the window top, the end slot the end nearer the
// bottom. Logging downwards (and always in time) the stretch runs forward (slot numbers growing,
// 2000 followed by 1) from the start slot to the end slot; logging upwards forward from the end
// slot to the start slot. The slot count counts its slots, both ends included. An empty ring gives
// 0, 0, 0.

#include <QtGlobal>

// The ring slots of a depth window, with a margin of 3 metres above the window only.
void GetLogStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startSlot, qint16& endSlot,
                         qint16& slotCount);
// The ring slots of a time window (no margin; time only grows, so the direction plays no part).
void GetTimeLogStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startSlot,
                             qint16& endSlot, qint16& slotCount);
// The monitor trace points of a depth window: from the start point to the end point. The trace
// is in increasing depth, so the points are found by halving rather than by walking from point 1.
void GetMonitorStartEndIndex(qint32 windowTop, qint32 windowBottom, qint16& startPoint,
                             qint16& endPoint);

// The depth key of a depth in metres with the display's unit factor.
qint32 depthKey(float metres);
