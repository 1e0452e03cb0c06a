/*
 * Turns numbers and dates into text under BASIC-style format patterns. The number overloads reduce
 * a value to decimal digits, then formatNumber parses the pattern into elements, rounds the digits
 * to the places counted there, and fills one text piece per element before joining them. Dates
 * need no parsed form: formatDate walks the pattern once and appends each field as it meets it,
 * remembering whether an hour came last. FormatFixed reaches the text of a plain fixed-decimals
 * pattern without a pattern or the DecimalText steps, so a change to rounding or sign rules in one
 * path must be matched in the other.
 */
#include "platform/Format.h"

#include <QDate>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "platform/DecimalText.h"
#include "platform/Numbers.h"

namespace {

using platform::DecimalText;

// ---------------------------------------------------------------- numbers

struct Element {
    // A Comma stays in the list although it prints nothing, because the counting pass needs its
    // position to decide on grouping.
    enum Kind { Digit, Point, Comma, Literal, Exponent } kind;
    char ch = 0;        // Digit: '0' or '#'; Exponent: '+' or '-'
    // An Exponent also keeps its letter here as typed, so "e+00" prints a small "e".
    QString text;       // Literal
    int expDigits = 0;  // Exponent: digits always shown
};

// The parsed pattern. The counts cover only the digit places ahead of the exponent, and
// formatNumber relies on them matching the Digit elements in the list.
struct NumberPattern {
    std::vector<Element> elements;
    int intPlaces = 0;   // digit places before the point
    int forcedInt = 0;   // of them, from the first "0" to the point
    int fracPlaces = 0;  // digit places after the point
    int forcedFrac = 0;  // of them, up to the last "0"
    bool grouping = false;
    bool point = false;
    int exponentAt = -1;  // index of the exponent element
};

// Works in two passes: the first splits the text into elements, the second counts places, since
// which places are forced depends on where the zeros and the point lie. For "#,##0.0#" the result
// is intPlaces 4, forcedInt 1, fracPlaces 2, forcedFrac 1, with grouping on.
NumberPattern parseNumberPattern(const QString& pattern) {
    NumberPattern p;
    auto literal = [&](const QString& s) {
        // Adjacent literal characters are merged into one element.
        if (!p.elements.empty() && p.elements.back().kind == Element::Literal)
            p.elements.back().text += s;
        else
            p.elements.push_back({Element::Literal, 0, s, 0});
    };
    const int n = int(pattern.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('"')) {
            // An unclosed quote takes the rest of the pattern as literal text. Leaving i on the
            // closing quote lets the loop's own increment step past it.
            const int close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int end = close < 0 ? n : close;
            literal(pattern.mid(i + 1, end - i - 1));
            i = end;
        } else if (c == QLatin1Char('\\')) {
            // The escaped character is consumed here, so "\0" prints a 0 and does not count as a
            // place. A backslash at the very end adds nothing.
            if (i + 1 < n) literal(pattern.mid(++i, 1));
        } else if (p.exponentAt < 0 && (c == QLatin1Char('0') || c == QLatin1Char('#'))) {
            // Once an exponent has been read, digit characters, points and commas fall through to
            // the literals, which keeps the place counts about the mantissa alone. A second point
            // becomes a literal too.
            p.elements.push_back({Element::Digit, char(c.unicode()), {}, 0});
        } else if (p.exponentAt < 0 && c == QLatin1Char('.') && !p.point) {
            p.point = true;
            p.elements.push_back({Element::Point, 0, {}, 0});
        } else if (p.exponentAt < 0 && c == QLatin1Char(',')) {
            p.elements.push_back({Element::Comma, 0, {}, 0});
        } else if (p.exponentAt < 0 && (c == QLatin1Char('E') || c == QLatin1Char('e')) &&
                   i + 1 < n &&
                   (pattern[i + 1] == QLatin1Char('+') || pattern[i + 1] == QLatin1Char('-'))) {
            // An E counts as an exponent only with a sign right after it; otherwise it is a
            // literal. Each "0" that follows raises the minimum number of exponent digits, while a
            // "#" is consumed without effect.
            Element e{Element::Exponent, char(pattern[i + 1].unicode()), QString(c), 0};
            i += 2;
            while (i < n && (pattern[i] == QLatin1Char('0') || pattern[i] == QLatin1Char('#'))) {
                if (pattern[i] == QLatin1Char('0')) ++e.expDigits;
                ++i;
            }
            // The inner loop stopped on the first character it did not want; stepping back lets
            // the outer increment land on it.
            --i;
            p.exponentAt = int(p.elements.size());
            p.elements.push_back(e);
        } else {
            literal(QString(c));
        }
    }
    bool afterPoint = false;
    bool seenZero = false;
    int digitsSeen = 0;
    for (const Element& e : p.elements) {
        if (e.kind == Element::Exponent) break;
        if (e.kind == Element::Point) afterPoint = true;
        // A comma asks for grouping only after a digit place and before the point.
        if (e.kind == Element::Comma && !afterPoint && digitsSeen > 0) p.grouping = true;
        if (e.kind != Element::Digit) continue;
        ++digitsSeen;
        if (afterPoint) {
            ++p.fracPlaces;
            // Overwritten at each "0", so the last one wins: "0.0#0" forces all three decimals.
            if (e.ch == '0') p.forcedFrac = p.fracPlaces;
        } else {
            ++p.intPlaces;
            if (e.ch == '0') seenZero = true;
            // Every place from the first "0" rightwards is forced, even a "#": "0##" forces three
            // places, "#0#" two.
            if (seenZero) ++p.forcedInt;
        }
    }
    return p;
}

