#pragma once
// What a run does to the live ring buffers (state/LiveRings.h): it resets them at its start and
// adds each scan it keeps with `ringAddScan` (the sonic run, which has no channels, with
// `ringAddDepthAndTime`).

// The reset each run does at its start: no scan held, both indexes 0. The slots keep what earlier
// runs left in them until they are written again.
void ringReset();

// Adds the scan just decoded (`CurrentDepth`, `RunTime`, `ScanChannels`, `ScanRaw`,
// `ScanCalibrated`, `ScanAux`): counts it, keeps the first and last depth, moves the indexes (the
// oldest slot stays 1 while the ring fills; once full both advance together and the newest scan
// overwrites the oldest), writes depth and time into all four rings, the channels into the raw
// and calibrated rings, smooths them into the filtered rings (`filteracquireddata`), and last
// writes the auxiliary value into all four.
void ringAddScan();

// The sonic run's add: counts the scan and writes its depth and time only; nothing is smoothed.
void ringAddDepthAndTime();
