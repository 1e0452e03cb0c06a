// The least-squares polynomial fit and the in-place matrix inversion behind it.

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <utility>
#include <vector>

#include "equipment/PolyCalibration.h"

namespace {

struct Fit {
    QString status;
    int ok = 99;
    std::array<double, 10> c{};
};

Fit fit(int order, const std::vector<std::pair<double, double>>& pts) {
    CalibrationPoints table;
    int n = 0;
    for (const auto& [x, y] : pts) {
        ++n;
        table(1, n) = x;
        table(2, n) = y;
    }
    Fit f;
    f.c.fill(-7.0);  // entries the fit must not touch
    f.status = "stale";
    getpolycoefficients(order + 1, n, table, f.c, f.status, f.ok);
    return f;
}

}  // namespace

TEST(PolyFit, TwoPointsGiveTheLineThroughThem) {
    const Fit f = fit(1, {{0, 0}, {100, 50}});
    EXPECT_EQ(f.status, "OK");
    EXPECT_EQ(f.ok, -1);
    EXPECT_EQ(f.c[0], 0.0);
    EXPECT_EQ(f.c[1], 0.5);
    EXPECT_EQ(f.c[2], -7.0);
}

TEST(PolyFit, LeastSquaresLineAndParabola) {
    const Fit line = fit(1, {{1, 2}, {2, 4}, {3, 7}});
    EXPECT_EQ(line.status, "OK");
    EXPECT_NEAR(line.c[0], -2.0 / 3.0, 1e-9);
    EXPECT_NEAR(line.c[1], 2.5, 1e-9);
    EXPECT_EQ(line.c[2], -7.0);

    const Fit parabola = fit(2, {{1, 1}, {2, 4}, {3, 9}});
    EXPECT_EQ(parabola.ok, -1);
    EXPECT_NEAR(parabola.c[0], 0.0, 1e-9);
    EXPECT_NEAR(parabola.c[1], 0.0, 1e-9);
    EXPECT_NEAR(parabola.c[2], 1.0, 1e-9);
    EXPECT_EQ(parabola.c[3], -7.0);
}

TEST(PolyFit, CubicThroughBenchLikeCountRates) {
    // y = 2 - 0.01 x + 3e-6 x^2 + 1e-10 x^3 at count rates of a real bench calibration.
    auto y = [](double x) { return 2 - 0.01 * x + 3e-6 * x * x + 1e-10 * x * x * x; };
    const Fit f =
        fit(3, {{120, y(120)}, {850, y(850)}, {2400, y(2400)}, {5100, y(5100)}, {9800, y(9800)}});
    ASSERT_EQ(f.status, "OK");
    for (double x : {500.0, 3000.0, 9000.0}) {
        const double got = f.c[0] + f.c[1] * x + f.c[2] * x * x + f.c[3] * x * x * x;
        EXPECT_NEAR(got, y(x), 1e-3 * std::abs(y(x))) << x;
    }
}

// A bench point is the average of many readings, so its count rate is seldom whole: each is fitted
// as it was measured. Rates of a few counts a second, where a rate rounded to a whole count would
// move every point; each polynomial here is exact at its points.
TEST(PolyFit, FractionalCountRatesAreFittedAsMeasured) {
    struct Case {
        const char* what;
        int order;
        std::vector<double> rates;
        std::vector<double> c;  // the polynomial, lowest power first
    };
    const Case cases[] = {
        {"line through two points", 1, {0.5, 2.5}, {1, 2}},
        {"least-squares line", 1, {0.25, 1.5, 2.75}, {3, 4}},
        {"parabola", 2, {0.5, 1.25, 2.75, 3.5}, {1, -2, 0.5}},
        {"cubic", 3, {0.5, 1.75, 3.25, 4.5, 6.125}, {2, -0.5, 0.25, -0.125}},
    };
    for (const Case& k : cases) {
        std::vector<std::pair<double, double>> points;
        for (double x : k.rates) {
            double y = 0;
            for (size_t i = k.c.size(); i-- > 0;) y = y * x + k.c[i];
            points.push_back({x, y});
        }
        const Fit f = fit(k.order, points);
        ASSERT_EQ(f.status, "OK") << k.what;
        for (size_t i = 0; i < k.c.size(); ++i)
            EXPECT_NEAR(f.c[i], k.c[i], 1e-9) << k.what << " c" << i;
        EXPECT_EQ(f.c[k.c.size()], -7.0) << k.what;
    }
}

