#pragma once
// Numbers as the program converts and writes them.
//
// - Conversions of a fractional value to a whole number round halves to the even neighbour
//   (2.5 gives 2, 3.5 gives 4, -2.5 gives -2) and fault with errOverflow outside the target type.
// - `Val` reads the number a text begins with: sign, digits, one point, an exponent ("E" or "D"),
//   blanks ignored wherever they stand ("1 2.5" reads 12.5); the rest of the text is ignored and
//   a text that begins with no number gives 0. A number beyond a Double's range is errOverflow.
// - `Str` writes the short number form with a leading blank for zero and positive values
//   (" 1.5", "-2", " .25"); `CStr` the same without the blank and with a zero before the point
//   ("1.5", "0.25"). Singles show at most 7 significant digits, Doubles 15; very large or small
//   values switch to E-notation ("1.234568E+07", "1E-05"): from a decimal exponent of 7 (Single)
//   or 15 (Double) upwards, and from -5 downwards.

#include <QString>

#include <concepts>
#include <cstdint>
#include <optional>

// Rounds to the nearest whole number, halves to even (no range check).
double roundHalfEven(double value);

// To a 16-bit Integer / 32-bit Long / 8-bit Byte, rounding halves to even; errOverflow outside.
qint16 CInt(double value);
qint32 CLng(double value);
quint8 CByte(double value);

// Whole-number parts: Int rounds down, Fix towards zero.
double Int(double value);
double Fix(double value);

// The leading number of a text (0 when none).
double Val(const QString& text);
// The same number, or nothing when the text begins with no number or with one beyond a Double's
// range: for boxes where a typed text that is not a number must be refused, not read as 0.
std::optional<double> leadingNumber(const QString& text);
// The number a text begins with (0 when none), or nothing when it is beyond a Double's range.
std::optional<double> doubleValue(const QString& text);
// Whether a number is finite and within a Single's range.
bool fitsSingle(double value);
// The number a text begins with (0 when none) as a Single, or nothing when it is beyond a
// Single's range: for numbers from files and boxes that must be refused rather than overflow.
std::optional<float> singleValue(const QString& text);

QString Str(int value);
QString Str(qint64 value);
QString Str(float value);
QString Str(double value);

QString CStr(int value);
QString CStr(qint64 value);
QString CStr(float value);
QString CStr(double value);
// A flag as the settings store keeps it: "True" or "False".
QString CStr(bool value);
QString Str(bool value) = delete;

// Other whole-number types (Byte, unsigned counts, sizes) as Longs.
template <std::integral T>
requires(!std::same_as<T, bool>) QString Str(T value) {
    return Str(qint64(value));
}
template <std::integral T>
requires(!std::same_as<T, bool>) QString CStr(T value) {
    return CStr(qint64(value));
}
