#pragma once
// The BASIC-style format patterns the program uses for every number and date it shows or writes.
//
// Numbers: "#" a digit shown only when significant, "0" a digit always shown, "." the decimal
// point, "," between digit positions asks for thousands grouping, "E+"/"E-" with digits after it
// an exponent ("0.0000E+00"); other characters stand as literals. The value is first written to
// 15 significant digits and that decimal text is rounded to the decimals shown, halves away from
// zero, so "##0.0" gives 12.3 for 12.25 and 12.4 for 12.35, as a reader of the number expects.
// A negative number gets a leading minus sign. An empty pattern gives the short number form
// (CStr). Point and grouping mark are always "." and ",", whatever the machine's locale.
//
// Dates and times: "d", "dd", "ddd" (Sun), "dddd" (Sunday), "m", "mm", "mmm" (Jan), "mmmm"
// (January), "yy", "yyyy", "h", "hh", "n"/"nn" minutes (and "m"/"mm" right after an hour), "s",
// "ss", "am/pm" / "AM/PM" (12-hour clock, the marker in the pattern's case); names are English
// whatever the locale.

#include <QDateTime>
#include <QString>

QString Format(double value, const QString& pattern);
QString Format(const QDateTime& when, const QString& pattern);
