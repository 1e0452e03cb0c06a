#pragma once
// What the sonic displays draw from: the two waveforms of the last sonic scan cleaned for the
// screen, their peaks, and the colour table of the density display. The run file keeps the
// waveforms as received; these serve the screen only.

#include <QtGlobal>

#include "platform/Canvas.h"
#include "platform/OneBased.h"
#include "state/DecodedScan.h"

struct SonicDisplayState {
    // The filtered waveforms, indexed as the decoded ones: (1, j) near receiver, (2, j) far.
    SonicWaveformPair SonicFiltered;
    // The largest absolute filtered value of each waveform in the last scan (for autoscaling).
    float SonicPeakNear = 0.0f;
    float SonicPeakFar = 0.0f;
    // The 40 colours of the density display (red in the low byte): entry 20 stands for zero
    // amplitude, lower entries for negative and higher ones for positive amplitudes.
    OneBased<qint32, 40> SonicPalette;
    // The colour chosen for each sample of the two waveforms in the colour display.
    SonicWaveformPair SonicPixelColours;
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

// The live sonic record on the log picture: one row per call, the near receiver's waveform in the
// left panel (from 0.08 of the width) and the far one's in the right (from 0.58), 0.4 of the width
// each, with the depth in the left margin every few rows. The record lives only in the picture's
// own image: each call copies the picture above the sonic panel (frameHeight + 3 pixels at the
// foot) into its bitmap, adds the row and copies it back; once the rows reach their limit
// (`SonicMaxRowsTraces` or `SonicMaxRowsColour`) the record moves up a row per call and the new
// row takes the last place. `autoscale` (the panel's "Autoscale plot amplitudes") scales each
// waveform by its own peak instead of the receiver's amplitude.
struct SonicPicture {
    platform::Canvas& picture;
    int width;
    int height;
    int frameHeight;
    bool autoscale;
};
// Wiggle traces: a black trace about a light-red baseline, rows 15 pixels apart, a gain's worth
// of amplitude 30 pixels; depth labels on every second row.
void drawsonicwavelogs(const SonicPicture& p);
// Colour rows: each sample a 3-pixel column of the palette, a gain's worth reaching its ends;
// rows 3 pixels apart; depth labels on every eighth row.
void drawsonicdensitylogs(const SonicPicture& p);
