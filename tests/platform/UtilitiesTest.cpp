/*
 * Runs tables of inputs through the text trimmer and the two key filters, which replace a refused
 * key code with 0 in place and beep once.
 */
#include <gtest/gtest.h>

#include "platform/MsgBox.h"
#include "platform/Utilities.h"
#include "support/TarvikTest.h"

class UtilitiesTest : public TarvikTest {};

// The order shows in the first case: the NULs at the end shield the blanks before them, so "AB  "
// keeps both; stripping NULs first would give "AB".
TEST_F(UtilitiesTest, StripnullsTrimsBlanksThenNuls) {
    const QChar nul(0);
    struct Case {
        QString text;
        QString expected;
    } cases[] = {
        {QString("  AB  ") + nul + nul, "AB  "},  // blanks inside the NULs stay
        {QString(nul) + nul + "AB" + nul, "AB"},
        {QString("  ") + nul + " x " + nul + "  ", " x "},
        {QString(3, nul), ""},
        {"   ", ""},
        {"", ""},
        {"K305 Deviation", "K305 Deviation"},
        {QString("\tA\t"), "\tA\t"},  // only blanks are trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(stripnulls(c.text), c.expected) << c.text.toStdString();
}

TEST_F(UtilitiesTest, KeyFiltersKeepTheirKeysAndBeepOnOthers) {
    struct Case {
        // '/' and ':' sit just outside '0' to '9' and catch a range one too wide; only '.' divides
        // the two filters.
        int key;
        bool integerKeeps;
        bool numericKeeps;
    } cases[] = {
        {8, true, true},     {'-', true, true},   {'0', true, true},   {'9', true, true},
        {'.', false, true},  {'/', false, false}, {':', false, false}, {'a', false, false},
        {'+', false, false}, {' ', false, false}, {13, false, false},  {',', false, false},
    };
    for (const auto& c : cases) {
        // The count runs on between calls, so only its growth is compared.
        int beeps = platform::beepCount();
        int key = c.key;
        integerkeyfilter(key);
        EXPECT_EQ(key, c.integerKeeps ? c.key : 0) << c.key;
        EXPECT_EQ(platform::beepCount() - beeps, c.integerKeeps ? 0 : 1) << c.key;

        beeps = platform::beepCount();
        key = c.key;
        numerickeyfilter(key);
        EXPECT_EQ(key, c.numericKeeps ? c.key : 0) << c.key;
        EXPECT_EQ(platform::beepCount() - beeps, c.numericKeeps ? 0 : 1) << c.key;
    }
}
