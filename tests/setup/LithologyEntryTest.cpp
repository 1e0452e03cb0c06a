// Formation entries and what they save as.

#include "setup/Lithology.h"

#include "support/TarvikTest.h"

TEST(LithologyEntry, EntriesShowTheRangeToOneDecimalAndKeepTheNameWhole) {
    const struct {
        double start, end;
        const char* name;
        const char* display;
        const char* data;
        int key;
    } cases[] = {
        {12.34, 15, "Sandstone", "12.3 - 15.0      Sandstone", "12.3,15.0,Sandstone", 123},
        {0.5, 1, "Clay", "0.5 - 1.0        Clay", ".5,1.0,Clay", 5},
        {0, 0, "", "0.0 - 0.0        ", ".0,.0,", 0},
        {12345.6, 23456.7, "Deep", "12345.6 - 23456.7Deep", "12345.6,23456.7,Deep", 123456},
        {123456.7, 234567.8, "X", "123456.7 - 234567X", "123456.7,234567.8,X", 1234567},
        {15, 12.34, "Sand, clay; silt", "15.0 - 12.3      Sand, clay; silt",
         "15.0,12.3,Sand, clay; silt", 150},
    };
    for (const auto& c : cases) {
        const lithology::FormationEntry e = lithology::formationEntry(c.start, c.end, c.name);
        // The range fills 17 characters before the name: 12.3 - 15.0 has 11 and gets six blanks,
        // while 123456.7 - 234567.8 has 19 and loses its last two.
        EXPECT_EQ(e.display, c.display);
        EXPECT_EQ(e.data, c.data);
        // The key is the start depth in tenths, so 12.34 gives 123 and 0.5 gives 5.
        EXPECT_EQ(e.key, c.key) << c.display;
    }
}

// A comma or a semicolon ends a depth, but only the first two count, so 1;2;a; keeps a; as its
// name and 1,2 has an empty one.
TEST(LithologyEntry, ADataTextSavesItsDepthsAndEverythingAfterTheSecondSeparator) {
    const struct {
        const char* data;
        float top, bottom;
        const char* name;
    } cases[] = {
        {"12.3,15.0,Sandstone", 12.3f, 15.0f, "Sandstone"},
        {".5,1.0,Clay", 0.5f, 1.0f, "Clay"},
        {".0,.0,", 0, 0, ""},
        {"15.0,12.3,Sand, clay; silt", 15.0f, 12.3f, "Sand, clay; silt"},
        {"1;2;a;", 1, 2, "a;"},
        {"1,2", 1, 2, ""},
        {"1,2,A name much longer than thirty characters", 1, 2, "A name much longer than thirty"},
    };
    for (const auto& c : cases) {
        const LithologyRecord r = lithology::formationRecord(c.data);
        EXPECT_EQ(r.TopDepth, c.top) << c.data;
        EXPECT_EQ(r.BottomDepth, c.bottom) << c.data;
        EXPECT_EQ(r.FormationName.trimmed(), c.name) << c.data;
    }
    // A record read back shows as it was entered, the name with its filling blanks.
    LithologyRecord r = lithology::formationRecord("12.3,15.0,Sandstone");
    const lithology::FormationEntry e = lithology::formationEntry(r);
    // The name field holds 30 characters, so the nine of Sandstone come back with 21 blanks, which
    // must still save as an equal record.
    EXPECT_EQ(e.display, "12.3 - 15.0      Sandstone" + QString(21, ' '));
    EXPECT_EQ(lithology::formationRecord(e.data), r);
}

// The start depth times ten must fit a 32-bit key, at most 2147483647: -214748300 gives
// -2147483000 and passes, 214748365 gives 2147483650 and is refused. The end depth needs only to
// fit a float, so 1e38 passes and -1e39 does not.
TEST(LithologyEntry, DepthsBeyondASingleOrTheListKeyAreRefused) {
    EXPECT_FALSE(lithology::depthProblem(12.34, 15));
    EXPECT_FALSE(lithology::depthProblem(-214748300, 1e38));
    EXPECT_TRUE(lithology::depthProblem(1e39, 1));
    EXPECT_TRUE(lithology::depthProblem(1, -1e39));
    EXPECT_TRUE(lithology::depthProblem(214748365, 1));
    EXPECT_TRUE(lithology::depthProblem(-214748400, 1));
}
