/*
 * Pins the exact text that Format gives for numbers and for dates with times under picture
 * patterns, and holds FormatFixed to the same text. Most tests walk a table or a loop and compare
 * each result with a literal; the FormatFixed test compares two calls with each other instead, so
 * it leans on the literal tables for the rightness of Format itself. The fixture changes state of
 * the whole process (environment variables, C locale, Qt's default locale) before each test and
 * has to put it back after, or later tests would run under German settings.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <clocale>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Format.h"
#include "support/TarvikTest.h"

// Every case runs under a German machine locale: point, grouping mark and names must not follow it.
class FormatTest : public TarvikTest {
  protected:
    void SetUp() override {
        TarvikTest::SetUp();
        savedLocale_ = QLocale();
        for (const char* name : {"LC_ALL", "LANG"}) {
            // The old value is copied into a std::string before setenv runs, since the pointer
            // from getenv may no longer hold it afterwards.
            const char* v = std::getenv(name);
            saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
            setenv(name, "de_DE.UTF-8", 1);
        }
        // The empty name makes the C library read the environment, so this has to come after the
        // setenv calls. Where the locale is not installed the call changes nothing, and Qt's
        // default below still puts the test under German.
        std::setlocale(LC_ALL, "");  // takes effect where the machine has the locale
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was not set is removed again, not left behind as an empty one.
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
        // Goes to the fixed "C" locale; only the environment and Qt's default are remembered from
        // before.
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(savedLocale_);
        TarvikTest::TearDown();
    }

  private:
    QLocale savedLocale_;
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(FormatTest, NumberPatterns) {
    struct Case {
        const char* pattern;
        // Whole numbers in the table are converted too, so each row reaches Format as a double;
        // other argument types have their own test below.
        double value;
        const char* expected;
    } cases[] = {
        // Rounding works on the decimal text: halves go away from zero.
        {"##0.0", 12.25, "12.3"},
        {"##0.0", 12.35, "12.4"},
        {"##0.0", -12.25, "-12.3"},
        {"#0.00", 1.005, "1.01"},
        {"#0.00", 2.675, "2.68"},
        {"0", 2.5, "3"},
        {"0", 0.5, "1"},
        {"0", -2.5, "-3"},
        {"##0", 999.5, "1000"},
        // A value that shows as zero shows no minus sign.
        {"##0.0", -0.04, "0.0"},
        {"0.000", -0.0004, "0.000"},
        {"0.000", -0.0005, "-0.001"},
        // Forced and optional places.
        {"##0.0", 0, "0.0"},
        {"#0.00", 0.5, "0.50"},
        {"###.0", 0.5, ".5"},
        {"#,###.00", 0.5, ".50"},
        {"#,###.00", 0, ".00"},
        {"00", 5, "05"},
        {"00", 123, "123"},
        {"000", 7, "007"},
        {"##00", 3, "03"},
        {"####0", 0.4, "0"},
        {"#", 0, ""},
        {"####0.00", 123456.7, "123456.70"},
        {"####0.0##", 1, "1.0"},
        {"####0.0##", 1.5, "1.5"},
        {"####0.0##", 1.23456, "1.235"},
        {".00", 5, "5.00"},
        // Grouping.
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0.00", -1234.5, "-1,234.50"},
        {"#,##0.00", 999.995, "1,000.00"},
        {"#,###.00", 1234, "1,234.00"},
        {"###,##0", 1234567, "1,234,567"},
        {"###,##0", 999, "999"},
        {"###,##0", -1000, "-1,000"},
        {"###,###,##0", 1234567890, "1,234,567,890"},
        {"###,0.00", 1234.5, "1,234.50"},
        {"#,##0", 1e15, "1,000,000,000,000,000"},
        // E-notation.
        {"0.0000E+00", 0.0012345, "1.2345E-03"},
        {"0.0000E+00", 123456, "1.2346E+05"},
        {"0.0000E+00", -0.5, "-5.0000E-01"},
        {"0.0000E+00", 0, "0.0000E+00"},
        {"0.0000E+00", 1, "1.0000E+00"},
        {"0.0000E+00", -9.99996, "-1.0000E+01"},
        {"0.0000E+00", 1e-100, "1.0000E-100"},
        {"0.00E-00", 1500, "1.50E03"},
        // Literals stand where they are; no pattern gives the short form.
        {"0.0 m", 2, "2.0 m"},
        {"\"<\"0\">\"", 4, "<4>"},
        {"", 1.5, "1.5"},
        {"", 0.25, "0.25"},
        {"#######0.00", -999.25, "-999.25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.pattern << " of " << c.value;
}

// The pattern is built from the number of places: 2 gives "#######0.00", 0 gives "#######0" with
// no point. Places to the left of the point are no limit, so 1e300 must agree as well.
TEST_F(FormatTest, FixedDecimalsGiveTheTextOfTheirPattern) {
    std::vector<double> values{0.0,     -0.004,       0.005,   -0.005, 12.345,       2.675, 152.37,
                               -999.25, 123456.12345, 9.99995, 1e-7,   -1234567.891, 0.5};
    // Carries through every digit, the last of fifteen digits, far past the point both ways, a
    // negative zero (never "-0.00"), and a sweep of values as a long export writes them.
    for (const double v :
         {99.995, -9999.9999999, 0.00049999, 0.0005, 999999999.999995, 123456789012345678.0, 1e300,
          -1e-300, 4.35, 1.0000000000000049, -0.0, -1e308, 5e-324})
        values.push_back(v);
    // Odd n gives negative values: n = 1 is about -12.7280, n = 399 about -5078.27. The added
    // multiple of 0.0005 varies the digits near the rounding place.
    for (int n = 0; n < 400; ++n)
        values.push_back((n % 2 ? -1 : 1) * (n * 1234.5678 / 97 + n % 7 * 0.0005));
    for (const double v : values)
        for (int d = 0; d <= 5; ++d) {
            const QString pattern = "#######0" + (d ? "." + QString(d, '0') : QString());
            EXPECT_EQ(FormatFixed(v, d), Format(v, pattern))
                << pattern.toStdString() << " of " << v;
        }
}

// The argument's type decides the digits that are rounded, so a float widened before the call can
// give another text. 2.675f widens to about 2.67499995, which rounds to 2.67, while its own short
// text 2.675 rounds to 2.68.
TEST_F(FormatTest, SinglesRoundFromTheirOwnDigitsAndWholeNumbersExactly) {
    EXPECT_EQ(Format(2.675f, "#0.00"), "2.68");          // the Single reads 2.675
    EXPECT_EQ(Format(double(2.675f), "#0.00"), "2.67");  // the Double it widens to is below
    EXPECT_EQ(Format(12.35f, "##0.0"), "12.4");
    // Widened to a double this would be about 0.1000000015 and show a 1 in the ninth place.
    EXPECT_EQ(Format(0.1f, "0.000000000"), "0.100000000");
    // Below 2^24 a float holds whole numbers exactly, so all eight digits must come out; cutting
    // to seven would give 12,345,680.
    EXPECT_EQ(Format(12345678.0f, "###,##0"), "12,345,678");
    EXPECT_EQ(Format(-0.04f, "##0.0"), "0.0");
    EXPECT_EQ(Format(0.0012345f, "0.0000E+00"), "1.2345E-03");
    EXPECT_EQ(Format(1234, "#,##0"), "1,234");
    // The minus sign does not use up one of the two forced places.
    EXPECT_EQ(Format(qint16(-5), "00"), "-05");
    // This is 2^31, one more than a 32-bit int holds, so narrowing on the way would show.
    EXPECT_EQ(Format(qint64(2147483648LL), "###,###,##0"), "2,147,483,648");
    EXPECT_EQ(Format(std::numeric_limits<double>::quiet_NaN(), "0.0"), "NaN");
}

// "mm" is the month in "ddmmyy" but the minutes after "hh", while "nn" is the minutes without that
// context. An am/pm mark switches to the twelve-hour clock, 13 becoming 01, and is written in the
// pattern's case.
TEST_F(FormatTest, DatePatternsUseEnglishNames) {
    // Day 5, month 1, hour 13, minute 4 and second 9 all differ, so a mixed-up field changes the
    // text.
    const QDateTime afternoon(QDate(2025, 1, 5), QTime(13, 4, 9));  // a Sunday
    struct Case {
        const char* pattern;
        const char* expected;
    } cases[] = {
        {"ddd", "Sun"},
        {"dddd", "Sunday"},
        {"dd-mmm-yyyy", "05-Jan-2025"},
        {", dd-mmm-yyyy", ", 05-Jan-2025"},
        {"-dd-mmm-yyyy", "-05-Jan-2025"},
        {"dd-mmm-yy", "05-Jan-25"},
        {"dddd dd-mmm-yy hh:mm:ss", "Sunday 05-Jan-25 13:04:09"},
        {"dddd, dd-mmm-yyyy", "Sunday, 05-Jan-2025"},
        {"ddd, dd-mmm", "Sun, 05-Jan"},
        {"hh:mm:ss", "13:04:09"},
        {"hh:mm", "13:04"},
        {"Hh:mm", "13:04"},
        {"hh:mm am/pm", "01:04 pm"},
        {"hh:mm AM/PM", "01:04 PM"},
        {"ddmmyy", "050125"},
        {"-ddmmyy", "-050125"},
        {"yyyymmdd", "20250105"},
        {"yyyymmddhhnnss", "20250105130409"},
        {"d/m/yyyy h:n:s", "5/1/2025 13:4:9"},
        {"mmmm", "January"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(afternoon, c.pattern), c.expected) << c.pattern;

    // The edges of the twelve-hour clock: hour 0 and hour 12 both show as 12, told apart only by
    // the mark.
    EXPECT_EQ(Format(QDateTime(QDate(2024, 9, 18), QTime(0, 30)), "hh:mm am/pm"), "12:30 am");
    EXPECT_EQ(Format(QDateTime(QDate(2024, 9, 18), QTime(12, 0)), "hh:mm am/pm"), "12:00 pm");
    EXPECT_EQ(Format(QDateTime(QDate(2024, 9, 18), QTime(12, 0)), "dddd dd-mmm-yyyy"),
              "Wednesday 18-Sep-2024");
}

// Names taken from the German default would fail here, with "Mai" for May or "Sonntag" for Sunday.
TEST_F(FormatTest, EveryMonthAndDayName) {
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(Format(QDateTime(QDate(2023, m, 1), QTime(0, 0)), "mmm"), months[m - 1]);
    const char* days[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                          "Friday", "Saturday", "Sunday"};
    // The dates run from 2 to 8 January, in step with an array that starts on Monday.
    for (int d = 0; d < 7; ++d)  // 2 Jan 2023 was a Monday
        EXPECT_EQ(Format(QDateTime(QDate(2023, 1, 2 + d), QTime(0, 0)), "dddd"), days[d]);
}
