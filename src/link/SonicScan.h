#pragma once
// Frames of the two-receiver sonic tool. The box sends them with no length byte: F = 3S + 24
// bytes, S samples per waveform (`SonicSampleCount`), high byte first.
//   3j-2..3j   sample j of both waveforms: b1 x 16 + b2 div 16 and (b2 mod 16) x 256 + b3,
//              each 12-bit (above 2047 less 4096)
//   3S+1..3S+3 depth count; 3S+4..3S+5 time step; 3S+6..3S+7 tool voltage; 3S+8..3S+9 tool
//   current; 3S+10..3S+11 auxiliary word; 3S+12..3S+13 unused; 3S+14 status; 10 more bytes.
// The sonic run takes a frame once its bytes show it whole and in step (SonicStream.h), counts it
// in `ScansReceived` and decodes it here; the first two frames of the run are not decoded.

#include <QtGlobal>

#include "platform/OneBasedBuffer.h"

// Buffer of the sonic run: byte k at element k, 1..5000.
constexpr int SonicFrameBufferBytes = 5000;

void Vek_GetSonicValues(const OneBasedBuffer<qint32>& buffer);
