/*
 * Fixes how numbers are rounded, read from text and written as text. Most tests walk a table of
 * inputs and expected results, and faultNumberOf turns a raised error into a number that can be
 * compared. Three readers differ in strictness: Val takes what number it finds at the start and
 * gives 0 for none, leadingNumber gives nothing instead, and readTypedNumber takes the whole text
 * or refuses it.
 */
#include <gtest/gtest.h>
#include <QRegularExpression>

#include <cmath>
#include <limits>

#include "platform/ErrorTrap.h"
#include "platform/HeldInteger.h"
#include "platform/Numbers.h"
#include "platform/TypedNumber.h"
#include "support/TarvikTest.h"

class NumbersTest : public TarvikTest {};

// A half goes to its even neighbour, so 2.5 gives 2 but 3.5 gives 4; off the half the nearest
// wins, so 2.5000001 gives 3.
TEST_F(NumbersTest, WholeNumberConversionsRoundHalvesToEven) {
    struct Case {
        double value;
        int expected;
    } cases[] = {
        {0.5, 0},         {1.5, 2},           {2.5, 2},       {-2.5, -2}, {-1.5, -2},
        {3.5, 4},         {2.4999999, 2},     {2.5000001, 3}, {-0.5, 0},  {-0.51, -1},
        {32767.4, 32767}, {-32768.5, -32768}, {-7.0, -7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CInt(c.value), c.expected) << c.value;
        EXPECT_EQ(CLng(c.value), c.expected) << c.value;
        EXPECT_EQ(roundHalfEven(c.value), c.expected) << c.value;
    }
    // Rounding comes before the range check: this half falls to the even 2147483646, and the next
    // one rises to the lowest 32-bit value, so neither overflows.
    EXPECT_EQ(CLng(2147483646.5), 2147483646);
    EXPECT_EQ(CLng(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(CByte(254.5), 254);
    // -0.5 rounds to 0 and so still fits a byte.
    EXPECT_EQ(CByte(-0.5), 0);
}

TEST_F(NumbersTest, ConversionsOutsideTheTypeOverflow) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(faultNumberOf([] { CInt(32767.5); }), platform::errOverflow);  // rounds to 32768
    EXPECT_EQ(faultNumberOf([] { CInt(-32768.6); }), platform::errOverflow);
    // The even neighbour here is 2147483648, one past the top. In the same way 255.5 rounds to 256
    // and -0.6 to -1, both outside a byte.
    EXPECT_EQ(faultNumberOf([] { CLng(2147483647.5); }), platform::errOverflow);
    EXPECT_EQ(faultNumberOf([] { CLng(1e10); }), platform::errOverflow);
    EXPECT_EQ(faultNumberOf([] { CByte(255.5); }), platform::errOverflow);
    EXPECT_EQ(faultNumberOf([] { CByte(-0.6); }), platform::errOverflow);
    // NaN and infinity have no whole number to round to and raise the same overflow.
    EXPECT_EQ(faultNumberOf([nan] { CInt(nan); }), platform::errOverflow);
    EXPECT_EQ(faultNumberOf([] { CLng(std::numeric_limits<double>::infinity()); }),
              platform::errOverflow);
}

TEST_F(NumbersTest, IntRoundsDownAndFixTowardsZero) {
    // The two differ just for negative numbers with a fraction; for 2.9 both give 2.
    EXPECT_EQ(Int(-2.5), -3.0);
    EXPECT_EQ(Fix(-2.5), -2.0);
    EXPECT_EQ(Int(2.9), 2.0);
    EXPECT_EQ(Fix(2.9), 2.0);
}

// Blanks, tabs and line ends are skipped even inside the number, so "3 4e 1" is 34e1, or 340. D
// serves as an exponent letter like E, an exponent without digits is dropped, and a comma or a
// second point ends the number.
TEST_F(NumbersTest, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    } cases[] = {
        {"12abc", 12},
        {"  1 2 . 5", 12.5},
        {"-3.5e2x", -350},
        {".5", 0.5},
        {"-.25", -0.25},
        {"abc", 0},
        {"", 0},
        {"   ", 0},
        {"1e", 1},
        {"1e+", 1},
        {"1.2.3", 1.2},
        {"+7", 7},
        {"--5", 0},
        {"-", 0},
        {".", 0},
        {"1D3", 1000},
        {"1,5", 1},
        {"\t42\r\n", 42},
        {"2.5E-3", 0.0025},
        {"- 4", -4},
        {"1e-400", 0},
        {"007", 7},
        {"3 4e 1", 340},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(Val(c.text), c.expected) << c.text;
    // Too large raises overflow, while the too small "1e-400" in the table quietly becomes 0.
    EXPECT_EQ(faultNumberOf([] { Val("1e400"); }), platform::errOverflow);

    // The same number where a box must hold one; nothing for no number or one with no Double.
    for (const auto& c : cases) {
        // "--5" is named apart because it is the one case that has digits and yet gives no number.
        const bool none =
            QString(c.text).indexOf(QRegularExpression("[0-9]")) < 0 || QString(c.text) == "--5";
        EXPECT_EQ(leadingNumber(c.text), none ? std::nullopt : std::optional(c.expected)) << c.text;
    }
    // Where Val raises overflow, this reader returns nothing, so its caller has no error to catch.
    EXPECT_EQ(leadingNumber("1e400"), std::nullopt);
    EXPECT_EQ(leadingNumber("inf"), std::nullopt);
}

// Str puts a blank where a minus would stand and drops the zero before the point; CStr does
// neither. Both keep 15 significant digits, which turns 0.1 + 0.2 into .3. A value of 1E+15 needs
// 16 digits and takes the exponent form, as does 0.00001, while 0.0001 is still written out.
TEST_F(NumbersTest, ShortNumberFormsOfDoubles) {
    struct Case {
        double value;
        const char* str;
        const char* cstr;
    } cases[] = {
        {0, " 0", "0"},
        {-0.0, " 0", "0"},
        {1.5, " 1.5", "1.5"},
        {-2, "-2", "-2"},
        {0.5, " .5", "0.5"},
        {-0.25, "-.25", "-0.25"},
        {0.1 + 0.2, " .3", "0.3"},
        {1234567.891, " 1234567.891", "1234567.891"},
        {123456789012345.0, " 123456789012345", "123456789012345"},
        {1e15, " 1E+15", "1E+15"},
        {0.0001, " .0001", "0.0001"},
        {0.00001, " 1E-05", "1E-05"},
        {1.5e-7, " 1.5E-07", "1.5E-07"},
        {-1.25e100, "-1.25E+100", "-1.25E+100"},
        {2.0 / 3.0, " .666666666666667", "0.666666666666667"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(c.value), c.str) << c.cstr;
        EXPECT_EQ(CStr(c.value), c.cstr) << c.cstr;
    }
}

// A float keeps 7 significant digits: 1234567 is written out, 12345678 becomes 1.234568E+07.
// Whole-number types show every digit, however many.
TEST_F(NumbersTest, ShortNumberFormsOfSinglesAndWholeNumbers) {
    struct Case {
        float value;
        const char* str;
        const char* cstr;
    } cases[] = {
        {12345678.0f, " 1.234568E+07", "1.234568E+07"},
        {1234567.0f, " 1234567", "1234567"},
        {0.1f, " .1", "0.1"},
        {3.14159265f, " 3.141593", "3.141593"},
        {-52.25f, "-52.25", "-52.25"},
        {1e-5f, " 1E-05", "1E-05"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Str(c.value), c.str) << c.cstr;
        EXPECT_EQ(CStr(c.value), c.cstr) << c.cstr;
    }
    EXPECT_EQ(Str(5), " 5");
    EXPECT_EQ(Str(-5), "-5");
    EXPECT_EQ(Str(0), " 0");
    EXPECT_EQ(CStr(5), "5");
    EXPECT_EQ(CStr(qint64(-9000000000)), "-9000000000");
    EXPECT_EQ(Str(qint64(9000000000)), " 9000000000");
    // A byte is written as a number, not as the character with that code.
    EXPECT_EQ(Str(quint8(200)), " 200");
    EXPECT_EQ(CStr(4000000000u), "4000000000");
    EXPECT_EQ(Str(qint16(-32768)), "-32768");
    EXPECT_EQ(CStr(true), "True");
    EXPECT_EQ(CStr(false), "False");
}

// Out of range is clamped here instead of raising overflow: 99999 becomes 32767. NaN and a text
// without a usable number become 0, which is why "1e9" gives 32767 but "1e400" gives 0.
TEST_F(NumbersTest, HeldIntegerKeepsTypedAndStoredNumbersWithinAnInteger) {
    EXPECT_EQ(heldInteger(2.5), 2);
    EXPECT_EQ(heldInteger(-3.5), -4);
    EXPECT_EQ(heldInteger(99999.0), 32767);
    EXPECT_EQ(heldInteger(-1e12), -32768);
    EXPECT_EQ(heldInteger(std::nan("")), 0);
    EXPECT_EQ(heldInteger(QString(" 7,5")), 7);
    EXPECT_EQ(heldInteger(QString("1e9")), 32767);
    EXPECT_EQ(heldInteger(QString("1e400")), 0);
    EXPECT_EQ(heldInteger(QString("abc")), 0);
}

// Blanks around the number are allowed, but not within it: "1 2" is refused though Val would read
// 12. Text too large for a Double is told apart from text that is no number, with its sign kept in
// the reading.
TEST_F(NumbersTest, ATypedNumberIsTakenWholeOrNotAtAll) {
    using R = TypedNumber;
    const struct {
        const char* text;
        TypedNumber::Reading reading;
        double value;
    } cases[] = {
        {"12", R::Number, 12},       {" -3.25 ", R::Number, -3.25}, {"+.5", R::Number, 0.5},
        {"5.", R::Number, 5},        {"1E3", R::Number, 1000},      {"2.5d-1", R::Number, 0.25},
        {"1e-400", R::Number, 0},    {"1E400", R::AboveDouble, 0},  {"-1E400", R::BelowDouble, 0},
        {"3,5", R::NotANumber, 0},   {"12 m", R::NotANumber, 0},    {"nan", R::NotANumber, 0},
        {"inf", R::NotANumber, 0},   {"1 2", R::NotANumber, 0},     {"", R::NotANumber, 0},
        {"-", R::NotANumber, 0},     {".", R::NotANumber, 0},       {"1E", R::NotANumber, 0},
        {"1.2.3", R::NotANumber, 0}, {"0x10", R::NotANumber, 0},    {"--1", R::NotANumber, 0},
    };
    for (const auto& c : cases) {
        const TypedNumber t = readTypedNumber(c.text);
        EXPECT_EQ(t.reading, c.reading) << c.text;
        // The value is 0 unless the reading is Number, so callers must look at the reading first.
        EXPECT_EQ(t.value, c.value) << c.text;
        // A number taken whole is the one Val reads.
        if (t.reading == R::Number) {
            EXPECT_EQ(t.value, Val(c.text)) << c.text;
        }
    }
}

TEST_F(NumbersTest, ANumberOfHundredsOfDigitsIsReadByItsValueNotByHowItIsWritten) {
    using R = TypedNumber;
    // With 400 zeros the digits alone leave the range of a Double, and the exponent may bring them
    // back: "0.", the zeros and "1e500" make 1E-401 times 1E+500, or 1E+99. The exponents of 23
    // digits fit no integer type, yet a zero before one stays 0.
    const QString zeros(400, QLatin1Char('0'));
    const struct {
        QString text;
        TypedNumber::Reading reading;
        double value;
    } cases[] = {
        {"1" + zeros + "e-10", R::AboveDouble, 0},  // about 1E+390
        {"-1" + zeros + "e-10", R::BelowDouble, 0},
        {"0." + zeros + "1", R::Number, 0},  // about 1E-401
        {"-0." + zeros + "1", R::Number, 0},
        {"0." + zeros + "1e500", R::Number, 1e99},
        {"1" + zeros + "e-300", R::Number, 1e100},
        {zeros + ".5", R::Number, 0.5},
        {"0." + zeros + "e99999999999999999999999", R::Number, 0},
        {"1e-99999999999999999999999", R::Number, 0},
        {"1e99999999999999999999999", R::AboveDouble, 0},
        {"1.0e308", R::Number, 1e308},
        {"10e308", R::AboveDouble, 0},
    };
    for (const auto& c : cases) {
        const TypedNumber t = readTypedNumber(c.text);
        EXPECT_EQ(t.reading, c.reading) << c.text.toStdString();
        EXPECT_EQ(t.value, c.value) << c.text.toStdString();
        // Val reads a stored text the same way: no Double holds the first, the second is 0.
        if (t.reading == R::Number)
            EXPECT_EQ(Val(c.text), c.value) << c.text.toStdString();
        else
            EXPECT_EQ(faultNumberOf([&] { Val(c.text); }), platform::errOverflow)
                << c.text.toStdString();
    }
}
