#pragma once

#include <QByteArray>

#include <initializer_list>

// Bytes written as numbers, as the box's frames are read in its documentation.
inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}
