// The commands, power band and current graph of the caliper-arm and fluid-sampler motor runs.

#include <gtest/gtest.h>

#include <memory>

#include "link/MotorRun.h"
#include "platform/DrawingRecorder.h"
#include "platform/PictureBox.h"

namespace {

using A = MotorAction;

// Checks the exact command list and its order for each movement. A Vek4 gets a direction (ER0 or
// ER1) and a power (PA) command, while a Vek2Plus gets one P1 command whose sign gives the
// direction.
TEST(MotorRun, EachMovementStartsWithTheCommandsOfItsBox) {
    const struct {
        bool caliper;
        A action;
        const char* model;
        QStringList commands;
    } cases[] = {
        {true, A::Open, "Vek4", {"TT50", "ER0", "PA60", "IA1", "V"}},
        {true, A::Close, "Vek4", {"TT50", "ER1", "PA60", "IA1", "V"}},
        {true, A::Close, "Vek2Plus", {"TT50", "P1-A,A40", "IA1", "V"}},
        {true, A::Open, "Vek3", {"TT50", "P1+A,A40", "IA1", "V"}},  // any other box: a Vek2Plus
        {false, A::Reset, "Vek4", {"TT50", "ER1", "PA50", "IA1", "V"}},
        {false, A::TakeSample, "Vek4", {"TT50", "ER0", "PA50", "IA1", "V"}},
        {false, A::Reset, "Vek2Plus", {"TT50", "P1-A,A40", "IA1", "V"}},
        {false, A::TakeSample, "Vek2Plus", {"TT50", "P1+A,A40", "IA1", "V"}},
        {false, A::Reset, "Vek3", {"TT50", "IA1", "V"}},
    };
    // The caliper's power command is passed in with blanks round it. A Vek4 list holds it trimmed,
    // as PA60; a Vek2Plus list leaves it out, since its P1 command takes that place.
    for (const auto& c : cases) {
        // Vek3 is handled differently by the two functions: the caliper falls back to the Vek2Plus
        // commands, while the sampler's reset leaves the motor command out and sends TT50, IA1 and
        // V.
        const VekBoxModel model = vekBoxModelOf(c.model);
        const QStringList sent = c.caliper ? caliperCommands(c.action, model, " PA60 ")
                                           : samplerCommands(c.action, model);
        EXPECT_EQ(sent, c.commands) << motorActionText(c.action).toStdString() << " " << c.model;
    }
}

// Each band takes in its upper limit: 500 is still band 1 and 501 is band 2, 1500 is band 3 and
// 1501 is band 4.
TEST(MotorRun, TheCaliperPowerBandFollowsTheCableLength) {
    const std::pair<qint32, int> cases[] = {{0, 1},    {500, 1},  {501, 2},
                                            {1000, 2}, {1500, 3}, {1501, 4}};
    for (const auto& [length, band] : cases) EXPECT_EQ(caliperPowerBand(length), band) << length;
}

// A run the box ended says which movement is not confirmed, and why: the box went quiet or
// failed, it broke off a scan and went on sending, or it sent a status other than its idle one,
// named with what its error bits mean.
TEST(MotorRun, AMovementTheBoxEndedIsNotConfirmedWithItsReason) {
    using F = MotorRunFailure;
    // The status matters to the Status rows alone; the other rows leave it at 0 and their texts
    // name no number.
    const struct {
        A action;
        F failure;
        const char* text;
        int status = 0;
    } cases[] = {
        {A::Open, F::NoAnswer, "Caliper opening NOT confirmed - the box stopped answering"},
        {A::Close, F::NoAnswer, "Caliper closing NOT confirmed - the box stopped answering"},
        {A::Reset, F::NoAnswer, "Striker reset NOT confirmed - the box stopped answering"},
        {A::TakeSample, F::NoAnswer, "Sample NOT confirmed - the box stopped answering"},
        {A::Open, F::BrokenScan, "Caliper opening NOT confirmed - the box broke off a scan"},
        {A::Close, F::BrokenScan, "Caliper closing NOT confirmed - the box broke off a scan"},
        {A::Reset, F::BrokenScan, "Striker reset NOT confirmed - the box broke off a scan"},
        {A::TakeSample, F::BrokenScan, "Sample NOT confirmed - the box broke off a scan"},
        {A::Open, F::Status,
         "Caliper opening NOT confirmed - the box sent status 147 (Vek has not got block)", 147},
        {A::Close, F::Status, "Caliper closing NOT confirmed - the box sent status 129", 129},
        {A::Reset, F::Status,
         "Striker reset NOT confirmed - the box sent status 219 (Vek has not got block, Vek "
         "Data Check sum error, Vek Command error)",
         219},
        {A::TakeSample, F::Status,
         "Sample NOT confirmed - the box sent status 149 (Vek receiver has timed out)", 149},
    };
    // The words in brackets come from single bits of the status. 147 is 145 + 2 and names the
    // missing block, 149 is 145 + 4 and names the time-out, and 219 is 145 + 2 + 8 + 64 and names
    // three errors, lowest bit first. 129 has none of these bits, so no bracket follows.
    for (const auto& c : cases)
        EXPECT_EQ(motorNotConfirmedText(c.action, c.failure, c.status), c.text);
}

// Draws on a picture box whose calls are recorded as text, so the bars can be checked without a
// screen. The recorder is attached before start(), so anything start() draws is recorded too.
class MotorGraphTest : public ::testing::Test {
  protected:
    MotorGraphTest() {
        graph.resize(300, 123);
        graph.hdc().setRecorder(recorder, "currentgraph");
        bars.start(graph);
    }
    // Hands over the lines recorded since the last call and clears them, so each check sees the
    // drawing of its own step.
    QStringList drawn() {
        QStringList lines = recorder->lines("currentgraph");
        recorder->clear();
        return lines;
    }
    platform::PictureBox graph;
    std::shared_ptr<platform::DrawingRecorder> recorder =
        std::make_shared<platform::DrawingRecorder>();
    MotorCurrentGraph bars;
};

TEST_F(MotorGraphTest, TheFirstSecondDrawsOneBarOnTheScale) {
    EXPECT_EQ(motorGraphCaption(0), "Graph of tool current  0 secs ");
    // Throws away what the fixture's start() may have drawn, so the next check sees addSecond
    // alone.
    drawn();
    bars.addSecond(graph, 0, 40, 60, 300);  // within the first half second: nothing
    EXPECT_TRUE(drawn().isEmpty());
    bars.addSecond(graph, 1, 40, 60, 300);
    // The bar from (1, 120) to (5, 38) filled, the grey mark of second 1, the five scale lines.
    EXPECT_EQ(drawn(), QStringList({"FillRect(1, 38, 6, 121, RGB(255, 0, 255))", "MoveToEx(1, 121)",
                                    "LineTo(1, 1)", "MoveToEx(1, 1)", "LineTo(299, 1)",
                                    "MoveToEx(1, 31)", "LineTo(299, 31)", "MoveToEx(1, 61)",
                                    "LineTo(299, 61)", "MoveToEx(1, 91)", "LineTo(299, 91)",
                                    "MoveToEx(1, 121)", "LineTo(299, 121)"}));
}

// The width drops as soon as the bars no longer fit the 300 pixels: 74 x 4 and 148 x 2 are 296 and
// fit, while 75 x 4, 99 x 3 and 149 x 2 are 300, 297 and 298 and do not.
TEST_F(MotorGraphTest, BarsNarrowAsTheyReachTheRightEdgeAndTheLastFollowsAfter200Seconds) {
    const std::pair<int, int> widthAt[] = {{74, 4}, {75, 3}, {98, 3}, {99, 2}, {148, 2}, {149, 1}};
    int t = 1;
    for (const auto& [second, width] : widthAt) {
        // t runs on from one row to the next, so each second is added once and in order, as in a
        // run.
        for (; t <= second; ++t) bars.addSecond(graph, t, 10, 60, 300);
        EXPECT_EQ(bars.barWidth(), width) << second;
    }
    for (; t <= 200; ++t) bars.addSecond(graph, t, 10, 60, 300);
    // With 200 bars held, later seconds replace bar 200 and the count stays at 200. The value from
    // second 230 is overwritten by that of second 231, and bar 199 keeps its 10, so nothing shifts
    // left.
    bars.addSecond(graph, 230, 37.5, 60, 300);
    bars.addSecond(graph, 231, 42.5, 60, 300);
    EXPECT_EQ(bars.bars(), 200);
    EXPECT_EQ(bars.bar(200), 42);  // halves to even
    EXPECT_EQ(bars.bar(199), 10);
    EXPECT_EQ(bars.barWidth(), 1);
}

}  // namespace
