#pragma once
// A text typed into a box read as one number, whole: blanks at either end, then a sign, digits
// with at most one point, and an exponent ("E" or "D", a sign, digits), nothing else. Where a
// text is wholly such a number its value is the one `Val` reads from it. A box refuses the rest
// rather than reading "3,5" as 3, "12 m" as 12 or "nan" as 0; a number beyond a Double's range
// is told apart by its sign. (Defined beside `Val`, in Numbers.cpp, with its reader.)

#include <QString>

struct TypedNumber {
    enum Reading { Number, NotANumber, AboveDouble, BelowDouble };
    Reading reading = NotANumber;
    double value = 0.0;  // the number when `reading` is Number, else 0
};

TypedNumber readTypedNumber(const QString& text);
