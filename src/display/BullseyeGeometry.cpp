/*
 * Turns offsets and depths into picture coordinates, and depth windows into index ranges, for the
 * review and the live bullseye. A layout computed from the picture's size is handed to each
 * placing function, and depthDrop is measured down from the y that topDiscPlace gives. The window
 * searches need no layout. Nothing here keeps state, and only the review's store search reads any
 * from elsewhere.
 */
#include "display/BullseyeGeometry.h"

#include <algorithm>
#include <cmath>

#include "datafiles/LoadedLogStore.h"
#include "platform/ErrorTrap.h"
#include "platform/Format.h"
#include "platform/HeldPixel.h"
#include "platform/Numbers.h"

namespace {

int R(double value) {
    return platform::heldPixel(value);
}

// Five ring steps plus a margin fill a quarter of the width, so the outer ring stays inside its
// half. A review picture of 800 by 600 gets Cx 200, Cy 270, u 34, Px 590, Ty 60, By 480, v 30 and
// L = 480 + 5 * 30 * 0.25 = 517.5.
BullseyeLayout layout(float W, float H, double cyLift, double uMargin, double vMargin,
                      double byShare) {
    BullseyeLayout l;
    l.W = W;
    l.H = H;
    l.Cx = R(0.25 * W);
    l.Cy = R(0.5 * H - cyLift);
    l.u = float((0.25 * W - uMargin) / 5);
    l.Px = R(0.75 * W - 10);
    l.Ty = R(0.1 * H);
    l.By = R(byShare * H);
    l.v = float((0.25 * W - vMargin) / 5);
    l.L = float(l.By + 5.0 * l.v * l.k);
    return l;
}

}  // namespace

BullseyeLayout bullseyeReviewLayout(float width, float height) {
    return layout(width, height, 30, 30, 50, 0.8);
}

BullseyeLayout bullseyeLiveLayout(float width, float height) {
    return layout(width, height, 0, 5, 30, 0.75);
}

BullseyePlace planPlace(const BullseyeLayout& l, float S, float E, float N) {
    if (S == 0) return {};
    return {true, l.Cx + double(l.u) * E / S, l.Cy - double(l.u) * N / S};
}

// The offset towards the far side moves a point up by the squashed scale, the other offset moves
// it across. With East far, north lies to the left, so N is subtracted from x; the sides must
// agree with bullseyeLabels.
BullseyePlace topDiscPlace(const BullseyeLayout& l, const QString& F, float S, float E, float N) {
    if (S == 0) return {};
    const double across = double(l.v) / S;
    const double up = double(l.k) * l.v / S;
    if (F == QLatin1String("North")) return {true, l.Px + across * E, l.Ty - up * N};
    if (F == QLatin1String("South")) return {true, l.Px - across * E, l.Ty + up * N};
    if (F == QLatin1String("East")) return {true, l.Px - across * N, l.Ty - up * E};
    if (F == QLatin1String("West")) return {true, l.Px + across * N, l.Ty + up * E};
    return {};
}

// Linear and not clamped: a depth above the window gives a negative drop, one below it more than
// By - Ty.
double depthDrop(const BullseyeLayout& l, float Ds, float De, float D) {
    if (De == Ds) return 0;
    return (double(D) - Ds) * (l.By - l.Ty) / (double(De) - Ds);
}

BullseyeLabels bullseyeLabels(const QString& F) {
    const QString far = F.trimmed();
    if (far == QLatin1String("North")) return {far, "West", "East"};
    if (far == QLatin1String("South")) return {far, "East", "West"};
    if (far == QLatin1String("East")) return {far, "North", "South"};
    if (far == QLatin1String("West")) return {far, "South", "North"};
    return {far, far, far};
}

QString ringSizeText(float S) {
    return "Ring size " + Format(S, "##0.0") + " metres";
}

QString depthRangeText(float Ds, float De) {
    return "Depth range " + Format(Ds, "###0.0") + " to " + Format(De, "###0.0") + " metres";
}

BullseyeWindow bullseyeReviewWindow(const float* depths, qint32 count, float startDepth,
                                    float endDepth) {
    BullseyeWindow w;
    if (count <= 0) return w;  // nothing to read, and nothing in the window
    for (qint32 i = 1; i <= count; ++i)
        if (depths[i - 1] <= startDepth) w.StartIndex = i;
    // The search stopped on the last scan at or above the start depth, so the window opens one
    // further on. Depths 0, 1, 2, 3 with start depth 1 find scan 2 and open at scan 3.
    if (depths[0] != startDepth) ++w.StartIndex;
    w.EndIndex = count;
    for (qint32 i = 1; i <= count; ++i)
        if (depths[i - 1] <= endDepth) w.EndIndex = i;
    // Dividing by 50.0 keeps the fraction for the rounding: a span of 180 gives 3.6 and a step of
    // 4, a span of 60 gives 1.2 and still draws every scan.
    if (w.EndIndex - w.StartIndex > 50) w.IndexStep = R((w.EndIndex - w.StartIndex) / 50.0);
    return w;
}

void GetBullseyeReviewDepthIndex(float StartDepth, float EndDepth, qint32& StartIndex,
                                 qint32& EndIndex, qint32& IndexStep) {
    const platform::RoutineScope routineScope("Logdisplay1-GetBullseyeReviewDepthIndex");
    const LoadedLogStore& st = loadedLogStore();
    const BullseyeWindow w =
        bullseyeReviewWindow(st.logDataColumn(1, 1), st.ScanCount, StartDepth, EndDepth);
    StartIndex = w.StartIndex;
    EndIndex = w.EndIndex;
    IndexStep = w.IndexStep;
}

void GetBullseyeDepthIndex(const float* depths, qint32 count, float startDepth, float endDepth,
                           qint32& startIndex, qint32& endIndex) {
    const platform::RoutineScope routineScope("Logdisplay1-GetBullseyeDepthIndex");
    const auto D = [depths](qint32 k) { return depths[k - 1]; };
    // A single point, or equal first and last depths, counts as logging upwards.
    const bool rising = D(1) < D(count);
    // Logging downwards the window opens at the start depth, logging upwards at the end depth.
    const float nearEdge = rising ? startDepth : endDepth;
    const float farEdge = rising ? endDepth : startDepth;
    const auto within = [rising](float depth, float edge) {
        return rising ? depth <= edge : depth >= edge;
    };
    startIndex = 1;
    for (qint32 k = 1; k <= count; ++k)
        if (within(D(k), nearEdge)) startIndex = k;
    // Depths 30, 20, 10, 0 with a window from 5 to 20 find point 2 on the near edge and open at
    // point 3. When no point qualifies the index stays 1 and the first point is kept.
    if (startIndex > 1 && D(1) != nearEdge) ++startIndex;
    endIndex = count;
    for (qint32 k = 1; k <= count; ++k)
        if (within(D(k), farEdge)) endIndex = k;
}
