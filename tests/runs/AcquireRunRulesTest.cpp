// The main logging run's rules as plain calculations: commands, names, labels, time to go and the
// bullseye window.

#include <gtest/gtest.h>

#include "platform/Numbers.h"
#include "runs/AcquireRun.h"

namespace {

TEST(AcquireRunRulesTest, SamplingCommands) {
    struct Case {
        const char* method;
        const char* model;
        float interval;
        bool up;
        const char* command;
    } cases[] = {
        {"DEPTH", "Vek2Plus", 5.0f, false, "TD+5"}, {"DEPTH", "Vek4", 5.0f, true, "TD-20"},
        {"DEPTH", "Vek4", 2.5f, false, "TD+10"},    {"DEPTH", "Vek4", 5.0f, false, "TD+20"},
        {"TIME", "Vek4", 0.5f, false, "TT50"},      {"TIME", "Vek2Plus", 2.0f, false, "TT200"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(samplingCommand(samplingMethodOfField(c.method).value(), vekBoxModelOf(c.model),
                                  c.interval, c.up),
                  c.command)
            << c.command;
}

// A time step the setup takes, whole hundredths of a second, is told the box as those hundredths:
// kept as a Single and multiplied by 100, 8.1 s gives 810.0001 and 9.9 s 989.9999, which the box
// refuses ("TT810.0001") and goes on at the step it had, under a file that says 8.1 s.
TEST(AcquireRunRulesTest, EveryTimeStepOfWholeHundredthsIsToldAsItsHundredths) {
    for (int n = 1; n <= 100000; ++n) {
        const float step = float(Val(QString::number(n / 100.0, 'f', 2)));
        ASSERT_EQ(samplingCommand(SamplingMethod::Time, VekBoxModel::Vek4, step, false),
                  "TT" + QString::number(n))
            << n;
    }
    EXPECT_EQ(samplingCommand(SamplingMethod::Time, VekBoxModel::Vek2Plus, 8192.02f, false),
              "TT819202");
    EXPECT_EQ(samplingCommand(SamplingMethod::Time, VekBoxModel::Vek4, 99999.0f, false),
              "TT9999900");
}

TEST(AcquireRunRulesTest, PowerCommandSlotsByBoxAndCable) {
    struct Case {
        const char* model;
        int cable;
        int slot;
    } cases[] = {
        {"Vek2Plus", 500, 1}, {"Vek2Plus", 501, 2}, {"Vek4", 500, 1},
        {"Vek4", 501, 2},     {"Vek4", 1000, 2},    {"Vek4", 1001, 3},
        {"Vek4", 1500, 3},    {"Vek4", 1501, 4},    {"", 100, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(powerCommandSlot(vekBoxModelOf(c.model), c.cable), c.slot)
            << c.model << " " << c.cable;
}

TEST(AcquireRunRulesTest, DataFormatCommands) {
    EXPECT_EQ(dataFormatCommand(toolModeOfField("PULSE     "), "K101", "A1"), "IA1");
    EXPECT_EQ(dataFormatCommand(toolModeOfField("MUX"), "K327", "pr8"), "ipr8");
    // The EAL tool's list is the program's own, whatever the record holds.
    EXPECT_EQ(dataFormatCommand(toolModeOfField("PULSE"), "K273", "f21,g21,h21,i21,a1"),
              "If21,g21,h21,i21,a1,j21");
    // Neither PULSE nor MUX: no format command at all.
    EXPECT_EQ(dataFormatCommand(toolModeOfField("SONIC"), "K101", "A1"), "");
}

TEST(AcquireRunRulesTest, RunFileNamesAndChoiceLabels) {
    EXPECT_TRUE(runFilePath("/p", "BH1", "GAM", 1).endsWith("/BH1_GAM_01.trv"));
    EXPECT_TRUE(runFilePath("/p", "BH1", "GAM", 12).endsWith("/BH1_GAM_12.trv"));
    EXPECT_TRUE(runFilePath("/p", "BH1", "GAM", 100).endsWith("/BH1_GAM_100.trv"));
    EXPECT_TRUE(runFilePattern("/p", "BH1", "GAM").endsWith("/BH1_GAM_*.trv"));
    EXPECT_EQ(lastRunLabel(1, "Monday, 14-Dec-2026 at 09:30"),
              "Tool has been run once so far on Monday, 14-Dec-2026 at 09:30");
    EXPECT_EQ(lastRunLabel(3, "Monday, 14-Dec-2026 at 09:30"),
              "Tool has 3 runs so far, last run Monday, 14-Dec-2026 at 09:30");
    EXPECT_EQ(depthRangeLabel(12.5f, 80.25f, "Metres"),
              "Depth range on file  12.5  to  80.25  Metres");
}

TEST(AcquireRunRulesTest, AStatusChangeIsToldWithWhatItsErrorBitsMean) {
    const struct {
        int received;
        int expected;
        const char* cause;
    } cases[] = {
        {0x93, 145,
         "the box's status changed: it sent status byte 147 (Vek has not got block) where its "
         "idle status 145 was expected"},
        {0xCF, 129,
         "the box's status changed: it sent status byte 207 (Vek has not got block, Vek receiver "
         "has timed out, Vek Data Check sum error, Vek Command error) where its idle status 129 "
         "was expected"},
        // Bits the box's words do not name: the bytes alone.
        {0xB1, 145,
         "the box's status changed: it sent status byte 177 where its idle status 145 was "
         "expected"},
    };
    for (const auto& c : cases) EXPECT_EQ(statusChangeCause(c.received, c.expected), c.cause);
}

TEST(AcquireRunRulesTest, TimeToGoInOneUnit) {
    // Down in metres: 100 m to go at 5 m/min.
    EXPECT_FLOAT_EQ(remainingMinutes(5.0, 50.0f, 150.0f, false, 1.0), 20.0f);
    // In feet the driller's depth and the speed are feet: the depth is brought to feet too.
    EXPECT_NEAR(remainingMinutes(5.0 * 3.28084, 50.0f, 150.0f * 3.28084f, false, 3.28084), 20.0,
                1e-3);
    // Up: the depth itself is the distance.
    EXPECT_FLOAT_EQ(remainingMinutes(5.0, 100.0f, 500.0f, true, 1.0), 20.0f);
    EXPECT_FLOAT_EQ(remainingMinutes(0.0, 100.0f, 500.0f, false, 1.0), -1.0f);

    qint32 hours = -1;
    float part = -1;
    splitMinutes(12.34f, hours, part);
    EXPECT_EQ(hours, 0);
    EXPECT_FLOAT_EQ(part, 12.3f);
    splitMinutes(60.0f, hours, part);
    EXPECT_EQ(hours, 1);
    EXPECT_FLOAT_EQ(part, 0.0f);
    splitMinutes(150.5f, hours, part);  // 30.5 minutes left over: halves to even
    EXPECT_EQ(hours, 2);
    EXPECT_FLOAT_EQ(part, 30.0f);
}

TEST(AcquireRunRulesTest, BullseyeWindowFollowsTheLastPoint) {
    float start = 0;
    float end = 0;
    bullseyeWindow(12.34f, 20.0f, false, start, end);
    EXPECT_FLOAT_EQ(start, 0.0f);
    EXPECT_FLOAT_EQ(end, 20.0f);
    bullseyeWindow(55.56f, 20.0f, false, start, end);
    EXPECT_NEAR(start, 35.6, 1e-4);
    EXPECT_NEAR(end, 55.6, 1e-4);
    bullseyeWindow(55.56f, 20.0f, true, start, end);
    EXPECT_NEAR(start, 55.6, 1e-4);
    EXPECT_NEAR(end, 75.6, 1e-4);
}

TEST(AcquireRunRulesTest, SilenceBeforeAStandingWinchCounts) {
    struct Case {
        const char* method;
        float interval;   // cm or s
        float lastSpeed;  // display units a minute
        double unitFactor;
        int ms;
    };
    const Case cases[] = {
        {"DEPTH", 5.0f, 0.0f, 1.0, 2000},          // no speed measured yet
        {"DEPTH", 5.0f, 1.0f, 1.0, 6000},          // 5 cm at 1 m/min: a scan every 3 s
        {"DEPTH", 5.0f, 30.0f, 1.0, 2000},         // a scan every 0.1 s
        {"DEPTH", 5.0f, 3.28084f, 3.28084, 6000},  // the same in feet
        {"TIME", 0.5f, 1.0f, 1.0, 2000},          {"TIME", 2.0f, 0.0f, 1.0, 4000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(silenceLimitMs(samplingMethodOfField(c.method).value(), c.interval, c.lastSpeed,
                                 c.unitFactor),
                  c.ms)
            << c.method << " " << c.interval << " " << c.lastSpeed;
}

}  // namespace
