#pragma once
// Integers from numbers typed or stored where a value out of range must not be an Overflow: held
// at the Integer's ends instead.

#include <QString>

#include <algorithm>
#include <cmath>

#include "platform/Numbers.h"

// To an Integer, rounding halves to even, held at the Integer's ends beyond them (0 for no number).
inline qint16 heldInteger(double value) {
    if (std::isnan(value)) return 0;
    return CInt(std::clamp(value, -32768.0, 32767.0));
}

// The same of the number a text begins with (0 for none, or for one beyond a Double).
inline qint16 heldInteger(const QString& text) {
    return heldInteger(doubleValue(text).value_or(0.0));
}
