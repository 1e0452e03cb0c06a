// The deviation tool's derived channels: total field, inclination, azimuth and the hole path.

#include <cmath>

#include "core/AppState.h"
#include "equipment/EquipmentState.h"
#include "link/Deviation.h"
#include "platform/ErrorTrap.h"
#include "state/DecodedScan.h"
#include "state/LiveRings.h"
#include "state/RunState.h"
#include "support/CaseNames.h"
#include "support/TarvikTest.h"

namespace {

class DeviationTest : public TarvikTest {
  protected:
    // Sets ScanRaw(1..6) from components given as real values (stored x 10000).
    static void components(double mx, double my, double mz, double gx, double gy, double gz) {
        auto& raw = decodedScan().ScanRaw;
        const double v[] = {mx, my, mz, gx, gy, gz};
        for (int i = 0; i < 6; ++i) raw(i + 1) = float(v[i] * 10000.0);
    }
};

TEST_F(DeviationTest, TotalFieldIsTheLengthOfTheMagneticVector) {
    components(0.3, 0.4, 0, 0, 0, 1);
    float result = 0;
    CalcTotalMag(result);
    EXPECT_FLOAT_EQ(result, 5000.0f);
}

TEST_F(DeviationTest, InclinationFromTheGravityComponents) {
    struct Case {
        double gx, gy, gz, degrees;
    } cases[] = {
        {0.5, 0.866, 0, -30.0},    // 60 degrees from the axis
        {-0.5, 0.866, 0, 30.0},    // 120 degrees
        {0.00005, 0.866, 0, 0.0},  // gx too small to divide by: 90 degrees
        {0.5, 0, 0, -90.0},
        {-0.5, 0, 0, -90.0},  // atan(-0) stays -0 and is not raised by 180
    };
    for (const Case& c : cases) {
        components(0, 0, 0, c.gx, c.gy, c.gz);
        float result = 1;
        CalcInclination(result);
        EXPECT_NEAR(result / 10000.0, c.degrees, 0.01) << c.gx << " " << c.gy;
    }
}

TEST_F(DeviationTest, AzimuthByQuadrantWithTheDeclinationAdded) {
    // With gravity along z only, A = -my and B = mx.
    struct Case {
        double a, b, degrees;
    } cases[] = {
        {0.3, 0.4, 36.87}, {0.4, -0.3, 126.87}, {-0.4, -0.3, 233.13}, {-0.3, 0.4, 323.13},
        {0.4, 0.3, 53.13}, {0.3, -0.4, 143.13}, {-0.3, -0.4, 216.87}, {-0.4, 0.3, 306.87},
    };
    // The channel keeps the sum as it is, also past 360 or below 0 degrees.
    for (float declination : {0.0f, 10.0f, -5.0f, 40.0f, -40.0f}) {
        runState().MagneticDeclination = declination;
        for (const Case& c : cases) {
            components(c.b, -c.a, 0, 0, 0, 1);
            float result = 0;
            CalcAzimuth(result);
            EXPECT_NEAR(result / 10000.0, c.degrees + declination, 0.01)
                << "A " << c.a << " B " << c.b << " declination " << declination;
        }
    }
}

TEST_F(DeviationTest, NoHorizontalFieldGives360WithoutDeclination) {
    runState().MagneticDeclination = 12.5f;
    components(0, 0, 0, 0, 0, 1);
    float result = 0;
    CalcAzimuth(result);
    EXPECT_FLOAT_EQ(result, 3600000.0f);
}

struct StepCase {
    const char* method;
    bool up;
    double azimuth, inclination;
    qint32 ring;
    qint32 east, north;
};

class HoleStepTest : public TarvikTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(HoleStepTest, StepOfOneDepthSample) {
    const StepCase& c = GetParam();
    settings().LoggingMethod = samplingMethodOfField(c.method).value();
    settings().SamplingInterval = 10;  // cm
    equipmentState().LogDirection = c.up ? LogDirection::Up : LogDirection::Down;
    liveRings().RingCount = c.ring;
    decodedScan().ScanRaw(7) = float(c.azimuth * 10000);
    decodedScan().ScanRaw(8) = float(c.inclination * 10000);
    qint32 east = -1, north = -1;
    CalcHoleEastNorth(east, north);
    EXPECT_EQ(east, c.east);
    EXPECT_EQ(north, c.north);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HoleStepTest,
    ::testing::Values(
        // 10 cm along a horizontal hole heading east, logging down, then up.
        StepCase{"DEPTH", false, 90, 0, 3, 1000, 0}, StepCase{"DEPTH", true, 90, 0, 3, -1000, 0},
        // Each quadrant, at 60 degrees below horizontal (half the length horizontal).
        StepCase{"DEPTH", false, 30, 60, 5, 250, 433},
        StepCase{"DEPTH", false, 120, 60, 5, 433, -250},
        StepCase{"DEPTH", false, 210, 60, 5, -250, -433},
        StepCase{"DEPTH", false, 300, 60, 5, -433, 250},
        // A declination that takes the azimuth past 360 or below 0 still adds its step.
        StepCase{"DEPTH", false, 365, 0, 3, 87, 996}, StepCase{"DEPTH", false, -5, 0, 3, -87, 996},
        // Vertical hole: no horizontal step.
        StepCase{"DEPTH", false, 45, -90, 3, 0, 0},
        // Time sampling and the first scans of a run add nothing.
        StepCase{"TIME", false, 90, 0, 3, 0, 0}, StepCase{"DEPTH", false, 90, 0, 2, 0, 0}),
    [](const ::testing::TestParamInfo<StepCase>& info) {
        const StepCase& c = info.param;
        return testing_support::caseName(std::string(c.method) + (c.up ? " up" : " down") +
                                             " azimuth " + std::to_string(int(c.azimuth)) +
                                             " inclination " + std::to_string(int(c.inclination)) +
                                             " scan " + std::to_string(c.ring),
                                         info.index);
    });

TEST_F(DeviationTest, AStepBeyondALongIsAnOverflow) {
    settings().LoggingMethod = SamplingMethod::Depth;
    equipmentState().LogDirection = LogDirection::Down;
    liveRings().RingCount = 3;
    struct Case {
        float interval, azimuth, inclination;
    } cases[] = {
        {2.2e7f, 90, 0},  // 220 km east: beyond a Long of 0.0001 m
        {2.2e7f, 0, 0},   // the same north
        {10, 90, NAN},    // an inclination that is no number
    };
    for (const Case& c : cases) {
        settings().SamplingInterval = c.interval;
        decodedScan().ScanRaw(7) = c.azimuth * 10000;
        decodedScan().ScanRaw(8) = c.inclination * 10000;
        qint32 east = -1, north = -1;
        try {
            CalcHoleEastNorth(east, north);
            ADD_FAILURE() << c.interval << " " << c.azimuth << " gave " << east << ", " << north;
        } catch (const platform::RuntimeFault& fault) {
            EXPECT_EQ(fault.number(), platform::errOverflow);
        }
    }
    // The largest step that fits still converts.
    settings().SamplingInterval = 2.0e7f;
    decodedScan().ScanRaw(7) = 90 * 10000;
    decodedScan().ScanRaw(8) = 0;
    qint32 east = 0, north = 0;
    CalcHoleEastNorth(east, north);
    EXPECT_EQ(east, 2000000000);
}

}  // namespace