TEST(PolyFit, RefusedFits) {
    struct Case {
        const char* what;
        Fit result;
        const char* status;
    };
    const char* nonUnique = "Curve Fit Error: Non-unique sensor calibration points. ";
    const char* badOrder = " ERROR: Invalid polynomial order.";
    const Case cases[] = {
        {"repeated x, order 2", fit(2, {{1, 1}, {1, 2}, {3, 3}}), nonUnique},
        {"repeated x, two points", fit(1, {{5, 1}, {5, 2}}), nonUnique},
        {"repeated x comes before the order check", fit(9, {{5, 1}, {5, 2}}), nonUnique},
        {"two points, order 2", fit(2, {{1, 1}, {2, 2}}), badOrder},
        {"one point", fit(1, {{1, 1}}), badOrder},
        {"no point", fit(3, {}), badOrder},
        {"order 0", fit(0, {{1, 1}, {2, 2}, {3, 3}}), badOrder},
        {"order 8",
         fit(8, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 9}, {10, 10}}),
         badOrder},
        // More coefficients than points: no meaningful solution, so no fit.
        {"order 7 from three points", fit(7, {{1, 1}, {2, 4}, {3, 9}}), badOrder},
        {"order 3 from three points", fit(3, {{1, 1}, {2, 4}, {3, 9}}), badOrder},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.status, c.status) << c.what;
        EXPECT_EQ(c.result.ok, 0) << c.what;
        for (double v : c.result.c) EXPECT_EQ(v, -7.0) << c.what;
    }
}

TEST(PolyFit, CountRatesEqualOnlyInSinglePrecisionEnterTheSumsAsEqual) {
    // 1 and 1 + 1e-12 differ as Doubles (no refusal) but not as Singles: the fit sees two points
    // at 1 (mean 2) and one at 2, so the line is y = 2.
    const Fit f = fit(1, {{1.0, 1.0}, {1.0 + 1e-12, 3.0}, {2.0, 2.0}});
    EXPECT_EQ(f.status, "OK");
    EXPECT_NEAR(f.c[0], 2.0, 1e-9);
    EXPECT_NEAR(f.c[1], 0.0, 1e-9);
}

TEST(Invdet, ExchangesColumnsAndUnscramblesThem) {
    SquareMatrix m(2);
    m(1, 2) = 1;
    m(2, 1) = 1;
    QString message;
    int ok = 0;
    invdet(m, 2, message, ok);
    EXPECT_EQ(ok, -1);
    EXPECT_EQ(message, "Matrix inversion OK!");
    EXPECT_EQ(m(1, 1), 0.0);
    EXPECT_EQ(m(1, 2), 1.0);
    EXPECT_EQ(m(2, 1), 1.0);
    EXPECT_EQ(m(2, 2), 0.0);
}

TEST(Invdet, InvertsGeneralMatrices) {
    std::mt19937 gen(7);
    std::uniform_real_distribution<double> d(-5, 5);
    for (int n : {1, 3, 5, 8}) {
        SquareMatrix a(n);
        for (double& v : a.a) v = d(gen);
        SquareMatrix inv = a;
        QString message;
        int ok = 0;
        invdet(inv, n, message, ok);
        ASSERT_EQ(ok, -1) << n;
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                double sum = 0;
                for (int k = 1; k <= n; ++k) sum += a(i, k) * inv(k, j);
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9) << n << " " << i << "," << j;
            }
        }
    }
}

TEST(Invdet, AZeroPivotFails) {
    SquareMatrix m(2);
    m(1, 1) = 1;
    m(1, 2) = 2;
    m(2, 1) = 2;
    m(2, 2) = 4;  // singular
    QString message = "x";
    int ok = 5;
    invdet(m, 2, message, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(message, "Matrix Inversion Error");
}
