#pragma once
// The review display's column layout as last drawn: rewritten by every review redraw, read by the
// main screen's pointer handlers to find the track under the pointer.

#include <QtGlobal>

#include "platform/OneBased.h"

struct ReviewLayout {
    // Column positions run from 1 at the left. The setup window allows 6 logs, so depth and
    // lithology always fit in 8; two more places keep a table of 8 logs inside the arrays too.
    static constexpr int MaxColumns = 10;

    qint16 DepthTrackPos = 0;  // column of the depth (or time) track
    qint16 LithTrackPos = 0;   // column of the lithology column, 0 = none
    // Per column p (1 to MaxColumns): left edge, width, and right edge (left + width), in pixels.
    OneBased<qint32, MaxColumns> DispTrackLeft{};
    OneBased<qint32, MaxColumns> DispTrackWidth{};
    OneBased<qint32, MaxColumns> DispTrackPos{};
    // Number of columns of the last redraw: the logs, the depth column and the lithology column.
    qint16 ColumnCount = 0;
    // Track picked by the pointer on the picture; every redraw clears it.
    qint16 TrackHit = 0;
};

ReviewLayout& reviewLayout();
