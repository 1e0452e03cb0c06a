#pragma once
// The indexed fields of the equipment records, addressed from 1 as the program addresses them:
// per mode (m = 1-2), per mode and sensor (s = 1-20) or winch slot (k = 1-3), per mode, sensor and
// point (p = 1-20), and plain one-based lists. Mode-and-index arrays are stored mode varying
// fastest, element (m, k) at position (m - 1) + 2 * (k - 1), the order the database files use.
// An index outside the array is a subscript fault, never a stray read or write; the plain
// one-based list is the platform's OneBased.

#include <array>
#include <vector>

#include "platform/OneBased.h"

// Elements (i, j), i = 1..R, j = 1..C.
template <class T, int R, int C>
struct Grid {
    std::vector<T> v = std::vector<T>(R * C, T{});
    T& operator()(int i, int j) { return v[position(i, j)]; }
    const T& operator()(int i, int j) const { return v[position(i, j)]; }
    static int position(int i, int j) {
        platform::checkIndex(i, 1, R);
        platform::checkIndex(j, 1, C);
        return (i - 1) * C + (j - 1);
    }
};

// One element per mode: mode 1, then mode 2.
template <class T>
using PerMode = OneBased<T, 2>;

// Elements (m, k), m = 1-2, k = 1..K, mode varying fastest.
template <class T, int K>
struct PerModeAnd {
    std::array<T, 2 * K> v{};
    T& operator()(int m, int k) { return v[position(m, k)]; }
    const T& operator()(int m, int k) const { return v[position(m, k)]; }
    // Position of (m, k) in storage order, from 0.
    static int position(int m, int k) {
        platform::checkIndex(m, 1, 2);
        platform::checkIndex(k, 1, K);
        return (m - 1) + 2 * (k - 1);
    }
    static constexpr int count() { return 2 * K; }
};

template <class T>
using PerModeSensor = PerModeAnd<T, 20>;
template <class T>
using PerModeWinch = PerModeAnd<T, 3>;

// Elements (m, s, p), m = 1-2, s = 1-20, p = 1-20 (calibration points and coefficients).
template <class T>
struct PerModeSensorPoint {
    std::vector<T> v = std::vector<T>(2 * 20 * 20, T{});
    T& operator()(int m, int s, int p) { return v[position(m, s, p)]; }
    const T& operator()(int m, int s, int p) const { return v[position(m, s, p)]; }
    static int position(int m, int s, int p) {
        platform::checkIndex(m, 1, 2);
        platform::checkIndex(s, 1, 20);
        platform::checkIndex(p, 1, 20);
        return ((m - 1) * 20 + (s - 1)) * 20 + (p - 1);
    }
};
