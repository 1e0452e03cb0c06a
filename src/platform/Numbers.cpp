#include "platform/Numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/DecimalText.h"
#include "platform/ErrorTrap.h"
#include "platform/TypedNumber.h"

namespace {

using platform::DecimalText;

// Significant digits of the short number form.
constexpr int singleDigits = 7;
constexpr int doubleDigits = 15;

template <class T>
T toWhole(double value, double low, double high) {
    const double r = roundHalfEven(value);
    if (!(r >= low && r <= high)) platform::raiseFault(platform::errOverflow);  // NaN too
    return T(r);
}

// The short number form: at most `significant` digits, no trailing zeros or point; E-notation
// when the decimal exponent reaches the digit count or falls to -5 or below ("1E-05").
QString shortForm(double value, int significant, bool leadingBlank, bool zeroBeforePoint) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    DecimalText d = DecimalText::of(value, significant);
    d.trim();
    std::string text;
    if (d.digits.empty()) {
        text = "0";
        d.negative = false;  // no "-0"
    } else {
        const int exponent = d.pointPos - 1;
        if (exponent >= significant || exponent <= -5) {
            text = d.digits.substr(0, 1);
            if (d.digits.size() > 1) text += "." + d.digits.substr(1);
            const int magnitude = std::abs(exponent);
            text += exponent < 0 ? "E-" : "E+";
            if (magnitude < 10) text += '0';
            text += std::to_string(magnitude);
        } else {
            text = d.integerDigits();
            if (text.empty() && zeroBeforePoint) text = "0";
            const int decimals = int(d.digits.size()) - d.pointPos;
            if (decimals > 0) text += "." + d.fractionDigits(decimals);
        }
    }
    if (d.negative)
        text.insert(text.begin(), '-');
    else if (leadingBlank)
        text.insert(text.begin(), ' ');
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

QString wholeText(qint64 value, bool leadingBlank) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    QString text = QString::fromLatin1(buf, res.ptr - buf);
    if (leadingBlank && value >= 0) text.prepend(QLatin1Char(' '));
    return text;
}

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') ||
           c == QLatin1Char('\r');
}

}  // namespace

double roundHalfEven(double value) {
    // The machine rounds to the nearest, halves to even; the program never changes that mode.
    // A negative value that rounds to zero gives plus zero (only a zero keeps its sign).
    const double r = std::nearbyint(value);
    if (r == 0.0) return value == 0.0 ? value : 0.0;
    return r;
}

qint16 CInt(double value) {
    return toWhole<qint16>(value, -32768.0, 32767.0);
}
qint32 CLng(double value) {
    return toWhole<qint32>(value, -2147483648.0, 2147483647.0);
}
quint8 CByte(double value) {
    return toWhole<quint8>(value, 0.0, 255.0);
}

double Int(double value) {
    return std::floor(value);
}
double Fix(double value) {
    return std::trunc(value);
}

