#pragma once
// The BASIC-style format patterns the program uses for every number and date it shows or writes.
//
// Numbers: "#" a digit shown only when significant, "0" a digit always shown, "." the decimal
// point, "," between digit positions asks for thousands grouping, "E+"/"E-" with digits after it
// an exponent ("0.0000E+00": "E+" always shows the exponent's sign, "E-" only a minus); text in
// double quotes, a character after "\" and any other character stand as literals.
// - Rounding: a Double is first written to 15 significant digits, a Single to the fewest digits
//   that read back as that Single (2.675 stays 2.675, not 2.67499995); that decimal text is
//   rounded to the decimals shown, halves away from zero, so "##0.0" gives 12.3 for 12.25 and
//   12.4 for 12.35, and "0" gives 3 for 2.5 - as a reader of the number expects (unlike CInt).
// - Whole part: every digit of it is shown, however few places the pattern has ("00" of 123 is
//   "123"); "#" places alone show nothing for a value below 1 ("#,###.00" of 0.5 is ".50").
// - Decimals: "0" places always, "#" places after them only while significant ("####0.0##"
//   gives 1.0, 1.5, 1.235).
// - A negative number gets a leading minus sign - unless it shows as zero: "##0.0" of -0.04 is
//   "0.0", not "-0.0", so a log header never reads minus nought.
// - An empty pattern gives the short number form (CStr). Point and grouping mark are always "."
//   and ",", whatever the machine's locale. NaN and infinities, which no reading of the box
//   yields, are written as CStr writes them.
//
// Dates and times (letters in either case): "d", "dd", "ddd" (Sun), "dddd" (Sunday), "m", "mm",
// "mmm" (Jan), "mmmm" (January), "y" (day of the year), "yy", "yyyy", "h", "hh", "n"/"nn"
// minutes (and "m"/"mm" right after an hour field), "s", "ss", "am/pm" / "AM/PM" and "a/p"
// (12-hour clock, the marker in the pattern's case); other characters are literals. Names are
// English whatever the locale. An invalid date gives an empty text.

#include <QDateTime>
#include <QString>

#include <concepts>

QString Format(double value, const QString& pattern);
QString Format(float value, const QString& pattern);
// Whole numbers (Integer, Long, counts) are formatted as Doubles.
template <std::integral T>
QString Format(T value, const QString& pattern) {
    return Format(double(value), pattern);
}
QString Format(const QDateTime& when, const QString& pattern);
// The text Format gives for a pattern of "0", a point and `decimals` "0" places ("0.000"), or any
// number of "#" places before that "0": for writers of many numbers, which read no pattern.
QString FormatFixed(double value, int decimals);
