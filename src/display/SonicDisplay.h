#pragma once
// What the sonic displays draw from: the two waveforms of the last sonic scan cleaned for the
// screen, their peaks, and the colour table of the density display. The run file keeps the
// waveforms as received; these serve the screen only.

#include <QtGlobal>

#include "platform/OneBased.h"
#include "link/DecodedScan.h"

struct SonicDisplayState {
    // The filtered waveforms, indexed as the decoded ones: (1, j) near receiver, (2, j) far.
    SonicWaveformPair SonicFiltered;
    // The largest absolute filtered value of each waveform in the last scan (for autoscaling).
    float SonicPeakNear = 0.0f;
    float SonicPeakFar = 0.0f;
    // The 40 colours of the density display (red in the low byte): entry 20 stands for zero
    // amplitude, lower entries for negative and higher ones for positive amplitudes.
    OneBased<qint32, 40> SonicPalette;
};

SonicDisplayState& sonicDisplayState();

// Cleans both waveforms of the last sonic scan (`SonicWaveforms`, samples 1 to SonicSampleCount,
// at most the 2000 the arrays hold) into `SonicFiltered`: a first-order high-pass takes away the
// slowly varying offset, then a first-order smoothing runs forwards and once more backwards, so
// that the smoothing shifts no arrival in time. The peaks are those of the backward pass. With no
// samples the output is left as it was and both peaks are 0.
void FilterSonicWaveforms();

// Fills `SonicPalette` with four ramps of ten: blue to cyan, cyan to green, green to yellow,
// yellow to red, each channel stepping by 25 (never above 250).
void setupsoniccolours();