// A comma goes in wherever the number of digits still to come is a multiple of three: "1234567"
// becomes "1,234,567". The test on i keeps one from standing in front of "123".
std::string grouped(const std::string& digits) {
    std::string out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

// Takes the digits by value because it moves the point and rounds in place.
QString formatNumber(DecimalText d, const QString& pattern) {
    const NumberPattern p = parseNumberPattern(pattern);
    if (p.intPlaces + p.fracPlaces == 0) return pattern;  // only literals

    d.trim();
    const bool negative = d.negative;
    int exponent = 0;
    // Puts as many digits before the point as the pattern has integer places and moves the rest of
    // the magnitude into the exponent: 12345 under "0.0000E+00" has its point after five digits
    // and one integer place, so the exponent is 4 and the text "1.2345E+04". Zero has no leading
    // digit to line up, so it takes the other branch and keeps exponent 0.
    if (p.exponentAt >= 0 && !d.isZero()) {
        exponent = d.pointPos - p.intPlaces;
        d.pointPos = p.intPlaces;
        d.roundToDecimals(p.fracPlaces);
        // The carry has added an integer digit, so the point moves back and the exponent grows by
        // the same amount, giving 1.0000 with the next higher exponent.
        if (d.pointPos > p.intPlaces) {  // 9.99995 became 10.0000
            exponent += d.pointPos - p.intPlaces;
            d.pointPos = p.intPlaces;
        }
    } else {
        d.roundToDecimals(p.fracPlaces);
    }

    // The integer digits, padded to the forced places.
    std::string intDigits = d.integerDigits();
    // Padding comes before grouping, so forced zeros are grouped too: "0,000" of 7 gives "0,007".
    if (int(intDigits.size()) < p.forcedInt)
        intDigits.insert(0, p.forcedInt - intDigits.size(), '0');
    // The decimals: every place up to the last forced one, then as far as significant.
    std::string fracDigits = d.fractionDigits(p.fracPlaces);
    // Trailing zeros are dropped only back to the last forced place: 1.5 under "0.0##" starts as
    // "500" and ends as "5".
    int shown = p.fracPlaces;
    while (shown > p.forcedFrac && fracDigits[shown - 1] == '0') --shown;
    fracDigits.resize(shown);

    // What each element of the pattern contributes, in the pattern's order.
    const int count = int(p.elements.size());
    std::vector<std::string> piece(count);
    int firstInt = -1;
    std::vector<int> intPlaces;  // element indexes of the integer places, left to right
    for (int i = 0; i < count; ++i) {
        const Element& e = p.elements[i];
        if (e.kind == Element::Point || e.kind == Element::Exponent) break;
        if (e.kind == Element::Digit) intPlaces.push_back(i);
    }
    if (!intPlaces.empty()) firstInt = intPlaces.front();
    if (p.grouping) {
        // With grouping the whole integer text goes into the first integer place and the other
        // places stay empty, so a literal standing between the places comes out after the complete
        // number.
        if (firstInt >= 0) piece[firstInt] = grouped(intDigits);
    } else {
        // Filled from the point leftwards; the leftmost place takes every digit still left.
        int left = int(intDigits.size());
        // 123 under "00" gives the right place "3" and the left place "12", so no digit is lost.
        // When the digits run out first, the remaining places on the left stay empty.
        for (int k = int(intPlaces.size()) - 1; k >= 0; --k) {
            const int take = k == 0 ? left : std::min(left, 1);
            piece[intPlaces[k]] = intDigits.substr(left - take, take);
            left -= take;
        }
    }
    int fracIndex = 0;
    bool afterPoint = false;
    for (int i = 0; i < count; ++i) {
        const Element& e = p.elements[i];
        switch (e.kind) {
            case Element::Literal:
                piece[i] = e.text.toStdString();
                break;
            case Element::Comma:
                break;
            case Element::Point:
                afterPoint = true;
                // A pattern with no integer places still shows a whole part (".00" of 5).
                piece[i] = firstInt < 0 ? (p.grouping ? grouped(intDigits) : intDigits) + "." : ".";
                break;
            case Element::Digit:
                if (afterPoint && fracIndex < p.fracPlaces) {
                    // Places past the shortened decimals print nothing, yet they are still counted
                    // so that later places keep their index.
                    if (fracIndex < int(fracDigits.size())) piece[i] = fracDigits[fracIndex];
                    ++fracIndex;
                }
                break;
            case Element::Exponent: {
                std::string digits = std::to_string(std::abs(exponent));
                // Only a minimum width: exponent 4 under "E+00" gives "04", while a three-digit
                // exponent is written in full.
                if (int(digits.size()) < e.expDigits)
                    digits.insert(0, e.expDigits - digits.size(), '0');
                piece[i] = e.text.toStdString() +
                           (exponent < 0  ? "-"
                            : e.ch == '+' ? "+"
                                          : "") +
                           digits;
                break;
            }
        }
    }
    // The zero test runs on the rounded digits, not the original value. The sign precedes
    // everything, leading literals included: "$0" of -5 gives "-$5".
    std::string out = negative && !d.isZero() ? "-" : "";
    for (const std::string& s : piece) out += s;
    return QString::fromStdString(out);
}

// ---------------------------------------------------------------- dates

const char* const dayNames[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                "Friday", "Saturday", "Sunday"};
// QDate counts months from 1 and weekdays from Monday as 1, so both name tables are indexed by
// that number less one and their order must stay as it is.
const char* const monthNames[] = {"January",   "February", "March",    "April",
                                  "May",       "June",     "July",     "August",
                                  "September", "October",  "November", "December"};

QString twoDigits(int v) {
    return QString::fromLatin1(v < 10 ? "0" : "") + QString::fromLatin1(std::to_string(v).c_str());
}
QString plain(int v) {
    return QString::fromLatin1(std::to_string(v).c_str());
}

bool startsWithNoCase(const QString& s, int at, const char* what) {
    return QStringView(s).mid(at).startsWith(QLatin1String(what), Qt::CaseInsensitive);
}

// Walks the pattern by runs of one letter, ignoring case; the length of a run picks the form of
// the field. Each branch advances i itself, as the loop header does not.
QString formatDate(const QDateTime& when, const QString& pattern) {
    if (!when.isValid()) return {};
    const QDate date = when.date();
    const QTime time = when.time();
    const int n = int(pattern.size());

    // A 12-hour clock when the pattern carries a morning/afternoon marker.
    bool twelveHour = false;
    // The marker usually stands after the hour, so the whole pattern is searched before any field
    // is written.
    for (int i = 0; i < n; ++i)
        if (startsWithNoCase(pattern, i, "am/pm") || startsWithNoCase(pattern, i, "a/p"))
            twelveHour = true;

    QString out;
    bool afterHour = false;  // the last field was an hour: "m" then means minutes
    for (int i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar lc = c.toLower();
        int run = 1;
        while (i + run < n && pattern[i + run].toLower() == lc) ++run;
        if (c == QLatin1Char('"')) {
            const int close = pattern.indexOf(QLatin1Char('"'), i + 1);
            const int end = close < 0 ? n : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n) out += pattern[i + 1];
            i += 2;
            continue;
        }
        // Both markers are tested ahead of the single letters; otherwise the "m" in "am/pm" would
        // be read as a month or minute field.
        if (startsWithNoCase(pattern, i, "am/pm")) {
            const bool pm = time.hour() >= 12;
            const bool upper = c.isUpper();
            out += QLatin1String(pm ? (upper ? "PM" : "pm") : (upper ? "AM" : "am"));
            i += 5;
            continue;
        }
        if (startsWithNoCase(pattern, i, "a/p")) {
            const bool pm = time.hour() >= 12;
            out += QLatin1Char(pm ? (c.isUpper() ? 'P' : 'p') : (c.isUpper() ? 'A' : 'a'));
            i += 3;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            if (run == 1)
                out += plain(date.day());
            else if (run == 2)
                out += twoDigits(date.day());
            else if (run == 3)
                out += QString::fromLatin1(dayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(dayNames[date.dayOfWeek() - 1]);
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            // Separators, quoted text and markers leave afterHour set, so "h:mm" gives minutes,
            // while in "hh:mm:ss mm" the last field is the month because the seconds cleared it.
            // Three or more letters name the month even after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? plain(time.minute()) : twoDigits(time.minute());
            } else if (run == 1) {
                out += plain(date.month());
            } else if (run == 2) {
                out += twoDigits(date.month());
            } else if (run == 3) {
                out += QString::fromLatin1(monthNames[date.month() - 1]).left(3);
            } else {
                out += QString::fromLatin1(monthNames[date.month() - 1]);
            }
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            if (run == 1)
                out += plain(date.dayOfYear());
            else if (run <= 3)
                out += twoDigits(date.year() % 100);
            else
                out += plain(date.year());
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            int hour = time.hour();
            // Midnight and noon both leave remainder 0 and show as 12; hour 13 shows as 1.
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            out += run == 1 ? plain(hour) : twoDigits(hour);
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += run == 1 ? plain(time.minute()) : twoDigits(time.minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += run == 1 ? plain(time.second()) : twoDigits(time.second());
            afterHour = false;
        } else {
            out += QString(run, c);  // separators and other literals
        }
        i += run;
    }
    return out;
}

}  // namespace

