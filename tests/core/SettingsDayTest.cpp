// The settings log on the day of the clock they are read under: a test case sees its own clock's
// day, whichever case of the same test program made the settings before it.

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "support/TarvikTest.h"

namespace {
// One test case's start and end, run by hand.
struct OneCase : TarvikTest {
    void TestBody() override {}
    using TarvikTest::SetUp;
    using TarvikTest::TearDown;
};
}  // namespace

TEST(SettingsDayTest, EachTestCaseLogsOnItsOwnClocksDay) {
    settings();  // made before, as by an earlier case of the same program
    for (int i = 0; i < 2; ++i) {
        OneCase c;
        c.SetUp();
        const HoleSettings& hole = settings().Hole;
        EXPECT_EQ(hole.Loggingday(), Format(Now(), "dddd")) << i;
        EXPECT_EQ(hole.Loggingdate(), Format(Now(), "dd-mmm-yyyy")) << i;
        c.TearDown();
    }
}
