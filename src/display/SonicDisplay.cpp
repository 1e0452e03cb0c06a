#include "display/SonicDisplay.h"

#include <algorithm>
#include <cmath>

#include "platform/GdiObjects.h"
#include "platform/SharedState.h"
#include "runs/RunState.h"

SonicDisplayState& sonicDisplayState() {
    return platform::ownedState<SonicDisplayState>();
}

namespace {

qint32 rounded(float value) {
    return qint32(std::nearbyint(value));  // halves to even
}

// One waveform; every intermediate is held as a 32-bit float. Returns the peak.
float filterWaveform(const SonicWaveformPair& in, SonicWaveformPair& out, int w, int samples) {
    float xp = 0.0f;
    float yp = 0.0f;
    float s = 0.0f;
    for (int i = 1; i <= samples; ++i) {
        const float x = float(in(w, i));
        if (i == 1) {
            xp = x;
            yp = 0.0f;
        }
        const float y = float((double(x) - double(xp)) + 0.9 * double(yp));
        xp = x;
        yp = y;
        if (i == 1) s = y;
        const float z = float(double(y) - (double(y) - double(s)) * 0.89);
        out(w, i) = rounded(z);
        s = z;
    }
    float peak = 0.0f;
    for (int i = samples; i >= 1; --i) {
        const float v0 = float(out(w, i));
        const float v = float(double(v0) - (double(v0) - double(s)) * 0.89);
        out(w, i) = rounded(v);
        s = v;
        if (std::fabs(v) > peak) peak = std::fabs(v);
    }
    return peak;
}

}  // namespace

void FilterSonicWaveforms() {
    SonicDisplayState& d = sonicDisplayState();
    // The arrays hold 2000 samples a waveform: a larger sample count reads and writes no further.
    const int samples = std::clamp<int>(runState().SonicSampleCount, 0, SonicWaveformPair::MaxSamples);
    const SonicWaveformPair& in = decodedScan().SonicWaveforms;
    d.SonicPeakNear = filterWaveform(in, d.SonicFiltered, 1, samples);
    d.SonicPeakFar = filterWaveform(in, d.SonicFiltered, 2, samples);
}

void setupsoniccolours() {
    OneBased<qint32, 40>& p = sonicDisplayState().SonicPalette;
    using platform::RGB;
    for (int i = 1; i <= 10; ++i) {
        p(i) = qint32(RGB(0, 25 * i, 250));
        p(10 + i) = qint32(RGB(0, 250, 250 - 25 * i));
        p(20 + i) = qint32(RGB(25 * i, 250, 0));
        p(30 + i) = qint32(RGB(250, 250 - 25 * i, 0));
    }
}
