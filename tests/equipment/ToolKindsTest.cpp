// The tool-kind table: each model found by its code, blanks around it ignored, one row per code,
// and any other code a plain tool.

#include "equipment/ToolKinds.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QString>

// The lookup must trim blanks on both sides, not just the padding at the end: " K286   " has one
// in front, and "K289" fills only four of the eight characters.
TEST(ToolKinds, EachModelIsFoundByItsCodeWithTheBlanksOfItsField) {
    struct Case {
        const char* stored;  // as an 8-character record field holds it
        const char* code;
        int firstSyntheticTemperature;
        int extraScanChannels;
    };
    // The extra channel count can be negative, as the -5 of K284 shows, so code that adds it to a
    // count must keep it signed.
    const Case cases[] = {
        {"K305    ", "K305", 0, 0},  {"K327    ", "K327", 0, 1}, {"K273    ", "K273", 0, 1},
        {"K284    ", "K284", 0, -5}, {" K286   ", "K286", 4, 2}, {"K289", "K289", 5, 2},
        {"K293    ", "K293", 3, 2},  {"K318    ", "K318", 0, 0}, {"K135    ", "K135", 0, 0},
    };
    for (const Case& c : cases) {
        const ToolKind& k = toolKindOf(QString::fromLatin1(c.stored));
        EXPECT_STREQ(k.code, c.code) << c.stored;
        EXPECT_EQ(k.firstSyntheticTemperature, c.firstSyntheticTemperature) << c.stored;
        EXPECT_EQ(k.extraScanChannels, c.extraScanChannels) << c.stored;
    }
    EXPECT_TRUE(toolKindOf(QString("K305")).deviation);
    EXPECT_TRUE(toolKindOf(QString("K327")).elk);
    EXPECT_TRUE(toolKindOf(QString("K318")).sonic);
    EXPECT_TRUE(toolKindOf(QString("K135")).fluidSampler);
    EXPECT_TRUE(toolKindOf(QString("K273")).ealPostProcessing);
    for (const char* code : {"K286", "K289"}) EXPECT_TRUE(toolKindOf(QString(code)).fluidGauges);
    EXPECT_FALSE(toolKindOf(QString("K293")).fluidGauges);
    for (const char* code : {"K147", "K120", "K252", "K268"})
        EXPECT_TRUE(toolKindOf(QString(code)).vek4Commands) << code;
}

TEST(ToolKinds, AnyOtherCodeIsAPlainTool) {
    // Apart from the blanks around it the match is exact: a code cut short (K30), a longer one
    // (K3055), lower case and a blank inside all miss.
    for (const char* code : {"", "K30", "K3055", "k305", "K 305", "K999    "}) {
        const ToolKind& k = toolKindOf(QString(code));
        EXPECT_STREQ(k.code, "") << code;
        EXPECT_FALSE(k.deviation || k.elk || k.sonic || k.fluidSampler || k.vek4Commands) << code;
        EXPECT_EQ(k.extraScanChannels, 0) << code;
        // The plain tool has no format list, so code that reads fixedFormats must test for null
        // first.
        EXPECT_EQ(k.fixedFormats, nullptr) << code;
        EXPECT_TRUE(k.liveSensors.empty()) << code;
    }
}

TEST(ToolKinds, OneRowPerCode) {
    QSet<QString> codes;
    // The loop takes each row by reference because its address is compared below; a copy would
    // have another address and fail.
    for (const ToolKind& k : toolKinds()) {
        EXPECT_FALSE(codes.contains(k.code)) << k.code;
        codes.insert(k.code);
        // Comparing addresses proves the lookup returns this very row, not one that merely has the
        // same code.
        EXPECT_EQ(&toolKindOf(QString(k.code)), &k) << k.code;
    }
}
