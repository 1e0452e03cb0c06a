// The caliper's units and the words the tools database and a run file keep for them.

#include <gtest/gtest.h>

#include "datafiles/CaliperUnits.h"

namespace {

TEST(CaliperUnitsTest, EachUnitReadsBackFromItsStoredWordAndShowsItsCaption) {
    const struct {
        CaliperUnits units;
        const char* stored;
        const char* caption;
    } cases[] = {{CaliperUnits::Millimetres, "mms", "Millimetres"},
                 {CaliperUnits::Centimetres, "cms", "Centimetres"},
                 {CaliperUnits::Inches, "inches", "Inches"}};
    int option = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // The options list the units in this order.
        EXPECT_EQ(int(c.units), option++);
        EXPECT_EQ(caliperUnitsField(c.units), c.stored);
        EXPECT_EQ(caliperUnitsOfField(c.stored), c.units);
        EXPECT_EQ(caliperUnitsCaption(c.units), c.caption);
        // The caliper window reads what the setup and the window write.
        EXPECT_EQ(caliperUnitsOfText(c.stored), c.units);
    }
    // The setup reads the stored word exactly: another case, a blank or another spelling is a
    // unit it does not know.
    for (const char* other : {"MMS", "Cms", "mm", " mms", "inches ", "ins", "Millimetres", ""}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(caliperUnitsOfField(other).has_value());
    }
}

TEST(CaliperUnitsTest, TheCaliperWindowReadsAnyTextHoldingAUnitsLetters) {
    // "MILLIMETRES" and "CENTIMETRES" hold no "MM" or "CM": the window knows neither word.
    const struct {
        const char* text;
        std::optional<CaliperUnits> units;
    } cases[] = {
        {"MMS", CaliperUnits::Millimetres},
        {" mm ", CaliperUnits::Millimetres},
        {"CMS", CaliperUnits::Centimetres},
        {"Centimetres", std::nullopt},
        {"INCHES", CaliperUnits::Inches},
        {" ins ", CaliperUnits::Inches},
        {"Inch", CaliperUnits::Inches},
        {"Millimetres", std::nullopt},
        {"cm or mm", CaliperUnits::Centimetres},
        {"furlong", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(caliperUnitsOfText(c.text), c.units) << c.text;
}

}  // namespace
