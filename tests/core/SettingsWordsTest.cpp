// The words the settings store and the run files keep for the depth units, the sampling method and
// the logging direction: each value's word reads back as that value, the stored padding aside, and
// a word in another letter case or any other word names nothing.

#include <gtest/gtest.h>

#include "core/Settings.h"

namespace {

template <class Value>
struct WordCase {
    Value value;
    const char* word;  // exactly as stored
};

template <class Value>
void expectRoundTrip(const WordCase<Value>& c, QString (*field)(Value),
                     std::optional<Value> (*ofField)(const QString&)) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(field(c.value), QString::fromLatin1(c.word));
    EXPECT_EQ(ofField(field(c.value)), c.value);
    EXPECT_EQ(ofField("  " + QString::fromLatin1(c.word).trimmed() + "  "), c.value);
    EXPECT_FALSE(ofField(QString::fromLatin1(c.word).toLower()).has_value());
}

TEST(SettingsWordsTest, EachValueReadsBackFromItsWordAndOnlyFromIt) {
    for (const WordCase<DepthUnits>& c :
         {WordCase<DepthUnits>{DepthUnits::Metres, "Metres"}, {DepthUnits::Feet, "Feet  "}})
        expectRoundTrip(c, depthUnitsField, depthUnitsOfField);
    for (const WordCase<SamplingMethod>& c :
         {WordCase<SamplingMethod>{SamplingMethod::Time, "TIME"}, {SamplingMethod::Depth, "DEPTH"}})
        expectRoundTrip(c, samplingMethodField, samplingMethodOfField);
    for (const WordCase<LogDirection>& c :
         {WordCase<LogDirection>{LogDirection::Up, "UP"}, {LogDirection::Down, "DOWN"}})
        expectRoundTrip(c, logDirectionField, logDirectionOfField);

    for (const char* other : {"", " ", "Metre", "FEET", "Depth", "TIMES", "U P", "DOWNWARDS"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(depthUnitsOfField(other).has_value());
        EXPECT_FALSE(samplingMethodOfField(other).has_value());
        EXPECT_FALSE(logDirectionOfField(other).has_value());
    }
}

TEST(SettingsWordsTest, ALoadedFilesDepthLetterIsTheFirstLetterOfItsWordExactly) {
    // The run file's word, cut to its first letter as the loaded file keeps it, names its units.
    for (const DepthUnits units : {DepthUnits::Metres, DepthUnits::Feet})
        EXPECT_EQ(depthUnitsOfLetter(depthUnitsField(units).left(1)), units);
    // Any other text is no unit: the file's units show as "???" and its depths as metres.
    for (const char* other : {"", "m", "f", "FT", "M ", "Metres", "Feet"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(depthUnitsOfLetter(other).has_value());
    }
}

}  // namespace
