#include "link/SonicScan.h"

#include <algorithm>

#include "link/LinkLamps.h"
#include "link/LinkScreen.h"
#include "link/ScanDecoder.h"
#include "link/SonicStream.h"
#include "state/DecodedScan.h"
#include "state/LinkState.h"
#include "state/RunState.h"

void Vek_GetSonicValues(const OneBasedBuffer<qint32>& buffer) {
    DecodedScan& s = decodedScan();
    s.ScanToRecord = s.DepthPlausible = s.DepthInRange = s.DepthWarning = false;
    if (s.ScansReceived <= 2) return;

    ShowDataActivity(mainScreenLamps(), true);
    // A frame shorter than its sample count says decodes its missing bytes as 0.
    auto at = [&buffer](int k) { return buffer.byteOrZero(k); };
    auto word = [&at](int k) { return at(k) * 256 + at(k + 1); };
    LinkState& link = linkState();
    const int samples = runState().SonicSampleCount;
    const int p = 3 * samples;
    // The marks, as the stream read them to show the frame whole and in step.
    const SonicFrameMarks marks = sonicFrameMarks(buffer, samples);
    link.CurrentDepth = scandecode::depthMetres(marks.depth);
    s.ScanTimeStep = qint32(marks.timeStep);
    s.ToolVoltage = scandecode::twelveBitMeasure(marks.voltageWord, 2047, 0.0485);
    s.ToolCurrent = scandecode::twelveBitMeasure(marks.currentWord, 2047, 0.55);
    s.ScanAux = word(p + 10);
    link.VekLastStatus = marks.status;

    auto twelveBit = [](qint32 v) { return v > 2047 ? v - 4096 : v; };
    const int kept = std::clamp(samples, 0, SonicWaveformPair::MaxSamples);
    for (int j = 1; j <= kept; ++j) {
        const qint32 b1 = at(3 * j - 2), b2 = at(3 * j - 1), b3 = at(3 * j);
        s.SonicWaveforms(1, j) = twelveBit(b1 * 16 + b2 / 16);
        s.SonicWaveforms(2, j) = twelveBit((b2 % 16) * 256 + b3);
    }
    // Every decoded sonic scan is in range and recorded.
    s.ScanToRecord = s.DepthPlausible = s.DepthInRange = true;
}
