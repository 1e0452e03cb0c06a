// Calibration points apart from the window: grid rows, typed counts, what Accept refuses, the fit
// tab's axes and fit arrays, and the fits of a save.

#include "calibration/CalibPoints.h"
#include "support/TarvikTest.h"

using platform::ListRow;

namespace {

// Tests write their inputs straight into the state that calibState() hands out, or have
// setupMinMaxValues fill it, and then check what lands there. The state is not made by the
// fixture, so each test sets the sensor count and the cells its result depends on.
class CalibPointsTest : public TarvikTest {
  protected:
    CalibState& state = calibState();
};

// Builds the rows of one sensor's grid, each pair giving the real value first and the counts
// second. setupMinMaxValues takes a list of such grids, one for each sensor of the group.
std::vector<ListRow> pointsAt(const std::vector<std::pair<float, float>>& valueAndCounts,
                              const QString& units = "g/cc") {
    std::vector<ListRow> rows;
    for (const auto& [value, counts] : valueAndCounts)
        rows.push_back(calibPointRow(value, units, counts));
    return rows;
}

TEST_F(CalibPointsTest, ARowShowsThePointAndKeepsItsCountRateInHundredths) {
    const ListRow row = calibPointRow(2.65f, " g/cc ", 1200);
    // The units are trimmed, and each number keeps a leading place for its sign: 1200 shows a
    // blank there, -20.5 below its minus.
    EXPECT_EQ(row.display, " 2.65 g/cc -->  1200 cps");
    EXPECT_EQ(row.second, " 2.65");
    // The key is the count rate times 100, so 1200 cps becomes 120000, and rowCounts turns it
    // back.
    EXPECT_EQ(row.key, 120000);
    EXPECT_DOUBLE_EQ(rowCounts(row), 1200);
    // The tolerance is tighter than a float can meet: 2.65f widened to double is about
    // 2.6500000954 and would fail, so the value has to come back as the decimal 2.65.
    EXPECT_NEAR(rowRealValue(row), 2.65, 1e-12);
    EXPECT_EQ(calibPointRow(-1.5f, "mV", -20.5f).display, " -1.5 mV --> -20.5 cps");
    // Counts whose hundredths no Long holds sort at the ends, not a fault.
    EXPECT_EQ(calibPointRow(1, "mV", 1e8f).key, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be written as one int literal.
    EXPECT_EQ(calibPointRow(1, "mV", -1e8f).key, -2147483647 - 1);
}

TEST_F(CalibPointsTest, TypedCountsGiveEachSensorOfTheGroupItsField) {
    // A comma and a semicolon both separate fields. Fields are numbered from 1 like the sensors,
    // which leaves badField 0 free to mean that every field was read.
    const TypedCounts three = typedCounts("1200,850;4300", 3);
    EXPECT_EQ(three.badField, 0);
    EXPECT_EQ(three.counts(1), 1200.f);
    EXPECT_EQ(three.counts(2), 850.f);
    EXPECT_EQ(three.counts(3), 4300.f);
    const std::vector<int> keys = {120000, 85000, 430000};
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(calibPointRow(2.65f, "g/cc", three.counts(s)).key, keys[size_t(s - 1)]);

    // A field that was not typed is no error: its sensor gets 0 counts. Only text that is no
    // number, such as 8x0 below, sets badField.
    const TypedCounts missing = typedCounts("1200", 3);
    EXPECT_EQ(missing.badField, 0);
    EXPECT_EQ(missing.counts(2), 0.f);
    EXPECT_EQ(missing.counts(3), 0.f);

    EXPECT_EQ(typedCounts("1200,8x0,3", 3).badField, 2);
}

TEST_F(CalibPointsTest, AcceptRefusesWhatIsNoNumberOrBeyondTheArrays) {
    struct Case {
        QString real, counts;
        bool reading;
        int sensors, rows;
        bool gamma;
        QString refusal;  // part of the message; empty: accepted
    };
    // A comma separates counts, so "3,5" is two counts, refused for one sensor and accepted for
    // two, while in the real value "2,65" is simply no number. The counts limit follows from the
    // row key: 21474836 times 100 still fits 32 bits, one more does not. The rows column is what
    // the grid already holds, so 19 leaves room for the twentieth point and 20 does not; a gamma
    // calibration is full at two. Empty counts pass only when a reading was taken.
    const std::vector<Case> cases = {
        {"2.65", "1200", false, 1, 0, false, ""},
        {"2.65", "", true, 1, 0, false, ""},
        {"2,65", "1200", false, 1, 0, false,
         "Please enter a number from -1000000000 to 1000000000 for the real value."},
        {"", "1200", false, 1, 0, false, "for the real value."},
        {"2.65", "", false, 1, 0, false, "take a reading or type the counts"},
        {"2.65", "12OO", false, 1, 0, false, "from -21474836 to 21474836 for the counts."},
        {"2.65", "3,5", false, 1, 0, false, "Please enter one number for the counts."},
        {"2.65", "3,5", false, 2, 0, false, ""},
        {"2.65", "1200, ", false, 1, 0, false, ""},
        {"2.65", "1,2;3", false, 2, 0, false,
         "at most 2 numbers, separated by \",\", for the counts."},
        {"2.65", "1200,30000000", false, 2, 0, false,
         "Please enter a number of at most 21474836 for count 2 of the counts."},
        {"2.65", "-21474836", false, 1, 0, false, ""},
        {"1e39", "1200", false, 1, 0, false,
         "Please enter a number of at most 1000000000 for the real value."},
        {"2.65", "1200", false, 1, 19, false, ""},
        {"2.65", "1200", false, 1, 20, false, "at most 20 points"},
        {"2.65", "1200", false, 11, 0, false, "at most 10 sensors"},
        {"100", "5000", true, 1, 1, true, ""},
        {"100", "5000", true, 1, 2, true, "two readings"},
    };
    for (const Case& c : cases) {
        const QString refusal =
            acceptRefusal(c.real, c.counts, c.reading, c.sensors, c.rows, c.gamma);
        // An empty expectation needs its own branch, since every string contains the empty one and
        // a wrong refusal would pass.
        if (c.refusal.isEmpty())
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(c.refusal)) << refusal.toStdString();
    }
}

// A polynomial of order n needs n + 1 points, so 8 points offer up to the 7th. The list stops
// there, with seven entries even for 20 points, and a single point still lists Linear.
TEST_F(CalibPointsTest, TheOrderListOffersOrdersBelowTheNumberOfPoints) {
    EXPECT_EQ(polyOrderEntries(1), QStringList{"Linear"});
    EXPECT_EQ(polyOrderEntries(2), QStringList{"Linear"});
    EXPECT_EQ(polyOrderEntries(3), QStringList({"Linear", "2nd"}));
    EXPECT_EQ(lastOf(polyOrderEntries(8)), "7th");
    EXPECT_EQ(polyOrderEntries(20).size(), 7);
}

TEST_F(CalibPointsTest, TheAxesFollowThePoints) {
    struct Case {
        std::vector<float> reals;
        float cmax;
        QString top, bottom, scale;
    };
    // The top of an axis lies above the largest value, so an exact power of ten moves up a step:
    // 99 counts get a scale of 100, but 100 counts get 500, and a real value of 1000 gets 5000.
    const std::vector<Case> cases = {
        {{0.8f, 1.5f, 2.65f}, 1200, "5", "0", "2000"},
        {{450, 465, 480}, 4300, "500", "250", "5000"},
        {{110, 130, 150}, 99, "500", "250", "100"},
        {{0, 1000}, 30000, "5000", "0", "25000"},  // exactly a power of ten
        {{10, 100}, 25000, "500", "0", "25000"},
        {{0, 0}, 100, "5", "0", "500"},
    };
    for (const Case& c : cases) {
        std::vector<std::pair<float, float>> points;
        // Counts fall by one from point to point, so the first point holds cmax and no two points
        // share a count rate.
        for (size_t i = 0; i < c.reals.size(); ++i) points.push_back({c.reals[i], c.cmax - i});
        state.CalibSensorCount = 1;
        const auto axes = setupMinMaxValues(state, {pointsAt(points)}, false);
        ASSERT_TRUE(axes);
        EXPECT_EQ(axes->realmaxvalue, c.top) << c.reals.back();
        EXPECT_EQ(axes->realminvalue, c.bottom) << c.reals.back();
        EXPECT_EQ(axes->polymaxcount, c.scale) << c.cmax;
    }
    EXPECT_FALSE(setupMinMaxValues(state, {{}}, false));
}

TEST_F(CalibPointsTest, EveryGridOfTheGroupFillsItsSensorsPoints) {
    state.CalibSensorCount = 3;
    // The arrays are indexed by sensor, then point, both from 1: the second row of the third grid
    // lands in (3, 2).
    const auto axes = setupMinMaxValues(
        state,
        {pointsAt({{2.65f, 1200}, {1.9f, 3000}}), pointsAt({{2.65f, 850}, {1.9f, 2100}}),
         pointsAt({{2.65f, 4300}, {1.9f, 9000}})},
        false);
    ASSERT_TRUE(axes);
    EXPECT_EQ(state.CalibCounts(2, 1), 850);
    EXPECT_EQ(state.CalibCounts(3, 2), 9000);
    EXPECT_NEAR(state.CalibValues(3, 2), 1.9, 1e-6);
    // The valid range is taken from the first sensor's grid alone; over all three grids it would
    // run from 850 to 9000.
    EXPECT_EQ(axes->minvalidcounts, "1200");
    EXPECT_EQ(axes->maxvalidcounts, "3000");
}

TEST_F(CalibPointsTest, AGammaCalibrationIsALineThroughTheOrigin) {
    state.CalibSensorCount = 1;
    state.CalibCounts(1, 1) = 777;  // left by an earlier calibration
    state.CalibValues(1, 1) = 3;
    // Both readings stand at 100 API, and only their difference counts: 5000 - 3000 = 2000. The
    // first point becomes the origin, overwriting the 777 and 3 left above, and the second becomes
    // 2000 counts at 100.
    const auto axes = setupMinMaxValues(state, {pointsAt({{100, 5000}, {100, 3000}}, "API")}, true);
    ASSERT_TRUE(axes);
    EXPECT_EQ(state.CalibCounts(1, 1), 0);
    EXPECT_EQ(state.CalibValues(1, 1), 0);
    EXPECT_EQ(state.CalibCounts(1, 2), 2000);
    EXPECT_EQ(state.CalibValues(1, 2), 100);
    EXPECT_EQ(axes->realminvalue, "0");
    EXPECT_EQ(axes->minvalidcounts, "0");
    EXPECT_EQ(axes->maxvalidcounts, "2000");

    // This call also fills the coefficients checked next. The constant term comes first, then the
    // slope, 100 / 2000 = 0.05. A failedSensor of 0 means that every fit succeeded.
    ASSERT_EQ(fitCalibrationGroup(state, 1, 2).failedSensor, 0);
    EXPECT_DOUBLE_EQ(state.CalibCoefficients(1, 1), 0);
    EXPECT_DOUBLE_EQ(state.CalibCoefficients(1, 2), 0.05);
}

TEST_F(CalibPointsTest, AFailedFitNamesItsSensorAndStatus) {
    state.CalibSensorCount = 2;
    // Sensor 1 lies on a straight line and fits. Sensor 2 has three real values at the same 500
    // counts, and since the fit gives the value as a function of counts, no curve passes through
    // them.
    for (int p = 1; p <= 3; ++p) {
        state.CalibCounts(1, p) = 100 * p;
        state.CalibValues(1, p) = p;
        state.CalibCounts(2, p) = 500;  // one count rate for every point
        state.CalibValues(2, p) = p;
    }
    const GroupFit fit = fitCalibrationGroup(state, 1, 3);
    EXPECT_EQ(fit.failedSensor, 2);
    EXPECT_EQ(fit.status, "Curve Fit Error: Non-unique sensor calibration points. ");
    // Order 3 has four coefficients, so three points cannot settle it, and the group already fails
    // at sensor 1.
    EXPECT_EQ(fitCalibrationGroup(state, 3, 3).failedSensor, 1);  // order 3 from 3 points
}

TEST_F(CalibPointsTest, TheSaveTakesTheStateAndTheWindowsTexts) {
    state.CalibSensorCount = 2;
    state.CalibCounts(2, 3) = 42;
    state.CalibCoefficients(2, 2) = 0.5;
    // The sensor count, points and coefficients come from the state, the rest from the arguments:
    // 3 arrives as caliblistRows, 1 as polyorderIndex and the final true as optfieldtype.
    const CalibrationWorkbench bench =
        calibrationWorkbenchOf(state, 3, 1, "10", "900", "Ann", "Bench 2", true);
    EXPECT_EQ(bench.CalibSensorCount, 2);
    EXPECT_EQ(bench.CalibCounts(2, 3), 42);
    EXPECT_EQ(bench.CalibCoefficients(2, 2), 0.5);
    EXPECT_EQ(bench.caliblistRows, 3);
    EXPECT_EQ(bench.polyorderIndex, 1);
    EXPECT_EQ(bench.maxvalidcounts, "900");
    EXPECT_EQ(bench.username, "Ann");
    EXPECT_TRUE(bench.optfieldtype);
}

}  // namespace
