#include "datafiles/NoData.h"

#include <cmath>

#include "support/TarvikTest.h"

// A value whose whole number in a channel's Long would be the file's null is stored one whole
// number from it, on the value's own side; the null's value itself goes towards zero.
TEST(NoData, AValueIsStoredApartFromTheNullOnItsOwnSide) {
    const struct {
        double units;  // the value in the Long's units (hundredths)
        qint32 null;
        double stored;
    } cases[] = {
        {-1.0, -1, 0.0},       // -0.01 itself
        {-1.4, -1, -2.0},      // -0.014: below it
        {-0.6, -1, 0.0},       // -0.006: above it
        {-1.5, -1, -2.0},      // halves to even, and -2 is no null
        {-0.5, -1, 0.0},       // halves to even: 0
        {-100.0, -1, -100.0},  // -1.00 is no null
        {-1.0, -100, -1.0},    // nor -0.01 in a file whose null is -100
        {-99.6, -100, -99.0},  // a null stored times 100
        {0.0, 0, -1.0},        // a null of 0: the value 0 goes below it
        {0.3, 0, 1.0},         // and one above it above
        {123.5, -1, 124.0},    // every other value as rounded
        {-9999.2, -9999, -10000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " with the null " << c.null);
        EXPECT_EQ(storedApartFromNull(c.units, c.null), c.stored);
    }
    EXPECT_TRUE(std::isnan(storedApartFromNull(std::nan(""), -1)));
}

// The store holds a value that equals its null as the next Single away from zero, which still
// reads as the value wherever it is written to 7 figures or rounded to hundredths; every other
// value as it is.
TEST(NoData, TheStoreHoldsAValueThatEqualsItsNullJustApartFromIt) {
    const float held = heldApartFromNull(-1.0f, -1.0f);
    EXPECT_NE(held, -1.0f);
    EXPECT_LT(held, -1.0f);
    EXPECT_EQ(std::nextafter(held, 0.0f), -1.0f);
    EXPECT_EQ(std::round(double(held) * 100.0), -100.0);
    EXPECT_GT(heldApartFromNull(-9999.0f, -9999.0f) + 9999.0f, -0.01f);
    EXPECT_NE(heldApartFromNull(-9999.0f, -9999.0f), -9999.0f);
    EXPECT_GT(heldApartFromNull(0.0f, 0.0f), 0.0f);
    for (const float v : {-0.01f, -0.99999994f, 3.0f, 0.0f, -1.0000001f})
        EXPECT_EQ(heldApartFromNull(v, -1.0f), v) << v;
}

// Which side of the null a value is kept on: its own, and for the null itself towards zero.
TEST(NoData, TheSideOfTheNullIsTheValuesOwnOrTowardsZero) {
    EXPECT_EQ(sideApartFromNull(-0.9, -1.0), 1);
    EXPECT_EQ(sideApartFromNull(-1.1, -1.0), -1);
    EXPECT_EQ(sideApartFromNull(-1.0, -1.0), 1);
    EXPECT_EQ(sideApartFromNull(2.0, 2.0), -1);
    EXPECT_EQ(sideApartFromNull(0.0, 0.0), -1);
}
