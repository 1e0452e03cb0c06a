#pragma once
// Checks of record layouts shared by the tests of every folder that owns records.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "platform/RecordLayout.h"

namespace testing_support {

// Every byte of a record belongs to exactly one of its fields (spares included) and no field
// reaches past the record; the failure names the first bytes claimed by no field or by several.
template <class R>
::testing::AssertionResult everyByteInOneField(const R& record, const char* name) {
    const std::vector<int> counts = record::coverage(record);
    const int size = record::sizeOf(record);
    std::string wrong;
    int shown = 0;
    for (int i = 0; i < size && shown < 8; ++i) {
        if (counts[size_t(i)] == 1) continue;
        int j = i;
        while (j + 1 < size && counts[size_t(j + 1)] == counts[size_t(i)]) ++j;
        wrong += " bytes " + std::to_string(i) + "-" + std::to_string(j) + " in " +
                 std::to_string(counts[size_t(i)]) + " fields;";
        ++shown;
        i = j;
    }
    if (counts.back() != 0)
        wrong += " " + std::to_string(counts.back()) + " bytes claimed past the end;";
    if (wrong.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " (" << size << " bytes):" << wrong;
}
template <class R>
::testing::AssertionResult everyByteInOneField(const char* name) {
    return everyByteInOneField(R{}, name);
}

#define EXPECT_EVERY_BYTE_IN_ONE_FIELD(R) EXPECT_TRUE(testing_support::everyByteInOneField<R>(#R))
// The same for one record of a kind whose length follows what it holds.
#define EXPECT_EVERY_BYTE_OF_IN_ONE_FIELD(record) \
    EXPECT_TRUE(testing_support::everyByteInOneField(record, #record))

}  // namespace testing_support
