#include "datafiles/NoData.h"

#include <cmath>
#include <limits>

#include "platform/Numbers.h"

int sideApartFromNull(double value, double nullValue) {
    if (value != nullValue) return value > nullValue ? 1 : -1;
    return nullValue < 0.0 ? 1 : -1;
}

float heldApartFromNull(float value, float nullValue) {
    if (value != nullValue) return value;
    const float away = std::numeric_limits<float>::infinity();
    return std::nextafter(nullValue, nullValue < 0.0f ? -away : away);
}

double storedApartFromNull(double units, qint32 nullValue) {
    const double whole = roundHalfEven(units);
    if (whole != double(nullValue)) return whole;
    return whole + double(sideApartFromNull(units, double(nullValue)));
}
