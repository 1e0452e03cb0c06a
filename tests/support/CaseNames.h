#pragma once
// Names for the cases of a table-driven test. Without one, a case made of plain fields is listed
// by its raw bytes, heap addresses included, so a failing case could not be found again by name
// and the test list changed from run to run.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace testing_support {

// "a length byte of 0" becomes "ALengthByteOf0"; the case's place in the table follows, so two
// cases with the same words still get names of their own.
inline std::string caseName(std::string_view words, std::size_t index) {
    std::string name;
    bool wordStart = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
        wordStart = false;
    }
    return name + "_" + std::to_string(index);
}

// For tables whose cases carry their words in a `what` field.
struct NamedByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.what, info.index);
    }
};

// For tables whose cases are named by the tool they play.
struct NamedByTool {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return caseName(info.param.tool, info.index);
    }
};

}  // namespace testing_support