namespace {

enum class Leading { Number, None, TooLarge };

// Whether a number no Double holds (`number` as readLeading gathers it: a sign, digits with at
// most one point, an "e" and a signed exponent) lies beyond the largest Double rather than nearer
// zero than the smallest. Told by its value, whatever way it is written: "1" with 400 zeros and
// "e-10" is about 1E+390, "0." with 400 zeros and "1" about 1E-401.
bool beyondDouble(const std::string& number) {
    const size_t e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    // The decimal exponent of the first digit that is not 0: 0 for "1", 3 for "1000", -1 for
    // ".1". Held far beyond any Double's, so that the exponent's own digits cannot overflow it.
    constexpr long long Far = 1000000000000LL;
    long long magnitude = 0;
    bool significant = false, point = false;
    for (const char c : mantissa) {
        if (c == '.') {
            point = true;
        } else if (c >= '1' && c <= '9' && !significant) {
            significant = true;
            if (point) --magnitude;
        } else if (c >= '0' && c <= '9') {
            if (significant && !point) ++magnitude;
            if (!significant && point) --magnitude;
        }
    }
    if (!significant) return false;  // zero, however it is written
    long long exponent = 0;
    if (e != std::string::npos) {
        for (size_t i = e + 1; i < number.size(); ++i)
            if (number[i] >= '0' && number[i] <= '9')
                exponent = std::min(Far, exponent * 10 + (number[i] - '0'));
        if (number.find('-', e) != std::string::npos) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// The number a text begins with, blanks skipped wherever they stand.
Leading readLeading(const QString& text, double& value) {
    value = 0.0;
    std::string number;
    int i = 0;
    const int n = int(text.size());
    auto next = [&]() -> QChar {
        while (i < n && isBlank(text[i])) ++i;
        return i < n ? text[i] : QChar();
    };
    QChar c = next();
    if (c == QLatin1Char('-') || c == QLatin1Char('+')) {
        if (c == QLatin1Char('-')) number += '-';
        ++i;
        c = next();
    }
    bool mantissaDigits = false;
    bool point = false;
    while (true) {
        c = next();
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += char(c.unicode());
            mantissaDigits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += '.';
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!mantissaDigits) return Leading::None;
    if (c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') ||
        c == QLatin1Char('D')) {
        ++i;
        std::string exponent = "e";
        QChar s = next();
        if (s == QLatin1Char('-') || s == QLatin1Char('+')) {
            exponent += char(s.unicode());
            ++i;
        }
        bool expDigits = false;
        for (QChar d = next(); d >= QLatin1Char('0') && d <= QLatin1Char('9'); d = next()) {
            exponent += char(d.unicode());
            expDigits = true;
            ++i;
        }
        if (expDigits) number += exponent;
    }
    auto res = std::from_chars(number.data(), number.data() + number.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small reads as zero; too large has no Double.
        value = 0.0;
        if (beyondDouble(number)) return Leading::TooLarge;
    }
    return Leading::Number;
}

}  // namespace

double Val(const QString& text) {
    double value = 0.0;
    if (readLeading(text, value) == Leading::TooLarge) platform::raiseFault(platform::errOverflow);
    return value;
}

std::optional<double> leadingNumber(const QString& text) {
    double value = 0.0;
    if (readLeading(text, value) != Leading::Number) return std::nullopt;
    return value;
}

std::optional<double> doubleValue(const QString& text) {
    double value = 0.0;
    if (readLeading(text, value) == Leading::TooLarge) return std::nullopt;
    return value;
}

TypedNumber readTypedNumber(const QString& text) {
    const QString t = text.trimmed();
    // The forms `Val` reads, with no blank inside and nothing after the number.
    static const auto isDigit = [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    };
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
    bool digits = false, point = false;
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            digits = true;
        } else if (t[i] == QLatin1Char('.') && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return {};
    if (i < n && QStringLiteral("eEdD").contains(t[i])) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) ++i;
        bool exponentDigits = false;
        for (; i < n && isDigit(t[i]); ++i) exponentDigits = true;
        if (!exponentDigits) return {};
    }
    if (i != n) return {};
    double value = 0.0;
    if (readLeading(t, value) == Leading::TooLarge)
        return {
            t.startsWith(QLatin1Char('-')) ? TypedNumber::BelowDouble : TypedNumber::AboveDouble,
            0.0};
    return {TypedNumber::Number, value};
}

bool fitsSingle(double value) {
    return std::isfinite(value) && std::fabs(value) <= double(std::numeric_limits<float>::max());
}

std::optional<float> singleValue(const QString& text) {
    const std::optional<double> value = doubleValue(text);
    if (!value || !fitsSingle(*value)) return std::nullopt;
    return float(*value);
}

QString Str(int value) {
    return wholeText(value, true);
}
QString Str(qint64 value) {
    return wholeText(value, true);
}
QString Str(float value) {
    return shortForm(value, singleDigits, true, false);
}
QString Str(double value) {
    return shortForm(value, doubleDigits, true, false);
}

QString CStr(int value) {
    return wholeText(value, false);
}
QString CStr(qint64 value) {
    return wholeText(value, false);
}
QString CStr(float value) {
    return shortForm(value, singleDigits, false, true);
}
QString CStr(double value) {
    return shortForm(value, doubleDigits, false, true);
}

QString CStr(bool value) {
    return value ? QStringLiteral("True") : QStringLiteral("False");
}
