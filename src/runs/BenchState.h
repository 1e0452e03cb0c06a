#pragma once
// The state of the bench acquisitions the calibration workbench drives: the readings of the test
// run (`BenchData`, the rows shown from `BenchCount` to the newest `BenchIndex`), the variations
// of the last calibration reading, the thresholds of the last sweep and their mean values, whether
// the tool on the bench is powered and warmed up by a calibration reading (the next reading then
// skips the warm-up, and closing the workbench powers the tool down), and whether a threshold
// sweep goes on.

#include <QtGlobal>

#include <vector>

#include "platform/OneBased.h"

struct BenchState {
    static constexpr int Channels = 20;
    static constexpr int Kinds = 3;
    static constexpr int Rows = 2010;
    // Rows 1 to 2000 are used; the counter then starts again at row 1.
    static constexpr int RowsUsed = 2000;
    static constexpr int MaxReadings = 210;
    static constexpr int MaxThresholdSteps = 100;

    // (c, k, i): channel c's raw value (k 1), its calibrated value (k 2) and the count of scan
    // field c (k 3) of row i.
    float& BenchData(int c, int k, int i);
    float BenchData(int c, int k, int i) const;
    // Rows 1.. of (c, k), row 1 first.
    const float* series(int c, int k) const;
    qint16 BenchCount = 0;
    qint16 BenchIndex = 0;
    // Count fields of the last scan the test run read.
    qint16 BenchFields = 0;

    OneBased<float, 10> CalibVariations;
    bool CalibToolWarmedUp = false;

    OneBased<qint16, MaxThresholdSteps> ThresholdSteps;
    OneBased<float, MaxThresholdSteps> ThresholdValues;
    bool ThresholdRunning = false;

  private:
    static int offset(int c, int k, int i);
    std::vector<float> data_ = std::vector<float>(size_t(Channels * Kinds * Rows), 0.0f);
};

BenchState& benchState();
