// The motor tools the simulated box plays: the caliper's arm and the fluid sampler's striker.

#include <gtest/gtest.h>

#include "SimOptions.h"
#include "ToolFromDatabase.h"
#include "VekBox.h"
#include "support/TarvikTest.h"

using namespace veksim;

namespace {

// Plays motor runs on a simulated box with tools read from the shipped database, and checks them
// three ways: the part's position, the current a scan carries, and the list of motor events told.
// Each test builds its box, sends commands through `send`, and uses the time each was heard as the
// base for the next step. The clock is the box's own and moves only when a test advances it, so
// times can be compared to the millisecond.
class ToolMotorTest : public TarvikTest {
  protected:
    // Reads the tool in mode 1. The check is an EXPECT because gtest's ASSERT macros can't be used
    // in a function that returns a value, so after a failed read the test still runs on with
    // whatever is in `tool`.
    static ToolSpec shipped(const char* code) {
        ToolSpec tool;
        QString error;
        EXPECT_TRUE(toolFromDatabase(shippedToolDatabase(), code, 1, tool, error))
            << error.toStdString();
        return tool;
    }
    // The command reaches the box; returns when it was obeyed.
    static qint64 send(VekBox& box, const QString& command, qint64 atMs) {
        // The newline ends the command. At 9600 baud a byte takes about 1 ms, so even "P1+A,A40"
        // is heard within the 50 ms played next; a much longer command would need more, or the
        // last command returned would be an earlier one.
        box.hostSends((command + "\n").toLatin1(), atMs, 9600);
        box.advanceTo(atMs + 50);
        return lastOf(box.commands()).atMs;
    }
    // The current a scan of the box carries now, in mA.
    static double scanCurrent(const VekBox& box) {
        const quint16 word = box.currentScan(5000).current;
        // A Vek4 sends the current in steps of 0.55 mA, the Vek2Plus in whole mA: a word of 82 is
        // 45.1 mA on a Vek4. The tolerance of 0.6 in the tests covers one such step.
        return box.model() == BoxModel::Vek4 ? word * 0.55 : word;
    }
    static QStringList told(const VekBox& box) {
        QStringList out;
        for (const MotorEvent& e : box.motor().events()) out << e.text;
        return out;
    }
};

// Opened to the end stop, powered down, powered again (still open), closed a quarter of the way,
// and closed the rest of the way from there.
TEST_F(ToolMotorTest, ThePartTravelsTheWayTheBoxSaysStallsAtItsEndStopAndStaysWhereItStopped) {
    struct Case {
        const char* tool;
        BoxModel model;
        QStringList forwards, backwards;  // commands that power the motor each way
        QStringList words;                // travelling and at the end, forwards then backwards
    };
    const Case cases[] = {
        {"K160",
         BoxModel::Vek4,
         {"ER0", "PA60", "IA1"},
         {"ER1", "PA60", "IA1"},
         {"opening", "open", "closing", "closed"}},
        {"K160",
         BoxModel::Vek2Plus,
         {"P1+A,A40", "IA1"},
         {"P1-A,A40", "IA1"},
         {"opening", "open", "closing", "closed"}},
        {"K135",
         BoxModel::Vek4,
         {"ER0", "PA50", "IA1"},
         {"ER1", "PA50", "IA1"},
         {"firing", "fired", "resetting", "reset"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + modelName(c.model));
        BoxConfig config;
        config.model = c.model;
        config.tool = shipped(c.tool);
        // Six seconds end to end keep the sums plain: 3000 ms is half the way, 1500 ms a quarter.
        config.tool.motor.travelSeconds = 6;
        ASSERT_TRUE(config.tool.motor.kind != MotorKind::None);
        const double running = config.tool.motor.runningMa;
        const double stall = config.tool.motor.stallMa;
        // Running and stalled must lie well apart, or the current checks below could not tell one
        // from the other.
        EXPECT_GT(stall, 2 * running);
        VekBox box(config);
        // Each command goes out at the time the one before it was heard. The result is when the
        // last, "IA1", was heard, and that is the moment the part starts to move.
        auto power = [&](const QStringList& commands, qint64 at) {
            for (const QString& command : commands) at = send(box, command, at);
            return at;
        };
        const QString mA = QString::number(std::lround(stall)) + " mA";
        const QString run = QString::number(std::lround(running)) + " mA";

        const qint64 opened = power(c.forwards, 0);
        box.advanceTo(opened + 3000);
        EXPECT_NEAR(box.motor().positionAt(opened + 3000), 0.5, 1e-9);
        EXPECT_NEAR(scanCurrent(box), running, 0.6);
        box.advanceTo(opened + 7000);
        EXPECT_NEAR(scanCurrent(box), stall, 0.6);
        ASSERT_GE(box.motor().events().size(), 2u);
        // The event carries the moment the stop was reached, not the later time the box was
        // advanced to.
        EXPECT_EQ(box.motor().events()[1].atMs, opened + 6000);  // six seconds end to end
        power({"P"}, opened + 8000);
        EXPECT_EQ(scanCurrent(box), 0);
        // The direction is unchanged and the part is at 100 %, so the only event is the end-stop
        // one, with no "opening" before it.
        power(c.forwards, opened + 9000);  // already there: stalls at once
        power({"P"}, opened + 10000);
        const qint64 closing = power(c.backwards, opened + 11000);
        // 1500 of 6000 ms is a quarter of the way, so the part stops at 75 %.
        power({"P"}, closing + 1500);
        // The remaining 75 % takes 4.5 s, over long before the check at 20 s.
        power(c.backwards, closing + 3000);
        box.advanceTo(closing + 20000);
        EXPECT_EQ(box.motor().positionAt(closing + 20000), 0.0);
        EXPECT_EQ(
            told(box),
            QStringList({"motor " + c.words[0] + " at 0 %, " + run,
                         "motor " + c.words[1] + " at 100 %, " + mA, "motor off at 100 %, 0 mA",
                         "motor " + c.words[1] + " at 100 %, " + mA, "motor off at 100 %, 0 mA",
                         "motor " + c.words[2] + " at 100 %, " + run, "motor off at 75 %, 0 mA",
                         "motor " + c.words[2] + " at 75 %, " + run,
                         "motor " + c.words[3] + " at 0 %, " + mA}));
    }
}

TEST_F(ToolMotorTest, AJammedPartStallsWhereItJammedInEachMovement) {
    BoxConfig config;
    config.tool = shipped("K160");
    config.tool.motor.travelSeconds = 6;
    // The jam counts from the start of each movement: 2 of 6 seconds is a third of the way, so the
    // arm stops at 33 % and, powered again, at 67 %.
    config.faults.motorStallAfterS = 2;
    VekBox box(config);
    qint64 at = send(box, "ER0", 0);
    at = send(box, "PA60", at);
    at = send(box, "IA1", at);
    box.advanceTo(at + 2500);
    EXPECT_NEAR(scanCurrent(box), config.tool.motor.stallMa, 0.6);
    send(box, "P", at + 3000);
    // "ER0" is not sent again: the direction outlasts the power-down, and the arm goes on opening.
    at = send(box, "PA60", at + 4000);
    at = send(box, "IA1", at);
    box.advanceTo(at + 10000);
    EXPECT_EQ(told(box), QStringList({"motor opening at 0 %, 54 mA", "motor jammed at 33 %, 144 mA",
                                      "motor off at 33 %, 0 mA", "motor opening at 33 %, 54 mA",
                                      "motor jammed at 67 %, 144 mA"}));
    ASSERT_GE(box.motor().events().size(), 2u);
    EXPECT_EQ(box.motor().events()[1].atMs, box.motor().events()[0].atMs + 2000);
}

// A logging run powers the tool with the same direction and power commands as a motor run, but
// with the tool's own format list: the arm stays closed and the tool draws its own current.
TEST_F(ToolMotorTest, OnlyAMotorRunMovesThePart) {
    struct Case {
        BoxModel model;
        QStringList logging;  // the logging run's set-up, as the run sends it
    };
    const Case cases[] = {
        {BoxModel::Vek4, {"X", "P", "ER0", "TD+10", "ER0", "PA60", "!30", "IP1", "V"}},
        {BoxModel::Vek2Plus, {"X", "P", "TD+10", "P1+A,A40", "!30", "IP1", "V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(modelName(c.model));
        BoxConfig config;
        config.model = c.model;
        config.tool = shipped("K160");
        config.tool.motor.travelSeconds = 6;
        VekBox box(config);
        qint64 at = 0;
        for (const QString& command : c.logging) at = send(box, command, at);
        // Over three times the travel, so an arm that moved at all would show it.
        at += 20000;
        box.advanceTo(at);
        // Without this check, an arm that stood still for want of power would pass too.
        EXPECT_TRUE(box.toolPowered());
        EXPECT_EQ(box.motor().positionAt(at), 0.0);
        EXPECT_TRUE(box.motor().events().empty()) << told(box).join(" / ").toStdString();
        EXPECT_NEAR(scanCurrent(box), config.tool.currentMa, 0.6);
        // The motor run that follows opens the arm; a power-down ends it.
        for (const char* command : {"X", "P", "TT50", c.model == BoxModel::Vek4 ? "ER0" : "",
                                    c.model == BoxModel::Vek4 ? "PA60" : "P1+A,A40", "IA1"})
            if (*command) at = send(box, command, at);
        box.advanceTo(at + 3000);
        EXPECT_NEAR(box.motor().positionAt(at + 3000), 0.5, 0.01);
        // "P" is heard a few ms after the half-way point, which the tolerance of 0.01 allows for.
        at = send(box, "P", at + 3000);
        // Power comes back without "IA1", so the arm stays at half; the earlier motor run does not
        // carry over the power-down.
        at = send(box, c.model == BoxModel::Vek4 ? "PA60" : "P1+A,A40", at + 1000);
        box.advanceTo(at + 10000);
        EXPECT_NEAR(box.motor().positionAt(at + 10000), 0.5, 0.01) << "powered again, no motor run";
    }
}

TEST_F(ToolMotorTest, TheCommandLineSetsTheTravelAndTheJam) {
    SimOptions o;
    ASSERT_EQ(parseOptions({"--tool", "K135", "--travel", "20", "--fault", "motor-stall"}, o), "");
    EXPECT_EQ(o.box.tool.motor.kind, MotorKind::Striker);
    EXPECT_EQ(o.box.tool.motor.travelSeconds, 20.0);
    // The fault given without a number jams after 8 s.
    EXPECT_EQ(o.box.faults.motorStallAfterS, 8.0);
    // A fresh set of options, so the travel and jam read above can't pass for values read here.
    SimOptions k;
    ASSERT_EQ(parseOptions({"--tool", "K160", "--fault", "motor-stall=3.5"}, k), "");
    EXPECT_EQ(k.box.tool.motor.kind, MotorKind::CaliperArm);
    EXPECT_EQ(k.box.faults.motorStallAfterS, 3.5);
    // Travel and jam both need a tool with a motor: they are refused with no tool named, and the
    // jam with K101 too. A travel of zero and a negative jam time are refused even where the
    // number is the only thing wrong.
    for (QStringList bad :
         {QStringList{"--travel", "5"}, QStringList{"--tool", "K160", "--travel", "0"},
          QStringList{"--fault", "motor-stall=-1"}, QStringList{"--fault", "motor-stall"},
          QStringList{"--tool", "K101", "--fault", "motor-stall=3"}}) {
        SimOptions x;
        EXPECT_NE(parseOptions(bad, x), "") << bad.join(' ').toStdString();
    }
}

}  // namespace
