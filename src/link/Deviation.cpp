#include "link/Deviation.h"

#include <cmath>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "platform/Numbers.h"
#include "state/DecodedScan.h"
#include "state/LiveRings.h"
#include "state/RunState.h"

namespace deviation {

namespace {

// A stored component back to its value, in single precision.
float unscaled(float stored) {
    return float(double(stored) * 0.0001);
}

// asin and acos as the angle tables use them: through atan, with the argument kept at or below
// the square root of one half by the caller's choice of quadrant formula.
double arcSin(double x) {
    return std::atan(x / std::sqrt(1.0 - x * x));
}
double arcCos(double x) {
    return std::atan(-x / std::sqrt(1.0 - x * x)) + 2.0 * std::atan(1.0);
}

}  // namespace

float totalMagnetic(const ScanValues& raw) {
    const float x = unscaled(raw(1)), y = unscaled(raw(2)), z = unscaled(raw(3));
    const float root = float(std::sqrt(double(x * x + y * y + z * z)));
    return float(double(root) * 10000.0);
}

float inclination(const ScanValues& raw) {
    const float gx = unscaled(raw(4)), gy = unscaled(raw(5)), gz = unscaled(raw(6));
    const double pi = 4.0 * std::atan(1.0);
    double a;
    if (std::fabs(gx) > 0.0001f) {
        // The angle from the tool axis, brought into [0, 180). With gy = gz = 0 and gx negative
        // the quotient is -0, which stays -0 and reads as -90 degrees.
        double theta = std::atan(std::sqrt(double(gy * gy + gz * gz)) / double(gx)) * 180.0 / pi;
        if (theta < 0) theta += 180.0;
        a = theta * 10000.0;
    } else {
        a = 900000.0;
    }
    return float(a - 900000.0);
}

float azimuth(const ScanValues& raw, float declination) {
    const float mx = unscaled(raw(1)), my = unscaled(raw(2)), mz = unscaled(raw(3));
    const float gx = unscaled(raw(4)), gy = unscaled(raw(5)), gz = unscaled(raw(6));
    const float g = float(std::sqrt(double(gx * gx + gy * gy + gz * gz)));
    const float a = (gy * mz - gz * my) * g;
    const float b = (gy * gy + gz * gz) * mx - my * gx * gy - mz * gx * gz;
    const float r = float(std::sqrt(double(a * a + b * b)));
    if (r <= 0.0001f) return 3600000.0f;  // no horizontal field to take a direction from

    const double pi = 4.0 * std::atan(1.0);
    const double sinPhi = double(a / r), cosPhi = double(b / r);
    // The formula whose argument is the smaller in magnitude keeps away from the poles of the
    // roots; slightly negative A counts as non-negative.
    const bool useSin = std::fabs(b) > std::fabs(a);
    double phi;
    if (a > -0.0001f) {
        if (b > -0.0001f)
            phi = useSin ? arcSin(sinPhi) : arcCos(cosPhi);
        else
            phi = useSin ? pi - arcSin(sinPhi) : arcCos(cosPhi);
    } else {
        if (b < 0.0001f)
            phi = useSin ? pi - arcSin(sinPhi) : 2.0 * pi - arcCos(cosPhi);
        else
            phi = useSin ? 2.0 * pi + arcSin(sinPhi) : 2.0 * pi - arcCos(cosPhi);
    }
    return float((phi * 180.0 / pi + double(declination)) * 10000.0);
}

Step holeEastNorth(float azimuthStored, float inclinationStored, bool depthSampling,
                   float samplingInterval, bool logDirectionUp, qint32 ringCount) {
    const float pi = float(4.0 * std::atan(1.0));
    const float sign = logDirectionUp ? -1.0f : 1.0f;
    double h = 0.0;  // horizontal length of one depth sample, metres
    if (depthSampling) {
        const float incl = unscaled(inclinationStored);
        const float angle = pi * incl / 180.0f;
        h = double(samplingInterval) * 0.01 * double(sign) * std::cos(double(angle));
    }
    // The azimuth carries the declination and can leave [0, 360); bring it back so that every
    // sample adds its step to the hole path.
    float az = unscaled(azimuthStored);
    az = std::fmod(az, 360.0f);
    if (az < 0.0f) az += 360.0f;
    if (az >= 360.0f) az -= 360.0f;

    auto rad = [pi](float degrees) { return double(pi * degrees / 180.0f); };
    double e = 0.0, n = 0.0;
    if (az <= 90.0f) {
        e = h * std::sin(rad(az));
        n = h * std::cos(rad(az));
    } else if (az <= 180.0f) {
        e = h * std::cos(rad(az - 90.0f));
        n = -h * std::sin(rad(az - 90.0f));
    } else if (az <= 270.0f) {
        e = -h * std::sin(rad(az - 180.0f));
        n = -h * std::cos(rad(az - 180.0f));
    } else if (az <= 360.0f) {
        e = -h * std::cos(rad(az - 270.0f));
        n = h * std::sin(rad(az - 270.0f));
    }
    Step step;
    if (ringCount >= 3) {
        // A step beyond a Long (an absurd sampling interval, a value that is no number) is an
        // Overflow, as every conversion to a whole number is.
        step.east = CLng(e * 10000.0);
        step.north = CLng(n * 10000.0);
    }
    return step;
}

}  // namespace deviation

void CalcAzimuth(float& result) {
    result = deviation::azimuth(decodedScan().ScanRaw, runState().MagneticDeclination);
}

void CalcInclination(float& result) {
    result = deviation::inclination(decodedScan().ScanRaw);
}

void CalcTotalMag(float& result) {
    result = deviation::totalMagnetic(decodedScan().ScanRaw);
}

void CalcHoleEastNorth(qint32& east, qint32& north) {
    const auto& raw = decodedScan().ScanRaw;
    const deviation::Step step = deviation::holeEastNorth(
        raw(7), raw(8), settings().LoggingMethod == ::SamplingMethod::Depth,
        settings().SamplingInterval, equipmentState().LogDirection == LogDirection::Up,
        liveRings().RingCount);
    east = step.east;
    north = step.north;
}
