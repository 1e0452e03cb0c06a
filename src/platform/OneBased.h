#pragma once
// Arrays addressed from 1, as the program's lists, channels and points are numbered. An index
// outside the array is a subscript fault (errSubscript), never a read or write past the array.

#include <array>

#include "platform/ErrorTrap.h"

namespace platform {
inline void checkIndex(int index, int low, int high) {
    if (index < low || index > high) raiseFault(errSubscript);
}
}  // namespace platform

// Elements 1..N; `v` holds them in order, element i at v[i - 1] (for whole-array work and for
// record fields stored in that order).
template <class T, int N>
struct OneBased {
    std::array<T, N> v{};
    T& operator()(int i) {
        platform::checkIndex(i, 1, N);
        return v[size_t(i - 1)];
    }
    const T& operator()(int i) const {
        platform::checkIndex(i, 1, N);
        return v[size_t(i - 1)];
    }
    static constexpr int size() { return N; }
    bool operator==(const OneBased&) const = default;
};
