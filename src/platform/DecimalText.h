#pragma once
// The decimal digits of a number, the common ground of Str/CStr and Format. A value is held as
// its significant digits and the place of the decimal point, so rounding to a number of decimals
// works on the decimal text a reader sees, never on the binary fraction behind it.
//
// Independent of the C and Qt locales: the digits come from std::to_chars.

#include <string>

namespace platform {

struct DecimalText {
    bool negative = false;
    // Significant digits without leading zeros ("" for zero); trailing zeros may be present.
    std::string digits;
    // Digits before the decimal point: value = 0.<digits> x 10^pointPos.
    int pointPos = 0;

    // The value rounded to `significant` digits (correctly rounded from its binary value).
    // Infinities and NaN are not representable; callers handle them first.
    static DecimalText of(double value, int significant);

    // The fewest digits that read back as exactly this Single (0.1f gives 1, 2.675f 2675).
    static DecimalText shortest(float value);

    bool isZero() const;
    // Rounds to `decimals` places after the point, halves away from zero.
    void roundToDecimals(int decimals);
    // Drops trailing zero digits (the value is unchanged).
    void trim();
    // The digits before the point ("" when the value is below 1).
    std::string integerDigits() const;
    // Exactly `count` digits after the point (zero-filled).
    std::string fractionDigits(int count) const;
};

}  // namespace platform