QString Format(double value, const QString& pattern) {
    // Infinities and NaN have no decimal digits to lay out, so they never reach the pattern.
    if (pattern.isEmpty() || !std::isfinite(value)) return CStr(value);
    return formatNumber(DecimalText::of(value, 15), pattern);
}

QString Format(float value, const QString& pattern) {
    if (pattern.isEmpty() || !std::isfinite(value)) return CStr(value);
    return formatNumber(DecimalText::shortest(value), pattern);
}

QString FormatFixed(double value, int decimals) {
    // Must come before the digit loop below, which stops only at an "e"; the text written for an
    // infinity or NaN has none.
    if (!std::isfinite(value)) return CStr(value);
    // As DecimalText::of(value, 15) rounded to the decimals, worked in place: an export writes a
    // million of these, and the digit strings of the general form cost most of its time.
    char scientific[64];
    // One digit before the point and 14 after it make the 15 significant digits.
    const auto written = std::to_chars(scientific, scientific + sizeof scientific, value,
                                       std::chars_format::scientific, 14);
    const char* at = scientific;
    const bool negative = *at == '-';
    if (negative) ++at;
    // The significant digits, with room for a carry in front; the point stands after `point`.
    char digits[24];
    // Starts at 1 to leave digits[0] free for the carry.
    int count = 1;
    for (; *at != 'e'; ++at)
        if (*at != '.') digits[count++] = *at;
    int point = 0;
    // The exponent's plus sign is skipped because from_chars does not accept one. Adding one
    // afterwards turns the exponent into the number of digits before the point: 1.235e+01 gives
    // point 2, that is 12.35.
    std::from_chars(at[1] == '+' ? at + 2 : at + 1, written.ptr, point);
    ++point;
    char* first = digits + 1;
    int size = count - 1;
    // The number of leading digits that survive the cut. For 12.35 with one decimal it is 3, the
    // next digit is 5, and "123" rounds up to "124", printed as "12.4".
    const int keep = point + decimals;
    if (keep < size) {
        if (keep < 0) {
            size = 0;  // the first digit lies more than one place past the cut
        } else {
            const bool up = first[keep] >= '5';
            size = keep;
            if (up) {
                // Nines turn to zeros until a digit can take the carry. If none can, a 1 goes in
                // front: 9.96 to one decimal passes through "00" to "100" with point 2, giving
                // "10.0". With keep 0 the new 1 is the only digit, so 0.06 becomes "0.1".
                int k = keep - 1;
                while (k >= 0 && first[k] == '9') first[k--] = '0';
                if (k >= 0) {
                    ++first[k];
                } else {
                    *--first = '1';
                    ++size;
                    ++point;
                }
            }
        }
    }
    // Also true when no digits are left, so a value rounded away entirely prints as zero without a
    // minus sign.
    const bool zero = std::all_of(first, first + size, [](char c) { return c == '0'; });
    if (zero) {
        size = 0;
        point = 0;
    }
    std::string out;
    out.reserve(size_t(std::max(point, 1) + std::max(decimals, 0) + 2));
    if (negative && !zero) out += '-';
    if (point <= 0 || size == 0) {
        out += '0';
    } else {
        out.append(first, size_t(std::min(point, size)));
        // Large values have more integer places than the 15 digits held; the remainder is filled
        // with zeros.
        out.append(size_t(std::max(point - size, 0)), '0');
    }
    if (decimals > 0) {
        out += '.';
        for (int i = 0; i < decimals; ++i) {
            // A negative index is a zero between the point and the first digit, and one past the
            // end is padding: 0.05 to three decimals has point -1, so the indexes -1, 0 and 1 give
            // "050".
            const int index = point + i;
            out += index >= 0 && index < size ? first[index] : '0';
        }
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString Format(const QDateTime& when, const QString& pattern) {
    return formatDate(when, pattern);
}
