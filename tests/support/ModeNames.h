#pragma once
// Readable names for the program's modes and menu states in test records and failure messages
// (gtest would otherwise print them as raw bytes).

#include <QString>

#include <ostream>

#include "core/Settings.h"

namespace testing_support {

inline QString modeName(ProgramMode mode) {
    switch (mode) {
        case ProgramMode::Review:
            return "Review";
        case ProgramMode::Acquire:
            return "Acquire";
        case ProgramMode::CalibTest:
            return "CalibTest";
        case ProgramMode::Demo:
            return "Demo";
        case ProgramMode::Print:
            return "Print";
    }
    return "ProgramMode(" + QString::number(int(mode)) + ")";
}

}  // namespace testing_support

inline void PrintTo(ProgramMode mode, std::ostream* os) {
    *os << testing_support::modeName(mode).toStdString();
}

inline void PrintTo(MenuState state, std::ostream* os) {
    *os << (state == MenuState::Enabled ? "Enabled" : "Disabled");
}
