#pragma once
// The state of the bench acquisitions the calibration workbench drives: whether the tool on the
// bench is powered and warmed up by a calibration reading (the next reading then skips the
// warm-up, and closing the workbench powers the tool down), and whether a threshold test loops.

struct BenchState {
    bool CalibToolWarmedUp = false;
    bool ThresholdRunning = false;
};

BenchState& benchState();
