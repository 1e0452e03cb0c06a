/*
 * Turns a floating-point number into decimal digits plus a point position, and rounds and slices
 * those digits as text. The of and shortest functions print through std::to_chars and hand the
 * result to one parser; rounding and trimming then edit the digits in place, and the integer and
 * fraction readers pad with zeros where no digit is held.
 */
#include "platform/DecimalText.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace platform {

namespace {

// Reads the scientific text of std::to_chars ("-d.ddddde+XX").
DecimalText fromScientific(const char* first, const char* last) {
    DecimalText d;
    const std::string text(first, last);
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        d.negative = true;
        ++i;
    }
    const std::size_t e = text.find('e', i);
    for (std::size_t k = i; k < e; ++k)
        if (text[k] != '.') d.digits += text[k];
    // The exponent counts from after the first digit, pointPos from before it, hence the 1:
    // "1.25e+02" gives digits "125" and pointPos 3.
    d.pointPos = std::atoi(text.c_str() + e + 1) + 1;
    if (d.isZero()) {
        d.digits.clear();
        d.pointPos = 0;
    }
    return d;
}

}  // namespace

DecimalText DecimalText::of(double value, int significant) {
    char buf[64];
    // Correctly rounded to the requested digits, whatever the locale.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                   std::max(significant, 1) - 1);
    return fromScientific(buf, res.ptr);
}

DecimalText DecimalText::shortest(float value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return fromScientific(buf, res.ptr);
}

bool DecimalText::isZero() const {
    return digits.find_first_not_of('0') == std::string::npos;
}

void DecimalText::roundToDecimals(int decimals) {
    // The number of leading digits that survive; negative when the cut lies left of the first
    // digit's neighbour, as for 0.04 at 0 decimals (pointPos -1).
    const long keep = long(pointPos) + decimals;
    if (keep >= long(digits.size())) return;
    if (keep < 0) {
        digits.clear();  // the first digit lies more than one place past the cut
        pointPos = 0;
        return;
    }
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
        // The carry runs left through nines. 9.96 to one decimal keeps "99", which becomes "00",
        // then "100" with pointPos 2, so 10.0.
        long k = keep - 1;
        while (k >= 0 && digits[k] == '9') digits[k--] = '0';
        if (k >= 0) {
            ++digits[k];
        } else {
            digits.insert(digits.begin(), '1');
            ++pointPos;
        }
    }
    if (isZero()) {
        digits.clear();
        pointPos = 0;
    }
}

void DecimalText::trim() {
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) pointPos = 0;
}

std::string DecimalText::integerDigits() const {
    if (pointPos <= 0 || digits.empty()) return {};
    std::string s = digits.substr(0, std::min<std::size_t>(pointPos, digits.size()));
    s.append(pointPos - s.size(), '0');
    return s;
}

std::string DecimalText::fractionDigits(int count) const {
    std::string s;
    s.reserve(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        // Places before the first digit or past the last read as 0: digits "5" with pointPos -1
        // give "050" for three places.
        const long index = long(pointPos) + i;
        s += (index >= 0 && index < long(digits.size())) ? digits[index] : '0';
    }
    return s;
}

}  // namespace platform
